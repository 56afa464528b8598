// Error bounds, reliability, magnitudes beyond the double range and signs of expression trees.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/expr_analysis.h"
#include "expr_test_util.h"

namespace zu {
namespace {

using test::tree;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = 0x1p-52;

// exp(1000) overflows; its magnitude is 1000 / ln 10.
constexpr const char* kExp1000 = R"({"f": "exp", "a": [{"n": 1000}]})";
constexpr double kLog10Exp1000 = 434.29448190325184;

std::string neg(const std::string& node) { return R"({"*": [{"n": -1}, )" + node + "]}"; }
std::string sum2(const std::string& a, const std::string& b) {
  return R"({"+": [)" + a + ", " + b + "]}";
}

ValueWithError with_error(std::string_view text, const Bindings& b = {}) {
  auto r = eval_with_error(tree(text), b);
  if (!r) {
    ADD_FAILURE() << text << " failed: " << r.message();
    return {};
  }
  return *r;
}

TEST(ExprAnalysis, ErrorBoundsOfLeavesSumsProductsAndPowers) {
  ValueWithError one = with_error(R"({"n": 1})");
  EXPECT_EQ(one.value, (ComplexPair{1, 0}));
  EXPECT_EQ(one.error, 0x1p-52);

  // Cancellation: 1e16 - 1e16 is 0 with a bound of 4 eps 1e16, so its sign is unknown.
  Bindings ab{{"a", 1e16}, {"b", -1e16}, {"y", 3.0}};
  const char* cancel = R"({"+": [{"s": "a"}, {"s": "b"}]})";
  ValueWithError s = with_error(cancel, ab);
  EXPECT_EQ(s.value, (ComplexPair{0, 0}));
  EXPECT_DOUBLE_EQ(s.error, 4 * kEps * 1e16);
  EXPECT_FALSE(sign_is_determined(tree(cancel), ab));

  // An exact zero factor makes an exact zero product.
  ValueWithError zero = with_error(R"({"*": [{"n": 0}, {"s": "y"}]})", ab);
  EXPECT_EQ(zero.value.re, 0.0);
  EXPECT_EQ(zero.error, 0.0);
  EXPECT_TRUE(sign_is_determined(tree(R"({"*": [{"n": 0}, {"s": "y"}]})"), ab));
  // A zero factor that is only zero within its bound passes the bound on times the others.
  EXPECT_DOUBLE_EQ(with_error(R"({"*": [{"s": "y"}, )" + std::string(cancel) + "]}", ab).error,
                   3 * 4 * kEps * 1e16);
  EXPECT_EQ(with_error(R"({"*": []})").error, kEps);
  // Relative errors add over the factors.
  EXPECT_DOUBLE_EQ(with_error(R"({"*": [{"n": 3}, {"n": 5}]})").error, 15 * 3 * kEps);

  // A negative power of a base that may be zero is unbounded; a positive one is bounded by
  // the base's bound to that power.
  EXPECT_EQ(with_error(R"({"^": [)" + std::string(cancel) + R"(, {"n": -1}]})", ab).error, kInf);
  EXPECT_DOUBLE_EQ(with_error(R"({"^": [)" + std::string(cancel) + R"(, {"n": 2}]})", ab).error,
                   std::pow(4 * kEps * 1e16, 2));
  // x^c with errors in both: |P| (eps + ec |ln x| + ex |c| / x).
  Bindings xe{{"x", 10.0}, {"c", 3.0}};
  EXPECT_DOUBLE_EQ(with_error(R"({"^": [{"s": "x"}, {"s": "c"}]})", xe).error,
                   1000 * (kEps + 3 * kEps * std::log(10.0) + 10 * kEps * 3 / 10));
}

TEST(ExprAnalysis, ErrorBoundsOfCalls) {
  // exp: the argument's error times |F|, plus two roundings of F.
  ValueWithError e = with_error(R"({"f": "exp", "a": [{"n": 2}]})");
  EXPECT_DOUBLE_EQ(e.error, 2 * kEps * e.value.re + 2 * kEps * e.value.re);
  // asin at 1: the derivative is unbounded; the bound is capped at sqrt(2 ea).
  ValueWithError a = with_error(R"({"f": "asin", "a": [{"n": 1}]})");
  EXPECT_DOUBLE_EQ(a.error, std::sqrt(2 * kEps) + 2 * kEps * a.value.re);
  // LambertW at the branch point: capped at sqrt(2e ea).
  ValueWithError w = with_error(R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})");
  EXPECT_EQ(w.value.re, -1.0);
  EXPECT_DOUBLE_EQ(w.error, std::sqrt(5.43656365691809 * 0.36787944117144233 * kEps) + 2 * kEps);
  // Away from the branch point the plain derivative applies.
  ValueWithError w1 = with_error(R"({"f": "LambertW", "a": [{"n": 1}]})");
  const double W = w1.value.re;
  EXPECT_DOUBLE_EQ(w1.error, kEps / ((W + 1) * std::exp(W)) + 2 * kEps * W);
  // The error-bound evaluation keeps the log-of-a-power rule of the evaluator.
  ValueWithError lp = with_error(R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})");
  EXPECT_NEAR(lp.value.re, 921.03403719761827, 1e-12);
  // Failures are those of the evaluation.
  EXPECT_EQ(eval_with_error(tree(R"({"f": "exp", "a": [{"s": "q"}]})"), {}).message(),
            "no value for q");
  EXPECT_EQ(eval_with_error(tree(R"({"f": "cos", "a": []})"), {}).message(), "cos has no argument");
}

