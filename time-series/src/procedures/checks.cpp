// The shared argument checks: the tests of each check in their fixed order, and the one builder
// of their messages.
#include "procedures/checks.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "procedures/native_kernels.h"
#include "procedures/texts.h"

namespace ts {

namespace {

// The refusal of an argument: its label followed by the pieces, joined without separator.
PyError refusal(std::string_view what, std::initializer_list<std::string_view> pieces) {
  std::string message(what);
  for (std::string_view piece : pieces) message += piece;
  return reject(std::move(message));
}

// The text of a bound or count in a message: format(v, "").
Result<std::string> shown(const PyValue& v) { return format(v, ""); }

// The number test of check_finite, check_whole and the series items, stopping at the first
// refusal: a Bool, a kind other than Int, BigInt and Float, math.isfinite false. An error of
// isfinite (Overflow for an integer beyond the double range) is passed on.
Result<bool> is_finite_number(const PyValue& x) {
  if (x.is(Tag::Bool)) return false;
  if (!x.is(Tag::Int) && !x.is(Tag::BigInt) && !x.is(Tag::Float)) return false;
  return truth(ZU_TRY(isfinite(x)));
}

// A List of Floats (as the series text reads) is checked in place: the loop of check_series
// would refuse at its first non-finite item and else copy every Float as it is.
Status check_float_series(const PyValue& x, std::string_view what) {
  for (const PyValue& v : x.as_list().read()) {
    if (!std::isfinite(v.as_float())) return refusal(what, {text(Text::FiniteSeries)});
  }
  return zu::ok_status();
}

// count >= n, the test of check_min_count.
ProcedureResult check_count(const PyValue& count, const PyValue& n, std::string_view what) {
  if (ZU_TRY(lt(count, n))) {
    return refusal(what, {text(Text::NeedsAtLeast), ZU_TRY(shown(n)), text(Text::Values)});
  }
  return none();
}

}  // namespace

ProcedureResult check_finite(const PyValue& x, std::string_view what) {
  if (!ZU_TRY(is_finite_number(x))) return refusal(what, {text(Text::FiniteNumber)});
  return to_float(x);
}

ProcedureResult check_whole(const PyValue& x, std::string_view what, const PyValue& lo,
                            const PyValue& hi) {
  if (!ZU_TRY(is_finite_number(x))) return refusal(what, {text(Text::WholeNumber)});
  const PyValue as_float = ZU_TRY(to_float(x));
  const PyValue n = ZU_TRY(to_int(x));
  if (ne(as_float, n)) return refusal(what, {text(Text::WholeNumber)});
  if (!lo.is_none() && ZU_TRY(lt(n, lo))) {
    return refusal(what, {text(Text::AtLeast), ZU_TRY(shown(lo))});
  }
  if (!hi.is_none() && ZU_TRY(lt(hi, n))) {
    return refusal(what, {text(Text::AtMost), ZU_TRY(shown(hi))});
  }
  return n;
}

ProcedureResult check_positive(const PyValue& x, std::string_view what) {
  const PyValue v = ZU_TRY(check_finite(x, what));
  if (ZU_TRY(le(v, lit(0)))) return refusal(what, {text(Text::Positive)});
  return v;
}

ProcedureResult check_unit_interval(const PyValue& x, std::string_view what) {
  const PyValue v = ZU_TRY(check_finite(x, what));
  // 0 < v <= 1 as a chained comparison: the second test only when the first holds.
  if (!ZU_TRY(lt(lit(0), v)) || !ZU_TRY(le(v, lit(1)))) {
    return refusal(what, {text(Text::UnitInterval)});
  }
  return v;
}

Result<std::vector<double>> check_series_values(const PyValue& x, std::string_view what) {
  // A List of Floats only, nearly every series a body is given, is read in one pass; a
  // non-finite one among them is then refused as check_float_series refuses it.
  if (x.is(Tag::List)) {
    std::vector<double> out;
    bool floats = true;
    bool finite = true;
    {
      const auto items = x.as_list().read();
      out.reserve(items.size());
      for (const PyValue& v : items) {
        if (!v.is(Tag::Float)) {
          floats = false;
          break;
        }
        out.push_back(v.as_float());
        finite = finite && std::isfinite(out.back());
      }
    }
    if (floats) {
      if (!finite) ZU_TRY(check_float_series(x, what));
      return out;
    }
  }
  return float_values(ZU_TRY(check_series(x, what)));
}

ProcedureResult check_series(const PyValue& x, std::string_view what) {
  if (all_floats(x)) {
    ZU_TRY(check_float_series(x, what));
    const auto xs = x.as_list().read();
    return list_of(std::vector<PyValue>(xs.begin(), xs.end()));
  }
  const PyValue r = list_of({});
  for (const PyValue& v : ZU_TRY(items(x))) {
    if (!ZU_TRY(is_finite_number(v))) return refusal(what, {text(Text::FiniteSeries)});
    ZU_TRY(append(r, ZU_TRY(to_float(v))));
  }
  return r;
}

ProcedureResult check_min_count(const PyValue& x, const PyValue& n, std::string_view what) {
  return check_count(ZU_TRY(len(x)), n, what);
}

ProcedureResult check_min_count(std::span<const double> x, const PyValue& n,
                                std::string_view what) {
  return check_count(lit(static_cast<std::int64_t>(x.size())), n, what);
}

ProcedureResult check_not_constant(std::span<const double> x, std::string_view what) {
  // An empty series has no max(): the runtime's own Value error.
  if (x.empty()) return max_in(list_of({}));
  // max() and min() on the doubles, each comparison a step, charged at once.
  ZU_TRY(charge_steps(2 * static_cast<std::uint64_t>(x.size() - 1)));
  double hi = x[0], lo = hi;
  for (const double v : x.subspan(1)) {
    if (hi < v) hi = v;
    if (v < lo) lo = v;
  }
  if (hi == lo) return refusal(what, {text(Text::NotConstant)});
  return none();
}

ProcedureResult check_not_constant(const PyValue& x, std::string_view what) {
  if (all_floats(x)) return check_not_constant(ZU_TRY(float_values(x)), what);
  const PyValue hi = ZU_TRY(max_in(x));
  const PyValue lo = ZU_TRY(min_in(x));
  if (eq(hi, lo)) return refusal(what, {text(Text::NotConstant)});
  return none();
}

ProcedureResult check_positive_values(std::span<const double> x, std::string_view what) {
  // v <= 0 on the doubles, each comparison a step, charged at once.
  ZU_TRY(charge_steps(x.size()));
  for (const double v : x) {
    if (v <= 0.0) return refusal(what, {text(Text::PositiveValues)});
  }
  return none();
}

ProcedureResult check_positive_values(const PyValue& x, std::string_view what) {
  if (all_floats(x)) return check_positive_values(ZU_TRY(float_values(x)), what);
  bool any = false;
  for (const PyValue& v : ZU_TRY(items(x))) {
    if (ZU_TRY(le(v, lit(0)))) any = true;
  }
  if (any) return refusal(what, {text(Text::PositiveValues)});
  return none();
}

ProcedureResult check_normal_values(const PyValue& x, std::string_view what) {
  for (const PyValue& v : ZU_TRY(items(x))) {
    if (std::fpclassify(ZU_TRY(to_f64(v))) == FP_SUBNORMAL) {
      return refusal(what, {text(Text::NormalValues)});
    }
  }
  return none();
}

ProcedureResult check_same_length(const PyValue& a, const PyValue& b, std::string_view what_a,
                                  std::string_view what_b) {
  const PyValue len_a = ZU_TRY(len(a));
  const PyValue len_b = ZU_TRY(len(b));
  if (ne(len_a, len_b)) {
    return refusal(what_a, {text(Text::And), what_b, text(Text::SameLength)});
  }
  return none();
}

ProcedureResult check_actual_forecast(const PyValue& y, const PyValue& f) {
  const std::string_view actual = text(Text::ActualValues);
  const std::string_view forecasts = text(Text::Forecasts);
  const PyValue ys = ZU_TRY(check_series(y, actual));
  const PyValue fs = ZU_TRY(check_series(f, forecasts));
  ZU_TRY(check_same_length(ys, fs, actual, forecasts));
  const PyValue e = list_of({});
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zip(ys, fs))))) {
    const PyValue actual_t = ZU_TRY(item(pair, 0));
    ZU_TRY(append(e, ZU_TRY(sub(actual_t, ZU_TRY(item(pair, 1))))));
  }
  return tuple_of({ys, fs, e});
}

}  // namespace ts
