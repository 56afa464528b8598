// The formula path: binding a relation's quantities with units and defaults, resolving names,
// choosing the target, and the outcome of every kind of answer and refusal, with its message.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula_path.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "expr_test_util.h"
#include "relation_test_util.h"

namespace zu {
namespace {

using namespace test::nodes;

// Drives the formula path end to end: engine_solve and solve_json run on a pack of nine relations
// written as JSON, and resolve_symbol and check_plausibility run on small packs of their own. Each
// builder returns one relation record whose forms and residual terms are expression trees spelled
// with the test::nodes helpers. Before every test, the fixture joins all nine into one pack with
// kKinds and kLabels. The tests then compare the outcome code, the whole message, value, unit, SI
// list and echoed inputs. Inverse writes a power with exponent -1, because these nodes have no
// division.
std::string Inverse(const std::string& node) { return Pow(node, N(-1)); }

// Each kind gives its dimension as a list of exponent strings, plus the unit in which its
// quantities are echoed and answered. A given unit must fit the dimension, so 3 s is refused for a
// velocity. The kind mystery used by odd_relation is not declared here.
constexpr std::string_view kKinds = R"({
  "number": {"dim": [], "unit": "1"},
  "count": {"dim": [], "unit": "1"},
  "length": {"dim": ["0", "1"], "unit": "m"},
  "area": {"dim": ["0", "2"], "unit": "m^2"},
  "time": {"dim": ["0", "0", "1"], "unit": "s"},
  "velocity": {"dim": ["0", "1", "-1"], "unit": "m/s"},
  "rate": {"dim": ["0", "0", "-1"], "unit": "1/s"},
  "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
  "expansion_coefficient": {"dim": ["0", "0", "0", "0", "-1"], "unit": "1/K"}})";

// A label names a kind and a role. Here speed stands for the velocity with role plain, and the
// tests show that it finds v, which has no role.
constexpr std::string_view kLabels = R"({"speed": ["velocity", "plain"]})";

// d = v t, distance over a straight, level road.
std::string motion_relation() {
  const std::string d = S("d"), v = S("v"), t = S("t");
  // lhs is the target when the caller names none and it is open. order fixes how quantities are
  // listed in messages. sign sets the checks seen in SolverFailuresAreExplained, and desc is the
  // phrase used in answers. The requires entries return as one assumption with underscores turned
  // to spaces. The residual terms sum to zero when d - v t holds.
  return R"({"key": "uniform_motion", "name": "Uniform motion", "equation": "d = v t",
    "lhs": "d", "order": ["d", "v", "t"],
    "symbols": {"d": {"kind": "length", "sign": "nonnegative", "desc": "distance travelled"},
                "v": {"kind": "velocity"},
                "t": {"kind": "time", "role": "elapsed", "sign": "positive",
                      "desc": "travel time"}},
    "forms": {"d": [)" + Form(Prod({v, t})) + R"(], "v": [)" + Form(Prod({d, Inverse(t)})) +
         R"(], "t": [)" + Form(Prod({d, Inverse(v)})) + R"(]},
    "residual_terms": )" + List({d, Neg(Prod({v, t}))}) + R"(, "residual_bounded": [],
    "assumptions": ["constant speed"], "requires": ["straight_line", "level_ground"],
    "excludes": ["curved_path"], "dimensions_consistent": true})";
}

// N = N0 exp(-k t), solved for the rate through its logarithm.
std::string decay_relation() {
  const std::string n = S("N"), n0 = S("N0"), k = S("k"), t = S("t");
  // Built once, so that N's form and the residual share the same tree.
  const std::string decayed = Prod({n0, Call("exp", Neg(Prod({k, t})))});
  // The j delimiter is needed because the text contains exp(-k t)" and a plain raw string would
  // end there. Only N and k have forms in this relation.
  return R"j({"key": "decay", "name": "Exponential decay", "equation": "N = N0 exp(-k t)",
    "lhs": "N", "order": ["N", "N0", "k", "t"],
    "symbols": {"N": {"kind": "count", "sign": "positive", "desc": "amount left"},
                "N0": {"kind": "count", "role": "initial", "sign": "positive",
                       "desc": "initial amount"},
                "k": {"kind": "rate", "sign": "positive", "desc": "decay rate"},
                "t": {"kind": "time", "sign": "nonnegative"}},
    "forms": {"N": [)j" + Form(decayed) + R"(],
              "k": [)" + Form(Prod({Call("log", Prod({n0, Inverse(n)})), Inverse(t)})) + R"(]},
    "residual_terms": )" + List({n, Neg(decayed)}) + R"(, "residual_bounded": [],
    "dimensions_consistent": true})";
}

