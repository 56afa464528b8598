// Sharing, borrowing, truth values, iteration and error debug text of runtime values.
#include <gtest/gtest.h>

#include <limits>

#include "base/fatal.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "runtime/value.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "tables.h"

using namespace zu;
using zu::test::value_of;

namespace {
// A quiet NaN for the truth cases: a float NaN is true, and so is a complex with NaN in either
// part.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Calls next until it returns the no-value marker and joins the reprs with ';', so two items give
// "1;2;". The iterator is taken by value, so callers move theirs in.
std::string reprs_of(PyIter it) {
  std::string out;
  for (PyValue v = it.next(); !v.is_no_value(); v = it.next()) out += py_repr(v) + ";";
  return out;
}
}  // namespace

TEST(Value, CopiesShareMutableContainers) {
  PyValue a = py_new_list({PyValue::from_int(1)});
  // py_clone gives a second handle on the same list payload. The push through b shows in a's repr,
  // and the count is 2.
  PyValue b = py_clone(a);
  b.as_list().write()->push_back(PyValue::from_int(2));
  EXPECT_EQ(py_repr(a), "[1, 2]");
  EXPECT_TRUE(a.same_payload(b));
  EXPECT_EQ(a.heap()->ref_count(), 2u);
  { PyValue c = a; EXPECT_EQ(a.heap()->ref_count(), 3u); }
  EXPECT_EQ(a.heap()->ref_count(), 2u);

  // A move leaves the source as None and does not touch the count.
  PyValue d = std::move(b);
  EXPECT_TRUE(b.is_none());  // NOLINT(bugprone-use-after-move): the documented moved-from state
  EXPECT_EQ(a.heap()->ref_count(), 2u);
  // d holds the handle moved out of b, so giving d a float releases it and leaves a as the only
  // holder.
  d = PyValue::from_float(1.5);
  EXPECT_EQ(a.heap()->ref_count(), 1u);
  a = a;  // self-assignment keeps the payload alive
  EXPECT_EQ(py_repr(a), "[1, 2]");
}

// Any number of read guards may coexist, and borrow_state counts them. A write guard excludes
// every other guard, and a conflict throws FatalError instead of returning an error.
TEST(Value, ConflictingBorrowsAreFatal) {
  PyValue l = py_new_list({});
  {
    auto reading = l.as_list().read();
    auto also_reading = l.as_list().read();  // readers share
    EXPECT_THROW(l.as_list().write(), FatalError);
    EXPECT_EQ(l.as_list().borrow_state(), 2);
  }
  {
    auto writing = l.as_list().write();
    // With the write guard alive, truth testing and repr must read the list, so both throw.
    EXPECT_THROW(py_is_true(l), FatalError);
    EXPECT_THROW(py_repr(l), FatalError);
  }
  // Leaving both scopes destroyed every guard, so the state is back to 0.
  EXPECT_EQ(l.as_list().borrow_state(), 0);
  PyValue d = py_new_dict({});
  auto writing = d.as_dict().write();
  // py_eq reads d while the write guard taken on the previous line is still alive, so it throws
  // even when comparing d with itself.
  EXPECT_THROW(py_eq(d, d), FatalError);
}

TEST(Value, TruthValues) {
  // Only the generator is set, so the polynomial has no coefficients; this is the zero polynomial,
  // and it is false.
  auto pz = [] {
    Poly p;
    p.generator = "x";
    return PyValue::from_poly(p);
  };
  struct Case {
    PyValue v;
    bool truth;
  } cases[] = {
      {value_of("null"), false},        {value_of("0"), false},
      {value_of("-3"), true},           {value_of("18446744073709551616"), true},
      {value_of("0.0"), false},         {value_of("-0.0"), false},
      {PyValue::from_float(kNan), true}, {value_of(R"({"complex": [-0.0, 0.0]})"), false},
      {PyValue::from_complex(0.0, kNan), true}, {PyValue::from_complex(kNan, 0.0), true},
      {value_of(R"({"fraction": [0, 1]})"), false}, {value_of(R"({"fraction": [1, 3]})"), true},
      {value_of(R"("")"), false},       {value_of(R"(" ")"), true},
      {value_of("[]"), false},          {value_of("[null]"), true},
      {value_of(R"({"tuple": []})"), false}, {value_of(R"({"set": []})"), false},
      {value_of(R"({"dict": []})"), false},  {value_of(R"({"dict": [[0, 0]]})"), true},
      {PyValue::from_expr(Expr::number(Rational())), false},
      {PyValue::from_expr(Expr::symbol("x")), true},
      {pz(), false},
      {PyValue::from_mpf(PyMpf::finite(true, 0, {})), false},
      {PyValue::from_mpf(PyMpf::nan()), true},
      {PyValue::from_regex(make_ref<PyPattern>()), true},
  };
  // Zeros of every numeric kind are false, including -0.0 and complex(-0.0, 0.0), and NaN is true.
  // Empty containers are false. An expression is false only when it is the number 0, and an mpf
  // only when it is a finite zero.
  for (const auto& c : cases) EXPECT_EQ(py_is_true(c.v), c.truth) << py_repr(c.v);
}

