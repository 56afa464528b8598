// The text of an operation's outcome in the operator tables: the repr of the result, or the
// error as "Kind" or "Kind: message".
#pragma once

#include <string>

#include "base/result.h"
#include "runtime/repr.h"
#include "runtime/value.h"

namespace zu::test {

inline std::string error_text(const PyError& e) {
  std::string s = err_kind_name(e.kind);
  if (e.has_message()) s += ": " + e.message;
  return s;
}

inline std::string outcome_text(const ProcedureResult& r) {
  return r ? py_repr(*r) : error_text(r.error());
}

inline std::string outcome_text(const Result<bool>& r) {
  return r ? (*r ? "True" : "False") : error_text(r.error());
}

}  // namespace zu::test
