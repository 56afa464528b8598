// Method calls beyond the CPython table: the runtime's own error texts, aliasing and in-place
// changes, insertion order of sets, routing to the other kinds' methods, and long needles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal.h"
#include "num/rational.h"
#include "runtime/methods.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "tables.h"

using namespace zu;
using zu::test::value_of;

namespace {

// Parses a list in the table notation and copies its items out as the argument vector; the
// notation must name a list, and "[]" gives no arguments.
std::vector<PyValue> args_of(const char* notation) {
  const PyValue list = value_of(notation);
  auto items = list.as_list().read();
  return {items.begin(), items.end()};
}

// Runs one method by name with arguments in table notation, so each case fits on a line; the
// default calls it with none.
ProcedureResult call(const PyValue& receiver, const char* name, const char* args = "[]") {
  return dispatch_method(receiver, name, args_of(args));
}

// One string for both outcomes, the repr of a value or the debug text of an error such as
// Type("join"), so a single EXPECT_EQ checks either.
std::string shown(const ProcedureResult& r) {
  return r ? py_repr(*r) : py_error_debug(r.error());
}

}  // namespace

// Receivers and arguments use the table notation: null is None, and objects tagged "tuple", "dict"
// or "set" build those kinds.
TEST(Methods, ErrorTextsOfTheRuntime) {
  struct Case {
    const char* receiver;
    const char* name;
    const char* args;
    const char* error;  // debug text of the error
  };
  const Case cases[] = {
      {R"(",")", "join", "[]", R"(Type("join"))"},
      {R"(",")", "join", "[[1]]", R"(Type("a str is required"))"},
      {R"(",")", "join", "[5]", R"(Type("object is not iterable"))"},
      {R"("x")", "zfill", "[]", R"(Type("zfill"))"},
      {R"("x")", "zfill", "[2.0]", R"(Type("an integer is required"))"},
      {R"("x")", "ljust", "[]", R"(Type("width"))"},
      {R"("x")", "center", "[null]", R"(Type("an integer is required"))"},
      {R"("x")", "rjust", "[3, 5]", R"(Type("a str is required"))"},
      {R"("x")", "find", "[]", R"(Type("missing argument"))"},
      {R"("x")", "count", "[1]", R"(Type("a str is required"))"},
      {R"("x")", "index", "[\"x\", 1.5]", R"(Type("an integer is required"))"},
      {R"("x")", "replace", "[\"x\"]", R"(Type("missing argument"))"},
      {R"("x")", "strip", "[1]", R"(Type("a str is required"))"},
      {R"("x")", "format", "[]", R"(Unsupported("str.format"))"},
      {"[1]", "append", "[]", R"(Type("append() missing an argument"))"},
      {"[1]", "insert", "[0]", R"(Type("insert() missing an argument"))"},
      {"[1]", "insert", "[\"0\", 1]", R"(Type("an integer is required"))"},
      {"[1]", "index", "[]", R"(Type("index() missing an argument"))"},
      {"[1]", "extend", "[5]", R"(Type("object is not iterable"))"},
      {"[1]", "remove", "[2]", R"(Value("list.remove(x): x not in list"))"},
      {"[1]", "pop", "[1180591620717411303424]", R"(Unsupported("an integer beyond 64 bits"))"},
      {"[1]", "sort", "[]", R"(Unsupported("method .sort"))"},
      {R"({"tuple": [1]})", "count", "[]", R"(Type("count() missing an argument"))"},
      {R"({"tuple": [1]})", "append", "[2]", R"(Unsupported("method .append"))"},
      {R"({"dict": []})", "get", "[]", R"(Type("get() missing an argument"))"},
      {R"({"dict": []})", "pop", "[\"b\"]", R"(Key("'b'"))"},
      {R"({"dict": []})", "update", "[[]]", R"(Unsupported("dict.update with a non-dict"))"},
      {R"({"set": []})", "pop", "[]", R"(Key("'pop from an empty set'"))"},
      {R"({"set": [1]})", "remove", "[\"a\"]", R"(Key("'a'"))"},
      {R"({"set": [1]})", "add", "[]", R"(Type("add() missing an argument"))"},
      {R"({"set": [1]})", "issubset", "[]", R"(Type("issubset() missing an argument"))"},
      {R"({"set": [1]})", "union", "[[2], 5]", R"(Type("object is not iterable"))"},
      {"null", "get", "[]", R"(Unsupported("method .get"))"},
      {"2.5", "is_integer", "[]", R"(Unsupported("method .is_integer"))"},
  };
  // Each receiver is parsed afresh, so a case that changes its receiver cannot reach the next
  // case.
  for (const Case& c : cases) {
    EXPECT_EQ(shown(call(value_of(c.receiver), c.name, c.args)), c.error)
        << c.receiver << "." << c.name << c.args;
  }
}

