// Bodies of the topic ARIMA models: forecasts from a model with known coefficients.
#include <string>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

// The h-step forecast of a stationary AR(1) with known mean, mu + phi^h (x - mu), and, when the
// innovation variance sigma2 is given, the forecast error variance
// sigma2 (1 - phi^(2h)) / (1 - phi^2) with the 95 % interval around the forecast. Every output
// is rounded to 12 significant digits; the interval is built on the rounded forecast and the
// unrounded variance. sigma2 is checked only after the forecast, as an optional extra.
ProcedureResult ar1_forecast(PyValue x, PyValue phi, PyValue mu, PyValue h, PyValue sigma2) {
  x = ZU_TRY(check_finite(x, "the last value"));
  phi = ZU_TRY(check_finite(phi, "phi"));
  mu = ZU_TRY(check_finite(mu, "the mean"));
  if (!ZU_TRY(lt(ZU_TRY(abs(phi)), lit(1)))) {
    return reject(std::string(text(Text::Ar1NotStationary)));
  }
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(100000)));

  const PyValue decay = ZU_TRY(pow(phi, h));
  const PyValue gap = ZU_TRY(sub(x, mu));
  const PyValue pulled = ZU_TRY(mul(decay, gap));
  const PyValue out = outputs({{"forecast", ZU_TRY(round12(ZU_TRY(add(mu, pulled))))}});
  if (sigma2.is_none()) return out;

  sigma2 = ZU_TRY(check_positive(sigma2, "the innovation variance"));
  const PyValue two_h = ZU_TRY(mul(lit(2), h));
  const PyValue kept = ZU_TRY(sub(lit(1), ZU_TRY(pow(phi, two_h))));
  const PyValue numerator = ZU_TRY(mul(sigma2, kept));
  const PyValue denominator = ZU_TRY(sub(lit(1), ZU_TRY(mul(phi, phi))));
  const PyValue v = ZU_TRY(div(numerator, denominator));
  ZU_TRY(zu::py_setitem(out, lit("variance"), ZU_TRY(round12(v))));

  // forecast -/+ z sqrt(v), the forecast read back from the Dict (rounded), z and sqrt(v)
  // formed afresh for each bound.
  const auto bound = [&](bool upper) -> ProcedureResult {
    const PyValue forecast = ZU_TRY(item(out, lit("forecast")));
    const PyValue z = ZU_TRY(Z975());
    const PyValue half_width = ZU_TRY(mul(z, ZU_TRY(sqrt(v))));
    return round12(ZU_TRY(upper ? add(forecast, half_width) : sub(forecast, half_width)));
  };
  ZU_TRY(zu::py_setitem(out, lit("lower"), ZU_TRY(bound(false))));
  ZU_TRY(zu::py_setitem(out, lit("upper"), ZU_TRY(bound(true))));
  return out;
}

}  // namespace ts::bodies
