// Evaluation of expression trees: values against mpmath, exact rules, failures and Lambert W.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/expr.h"
#include "expr_test_util.h"

namespace zu {
namespace {

using test::tree;

constexpr double kInf = std::numeric_limits<double>::infinity();

double parse_double(const std::string& s) {
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << "bad number " << s;
  return d;
}

// Within `tol` of the reference, relative to the reference's modulus; tol 0 asks for the same
// value (an infinity equal, a NaN a NaN).
bool close(double got, double want, double tol, double scale) {
  if (std::isnan(want)) return std::isnan(got);
  if (tol == 0 || std::isinf(want)) return got == want;
  return std::fabs(got - want) <= tol * scale;
}

ComplexPair eval_ok(std::string_view text, const Bindings& b = {}) {
  OrMessage<ComplexPair> r = eval_expr(tree(text), b);
  if (!r) {
    ADD_FAILURE() << text << " failed: " << r.message();
    return {};
  }
  return *r;
}

TEST(ExprEval, ValuesAgainstMpmath) {
  std::ifstream in(std::string(KESTOV_TEST_DIR) + "/engine/expr_eval_mpmath.tsv");
  ASSERT_TRUE(in) << "missing expr_eval_mpmath.tsv";
  std::string line;
  std::getline(in, line);  // header
  int rows = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
    ASSERT_GE(f.size(), 4u) << line;
    const double re = parse_double(f[1]);
    const double im = parse_double(f[2]);
    const double tol = parse_double(f[3]);
    const double scale = std::hypot(re, im);
    const ComplexPair got = eval_ok(f[0]);
    EXPECT_TRUE(close(got.re, re, tol, scale) && close(got.im, im, tol, scale))
        << f[0] << "\n  got  (" << test::num_text(got.re) << ", " << test::num_text(got.im)
        << ")\n  want (" << f[1] << ", " << f[2] << ") within " << f[3];
    ++rows;
  }
  EXPECT_GT(rows, 50);
}

TEST(ExprEval, SymbolsSumsAndProducts) {
  Bindings b;
  bindings_insert(b, "x", 2.0);
  bindings_insert(b, "x", 3.0);  // replaces
  bindings_insert(b, "n", std::numeric_limits<double>::quiet_NaN());
  bindings_insert(b, "big", kInf);
  EXPECT_EQ(eval_ok(R"({"s": "x"})", b), (ComplexPair{3, 0}));
  EXPECT_TRUE(std::isnan(eval_ok(R"({"s": "n"})", b).re));
  EXPECT_EQ(eval_ok(R"({"+": [{"s": "x"}, {"c": [1, 2]}, {"q": [1, 2]}]})", b),
            (ComplexPair{4.5, 2}));
  EXPECT_EQ(eval_ok(R"({"+": []})"), (ComplexPair{0, 0}));
  EXPECT_EQ(eval_ok(R"({"*": []})"), (ComplexPair{1, 0}));
  EXPECT_EQ(eval_ok(R"({"*": [{"c": [1, 2]}, {"c": [3, -1]}, {"s": "x"}]})", b),
            (ComplexPair{15, 15}));
  // Real factors keep the product real: inf * 0 is (NaN, 0), never a NaN imaginary part.
  ComplexPair p = eval_ok(R"({"*": [{"s": "big"}, {"n": 0}]})", b);
  EXPECT_TRUE(std::isnan(p.re));
  EXPECT_EQ(p.im, 0.0);
  // Division by zero in a ratio is not a failure.
  EXPECT_EQ(eval_ok(R"({"q": [1, 0]})").re, kInf);
  EXPECT_TRUE(std::isnan(eval_ok(R"({"q": [0, 0]})").re));
  // Overflow is not a failure either.
  EXPECT_EQ(eval_ok(R"({"f": "exp", "a": [{"n": 1000}]})").re, kInf);
}

TEST(ExprEval, PowerRules) {
  Bindings b{{"x", -8.0}, {"y", 8.0}};
  // x^(1/3) of a negative x is the principal complex root, not -2.
  ComplexPair r = eval_ok(R"({"^": [{"s": "x"}, {"q": [1, 3]}]})", b);
  EXPECT_NEAR(r.re, 1.0, 1e-15);
  EXPECT_NEAR(r.im, 1.7320508075688772, 1e-15);
  EXPECT_EQ(eval_ok(R"({"^": [{"s": "y"}, {"q": [-1, 3]}]})", b), (ComplexPair{0.5, 0}));
  // Only the exact ratios 1/3 and -1/3 take the cube root: 2/6 is a general power.
  EXPECT_NEAR(eval_ok(R"({"^": [{"s": "x"}, {"q": [2, 6]}]})", b).im, 1.7320508075688772, 1e-15);
  // Cube root of a large value is exact where the general power is not.
  EXPECT_EQ(eval_ok(R"({"^": [{"n": 1e300}, {"q": [1, 3]}]})").re, 1e100);
  // The logarithm of a power does not overflow.
  Bindings big{{"x", 10.0}, {"y", 400.0}};
  EXPECT_NEAR(eval_ok(R"({"f": "log", "a": [{"^": [{"s": "x"}, {"s": "y"}]}]})", big).re,
              921.03403719761827, 1e-12);
  // Zero to a complex power.
  ComplexPair z = eval_ok(R"({"^": [{"n": 0}, {"c": [-1, 1]}]})");
  EXPECT_TRUE(std::isnan(z.re));
  EXPECT_EQ(z.im, 0.0);
}

TEST(ExprEval, RealPartsOnlyAndExactImaginaryZero) {
  // sinh, cosh, tanh read only the real part.
  const ComplexPair s = eval_ok(R"({"f": "sinh", "a": [{"c": [1, 5]}]})");
  EXPECT_EQ(s.re, eval_ok(R"({"f": "sinh", "a": [{"n": 1}]})").re);
  EXPECT_EQ(s.im, 0.0);
  EXPECT_EQ(eval_ok(R"({"f": "tanh", "a": [{"c": [0.5, 9]}]})").im, 0.0);
  // Real arguments inside the domain give exactly real results.
  for (const char* text : {R"({"f": "asin", "a": [{"n": 1}]})", R"({"f": "acos", "a": [{"n": -1}]})",
                           R"({"f": "log1p", "a": [{"n": -0.5}]})",
                           R"({"f": "tan", "a": [{"n": 1}]})"}) {
    EXPECT_EQ(eval_ok(text).im, 0.0) << text;
  }
  // LambertW ignores an imaginary part within 1e-12 of the real scale.
  EXPECT_NEAR(eval_ok(R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})").re, 0.5671432904097838,
              1e-16);
}