TEST(Methods, ListChangesAreInPlaceAndSeenByAliases) {
  const PyValue list = value_of("[1, 2]");
  const PyValue alias = list;
  // The argument is the receiver itself; the result holds the two original items twice, four in
  // all, rather than growing with what is appended.
  ASSERT_TRUE(dispatch_method(list, "extend", {{list}}).ok());  // read before it is written
  EXPECT_EQ(py_repr(alias), "[1, 2, 1, 2]");
  // After the append the list is [1, 2, 1, 2, 3]; reversed in place it becomes [3, 2, 1, 2, 1],
  // and the alias, sharing the same list, shows it.
  ASSERT_TRUE(call(list, "append", "[3]").ok());
  ASSERT_TRUE(call(list, "reverse").ok());
  EXPECT_EQ(py_repr(alias), "[3, 2, 1, 2, 1]");

  // The copy is a separate list: clearing the original afterwards leaves its five items.
  const PyValue copy = call(list, "copy").value();
  ASSERT_TRUE(call(list, "clear").ok());
  EXPECT_EQ(py_repr(alias), "[]");
  EXPECT_EQ(py_repr(copy), "[3, 2, 1, 2, 1]");
}

// The index in the error is the argument plus the length 3: 3 stays 3, -4 becomes -1, and the
// lowest 64-bit value becomes -9223372036854775805 without overflow.
TEST(Methods, ListPopReportsTheAdjustedIndex) {
  struct Case {
    const char* args;
    std::int64_t index;
  };
  for (const Case& c : {Case{"[3]", 3}, Case{"[-4]", -1}, Case{"[-9223372036854775808]",
                                                                -9223372036854775805}}) {
    const PyValue list = value_of("[1, 2, 3]");
    // A failed pop must leave the list as it was, checked on the next line.
    EXPECT_EQ(call(list, "pop", c.args).error(), PyError::index_error(c.index)) << c.args;
    EXPECT_EQ(py_repr(list), "[1, 2, 3]");
  }
  // An empty list fails before its argument is looked at.
  EXPECT_EQ(call(value_of("[]"), "pop", "[\"x\"]").error().kind, ErrKind::Index);
}

// items and values return lists taken at the call; a later update does not change them.
TEST(Methods, DictListsAreSnapshots) {
  const PyValue d = value_of(R"({"dict": [["a", 1], ["b", [2]]]})");
  const PyValue items = call(d, "items").value();
  const PyValue values = call(d, "values").value();
  // Updating replaces the value of "a" in its place and appends "c" at the end, after "b".
  ASSERT_TRUE(call(d, "update", R"([{"dict": [["a", 9], ["c", 3]]}])").ok());
  EXPECT_EQ(py_repr(d), "{'a': 9, 'b': [2], 'c': 3}");
  EXPECT_EQ(py_repr(items), "[('a', 1), ('b', [2])]");
  EXPECT_EQ(py_repr(values), "[1, [2]]");
  // The values themselves are shared, as in Python.
  ASSERT_TRUE(call(values.as_list().read()[1], "append", "[5]").ok());
  // The snapshot's second item is the same list object as the value of "b", so appending 5 through
  // it shows in the dict.
  EXPECT_EQ(py_repr(d), "{'a': 9, 'b': [2, 5], 'c': 3}");
}

// Every key is already present with the same value, so neither order nor contents change.
TEST(Methods, DictUpdateWithItselfLeavesItAsItWas) {
  const PyValue d = value_of(R"({"dict": [["a", 1], [2, "b"]]})");
  ASSERT_TRUE(dispatch_method(d, "update", {{d}}).ok());
  EXPECT_EQ(py_repr(d), "{'a': 1, 2: 'b'}");
}

// Keys match by numeric equality across kinds: true finds the key 1, and the fraction 5/2 finds
// 2.5.
TEST(Methods, DictGetIsByEqualityAndCopiesTheDefault) {
  const PyValue d = value_of(R"({"dict": [[1, "int"], [2.5, "float"]]})");
  EXPECT_EQ(shown(call(d, "get", "[true, 0]")), "'int'");
  EXPECT_EQ(shown(call(d, "get", R"([{"fraction": [5, 2]}, 0])")), "'float'");
  // On a missing key the default comes back sharing its payload with the list passed in.
  const PyValue fallback = value_of("[0.0]");
  const ProcedureResult got = dispatch_method(d, "get", {{py_new_str("x"), fallback}});
  ASSERT_TRUE(got.ok());
  EXPECT_TRUE(got->same_payload(fallback));
}

