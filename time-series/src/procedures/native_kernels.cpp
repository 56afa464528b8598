// The series' doubles, bulk charging of the work budget and the exact sum of doubles.
#include "procedures/native_kernels.h"

#include <algorithm>
#include <string>

#include "runtime/budget.h"
#include "procedures/texts.h"
#include "runtime/math.h"

namespace ts {

Result<std::vector<double>> float_values(const PyValue& list) {
  if (!list.is(Tag::List)) return PyError::type(std::string(text(Text::NumberListRequired)));
  std::vector<double> out;
  const auto items = list.as_list().read();
  out.reserve(items.size());
  for (const PyValue& v : items) {
    out.push_back(v.is(Tag::Float) ? v.as_float() : ZU_TRY(to_f64(v)));
  }
  return out;
}

Status charge_steps(std::uint64_t steps) {
  zu::WorkBudget& b = zu::work_budget();
  b.steps += steps;
  if (b.steps > b.limit) [[unlikely]] return zu::work_limit_reached();
  return zu::ok_status();
}

ProcedureResult exact_sum(std::span<const double> values) {
  std::vector<PyValue> items;
  items.reserve(values.size());
  for (const double v : values) items.push_back(PyValue::from_float(v));
  return zu::math_fsum(list_of(std::move(items)));
}

bool all_equal(std::span<const double> x) {
  return std::all_of(x.begin(), x.end(), [&](double v) { return v == x.front(); });
}

}  // namespace ts