// L = L0 (1 + alpha (T - T0)), with defaults for the coefficient and the reference temperature.
std::string expansion_relation() {
  const std::string l = S("L"), l0 = S("L0"), alpha = S("alpha"), t = S("T"), t0 = S("T0");
  // alpha's default is a string number with no assumption text, so it is echoed as default alpha.
  // T0's default is 20 in °C and carries an assumption that joins the answer's assumptions. T0's
  // form is T - (L L0⁻¹ - 1) alpha⁻¹.
  return R"j({"key": "thermal_expansion", "name": "Linear thermal expansion",
    "equation": "L = L0 (1 + alpha (T - T0))", "lhs": "L",
    "order": ["L", "L0", "alpha", "T", "T0"],
    "symbols": {"L": {"kind": "length", "desc": "length"},
                "L0": {"kind": "length", "role": "initial", "sign": "positive",
                       "desc": "initial length"},
                "alpha": {"kind": "expansion_coefficient",
                          "default": {"value": "1.2e-5", "unit": "1/K"}},
                "T": {"kind": "temperature"},
                "T0": {"kind": "temperature", "role": "reference", "desc": "reference temperature",
                       "default": {"value": 20, "unit": "°C",
                                   "assumption": "the reference temperature is 20 °C"}}},
    "forms": {"L": [)j" + Form(Prod({l0, Sum({N(1), Prod({alpha, Sum({t, Neg(t0)})})})})) + R"(],
              "T0": [)" + Form(Sum({t, Neg(Prod({Sum({Prod({l, Inverse(l0)}), N(-1)}),
                                                    Inverse(alpha)}))})) + R"(]},
    "residual_terms": )" + List({l, Neg(l0), Neg(Prod({l0, alpha, t})), Prod({l0, alpha, t0})}) +
         R"(, "residual_bounded": [], "assumptions": ["uniform heating"],
    "requires": ["solid_body"], "dimensions_consistent": true})";
}

// A = s², whose side has two real values.
std::string square_relation() {
  const std::string area = S("A"), s = S("s");
  // s has two forms, the positive and the negative square root of A. Both are real for A = 9,
  // which gives AMBIGUOUS with 3 m and -3 m; neither is real for A = -4.
  return R"({"key": "square", "name": "Square", "equation": "A = s^2", "lhs": "A",
    "order": ["A", "s"],
    "symbols": {"A": {"kind": "area"}, "s": {"kind": "length", "desc": "side"}},
    "forms": {"A": [)" + Form(Pow(s, N(2))) + R"(],
              "s": [)" + Form(Pow(area, N(0.5))) + ", " + Form(Neg(Pow(area, N(0.5)))) + R"(]},
    "residual_terms": )" + List({area, Neg(Pow(s, N(2)))}) + R"(, "residual_bounded": [],
    "dimensions_consistent": true})";
}

// N = N0 exp(r t), which leaves the double range quickly.
std::string growth_relation() {
  // With r = 8 1/s and t = 100 s the exponent is 800, and exp(800) is about 1e347, beyond the
  // largest double. N's positive sign also refuses N0 = -1 and N0 = 0.
  const std::string grown = Prod({S("N0"), Call("exp", Prod({S("r"), S("t")}))});
  return R"j({"key": "growth", "name": "Exponential growth", "equation": "N = N0 exp(r t)",
    "lhs": "N", "order": ["N", "N0", "r", "t"],
    "symbols": {"N": {"kind": "count", "sign": "positive", "desc": "amount"},
                "N0": {"kind": "count", "desc": "initial amount"}, "r": {"kind": "rate"},
                "t": {"kind": "time"}},
    "forms": {"N": [)j" + Form(grown) + R"(]},
    "residual_terms": )" + List({S("N"), Neg(grown)}) + R"(, "residual_bounded": [],
    "dimensions_consistent": true})";
}

// r = log1p(g) / (t1 - t0): nothing survives when the two times are equal.
std::string rate_relation() {
  const std::string r = S("r"), g = S("g"), t1 = S("t1"), t0 = S("t0");
  // The span appears in both the form and the residual. With t1 = t0 it is zero, and the failure
  // test shows this reported as cancellation.
  const std::string span = Sum({t1, Neg(t0)});
  return R"j({"key": "continuous_rate", "name": "Continuous rate",
    "equation": "r = log(1 + g) / (t1 - t0)", "lhs": "r", "order": ["r", "g", "t1", "t0"],
    "symbols": {"r": {"kind": "rate"}, "g": {"kind": "count", "desc": "growth fraction"},
                "t1": {"kind": "time", "role": "end"}, "t0": {"kind": "time", "role": "start"}},
    "forms": {"r": [)j" + Form(Prod({Call("log1p", g), Inverse(span)})) + R"(]},
    "residual_terms": )" + List({Prod({r, span}), Neg(Call("log1p", g))}) +
         R"(, "residual_bounded": [], "dimensions_consistent": true})";
}

// g = a - b: the difference of nearly equal lengths keeps few certain digits.
std::string gap_relation() {
  // When b is close to a = 1 m the subtraction loses most of its digits, which
  // AnswersWithFewCertainDigitsAreRefused measures.
  const std::string g = S("g"), a = S("a"), b = S("b");
  return R"({"key": "gap", "name": "Gap", "equation": "g = a - b", "lhs": "g",
    "order": ["g", "a", "b"],
    "symbols": {"g": {"kind": "length", "desc": "gap"}, "a": {"kind": "length", "role": "outer"},
                "b": {"kind": "length", "role": "inner"}},
    "forms": {"g": [)" + Form(Sum({a, Neg(b)})) + R"(]},
    "residual_terms": )" + List({g, Neg(a), b}) + R"(, "residual_bounded": [],
    "dimensions_consistent": true})";
}

// y = 2 x, declared without consistent dimensions.
std::string unchecked_relation() {
  // Has no dimensions_consistent key, so UncheckedDimensionsNeverSolve gets INTERNAL_ERROR with
  // the rest of the record filled.
  return R"({"key": "unchecked", "name": "Unchecked", "equation": "y = 2 x", "lhs": "y",
    "order": ["y", "x"], "symbols": {"y": {"kind": "length"}, "x": {"kind": "length"}},
    "forms": {"y": [)" + Form(Prod({N(2), S("x")})) + R"(]},
    "residual_terms": )" + List({S("y"), Neg(Prod({N(2), S("x")}))}) +
         R"(, "residual_bounded": [], "assumptions": ["rigid"]})";
}

