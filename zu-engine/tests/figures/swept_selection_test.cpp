// Swept input selection: the candidates each kind of input gives, the node filter, the budget
// cut, and the screening that keeps the inputs that move the answer, largest effect first, with
// the range each needs.
#include "figures/swept_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/pack.h"
#include "figures/labels.h"
#include "figures/make_figures.h"
#include "runtime/repr.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::arg_number;
using test::figure_script;
using test::number_output;
using test::outputs_of;
using test::text_arg;
using Strings = std::vector<std::string>;

// "ref=x0" with the flags that matter: "i" integer, "@unit" argument unit, "[unit]" display unit.
std::string describe(const SweptInput& s) {
  std::string out = swept_input_ref(s) + "=" + format_significant(6, s.x0);
  if (s.integer) out += " i";
  if (!s.argument_unit.empty()) out += " @" + s.argument_unit;
  if (!s.display_unit.empty()) out += " [" + s.display_unit + "]";
  return out;
}

Strings describe_all(const std::vector<SweptInput>& inputs) {
  Strings out;
  for (const SweptInput& s : inputs) out.push_back(describe(s));
  return out;
}

std::string numbers_text(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += (i > 1 ? ", " : "") + std::to_string(i);
  return out;
}

class SweepCandidates : public test::WidePackTest {
 protected:
  FigureContext context(std::vector<EngineArg> args) {
    return figure_context(pack_, "wide", test::solved_with({{"y", JsonValue::number(1), "m"}}), args);
  }
  Strings candidates(std::vector<EngineArg> args) { return describe_all(sweep_candidates(context(args))); }
};

