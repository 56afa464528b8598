// Bodies of the topic Classical decomposition: the seasonal indices and the seasonally adjusted
// series, each for an additive and a multiplicative season (_m True).
#include <cstddef>
#include <vector>

#include "procedures/bodies.h"
#include "procedures/classical_decomposition_core.h"
#include "procedures/native_kernels.h"

namespace ts::bodies {

ProcedureResult seasonal_indices(PyValue x, PyValue m, PyValue _m) {
  const PyValue indices =
      zu::py_new_float_list(ZU_TRY(seasonal_indices_core(x, m, truth(_m))).indices);
  const PyValue first = ZU_TRY(item(indices, lit(0)));
  return outputs({{"indices", indices}, {"first", first}});
}

// Every value less (or divided by) the index of its season, the positions without a trend
// value included.
ProcedureResult seasonally_adjusted(PyValue x, PyValue m, PyValue _m) {
  const bool multiplicative = truth(_m);
  const SeasonalIndices parts = ZU_TRY(seasonal_indices_core(x, m, multiplicative));
  // The season of position t is t % m: one division or subtraction per value, on the doubles.
  const std::vector<double>& series = parts.series;
  const std::vector<double>& indices = parts.indices;
  ZU_TRY(charge_steps(series.size()));
  std::vector<double> values(series.size());
  for (std::size_t t = 0; t < series.size(); ++t) {
    const double index = indices[t % indices.size()];
    values[t] = multiplicative ? ZU_TRY(quotient(series[t], index)) : series[t] - index;
  }
  const PyValue adjusted = zu::py_new_float_list(values);
  const PyValue last = ZU_TRY(item(adjusted, -1));
  return outputs({{"adjusted", adjusted}, {"last", last}});
}

}  // namespace ts::bodies
