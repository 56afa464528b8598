// The numerical helpers of the procedure bodies.
#include "procedures/numerics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "procedures/native_kernels.h"
#include "procedures/texts.h"

namespace ts {

ProcedureResult round12(const PyValue& v) {
  const std::string s = ZU_TRY(format(v, ".12g"));
  const PyValue r = ZU_TRY(to_float(lit(std::string_view(s))));
  return add(r, lit(0.0));
}

ProcedureResult Z975() {
  // The double nearest the quantile; its exact value is
  // 1.95996398454005404943245594040490686893463134765625.
  return lit(1.959963984540054);
}

ProcedureResult series_mean(const PyValue& x) {
  // Floats: the exact sum on their doubles, without reading them back from the values.
  if (all_floats(x) && x.as_list().size() > 0) {
    if (const ProcedureResult s = exact_sum(ZU_TRY(float_values(x)))) return div(*s, ZU_TRY(len(x)));
  }
  const PyValue s = ZU_TRY(fsum(x));
  return div(s, ZU_TRY(len(x)));
}

std::vector<PyValue> range_list(std::int64_t start, std::int64_t stop, std::int64_t step) {
  std::vector<PyValue> out;
  // The next value is formed only while the current one lies inside the range, and an
  // addition that would leave the 64-bit range ends the range instead.
  for (std::int64_t v = start; step > 0 ? v < stop : step < 0 && v > stop;) {
    out.push_back(lit(v));
    if (__builtin_add_overflow(v, step, &v)) break;
  }
  return out;
}

ProcedureResult time_index(const PyValue& n) {
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(add(n, lit(1)))));
  return generate(1, stop, [](std::int64_t t) { return to_float(lit(t)); });
}

Result<double> subtract_mean(std::span<double> x) {
  const double m = ZU_TRY(exact_sum(x)).as_float() / static_cast<double>(x.size());
  ZU_TRY(charge_steps(1 + x.size()));
  for (double& v : x) v -= m;
  return m;
}

Result<Deviations> deviations_and_mean(const PyValue& x) {
  if (all_floats(x) && x.as_list().size() > 0) {
    std::vector<double> d = ZU_TRY(float_values(x));
    const double m = ZU_TRY(subtract_mean(d));
    return Deviations{zu::py_new_float_list(d), lit(m)};
  }
  const PyValue m = ZU_TRY(series_mean(x));
  const PyValue d = list_of({});
  for (const PyValue& v : ZU_TRY(items(x))) ZU_TRY(append(d, ZU_TRY(sub(v, m))));
  return Deviations{d, m};
}

ProcedureResult deviations(const PyValue& x) { return ZU_TRY(deviations_and_mean(x)).values; }

namespace {

// The power of two 2^e with m in [2^e, 2^(e+1)); 1.0 for 0 or a value that is not finite.
double power_of_two_below(double m) {
  if (m == 0.0 || !std::isfinite(m)) return 1.0;
  int e = 0;
  std::frexp(m, &e);  // m = f 2^e with f in [0.5, 1)
  return std::ldexp(1.0, e - 1);
}

// max(top, abs(v)) over the values, as the runtime's max() keeps the first largest.
double largest_magnitude(double top, std::span<const double> x) {
  for (const double v : x) {
    if (const double a = std::fabs(v); top < a) top = a;
  }
  return top;
}

}  // namespace

Result<double> binary_scale(std::span<const double> x) {
  ZU_TRY(charge_steps(x.size()));
  return power_of_two_below(largest_magnitude(0.0, x));
}

ProcedureResult binary_scale(std::initializer_list<PyValue> lists) {
  PyValue largest = lit(0.0);
  if (std::all_of(lists.begin(), lists.end(), all_floats)) {
    // Floats: max(largest, abs(v)) on the doubles, one comparison (a step) per item.
    double top = 0.0;
    std::uint64_t steps = 0;
    for (const PyValue& list : lists) {
      const std::vector<double> xs = ZU_TRY(float_values(list));
      top = largest_magnitude(top, xs);
      steps += xs.size();
    }
    ZU_TRY(charge_steps(steps));
    largest = lit(top);
  } else {
    for (const PyValue& list : lists) {
      for (const PyValue& v : ZU_TRY(items(list))) {
        largest = ZU_TRY(max_of(largest, ZU_TRY(abs(v))));
      }
    }
  }
  return lit(power_of_two_below(ZU_TRY(to_f64(largest))));
}

Result<std::vector<double>> divided(std::span<const double> x, double scale) {
  ZU_TRY(charge_steps(x.size()));
  // Each division refuses a zero divisor, the first one included.
  if (scale == 0.0 && !x.empty()) return PyError::zero_division();
  std::vector<double> out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) out[i] = x[i] / scale;
  return out;
}

ProcedureResult divided(const PyValue& x, const PyValue& scale) {
  if (all_floats(x) && scale.is(Tag::Float)) {
    // Floats by a Float: each true division on the doubles.
    return zu::py_new_float_list(ZU_TRY(divided(ZU_TRY(float_values(x)), scale.as_float())));
  }
  const PyValue out = list_of({});
  for (const PyValue& v : ZU_TRY(items(x))) ZU_TRY(append(out, ZU_TRY(div(v, scale))));
  return out;
}

Result<double> scale_down(std::vector<double>& x) {
  const double scale = ZU_TRY(binary_scale(x));
  x = ZU_TRY(divided(x, scale));
  return scale;
}

Result<ScaledSeries> scaled_down(const PyValue& x) {
  if (all_floats(x)) {
    std::vector<double> xs = ZU_TRY(float_values(x));
    const double scale = ZU_TRY(scale_down(xs));
    return ScaledSeries{zu::py_new_float_list(xs), lit(scale)};
  }
  const PyValue scale = ZU_TRY(binary_scale({x}));
  return ScaledSeries{ZU_TRY(divided(x, scale)), scale};
}

ProcedureResult rescaled(const PyValue& v, const PyValue& scale, int power) {
  PyValue r = v;
  for (int i = 0; i < power; ++i) r = ZU_TRY(mul(r, scale));
  if (!truth(ZU_TRY(isfinite(r)))) return values_too_large();
  // Below the smallest normal double the digits run out before the value does.
  if (ZU_TRY(lt(ZU_TRY(abs(r)), lit(kSmallestNormal))) && ne(v, lit(0))) {
    return values_too_small();
  }
  return r;
}

PyError values_too_large() { return reject(std::string(text(Text::ValuesTooLarge))); }

PyError values_too_small() { return reject(std::string(text(Text::ValuesTooSmall))); }

ProcedureResult float_callable_once(std::span<const PyValue> args) {
  if (args.empty()) return PyError::type(std::string(text(Text::FloatTakesOneArgument)));
  return to_float(args[0]);
}

PyValue float_callable() { return zu::py_new_function(float_callable_once); }

}  // namespace ts