TEST_F(SweepCandidates, ByTypeOfInput) {
  struct Case {
    std::vector<EngineArg> args;
    Strings expected;
  };
  const Case cases[] = {
      {{text_arg("x", "2.5 m")}, {"x=2.5 @m [m]"}},
      {{text_arg("x", "2.5")}, {"x=2.5 [m]"}},
      {{text_arg("x", "two")}, {}},
      {{text_arg("k", "4")}, {"k=4 i"}},
      {{text_arg("k", "4 kg")}, {}},
      {{text_arg("k", "4.5")}, {}},
      {{text_arg("k", "2e15")}, {}},
      {{text_arg("v", numbers_text(10))}, {"v[1]=1", "v[2]=2", "v[3]=3", "v[4]=4", "v[5]=5", "v[6]=6"}},
      {{text_arg("v", numbers_text(65))}, {}},
      {{text_arg("m", "1 2 3; 4 5 6")}, {"m[1,1]=1", "m[1,2]=2", "m[1,3]=3", "m[2,1]=4"}},
      {{text_arg("m", "1 2; 3")}, {}},
      {{text_arg("s", "order 12 of 3.5 units and 1234567")}, {"the number in s=12 i"}},
      {{text_arg("s", "a=1, b=0")}, {}},
      {{text_arg("s", "a and not b")}, {}},
      {{text_arg("s", "lags 3, 12 and 40")}, {"the number in s=3 i", "the number in s=12 i"}},
      // Inputs the capability does not declare, and choices, give none.
      {{text_arg("w", "3"), text_arg("c", "ct")}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(candidates(c.args), c.expected) << c.args.front().name;
  }
}

TEST_F(SweepCandidates, LargeMatricesGiveNone) {
  std::string rows;
  for (int r = 0; r < 21; ++r) rows += (r ? "; " : "") + numbers_text(20);
  EXPECT_EQ(candidates({text_arg("m", rows)}), Strings{});
  rows.clear();
  for (int r = 0; r < 20; ++r) rows += (r ? "; " : "") + numbers_text(20);
  EXPECT_EQ(candidates({text_arg("m", rows)}).size(), 4u);
}

TEST_F(SweepCandidates, LabelsNameTheEntryCellOrNumber) {
  const std::vector<SweptInput> c = sweep_candidates(
      context({text_arg("v", "4, 5"), text_arg("s", "order 12 of 3.5 units and 1234567")}));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].label, "the values, entry 1");
  EXPECT_EQ(c[2].label, "the number 12 in the note (order 12 of 3.5 units...)");
  const std::vector<SweptInput> m = sweep_candidates(context({text_arg("m", "1 2 3; 4 5 6")}));
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[3].label, "the weights, row 2 column 1");
  EXPECT_EQ(m[3].row_length, 3u);
  EXPECT_EQ(m[3].entries, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// Many number inputs, built by hand: the direct list comes first and leaves room for entries only
// when it is short; matrix cells only stand in for an empty list.
TEST(SweepCandidateMerging, DirectFirstThenEntriesThenCells) {
  InputSpec vector_spec{.symbol = "v", .kind = "number", .type = "vector"};
  InputSpec matrix_spec{.symbol = "m", .kind = "number", .type = "matrix"};
  const auto context = [&](int numbers, bool with_vector, bool with_matrix) {
    FigureContext ctx;
    for (int i = 0; i < numbers; ++i) {
      const std::string name = "p" + std::to_string(i);
      ctx.inputs.push_back(FigureInput{.name = name, .type = "number"});
      ctx.args.push_back(text_arg(name, std::to_string(i + 1)));
    }
    if (with_vector) {
      ctx.inputs.push_back(FigureInput{.declaration = &vector_spec, .name = "v", .type = "vector"});
      ctx.args.push_back(text_arg("v", "1, 2, 3, 4, 5, 6, 7"));
    }
    if (with_matrix) {
      ctx.inputs.push_back(FigureInput{.declaration = &matrix_spec, .name = "m", .type = "matrix"});
      ctx.args.push_back(text_arg("m", "1 2; 3 4"));
    }
    return ctx;
  };
  const auto refs = [](const std::vector<SweptInput>& c) {
    Strings out;
    for (const SweptInput& s : c) out.push_back(swept_input_ref(s));
    return out;
  };
  EXPECT_EQ(sweep_candidates(context(14, true, true)).size(), 10u);
  EXPECT_EQ(refs(sweep_candidates(context(14, true, true))).back(), "p9");
  EXPECT_EQ(refs(sweep_candidates(context(9, true, false))).back(), "v[1]");
  EXPECT_EQ(refs(sweep_candidates(context(1, true, true))),
            (Strings{"p0", "v[1]", "v[2]", "v[3]", "v[4]", "v[5]", "v[6]"}));
  EXPECT_EQ(refs(sweep_candidates(context(0, false, true))),
            (Strings{"m[1,1]", "m[1,2]", "m[2,1]", "m[2,2]"}));
  // A vector input without a declaration cannot be read.
  FigureContext undeclared = context(0, true, false);
  undeclared.inputs.back().declaration = nullptr;
  EXPECT_TRUE(sweep_candidates(undeclared).empty());
}

class SweepSelection : public test::WidePackTest {
 protected:
  // The swept inputs of `args` under a budget of `cap` points, calibrated without an evaluation.
  std::vector<SweptInput> select(std::vector<EngineArg> args, std::uint64_t cap = 400) {
    const std::optional<FigureContext> ctx = solved_context(args);
    if (!ctx) return {};
    budget_ = fresh_budget(cap);
    return select_swept_inputs(budget_, *ctx);
  }
  void answer(std::function<NativeOutcome(const ArgMap&)> f) { figure_script().answer = std::move(f); }
  static NativeOutcome y_of(double y) { return outputs_of({number_output("y", y)}); }

  FigureBudget budget_;
};

TEST_F(SweepSelection, InputsThatMoveTheAnswerLargestEffectFirst) {
  // y moves a lot with the order k, a little with x, not at all with the note's number.
  answer([](const ArgMap& a) { return y_of(1 + 0.01 * arg_number(a, "x") + arg_number(a, "k")); });
  const std::vector<SweptInput> s =
      select({text_arg("x", "1"), text_arg("s", "lag 4"), text_arg("k", "2")});
  EXPECT_EQ(describe_all(s), (Strings{"k=2 i", "x=1 [m]"}));
  EXPECT_EQ(s[0].quantities, (std::vector<QuantityRef>{{"y", std::nullopt}}));
  EXPECT_EQ(s[0].label_output, std::nullopt);
}

TEST_F(SweepSelection, TheRangeFollowsWhereTheAnswerMoves) {
  struct Case {
    std::function<double(double)> y;
    std::optional<double> step;
    bool symmetric, log_scale;
  };
  const Case cases[] = {
      {[](double x) { return 1 + x; }, std::nullopt, false, false},
      {[](double x) { return x >= 1.45 ? 2.0 : 1.0; }, 0.5, false, false},
      {[](double x) { return x >= 1.95 ? 2.0 : 1.0; }, 1.0, false, false},
      {[](double x) { return x >= 2.5 ? 2.0 : 1.0; }, std::nullopt, true, false},
      {[](double x) { return x >= 5 ? 2.0 : 1.0; }, std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    answer([&](const ArgMap& a) { return y_of(c.y(arg_number(a, "x"))); });
    const std::vector<SweptInput> s = select({text_arg("x", "1")});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].step, c.step);
    EXPECT_EQ(s[0].symmetric, c.symmetric);
    EXPECT_EQ(s[0].log_scale, c.log_scale);
    EXPECT_FALSE(s[0].stepped);
  }
  answer([](const ArgMap&) { return y_of(1); });
  EXPECT_TRUE(select({text_arg("x", "1")}).empty());
}