TEST(ExprAnalysis, Magnitudes) {
  Bindings b{{"x", 1e200}, {"y", 1e200}, {"t", 5e-324}};
  struct Case {
    std::string text;
    std::optional<double> log10;
  };
  const Case cases[] = {
      {kExp1000, kLog10Exp1000},
      {R"({"*": [{"s": "x"}, {"s": "y"}]})", 400.0},
      {sum2(kExp1000, R"({"n": 1})"), kLog10Exp1000},  // dominates by more than 17 orders
      {sum2(kExp1000, neg(kExp1000)), std::nullopt},    // equal magnitudes may cancel
      {sum2(kExp1000, R"({"f": "exp", "a": [{"n": 990}]})"), std::nullopt},  // only 4 orders apart
      {R"({"^": [{"s": "x"}, {"n": 3}]})", 600.0},
      {R"({"^": [{"s": "x"}, {"c": [3, 1]}]})", std::nullopt},
      // 0 times the estimate -inf of a zero base is no estimate (not NaN).
      {R"({"^": [{"n": 0}, {"n": 0}]})", std::nullopt},
      {R"({"*": [{"n": 0}, {"f": "exp", "a": [{"n": 1e300}]}]})", -kInf},
      {R"({"*": [{"n": 0}, {"^": [{"s": "x"}, {"n": 1e308}]}]})", std::nullopt},
      {R"({"s": "t"})", -323.30621534311580},  // subnormal: no digits lost
      {R"({"n": 0})", -kInf},
      {R"({"c": [1e308, 1e308]})", 308.15051499783199},  // modulus beyond the double range
      {R"({"s": "missing"})", std::nullopt},
      {R"({"f": "exp", "a": [{"c": [1000, 1]}]})", std::nullopt},
      {R"({"*": []})", 0.0},
  };
  for (const Case& c : cases) {
    std::optional<double> m = log10_magnitude(tree(c.text), b);
    if (!c.log10) {
      EXPECT_FALSE(m.has_value()) << c.text << " gave " << m.value_or(0);
    } else if (std::isinf(*c.log10)) {
      EXPECT_EQ(m, c.log10) << c.text;
    } else {
      ASSERT_TRUE(m.has_value()) << c.text;
      EXPECT_NEAR(*m, *c.log10, 1e-13 * std::fmax(1, std::fabs(*c.log10))) << c.text;
    }
  }
  EXPECT_FALSE(log10_of_value(tree(kExp1000), b).has_value());
}

