// Helpers of the procedure tests that call a capability by its key: through the pack's
// dispatcher (first run, replay, residual) with inputs as the engine passes them, or its body
// directly with runtime values in notation; and the comparison of a result with reference
// numbers from a committed table.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "json/value.h"
#include "lib/registration.h"
#include "native_call.h"
#include "procedures/capability.h"
#include "runtime/convert.h"
#include "test_values.h"

namespace ts::test {

using Inputs = std::vector<std::pair<std::string, zu::InputValue>>;

// The capability through the pack's dispatcher, described as one line (native_call.h).
inline std::string solve(std::string_view key, const Inputs& inputs) {
  zu::NativeOutcome out;
  time_series_model().native(out, key, arg_map(inputs));
  return describe(out);
}

// The key's body called once with the arguments of a List in notation (inputs in call order,
// optional ones included), the key's hidden flag appended when it has one.
inline ProcedureResult call_key(std::string_view key, std::string_view args_notation) {
  const Capability* cap = find_capability(key);
  if (!cap || !cap->body) {
    ADD_FAILURE() << "no built body for " << key;
    return PyValue::none();
  }
  std::vector<PyValue> args = zu::py_to_vec(val(args_notation)).value();
  if (cap->flag.present()) args.push_back(PyValue::from_bool(cap->flag.value));
  EXPECT_EQ(args.size(), cap->arity()) << key << " " << args_notation;
  if (args.size() != cap->arity()) return PyValue::none();
  return cap->body(args);
}

// A call through the dispatcher and the one-line description of its outcome.
struct SolveCase {
  const char* key;
  Inputs inputs;
  const char* outcome;
};

inline void expect_solves(std::span<const SolveCase> cases) {
  for (const SolveCase& c : cases) EXPECT_EQ(solve(c.key, c.inputs), c.outcome) << c.key;
}

// A direct call of a key's body and its result as shown(): a Dict's repr or an error's text.
struct CallCase {
  const char* key;
  std::string args;
  std::string result;
};

// The shown() text of a rejection with `message`.
inline std::string rejected(std::string_view message) {
  return "Value(\"" + std::string(message) + "\")";
}

inline void expect_calls(std::span<const CallCase> cases) {
  for (const CallCase& c : cases) {
    EXPECT_EQ(shown(call_key(c.key, c.args)), c.result) << c.key << " " << c.args;
  }
}

// Every member of `expected` (a JSON object of numbers or lists of numbers) agrees with the
// output of that name within rtol * |expected| + atol.
inline void expect_outputs_near(const ProcedureResult& got, const zu::JsonValue& expected,
                                double rtol, double atol, const std::string& context) {
  ASSERT_TRUE(got.ok()) << context << ": " << shown(got);
  const auto near = [&](const PyValue& v, const zu::JsonValue& want, const std::string& where) {
    const double g = zu::py_to_float(v).value();
    const double w = zu::test::table_double(want.number_text());
    EXPECT_LE(std::fabs(g - w), rtol * std::fabs(w) + atol)
        << context << " " << where << ": got " << zu::py_repr(v) << ", reference "
        << want.number_text();
  };
  for (const zu::JsonMember& m : expected.members()) {
    const PyValue name = zu::py_new_str(m.key);
    const zu::Result<bool> present = zu::py_contains(*got, name);
    ASSERT_TRUE(present.ok() && *present) << context << ": no output " << m.key;
    const PyValue v = zu::py_getitem(*got, name).value();
    if (m.value.is_array()) {
      const std::vector<PyValue> items = zu::py_to_vec(v).value();
      ASSERT_EQ(items.size(), m.value.items().size()) << context << " " << m.key;
      for (std::size_t i = 0; i < items.size(); ++i)
        near(items[i], m.value.items()[i], m.key + "[" + std::to_string(i) + "]");
    } else {
      near(v, m.value, m.key);
    }
  }
}

// A reference table: key, arguments (a List in notation), expected outputs (a JSON object),
// rtol, atol, and the reason for the tolerance. Every row is run through call_key.
inline void check_reference_table(const std::string& relative_path) {
  for (const zu::test::CaseRow& row : zu::test::read_case_table(relative_path)) {
    ASSERT_EQ(row.size(), 6u) << relative_path;
    const std::string context = row[0] + " " + row[1];
    const zu::JsonParseResult expected = zu::json_parse(row[2]);
    ASSERT_TRUE(expected.ok()) << context;
    expect_outputs_near(call_key(row[0], row[1]), expected.value(),
                        zu::test::table_double(row[3]), zu::test::table_double(row[4]), context);
  }
}

}  // namespace ts::test
