// Comparing what the question reader read with what a question states.
#pragma once

#include <string>

#include "json/value.h"

namespace ask_measure {

// Relative tolerance for numbers; equal numbers (0 included) always agree.
inline constexpr double kRelativeTolerance = 1e-12;

// A value the reader read against the value the question states: numbers within the tolerance
// (a number may come as text), lists item by item (as a JSON array or as text "1, 2" with or
// without brackets), anything else (a choice) as equal text.
bool agrees(const zu::JsonValue& got, const zu::JsonValue& expected);

// What is wrong with the inputs read (an object) against those stated: " x missing;",
// " x = <value read>;" and " extra x;" for an input read that the question does not state.
// The empty text when they are right.
std::string inputs_fault(const zu::JsonValue& got, const zu::JsonValue& expected);

}  // namespace ask_measure
