// Genotype bars and cells.
#include "figures/genotype_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "figures/labels.h"
#include "figures/matrix_cells.h"
#include "figures/readers.h"
#include "figures/swept.h"
#include "figures/value_figures.h"
#include "runtime/repr.h"
#include "text/unicode.h"

namespace zu {

namespace {

// A genotype text has 2 to 16 letters, that is 1 to 8 genes of two letters each. The bars figure
// needs at least 2 known bars. The cells figure needs at least 4 finite cells and 8 points, one
// for each cell of the 3 x 3 grid except the entered one.
constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 16;
constexpr std::size_t kLeastBars = 2;
constexpr std::size_t kLeastCells = 4;
constexpr std::uint64_t kCellPoints = 8;
constexpr std::size_t kBarsTitleChars = 50;
constexpr std::size_t kCellsTitleChars = 40;

// ASCII only: any other byte fails ascii_letter, and upper and lower return it unchanged.
bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads the text two letters at a time, keeping each pair as entered. An odd length, a length
// outside 2..16, a non-letter, or a pair of two different letters gives none. Examples: "AaBb"
// gives (A,a),(B,b); "aA" gives (a,A); "Ab" and "AaB" give none.
std::optional<std::vector<Gene>> genotype_genes(std::string_view text) {
  if (text.size() < kMinLetters || text.size() > kMaxLetters || text.size() % 2 != 0)
    return std::nullopt;
  std::vector<Gene> genes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const char a = text[i];
    const char b = text[i + 1];
    if (!ascii_letter(a) || !ascii_letter(b) || lower(a) != lower(b)) return std::nullopt;
    genes.emplace_back(a, b);
  }
  return genes;
}

// Which of the three genotypes the gene is as entered.
std::size_t your_genotype(const Gene& gene) {
  const std::array<std::string, 3> forms = gene_genotypes(gene.first, gene.second);
  const std::string entered{gene.first, gene.second};
  for (std::size_t k = 0; k < forms.size(); ++k) {
    if (forms[k] == entered) return k;
  }
  return forms.size();  // unreachable for a gene of one letter
}

// The quantity at one evaluation; none when it gives no outcome or no finite number.
std::optional<double> point_quantity(FigureBudget& budget, std::span<const EngineArg> args,
                                     const QuantityRef& q) {
  // No outcome from the evaluation gives none. Otherwise the outputs solved for the budget's key
  // are read at q.
  const std::optional<SolveOutcome> outcome = eval_figure_point(budget, args);
  if (!outcome) return std::nullopt;
  return quantity_value(solved_outputs(*budget.pack, budget.key, *outcome), q);
}

// Built once in genotype_figures and shared by the bars and the cells, so both figures word the
// quantity alike.
struct Labels {
  std::string axis;   // the quantity's label with entry and unit
  std::string plain;  // without its parenthetical unit
  std::string value;  // the base value, 4 significant digits, or empty
  std::string short_name;
};

std::optional<FigureDraft> bars_figure(FigureBudget& budget, const FigureContext& ctx,
                                       const GenotypeInput& last, const QuantityRef& q,
                                       std::optional<double> base, const Labels& labels) {
  // Only two of the three genotypes of a gene are evaluated, because the entered one reuses base.
  // Three genes therefore need 6 points.
  if (affordable_points(budget) < 2 * last.genes.size()) return std::nullopt;
  std::vector<std::string> categories;
  // A single unnamed series whose values follow the categories, three per gene: dominant,
  // heterozygote, recessive.
  BarSeries bars{"", {}};
  std::vector<std::size_t> highlighted;
  for (std::size_t i = 0; i < last.genes.size(); ++i) {
    const std::array<std::string, 3> forms =
        gene_genotypes(last.genes[i].first, last.genes[i].second);
    const std::size_t yours = your_genotype(last.genes[i]);
    for (std::size_t k = 0; k < forms.size(); ++k) {
      categories.push_back(forms[k]);
      if (k == yours) {
        // The bar's index before the push, 3 * i + yours, so the entered genotype of every gene is
        // highlighted.
        highlighted.push_back(bars.values.size());
        bars.values.push_back(base);
        continue;
      }
      // Rewrites only the last input's text, with gene i swapped. For "AaBb", i = 1 and "BB" the
      // point is evaluated with "AaBB".
      bars.values.push_back(point_quantity(
          budget, args_with_text(ctx.args, last.name, replace_gene(last.genes, i, forms[k])), q));
    }
  }
  // Counts bars with any value. The entered bar counts only when base exists.
  const auto known = std::count_if(bars.values.begin(), bars.values.end(),
                                   [](const std::optional<double>& v) { return v.has_value(); });
  if (static_cast<std::size_t>(known) < kLeastBars) return std::nullopt;
  std::string body = value_bars(categories, std::span(&bars, 1), highlighted,
                                "Genotype of one gene of " + last.name, labels.axis, ctx.headline);
  const std::string title = shorten_label(capitalize_first(labels.plain), kBarsTitleChars) +
                            " for each genotype of each gene of " + last.name;
  const std::string caption =
      "Each bar: " + lowercase_initial(labels.plain) + " with one gene of " + last.name +
      " changed to the genotype under it, every other gene and input as you entered them. "
      "Highlighted: your " +
      last.name + " = " + last.text + ", which gives " + labels.short_name + " = " +
      labels.value + ".";
  return FigureDraft{title, std::move(body), caption};
}

std::optional<FigureDraft> cells_figure(FigureBudget& budget, const FigureContext& ctx,
                                        const GenotypeInput& rows, const GenotypeInput& cols,
                                        const QuantityRef& q, std::optional<double> base,
                                        const Labels& labels) {
  // Checked before any evaluation, after the bars figure has already spent its points.
  if (affordable_points(budget) < kCellPoints) return std::nullopt;
  // Only the first gene of each input varies. Their other genes stay as entered.
  const Gene& row_gene = rows.genes.front();
  const Gene& col_gene = cols.genes.front();
  const std::array<std::string, 3> row_forms = gene_genotypes(row_gene.first, row_gene.second);
  const std::array<std::string, 3> col_forms = gene_genotypes(col_gene.first, col_gene.second);
  const std::size_t your_row = your_genotype(row_gene);
  const std::size_t your_col = your_genotype(col_gene);
  // NaN marks cells without a number, whether the evaluation failed or gave none.
  MatrixRows grid(3, std::vector<double>(3, std::numeric_limits<double>::quiet_NaN()));
  std::size_t known = 0;
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      std::optional<double> v;
      // The entered cell reuses base instead of evaluating again.
      if (r == your_row && c == your_col) {
        v = base;
      } else {
        // The row replacement is applied first, then the column replacement is applied to the
        // result, so both inputs change at that point.
        const std::vector<EngineArg> with_row =
            args_with_text(ctx.args, rows.name, replace_gene(rows.genes, 0, row_forms[r]));
        v = point_quantity(
            budget, args_with_text(with_row, cols.name, replace_gene(cols.genes, 0, col_forms[c])),
            q);
      }
      if (v) {
        grid[r][c] = *v;
        // A value is stored even when not finite, but only finite values count toward kLeastCells.
        if (std::isfinite(*v)) ++known;
      }
    }
  }
  if (known < kLeastCells) return std::nullopt;
  std::vector<std::string> row_labels;
  std::vector<std::string> col_labels;
  // Labels such as "g AA", one per genotype, in the same order as the grid.
  for (std::size_t k = 0; k < 3; ++k) {
    row_labels.push_back(rows.name + " " + row_forms[k]);
    col_labels.push_back(cols.name + " " + col_forms[k]);
  }
  std::string body = cell_grid(grid, row_labels, col_labels, ctx.headline);
  const std::string title = shorten_label(capitalize_first(labels.plain), kCellsTitleChars) +
                            " for every genotype of the first gene of " + rows.name + " and " +
                            cols.name;
  const std::string caption = "Each cell: " + lowercase_initial(labels.plain) +
                              " with the first gene of " + rows.name + " (row) and of " +
                              cols.name +
                              " (column) as labelled, every other gene and input as you entered "
                              "them (your " +
                              rows.name + " = " + rows.text + ", " + cols.name + " = " +
                              cols.text + "; " + labels.short_name + " = " + labels.value + ").";
  return FigureDraft{title, std::move(body), caption};
}

}  // namespace

