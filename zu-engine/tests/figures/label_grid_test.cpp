// The two-input grid: its size from the allowance, the cells and their colours, the axes around
// the sample values, and the cases that give no figure.
#include "figures/label_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figures/make_figures.h"
#include "svg_text.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::arg_number;
using test::count;
using test::figure_script;
using test::has;
using test::number_output;
using test::outputs_of;
using test::text_arg;

// The first entry of the vector v.
double v0(const ArgMap& a) { return std::get<InputValue::Vector>(a.at("v").data).values.at(0); }

NativeOutcome verdict(const char* text) {
  return outputs_of({number_output("y", 1), {"ok", JsonValue::string(text)}});
}

class LabelGrid : public test::WidePackTest {
 protected:
  void SetUp() override {
    test::WidePackTest::SetUp();
    a_.name = "x";
    a_.label = "the rate";
    a_.x0 = 3;
    a_.explicit_values = std::vector<double>{1, 2, 3, 4, 5};
    a_.label_output = "ok";
    b_.name = "v";
    b_.label = "the values, entry 1";
    b_.x0 = 3;
    b_.entry_index = 0;
    b_.entries = {3};
    b_.explicit_values = std::vector<double>{1, 2, 3, 4, 5};
  }
  void answer(std::function<NativeOutcome(const ArgMap&)> f) { figure_script().answer = std::move(f); }
  std::optional<FigureDraft> grid(std::uint64_t cap) {
    const std::vector<EngineArg> args = {text_arg("x", "3"), text_arg("v", "3")};
    const std::optional<FigureContext> ctx = solved_context(args);
    if (!ctx) return std::nullopt;
    FigureBudget budget = fresh_budget(cap);
    return label_grid_figure(budget, *ctx, a_, b_);
  }

  SweptInput a_;
  SweptInput b_;
};

TEST_F(LabelGrid, SideFromTheAllowance) {
  answer([](const ArgMap& a) { return verdict(arg_number(a, "x") + v0(a) > 6 ? "high" : "low"); });
  // Samples over the ranges, so that the side decides their number.
  a_.explicit_values.reset();
  b_.explicit_values.reset();
  struct Case {
    std::uint64_t r;
    int side;
  };
  for (const Case c : {Case{10, 0}, Case{25, 5}, Case{100, 7}, Case{202, 11}}) {
    const std::optional<FigureDraft> d = grid(c.r);
    EXPECT_EQ(d.has_value(), c.side > 0) << c.r;
    EXPECT_EQ(figure_script().calls, c.side * c.side) << c.r;
    if (!d) continue;
    const std::string side = std::to_string(c.side);
    EXPECT_TRUE(has(d->caption, " " + side + " x " + side + " combinations")) << d->caption;
  }
}

TEST_F(LabelGrid, CellsAxesRingAndTexts) {
  // "low" below the diagonal x + v = 6, "high" above it, "edge" on it.
  answer([](const ArgMap& a) {
    const double s = arg_number(a, "x") + v0(a);
    return verdict(s > 6 ? "high" : s < 6 ? "low" : "edge");
  });
  const std::optional<FigureDraft> d = grid(400);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The verdict over x and v[1]");
  EXPECT_EQ(d->caption,
            "The verdict for 25 5 x 5 combinations of x and v[1] around your inputs (the other inputs "
            "as entered); the ring marks your inputs, which give edge. Blank cells admit no answer.");
  // x from 0.76 to 5.24: the first column (0.5 to 1.5) is cut at the box's left edge.
  EXPECT_TRUE(has(d->body, "<rect class=\"zup-b\" x=\"96.0\" y=\"")) << d->body;
  EXPECT_TRUE(has(d->body, "width=\"67.4\""));
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b"), 25u + 3u);  // cells and legend swatches
  // Colours in the order the answers were first met: low (1, 1) first.
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\" "), 10u + 1u);
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b3\" "), 10u + 1u);
  EXPECT_TRUE(has(d->body, ">low</text>"));
  // The ring at the user's (3, 3), the centre of both axes.
  EXPECT_TRUE(has(d->body, "<circle class=\"zup-k\" cx=\"300.0\" cy=\"161.0\" r=\"8\"/>"));
  // The axes are drawn over the cells.
  EXPECT_LT(d->body.find("<rect class=\"zup-b"), d->body.find("<line class=\"zup-g\""));
}

TEST_F(LabelGrid, BlankCellsWhereThereIsNoAnswer) {
  answer([](const ArgMap& a) {
    if (arg_number(a, "x") == 1) return NativeOutcome::rejected("no");
    return verdict(v0(a) > 3 ? "yes" : "no");
  });
  const std::optional<FigureDraft> d = grid(400);
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->caption, "The verdict for 20 5 x 5 combinations")) << d->caption;
  EXPECT_FALSE(has(d->body, "<rect class=\"zup-b\" x=\"96.0\""));
}

TEST_F(LabelGrid, NoFigure) {
  struct Case {
    const char* what;
    std::function<NativeOutcome(const ArgMap&)> f;
  };
  const Case cases[] = {
      {"one answer everywhere", [](const ArgMap&) { return verdict("same"); }},
      {"seven answered cells",
       [](const ArgMap& a) {
         const int x = static_cast<int>(arg_number(a, "x"));
         const int k = static_cast<int>(v0(a));
         if (k != 1 || x > 5) return NativeOutcome::rejected("no");
         return verdict(x == 1 ? "a" : "b");
       }},
      {"five answers",
       [](const ArgMap& a) {
         static const char* texts[] = {"a", "b", "c", "d", "e"};
         return verdict(texts[static_cast<int>(arg_number(a, "x")) - 1]);
       }},
  };
  for (const Case& c : cases) {
    answer(c.f);
    EXPECT_FALSE(grid(400)) << c.what;
  }
}

}  // namespace
}  // namespace zu
