// Genotype figures: bars over the three genotypes of each gene of the last genotype input and a
// grid over the first gene of the first two, the user's own genotypes taken from the result.
#include "figures/genotype_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/readers.h"
#include "text_pack.h"

namespace zu {
namespace {

using test::arg_text;
using test::count;
using test::figure_script;
using test::has;
using test::number_output;
using test::outputs_of;
using test::text_arg;
using Strings = std::vector<std::string>;

// Counts the ASCII capitals, returned as a double so it can be scaled straight into y.
double capitals(const std::string& text) {
  double n = 0;
  for (char c : text) n += (c >= 'A' && c <= 'Z') ? 1 : 0;
  return n;
}

// Each genotype input gets its own decimal place in y. For example, p = Aa and q = aa give 0.1 * 1
// + 0.01 * 0 = 0.1. Every evaluation is logged as "p/q", or "p/q/r" when r is given.
class GenotypeFigures : public test::TextPackTest {
 protected:
  void SetUp() override {
    test::TextPackTest::SetUp();
    // y counts the capitals: tenths in p, hundredths in q, thousandths in r.
    figure_script().answer = [this](const ArgMap& a) {
      const std::string p = arg_text(a, "p");
      const std::string q = arg_text(a, "q");
      const std::string r = arg_text(a, "r");
      tried_.push_back(p + "/" + q + (r.empty() ? "" : "/" + r));
      return outputs_of({number_output("y", 0.1 * capitals(p) + 0.01 * capitals(q) +
                                                0.001 * capitals(r))});
    };
  }
  // tried_ is cleared after the context is built, so it logs only the figures' own evaluations.
  // The result is empty when no context can be built, and cap sets the points the figures may
  // spend.
  std::vector<FigureDraft> figures(const std::vector<EngineArg>& args, std::uint64_t cap = 400) {
    const std::optional<FigureContext> ctx = solved_context(args);
    tried_.clear();
    if (!ctx) return {};
    FigureBudget budget = fresh_budget(cap);
    return genotype_figures(budget, *ctx);
  }
  Strings titles(const std::vector<EngineArg>& args, std::uint64_t cap = 400) {
    Strings out;
    for (const FigureDraft& d : figures(args, cap)) out.push_back(d.title);
    return out;
  }

