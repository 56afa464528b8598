/*
 * Tests the procedure kit's helpers: the kind of literals, comparisons, checked integer
 * arithmetic, container access, list building, exact sums and ordered outputs, and how many work
 * steps each counts. Steps are measured by steps_of, which runs a body inside a budget run and
 * reads the count when the run finishes. Failures come back as error values shown by name, such as
 * "Index", "ZeroDivision" or "Overflow".
 */
#include "procedures/kit.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/budget.h"
#include "test_values.h"

namespace ts {
namespace {

using test::shown;
using test::val;

// The run has no limit, so nothing stops the body early, and only the steps counted between
// opening and finishing the run are returned.
std::uint64_t steps_of(const std::function<void()>& body) {
  zu::BudgetRun run(zu::WorkBudget::kNoLimit);
  body();
  return run.finish().steps;
}

TEST(Kit, LiteralsKeepTheirKind) {
  EXPECT_EQ(lit(2).tag(), Tag::Int);
  EXPECT_EQ(lit(std::int64_t{-5}).tag(), Tag::Int);
  EXPECT_EQ(lit(2.0).tag(), Tag::Float);
  EXPECT_EQ(lit(true).tag(), Tag::Bool);
  EXPECT_EQ(shown(lit("yes")), "'yes'");
  EXPECT_TRUE(none().is_none());
}

// > and >= are the mirrored < and <=, with their step; == and the unary operations count none.
TEST(Kit, ComparisonsAndTheirSteps) {
  // Three comparisons give a count of 3, one step each. Their results are wrapped, hence the
  // dereference.
  EXPECT_EQ(steps_of([] {
              EXPECT_TRUE(*gt(lit(2), lit(1.5)));
              EXPECT_FALSE(*ge(lit(1), lit(1.5)));
              EXPECT_TRUE(*ge(lit(2), lit(2.0)));
            }),
            3u);
  EXPECT_EQ(steps_of([] {
              EXPECT_TRUE(eq(lit(2), lit(2.0)));
              // "-0.0" shows that neg flips the sign even of zero.
              EXPECT_EQ(shown(neg(lit(0.0))), "-0.0");
              EXPECT_EQ(shown(abs(lit(-3))), "3");
              EXPECT_EQ(shown(pow(lit(1.5), lit(2))), "2.25");
            }),
            0u);
}

TEST(Kit, LoopBoundsAreCountedIntegerArithmetic) {
  EXPECT_EQ(steps_of([] { EXPECT_EQ(*int_add(4, 1), 5); }), 1u);
  EXPECT_EQ(steps_of([] { EXPECT_EQ(*int_sub(0, 1), -1); }), 1u);
  // INT64_MAX + 1 does not wrap around: it yields an Unsupported error instead.
  EXPECT_EQ(fmt_py_error(int_add(INT64_MAX, 1).error()),
            R"(Unsupported("an integer beyond 64 bits"))");
}

TEST(Kit, ContainerAccess) {
  const PyValue m = val("[[1, 2], [3, 4]]");
  // One index per nesting level. Index -1 counts from the end, and 2 is past the end, so it shows
  // the Index error.
  EXPECT_EQ(shown(item(m, 1, 0)), "3");
  EXPECT_EQ(shown(item(m, -1)), "[3, 4]");
  EXPECT_EQ(shown(item(m, 2)), "Index");
  // set_item changes m in place, so the next line sees 9.5.
  ASSERT_TRUE(set_item(m, 0, 1, lit(9.5)));
  EXPECT_EQ(shown(m), "[[1, 9.5], [3, 4]]");
  // An empty bound leaves that end open, so [1, 2, 3, 4] from 1 gives [2, 3, 4] and up to -1 gives
  // [1, 2, 3].
  EXPECT_EQ(shown(slice(val("[1, 2, 3, 4]"), 1, {})), "[2, 3, 4]");
  EXPECT_EQ(shown(slice(val("[1, 2, 3, 4]"), {}, -1)), "[1, 2, 3]");
  const PyValue d = val(R"({"dict": [["a", 1]]})");
  EXPECT_EQ(shown(dict_get(d, lit("a"), none())), "1");
  EXPECT_EQ(shown(dict_get(d, lit("b"), lit(2))), "2");
  EXPECT_EQ(*size(val(R"({"tuple": [1, 2, 3]})")), 3);
}

TEST(Kit, ListBuilding) {
  // Building three copies costs a single step, not one per element.
  EXPECT_EQ(steps_of([] { EXPECT_EQ(shown(repeat(lit(0.0), 3)), "[0.0, 0.0, 0.0]"); }), 1u);
  const PyValue list = list_of({});
  ASSERT_TRUE(append(list, lit(1)));
  EXPECT_EQ(shown(list), "[1]");
  EXPECT_EQ(shown(generate(0, 4, [](std::int64_t i) { return mul(lit(i), lit(0.5)); })),
            "[0.0, 0.5, 1.0, 1.5]");
  // The first failing term ends the list.
  EXPECT_EQ(shown(generate(0, 4, [](std::int64_t i) { return div(lit(1), lit(2 - i)); })),
            "ZeroDivision");
}

TEST(Kit, ExactSums) {
  EXPECT_EQ(shown(fsum(val("[1e100, 1.0, -1e100]"))), "1.0");
  EXPECT_EQ(shown(fsum(val("[0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1]"))), "1.0");
  EXPECT_EQ(shown(fsum(val("[]"))), "0.0");
  // Infinities of both signs can only be overflowed products: refused as too large.
  EXPECT_EQ(shown(fsum(val(R"([{"float": "inf"}, {"float": "-inf"}])"))),
            R"(Value("the values are too large to compute with: rescale them (for example, )"
            R"(change the units to thousands or millions) and try again"))");
  EXPECT_EQ(shown(fsum(val(R"([1.0, {"float": "nan"}])"))), "nan");
  // Two finite values whose exact sum passes the double range give Overflow, unlike the pair of
  // infinities above.
  EXPECT_EQ(shown(fsum(val("[1e308, 1e308]"))), "Overflow");
  // The terms are formed (and counted) first, then summed exactly.
  EXPECT_EQ(steps_of([] {
              // The range stops before 4, so the terms are 1, 4 and 9 and sum to 14.0. The count
              // of 3 is one step per term.
              EXPECT_EQ(shown(fsum_range(1, 4, [](std::int64_t i) { return mul(lit(i), lit(i)); })),
                        "14.0");
            }),
            3u);
  EXPECT_EQ(shown(sqrt(lit(-1.0))), R"(Value("math domain error"))");
  EXPECT_EQ(shown(isfinite(lit(1e308))), "True");
}

TEST(Kit, OutputsInOrder) {
  EXPECT_EQ(shown(outputs({{"sma", val("[12.0, 13.0]")}, {"last", lit(13.0)}, {"count", lit(2)}})),
            "{'sma': [12.0, 13.0], 'last': 13.0, 'count': 2}");
  OutputDict out;
  // put returns the dict, so calls chain. Keys keep their insertion order (b before a) and are not
  // sorted.
  out.put("b", lit(1)).put("a", lit(2));
  EXPECT_EQ(shown(std::move(out).done()), "{'b': 1, 'a': 2}");
}

}  // namespace
}  // namespace ts
