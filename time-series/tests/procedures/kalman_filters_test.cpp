// The Kalman filters over a series: worked values through the dispatcher (first run, replay,
// residual 0), the zero-variance edges, the order of the checks, the steady state's convergence
// test, and references from statsmodels' state-space filter and smoother, a 50-digit recursion
// and the closed form of the alpha-beta filter (kalman_statsmodels.tsv, kalman_mpmath.tsv,
// kalman_steady_state_closed_form.tsv).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "body_calls.h"
#include "engine/pack.h"
#include "lib/registration.h"
#include "runtime/budget.h"

namespace ts {
namespace {

using test::arg_map;
using test::number;
using test::shown;
using test::vector;

const std::vector<double> kLevels = {10.4, 11.1, 10.7, 11.9, 12.3};

zu::ArgMap local_level(const std::vector<double>& x, double q, double r, double m0, double p0) {
  return arg_map({{"x", vector(x)},
                  {"q", number(q)},
                  {"r", number(r)},
                  {"m0", number(m0)},
                  {"p0", number(p0)}});
}

zu::ArgMap constant_velocity(const std::vector<double>& x, double dt, double q, double r, double p0,
                             double v0, double var0) {
  return arg_map({{"x", vector(x)},
                  {"dt", number(dt)},
                  {"q", number(q)},
                  {"r", number(r)},
                  {"p0", number(p0)},
                  {"v0", number(v0)},
                  {"var0", number(var0)}});
}

ProcedureResult call(const std::string& key, const std::string& args) {
  return test::call_capability_body(key, test::val(args));
}

TEST(KalmanFilters, WorkedValuesThroughTheDispatcher) {
  test::expect_dispatch_cases({
      // Only the log-likelihood is rounded (-8.617118061804405 before rounding).
      {"kalman_filter_local_level", local_level(kLevels, 0.5, 2, 10, 5),
       "outputs {estimate: 11.624103148133084, variance: 0.7906396594267739, "
       "gain: 0.395319829713387, estimates: [10.293333333333333,10.693277310924369,"
       "10.696149217809866,11.182224215246636,11.624103148133084], "
       "log_likelihood: -8.6171180618} residual 0"},
      // The last smoothed value is the last filtered one.
      {"rts_smoother_local_level", local_level(kLevels, 0.5, 2, 10, 5),
       "outputs {smoothed: [10.83039127959001,11.013479215813877,11.174936955991214,"
       "11.455128935166355,11.624103148133084], first: 10.83039127959001, "
       "first_variance: 0.6949754602890534} residual 0"},
      // One measurement without any uncertainty: -0.5 ln(2 pi) to 12 digits.
      {"kalman_filter_local_level", local_level({3}, 0, 1, 3, 0),
       "outputs {estimate: 3.0, variance: 0.0, gain: 0.0, estimates: [3.0], "
       "log_likelihood: -0.918938533205} residual 0"},
      {"rts_smoother_local_level", local_level({3}, 0, 1, 3, 0),
       "outputs {smoothed: [3.0], first: 3.0, first_variance: 0.0} residual 0"},
      // q = p0 = 0: every gain is 0, the smoother's guard takes C = 0 at every step.
      {"rts_smoother_local_level", local_level({1, 2, 3}, 0, 1, 0, 0),
       "outputs {smoothed: [0.0,0.0,0.0], first: 0.0, first_variance: 0.0} residual 0"},
      {"kalman_filter_constant_velocity",
       constant_velocity({1.1, 1.9, 3.2, 4.0, 4.8}, 1, 0.1, 1, 0, 1, 10),
       "outputs {position: 4.896949573170698, velocity: 0.9385623391396838, "
       "p11: 0.6153900119485677, p12: 0.24430952913214324, p22: 0.2244910149533221} residual 0"},
      {"kalman_filter_constant_velocity",
       constant_velocity({0.0, 0.6, 0.9, 1.6}, 0.5, 0.5, 0.2, 0, 0, 5),
       "outputs {position: 1.514579352699559, velocity: 0.9996850408017639, "
       "p11: 0.13938039151923304, p12: 0.13146428955315023, p22: 0.27345680690738555} "
       "residual 0"},
      // The capability's worked example.
      {"kalman_filter_constant_velocity",
       constant_velocity({1.1, 1.9, 3.2, 4.0, 4.8}, 1, 0.1, 0.5, 0.2, 0.9, 10),
       "outputs {position: 4.884833326100681, velocity: 0.9237155204873826, "
       "p11: 0.32282498909683316, p12: 0.14607704463868493, p22: 0.17102630032718952} "
       "residual 0"},
      // No noise and no initial uncertainty: the state moves on undisturbed.
      {"kalman_filter_constant_velocity", constant_velocity({1, 2, 3}, 1, 0, 1, 0, 1, 0),
       "outputs {position: 3.0, velocity: 1.0, p11: 0.0, p12: 0.0, p22: 0.0} residual 0"},
      {"kalman_steady_state_constant_velocity",
       arg_map({{"dt", number(1)}, {"q", number(0.1)}, {"r", number(1)}}),
       "outputs {k_position: 0.5462107896452707, k_velocity: 0.21302328754263677, "
       "prior_p11: 1.2036663216789467} residual 0"},
      // The capability's worked example.
      {"kalman_steady_state_constant_velocity",
       arg_map({{"dt", number(1)}, {"q", number(0.1)}, {"r", number(2)}}),
       "outputs {k_position: 0.4860675997752295, k_velocity: 0.16030165317687317, "
       "prior_p11: 1.891562390550375} residual 0"},
  });
}

// The smoother accepts q = 0 (the worked values above use it), and its declared assumptions
// say so.
TEST(KalmanFilters, SmootherAssumptionsAdmitZeroProcessVariance) {
  const zu::Procedure* p =
      zu::find_procedure(time_series_model().procedures, "rts_smoother_local_level");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->assumptions, (std::vector<std::string>{"q >= 0, r > 0, p0 >= 0"}));
}

TEST(KalmanFilters, ChecksAndTheirOrder) {
  test::expect_body_cases({
      {"kalman_filter_local_level", "[[], 0.5, 2.0, 10.0, 5.0]",
       "Value(\"the measurements needs at least 1 values\")"},
      {"kalman_filter_local_level", "[[1.0, {\"float\": \"nan\"}], 0.5, 2.0, 10.0, 5.0]",
       "Value(\"the measurements must contain finite numbers only\")"},
      {"kalman_filter_local_level", "[[1.0], true, 2.0, 10.0, 5.0]",
       "Value(\"the process variance must be a finite number\")"},
      {"kalman_filter_local_level", "[[1.0], 0.5, 0.0, 10.0, 5.0]",
       "Value(\"the measurement variance must be positive\")"},
      {"kalman_filter_local_level", "[[1.0], 0.5, 2.0, \"a\", 5.0]",
       "Value(\"the initial estimate must be a finite number\")"},
      {"kalman_filter_local_level", "[[1.0], 0.5, 2.0, 10.0, -1.0]",
       "Value(\"the variances must be non-negative\")"},
      {"rts_smoother_local_level", "[[1.0], -0.5, 2.0, 10.0, 5.0]",
       "Value(\"the variances must be non-negative\")"},
      // The finiteness of p0 is checked before the sign of q.
      {"rts_smoother_local_level", "[[1.0], -0.5, 2.0, 10.0, {\"float\": \"inf\"}]",
       "Value(\"the initial variance must be a finite number\")"},
      {"kalman_filter_constant_velocity", "[[1.0, \"x\"], 0.0, 0.1, 1.0, 0.0, 1.0, 10.0]",
       "Value(\"the measured positions must contain finite numbers only\")"},
      {"kalman_filter_constant_velocity", "[[1.0], 0.0, 0.1, 1.0, 0.0, 1.0, 10.0]",
       "Value(\"the time step must be positive\")"},
      {"kalman_filter_constant_velocity", "[[1.0], 1.0, 0.1, -1.0, 0.0, 1.0, 10.0]",
       "Value(\"the measurement variance must be positive\")"},
      // The variances are tested before p0 and v0 are looked at, q before var0.
      {"kalman_filter_constant_velocity", "[[1.0], 1.0, 0.1, 1.0, \"a\", 1.0, -1.0]",
       "Value(\"the variances must be non-negative\")"},
      {"kalman_filter_constant_velocity", "[[1.0], 1.0, -0.1, 1.0, 0.0, 1.0, \"b\"]",
       "Value(\"the initial variance must be a finite number\")"},
      {"kalman_filter_constant_velocity", "[[1.0], 1.0, -0.1, 1.0, 0.0, 1.0, 10.0]",
       "Value(\"the variances must be non-negative\")"},
      {"kalman_filter_constant_velocity", "[[1.0], 1.0, 0.1, 1.0, \"a\", \"b\", 10.0]",
       "Value(\"the initial position must be a finite number\")"},
      {"kalman_filter_constant_velocity", "[[1.0], 1.0, 0.1, 1.0, 0.0, \"b\", 10.0]",
       "Value(\"the initial velocity must be a finite number\")"},
      {"kalman_steady_state_constant_velocity", "[0.0, 0.1, 1.0]",
       "Value(\"the time step must be positive\")"},
      // The filter accepts q = 0, the steady state does not.
      {"kalman_steady_state_constant_velocity", "[1.0, 0.0, 1.0]",
       "Value(\"the acceleration variance must be positive\")"},
      {"kalman_steady_state_constant_velocity", "[1.0, 0.1, 0.0]",
       "Value(\"the measurement variance must be positive\")"},
  });
}

// Called directly with no measurement, the constant-velocity filter returns its prior.
TEST(KalmanFilters, ConstantVelocityWithoutMeasurements) {
  EXPECT_EQ(shown(call("kalman_filter_constant_velocity", "[[], 1.0, 0.1, 1.0, 2.0, 3.0, 4.0]")),
            "{'position': 2.0, 'velocity': 3.0, 'p11': 4.0, 'p12': 0.0, 'p22': 4.0}");
}

// Scaling q and r together leaves the steady-state gains unchanged: the convergence test is
// relative to the size of the covariance, so tiny variances do not stop the iteration after
// one step (which gave a position gain of 0.7584 for q = r = 1e-20 instead of 0.75). A large
// velocity variance next to a small position variance converges as well.
TEST(KalmanFilters, SteadyStateDependsOnTheRatioOfTheVariances) {
  struct Case {
    const char* args;
    double k_position, k_velocity;
  };
  const Case cases[] = {
      {"[1.0, 1.0, 1.0]", 0.75, 0.5},
      {"[1.0, 1e-20, 1e-20]", 0.75, 0.5},
      {"[1.0, 1e+20, 1e+20]", 0.75, 0.5},
      // (3 sqrt(5) - 5) / 2 and 3 - sqrt(5), for the tracking index 2.
      {"[1.0, 4e-30, 1e-30]", 0.8541019662496845, 0.7639320225002103},
      {"[1.0, 4.0, 1.0]", 0.8541019662496845, 0.7639320225002103},
      // Near the top of the doubles the iteration overflows; the closed form answers.
      {"[1.0, 4e+307, 1e+307]", 0.8541019662496845, 0.7639320225002103},
  };
  for (const Case& c : cases) {
    const ProcedureResult r = call("kalman_steady_state_constant_velocity", c.args);
    ASSERT_TRUE(r.ok()) << c.args << ": " << shown(r);
    const auto get = [&](const char* name) {
      return zu::py_to_float(zu::py_getitem(*r, zu::py_new_str(name)).value()).value();
    };
    EXPECT_NEAR(get("k_position"), c.k_position, 4e-16) << c.args;
    EXPECT_NEAR(get("k_velocity"), c.k_velocity, 4e-16) << c.args;
  }
  // p22 is about 5e4 times p11 here; a test relative to p11 alone never passes.
  EXPECT_TRUE(call("kalman_steady_state_constant_velocity",
                   "[0.5235154233442852, 9682755406.378098, 11093112.512705293]")
                  .ok());
}

// Where the iteration does not settle within a million steps (a tiny time step) the gains of the
// same fixed point come from the closed form, as where rounding would spoil the iteration (a
// measurement variance tiny beside the acceleration variance; rows of
// kalman_steady_state_closed_form.tsv). The iterations tried still count their work, so a small
// budget stops the call instead.
TEST(KalmanFilters, SteadyStateWhereTheIterationDoesNotSettle) {
  EXPECT_EQ(shown(call("kalman_steady_state_constant_velocity", "[1e-06, 1.0, 1.0]")),
            "{'k_position': 1.4142125623735369e-06, 'k_velocity': 9.999992928934687e-07, "
            "'prior_p11': 1.4142145623735365e-06}");
  zu::BudgetRun run(1000000);
  EXPECT_EQ(shown(call("kalman_steady_state_constant_velocity", "[1e-06, 1.0, 1.0]")),
            "Unsupported(\"work limit\")");
  EXPECT_TRUE(run.finish().exceeded);
}

// Variances beyond the doubles are refused as too large (the iteration met infinities, which
// never settle), not as an iteration that did not converge. A measurement variance at the top of
// the range with a small q is answered: for a tracking index lam = sqrt(q / r) dt^2 near 0 the
// gains are sqrt(2 lam) and lam / dt to first order.
TEST(KalmanFilters, SteadyStateAtTheEdgesOfTheDoubles) {
  EXPECT_EQ(shown(call("kalman_steady_state_constant_velocity", "[1e10, 1e300, 1.0]")),
            "Value(\"the values are too large to compute with: rescale them (for example, change "
            "the units to thousands or millions) and try again\")");
  const ProcedureResult r = call("kalman_steady_state_constant_velocity", "[1.0, 0.1, 1e308]");
  ASSERT_TRUE(r.ok()) << shown(r);
  const auto get = [&](const char* name) {
    return zu::py_to_float(zu::py_getitem(*r, zu::py_new_str(name)).value()).value();
  };
  const double lam = std::sqrt(0.1) / std::sqrt(1e308);
  EXPECT_NEAR(get("k_position"), std::sqrt(2 * lam), 1e-12 * std::sqrt(2 * lam));
  EXPECT_NEAR(get("k_velocity"), lam, 1e-12 * lam);
}

// statsmodels' Kalman filter and smoother on the same models, with the same prior, and the
// textbook recursion in 50-digit arithmetic.
TEST(KalmanFilters, AgainstStatsmodelsAndA50DigitRecursion) {
  test::check_reference_file("procedures/kalman_statsmodels.tsv");
  test::check_reference_file("procedures/kalman_mpmath.tsv");
}

// The steady state of the constant-velocity model in closed form (the alpha-beta filter).
TEST(KalmanFilters, SteadyStateAgainstTheClosedForm) {
  test::check_reference_file("procedures/kalman_steady_state_closed_form.tsv");
}

}  // namespace
}  // namespace ts