TEST(Value, ListIterationIsLiveOtherIterablesAreSnapshots) {
  PyValue l = value_of("[1, 2]");
  PyIter it = *py_iter(l);
  std::string seen;
  for (PyValue v = it.next(); !v.is_no_value(); v = it.next()) {
    seen += py_repr(v);
    // The list iterator reads the live list. Pushing 3 while at item 1 makes the loop see 1, 2, 3.
    if (v.as_int() == 1) l.as_list().write()->push_back(PyValue::from_int(3));
  }
  EXPECT_EQ(seen, "123");
  EXPECT_TRUE(it.next().is_no_value());  // stays at the end

  for (const char* n : {R"({"set": [1, 2]})", R"({"dict": [[1, 0], [2, 0]]})"}) {
    PyValue s = value_of(n);
    PyIter snap = *py_iter(s);
    // The set payload is written through as_list here. The snapshot was taken by py_iter before
    // the push, so 9 is never yielded.
    if (s.is(Tag::Set)) s.as_list().write()->push_back(PyValue::from_int(9));
    else s.as_dict().write()->push_back({PyValue::from_int(9), PyValue::none()});
    EXPECT_EQ(reprs_of(std::move(snap)), "1;2;") << n;
  }
  // A string iterates by code point, and each item is a one-character str; é is yielded as its two
  // UTF-8 bytes.
  EXPECT_EQ(reprs_of(*py_iter(value_of(R"("a\u00e9\u6f22")"))), "'a';'\xc3\xa9';'\xe6\xbc\xa2';");
  EXPECT_EQ(reprs_of(*py_iter(value_of(R"({"tuple": [1, "x"]})"))), "1;'x';");
  for (const char* n : {"1", "1.5", "null", R"({"complex": [1, 2]})"}) {
    EXPECT_EQ(py_iter(value_of(n)).error(), PyError::type("object is not iterable")) << n;
  }
}

TEST(Value, IteratorKeepsItsListAlive) {
  // The value from value_of is a temporary that dies at the end of this statement, so reading 7
  // afterwards shows that the iterator holds its own reference to the list.
  PyIter it = *py_iter(value_of("[7]"));
  EXPECT_EQ(py_repr(it.next()), "7");
}

TEST(Value, NextStrItem) {
  std::vector<PyValue> items = {PyValue::none(), py_new_str("a"), PyValue::from_int(1),
                                py_new_str(""), py_new_str("b")};
  std::size_t pos = 0;
  std::vector<std::string> texts;
  while (auto t = next_str_item(items, pos)) texts.push_back(*t);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(pos, items.size());
  EXPECT_FALSE(next_str_item(items, pos));
  std::vector<PyValue> none_str = {PyValue::from_int(1)};
  pos = 0;
  EXPECT_FALSE(next_str_item(none_str, pos));
  // With no str at all, pos still runs to the end of the vector.
  EXPECT_EQ(pos, 1u);
}

TEST(Value, UniqueValuesKeepsFirstOfEqualItems) {
  std::vector<PyValue> items;
  for (const char* n : {"1", "1.0", R"("a")", R"("a")", "true", R"({"fraction": [2, 2]})", "2"}) {
    items.push_back(value_of(n));
  }
  // 1, 1.0, true and fraction 2/2 are equal, so only the first, 1, is kept. Of the two 'a' one
  // remains, and the order of first appearance is preserved.
  EXPECT_EQ(py_repr(py_new_list(unique_values(std::move(items)))), "[1, 'a', 2]");
}

TEST(Value, ErrorDebugText) {
  struct Case {
    PyError e;
    const char* plain;
  } cases[] = {
      {PyError::value("say \"hi\""), R"(Value("say \"hi\""))"},
      {PyError::key("'k'"), R"(Key("'k'"))"},
      {PyError::index_error(-4), "Index"},
      {PyError::zero_division(), "ZeroDivision"},
      {PyError::overflow(), "Overflow"},
      {PyError::type("a\\b\tc\nd\re\x01" "f"), R"(Type("a\\b\tc\nd\re\u{1}f"))"},
      {PyError::other(std::string("nul\0", 4)), R"(Other("nul\0"))"},
      // A combining mark and a non-printable character are escaped, a letter é is not.
      {PyError::unsupported("e\xcc\x81\xc3\xa9\xe2\x80\x8b"), R"(Unsupported("e\u{301}é\u{200b}"))"},
  };
  for (const auto& c : cases) EXPECT_EQ(py_error_debug(c.e), c.plain);
  // With the second argument true, the payload goes on its own line, indented four spaces and
  // followed by a comma. A kind without a payload is printed the same as before.
  EXPECT_EQ(py_error_debug(PyError::value("x"), true), "Value(\n    \"x\",\n)");
  EXPECT_EQ(py_error_debug(PyError::overflow(), true), "Overflow");
}
