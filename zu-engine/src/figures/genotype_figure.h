// Genotype figures: for two or more genotype texts (Aa, AaBb, ...) among the inputs, the answer
// for each of the three genotypes of each gene of the last one, as bars, and over the genotypes
// of the first gene of the first two, as a 3 x 3 grid of cells.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/context.h"
#include "figures/document.h"
#include "figures/point_eval.h"

namespace zu {

// The two letters of one gene as entered.
using Gene = std::pair<char, char>;

// A given text input whose trimmed value is a genotype: 1 to 8 genes, each one letter written
// twice in either case.
struct GenotypeInput {
  std::string name;
  std::string text;  // trimmed
  std::vector<Gene> genes;
};

// The bars figure (when the budget affords 2 points per gene), then the cells figure (when it
// then affords 8), each only when enough of its values are known.
std::vector<FigureDraft> genotype_figures(FigureBudget& budget, const FigureContext& ctx);

// The given inputs declared "text" whose value is a genotype, in the order given.
std::vector<GenotypeInput> genotype_inputs(const FigureContext& ctx);

// The first letter of each gene, lowered: AaBb and aabb both give "ab".
std::string gene_key(std::span<const Gene> genes);

// The dominant homozygote (AA), the heterozygote (as entered when the letters differ, else Aa)
// and the recessive homozygote (aa) of a gene.
std::array<std::string, 3> gene_genotypes(char first, char second);

// The genes written out with gene `index` replaced by `replacement`.
std::string replace_gene(std::span<const Gene> genes, std::size_t index,
                         std::string_view replacement);

}  // namespace zu
