// The checked-call wrapper: turns a body's first result into the call's outcome, replaying the
// body from its inputs read back before it reports outputs.
#pragma once

#include <string>
#include <vector>

#include "engine/native.h"
#include "procedures/capability.h"

namespace ts {

// A replay residual above this (or NaN) does not count as solved.
inline constexpr double kReplayTolerance = 1e-9;

// Fills `out` from the first run's result of cap's body on `args`:
//  - a Value error: Rejected with its message unchanged;
//  - an Overflow error (a power or math function whose result the doubles cannot hold): Rejected
//    with the text ValuesTooLarge, which tells the user to rescale the data;
//  - any other error: Declined (under ZU_DEBUG the line "internal error: " + its debug text);
//  - a value that is not a Dict: Declined;
//  - a Dict holding a NaN anywhere (in a Float, List, Tuple or Dict value): Rejected with the
//    text ValuesOutOfRange; one holding an infinity and no NaN: Rejected with ValuesTooLarge (the
//    inputs being finite, the computation left the range of doubles);
//  - any other Dict: its entries as outputs (py_str of the key, py_to_json of the value, in
//    order) with the residual of a second run. The second run reads its arguments back from a
//    Dict built from `args` (required inputs by subscript, optional ones and the flag with get
//    and the row's default) and is measured against the first by result_residual. `given` may
//    hold the first run's arguments in call order, the body having let go of them: a List among
//    them that nothing else refers to and that holds its input's numbers still, bit for bit,
//    stands in the Dict for the same List made again. Any error on
//    the way makes the residual NaN (under ZU_DEBUG the line "check error: " + its debug text);
//    a residual above kReplayTolerance or NaN writes "check failed: residual " + its text under
//    ZU_DEBUG. ZU_DEBUG counts as set whatever its value and is looked up afresh each time.
// Both runs count against this thread's work budget.
void finish_procedure(zu::NativeOutcome& out, ProcedureResult first, const zu::ArgMap& args,
                      const Capability& cap, std::vector<PyValue> given = {});

// The residual as the diagnostics write it: the shortest digits that read back to the same
// double, in positional notation without an exponent (0.000000002, 0.25, 3); "NaN", "inf",
// "-inf".
std::string residual_text(double residual);

}  // namespace ts