// y = x c, where the default of c has a unit that does not read; q has a kind nobody declares.
std::string odd_relation() {
  // furlong does not read as a unit (3 furlong/s is refused the same way), so c gets no default
  // and stays open. q's kind is not in kKinds, so q cannot be bound and is listed with an empty
  // unit.
  return R"({"key": "odd", "name": "Odd", "equation": "y = x c", "lhs": "y",
    "order": ["y", "x", "c", "q"],
    "symbols": {"y": {"kind": "count"}, "x": {"kind": "count"},
                "c": {"kind": "count", "default": {"value": 2, "unit": "furlong"}},
                "q": {"kind": "mystery"}},
    "forms": {"y": [)" + Form(Prod({S("x"), S("c")})) + R"(]},
    "residual_terms": [], "residual_bounded": [], "dimensions_consistent": true})";
}

class FormulaPathTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test gets a fresh pack built from the same nine relations.
  void SetUp() override {
    std::string relations;
    // The records are joined with commas into one list for test::relation_pack.
    for (const std::string& r :
         {motion_relation(), decay_relation(), expansion_relation(), square_relation(),
          growth_relation(), rate_relation(), gap_relation(), unchecked_relation(),
          odd_relation()})
      relations += (relations.empty() ? "" : ", ") + r;
    pack_ = test::relation_pack(relations, kKinds, kLabels);
    // Checking the count here makes a relation missing from the pack fail at setup, not later as
    // an unexpected outcome.
    ASSERT_EQ(pack_.relations.size(), 9u);
  }

  // With no target the engine chooses one; the tests show it takes lhs when lhs is open, and
  // otherwise asks for more inputs.
  SolveOutcome solve(std::string_view key, const std::vector<EngineArg>& args,
                     std::optional<std::string_view> target = std::nullopt) const {
    return engine_solve(pack_, key, args, target);
  }

  ModelPack pack_;
};

// Text arguments hold a number and a unit for the engine to read; the float overload passes a bare
// number, which the decay test uses for counts.
EngineArg arg(std::string name, std::string value) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Text{std::move(value)}}};
}
EngineArg arg(std::string name, double value) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Float{value}}};
}

// Renders the bound SI values in order, for example v=3.25 t=2; num_text writes the shortest
// round-trip text, so -300 s prints as -300.
std::string si_text(const SolveOutcome& o) {
  std::string out;
  for (const SiEntry& e : o.si)
    out += (out.empty() ? "" : " ") + e.name + "=" + test::num_text(e.value);
  return out;
}

TEST_F(FormulaPathTest, AnswerThroughTheJsonEntry) {
  // v comes as the string "5" and t as the number 120, and both are read. The null target counts
  // as none, so d = 5 · 120 = 600 m. The expected text also fixes the key order of the output
  // object, and the requires list becomes the last assumption.
  EXPECT_EQ(solve_json(pack_, R"({"key": "uniform_motion", "inputs": {"v": "5", "t": 120},
                                  "target": null})"),
            R"({"outcome":"SOLVED","message":"","value":600,"unit":"m","solved_for":"d",)"
            R"("si":[["v",5],["t",120]],"target":"d","phrase":"distance travelled",)"
            R"("assumptions":["constant speed","the situation is: straight line, level ground"],)"
            R"("name":"Uniform motion","equation":"d = v t"})");
}

// 36 km/h is 10 m/s and 10 min is 600 s; the answer is in the kind's unit, metres.
TEST_F(FormulaPathTest, UnitsAreConvertedInAndTheAnswerIsInTheKindsUnit) {
  const SolveOutcome o = solve("uniform_motion", {arg("v", "36 km/h"), arg("t", "10 min")});
  EXPECT_EQ(o.outcome, "SOLVED");
  EXPECT_EQ(o.message, "");
  ASSERT_TRUE(o.value.has_value());
  EXPECT_NEAR(*o.value, 6000, 1e-9);
  EXPECT_EQ(o.unit, "m");
  EXPECT_TRUE(o.values.empty());
  // Both inputs are echoed with the kind's SI unit and the text exactly as the caller wrote it.
  ASSERT_EQ(o.echoed_inputs.size(), 2u);
  EXPECT_EQ(o.echoed_inputs[0].name, "v");
  EXPECT_EQ(o.echoed_inputs[0].unit, "m/s");
  EXPECT_NEAR(o.echoed_inputs[0].value, 10, 1e-12);
  EXPECT_EQ(o.echoed_inputs[0].text, "36 km/h");
  EXPECT_EQ(o.echoed_inputs[1].name, "t");
  EXPECT_EQ(o.echoed_inputs[1].unit, "s");
  EXPECT_EQ(o.echoed_inputs[1].value, 600);
  EXPECT_EQ(o.echoed_inputs[1].text, "10 min");
}

// A quantity given twice keeps its last value and its first place.
TEST_F(FormulaPathTest, QuantityGivenTwiceKeepsTheLastValue) {
  // speed resolves to v through its label, so v is given twice. The later 3.25 m/s replaces 1, yet
  // v stays ahead of t, giving 3.25 · 2 = 6.5 m with a single echoed entry for v.
  const SolveOutcome o =
      solve("uniform_motion", {arg("v", "1"), arg("t", "2"), arg("speed", "3.25 m/s")});
  ASSERT_EQ(o.outcome, "SOLVED");
  EXPECT_EQ(o.value, 6.5);
  EXPECT_EQ(si_text(o), "v=3.25 t=2");
  ASSERT_EQ(o.echoed_inputs.size(), 2u);
  EXPECT_EQ(o.echoed_inputs[0].text, "3.25 m/s");
}

