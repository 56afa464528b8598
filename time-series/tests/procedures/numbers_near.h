// Comparing the numbers of a procedure result with reference numbers to within a tolerance:
// every number of a value (nested Lists, Tuples and Dict values, in order) flattened into one
// list of doubles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/convert.h"
#include "runtime/subscript.h"
#include "runtime/value.h"

namespace ts::test {

inline void collect_numbers(const zu::PyValue& v, std::vector<double>& out) {
  if (v.is(zu::Tag::List) || v.is(zu::Tag::Tuple)) {
    const std::vector<zu::PyValue> items = *zu::py_to_vec(v);
    for (const zu::PyValue& item : items) collect_numbers(item, out);
  } else if (v.is(zu::Tag::Dict)) {
    const std::vector<zu::PyValue> keys = *zu::py_to_vec(v);
    for (const zu::PyValue& key : keys) {
      collect_numbers(*zu::py_getitem(v, key), out);
    }
  } else {
    const zu::Result<double> d = zu::py_to_float(v);
    EXPECT_TRUE(d.ok()) << "not a number";
    out.push_back(d.ok() ? *d : std::nan(""));
  }
}

inline std::vector<double> numbers_of(const zu::PyValue& v) {
  std::vector<double> out;
  collect_numbers(v, out);
  return out;
}

// |got_i - want_i| <= tol * max(1, |want_i|) for every number, and as many numbers.
inline void expect_numbers_near(const zu::PyValue& got, const std::vector<double>& want,
                                double tol, const std::string& what) {
  const std::vector<double> g = numbers_of(got);
  ASSERT_EQ(g.size(), want.size()) << what;
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_LE(std::fabs(g[i] - want[i]), tol * std::max(1.0, std::fabs(want[i])))
        << what << " [" << i << "] " << g[i] << " against " << want[i];
  }
}

}  // namespace ts::test
