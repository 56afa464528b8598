// The replay check's measure: how far the result of a procedure's second run from its inputs
// read back lies from the result of its first run, and the debug text of a runtime error for the
// check's diagnostics.
#pragma once

#include <string>

#include "procedures/kit.h"

namespace ts {

// The residual of a replay: the largest value_diff over the outputs of the first result (a Dict
// from output name to value, walked in output order), each against the replayed value of the
// same name; 0.0 when there are no outputs. NaN when the replayed result is not a Dict, when it
// lacks an output of the first result, or when any output's difference is NaN, wherever that
// output stands: a replay that disagrees never counts as solved because of the order of outputs.
// Outputs only in the replayed result are not looked at. Runtime errors on the way are returned.
ProcedureResult result_residual(const PyValue& replayed, const PyValue& first);

// The distance of two output values as a Float, by the first rule that applies:
//  - a Str on either side: 0.0 when equal, else 1.0;
//  - a List or Tuple on either side: 1.0 unless both are sequences of one length, else the
//    largest item difference (0.0 for two empty ones, NaN when any item's is NaN);
//  - None on either side: 0.0 when both are None, else 1.0;
//  - numbers, taken as complex numbers: |a - b| / max(1.0, |a|, |b|), relative above magnitude 1
//    and absolute below it. Another kind (a Dict, a Set, a function) is Type "unsupported
//    operand for complex".
ProcedureResult value_diff(const PyValue& a, const PyValue& b);

// The debug text of an error: the kind's name, and for the kinds with a text the text quoted and
// escaped in parentheses (Value("the series must ..."), ZeroDivision, Index).
std::string fmt_py_error(const PyError& e);

}  // namespace ts
