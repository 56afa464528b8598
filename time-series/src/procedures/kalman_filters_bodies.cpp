// Bodies of the topic Kalman filtering that run over a whole series or to a fixed point: the
// local-level filter and its Rauch-Tung-Striebel smoother, the constant-velocity filter and the
// steady-state gains of the constant-velocity model.
#include <optional>
#include <string>
#include <vector>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/kalman_filters_core.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

ProcedureResult kalman_filter_local_level(PyValue x, PyValue q, PyValue r, PyValue m0, PyValue p0) {
  const std::vector<PyValue> pass = ZU_TRY(items(ZU_TRY(kalman_local_level(x, q, r, m0, p0))));
  const PyValue& estimates = pass[0];
  const PyValue& variances = pass[1];
  // Named first: an early return from inside a braced list leaks its finished items (GCC).
  const PyValue estimate = ZU_TRY(item(estimates, -1));
  const PyValue variance = ZU_TRY(item(variances, -1));
  const PyValue log_likelihood = ZU_TRY(round12(pass[2]));
  return outputs({{"estimate", estimate},
                  {"variance", variance},
                  {"gain", pass[3]},
                  {"estimates", estimates},
                  {"log_likelihood", log_likelihood}});
}

// The backward pass runs from the last filtered estimate, which it leaves as it is.
ProcedureResult rts_smoother_local_level(PyValue x, PyValue q, PyValue r, PyValue m0, PyValue p0) {
  const std::vector<PyValue> pass = ZU_TRY(items(ZU_TRY(kalman_local_level(x, q, r, m0, p0))));
  const PyValue& ms = pass[0];
  const PyValue& Ps = pass[1];
  const PyValue& q_checked = pass[4];
  const std::int64_t n = ZU_TRY(size(ms));
  const PyValue xs = ZU_TRY(slice(ms, {}, {}));
  const PyValue Pss = ZU_TRY(slice(Ps, {}, {}));
  for (std::int64_t t = ZU_TRY(int_sub(n, 2)); t > -1; --t) {
    const std::int64_t next = ZU_TRY(int_add(t, 1));
    const PyValue Pt = ZU_TRY(item(Ps, t));
    const PyValue prior = ZU_TRY(add(Pt, q_checked));
    // With q = 0 a zero filtered variance gives a zero prior: nothing to carry back then.
    const PyValue C = ZU_TRY(lt(lit(0), prior)) ? ZU_TRY(div(Pt, prior)) : lit(0.0);
    const PyValue mt = ZU_TRY(item(ms, t));
    const PyValue step = ZU_TRY(sub(ZU_TRY(item(xs, next)), mt));
    ZU_TRY(set_item(xs, t, ZU_TRY(add(mt, ZU_TRY(mul(C, step))))));
    const PyValue spread = ZU_TRY(mul(C, C));
    const PyValue change = ZU_TRY(sub(ZU_TRY(item(Pss, next)), prior));
    ZU_TRY(set_item(Pss, t, ZU_TRY(add(Pt, ZU_TRY(mul(spread, change))))));
  }
  const PyValue first = ZU_TRY(item(xs, 0));
  const PyValue first_variance = ZU_TRY(item(Pss, 0));
  return outputs({{"smoothed", xs}, {"first", first}, {"first_variance", first_variance}});
}

