#include "procedures/ols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "runtime/budget.h"
#include "runtime/convert.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

std::vector<double> doubles(const PyValue& list) {
  std::vector<double> out;
  const std::vector<PyValue> items = *zu::py_to_vec(list);
  for (const PyValue& v : items) out.push_back(*zu::py_to_float(v));
  return out;
}

double largest_magnitude(const std::vector<double>& xs) {
  double m = 0.0;
  for (double x : xs) m = std::max(m, std::fabs(x));
  return m;
}

// Each item within tolerance times the largest magnitude of its reference list.
void expect_near_list(const PyValue& got, const std::vector<double>& ref, double scale,
                      double tol, const std::string& what) {
  const std::vector<double> g = doubles(got);
  ASSERT_EQ(g.size(), ref.size()) << what;
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_LE(std::fabs(g[i] - ref[i]), tol * scale) << what << "[" << i << "] " << g[i]
                                                       << " against " << ref[i];
  }
}

// Fits of fixed designs against statsmodels (ols_statsmodels.tsv).
TEST(OlsQr, AgreesWithReferenceFits) {
  for (const zu::test::CaseRow& row : zu::test::read_case_table("procedures/ols_statsmodels.tsv")) {
    ASSERT_EQ(row.size(), 8u);
    const std::string& name = row[0];
    const PyValue X = val(row[1]);
    const PyValue y = val(row[2]);
    const double tol = zu::test::table_double(row[6]);
    const ProcedureResult r = ols_qr(X, y);
    ASSERT_TRUE(r) << name << ": " << shown(r);
    const std::vector<PyValue> parts = *zu::py_to_vec(*r);
    ASSERT_EQ(parts.size(), 3u);
    const std::vector<double> beta = doubles(val(row[3]));
    const std::vector<double> resid = doubles(val(row[4]));
    const std::vector<double> w = doubles(val(row[5]));
    expect_near_list(parts[0], beta, largest_magnitude(beta), tol, name + " beta");
    expect_near_list(parts[1], resid, largest_magnitude(doubles(y)), tol, name + " residuals");
    expect_near_list(parts[2], w, largest_magnitude(w), tol, name + " variance factors");
  }
}

TEST(OlsQr, StraightLineThroughThreePoints) {
  const ProcedureResult r =
      ols_qr(val("[[1.0, 1.0], [1.0, 2.0], [1.0, 3.0]]"), val("[2.0, 4.0, 6.0]"));
  ASSERT_TRUE(r);
  const std::vector<PyValue> parts = *zu::py_to_vec(*r);
  expect_near_list(parts[0], {0.0, 2.0}, 2.0, 1e-15, "beta");
  expect_near_list(parts[1], {0.0, 0.0, 0.0}, 6.0, 1e-15, "residuals");
  expect_near_list(parts[2], {7.0 / 3.0, 0.5}, 7.0 / 3.0, 1e-15, "variance factors");
}

// The work steps depend on n and k alone.
TEST(OlsQr, CountedSteps) {
  struct Case {
    std::int64_t n, k;
    std::uint64_t steps;
  };
  const Case cases[] = {{3, 2, 117}, {20, 1, 224}, {30, 4, 1770}};
  for (const Case& c : cases) {
    std::vector<PyValue> rows, y;
    for (std::int64_t t = 1; t <= c.n; ++t) {
      // Columns 1, t, t^2 / 2, t^3 / 3, ...: independent.
      std::vector<PyValue> row;
      double power = 1.0;
      for (std::int64_t p = 0; p < c.k; ++p, power *= double(t)) {
        row.push_back(lit(power / double(p + 1)));
      }
      rows.push_back(list_of(std::move(row)));
      y.push_back(lit(double(t * 7 % 11) / 3.0));
    }
    const PyValue X = list_of(std::move(rows));
    const PyValue Y = list_of(std::move(y));
    zu::BudgetRun run(zu::WorkBudget::kNoLimit);
    const ProcedureResult r = ols_qr(X, Y);
    EXPECT_TRUE(r) << shown(r);
    EXPECT_EQ(run.finish().steps, c.steps) << c.n << " x " << c.k;
    // One step fewer than a solve needs stops it with the work limit.
    zu::BudgetRun short_run(c.steps - 1);
    EXPECT_EQ(shown(ols_qr(X, Y)), R"(Unsupported("work limit"))");
    EXPECT_TRUE(short_run.finish().exceeded);
  }
}

