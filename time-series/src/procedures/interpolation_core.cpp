// The interpolation core: argument checks and the bracketing interval of t0.
#include "procedures/interpolation_core.h"

#include <string>

#include "procedures/checks.h"
#include "procedures/texts.h"

namespace ts {

Result<Bracket> interp_core(const PyValue& t, const PyValue& y, const PyValue& t0) {
  Bracket b;
  b.t = ZU_TRY(check_series(t, "the times"));
  b.y = ZU_TRY(check_series(y, "the values"));
  ZU_TRY(check_same_length(b.t, b.y, "the times", "the values"));
  ZU_TRY(check_min_count(b.t, lit(2), "the times"));

  // Every neighbouring pair is compared before the verdict.
  bool disordered = false;
  for (const PyValue& pair : ZU_TRY(items(ZU_TRY(zip(b.t, ZU_TRY(slice(b.t, 1, std::nullopt))))))) {
    const PyValue a = ZU_TRY(item(pair, 0));
    if (ZU_TRY(le(ZU_TRY(item(pair, 1)), a))) disordered = true;
  }
  if (disordered) return reject(std::string(text(Text::TimesNotIncreasing)));

  b.t0 = ZU_TRY(check_finite(t0, "the time t0"));
  // first <= t0 <= last, chained: the second test only when the first holds.
  if (!ZU_TRY(le(ZU_TRY(item(b.t, 0)), b.t0)) || !ZU_TRY(le(b.t0, ZU_TRY(item(b.t, -1))))) {
    return reject(std::string(text(Text::NoExtrapolation)));
  }

  const std::int64_t last_interval = ZU_TRY(int_sub(ZU_TRY(size(b.t)), 1));
  const PyValue starts = list_of({});
  for (std::int64_t j = 0; j < last_interval; ++j) {
    if (ZU_TRY(le(ZU_TRY(item(b.t, j)), b.t0))) ZU_TRY(append(starts, lit(j)));
  }
  b.i = ZU_TRY(to_i64(ZU_TRY(max_in(starts))));
  return b;
}

ProcedureResult interval_weight(const Bracket& b) {
  const PyValue offset = ZU_TRY(sub(b.t0, ZU_TRY(item(b.t, b.i))));
  const PyValue next = ZU_TRY(item(b.t, ZU_TRY(int_add(b.i, 1))));
  const PyValue width = ZU_TRY(sub(next, ZU_TRY(item(b.t, b.i))));
  return div(offset, width);
}

}  // namespace ts