// The position p0 and velocity v0 are checked only after the variances and the model.
ProcedureResult kalman_filter_constant_velocity(PyValue x, PyValue dt, PyValue q, PyValue r,
                                                PyValue p0, PyValue v0, PyValue var0) {
  x = ZU_TRY(check_series(x, "the measured positions"));
  dt = ZU_TRY(check_positive(dt, "the time step"));
  q = ZU_TRY(check_finite(q, "the acceleration variance"));
  r = ZU_TRY(check_positive(r, "the measurement variance"));
  var0 = ZU_TRY(check_finite(var0, "the initial variance"));
  if (ZU_TRY(lt(q, lit(0))) || ZU_TRY(lt(var0, lit(0)))) {
    return reject(std::string(text(Text::KalmanVariancesNonNegative)));
  }
  const std::vector<PyValue> model = ZU_TRY(items(ZU_TRY(kalman_cv_model(dt, q))));
  const PyValue& F = model[0];
  const PyValue& Q = model[1];
  p0 = ZU_TRY(check_finite(p0, "the initial position"));
  v0 = ZU_TRY(check_finite(v0, "the initial velocity"));

  PyValue s = list_of({p0, v0});
  PyValue P = list_of({list_of({var0, lit(0.0)}), list_of({lit(0.0), var0})});
  for (const PyValue& z : ZU_TRY(items(x))) {
    const PyValue velocity = ZU_TRY(item(s, 1));
    s = list_of({ZU_TRY(add(ZU_TRY(item(s, 0)), ZU_TRY(mul(dt, velocity)))), velocity});
    P = ZU_TRY(kalman_cv_predict(P, F, Q));
    const std::vector<PyValue> update = ZU_TRY(items(ZU_TRY(kalman_cv_update(P, r))));
    const std::vector<PyValue> gain = ZU_TRY(items(update[1]));
    const PyValue v = ZU_TRY(sub(z, ZU_TRY(item(s, 0))));
    const PyValue position = ZU_TRY(add(ZU_TRY(item(s, 0)), ZU_TRY(mul(gain[0], v))));
    const PyValue speed = ZU_TRY(add(ZU_TRY(item(s, 1)), ZU_TRY(mul(gain[1], v))));
    s = list_of({position, speed});
    P = update[0];
  }
  const PyValue position = ZU_TRY(item(s, 0));
  const PyValue velocity = ZU_TRY(item(s, 1));
  const PyValue p11 = ZU_TRY(item(P, 0, 0));
  const PyValue p12 = ZU_TRY(item(P, 0, 1));
  const PyValue p22 = ZU_TRY(item(P, 1, 1));
  return outputs({{"position", position},
                  {"velocity", velocity},
                  {"p11", p11},
                  {"p12", p12},
                  {"p22", p22}});
}

// The steady state of the Riccati recursion, iterated from Q + r I on doubles with the runtime's
// arithmetic. The iteration stops when no entry of the predicted covariance moves by more than
// 1e-15 times its largest entry. The test is relative throughout: the covariances scale with q
// and r together, so the gains depend on q / r only, whatever the size of the variances; a test
// with an absolute floor would stop a small covariance after one step.
//
// The gains come from the closed form of the same fixed point instead where the iteration cannot
// give them accurately or in time. The update forms 1 - k1 = r / (p11 + r) by cancellation: with
// that share below 1e-6, the rounding of k1 leaves fewer than ten good digits in it, and the
// iteration creeps (dt = 1, q = 1e13, r = 2 passes the test after 1.3 million iterations) or
// settles off the fixed point (q = 1e16, r = 0.5: a velocity gain off by 3e-8). And a tiny time
// step (dt = 1e-6) contracts too slowly to pass the test within a million iterations.
ProcedureResult kalman_steady_state_constant_velocity(PyValue dt, PyValue q, PyValue r) {
  dt = ZU_TRY(check_positive(dt, "the time step"));
  q = ZU_TRY(check_positive(q, "the acceleration variance"));
  r = ZU_TRY(check_positive(r, "the measurement variance"));
  const std::vector<PyValue> model = ZU_TRY(items(ZU_TRY(kalman_cv_model(dt, q))));
  const PyValue& Q = model[1];
  double q_entries[2][2];
  for (std::int64_t i = 0; i < 2; ++i) {
    for (std::int64_t j = 0; j < 2; ++j) q_entries[i][j] = ZU_TRY(to_f64(ZU_TRY(item(Q, i, j))));
  }
  const double step = ZU_TRY(to_f64(dt));
  const double noise = ZU_TRY(to_f64(r));

  constexpr double kLeastShare = 1e-6;
  constexpr std::int64_t kMaxIterations = 1000000;
  const std::optional<CvGains> g = kalman_cv_closed_form(step, ZU_TRY(to_f64(q)), noise);
  CvIteration iteration;
  if (!g || g->measurement_share >= kLeastShare) {
    iteration = ZU_TRY(kalman_cv_iterate(step, q_entries, noise, kMaxIterations));
  }
  const std::optional<CvPrior>& prior = iteration.prior;
  if (!prior) {
    // Variances that overflow (a large q with a long time step) are data too large for the
    // doubles, which a change of units mends; they are no failure of the iteration to converge.
    if (!g && iteration.overflowed) return values_too_large();
    if (!g) return reject(std::string(text(Text::RiccatiNoConvergence)));
    return outputs({{"k_position", lit(g->k_position)},
                    {"k_velocity", lit(g->k_velocity)},
                    {"prior_p11", lit(g->prior_p11)}});
  }

  const PyValue p11 = lit(prior->p11);
  const PyValue S = ZU_TRY(add(p11, r));
  const PyValue k_position = ZU_TRY(div(p11, S));
  const PyValue k_velocity = ZU_TRY(div(lit(prior->p12), S));
  return outputs({{"k_position", k_position}, {"k_velocity", k_velocity}, {"prior_p11", p11}});
}

}  // namespace ts::bodies
