// The order of values (py_compare) and the stable sort with its error slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "num/integer.h"
#include "runtime/mpf.h"
#include "runtime/ops.h"
#include "runtime/order.h"
#include "symbolic/expr.h"
#include "outcome.h"
#include "tables.h"

using namespace zu;
using zu::test::error_text;
using zu::test::value_of;

namespace {

// Turns a comparison Result into text: an error becomes "Kind" or "Kind: message" through
// error_text, and an Ordering becomes its enumerator's name.
std::string order_text(const Result<Ordering>& r) {
  if (!r) return error_text(r.error());
  switch (*r) {
    case Ordering::Less: return "Less";
    case Ordering::Equal: return "Equal";
    case Ordering::Greater: return "Greater";
  }
  // Reached only for an Ordering outside the three named cases, so every path returns a string.
  return "?";
}

// Wraps a double as a multi-precision float value; the tests below also pass NAN through it.
PyValue mpf(double x) { return PyValue::from_mpf(PyMpf::from_double(x)); }

}  // namespace

// Each operand is parsed by value_of from JSON-like text, where tagged objects give floats,
// fractions, complexes, tuples, sets and dicts. The expected text is an ordering name or an error
// text. For example, the Int 9007199254740993 rounds to the double 9007199254740992.0 and compares
// Equal to it, yet it is Greater than the exact Fraction 9007199254740992/1.
TEST(Compare, Table) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      {"true", "1", "Equal"},
      {"2.5", "2", "Greater"},
      {"0.0", "-0.0", "Equal"},
      {"-3", "false", "Less"},
      // An Int meets a Float as its nearest double; a BigInt or a Fraction exactly.
      {"9007199254740993", "9007199254740992.0", "Equal"},
      {"18446744073709551616", "1.8446744073709552e+19", "Equal"},
      {"18446744073709551617", "1.8446744073709552e+19", "Greater"},
      {"9007199254740993", R"({"fraction": [9007199254740992, 1]})", "Greater"},
      {R"({"float": "inf"})", "18446744073709551616", "Greater"},
      {R"({"float": "-inf"})", R"({"fraction": [-1, 3]})", "Less"},
      {R"({"fraction": [1, 3]})", "0.3333333333333333", "Greater"},
      // A NaN has no order.
      {R"({"float": "nan"})", "1", "Unsupported: nan"},
      {"1.5", R"({"float": "nan"})", "Unsupported: nan"},
      {R"({"fraction": [1, 2]})", R"({"float": "nan"})", "Unsupported: nan"},
      {"18446744073709551616", R"({"float": "nan"})", "Unsupported: nan"},
      // Kinds without an order.
      {R"({"fraction": [1, 2]})", R"("a")", "Type: unsupported operand for <"},
      {R"({"complex": [1, 0]})", "18446744073709551616", "Type: unsupported operand for <"},
      {R"("a")", "1", "Type: '<' not supported"},
      {R"({"complex": [1, 0]})", R"({"complex": [1, 0]})", "Type: '<' not supported"},
      {"null", "null", "Type: '<' not supported"},
      {R"({"set": [1]})", R"({"set": [1, 2]})", "Type: '<' not supported"},
      {R"({"dict": []})", R"({"dict": []})", "Type: '<' not supported"},
      // Texts by code point, a prefix first.
      {R"("ab")", R"("abc")", "Less"},
      {R"("")", R"("a")", "Less"},
      {R"("é")", R"("z")", "Greater"},
      {R"("b")", R"("abc")", "Greater"},
      // Lists and Tuples item by item: the first unequal pair, then the lengths.
      {"[1, 2]", "[1, 2, 3]", "Less"},
      {"[1, 3]", "[1, 2, 9]", "Greater"},
      {"[1, 2.0]", "[1, 2]", "Equal"},
      {"[[1, 2], 3]", "[[1, 2], 4]", "Less"},
      {R"({"tuple": [1, "b"]})", R"({"tuple": [1, "a", 0]})", "Greater"},
      {"[1, 2]", R"({"tuple": [1, 2]})", "Type: '<' not supported"},
      {"[1, null]", "[1, 2]", "Type: '<' not supported"},
      {R"({"tuple": [1, {"float": "nan"}]})", R"({"tuple": [1, 2]})", "Unsupported: nan"},
      {"[]", "[]", "Equal"},
  };
  // Streaming both operands into the assertion labels a failing row with its inputs.
  for (const auto& c : cases) {
    EXPECT_EQ(order_text(py_compare(value_of(c.a), value_of(c.b))), c.expected)
        << c.a << " vs " << c.b;
  }
}