TEST_F(FormulaPathTest, TargetsAndNamesAreResolved) {
  struct Case {
    std::vector<EngineArg> args;
    std::optional<std::string_view> target;
    const char* solved_for;
    double value;
  };
  // Each row reaches the symbols a different way: the speed label; the description distance
  // travelled with the kind Velocity; kind/role time/elapsed, with the target length/ whose empty
  // role matches the roleless d; and travel_time, which matches t's description with the
  // underscore read as a space. The answers are 10 / 2 = 5, 2 · 3 = 6 and 10 / 4 = 2.5.
  const Case cases[] = {
      {{arg("speed", "2"), arg("d", "10")}, std::nullopt, "t", 5},
      {{arg("distance travelled", "10 m"), arg("Velocity", "2 m/s")}, std::nullopt, "t", 5},
      {{arg("v", "2"), arg("time/elapsed", "3")}, "length/", "d", 6},
      {{arg("d", "10"), arg("travel_time", "4")}, "speed", "v", 2.5},
  };
  for (const Case& c : cases) {
    const SolveOutcome o = solve("uniform_motion", c.args, c.target);
    EXPECT_EQ(o.outcome, "SOLVED") << o.message;
    EXPECT_EQ(o.solved_for, c.solved_for);
    // On success the target field repeats the symbol solved for.
    EXPECT_EQ(o.target, c.solved_for);
    EXPECT_EQ(o.value, c.value) << c.solved_for;
  }
}

// Refusals before anything is solved: message-only outcomes.
TEST_F(FormulaPathTest, BindingAndTargetRefusals) {
  struct Case {
    std::vector<EngineArg> args;
    std::optional<std::string_view> target;
    const char* code;
    const char* message;
  };
  // These lists follow order and write each symbol as name (kind, unit), adding /role when it has
  // one; the needs messages use the description instead where one exists. The JSON true appears as
  // True. When the engine picks the target, it takes d if d is open: with only t given, just v is
  // missing, while with d given both v and t are. The example names every quantity except the
  // target, each followed by its kind's unit after the dots.
  const Case cases[] = {
      {{arg("x", "1")}, std::nullopt, "INVALID_INPUT",
       "'x' is not an input of uniform_motion. It takes: d (length, m), v (velocity, m/s), "
       "t (time/elapsed, s)."},
      {{arg("speed", "3 s")}, std::nullopt, "INVALID_INPUT",
       "speed is a velocity: its unit must be like m/s, not 's'."},
      {{arg("v", "fast")}, std::nullopt, "INVALID_INPUT",
       "cannot read v='fast': give a number and a unit of velocity (e.g. '3 m/s')."},
      {{arg("v", "3 furlong/s")}, std::nullopt, "INVALID_INPUT",
       "cannot read v='3 furlong/s': give a number and a unit of velocity (e.g. '3 m/s')."},
      {{EngineArg{"t", ArgValue{ArgValue::Json{JsonValue::boolean(true)}}}}, std::nullopt,
       "INVALID_INPUT", "cannot read t=True: give a number and a unit of time (e.g. '3 s')."},
      {{arg("v", "1")}, "x", "INVALID_INPUT",
       "target 'x' is not a quantity of uniform_motion. It has: d (length, m), "
       "v (velocity, m/s), t (time/elapsed, s)."},
      {{arg("v", "1")}, "velocity", "INVALID_INPUT",
       "v is given as an input and asked for as the target."},
      {{arg("d", "1"), arg("v", "1"), arg("t", "1")}, std::nullopt, "INVALID_INPUT",
       "every quantity of uniform_motion is given; leave out the one to compute (or pass "
       "target=)."},
      // Two open quantities: the left-hand side is the target and the other one is missing.
      {{arg("t", "3")}, std::nullopt, "NEEDS_INPUT",
       "uniform_motion needs v (velocity, m/s). Example: solve('uniform_motion', v='... m/s', "
       "t='... s')."},
      // Neither open quantity is the left-hand side: both are missing.
      {{arg("d", "3")}, std::nullopt, "NEEDS_INPUT",
       "uniform_motion needs v (velocity, m/s), t (travel time, s). Example: "
       "solve('uniform_motion', v='... m/s', t='... s')."},
      {{}, "v", "NEEDS_INPUT",
       "uniform_motion needs d (distance travelled, m), t (travel time, s). Example: "
       "solve('uniform_motion', d='... m', t='... s')."},
  };
  // A refusal before solving names no solved symbol, no unit and no SI values, even when some
  // inputs were already read.
  for (const Case& c : cases) {
    const SolveOutcome o = solve("uniform_motion", c.args, c.target);
    EXPECT_EQ(o.outcome, c.code) << c.message;
    EXPECT_EQ(o.message, c.message);
    EXPECT_FALSE(o.solved_for.has_value()) << c.message;
    EXPECT_FALSE(o.unit.has_value()) << c.message;
    EXPECT_TRUE(o.si.empty()) << c.message;
  }
}