TEST(Methods, SetsKeepInsertionOrder) {
  const PyValue s = value_of(R"({"set": []})");
  // 1.0 equals the existing 1, so it is not added; the set keeps 3, 1, 2 in the order added.
  for (const char* x : {"[3]", "[1]", "[2]", "[1.0]"}) ASSERT_TRUE(call(s, "add", x).ok());
  EXPECT_EQ(py_repr(s), "{3, 1, 2}");
  // union and symmetric_difference leave s as it was; new items follow in the order first seen, so
  // 7 appears once though given twice, and 2, present in both, is dropped.
  EXPECT_EQ(shown(call(s, "union", "[[5, 4], [4, 0]]")), "{3, 1, 2, 5, 4, 0}");
  EXPECT_EQ(shown(call(s, "symmetric_difference", "[[7, 2, 7, 8]]")), "{3, 1, 7, 8}");
  // pop removes the earliest inserted item, 3, leaving {1, 2}, which the intersection with [2, 1,
  // 9] keeps in s's own order.
  EXPECT_EQ(shown(call(s, "pop")), "3");
  ASSERT_TRUE(call(s, "intersection_update", "[[2, 1, 9]]").ok());
  EXPECT_EQ(py_repr(s), "{1, 2}");
}

TEST(Methods, OtherKindsRouteToTheirMethods) {
  auto pattern = compile_pattern(R"(a\d+)");
  ASSERT_TRUE(pattern.ok());
  const PyValue re = PyValue::from_regex(*pattern);
  // match is anchored at the start, so "xa1" gives None, while search finds "a1" at offset 1.
  EXPECT_EQ(shown(call(re, "match", R"(["xa1"])")), "None");
  EXPECT_EQ(shown(call(re, "fullmatch", R"(["a1"])")), R"(Unsupported("re.fullmatch"))");
  const PyValue m = call(re, "search", R"(["xa1"])").value();
  EXPECT_EQ(shown(call(m, "group")), "'a1'");

  const PyValue x = PyValue::from_expr(Expr::symbol("x"));
  EXPECT_EQ(shown(call(x, "conjugate")), R"(Unsupported("expression method .conjugate"))");
  // A polynomial with rational coefficients reports the general polynomial error; one given
  // expression coefficients, one of them a symbol, reports the irrational-coefficient form for
  // monic.
  Poly p{{Rational(1), Rational(1)}, "x", std::nullopt};
  EXPECT_EQ(shown(call(PyValue::from_poly(p), "roots")),
            R"(Unsupported("polynomial method .roots"))");
  Poly q{{}, "x", std::vector<Expr>{Expr::symbol("a"), Expr::number(Rational(1))}};
  EXPECT_EQ(shown(call(PyValue::from_poly(q), "monic")),
            R"(Unsupported("method .monic of a polynomial with irrational coefficients"))");
}

TEST(StrMethods, LongNeedlesAreFoundLikeShortOnes) {
  // Needles longer than the short-needle path, with self-overlapping prefixes.
  const std::string needle = std::string(20, 'a') + "b";
  // Trace: the needle first starts at index 11 inside the run of 30 'a's before the first 'b'; the
  // 19 'a's before the second 'b' are one short; the second match is the final copy. So find is
  // 11, count 2, split gives "x" plus 10 'a's, 19 'a's plus "b", and an empty tail.
  const std::string text = "x" + std::string(30, 'a') + "b" + std::string(19, 'a') + "b" + needle;
  const PyValue s = py_new_str(text);
  const PyValue n = py_new_str(needle);
  EXPECT_EQ(shown(dispatch_method(s, "find", {{n}})), "11");
  EXPECT_EQ(shown(dispatch_method(s, "count", {{n}})), "2");
  const ProcedureResult parts = dispatch_method(s, "split", {{n}});
  ASSERT_TRUE(parts.ok());
  EXPECT_EQ(parts->as_list().size(), 3u);
  const ProcedureResult replaced = dispatch_method(s, "replace", {{n, py_new_str("|")}});
  EXPECT_EQ(replaced.value().as_str(), "x" + std::string(10, 'a') + "|" + std::string(19, 'a') +
                                           "b|");
}

TEST(StrMethods, WidthBeyondMemoryIsFatalNotAnAllocation) {
  // Like a repetition that cannot be allocated: the runtime's exhausted-memory rule.
  const PyValue s = py_new_str("ab");
  // Each padding method is asked for a width far past any allocation and must raise FatalError
  // rather than try to allocate it.
  for (const char* name : {"ljust", "center", "zfill"}) {
    EXPECT_THROW((void)call(s, name, "[4611686018427387904]"), FatalError) << name;
  }
}
