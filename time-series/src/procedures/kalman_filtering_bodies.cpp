// Bodies of the topic Kalman filtering.
#include <string>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

// ---- Single steps of the scalar random-walk filter ---------------------------------------------
// The state is observed directly and carried over unchanged (H = F = 1).

namespace {

// The measurement update of a prior (mean m, variance prior) by the measurement z with noise
// variance r: the gain K = prior/(prior + r), the mean m + K (z - m) and the variance
// (1 - K) prior, in that order of operations.
struct Updated {
  PyValue mean, variance, gain;
};

Result<Updated> measurement_update(const PyValue& m, const PyValue& prior, const PyValue& z,
                                   const PyValue& r) {
  const PyValue gain = ZU_TRY(div(prior, ZU_TRY(add(prior, r))));
  const PyValue mean = ZU_TRY(add(m, ZU_TRY(mul(gain, ZU_TRY(sub(z, m))))));
  const PyValue variance = ZU_TRY(mul(ZU_TRY(sub(lit(1), gain)), prior));
  return Updated{mean, variance, gain};
}

}  // namespace

ProcedureResult kalman_update(PyValue m, PyValue p, PyValue z, PyValue r) {
  m = ZU_TRY(check_finite(m, "the prior mean"));
  z = ZU_TRY(check_finite(z, "the measurement"));
  p = ZU_TRY(check_positive(p, "the prior variance"));
  r = ZU_TRY(check_positive(r, "the measurement variance"));
  const Updated u = ZU_TRY(measurement_update(m, p, z, r));
  return outputs({{"mean", u.mean}, {"variance", u.variance}, {"gain", u.gain}});
}

// Predict (the variance grows by q), then update. p = 0 or q = 0 alone is allowed; both zero
// would leave nothing to weigh against the measurement.
ProcedureResult kalman_step(PyValue m, PyValue p, PyValue z, PyValue q, PyValue r) {
  m = ZU_TRY(check_finite(m, "the previous estimate"));
  z = ZU_TRY(check_finite(z, "the measurement"));
  p = ZU_TRY(check_finite(p, "the previous variance"));
  q = ZU_TRY(check_finite(q, "the process variance"));
  r = ZU_TRY(check_positive(r, "the measurement variance"));
  if (ZU_TRY(lt(p, lit(0))) || ZU_TRY(lt(q, lit(0))) || ZU_TRY(le(ZU_TRY(add(p, q)), lit(0)))) {
    return reject(std::string(text(Text::KalmanStepVariances)));
  }
  const PyValue prior = ZU_TRY(add(p, q));
  const Updated u = ZU_TRY(measurement_update(m, prior, z, r));
  return outputs(
      {{"mean", u.mean}, {"variance", u.variance}, {"gain", u.gain}, {"prior_variance", prior}});
}

// The fixed point of the variance recursion: the positive root of the Riccati equation
// P = P r/(P + r) + q for the predicted variance P, P = (q + sqrt(q^2 + 4 q r))/2.
ProcedureResult kalman_steady_state_gain(PyValue q, PyValue r) {
  q = ZU_TRY(check_positive(q, "the process variance"));
  r = ZU_TRY(check_positive(r, "the measurement variance"));
  // Both variances divided by one power of two of their size: q^2 and 4 q r neither underflow
  // nor overflow, the gain is unchanged and the variances are scaled back at the end.
  const PyValue scale = ZU_TRY(binary_scale({list_of({q, r})}));
  q = ZU_TRY(div(q, scale));
  r = ZU_TRY(div(r, scale));
  const PyValue qq = ZU_TRY(mul(q, q));
  const PyValue d = ZU_TRY(add(qq, ZU_TRY(mul(ZU_TRY(mul(lit(4), q)), r))));
  const PyValue prior = ZU_TRY(div(ZU_TRY(add(q, ZU_TRY(sqrt(d)))), lit(2)));
  const PyValue gain = ZU_TRY(div(prior, ZU_TRY(add(prior, r))));
  const PyValue posterior = ZU_TRY(mul(ZU_TRY(sub(lit(1), gain)), prior));
  const PyValue prior_variance = ZU_TRY(rescaled(prior, scale, 1));
  const PyValue posterior_variance = ZU_TRY(rescaled(posterior, scale, 1));
  return outputs({{"gain", gain},
                  {"prior_variance", prior_variance},
                  {"posterior_variance", posterior_variance}});
}

}  // namespace ts::bodies