// A default whose unit does not read leaves its quantity open; a quantity of a kind the model
// does not declare cannot be bound.
TEST_F(FormulaPathTest, UnreadableDefaultAndUndeclaredKind) {
  // Giving q fails at binding, because its kind is undeclared. Without q, c's default unit does
  // not read, so c stays open beside q and both are listed. mystery has no unit, hence the empty
  // unit for q in the list and in its example.
  const SolveOutcome open = solve("odd", {arg("x", "3"), arg("q", "1")});
  EXPECT_EQ(open.outcome, "INVALID_INPUT");
  EXPECT_EQ(open.message, "q is a quantity of kind 'mystery', which this model does not declare.");
  const SolveOutcome needs = solve("odd", {arg("x", "3")});
  EXPECT_EQ(needs.outcome, "NEEDS_INPUT");
  EXPECT_EQ(needs.message,
            "odd needs c (count, 1), q (mystery, ). Example: solve('odd', x='... 1', "
            "c='... 1', q='... ').");
  const SolveOutcome listed = solve("odd", {arg("z", "3")});
  EXPECT_EQ(listed.message,
            "'z' is not an input of odd. It takes: y (count, 1), x (count, 1), c (count, 1), "
            "q (mystery, ).");
}

// 100 °C is 373.15 K (offset applied) and the default 20 °C is 293.15 K, so the rod is
// 2 (1 + 1.2e-5 · 80) = 2.00192 m; the defaults are echoed with their assumptions.
TEST_F(FormulaPathTest, DefaultsFillTheOpenQuantities) {
  const SolveOutcome o =
      solve("thermal_expansion", {arg("L0", "2 m"), arg("T", "100 °C")});
  ASSERT_EQ(o.outcome, "SOLVED") << o.message;
  ASSERT_TRUE(o.value.has_value());
  EXPECT_NEAR(*o.value, 2.00192, 1e-14);
  EXPECT_EQ(o.unit, "m");
  EXPECT_EQ(o.phrase, "length");
  // Assumptions come in this order: the relation's own, then one for each default applied (a
  // default without text reads as default alpha), then the situation built from requires.
  EXPECT_EQ(o.assumptions,
            (std::vector<std::string>{"uniform heating", "default alpha",
                                      "the reference temperature is 20 °C",
                                      "the situation is: solid body"}));
  ASSERT_EQ(o.si.size(), 4u);
  const std::vector<std::string> names = {"L0", "T", "alpha", "T0"};
  const std::vector<std::string> units = {"m", "K", "1/K", "K"};
  const std::vector<double> values = {2, 373.15, 1.2e-5, 293.15};
  // Defaults follow the given inputs in the SI list. They are echoed as default: followed by their
  // assumption text, which is empty for alpha.
  const std::vector<std::string> texts = {"2 m", "100 °C", "default: ",
                                          "default: the reference temperature is 20 °C"};
  ASSERT_EQ(o.echoed_inputs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(o.si[i].name, names[i]);
    EXPECT_NEAR(o.si[i].value, values[i], 1e-12) << names[i];
    EXPECT_EQ(o.echoed_inputs[i].name, names[i]);
    EXPECT_EQ(o.echoed_inputs[i].unit, units[i]);
    EXPECT_NEAR(o.echoed_inputs[i].value, values[i], 1e-12) << names[i];
    EXPECT_EQ(o.echoed_inputs[i].text, texts[i]);
  }
}

// The target's own default is not applied: the reference temperature is computed.
TEST_F(FormulaPathTest, TargetKeepsNoDefault) {
  // The target is found through T0's description regardless of case. As the target, T0 gets no 20
  // °C default and its assumption is absent, while alpha's default still applies. From T0's form:
  // 373.15 - (2.00192 / 2 - 1) / 1.2e-5 = 373.15 - 80 = 293.15 K.
  const SolveOutcome o =
      solve("thermal_expansion", {arg("L", "2.00192 m"), arg("L0", "2 m"), arg("T", "100 °C")},
            "Reference Temperature");
  ASSERT_EQ(o.outcome, "SOLVED") << o.message;
  EXPECT_EQ(o.solved_for, "T0");
  EXPECT_NEAR(*o.value, 293.15, 1e-9);
  EXPECT_EQ(o.assumptions, (std::vector<std::string>{"uniform heating", "default alpha",
                                                     "the situation is: solid body"}));
}

// k = ln(N0 / N) / t = ln 4 / 7200 s (mpmath: 1.9254088348887369706e-4).
TEST_F(FormulaPathTest, RateOfAnExponentialDecay) {
  // N and N0 are passed as bare floats because count is dimensionless; 2 h binds as 7200 s.
  const SolveOutcome o = solve("decay", {arg("N", 25.0), arg("N0", 100.0), arg("t", "2 h")});
  ASSERT_EQ(o.outcome, "SOLVED") << o.message;
  EXPECT_EQ(o.solved_for, "k");
  EXPECT_EQ(o.unit, "1/s");
  EXPECT_EQ(o.phrase, "decay rate");
  ASSERT_TRUE(o.value.has_value());
  // 0x1p-52 is 2⁻⁵², the double epsilon, so the tolerance is four epsilons relative to the
  // expected rate.
  EXPECT_NEAR(*o.value, 1.9254088348887370e-4, 1.9254088348887370e-4 * 4 * 0x1p-52);
}

