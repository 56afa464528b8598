// Containers that hold themselves (l.append(l)): repr writes them as CPython 3.11 does, and a
// comparison that cannot end is an error instead of a stack overflow. Expected texts from CPython.
#include <gtest/gtest.h>

#include "runtime/convert.h"
#include "runtime/methods.h"
#include "runtime/order.h"
#include "runtime/repr.h"
#include "outcome.h"

using namespace zu;
using zu::test::error_text;
using zu::test::outcome_text;

namespace {

PyValue str(const char* s) { return py_new_str(s); }

void append(const PyValue& list, const PyValue& item) {
  const PyValue args[] = {item};
  ASSERT_TRUE(dispatch_method(list, "append", args));
}

// Empties the containers so that the reference cycles the tests made do not leak.
void clear(std::initializer_list<PyValue> containers) {
  for (const PyValue& c : containers) {
    if (c.is(Tag::Dict)) c.as_dict().write()->clear();
    else c.as_list().write()->clear();
  }
}

// A list holding only itself: l = []; l.append(l).
PyValue self_list() {
  PyValue l = py_new_list({});
  append(l, l);
  return l;
}

}  // namespace

TEST(SelfHolding, ReprWritesTheInnerVisitAsCPythonDoes) {
  const PyValue l = self_list();
  EXPECT_EQ(py_repr(l), "[[...]]");

  const PyValue d = py_new_dict({});
  d.as_dict().write()->push_back(DictEntry{str("a"), d});
  EXPECT_EQ(py_repr(d), "{'a': {...}}");

  // Through a tuple: l = [1]; t = (l,); l.append(t).
  const PyValue m = py_new_list({PyValue::from_int(1)});
  const PyValue t = py_new_tuple({m});
  append(m, t);
  EXPECT_EQ(py_repr(m), "[1, ([...],)]");
  EXPECT_EQ(py_repr(t), "([1, (...)],)");

  // The same list twice side by side is no cycle.
  const PyValue inner = py_new_list({PyValue::from_int(2)});
  EXPECT_EQ(py_repr(py_new_list({inner, inner})), "[[2], [2]]");
  clear({l, d, m});
}

TEST(SelfHolding, AComparisonWithoutEndIsAnError) {
  const PyValue a = self_list();
  const PyValue b = self_list();
  const std::string expected = "Other: maximum recursion depth exceeded in comparison";
  EXPECT_EQ(outcome_text(py_equal(a, b)), expected);
  EXPECT_FALSE(py_eq(a, b));  // the operator that cannot fail reads it as unequal
  const Result<Ordering> order = py_compare(a, b);
  ASSERT_FALSE(order);
  EXPECT_EQ(error_text(order.error()), expected);
  // With itself too: equality has no identity shortcut (a list holding NaN is not equal to
  // itself), where CPython answers True through the identity of the items.
  EXPECT_EQ(outcome_text(py_equal(a, a)), expected);
  EXPECT_FALSE(py_eq(a, a));

  // Dicts as well: d = {}; d['k'] = d.
  const PyValue d = py_new_dict({});
  d.as_dict().write()->push_back(DictEntry{str("k"), d});
  const PyValue e = py_new_dict({});
  e.as_dict().write()->push_back(DictEntry{str("k"), e});
  EXPECT_EQ(outcome_text(py_equal(d, e)), expected);
  clear({a, b, d, e});
}

TEST(SelfHolding, DeepButFiniteNestingStillCompares) {
  // 500 levels, as CPython 3.11 compares them: equal, then unequal in the innermost item.
  PyValue x = py_new_list({PyValue::from_int(1)});
  PyValue y = py_new_list({PyValue::from_int(1)});
  PyValue z = py_new_list({PyValue::from_int(2)});
  for (int i = 0; i < 500; ++i) {
    x = py_new_list({x});
    y = py_new_list({y});
    z = py_new_list({z});
  }
  EXPECT_EQ(outcome_text(py_equal(x, y)), "True");
  EXPECT_EQ(outcome_text(py_equal(x, z)), "False");
  const Result<Ordering> order = py_compare(x, z);
  ASSERT_TRUE(order);
  EXPECT_EQ(*order, Ordering::Less);
}