// A NaN held as a multi-precision float gives the message "nan or not a number" rather than the
// Float NaN's "nan". A str against an mpf also gives this Unsupported error rather than a Type
// error. A symbolic number compares by value, but a bare symbol fails because it cannot become a
// float.
TEST(Compare, MultiPrecisionAndSymbolicValues) {
  EXPECT_EQ(order_text(py_compare(mpf(1.0), PyValue::from_int(2))), "Less");
  EXPECT_EQ(order_text(py_compare(mpf(2.0), PyValue::from_float(2.0))), "Equal");
  EXPECT_EQ(order_text(py_compare(mpf(NAN), PyValue::from_int(1))),
            "Unsupported: nan or not a number");
  EXPECT_EQ(order_text(py_compare(py_new_str("a"), mpf(1.0))), "Unsupported: nan or not a number");
  const PyValue half = PyValue::from_expr(Expr::number(rational_from_ints(1, 2)));
  EXPECT_EQ(order_text(py_compare(half, PyValue::from_float(0.25))), "Greater");
  EXPECT_EQ(order_text(py_compare(PyValue::from_int(1), PyValue::from_expr(Expr::symbol("x")))),
            "Type: Cannot convert expression to float");
}

namespace {

// Concatenates the one-letter items in their current order, so a sorted vector reads as a word
// such as "bdac".
std::string items_of(const std::vector<SortPair>& pairs) {
  std::string s;
  for (const auto& p : pairs) s += std::string(p.item.as_str());
  return s;
}

// Item i is the letter 'a' + i, so each letter records the key's original position; this holds
// only up to 26 keys.
std::vector<SortPair> pairs_of(std::vector<PyValue> keys) {
  std::vector<SortPair> pairs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    pairs.push_back({keys[i], py_new_str(std::string(1, static_cast<char>('a' + i)))});
  }
  return pairs;
}

PyValue num(std::int64_t i) { return PyValue::from_int(i); }

}  // namespace

// The keys 2,1,2,1 carry the items a,b,c,d. An ascending stable sort puts the 1s (b,d) before the
// 2s (a,c), giving "bdac". The reverse sort gives "acbd": equal keys keep their input order, so it
// is not the ascending result read backwards, which would be "cadb". One slot serves both sorts
// and stays empty.
TEST(Sort, StableInBothDirections) {
  SortErrorSlot slot;
  auto pairs = pairs_of({num(2), num(1), num(2), num(1)});
  sort_pairs(pairs, false, slot);
  EXPECT_EQ(items_of(pairs), "bdac");
  auto reversed = pairs_of({num(2), num(1), num(2), num(1)});
  sort_pairs(reversed, true, slot);
  EXPECT_EQ(items_of(reversed), "acbd");
  EXPECT_FALSE(slot.has_value());
}

// A NaN key makes a comparison fail. The slot keeps the error, and the pairs may end in any order,
// but sorting the letters and expecting "abcd" shows that none was lost or duplicated.
TEST(Sort, ComparisonErrorsAreKeptAndTheSortEnds) {
  const PyValue nan = PyValue::from_float(NAN);
  SortErrorSlot slot;
  auto pairs = pairs_of({num(3), nan, num(1), num(2)});
  sort_pairs(pairs, false, slot);
  ASSERT_TRUE(slot.has_value());
  EXPECT_EQ(error_text(*slot), "Unsupported: nan");
  std::string items = items_of(pairs);
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, "abcd");  // every pair kept once

  // The later of two different failures stays: (1, nan) fails first, then ("a", 1).
  SortErrorSlot last;
  // Both failures are written to the same slot, and the Type error from the later comparison is
  // the one left in it.
  auto mixed = pairs_of({nan, num(1), py_new_str("a")});
  sort_pairs(mixed, false, last);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(error_text(*last), "Type: '<' not supported");
}

