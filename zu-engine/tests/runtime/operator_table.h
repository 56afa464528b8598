// The operator reference tables: one operation per row (operator name, left and right operand in
// the value notation, "-" for no right operand, and the expected outcome text).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/ops.h"
#include "outcome.h"
#include "tables.h"

namespace zu::test {

// The outcome of the operator named in the tables' first column.
inline std::string apply_operator(std::string_view op, const PyValue& a, const PyValue& b) {
  if (op == "add") return outcome_text(py_add(a, b));
  if (op == "sub") return outcome_text(py_sub(a, b));
  if (op == "mul") return outcome_text(py_mul(a, b));
  if (op == "truediv") return outcome_text(py_truediv(a, b));
  if (op == "floordiv") return outcome_text(py_floordiv(a, b));
  if (op == "mod") return outcome_text(py_mod(a, b));
  if (op == "pow") return outcome_text(py_pow(a, b));
  if (op == "lt") return outcome_text(py_lt(a, b));
  if (op == "le") return outcome_text(py_le(a, b));
  if (op == "iadd") return outcome_text(py_iadd(a, b));
  if (op == "neg") return outcome_text(py_neg(a));
  ADD_FAILURE() << "unknown operator " << op;
  return {};
}

// Every row of the table gives its expected outcome; the first 40 differences are shown.
inline void check_operator_table(const char* name, std::size_t min_rows) {
  auto rows = runtime_table(name);
  ASSERT_GT(rows.size(), min_rows);
  std::size_t failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const PyValue a = value_of(row[1]);
    const PyValue b = row[2] == "-" ? PyValue() : value_of(row[2]);
    const std::string got = apply_operator(row[0], a, b);
    if (got != row[3] && ++failures <= 40) {
      ADD_FAILURE() << row[0] << " " << row[1] << " " << row[2] << "\n  expected " << row[3]
                    << "\n  got      " << got;
    }
  }
  EXPECT_EQ(failures, 0u) << name;
}

}  // namespace zu::test
