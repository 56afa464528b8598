#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "numbers_near.h"
#include "procedures/arma_theory_core.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

// Solutions against exact rational elimination (solve_linear_fractions.tsv), within the
// tolerance each row states for its condition number; singular systems refused.
TEST(SolveLinear, AgainstExactRationalSolutions) {
  for (const zu::test::CaseRow& row :
       zu::test::read_case_table("procedures/solve_linear_fractions.tsv")) {
    ASSERT_EQ(row.size(), 6u);
    const ProcedureResult got = solve_linear(val(row[0]), val(row[1]));
    if (row[2] == "singular") {
      EXPECT_EQ(shown(got), "Value(\"the linear system is singular\")") << row[0];
      continue;
    }
    ASSERT_TRUE(got.ok()) << row[0] << ": " << shown(got);
    const std::vector<double> ref = test::numbers_of(val(row[2]));
    const std::vector<double> x = test::numbers_of(*got);
    ASSERT_EQ(x.size(), ref.size()) << row[0];
    double scale = 1.0;
    for (double r : ref) scale = std::max(scale, std::fabs(r));
    const double tol = zu::test::table_double(row[4]) * scale;
    for (std::size_t i = 0; i < x.size(); ++i) {
      EXPECT_LE(std::fabs(x[i] - ref[i]), tol) << row[0] << " x[" << i << "] exact " << row[3];
    }
  }
}

TEST(SolveLinear, FloatsOutAndInputsUntouched) {
  const PyValue A = val("[[2, 1], [1, 3]]");
  const PyValue b = val("[3, 5, 99]");  // entries beyond n are not read
  EXPECT_EQ(shown(solve_linear(A, b)), "[0.8, 1.4]");
  EXPECT_EQ(zu::py_repr(A), "[[2, 1], [1, 3]]");
  EXPECT_EQ(zu::py_repr(b), "[3, 5, 99]");
}

// The pivot is the first row with the largest |entry|: taking the lower of two equal candidates
// here would round x_0 to -1.3 instead.
TEST(SolveLinear, EqualPivotCandidatesKeepTheUpperRow) {
  EXPECT_EQ(shown(solve_linear(val("[[1.0, -0.2], [-1.0, -0.7]]"), val("[-1.7, -0.1]"))),
            "[-1.2999999999999998, 2.0000000000000004]");
}

TEST(SolveLinear, SingularBelowTheSmallestPivot) {
  EXPECT_EQ(shown(solve_linear(val("[[1e-300]]"), val("[1.0]"))), "[9.999999999999999e+299]");
  EXPECT_EQ(shown(solve_linear(val("[[9e-301]]"), val("[1.0]"))),
            "Value(\"the linear system is singular\")");
  // A NaN pivot passes the test (NaN < 1e-300 is false) and spreads into the result.
  EXPECT_EQ(shown(solve_linear(val(R"([[{"float": "nan"}]])"), val("[1.0]"))), "[nan]");
}

TEST(PivotKey, AbsoluteEntryOfTheColumn) {
  const PyValue M = val("[[0.5, 2.0], [-3.0, 1.0], [3.0, 0.0], [-0.0, 7]]");
  const PyValue key = pivot_key_function(M, val("0"));
  const char* expected[] = {"0.5", "3.0", "3.0", "0.0"};
  for (int r = 0; r < 4; ++r) {
    const PyValue arg = val(std::to_string(r));
    EXPECT_EQ(shown(zu::py_call(key, {&arg, 1})), expected[r]) << r;
  }
  const PyValue last = val("-1");
  EXPECT_EQ(shown(pivot_abs_key(M, val("1"), {&last, 1})), "7");  // an Int entry stays Int
  EXPECT_FALSE(pivot_abs_key(M, val("0"), {}).ok());              // no row index: None
  EXPECT_EQ(zu::py_repr(M), "[[0.5, 2.0], [-3.0, 1.0], [3.0, 0.0], [-0.0, 7]]");
}

struct CoreCase {
  const char* phi;
  const char* theta;
  const char* K;
  const char* expected;
};

// psi_0..psi_K of theta(z)/phi(z): [1.0] for K <= 0, theta and then zeros for a pure MA.
TEST(PsiCoeffs, Weights) {
  const CoreCase cases[] = {
      {"[0.5]", "[0.4]", "2", "[1.0, 0.9, 0.45]"},
      {"[]", "[0.5, -0.3]", "4", "[1.0, 0.5, -0.3, 0.0, 0.0]"},
      {"[0.5]", "[0.4]", "0", "[1.0]"},
      {"[0.5]", "[0.4]", "-3", "[1.0]"},
      {"[1.0, -0.25]", "[]", "4", "[1.0, 1.0, 0.75, 0.5, 0.3125]"},
  };
  for (const CoreCase& c : cases) {
    EXPECT_EQ(shown(psi_coeffs(val(c.phi), val(c.theta), val(c.K))), c.expected)
        << c.phi << " " << c.theta << " " << c.K;
  }
}

// gamma_0..gamma_K: AR(1), ARMA(1,1), MA(1) without a system, and an AR(2) whose solved values
// beyond K are dropped. Exact where the arithmetic is.
TEST(ArmaAutocov, SmallModels) {
  const CoreCase cases[] = {
      {"[0.5]", "[]", "2", "[1.3333333333333333, 0.6666666666666666, 0.3333333333333333]"},
      {"[0.5]", "[0.4]", "2", "[2.08, 1.4400000000000002, 0.7200000000000001]"},
      {"[]", "[0.5]", "3", "[1.25, 0.5, 0.0, 0.0]"},
      {"[0.5, 0.25]", "[]", "1", "[1.92, 1.2799999999999998]"},
      {"[0.5, 0.25]", "[]", "0", "[1.92]"},
  };
  for (const CoreCase& c : cases) {
    EXPECT_EQ(shown(arma_autocov(val(c.phi), val(c.theta), val("1.0"), val(c.K))), c.expected)
        << c.phi << " " << c.theta << " " << c.K;
  }
  // The innovation variance scales every value.
  EXPECT_EQ(shown(arma_autocov(val("[0.5]"), val("[0.4]"), val("2.0"), val("2"))),
            "[4.16, 2.8800000000000003, 1.4400000000000002]");
}

// Largest modulus and kind of the inverse roots of z^2 + b z + c; a zero discriminant is real.
TEST(QuadraticRoots, ModulusAndKind) {
  struct Case {
    const char* b;
    const char* c;
    const char* expected;
  };
  const Case cases[] = {
      {"-0.5", "-0.3", "(0.8520797289396148, 'real')"},
      {"0.5", "0.3", "(0.5477225575051661, 'complex')"},
      {"-0.5", "-0.5", "(1.0, 'real')"},
      {"0.0", "1.0", "(1.0, 'complex')"},
      {"-1.0", "0.25", "(0.5, 'real')"},
      {"2.5", "1.0", "(2.0, 'real')"},
      {"-0.0", "-0.0", "(0.0, 'real')"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(quadratic_roots(val(c.b), val(c.c))), c.expected) << c.b << " " << c.c;
  }
}

}  // namespace
}  // namespace ts
