// Item access, assignment and slices beyond the CPython table: the index an Index error carries,
// aliasing, Match groups, ill-formed text, and dict keys that refer back to their dict.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/methods.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "runtime/subscript.h"
#include "tables.h"

using namespace zu;
using zu::test::value_of;

TEST(Subscript, IndexErrorsCarryTheAdjustedIndex) {
  struct Case {
    const char* container;
    std::int64_t index;
    std::int64_t reported;
  };
  const Case cases[] = {
      {R"("abc")", 3, 3},          {R"("abc")", -4, -1},  {R"("a\ud83d\ude00b")", -4, -1},
      {R"("a\ud83d\ude00b")", 3, 3}, {R"("")", 0, 0},     {"[1, 2, 3]", -10, -7},
      {"[1, 2, 3]", 3, 3},          {R"({"tuple": [1, 2]})", 5, 5},
  };
  for (const Case& c : cases) {
    ProcedureResult r = py_getitem(value_of(c.container), PyValue::from_int(c.index));
    ASSERT_FALSE(r.ok()) << c.container << "[" << c.index << "]";
    EXPECT_EQ(r.error(), PyError::index_error(c.reported)) << c.container << "[" << c.index << "]";
  }
  const PyValue list = value_of("[1, 2, 3]");
  EXPECT_EQ(py_setitem(list, PyValue::from_int(3), PyValue::none()).error(), PyError::index_error(3));
  EXPECT_EQ(py_setitem(list, PyValue::from_int(-4), PyValue::none()).error(),
            PyError::index_error(-1));
  EXPECT_EQ(py_repr(list), "[1, 2, 3]");
}

TEST(Subscript, AssignmentIsSeenThroughEveryAlias) {
  const PyValue list = value_of("[1, 2, 3]");
  const PyValue alias = list;
  ASSERT_TRUE(py_setitem(list, PyValue::from_int(1), py_new_str("x")).ok());
  EXPECT_EQ(py_repr(alias), "[1, 'x', 3]");

  // An item read out shares its payload with the one in the container.
  const PyValue nested = value_of("[[1]]");
  ProcedureResult inner = py_getitem(nested, PyValue::from_int(0));
  ASSERT_TRUE(inner.ok());
  ASSERT_TRUE(dispatch_method(*inner, "append", {{PyValue::from_int(2)}}).ok());
  EXPECT_EQ(py_repr(nested), "[[1, 2]]");
}

TEST(Subscript, MatchGroupsByNumberAndName) {
  auto pattern = compile_pattern(R"((?P<d>\d+))");
  ASSERT_TRUE(pattern.ok());
  ProcedureResult m = pattern_match(**pattern, "search", py_new_str("xa12"), 0);
  ASSERT_TRUE(m.ok() && m->is(Tag::Match));
  EXPECT_EQ(py_repr(py_getitem(*m, PyValue::from_int(0)).value()), "'12'");
  EXPECT_EQ(py_repr(py_getitem(*m, py_new_str("d")).value()), "'12'");
  EXPECT_EQ(py_getitem(*m, PyValue::from_int(2)).error().kind, ErrKind::Index);
  EXPECT_EQ(py_setitem(*m, PyValue::from_int(0), PyValue::none()).error(),
            PyError::type("object does not support item assignment"));
}

TEST(Subscript, IllFormedTextGivesReplacementCharacters) {
  // The same characters as iterating the text: each ill-formed step is one U+FFFD.
  const PyValue s = py_new_str("a\xff\xe2\x82" "b");
  EXPECT_EQ(py_getitem(s, PyValue::from_int(1)).value().as_str(), "\xEF\xBF\xBD");
  EXPECT_EQ(py_getitem(s, PyValue::from_int(-1)).value().as_str(), "b");
  EXPECT_EQ(py_slice(s, SliceBound::none(), SliceBound::at(3)).value().as_str(),
            "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(py_slice(s, SliceBound::at(3), SliceBound::none()).value().as_str(), "b");
}

TEST(Subscript, SliceBoundsAtTheExtremesClamp) {
  const PyValue list = value_of("[1, 2, 3]");
  constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(py_repr(py_slice(list, SliceBound::at(lo), SliceBound::at(hi)).value()), "[1, 2, 3]");
  EXPECT_EQ(py_repr(py_slice(list, SliceBound::at(hi), SliceBound::at(lo)).value()), "[]");
  EXPECT_EQ(py_getitem(list, PyValue::from_int(lo)).error(), PyError::index_error(lo + 3));
}

TEST(Subscript, DictKeyReferringToItsDictIsCompared) {
  // The key is looked for before the dict is written, so comparing a dict key with the dict
  // itself reads it without a borrow conflict.
  const PyValue d = value_of(R"({"dict": [[{"dict": []}, 1]]})");
  ASSERT_TRUE(py_setitem(d, d, PyValue::from_int(2)).ok());
  EXPECT_EQ(d.as_dict().size(), 2u);
  ASSERT_TRUE(dispatch_method(d, "clear", {}).ok());  // breaks the cycle
}