// Every failure kind of the solver, through the path: code, the whole message, the target and
// the bound quantities.
TEST_F(FormulaPathTest, SolverFailuresAreExplained) {
  const std::string hint = "These inputs cannot all hold at once: check each value and its unit.";
  struct Case {
    const char* key;
    std::vector<EngineArg> args;
    const char* code;
    std::string message;
    const char* solved_for;
    const char* si;
  };
  // Sign checks act twice. A given value that breaks its sign is refused with the caller's own
  // text, such as -5 min. A computed value that breaks it is refused in the kind's unit, rounded
  // to four significant digits: -2 · 3 = -6 m, or ln(100 / 200) / 7200 ≈ -9.627e-05 1/s. Results
  // outside the double range are written as a power of ten: exp(800) ≈ 1e347.4 becomes 1e347. With
  // N0 = -1 that same size is refused for its sign instead.
  const Case cases[] = {
      {"uniform_motion", {arg("d", "10 m"), arg("t", "-5 min")}, "INVALID_INPUT",
       "Uniform motion: travel time (t) must be greater than zero, but it was given as -5 min. "
       "Check this input.",
       "v", "d=10 t=-300"},
      {"decay", {arg("N", "1"), arg("N0", "2"), arg("t", "-1 h")}, "INVALID_INPUT",
       "Exponential decay: time (t) must be zero or more, but it was given as -1 h. Check this "
       "input.",
       "k", "N=1 N0=2 t=-3600"},
      {"uniform_motion", {arg("v", "-2 m/s"), arg("t", "3 s")}, "INVALID_INPUT",
       "Uniform motion: with these inputs, distance travelled (d) would come out as -6 m, which "
       "is impossible: it must be zero or more. " + hint,
       "d", "v=-2 t=3"},
      {"decay", {arg("N", "200"), arg("N0", "100"), arg("t", "2 h")}, "INVALID_INPUT",
       "Exponential decay: with these inputs, decay rate (k) would come out as -9.627e-05 1/s, "
       "which is impossible: it must be greater than zero. " + hint,
       "k", "N=200 N0=100 t=7200"},
      {"square", {arg("A", "-4 m^2")}, "INVALID_INPUT",
       "Square: with these inputs, no real value of side (s) satisfies the formula (it would "
       "need, for example, the square root or logarithm of a negative number, or a division by "
       "zero). " + hint,
       "s", "A=-4"},
      {"square", {arg("A", "9 m^2")}, "AMBIGUOUS",
       "Square: these inputs allow 2 values of side (s): 3 m, -3 m. The formula alone cannot "
       "choose between them; use a capability or a condition that tells them apart.",
       "s", "A=9"},
      {"growth", {arg("N0", "1"), arg("r", "8 1/s"), arg("t", "100 s")}, "OUT_OF_SCOPE",
       "Exponential growth: with these inputs, amount (N) comes out at about 1e347, larger than "
       "the largest number this program can represent (about 1e308).",
       "N", "N0=1 r=8 t=100"},
      // 100 exp(-800): log10 is 2 - 800 / ln 10 = -345.44, written as its floor.
      {"decay", {arg("N0", "100"), arg("k", "1 1/s"), arg("t", "800 s")}, "OUT_OF_SCOPE",
       "Exponential decay: with these inputs, amount left (N) comes out at about 1e-346, smaller "
       "than the smallest number this program can represent (about 1e-308): it is effectively "
       "zero.",
       "N", "N0=100 k=1 t=800"},
      {"continuous_rate", {arg("g", "0.5"), arg("t1", "5 s"), arg("t0", "5 s")}, "OUT_OF_SCOPE",
       "Continuous rate: with these inputs rate (r) cannot be computed reliably: nearly equal "
       "quantities cancel in the formula and no digit of the result survives in double "
       "precision. Check each value and its unit.",
       "r", "g=0.5 t1=5 t0=5"},
      {"growth", {arg("N0", "-1"), arg("r", "8 1/s"), arg("t", "100 s")}, "INVALID_INPUT",
       "Exponential growth: with these inputs, amount (N) would come out at about -1e347, which "
       "is impossible: it must be greater than zero. " + hint,
       "N", "N0=-1 r=8 t=100"},
      // An exact zero is not an underflow: it is refused for its sign.
      {"growth", {arg("N0", "0"), arg("r", "1 1/s"), arg("t", "1 s")}, "INVALID_INPUT",
       "Exponential growth: with these inputs, amount (N) would come out as 0, which is "
       "impossible: it must be greater than zero. " + hint,
       "N", "N0=0 r=1 t=1"},
  };
  // These outcomes keep the solved symbol and the bound SI values, unlike the refusals before
  // solving, but they carry no value, target or relation name.
  for (const Case& c : cases) {
    const SolveOutcome o = solve(c.key, c.args);
    EXPECT_EQ(o.outcome, c.code) << c.message;
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(o.solved_for, c.solved_for) << c.message;
    EXPECT_EQ(si_text(o), c.si) << c.message;
    EXPECT_FALSE(o.value.has_value()) << c.message;
    EXPECT_FALSE(o.target.has_value()) << c.message;
    EXPECT_TRUE(o.name.empty()) << c.message;
  }
}

