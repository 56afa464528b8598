// Segment costs of the change-point searches and the linear trend's total sum of squares: the
// squared deviations of a stretch of values from its own mean, summed exactly.
#pragma once

#include "procedures/kit.h"

namespace ts {

// The sum of (v - m) ** 2 over the values v, m being their mean (exact sum / count); the squares
// are the runtime's float power and are summed with math.fsum, not by a running total. An empty
// segment fails with the mean's ZeroDivision.
ProcedureResult segment_ss(const PyValue& values);

// segment_ss, except that an empty segment costs 0.0 with no arithmetic at all.
ProcedureResult segment_cost(const PyValue& segment);

// A Function value C(a, b) giving segment_cost(x[a:b]), each distinct pair computed once for the
// life of the value: later calls with the same pair return the stored Float and count no work.
// x, a List, is captured (shared, not copied) and must not change while C is in use. C takes two
// arguments (more are ignored); fewer is a Type error.
PyValue cached_segment_cost(const PyValue& x);

}  // namespace ts