// Item i holds its original index i, so the output can be checked position by position against
// std::stable_sort run on indices. Keys modulo 13 give many duplicates, which makes stability
// matter. The fixed seed 7 makes every run the same.
TEST(Sort, ManyKeysMatchAStableReference) {
  std::mt19937 rng(7);
  for (std::size_t n : {21u, 22u, 64u, 257u, 1000u}) {
    for (bool reverse : {false, true}) {
      std::vector<int> keys(n);
      for (int& k : keys) k = static_cast<int>(rng() % 13);
      std::vector<SortPair> pairs;
      for (std::size_t i = 0; i < n; ++i) {
        pairs.push_back({num(keys[i]), num(static_cast<std::int64_t>(i))});
      }
      std::vector<std::size_t> expected(n);
      std::iota(expected.begin(), expected.end(), std::size_t{0});
      std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
        // Reverse uses a strict ">", so equal keys keep their input order in both directions, as
        // in StableInBothDirections.
        return reverse ? keys[x] > keys[y] : keys[x] < keys[y];
      });
      SortErrorSlot slot;
      sort_pairs(pairs, reverse, slot);
      EXPECT_FALSE(slot.has_value());
      for (std::size_t i = 0; i < n; ++i) {
        // ASSERT_EQ leaves the whole test at the first wrong position, which keeps a bad run from
        // printing up to a thousand failures.
        ASSERT_EQ(pairs[i].item.as_int(), static_cast<std::int64_t>(expected[i]))
            << "n=" << n << " reverse=" << reverse << " at " << i;
      }
    }
  }
}

// The five kinds repeat eight times. 2^53+1 as an Int equals 2^53 as a Float, which equals 2^53 as
// a Fraction, yet the Int is greater than the Fraction. The NaNs fail every comparison. Even so,
// the result must be a permutation.
TEST(Sort, InconsistentAnswersStillGiveAPermutation) {
  // An Int that equals a Float that equals a Fraction, yet is greater than the Fraction; NaNs
  // that fail every comparison; and plain numbers.
  std::vector<PyValue> values;
  for (int i = 0; i < 40; ++i) {
    switch (i % 5) {
      case 0: values.push_back(num(9007199254740993)); break;
      case 1: values.push_back(PyValue::from_float(9007199254740992.0)); break;
      case 2: values.push_back(PyValue::from_fraction(Rational(Integer(9007199254740992)))); break;
      case 3: values.push_back(PyValue::from_float(NAN)); break;
      default: values.push_back(num(40 - i)); break;
    }
  }
  // stable_sort_order returns an index order and leaves values untouched. The immediately invoked
  // lambda keeps its slot local and lets order be const.
  const std::vector<std::size_t> order = [&] {
    SortErrorSlot slot;
    auto o = stable_sort_order(values, false, slot);
    EXPECT_TRUE(slot.has_value());
    return o;
  }();
  // A sorted copy equal to 0..39 proves each index appears exactly once.
  std::vector<std::size_t> seen = order;
  std::sort(seen.begin(), seen.end());
  for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i);

  SortErrorSlot slot;
  // sort_values sorts in place. Despite the failed comparisons it reports the NaN error and keeps
  // all 40 values.
  sort_values(values, slot);
  ASSERT_TRUE(slot.has_value());
  EXPECT_EQ(error_text(*slot), "Unsupported: nan");
  EXPECT_EQ(values.size(), 40u);
}

// Texts sort by code point, and the repr of a list of the results shows the new order.
TEST(Sort, PlainValuesInPlace) {
  std::vector<PyValue> values = {value_of(R"("b")"), value_of(R"("a")"), value_of(R"("c")")};
  SortErrorSlot slot;
  sort_values(values, slot);
  EXPECT_FALSE(slot.has_value());
  EXPECT_EQ(py_repr(py_new_list(values)), "['a', 'b', 'c']");
}
