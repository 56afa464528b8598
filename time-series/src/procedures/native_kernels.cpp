// The series' doubles, bulk charging of the work budget and the exact sum of doubles.
#include "procedures/native_kernels.h"

#include <algorithm>
#include <cmath>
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

bool all_floats(const PyValue& list) {
  if (!list.is(Tag::List)) return false;
  const auto items = list.as_list().read();
  return std::all_of(items.begin(), items.end(), [](const PyValue& v) { return v.is(Tag::Float); });
}

std::optional<double> runtime_square(double e) {
  const ProcedureResult square = zu::float_pow(e, 2.0);
  if (!square || !square->is(Tag::Float)) return std::nullopt;
  return square->as_float();
}

Status charge_steps(std::uint64_t steps) { return zu::count_steps(steps); }

ProcedureResult exact_sum(std::span<const double> values) {
  // Sum2: sigma collects the rounded sums, tau their exact errors; sigma + tau is then within
  // gamma_(n-1)^2 sum |v| of the exact sum, gamma_k = k u / (1 - k u).
  double sigma = 0.0, tau = 0.0, magnitude = 0.0;
  for (const double v : values) {
    const DD s = two_sum(sigma, v);
    sigma = s.hi;
    tau += s.lo;
    magnitude += std::fabs(v);
  }
  constexpr double u = 0x1p-53;
  const double nu = static_cast<double>(values.size()) * u;
  if (nu < 0.01) {
    const DD total = two_sum(sigma, tau);
    // Twice the bound, for the rounding of magnitude and gamma themselves.
    const double bound = 2.0 * (nu / (1.0 - nu)) * (nu / (1.0 - nu)) * magnitude;
    const double r = total.hi;
    if (r != 0.0 && std::isfinite(r) && std::isfinite(magnitude)) {
      // r is the exactly rounded sum when every value within the bound of hi + lo rounds to r:
      // both half-way points to the neighbouring doubles lie strictly outside.
      const double half_up = (std::nextafter(r, INFINITY) - r) / 2.0;
      const double half_down = (r - std::nextafter(r, -INFINITY)) / 2.0;
      if (total.lo + bound < half_up && total.lo - bound > -half_down) return lit(r);
    }
  }
  std::vector<PyValue> items;
  items.reserve(values.size());
  for (const double v : values) items.push_back(PyValue::from_float(v));
  return zu::math_fsum(list_of(std::move(items)));
}

bool all_equal(std::span<const double> x) {
  return std::all_of(x.begin(), x.end(), [&](double v) { return v == x.front(); });
}

}  // namespace ts