TEST(ExprEval, FailureMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"s": "v"})", "no value for v"},
      {R"({"s": ""})", "no value for "},
      {R"({"+": [{"n": 1}, {"*": [{"s": "w"}]}]})", "no value for w"},
      {R"({"f": "atan", "a": [{"c": [0, 1]}]})", "complex atan"},
      {R"({"f": "atan", "a": [{"c": [1, 1e-300]}]})", "complex atan"},
      {R"({"f": "LambertW", "a": [{"c": [1, 1]}]})", "LambertW of a complex number"},
      {R"({"f": "LambertW", "a": [{"q": [0, 0]}]})", "LambertW of NaN"},
      {R"({"f": "LambertW", "a": [{"n": -1}]})", "LambertW below -1/e has no real value"},
      {R"({"f": "LambertW", "a": [{"f": "log", "a": [{"n": 0}]}]})",
       "LambertW below -1/e has no real value"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -1}]})",
       "the lower branch of LambertW is real only for -1/e <= x < 0"},
      {R"({"f": "LambertW", "a": [{"n": 0}, {"n": -1}]})",
       "the lower branch of LambertW is real only for -1/e <= x < 0"},
      // A call without arguments reads, but has nothing to evaluate.
      {R"({"f": "sin", "a": []})", "sin has no argument"},
      {R"({"f": "log", "a": [{"^": [{"s": "x"}, {"n": 2}]}]})", "no value for x"},
      {R"({"^": [{"n": 2}, {"s": "e"}]})", "no value for e"},
  };
  for (auto [text, message] : cases) {
    OrMessage<ComplexPair> r = eval_expr(tree(text), {});
    ASSERT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.message(), message) << text;
  }
}

TEST(ExprEval, LambertWSpecialPoints) {
  EXPECT_EQ(*lambert_w(1, false), 0.5671432904097838);
  EXPECT_EQ(*lambert_w(0, false), 0.0);
  EXPECT_EQ(*lambert_w(kInf, false), kInf);
  // -1/e rounded: within the tolerance at the branch point, on both branches.
  EXPECT_NEAR(*lambert_w(-0.36787944117144233, false), -1.0, 1e-7);
  EXPECT_NEAR(*lambert_w(-0.36787944117144233, true), -1.0, 1e-7);
  EXPECT_EQ(lambert_w(-0.367879441171444, false).message(),
            "LambertW below -1/e has no real value");
  // W(x) e^W(x) = x across both branches.
  for (double x : {-0.3678, -0.3, -0.1, -1e-3, -1e-12, -1e-200}) {
    for (bool lower : {false, true}) {
      const double w = *lambert_w(x, lower);
      EXPECT_NEAR(w * std::exp(w), x, 1e-13 * std::fabs(x)) << x << " lower " << lower;
      EXPECT_TRUE(lower ? w <= -1 : w >= -1) << x << " lower " << lower;
    }
  }
}

TEST(ExprEval, ComplexAbsEdges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(complex_abs({kInf, nan}), kInf);
  EXPECT_EQ(complex_abs({nan, -kInf}), kInf);
  EXPECT_TRUE(std::isnan(complex_abs({nan, 1})));
  EXPECT_EQ(complex_abs({0, -3}), 3.0);
  EXPECT_EQ(complex_abs({-0.0, 0.0}), 0.0);
  EXPECT_EQ(complex_abs({1e308, 1e308}), 1.4142135623730951e308);
  EXPECT_EQ(complex_abs({1e-308, 1e-308}), 1.4142135623730951e-308);
  EXPECT_EQ(complex_abs({1, 1e-30}), 1.0);  // exponents differ by more than 64
  EXPECT_EQ(complex_abs({3e-320, 4e-320}), 5e-320);
}

}  // namespace
}  // namespace zu