// Arguments without a declared figure input, without a text value, or whose input is not declared
// "text" are skipped. The stored text is the trimmed one.
std::vector<GenotypeInput> genotype_inputs(const FigureContext& ctx) {
  std::vector<GenotypeInput> out;
  for (const EngineArg& arg : ctx.args) {
    const FigureInput* in = find_figure_input(ctx, arg.name);
    if (!in) continue;
    const std::optional<std::string> text = figure_arg_text(arg.value);
    if (!text || in->type != "text") continue;
    const std::string_view trimmed = strip_white_space(*text);
    std::optional<std::vector<Gene>> genes = genotype_genes(trimmed);
    if (!genes) continue;
    out.push_back(GenotypeInput{arg.name, std::string(trimmed), std::move(*genes)});
  }
  return out;
}

// Example: "AaBb" and "aabb" both give "ab", so inputs over the same genes in the same order
// match.
std::string gene_key(std::span<const Gene> genes) {
  std::string key;
  for (const Gene& g : genes) key += lower(g.first);
  return key;
}

// Example: ('a','A') gives "AA", "aA", "aa". Both ('A','A') and ('a','a') give "AA", "Aa", "aa".
std::array<std::string, 3> gene_genotypes(char first, char second) {
  const std::string heterozygote = first != second ? std::string{first, second}
                                                   : std::string{upper(first), lower(first)};
  return {std::string(2, upper(first)), heterozygote, std::string(2, lower(first))};
}

