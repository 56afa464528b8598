// The median of a list and the design row of the seasonal-dummy regression.
#include "procedures/trend_fitting_core.h"

#include <string>
#include <utility>
#include <vector>

#include "procedures/texts.h"
#include "runtime/order.h"

namespace ts {

ProcedureResult list_median(const PyValue& values) {
  std::vector<PyValue> ordered = ZU_TRY(items(values));
  zu::SortErrorSlot failure;
  zu::sort_values(ordered, failure);
  if (failure) return std::move(*failure);
  const PyValue sorted = list_of(std::move(ordered));

  const PyValue n = ZU_TRY(len(sorted));
  const PyValue half = ZU_TRY(floordiv(n, lit(2)));
  if (truth(ZU_TRY(mod(n, lit(2))))) return item(sorted, half);
  const PyValue low = ZU_TRY(item(sorted, ZU_TRY(sub(half, lit(1)))));
  const PyValue high = ZU_TRY(item(sorted, half));
  return div(ZU_TRY(add(low, high)), lit(2.0));
}

namespace {

ProcedureResult design_row(const PyValue& m, const PyValue& t) {
  const PyValue s = ZU_TRY(mod(ZU_TRY(sub(t, lit(1))), m));
  const std::int64_t seasons = ZU_TRY(to_i64(m));
  const PyValue dummies = ZU_TRY(generate(1, seasons, [&](std::int64_t j) -> ProcedureResult {
    return eq(s, lit(j)) ? lit(1.0) : lit(0.0);
  }));
  return add(list_of({lit(1.0), ZU_TRY(to_float(t))}), dummies);
}

}  // namespace

PyValue seasonal_design_row(const PyValue& m) {
  return zu::py_new_function([m](std::span<const PyValue> args) -> ProcedureResult {
    if (args.empty()) return PyError::type(std::string(text(Text::DesignRowArgument)));
    return design_row(m, args[0]);
  });
}

}  // namespace ts
