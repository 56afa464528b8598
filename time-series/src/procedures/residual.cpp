// The replay residual and the value distance behind it, on runtime values and operations.
#include "procedures/residual.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "procedures/native_kernels.h"
#include "runtime/messages.h"

namespace ts {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool is_sequence(const PyValue& v) { return v.is(Tag::List) || v.is(Tag::Tuple); }

bool is_nan(const PyValue& d) { return d.is(Tag::Float) && std::isnan(d.as_float()); }

// The largest of the differences by the runtime's max(), one < per difference after the first.
// max() keeps a NaN only when it comes first; here a NaN anywhere, or an output that was not
// there to compare (`missing`), makes the whole distance NaN.
ProcedureResult largest(const std::vector<PyValue>& diffs, bool missing) {
  PyValue top = lit(0.0);
  if (!diffs.empty()) top = ZU_TRY(max_in(list_of(diffs)));
  if (missing || std::any_of(diffs.begin(), diffs.end(), is_nan)) return lit(kNaN);
  return top;
}

// |x + 0j| as the runtime's complex abs() gives it for a real x: an infinity wins, a NaN stays,
// else the norm kernel, which with a zero imaginary part gives |x| itself (its double-double
// square root of x^2 rounds back to x; checked on every binade and 27 million random doubles).
double real_modulus(double x) { return std::fabs(x); }

// value_diff of two Lists of Floats of one length, on their doubles: per item the complex
// difference's modulus over max(1.0, |a|, |b|) (a - b, the division and max's two comparisons),
// then the largest difference by max (one comparison per item after the first), a NaN anywhere
// making it NaN; the same values and work steps as the general rule without a pair, three
// complex numbers and a list of differences per item. Nothing (the general rule answers) for any
// other pair of values.
std::optional<ProcedureResult> float_lists_diff(const PyValue& a, const PyValue& b) {
  if (!a.is(Tag::List) || !b.is(Tag::List)) return std::nullopt;
  const auto xs = a.as_list().read();
  const auto ys = b.as_list().read();
  const std::size_t n = xs.size();
  if (ys.size() != n) return std::nullopt;
  if (n == 0) return lit(0.0);
  double top = 0.0;
  bool any_nan = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!xs[i].is(Tag::Float) || !ys[i].is(Tag::Float)) return std::nullopt;
    const double x = xs[i].as_float(), y = ys[i].as_float();
    // Equal finite items, as a replay's nearly all are, differ by a zero, and 0 / scale is 0.
    double d = 0.0;
    if (x != y || !std::isfinite(x)) {
      const double distance = real_modulus(x - y);
      double scale = 1.0;
      if (const double size_x = real_modulus(x); scale < size_x) scale = size_x;
      if (const double size_y = real_modulus(y); scale < size_y) scale = size_y;
      d = distance / scale;
    }
    any_nan = any_nan || std::isnan(d);
    if (i == 0 || top < d) top = d;
  }
  if (Status s = charge_steps(5 * static_cast<std::uint64_t>(n) - 1); !s) {
    return ProcedureResult(std::move(s).error());
  }
  return lit(any_nan ? kNaN : top);
}

}  // namespace

ProcedureResult result_residual(const PyValue& replayed, const PyValue& first) {
  if (!replayed.is(Tag::Dict)) return lit(kNaN);
  std::vector<PyValue> diffs;
  bool missing = false;
  for (const PyValue& name : ZU_TRY(items(first))) {
    if (!ZU_TRY(contains(replayed, name))) {
      missing = true;
      continue;
    }
    const PyValue again = ZU_TRY(item(replayed, name));
    diffs.push_back(ZU_TRY(value_diff(again, ZU_TRY(item(first, name)))));
  }
  return largest(diffs, missing);
}

ProcedureResult value_diff(const PyValue& a, const PyValue& b) {
  if (a.is(Tag::Str) || b.is(Tag::Str)) return lit(eq(a, b) ? 0.0 : 1.0);
  if (is_sequence(a) || is_sequence(b)) {
    if (std::optional<ProcedureResult> d = float_lists_diff(a, b)) return std::move(*d);
    if (!is_sequence(a) || !is_sequence(b)) return lit(1.0);
    const PyValue len_a = ZU_TRY(len(a));
    if (ne(len_a, ZU_TRY(len(b)))) return lit(1.0);
    std::vector<PyValue> diffs;
    for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zip(a, b))))) {
      const PyValue x = ZU_TRY(item(pair, 0));
      diffs.push_back(ZU_TRY(value_diff(x, ZU_TRY(item(pair, 1)))));
    }
    return largest(diffs, false);
  }
  if (a.is_none() || b.is_none()) return lit(a.is_none() && b.is_none() ? 0.0 : 1.0);
  const std::optional<zu::PyComplex> ca = zu::py_to_complex(a);
  const std::optional<zu::PyComplex> cb = zu::py_to_complex(b);
  if (!ca || !cb) return PyError::type(zu::msg(zu::Msg::UnsupportedOperandFor, "complex"));
  const PyValue za = PyValue::from_complex(ca->re, ca->im);
  const PyValue zb = PyValue::from_complex(cb->re, cb->im);
  const PyValue distance = ZU_TRY(abs(ZU_TRY(sub(za, zb))));
  const PyValue size_a = ZU_TRY(abs(za));
  const PyValue size_b = ZU_TRY(abs(zb));
  return div(distance, ZU_TRY(max_of(lit(1.0), size_a, size_b)));
}

std::string fmt_py_error(const PyError& e) { return zu::py_error_debug(e); }

}  // namespace ts