TEST(ExprAnalysis, Signs) {
  Bindings b{{"x", -2.0}};
  struct Case {
    std::string text;
    std::optional<int> sign;
  };
  const Case cases[] = {
      {R"({"^": [{"n": -2}, {"n": 3}]})", -1},
      {R"({"^": [{"n": -2}, {"n": 4}]})", 1},
      {R"({"^": [{"n": -2}, {"n": 0.5}]})", std::nullopt},
      {R"({"^": [{"s": "x"}, {"n": 1e300}]})", 1},   // even: overflows, sign still known
      {R"({"^": [{"s": "x"}, {"n": 1001}]})", -1},   // odd
      {R"({"^": [{"s": "x"}, {"q": [1, 0]}]})", -1},  // an infinite exponent counts as odd
      {R"({"^": [{"s": "x"}, {"q": [0, 0]}]})", std::nullopt},
      {R"({"^": [{"n": 2}, {"s": "nobody"}]})", 1},  // a positive base needs no exponent
      {kExp1000, 1},
      {R"({"f": "exp", "a": [{"s": "nobody"}]})", 1},
      {neg(kExp1000), -1},
      {sum2(neg(kExp1000), R"({"n": 5})"), -1},  // -inf + 5: the dominant term's sign
      {sum2(kExp1000, neg(kExp1000)), std::nullopt},
      {R"({"+": [{"n": 1}, {"n": -3}]})", -1},
      {R"({"n": 0})", std::nullopt},
      {R"({"c": [1, 1]})", std::nullopt},
      {R"({"*": [{"s": "x"}, {"s": "x"}, {"s": "x"}]})", -1},
      {R"({"*": [{"s": "x"}, {"n": 0}]})", std::nullopt},
      {R"({"f": "log", "a": [{"n": 0.5}]})", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(sign_of(tree(c.text), b), c.sign) << c.text;
}

TEST(ExprAnalysis, Reliability) {
  const std::string cancel = R"({"+": [{"n": 1e16}, {"n": 1}, {"n": -1e16}]})";
  struct Case {
    std::string text;
    bool reliable;
  };
  const Case cases[] = {
      {R"({"q": [1, 3]})", true},
      // Sums to a finite 0 from reliable terms: reliable, though its sign is unknown.
      {cancel, true},
      {kExp1000, true},                                     // overflows, but its parts are sound
      {R"({"^": [{"n": 10}, {"n": 1000}]})", true},
      {R"({"f": "exp", "a": [)" + cancel + "]}", false},     // exponent error of several units
      {R"({"^": [{"n": 10}, )" + cancel + "]}", false},
      {R"({"*": [{"n": 2}, {"f": "sin", "a": [)" + cancel + "]}]}", false},
      {R"({"f": "exp", "a": [{"c": [1, 1]}]})", false},
      {R"({"^": [{"n": 2}, {"c": [1, 1]}]})", false},
      {R"({"s": "nobody"})", false},
      {R"({"*": []})", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_reliable(tree(c.text), {}), c.reliable) << c.text;
  EXPECT_FALSE(sign_is_determined(tree(cancel), {}));
}

TEST(ExprAnalysis, ContainsLog1p) {
  EXPECT_TRUE(contains_log1p(tree(
      R"({"^": [{"n": 2}, {"*": [{"n": 3}, {"f": "log1p", "a": [{"s": "x"}]}]}]})")));
  EXPECT_TRUE(contains_log1p(tree(R"({"f": "log1p", "a": [{"n": 1}]})")));
  EXPECT_FALSE(contains_log1p(tree(R"({"f": "log", "a": [{"+": [{"n": 1}, {"s": "x"}]}]})")));
}

}  // namespace
}  // namespace zu
