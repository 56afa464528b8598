// Calling capabilities from the procedure tests: a body by key with arguments in the runtime's
// value notation (a table of cases with the repr of each result, the work steps of one call), a
// key through the dispatcher and the checked-call wrapper, and a body against a committed
// reference table computed elsewhere (numpy, pandas, statsmodels, scipy, mpmath). A reference
// table holds one case per row, tab-separated:
//
//   key   the capability whose body is called
//   args  the body's arguments in call order, a List in the runtime's value notation
//   want  the reference outputs as a JSON object, in the body's output order
//   tol   relative tolerance: each number within tol times the largest magnitude of its output
//         (1 when that is 0); 0 asks for the same double
//   why   the reason for the tolerance
//   departure  where our method deliberately differs from the reference's, or "-"
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "json/value.h"
#include "native_call.h"
#include "procedures/capability.h"
#include "procedures/dispatch.h"
#include "runtime/budget.h"
#include "runtime/convert.h"
#include "test_values.h"

namespace ts::test {

// The numbers of an output: a number, or a list of numbers.
inline std::vector<double> reference_numbers(const zu::JsonValue& v) {
  std::vector<double> out;
  if (v.is_number()) out.push_back(zu::test::table_double(v.number_text()));
  if (v.is_array()) {
    for (const zu::JsonValue& item : v.items())
      out.push_back(zu::test::table_double(item.number_text()));
  }
  return out;
}

inline std::vector<double> result_numbers(const PyValue& v) {
  std::vector<double> out;
  if (v.is(Tag::List)) {
    const std::vector<PyValue> items = *zu::py_to_vec(v);
    for (const PyValue& item : items) out.push_back(*zu::py_to_float(item));
  } else if (auto d = zu::py_to_float(v)) {
    out.push_back(*d);
  }
  return out;
}

// The body of `key` called with the arguments of a row.
inline ProcedureResult call_capability_body(const std::string& key, const PyValue& args) {
  const Capability* cap = find_capability(key);
  EXPECT_TRUE(cap && cap->body) << key << " has no body";
  if (!cap || !cap->body) return PyError::value("no body");
  std::vector<PyValue> values = *zu::py_to_vec(args);
  EXPECT_EQ(values.size(), cap->arity()) << key;
  return cap->body(std::span<PyValue>(values));
}

// A body called with the arguments `args` (a List in the runtime's value notation) and the repr of
// its result Dict, or the debug text of its error.
struct BodyCase {
  const char* key;
  const char* args;
  const char* want;
};

inline void expect_body_cases(std::initializer_list<BodyCase> cases) {
  for (const BodyCase& c : cases) {
    EXPECT_EQ(shown(call_capability_body(c.key, val(c.args))), c.want) << c.key << " " << c.args;
  }
}

// A capability called through the dispatcher and the checked-call wrapper, and its outcome as
// describe() writes it.
struct DispatchCase {
  const char* key;
  zu::ArgMap args;
  const char* want;
};

inline void expect_dispatch_cases(std::initializer_list<DispatchCase> cases) {
  for (const DispatchCase& c : cases) {
    zu::NativeOutcome out;
    dispatch_native(out, c.key, c.args);
    EXPECT_EQ(describe(out), c.want) << c.key;
  }
}

// The work steps (counted runtime operations) of one call of the body of `key`.
inline std::uint64_t steps_of(const std::string& key, const char* args) {
  const PyValue a = val(args);
  const std::uint64_t before = zu::work_budget().steps;
  const ProcedureResult r = call_capability_body(key, a);
  EXPECT_TRUE(r.ok()) << key << " " << args << ": " << shown(r);
  return zu::work_budget().steps - before;
}

// One call of the body of `key` under a budget of `budget` steps declines with the work limit
// and leaves the budget marked as exceeded.
inline void expect_work_limit(const std::string& key, const char* args, std::uint64_t budget) {
  zu::BudgetRun tight(budget);
  EXPECT_EQ(shown(call_capability_body(key, val(args))), R"(Unsupported("work limit"))")
      << key << " with " << budget << " steps";
  EXPECT_TRUE(tight.finish().exceeded) << key << " with " << budget << " steps";
}

inline void check_reference_file(const std::string& relative_path) {
  for (const zu::test::CaseRow& row : zu::test::read_case_table(relative_path)) {
    ASSERT_EQ(row.size(), 6u) << relative_path;
    const std::string where = row[0] + " " + row[1];
    const zu::JsonParseResult want = zu::json_parse(row[2]);
    ASSERT_TRUE(want.ok()) << where;
    const double tol = zu::test::table_double(row[3]);
    const ProcedureResult got = call_capability_body(row[0], val(row[1]));
    ASSERT_TRUE(got.ok()) << where << ": " << shown(got);

    std::vector<std::string> got_names, want_names;
    const std::vector<PyValue> names = *zu::py_to_vec(*got);
    for (const PyValue& name : names) got_names.push_back(zu::py_repr(name));
    for (const zu::JsonMember& m : want.value().members()) want_names.push_back("'" + m.key + "'");
    EXPECT_EQ(got_names, want_names) << where;

    for (const zu::JsonMember& m : want.value().members()) {
      const ProcedureResult value = zu::py_getitem(*got, zu::py_new_str(m.key));
      if (!value.ok()) continue;  // reported by the comparison of the names
      const std::vector<double> ref = reference_numbers(m.value);
      const std::vector<double> ours = result_numbers(*value);
      ASSERT_EQ(ours.size(), ref.size()) << where << " " << m.key;
      double scale = 0.0;
      for (double r : ref) scale = std::max(scale, std::fabs(r));
      if (scale == 0.0) scale = 1.0;
      for (std::size_t i = 0; i < ref.size(); ++i) {
        if (tol == 0.0) {
          EXPECT_EQ(ours[i], ref[i]) << where << " " << m.key << "[" << i << "]";
        } else {
          EXPECT_LE(std::fabs(ours[i] - ref[i]), tol * scale)
              << where << " " << m.key << "[" << i << "]: " << ours[i] << " against " << ref[i]
              << " (" << row[4] << ")";
        }
      }
    }
  }
}

}  // namespace ts::test
