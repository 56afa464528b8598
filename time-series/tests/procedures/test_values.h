// Values and results of the procedure tests written as text: values in the runtime's notation
// (runtime/notation.h), results as their repr or, for an error, its debug text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "procedures/residual.h"
#include "runtime/notation.h"
#include "runtime/repr.h"

namespace ts::test {

// The value written in the runtime's notation: 1 an Int, 1.0 a Float, {"tuple": [...]}, ...
inline PyValue val(std::string_view notation) {
  const zu::NotationResult r = zu::parse_value_notation(notation);
  EXPECT_TRUE(r.ok()) << notation << ": " << (r.ok() ? "" : r.error());
  return r.ok() ? r.value() : PyValue::no_value();
}

// repr of the value, or the error's debug text: "[1.0, 2.0]", "Value(\"x must be ...\")".
inline std::string shown(const ProcedureResult& r) {
  return r ? zu::py_repr(*r) : fmt_py_error(r.error());
}

}  // namespace ts::test