TEST_F(SweepSelection, ACategoryThatChangesMakesTheLabelOutput) {
  answer([](const ArgMap& a) {
    return outputs_of({number_output("y", 1),
                       {"ok", JsonValue::string(arg_number(a, "x") > 1.3 ? "explosive" : "stable")}});
  });
  const std::vector<SweptInput> s = select({text_arg("x", "1")});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].label_output, "ok");
  EXPECT_TRUE(s[0].quantities.empty());  // y does not move
}

TEST_F(SweepSelection, AnIntegerAnsweredOnlyFarAwayIsSteppedThrough) {
  // Answers only for multiples of ten: the nearby probes find none, the run finds 10, 30, 40...
  answer([](const ArgMap& a) {
    const double k = arg_number(a, "k");
    return std::fmod(k, 10) == 0 ? y_of(k) : NativeOutcome::declined();
  });
  const std::vector<SweptInput> s = select({text_arg("k", "20")});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(s[0].stepped);
  EXPECT_FALSE(s[0].step);
}

TEST_F(SweepSelection, OneCandidatePerTenAffordablePoints) {
  // Only the third entry of v moves the answer; the candidates are x, k, v[1], v[2], v[3].
  answer([](const ArgMap& a) {
    return y_of(std::get<InputValue::Vector>(a.at("v").data).values.at(2));
  });
  const std::vector<EngineArg> args = {text_arg("x", "1"), text_arg("v", "1, 2, 3"),
                                       text_arg("k", "5")};
  EXPECT_TRUE(select(args, 45).empty());
  EXPECT_EQ(describe_all(select(args, 55)), Strings{"v[3]=3"});
}

TEST_F(SweepSelection, ABudgetThatGivesOutDropsTheCandidateAndTheRest) {
  // x moves y only at ten times its value (the last probe group, after 16 probes); k only from
  // 6 on (its fourth group).
  answer([](const ArgMap& a) {
    return y_of((arg_number(a, "x") >= 15 ? 5 : 1) + (arg_number(a, "k") >= 6 ? 10 : 0));
  });
  const std::vector<EngineArg> args = {text_arg("x", "2"), text_arg("k", "3")};
  const std::vector<SweptInput> both = select(args, 30);
  EXPECT_EQ(describe_all(both), (Strings{"k=3 i", "x=2 [m]"}));
  EXPECT_TRUE(both[1].log_scale);
  // With 20 points x leaves 4: k's second group finds fewer than 3 and k is dropped, while x,
  // screened before, stays.
  EXPECT_EQ(describe_all(select(args, 20)), Strings{"x=2 [m]"});
}

TEST_F(SweepSelection, WithoutRoomToScreenTheFirstCandidateStays) {
  answer([](const ArgMap& a) { return y_of(arg_number(a, "k") + arg_number(a, "x")); });
  struct Case {
    std::vector<EngineArg> args;
    std::uint64_t cap;
    std::optional<std::vector<double>> explicit_values;
  };
  using V = std::vector<double>;
  const Case cases[] = {
      {{text_arg("x", "10")}, 9, std::nullopt},
      {{text_arg("x", "10")}, 5, V{0.7 * 10, 1.3 * 10}},
      {{text_arg("x", "0")}, 5, std::nullopt},
      {{text_arg("k", "20"), text_arg("x", "1")}, 2, V{10, 5, 15, 3, 8, 1, 18}},
      {{text_arg("k", "20")}, 3, std::nullopt},
      {{text_arg("k", "12")}, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::vector<SweptInput> s = select(c.args, c.cap);
    ASSERT_EQ(s.size(), 1u) << c.cap;
    EXPECT_EQ(s[0].name, c.args.front().name);
    EXPECT_EQ(s[0].explicit_values, c.explicit_values) << c.cap;
    EXPECT_EQ(s[0].quantities, (std::vector<QuantityRef>{{"y", std::nullopt}}));
    EXPECT_EQ(figure_script().calls, 0);  // nothing was probed
  }
}

TEST_F(SweepSelection, NumbersThatNameGraphNodesAreNotSwept) {
  answer([](const ArgMap& a) { return y_of(arg_number(a, "x") + arg_number(a, "k")); });
  const std::vector<EngineArg> args = {text_arg("g", "1-2, 2-3"), text_arg("x", "2"),
                                       text_arg("k", "3")};
  const std::optional<FigureContext> ctx = solved_context(args);
  ASSERT_TRUE(ctx);
  EXPECT_EQ(graph_node_names(*ctx), (Strings{"1", "2", "3"}));
  // x = 2 names a node and is a number: dropped; the integer k = 3 stays.
  EXPECT_EQ(describe_all(select(args)), Strings{"k=3 i"});
}

}  // namespace
}  // namespace zu
