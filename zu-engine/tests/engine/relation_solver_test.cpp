// The relation solver: candidates from solved forms, the choice among an expression's variants,
// polishing against the residual, and every failure kind with what triggers it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/pack.h"
#include "engine/relation_solver.h"
#include "expr_test_util.h"
#include "relation_test_util.h"
#include "runtime/repr.h"

namespace zu {
namespace {

using namespace test::nodes;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = 0x1p-52;

// A relation with the quantities x (the target, of sign `x_sign`), a, b, c (any sign) and p
// (positive), the forms of x and the residual terms.
Relation relation(const std::string& x_sign, const std::vector<std::string>& forms_of_x,
                  const std::string& residual = "[]") {
  std::string forms;
  for (const std::string& f : forms_of_x) forms += (forms.empty() ? "" : ", ") + f;
  const ModelPack pack = test::relation_pack(
      R"({"key": "r", "order": ["x", "a", "b", "c", "p"],
          "symbols": {"x": {"sign": ")" + x_sign + R"("}, "a": {}, "b": {}, "c": {},
                      "p": {"sign": "positive"}},
          "forms": {"x": [)" + forms + R"(]}, "residual_terms": )" + residual +
      R"(, "residual_bounded": []})");
  return pack.relations.empty() ? Relation{} : pack.relations.front();
}

// "value 6", or the failure kind with its payload: "fail 1 x [-6]", "fail 4 x m=347.4355855"
// (magnitudes to 10 significant digits).
std::string describe(const SolveResult& r) {
  if (r.solved()) return "value " + test::num_text(r.value().x);
  const SolveFailure& f = r.failure();
  std::string out = "fail " + std::to_string(static_cast<int>(f.kind)) + " " + f.name;
  switch (f.kind) {
    case SolveFailureKind::GivenSign: return out + " " + test::num_text(f.value);
    case SolveFailureKind::TargetSign:
    case SolveFailureKind::SeveralValues: {
      out += " [";
      for (std::size_t i = 0; i < f.values.size(); ++i)
        out += (i ? ", " : "") + test::num_text(f.values[i]);
      return out + "]";
    }
    case SolveFailureKind::OutOfRange: return out + " m=" + format_significant(10, f.magnitude);
    case SolveFailureKind::ImpossibleRange:
      return out + " s=" + std::to_string(f.sign) + " m=" + format_significant(10, f.magnitude);
    default: return out;
  }
}

const std::string x = S("x"), a = S("a"), b = S("b"), c = S("c");
// x = a b, with the residual x - a b.
const std::string kProductForm = Form(Prod({a, b}));
const std::string kProductResidual = List({x, Neg(Prod({a, b}))});
// x² - a x + b = 0 and its two roots (a ± sqrt(a² - 4b)) / 2.
const std::string kDiscriminantRoot = Pow(Sum({Pow(a, N(2)), Prod({N(-4), b})}), N(0.5));
const std::string kRootPlus = Form(Prod({N(0.5), Sum({a, kDiscriminantRoot})}));
const std::string kRootMinus = Form(Prod({N(0.5), Sum({a, Neg(kDiscriminantRoot)})}));
const std::string kQuadraticResidual = List({Pow(x, N(2)), Neg(Prod({a, x})), b});
// exp(800) overflows: its magnitude is 800 / ln 10 = 347.43558552260146 (mpmath).
const std::string kExpA = Call("exp", a);
// (exp(a) - 1) / a, which is 0 / 0 at a = 0, with the residual x a - (exp(a) - 1).
const std::string kExpm1OverA = Prod({Sum({kExpA, N(-1)}), Pow(a, N(-1))});
const std::string kExpm1Residual = List({Prod({x, a}), Neg(Sum({kExpA, N(-1)}))});
// c^exp(b) with exp(b) infinite: neither finite nor reliable.
const std::string kUnjudgeable = Pow(c, Call("exp", b));

struct Case {
  const char* what;
  std::string sign;
  std::vector<std::string> forms;
  std::string residual;
  Bindings given;
  const char* expected;
};

TEST(RelationSolver, CandidatesAndVerdicts) {
  const Case cases[] = {
      {"a product", "any", {kProductForm}, kProductResidual, {{"a", 2}, {"b", 3}}, "value 6"},
      {"a value breaking the target's sign", "positive", {kProductForm}, kProductResidual,
       {{"a", -2}, {"b", 3}}, "fail 1 x [-6]"},
      {"a given value breaking its sign, before any form", "any", {kProductForm},
       kProductResidual, {{"a", 2}, {"b", 3}, {"p", 0}}, "fail 0 p 0"},
      {"NaN passes a sign", "any", {kProductForm}, kProductResidual,
       {{"a", 2}, {"b", 3}, {"p", kNaN}}, "value 6"},
      {"a zero of a nonnegative target", "nonnegative", {kProductForm}, kProductResidual,
       {{"a", 0}, {"b", 3}}, "value 0"},
      {"two roots", "any", {kRootPlus, kRootMinus}, kQuadraticResidual, {{"a", 5}, {"b", 6}},
       "fail 3 x [3, 2]"},
      {"the sign picks one root", "positive", {kRootPlus, kRootMinus}, kQuadraticResidual,
       {{"a", 1}, {"b", -6}}, "value 3"},
      {"every root breaks the sign, in the order found", "positive", {kRootPlus, kRootMinus},
       kQuadraticResidual, {{"a", -5}, {"b", 6}}, "fail 1 x [-2, -3]"},
      {"values within 1e-6 count once", "any", {Form(a), Form(Prod({a, N(1.0000000001)}))}, "[]",
       {{"a", 1}}, "value 1"},
      {"too large", "any", {Form(kExpA)}, "[]", {{"a", 800}}, "fail 4 x m=347.4355855"},
      {"too large for a positive target", "positive", {Form(kExpA)}, "[]", {{"a", 800}},
       "fail 4 x m=347.4355855"},
      {"too large with an impossible sign", "positive", {Form(Neg(kExpA))}, "[]", {{"a", 800}},
       "fail 6 x s=-1 m=347.4355855"},
      {"too large and negative, without a sign", "any", {Form(Neg(kExpA))}, "[]", {{"a", 800}},
       "fail 4 x m=347.4355855"},
      {"subnormal", "any", {Form(a)}, "[]", {{"a", 1e-310}}, "fail 4 x m=-310"},
      {"underflow to zero, positive target", "positive", {Form(Call("exp", Neg(a)))}, "[]",
       {{"a", 800}}, "fail 4 x m=-347.4355855"},
      {"underflow to zero, any sign", "any", {Form(Call("exp", Neg(a)))}, "[]", {{"a", 800}},
       "value 0"},
      {"an exact zero for a positive target is a zero, not an underflow", "positive",
       {kProductForm}, kProductResidual, {{"a", 0}, {"b", 3}}, "fail 1 x [0]"},
      {"an empty list of forms", "any", {}, "[]", {{"a", 1}}, "fail 2 x"},
      {"a form that does not evaluate", "any", {Form(S("unbound"))}, "[]", {}, "fail 2 x"},
      {"a complex value", "any", {Form(Pow(a, N(0.5)))}, "[]", {{"a", -4}}, "fail 2 x"},
      {"a form the residual refutes", "any", {Form(Sum({a, N(1)}))}, List({x, Neg(a)}),
       {{"a", 2}}, "fail 2 x"},
      {"a division by a cancelled difference", "any",
       {Form(Prod({a, Pow(Sum({b, Neg(c)}), N(-1))}))},
       "[]", {{"a", 1}, {"b", 2}, {"c", 2}}, "fail 5 x"},
      {"an unjudgeable form with log1p", "any", {Form(Prod({Call("log1p", a), kUnjudgeable}))},
       "[]", {{"a", 1}, {"b", 1000}, {"c", 2}}, "fail 5 x"},
      {"an unjudgeable form without log1p", "any", {Form(Prod({a, kUnjudgeable}))}, "[]",
       {{"a", 1}, {"b", 1000}, {"c", 2}}, "fail 2 x"},
      {"a value of a later form wins over a flag", "any", {Form(kExpA), Form(b)}, "[]",
       {{"a", 800}, {"b", 5}}, "value 5"},
      {"a rejected value gives way to a flag", "positive", {Form(Neg(b)), Form(kExpA)}, "[]",
       {{"a", 800}, {"b", 5}}, "fail 4 x m=347.4355855"},
      {"the alternative of a form that is not finite", "any",
       {Form(kExpm1OverA, R"(, "alt": )" + N(1))}, kExpm1Residual, {{"a", 0}}, "value 1"},
      {"the first finite variant without an alternative", "any",
       {Form(kExpm1OverA, R"(, "variants": [)" + Pow(a, N(-1)) + ", " + N(1) + "]")},
       kExpm1Residual, {{"a", 0}}, "value 1"},
      {"a cancelling form", "any", {Form(Sum({Sum({N(1), a}), N(-1)}))}, "[]", {{"a", 1e-10}},
       "value 1.000000082740371e-10"},
      {"its exact variant", "any",
       {Form(Sum({Sum({N(1), a}), N(-1)}), R"(, "variants": [)" + a + "]")}, "[]",
       {{"a", 1e-10}}, "value 1e-10"},
  };
  for (const Case& k : cases) {
    const Relation r = relation(k.sign, k.forms, k.residual);
    EXPECT_EQ(describe(solve_relation(r, "x", k.given)), k.expected) << k.what;
  }
}

TEST(RelationSolver, TargetWithoutFormsHasNoRealValue) {
  const Relation r = relation("any", {kProductForm}, kProductResidual);
  const Bindings given{{"x", 6}, {"b", 3}};
  EXPECT_EQ(describe(solve_relation(r, "a", given)), "fail 2 a");
  // A target that is not a quantity of the relation has no sign condition and no forms.
  EXPECT_EQ(describe(solve_relation(r, "q", given)), "fail 2 q");
}

TEST(RelationSolver, MagnitudesBeyondTheRangeAreEstimated) {
  const Relation r = relation("any", {Form(kExpA)});
  const SolveResult big = solve_relation(r, "x", {{"a", 800}});
  ASSERT_FALSE(big.solved());
  EXPECT_NEAR(big.failure().magnitude, 347.43558552260146, 1e-12);
  // 1e-310 is subnormal; its own decimal logarithm, not an estimate of zero.
  const Relation same = relation("any", {Form(a)});
  const SolveResult tiny = solve_relation(same, "x", {{"a", 1e-310}});
  ASSERT_FALSE(tiny.solved());
  EXPECT_NEAR(tiny.failure().magnitude, -310, 1e-9);
}

// The uncertainty of an exact product is the first-order bound of its form,
// |a b| (ε + ε + ε) = 18 ε: smaller than the polished estimate from the residual.
TEST(RelationSolver, UncertaintyIsTheSmallerOfFormBoundAndResidualEstimate) {
  const Relation r = relation("any", {kProductForm}, kProductResidual);
  const SolveResult got = solve_relation(r, "x", {{"a", 2}, {"b", 3}});
  ASSERT_TRUE(got.solved());
  EXPECT_EQ(got.value().x, 6);
  EXPECT_EQ(got.value().u, 18 * kEps);
}

// Newton steps on x² - a bring a form that is 3e-8 off back to sqrt(a) within the rounding
// of the residual (x² - a has an error of a few ε a, so x within a few ε of sqrt(2)).
TEST(RelationSolver, PolishingCorrectsARoughForm) {
  const Relation r = relation("positive", {Form(Prod({Pow(a, N(0.5)), N(1 + 3e-8)}))},
                              List({Pow(x, N(2)), Neg(a)}));
  const SolveResult got = solve_relation(r, "x", {{"a", 2}});
  ASSERT_TRUE(got.solved()) << describe(got);
  EXPECT_NEAR(got.value().x, 1.4142135623730951, 4 * kEps);
  EXPECT_GT(got.value().u, 0);
  EXPECT_LT(got.value().u, 8 * kEps);
}

// A residual that is complex at every trial value cannot polish: the form's value stands, with
// the form's own error bound as its uncertainty. With a real residual the same form is polished
// to the exact value.
TEST(RelationSolver, ResidualWithoutRealValueLeavesTheFormUnpolished) {
  const std::string rough = Form(Prod({a, N(1 + 1e-12)}));
  const SolveResult polished = solve_relation(relation("any", {rough}, List({x, Neg(a)})), "x",
                                              {{"a", 4}});
  ASSERT_TRUE(polished.solved());
  EXPECT_EQ(polished.value().x, 4);

  const SolveResult kept = solve_relation(
      relation("any", {rough}, List({x, Neg(a), R"({"c": [0, 1e-20]})"})), "x", {{"a", 4}});
  ASSERT_TRUE(kept.solved());
  const double value = 4 * (1 + 1e-12);
  EXPECT_EQ(kept.value().x, value);
  EXPECT_EQ(kept.value().u, value * 3 * kEps);  // the product's bound: |a c| (ε + ε + ε)
}

// a - b with a one unit in the last place above b: the bound of the difference exceeds its
// value, so no digit survives and the answer is 0 with that bound; a positive target is
// refused with the value 0.
TEST(RelationSolver, ValueBelowItsErrorBoundIsZero) {
  const std::string difference = Form(Sum({a, Neg(b)}));
  const std::string residual = List({x, Neg(a), b});
  const Bindings given{{"a", 1 + 0x1p-51}, {"b", 1}};
  const SolveResult any = solve_relation(relation("any", {difference}, residual), "x", given);
  ASSERT_TRUE(any.solved()) << describe(any);
  EXPECT_EQ(any.value().x, 0);
  EXPECT_TRUE(std::isfinite(any.value().u));
  EXPECT_GE(any.value().u, 0x1p-51);
  EXPECT_EQ(describe(solve_relation(relation("positive", {difference}, residual), "x", given)),
            "fail 1 x [0]");
}

TEST(RelationSolver, RelativeResidual) {
  struct ResidualCase {
    const char* what;
    std::string residual;
    std::string bounded;
    Bindings given;
    std::optional<std::pair<double, double>> expected;  // r and er
  };
  const ResidualCase cases[] = {
      // |3 - 2| / (3 + 2); the bounds 3ε + 2ε over the same scale.
      {"terms", List({a, Neg(b)}), "[]", {{"a", 3}, {"b", 2}},
       std::pair{0.2, (3 * kEps + 2 * 3 * kEps) / 5}},
      {"bounded terms set a larger scale", List({a, Neg(b)}), List({N(10)}),
       {{"a", 3}, {"b", 2}}, std::pair{0.1, (3 * kEps + 2 * 3 * kEps) / 10}},
      {"a zero scale", List({a}), "[]", {{"a", 0}}, std::pair{0.0, 0.0}},
      {"no terms", "[]", "[]", {}, std::pair{0.0, 0.0}},
      {"a term that does not evaluate", List({S("unbound")}), "[]", {}, std::nullopt},
      {"an infinite term", List({kExpA}), "[]", {{"a", 800}}, std::nullopt},
      {"an infinite bounded term", List({a}), List({kExpA}), {{"a", 800}}, std::nullopt},
  };
  for (const ResidualCase& k : cases) {
    const ModelPack pack = test::relation_pack(
        R"({"key": "r", "symbols": {}, "forms": {}, "residual_terms": )" + k.residual +
        R"(, "residual_bounded": )" + k.bounded + "}");
    ASSERT_EQ(pack.relations.size(), 1u) << k.what;
    const std::optional<RelativeResidual> got = relative_residual(pack.relations[0], k.given);
    ASSERT_EQ(got.has_value(), k.expected.has_value()) << k.what;
    if (!got) continue;
    EXPECT_DOUBLE_EQ(got->r, k.expected->first) << k.what;
    EXPECT_DOUBLE_EQ(got->er, k.expected->second) << k.what;
  }
}

TEST(RelationSolver, ResidualAtBindsTheTrialValue) {
  const std::vector<ExprNode> terms = {test::tree(x), test::tree(Neg(a))};
  const std::optional<ResidualAt> r = residual_at(terms, {{"a", 2}, {"x", 100}}, "x", 3);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->f, 1);
  EXPECT_EQ(r->ef, 3 * kEps + 2 * 3 * kEps);
  // A complex term has no real residual, even when the sum of the terms would be real.
  const std::vector<ExprNode> complex = {test::tree(Pow(x, N(0.5))), test::tree(a)};
  EXPECT_FALSE(residual_at(complex, {{"a", 2}}, "x", -4).has_value());
  EXPECT_FALSE(residual_at(terms, {}, "x", 3).has_value());
}

}  // namespace
}  // namespace zu