TEST(OlsQr, Rejections) {
  const std::pair<const char*, const char*> too_few = {"[[1.0, 2.0], [3.0, 4.0]]", "[1.0, 2.0]"};
  struct Case {
    const char* X;
    const char* y;
    const char* expected;
  };
  const char* kCollinear = R"(Value("the regressors are collinear"))";
  const Case cases[] = {
      // n = k is too few even for an invertible square X; n = k + 1 is enough.
      {too_few.first, too_few.second, R"(Value("too few observations for the regression"))"},
      // A zero column, first or later.
      {"[[0.0, 1.0], [0.0, 2.0], [0.0, 3.0]]", "[1.0, 2.0, 3.0]", kCollinear},
      {"[[1.0, 0.0], [1.0, 0.0], [1.0, 0.0]]", "[1.0, 2.0, 3.0]", kCollinear},
      // A second constant column, and two proportional columns.
      {"[[1.0, 1.0, 1.0], [1.0, 1.0, 2.0], [1.0, 1.0, 3.0], [1.0, 1.0, 5.0]]",
       "[1.0, 2.0, 3.0, 4.0]", kCollinear},
      {"[[1.0, 1.0, 2.0], [1.0, 2.0, 4.0], [1.0, 3.0, 6.0], [1.0, 5.0, 10.0]]",
       "[1.0, 2.0, 3.0, 4.0]", kCollinear},
      // Failures of the runtime, passed on as they are.
      {"[]", "[]", "Index"},
      {"[[], []]", "[1.0, 2.0]", R"(Value("max() arg is an empty sequence"))"},
      {"[[1.0, 2.0], [1.0], [1.0, 3.0]]", "[1.0, 2.0, 3.0]", "Index"},
      {"[[1.0, 1.0], [1.0, 2.0], [1.0, 3.0]]", "[1.0, 2.0]", "Index"},
      {R"([[1.0, 1.0], [1.0, "a"], [1.0, 3.0]])", "[1.0, 2.0, 3.0]",
       R"(Value("could not convert string to float: 'a'"))"},
      {"[1.0, 2.0]", "[1.0, 2.0]", R"~(Type("object has no len()"))~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(ols_qr(val(c.X), val(c.y))), c.expected) << c.X << " " << c.y;
  }
  EXPECT_TRUE(ols_qr(val("[[1.0, 2.0], [3.0, 4.0], [5.0, 7.0]]"), val("[1.0, 2.0, 3.0]")));
}

// The column test stops the solve at the zero column, before any column is reflected: only the
// observation count has been compared and the columns scaled (a magnitude and a quotient for
// each of the six items).
TEST(OlsQr, ZeroColumnStopsAtOnce) {
  zu::BudgetRun run(zu::WorkBudget::kNoLimit);
  EXPECT_EQ(shown(ols_qr(val("[[0.0, 1.0], [0.0, 2.0], [0.0, 3.0]]"), val("[1.0, 2.0, 3.0]"))),
            R"(Value("the regressors are collinear"))");
  EXPECT_EQ(run.finish().steps, 13u);
}

// The rank test judges the directions of the columns, not their sizes: a second column that
// departs from the constant by 1e-12 of its size is refused, 1e-10 passes, and scaling either
// column by any power of ten, as a level in the billions beside a constant, changes nothing.
TEST(OlsQr, RelativeRankTest) {
  const auto verdict = [](double constant, double level, double departure) {
    std::vector<PyValue> rows, y;
    for (int t = 1; t <= 12; ++t) {
      rows.push_back(list_of({lit(constant), lit(level * (1.0 + departure * (t % 4)))}));
      y.push_back(lit(double(t % 5)));
    }
    const ProcedureResult r = ols_qr(list_of(std::move(rows)), list_of(std::move(y)));
    return r ? std::string("accepted") : fmt_py_error(r.error());
  };
  const char* kCollinear = R"(Value("the regressors are collinear"))";
  for (double constant : {1.0, 1e-150, 1e150}) {
    for (double level : {1.0, 1e10, 1e-100, 1e150}) {
      EXPECT_EQ(verdict(constant, level, 1e-12), kCollinear) << constant << " " << level;
      EXPECT_EQ(verdict(constant, level, 1e-10), "accepted") << constant << " " << level;
    }
  }
  // A column that is 1e-12 of the other's size is not collinear with it.
  EXPECT_EQ(verdict(1.0, 1e-12, 0.5), "accepted");
}

TEST(OlsQr, IntegerItemsGiveTheSameFit) {
  const ProcedureResult ints = ols_qr(val("[[1, 1], [1, 2], [1, 4], [1, 7]]"), val("[3, 1, 4, 1]"));
  const ProcedureResult floats =
      ols_qr(val("[[1.0, 1.0], [1.0, 2.0], [1.0, 4.0], [1.0, 7.0]]"), val("[3.0, 1.0, 4.0, 1.0]"));
  ASSERT_TRUE(ints);
  EXPECT_EQ(shown(ints), shown(floats));
  EXPECT_EQ((*zu::py_to_vec(*ints))[1].as_list().read()[0].tag(), Tag::Float);
}

TEST(OlsQr, ArgumentsAreNotChanged) {
  const PyValue X = val("[[1, 1], [1, 2], [1, 4]]");
  const PyValue y = val("[3, 1, 4, 5]");
  ASSERT_TRUE(ols_qr(X, y));
  EXPECT_EQ(shown(X), "[[1, 1], [1, 2], [1, 4]]");
  EXPECT_EQ(shown(y), "[3, 1, 4, 5]");
}

// Rows given as Lists of Floats are solved on their doubles; rows in a Tuple go through the
// runtime's operations one by one. Both give the same values and count the same steps, for
// well-posed, badly scaled, nearly collinear and degenerate designs.
TEST(OlsQr, DoublesGiveTheRuntimesValuesAndSteps) {
  std::mt19937_64 gen(11);
  std::normal_distribution<double> normal(0.0, 1.0);
  struct Design {
    std::string name;
    std::vector<std::vector<double>> rows;
    std::vector<double> y;
  };
  std::vector<Design> designs;
  for (int r = 0; r < 24; ++r) {
    const std::size_t k = 1 + static_cast<std::size_t>(r % 8);
    const std::size_t n = k + 1 + static_cast<std::size_t>(gen() % 60);
    Design d{"random " + std::to_string(r), {}, {}};
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<double> row;
      for (std::size_t c = 0; c < k; ++c) {
        // A constant, a trend, and columns of their own scale; some nearly repeat another.
        double v = std::ldexp(normal(gen), (r * 37 + static_cast<int>(c) * 61) % 200 - 100);
        if (c == 0 && r % 3 == 0) v = 1.0;
        if (c == 1 && r % 3 == 0) v = static_cast<double>(i + 1);
        if (c == 2 && r % 4 == 1) v = row[0] * (1.0 + 1e-12 * normal(gen));
        row.push_back(v);
      }
      d.rows.push_back(row);
      d.y.push_back(r % 5 == 0 ? row[0] * 3.0 : normal(gen) * 1e3);
    }
    designs.push_back(std::move(d));
  }
  // x ** 2 of the second x is the double above x * x: the squares are the power's.
  designs.push_back({"a power above the product",
                     {{1.0, 1.0}, {1.4839682678832322, 2.0}, {0.0, 3.0}, {0.0, 5.0}},
                     {1.0, 2.0, 2.5, 4.0}});
  designs.push_back({"zero column", {{1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}}, {1.0, 2.0, 4.0}});
  designs.push_back({"n = k", {{1.0, 2.0}, {3.0, 4.0}}, {1.0, 2.0}});
  designs.push_back(
      {"NaN", {{1.0, std::nan("")}, {1.0, 2.0}, {1.0, 3.0}, {1.0, 5.0}}, {1.0, 2.0, 3.0, 4.0}});
  for (const Design& d : designs) {
    std::vector<PyValue> rows;
    for (const std::vector<double>& row : d.rows) rows.push_back(zu::py_new_float_list(row));
    const PyValue y = zu::py_new_float_list(d.y);
    const auto solve = [&](const PyValue& X) {
      const std::uint64_t before = zu::work_budget().steps;
      const std::string result = shown(ols_qr(X, y));
      return std::make_pair(result, zu::work_budget().steps - before);
    };
    EXPECT_EQ(solve(list_of(rows)), solve(tuple_of(rows))) << d.name;
  }
}

// NaN is no failure: it spreads. In X it reaches every result; in y only beta and the residuals.
TEST(OlsQr, NaNPropagates) {
  const char* nan_row = R"([[1.0, {"float": "nan"}], [1.0, 2.0], [1.0, 3.0], [1.0, 5.0]])";
  EXPECT_EQ(shown(ols_qr(val(nan_row), val("[1.0, 2.0, 3.0, 4.0]"))),
            "([nan, nan], [nan, nan, nan, nan], [nan, nan])");
  const ProcedureResult r = ols_qr(val("[[1.0, 1.0], [1.0, 2.0], [1.0, 3.0], [1.0, 5.0]]"),
                                   val(R"([1.0, {"float": "nan"}, 3.0, 4.0])"));
  ASSERT_TRUE(r);
  const std::vector<PyValue> parts = *zu::py_to_vec(*r);
  EXPECT_EQ(shown(parts[0]), "[nan, nan]");
  EXPECT_EQ(shown(parts[1]), "[nan, nan, nan, nan]");
  for (double w : doubles(parts[2])) EXPECT_TRUE(std::isfinite(w));
}

}  // namespace
}  // namespace ts