// g = a - b of nearly equal lengths: the uncertainty is the difference's error bound, about
// 6 ε · 1 m (ε for a, 3 ε for -b, 2 ε for the sum). Relative to g it is 3.0e-4 for g = 4.4e-12
// (3 certain digits), 3.0e-3 for g = 4.4e-13 (2 digits) and 0.05 for g = 2.7e-14 (none).
TEST_F(FormulaPathTest, AnswersWithFewCertainDigitsAreRefused) {
  const std::string advice =
      " Give the inputs with more significant digits, or check that they are not almost equal by "
      "mistake.";
  struct Case {
    const char* b;
    std::string message;
  };
  const Case cases[] = {
      {"0.9999999999956 m",
       "Gap: with these inputs only about 3 significant digits of gap (g) are certain (nearly "
       "equal quantities cancel in the formula): gap ≈ 4.4e-12 m." + advice},
      {"0.99999999999956 m",
       "Gap: with these inputs only about 2 significant digits of gap (g) are certain (nearly "
       "equal quantities cancel in the formula): gap ≈ 4.4e-13 m." + advice},
      {"0.9999999999999734 m",
       "Gap: with these inputs gap (g) cannot be computed reliably: nearly equal quantities "
       "cancel in the formula." + advice},
  };
  // While some digits remain certain, the message counts them; when none remain it uses the cannot
  // be computed reliably wording. Both forms end with the advice and come back as OUT_OF_SCOPE
  // with both inputs still bound.
  for (const Case& c : cases) {
    const SolveOutcome o = solve("gap", {arg("a", "1 m"), arg("b", c.b)});
    EXPECT_EQ(o.outcome, "OUT_OF_SCOPE") << c.b;
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(o.solved_for, "g");
    EXPECT_FALSE(o.value.has_value());
    EXPECT_EQ(o.si.size(), 2u);
  }
  // Far enough apart, the same difference is answered.
  const SolveOutcome fine = solve("gap", {arg("a", "1 m"), arg("b", "0.25 m")});
  // 1 - 0.25 = 0.75 is exact in doubles, so equality is tested without tolerance.
  EXPECT_EQ(fine.outcome, "SOLVED");
  EXPECT_EQ(fine.value, 0.75);
}

// Without consistent dimensions nothing is answered as solved: the record is complete but has
// no value and no message.
TEST_F(FormulaPathTest, UncheckedDimensionsNeverSolve) {
  // x = 3 m binds and y becomes the target, yet the outcome is INTERNAL_ERROR with no value and an
  // empty message, while the rest of the record is filled in.
  const SolveOutcome o = solve("unchecked", {arg("x", "3 m")});
  EXPECT_EQ(o.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(o.message, "");
  EXPECT_FALSE(o.value.has_value());
  EXPECT_EQ(o.unit, "m");
  EXPECT_EQ(o.solved_for, "y");
  EXPECT_EQ(o.target, "y");
  EXPECT_EQ(si_text(o), "x=3");
  EXPECT_EQ(o.phrase, "length");
  EXPECT_EQ(o.assumptions, std::vector<std::string>{"rigid"});
  EXPECT_EQ(o.name, "Unchecked");
  EXPECT_EQ(o.equation, "y = 2 x");
  ASSERT_EQ(o.echoed_inputs.size(), 1u);
  EXPECT_EQ(o.echoed_inputs[0].text, "3 m");
}

TEST(FormulaNames, SymbolsAreResolvedByNameKindRoleLabelAndDescription) {
  const ModelPack pack = test::relation_pack(
      R"({"key": "r", "order": ["a", "b", "c", "d"], "forms": {}, "residual_terms": [],
          "residual_bounded": [],
          "symbols": {"a": {"kind": "length"}, "b": {"kind": "time", "desc": "Travel Time"},
                      "c": {"kind": "velocity", "role": "initial"},
                      "d": {"kind": "velocity", "role": "final", "desc": "speed"}}})",
      "{}", R"({"speed": ["velocity", "initial"], "top speed": ["velocity", "peak"]})");
  ASSERT_EQ(pack.relations.size(), 1u);
  const std::vector<RelationSymbol>& symbols = pack.relations[0].symbols;
  struct Case {
    const char* text;
    const char* expected;  // empty: nothing
  };
  // A symbol is found by its name, its kind, kind/role, a label or its description, regardless of
  // case, with an underscore read as a space; " Length\t" still finds a. A kind finds nothing when
  // it fits two symbols, as velocity does with c and d. An empty role after the slash, or the role
  // plain, matches a symbol with no role. Speed finds c through its label, even though d's
  // description is speed, and a doubled space inside travel time finds nothing.
  const Case cases[] = {
      {"a", "a"},          {"length", "a"},           {" Length\t", "a"},
      {"LENGTH", "a"},     {"length/plain", "a"},     {"length/", "a"},
      {"velocity/initial", "c"}, {"velocity/", ""},   {"velocity/final ", ""},
      {"velocity", ""},    {"time", "b"},             {"travel time", "b"},
      {"Travel_Time", "b"}, {"travel  time", ""},     {"Speed", "c"},
      // The label names a role nobody has: any role of its kind, here two of them.
      {"top speed", ""},   {"nothing", ""},           {"", ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = resolve_symbol(symbols, pack, c.text);
    EXPECT_EQ(got.value_or(""), c.expected) << "'" << c.text << "'";
  }
}

// Two symbols of one kind and role: neither the kind nor kind/role designates one, but a
// description does, unless a label claims the word.
TEST(FormulaNames, SharedKindFallsBackToTheDescription) {
  // p and q share kind length and have no role, so neither length nor length/plain picks one; q's
  // description LENGTH then decides length. Once a label claims the word length, pointing at
  // length/plain, the same word finds nothing.
  const std::string relation = R"({"key": "r", "order": ["p", "q"], "forms": {},
      "residual_terms": [], "residual_bounded": [],
      "symbols": {"p": {"kind": "length"}, "q": {"kind": "length", "desc": "LENGTH"}}})";
  const ModelPack plain = test::relation_pack(relation);
  const ModelPack labelled =
      test::relation_pack(relation, "{}", R"({"length": ["length", "plain"]})");
  ASSERT_EQ(plain.relations.size(), 1u);
  ASSERT_EQ(labelled.relations.size(), 1u);
  EXPECT_EQ(resolve_symbol(plain.relations[0].symbols, plain, "length/plain"), std::nullopt);
  EXPECT_EQ(resolve_symbol(plain.relations[0].symbols, plain, "length"), "q");
  EXPECT_EQ(resolve_symbol(labelled.relations[0].symbols, labelled, "length"), std::nullopt);
}

