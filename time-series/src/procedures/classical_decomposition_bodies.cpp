// Bodies of the topic Classical decomposition: the seasonal indices and the seasonally adjusted
// series, each for an additive and a multiplicative season (_m True).
#include "procedures/bodies.h"
#include "procedures/classical_decomposition_core.h"

namespace ts::bodies {

ProcedureResult seasonal_indices(PyValue x, PyValue m, PyValue _m) {
  const std::vector<PyValue> parts = ZU_TRY(items(ZU_TRY(seasonal_indices_core(x, m, truth(_m)))));
  const PyValue& indices = parts[1];
  const PyValue first = ZU_TRY(item(indices, lit(0)));
  return outputs({{"indices", indices}, {"first", first}});
}

// Every value less (or divided by) the index of its season, the positions without a trend
// value included.
ProcedureResult seasonally_adjusted(PyValue x, PyValue m, PyValue _m) {
  const bool multiplicative = truth(_m);
  const std::vector<PyValue> parts =
      ZU_TRY(items(ZU_TRY(seasonal_indices_core(x, m, multiplicative))));
  const PyValue& series = parts[0];
  const PyValue& indices = parts[1];
  const PyValue season = ZU_TRY(len(indices));
  const PyValue adjusted = list_of({});
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zu::py_enumerate(series, 0))))) {
    const std::vector<PyValue> tv = ZU_TRY(items(pair));
    const PyValue index = ZU_TRY(item(indices, ZU_TRY(mod(tv[0], season))));
    ZU_TRY(append(adjusted, ZU_TRY(multiplicative ? div(tv[1], index) : sub(tv[1], index))));
  }
  const PyValue last = ZU_TRY(item(adjusted, -1));
  return outputs({{"adjusted", adjusted}, {"last", last}});
}

}  // namespace ts::bodies
