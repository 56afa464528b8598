// Shared pieces of the native loops that some method cores run on plain doubles where a loop of
// runtime operations would not scale: the series' doubles, the work budget charged in bulk and
// the exact sum of doubles.
//
// A native loop gives the values of the runtime's Float arithmetic it stands for (the same IEEE
// operations in the same order) unless its comment says otherwise, and it charges the work budget
// with the counted operations it stands for, so a huge request still ends with "work limit".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// The doubles of a list's numbers (a checked series is a List of Floats), each as the runtime
// converts a number operand of Float arithmetic; another container, or an item that is no
// number, is the conversion's Type error.
Result<std::vector<double>> float_values(const PyValue& list);

// Counts `steps` work steps at once; "work limit" (as from any counted operation) once the count
// passes the limit.
Status charge_steps(std::uint64_t steps);

// math.fsum of the doubles (the runtime's exactly rounded sum, no work step).
ProcedureResult exact_sum(std::span<const double> values);

// Whether every value equals the first (true for no values).
bool all_equal(std::span<const double> x);

}  // namespace ts
