// The < and <= operators and the subset test of sets.
#include <algorithm>
#include <cmath>

#include "runtime/budget.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/ops.h"
#include "runtime/ops_internal.h"
#include "runtime/order.h"

namespace zu {

bool set_is_subset(const PyList& a, const PyList& b) {
  auto xs = a.read();
  auto ys = b.read();
  return std::all_of(xs.begin(), xs.end(), [&](const PyValue& x) {
    return std::any_of(ys.begin(), ys.end(), [&](const PyValue& y) { return py_eq(x, y); });
  });
}

namespace {

enum class Strict : bool { No, Yes };

// A pair that < (or <=) compares through the nearest doubles without failing: a Bool or Int
// against a Float, a Float against a Bool, Int or Float; <= also takes Mpf where < takes Float.
bool compared_as_doubles(const PyValue& a, const PyValue& b, Strict strict) {
  auto small = [](const PyValue& v) { return ops::is_small_int(v); };
  auto real = [&](const PyValue& v) {
    return v.is(Tag::Float) || (strict == Strict::No && v.is(Tag::Mpf));
  };
  return (small(a) && real(b)) || (real(a) && (small(b) || real(b)));
}

Result<bool> ordered(const PyValue& a, const PyValue& b, Strict strict) {
  ZU_TRY(count_step());
  const std::string_view op = strict == Strict::Yes ? "<" : "<=";
  const bool set_a = a.is(Tag::Set), set_b = b.is(Tag::Set);
  if (set_a && set_b) {
    const bool sub = set_is_subset(a.as_list(), b.as_list());
    if (strict == Strict::No) return sub;
    return sub && !set_is_subset(b.as_list(), a.as_list());
  }
  if (set_a || set_b) return ops::unsupported_operand(op);
  if (strict == Strict::Yes && (a.is(Tag::Mpf) || b.is(Tag::Mpf))) {
    auto p = mpf_compare(a, b);
    return p && *p < 0;
  }
  if (compared_as_doubles(a, b, strict)) {
    const double x = ZU_TRY(py_to_float(a));
    const double y = ZU_TRY(py_to_float(b));
    return strict == Strict::Yes ? x < y : x <= y;
  }
  const Ordering o = ZU_TRY(py_compare(a, b));
  return o == Ordering::Less || (strict == Strict::No && o == Ordering::Equal);
}

}  // namespace

Result<bool> detail::py_lt_any(const PyValue& a, const PyValue& b) {
  return ordered(a, b, Strict::Yes);
}
Result<bool> detail::py_le_any(const PyValue& a, const PyValue& b) {
  return ordered(a, b, Strict::No);
}

}  // namespace zu