// check_plausibility turns one SolveFailure into its message, without the relation name that the
// solve path puts in front. A symbol with no description is named by its kind with underscores as
// spaces, such as wave height or unknown kind. Values carry the kind's unit, which is left out for
// count and for an undeclared kind.
TEST(FormulaTexts, FailuresAreExplainedInTheQuantitysWords) {
  const ModelPack pack = test::relation_pack(
      R"({"key": "r", "order": ["h", "n", "w"], "forms": {}, "residual_terms": [],
          "residual_bounded": [],
          "symbols": {"h": {"kind": "wave_height", "sign": "positive"},
                      "n": {"kind": "count", "sign": "nonnegative", "desc": "number of waves"},
                      "w": {"kind": "unknown_kind"}}})",
      R"({"wave_height": {"dim": ["0", "1"], "unit": "m"}, "count": {"dim": [], "unit": "1"}})");
  ASSERT_EQ(pack.relations.size(), 1u);
  const std::vector<RelationSymbol>& symbols = pack.relations[0].symbols;
  // Texts as the caller typed them, keyed by symbol; a given-sign failure quotes the text when one
  // exists.
  const GivenTexts given{{"h", "-2 ft"}};
  const std::string hint = "These inputs cannot all hold at once: check each value and its unit.";

  auto failure = [](SolveFailureKind kind, const char* name) {
    SolveFailure f;
    f.kind = kind;
    f.name = name;
    return f;
  };
  struct Case {
    SolveFailure failure;
    std::string expected;
  };
  // -2 ft binds as -0.6096 m, but the message shows the typed text from given. n has no given
  // text, so its bare value -2.5 appears.
  SolveFailure given_h = failure(SolveFailureKind::GivenSign, "h");
  given_h.value = -0.6096;
  SolveFailure bare_n = failure(SolveFailureKind::GivenSign, "n");
  bare_n.value = -2.5;
  // Only the first value is reported, rounded to four significant digits: -1234.5678 becomes -1235
  // m.
  SolveFailure rejected = failure(SolveFailureKind::TargetSign, "h");
  rejected.values = {-1234.5678, 3};
  // Every value is listed in order, and 1e-7 is written as 1e-07.
  SolveFailure several = failure(SolveFailureKind::SeveralValues, "n");
  several.values = {1, 2.5, 1e-7};
  // magnitude is a base-10 logarithm and the message shows its floor: 347.43 gives 1e347, -309.6
  // gives 1e-310 and -0.5 gives 1e-1. A positive magnitude reads as too large, a negative one as
  // too small.
  SolveFailure large = failure(SolveFailureKind::OutOfRange, "h");
  large.magnitude = 347.43;
  SolveFailure small = failure(SolveFailureKind::OutOfRange, "h");
  small.magnitude = -309.6;
  SolveFailure small_count = failure(SolveFailureKind::OutOfRange, "n");
  small_count.magnitude = -0.5;
  SolveFailure impossible = failure(SolveFailureKind::ImpossibleRange, "h");
  // sign goes in front of the power: -1 with 400.9 gives -1e400. w has no declared sign, so the
  // requirement reads it must be valid.
  impossible.sign = -1;
  impossible.magnitude = 400.9;
  SolveFailure impossible_any = failure(SolveFailureKind::ImpossibleRange, "w");
  impossible_any.sign = 1;
  impossible_any.magnitude = 308;

  const Case cases[] = {
      {given_h,
       "wave height (h) must be greater than zero, but it was given as -2 ft. Check this input."},
      {bare_n, "number of waves (n) must be zero or more, but it was given as -2.5. Check this "
               "input."},
      {rejected, "with these inputs, wave height (h) would come out as -1235 m, which is "
                 "impossible: it must be greater than zero. " + hint},
      {failure(SolveFailureKind::NoRealValue, "w"),
       "with these inputs, no real value of unknown kind (w) satisfies the formula (it would "
       "need, for example, the square root or logarithm of a negative number, or a division by "
       "zero). " + hint},
      {several, "these inputs allow 3 values of number of waves (n): 1, 2.5, 1e-07. The formula "
                "alone cannot choose between them; use a capability or a condition that tells "
                "them apart."},
      {large, "with these inputs, wave height (h) comes out at about 1e347 m, larger than the "
              "largest number this program can represent (about 1e308)."},
      {small, "with these inputs, wave height (h) comes out at about 1e-310 m, smaller than the "
              "smallest number this program can represent (about 1e-308): it is effectively "
              "zero."},
      {small_count, "with these inputs, number of waves (n) comes out at about 1e-1, smaller "
                    "than the smallest number this program can represent (about 1e-308): it is "
                    "effectively zero."},
      {failure(SolveFailureKind::Cancellation, "n"),
       "with these inputs number of waves (n) cannot be computed reliably: nearly equal "
       "quantities cancel in the formula and no digit of the result survives in double "
       "precision. Check each value and its unit."},
      {impossible, "with these inputs, wave height (h) would come out at about -1e400 m, which "
                   "is impossible: it must be greater than zero. " + hint},
      {impossible_any, "with these inputs, unknown kind (w) would come out at about 1e308, which "
                       "is impossible: it must be valid. " + hint},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_plausibility(symbols, pack, given, c.failure), c.expected);
}

}  // namespace
}  // namespace zu