  Strings tried_;
};

// Bars vary q over AA, Aa and aa; the user's own aa is taken from the result, leaving 2 calls. The
// 3 by 3 grid skips only the cell p = Aa, q = aa, giving 8 calls, so 10 in all, since the bars'
// values are not reused.
TEST_F(GenotypeFigures, BarsOfTheLastAndCellsOfTheFirstTwo) {
  const std::vector<FigureDraft> d = figures({text_arg("p", "Aa"), text_arg("q", "aa")});
  ASSERT_EQ(d.size(), 2u);
  // q's own aa and the cell of p = Aa, q = aa come from the result.
  EXPECT_EQ(tried_, (Strings{"Aa/AA", "Aa/Aa",                     // bars
                             "AA/AA", "AA/Aa", "AA/aa", "Aa/AA", "Aa/Aa",  // cells
                             "aa/AA", "aa/Aa", "aa/aa"}));
  EXPECT_EQ(d[0].title, "Probability of the cross for each genotype of each gene of q");
  EXPECT_EQ(d[0].caption,
            "Each bar: probability of the cross with one gene of q changed to the genotype under "
            "it, every other gene and input as you entered them. Highlighted: your q = aa, which "
            "gives y = 0.1.");
  EXPECT_TRUE(has(d[0].body, ">Genotype of one gene of q</text>"));
  // The third bar, aa, is the highlighted one.
  EXPECT_EQ(count(d[0].body, "<rect class=\"zup-b\" "), 1u);
  EXPECT_EQ(count(d[0].body, "<rect class=\"zup-b4\" "), 2u);
  const std::size_t first_grey = d[0].body.find("<rect class=\"zup-b4\" ");
  EXPECT_LT(d[0].body.find("<rect class=\"zup-b4\" ", first_grey + 1),
            d[0].body.find("<rect class=\"zup-b\" "));

  EXPECT_EQ(d[1].title,
            "Probability of the cross for every genotype of the first gene of p and q");
  EXPECT_EQ(d[1].caption,
            "Each cell: probability of the cross with the first gene of p (row) and of q (column) "
            "as labelled, every other gene and input as you entered them (your p = Aa, q = aa; "
            "y = 0.1).");
  for (const char* label : {">p AA<", ">p Aa<", ">p aa<", ">q AA<", ">q Aa<", ">q aa<"})
    EXPECT_TRUE(has(d[1].body, label)) << label;
}

// With two genes, q's bars vary gene A and then gene B, skipping each own form (aa, bb). The cells
// then vary p's first gene with its second kept as Bb. For aA, only AA and aa are tried. The last
// five cases give no figure at all.
TEST_F(GenotypeFigures, WhichInputsQualify) {
  struct Case {
    const char* what;
    std::vector<EngineArg> args;
    Strings titles_start;  // the first words of each title
    Strings bars_tried;    // the first evaluations
  };
  const Case cases[] = {
      {"two genes: six bars for the last, cells of the first genes",
       {text_arg("p", "AaBb"), text_arg("q", "aabb")},
       {"Probability of the cross for each genotype of each gene of q",
        "Probability of the cross for every genotype of the first gene of p and q"},
       {"AaBb/AAbb", "AaBb/Aabb", "AaBb/aaBB", "AaBb/aaBb", "AABb/AAbb"}},
      {"a heterozygote as entered, aA",
       {text_arg("p", "Aa"), text_arg("q", "aA")},
       {"Probability of the cross for each genotype of each gene of q",
        "Probability of the cross for every genotype of the first gene of p and q"},
       {"Aa/AA", "Aa/aa"}},
      {"three inputs: bars over the third, cells over the first two",
       {text_arg("p", "Aa"), text_arg("q", "aa"), text_arg("r", "AA")},
       {"Probability of the cross for each genotype of each gene of r",
        "Probability of the cross for every genotype of the first gene of p and q"},
       {"Aa/aa/Aa", "Aa/aa/aa"}},
      {"different gene keys", {text_arg("p", "AaBb"), text_arg("q", "AaCc")}, {}, {}},
      {"odd length", {text_arg("p", "Aa"), text_arg("q", "AaB")}, {}, {}},
      {"a digit", {text_arg("p", "Aa"), text_arg("q", "A1")}, {}, {}},
      {"two letters of two genes", {text_arg("p", "Aa"), text_arg("q", "AB")}, {}, {}},
      {"eighteen letters",
       {text_arg("p", "AaBbCcDdEeFfGgHhIi"), text_arg("q", "AaBbCcDdEeFfGgHhIi")}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(titles(c.args), c.titles_start) << c.what;
    // Compares only the first evaluations, as many as the case lists; the min keeps the slice in
    // range when fewer evaluations happened, as in the cases with no figure.
    const Strings first(tried_.begin(),
                        tried_.begin() + std::min(tried_.size(), c.bars_tried.size()));
    EXPECT_EQ(first, c.bars_tried) << c.what;
  }
}

TEST_F(GenotypeFigures, BlanksAroundAGenotype) {
  const std::vector<FigureDraft> d = figures({text_arg("p", " Aa "), text_arg("q", "AA")});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(has(d[1].caption, "(your p = Aa, q = AA; y = 0.12)."));
}

// Five genes need 2 bar calls each, 10 in all, and the grid needs 9 cells less the own cell, 8 in
// all. A budget of 9 skips the bars outright, so there are 8 calls. A budget of 17 pays for the
// bars but leaves 7, too few for the cells, and 18 pays for both.
TEST_F(GenotypeFigures, TheBudgetDecidesEachFigure) {
  // Five genes want ten bar evaluations; nine points still pay for the cells.
  const std::vector<EngineArg> args{text_arg("p", "AaBbCcDdEe"), text_arg("q", "aabbccddee")};
  EXPECT_EQ(titles(args, 9),
            (Strings{"Probability of the cross for every genotype of the first gene of p and q"}));
  EXPECT_EQ(tried_.size(), 8u);
  EXPECT_EQ(titles(args, 17),
            (Strings{"Probability of the cross for each genotype of each gene of q"}));
  EXPECT_EQ(titles(args, 18).size(), 2u);
}

// All 10 evaluations are still attempted. The rejected ones add no value, and one bar plus three
// cells are too few for either figure.
TEST_F(GenotypeFigures, TooFewValuesMakeNoFigure) {
  // Only q = aa answers: one bar (the user's own) and three cells.
  figure_script().answer = [this](const ArgMap& a) {
    tried_.push_back(arg_text(a, "p") + "/" + arg_text(a, "q"));
    if (arg_text(a, "q") != "aa") return NativeOutcome::rejected("no");
    return outputs_of({number_output("y", 0.5)});
  };
  EXPECT_TRUE(figures({text_arg("p", "Aa"), text_arg("q", "aa")}).empty());
  EXPECT_EQ(tried_.size(), 10u);
}

// The answer is a list, and the captions name the entry they report by its index, ps[1], whose
// value is 1.
TEST_F(GenotypeFigures, AListEntryIsNamedWithItsPlace) {
  figure_script().answer = [](const ArgMap& a) {
    return outputs_of({{"ps", JsonValue::array({JsonValue::number(capitals(arg_text(a, "q"))),
                                                 JsonValue::number(1)})}});
  };
  const std::vector<FigureDraft> d = figures({text_arg("p", "Aa"), text_arg("q", "Aa")});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(has(d[0].caption, "Highlighted: your q = Aa, which gives ps[1] = 1."));
  EXPECT_TRUE(has(d[1].caption, "(your p = Aa, q = Aa; ps[1] = 1)."));
}

// Forms are dominant, heterozygote and recessive; the heterozygote keeps the order given (aA), and
// equal letters still give all three forms. gene_key lower-cases each gene's first letter.
// replace_gene swaps one gene and keeps the others as stored, such as bB.
TEST(GenotypeTexts, GenesAndTheirForms) {
  using Forms = std::array<std::string, 3>;
  EXPECT_EQ(gene_genotypes('A', 'a'), (Forms{"AA", "Aa", "aa"}));
  EXPECT_EQ(gene_genotypes('a', 'A'), (Forms{"AA", "aA", "aa"}));
  EXPECT_EQ(gene_genotypes('b', 'b'), (Forms{"BB", "Bb", "bb"}));
  const std::vector<Gene> genes{{'A', 'a'}, {'b', 'B'}, {'c', 'c'}};
  EXPECT_EQ(gene_key(genes), "abc");
  EXPECT_EQ(gene_key(std::vector<Gene>{{'a', 'a'}, {'B', 'B'}, {'C', 'c'}}), "abc");
  EXPECT_EQ(replace_gene(genes, 1, "BB"), "AaBBcc");
  EXPECT_EQ(replace_gene(genes, 0, "aa"), "aabBcc");
}

// make_figures offers the truth table and the genotype figures right after the choice figure.
TEST_F(GenotypeFigures, OfferedAfterTheChoiceFigure) {
  // Each input moves y by its own amount: c = "v" adds 1, p = "a=1" adds 0.5, and q's and r's
  // capitals add tenths and hundredths.
  figure_script().answer = [](const ArgMap& a) {
    const std::string p = arg_text(a, "p");
    const double on = p == "a=1" ? 0.5 : 0;
    return outputs_of({number_output("y", (arg_text(a, "c") == "v" ? 1 : 0) + on +
                                               0.1 * capitals(arg_text(a, "q")) +
                                               0.01 * capitals(arg_text(a, "r")))});
  };
  std::vector<FigureRecord> out;
  make_figures(out, pack_, "texts",
               std::vector<EngineArg>{text_arg("c", "u"), text_arg("p", "a=1"),
                                      text_arg("q", "Aa"), text_arg("r", "aa")},
               std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  Strings got;
  for (const FigureRecord& r : out) got.push_back(r.title);
  // p holds "a=1", not a genotype, so q and r are the genotype inputs. The bars go over r, the
  // last one, and the grid over q and r, right after the choice figure and the truth table.
  EXPECT_EQ(got,
            (Strings{"Probability of the cross for each choice of c",
                     "Truth table: y for every value of a",
                     "Probability of the cross for each genotype of each gene of r",
                     "Probability of the cross for every genotype of the first gene of q and r"}));
}

}  // namespace
}  // namespace zu