// An index at or past the end leaves every gene as entered.
std::string replace_gene(std::span<const Gene> genes, std::size_t index,
                         std::string_view replacement) {
  std::string out;
  for (std::size_t i = 0; i < genes.size(); ++i) {
    if (i == index) {
      out += replacement;
    } else {
      out += genes[i].first;
      out += genes[i].second;
    }
  }
  return out;
}

// Nothing is drawn without a shown quantity, without two genotype inputs, or when the inputs
// differ in gene key. Only the first shown quantity is used.
std::vector<FigureDraft> genotype_figures(FigureBudget& budget, const FigureContext& ctx) {
  std::vector<FigureDraft> drafts;
  if (ctx.shown.empty()) return drafts;
  const QuantityRef& q = ctx.shown.front();
  const std::vector<GenotypeInput> inputs = genotype_inputs(ctx);
  if (inputs.size() < 2) return drafts;
  const std::string key = gene_key(inputs.front().genes);
  for (const GenotypeInput& in : inputs) {
    // One input over other genes, such as "Aa" beside "Bb", ends the figures.
    if (gene_key(in.genes) != key) return drafts;
  }

  // The entered answer's value comes from the outputs already solved, not from a new evaluation.
  const std::optional<double> base = quantity_value(ctx.outputs, q);
  Labels labels;
  labels.axis = output_label(ctx.outputs, q);
  labels.plain = strip_parenthetical(labels.axis);
  labels.value = base ? format_significant(4, *base) : std::string();
  // The index is written 1-based: output "p" at index 0 gives "p[1]".
  labels.short_name = q.index ? q.output + "[" + std::to_string(*q.index + 1) + "]" : q.output;

  // The bars go over the last input and the cells over the first two. The bars run first, so the
  // cells get only the points the bars leave.
  if (std::optional<FigureDraft> bars = bars_figure(budget, ctx, inputs.back(), q, base, labels))
    drafts.push_back(std::move(*bars));
  if (std::optional<FigureDraft> cells =
          cells_figure(budget, ctx, inputs[0], inputs[1], q, base, labels))
    drafts.push_back(std::move(*cells));
  return drafts;
}

}  // namespace zu
