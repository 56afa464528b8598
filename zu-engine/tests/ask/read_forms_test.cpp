// Reading documented questions: value places, ambiguity, confirmation by checks, and formulas.
#include "ask/read_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_test_util.h"
#include "engine/pack.h"

namespace zu {
namespace {

using test::json;
using test::shown;
using test::trimmed;
using Strings = std::vector<std::string>;

// One slot as "name@position:Reading" or "name=fixed JSON".
std::string describe(const FormSlot& slot) {
  // A fixed slot prints its value as JSON, e.g. "x=58.0".
  if (const auto* f = std::get_if<FormSlot::Fixed>(&slot.source)) {
    return slot.name + "=" + json_write(f->value);
  }
  // Any slot that is not Fixed is Bound, so std::get cannot throw here. position is the index of
  // the token holding the value.
  const auto& b = std::get<FormSlot::Bound>(slot.source);
  const std::string at = slot.name + "@" + std::to_string(b.position) + ":";
  // Each SlotReading alternative maps to a short tag. The final branch takes the one remaining
  // alternative, which carries a bracketed flag: "text []" when the form's text kept its brackets.
  return std::visit(
      [&](const auto& r) -> std::string {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, SlotReading::Plain>) {
          return at + (r.integer ? "int" : "plain");
        } else if constexpr (std::is_same_v<R, SlotReading::Percent>) {
          return at + "percent";
        } else if constexpr (std::is_same_v<R, SlotReading::UnitText>) {
          // A negated unit reading is tagged "-unit". For example, "cover 3 km back" with d at
          // -3000 m reads "d@1:-unit km".
          return at + (r.negated ? "-unit " : "unit ") + r.unit;
        } else if constexpr (std::is_same_v<R, SlotReading::Scaled>) {
          return at + "scaled " + r.unit;
        } else if constexpr (std::is_same_v<R, SlotReading::ListElement>) {
          // The index counts elements within the list. In "lags [1, 2, 3]" with k = 2 the value
          // sits at element 1, giving "item 1 int".
          return at + "item " + std::to_string(r.index) + (r.integer ? " int" : "");
        } else if constexpr (std::is_same_v<R, SlotReading::WholeList>) {
          return at + "list";
        } else {
          return at + (r.bracketed ? "text []" : "text");
        }
      },
      b.reading.data);
}

// Slots are listed in dq.slots order, and every expected vector in these tests depends on that
// order.
Strings slots_of(const DocumentedQuestion& dq) {
  Strings out;
  for (const FormSlot& s : dq.slots) out.push_back(describe(s));
  return out;
}

// A SOLVED form of key "k": the question, its inputs and checks written as
// {question, changed inputs}; each check's inputs are the form's with the changes applied.
JsonValue solved(const std::string& q, const std::string& inputs,
                 const std::vector<std::pair<std::string, std::string>>& checks,
                 bool with_checks = true) {
  JsonValue form = JsonValue::object();
  form.append("q", JsonValue::string(q));
  form.append("outcome", JsonValue::string("SOLVED"));
  form.append("key", JsonValue::string("k"));
  form.append("inputs", json(inputs));
  // Without checks the form has no "checks" member at all. This differs from an empty list: a
  // missing list keeps unambiguous places bound, while an empty one confirms nothing, as
  // ChecksThatRefuteOrSayNothing shows.
  if (!with_checks) return form;
  JsonValue list = JsonValue::array();
  for (const auto& [cq, changes] : checks) {
    // Each check starts from a fresh parse of the form's inputs. A change replaces the last member
    // of its key or is appended. For example, {"mu": 50, "phi": 0.7} with change {"mu": 40}
    // becomes {"mu": 40, "phi": 0.7}.
    JsonValue in = json(inputs);
    const JsonValue changed = json(changes);
    for (const JsonMember& change : changed.members()) {
      if (JsonValue* old = in.find_last(change.key)) *old = change.value;
      else in.append(change.key, change.value);
    }
    JsonValue check = JsonValue::object();
    check.append("q", JsonValue::string(cq));
    check.append("inputs", std::move(in));
    list.push(std::move(check));
  }
  form.append("checks", std::move(list));
  return form;
}

// EXPECT rather than ASSERT: a failed read records a failure and returns an empty
// DocumentedQuestion, so the caller's comparisons still run and report.
DocumentedQuestion read(const ModelPack& pack, const JsonValue& form) {
  std::optional<DocumentedQuestion> dq = read_forms(pack, form);
  EXPECT_TRUE(dq.has_value()) << json_write(form);
  return dq ? std::move(*dq) : DocumentedQuestion();
}

const std::string kAr1 =
    "Forecast 3 steps ahead for an AR(1) process with mean 50, phi = 0.7 and last value 58.";

// Each check changes one number and one input, confirming the places of h, mu and phi in turn. x
// is changed by no check, so it stays fixed.
TEST(ReadForms, ChecksConfirmValuePlaces) {
  const ModelPack pack = test::fresh_pack();
  const DocumentedQuestion dq = read(
      pack, solved(kAr1, R"({"h": 3, "mu": 50.0, "phi": 0.7, "x": 58.0})",
                   {{"Forecast 5 steps ahead for an AR(1) process with mean 50, phi = 0.7 and "
                     "last value 58.",
                     R"({"h": 5})"},
                    {"Forecast 3 steps ahead for an AR(1) process with mean 40, phi = 0.7 and "
                     "last value 58.",
                     R"({"mu": 40.0})"},
                    {"Forecast 3 steps ahead for an AR(1) process with mean 50, phi = 0.45 and "
                     "last value 58.",
                     R"({"phi": 0.45})"}}));
  EXPECT_EQ(dq.outcome, "SOLVED");
  EXPECT_EQ(dq.key, "k");
  EXPECT_FALSE(dq.target.has_value());
  // The 1 of AR(1) binds nothing; x, which no check changes, keeps the form's value.
  EXPECT_EQ(slots_of(dq), (Strings{"h@1:int", "mu@13:plain", "phi@17:plain", "x=58.0"}));

  const std::optional<std::vector<EngineArg>> args = match_form(
      dq, trimmed("Forecast 8 steps ahead for an AR(1) process with mean 12.5, phi = -0.2 and "
                  "last value 58."));
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(shown(*args), (Strings{"h=8", "mu=12.5", "phi=-0.2", "x=58.0"}));
  // Tokens outside the bound slots must repeat exactly. "last value 60" differs where x is fixed
  // at 58.0, so no arguments come back.
  EXPECT_FALSE(match_form(dq, trimmed("Forecast 8 steps ahead for an AR(1) process with mean 50, "
                                      "phi = 0.7 and last value 60.")));
}

// An input is bound only when its value stands at exactly one token that no other input shares. In
// "mean 5 and 7 or 7", mu binds at 5 while x, whose 7 appears twice, stays fixed.
TEST(ReadForms, AmbiguousPlacesStayFixed) {
  const ModelPack pack = test::fresh_pack();
  struct Case {
    std::string q;
    std::string inputs;
    Strings slots;
  };
  const std::vector<Case> cases = {
      // The same number at two places.
      {"lag 2 of 2 series", R"({"k": 2})", {"k=2"}},
      // Two inputs with the same value at one place.
      {"mean 5 now", R"({"mu": 5.0, "x": 5.0})", {"mu=5.0", "x=5.0"}},
      // One input at one place, another input whose value is written twice.
      {"mean 5 and 7 or 7", R"({"mu": 5.0, "x": 7.0})", {"mu@1:plain", "x=7.0"}},
      // A number after "^" is an exponent, never a value place; the other 3 is then alone.
      {"10^3 steps then 3 more", R"({"h": 3})", {"h@5:int"}},
      // A value that stands nowhere.
      {"mean 5 now", R"({"mu": 6.0})", {"mu=6.0"}},
  };
  for (const Case& c : cases) {
    // Without "checks" the unambiguous places are kept as they are.
    EXPECT_EQ(slots_of(read(pack, solved(c.q, c.inputs, {}, false))), c.slots) << c.q;
  }
}

// Each check changes one number, so the reading is what maps the written number onto the input. "5
// %" gives 0.05. "36 km/h" gives 10.0, since 36 / 3.6 = 10. The string "36 km/h" keeps its unit
// text. Parentheses with a numeric array give the whole list.
TEST(ReadForms, ReadingsOfNumbersUnitsAndLists) {
  const ModelPack pack = test::fresh_pack();
  struct Case {
    std::string q;
    std::string inputs;
    std::string check_q;
    std::string check_change;
    Strings slots;
  };
  const std::vector<Case> cases = {
      {"rate 5 % now", R"({"p": 0.05})", "rate 7 % now", R"({"p": 0.07})", {"p@1:percent"}},
      {"speed 36 km/h now", R"({"v": 10.0})", "speed 72 km/h now", R"({"v": 20.0})",
       {"v@1:scaled km/h"}},
      {"speed 36 km/h now", R"({"v": "36 km/h"})", "speed 72 km/h now", R"({"v": "72 km/h"})",
       {"v@1:unit km/h"}},
      {"lags [1, 2, 3] now", R"({"k": 2})", "lags [1, 4, 3] now", R"({"k": 4})",
       {"k@1:item 1 int"}},
      {"mean of [0.5, 0.2]", R"({"x": "[0.5, 0.2]"})", "mean of [1, 2, 3]",
       R"({"x": "[1, 2, 3]"})", {"x@2:text []"}},
      {"mean of [0.5, 0.2]", R"({"x": "0.5, 0.2"})", "mean of [1, 2, 3]", R"({"x": "1, 2, 3"})",
       {"x@2:text"}},
      {"mean of (0.5, 0.2)", R"({"x": [0.5, 0.2]})", "mean of (1, 2, 3)", R"({"x": [1, 2, 3]})",
       {"x@2:list"}},
  };
  for (const Case& c : cases) {
    const DocumentedQuestion dq =
        read(pack, solved(c.q, c.inputs, {{c.check_q, c.check_change}}));
    EXPECT_EQ(slots_of(dq), c.slots) << c.q;
  }
}

TEST(ReadForms, UnitAfterABoundNumberMustRepeat) {
  const ModelPack pack = test::fresh_pack();
  const DocumentedQuestion dq =
      read(pack, solved("speed 36 km/h now", R"({"v": "36 km/h"})",
                        {{"speed 72 km/h now", R"({"v": "72 km/h"})"}}));
  // The mask has one entry per token, true for the three tokens after the bound number. So a
  // matched question must repeat that unit while its number may change.
  EXPECT_EQ(dq.unit_mask, (std::vector<bool>{false, false, true, true, true, false}));
  const auto args = match_form(dq, trimmed("speed 50 km/h now"));
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(shown(*args), Strings{"v=\"50 km/h\""});
  // "mi/h" differs inside the masked unit tokens, so the match fails even though 50 would fit the
  // slot.
  EXPECT_FALSE(match_form(dq, trimmed("speed 50 mi/h now")));
}

// A check confirms a place only when its question differs from the form's in that one token and
// the number read there lands within 1e-6 of the changed input. A check whose changed input sits
// elsewhere refutes, and any refuted place falls back to a fixed value.
TEST(ReadForms, ChecksThatRefuteOrSayNothing) {
  const ModelPack pack = test::fresh_pack();
  const std::string q = "mean 50 and phi 0.7";
  const std::string in = R"({"mu": 50.0, "phi": 0.7})";
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, std::string>> checks;
    Strings slots;
  };
  const std::vector<Case> cases = {
      {"both confirmed", {{"mean 40 and phi 0.7", R"({"mu": 40.0})"},
                          {"mean 50 and phi 0.1", R"({"phi": 0.1})"}},
       {"mu@1:plain", "phi@4:plain"}},
      {"one more token says nothing", {{"mean 40 and phi 0.7 now", R"({"mu": 40.0})"}},
       {"mu=50.0", "phi=0.7"}},
      {"two places differ says nothing", {{"mean 40 and phi 0.1", R"({"mu": 40.0, "phi": 0.1})"}},
       {"mu=50.0", "phi=0.7"}},
      {"a check at mu's place that changes phi refutes mu",
       {{"mean 40 and phi 0.7", R"({"phi": 0.1})"}, {"mean 40 and phi 0.7", R"({"mu": 40.0})"}},
       {"mu=50.0", "phi=0.7"}},
      {"a value read more than 1e-6 away refutes",
       {{"mean 41 and phi 0.7", R"({"mu": 40.0})"}, {"mean 50 and phi 0.1", R"({"phi": 0.1})"}},
       {"mu=50.0", "phi@4:plain"}},
      {"within 1e-6 confirms",
       {{"mean 40.00001 and phi 0.7", R"({"mu": 40.0})"}},
       {"mu@1:plain", "phi=0.7"}},
      {"confirmed once, refuted once: dropped",
       {{"mean 40 and phi 0.7", R"({"mu": 40.0})"}, {"mean 30 and phi 0.7", R"({"mu": 31.0})"}},
       {"mu=50.0", "phi=0.7"}},
      {"an empty list of checks confirms nothing", {}, {"mu=50.0", "phi=0.7"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slots_of(read(pack, solved(q, in, c.checks))), c.slots) << c.what;
  }
}

// A non-SOLVED outcome keeps the outcome and the trimmed tokens but clears the key, the slots and
// the target.
TEST(ReadForms, OutcomesOtherThanSolvedAndUnusableEntries) {
  const ModelPack pack = test::fresh_pack();
  const DocumentedQuestion invalid = read(
      pack, json(R"({"q": "Compute the AR(1) forecast with phi = 1.3.", "outcome": "INVALID_INPUT",
                     "key": "k", "inputs": {"phi": 1.3}, "target": "forecast"})"));
  EXPECT_EQ(invalid.outcome, "INVALID_INPUT");
  EXPECT_EQ(invalid.key, "");
  EXPECT_TRUE(invalid.slots.empty());
  EXPECT_FALSE(invalid.target.has_value());
  EXPECT_EQ(invalid.tokens.size(), 9u);  // "Compute", "the" and the full stop trimmed
  EXPECT_EQ(invalid.unit_mask.size(), 9u);

  // A form holding only "q" still reads, with an empty outcome.
  EXPECT_EQ(read(pack, json(R"({"q": "anything"})")).outcome, "");

  const DocumentedQuestion target = read(
      pack, json(R"({"q": "x 1", "outcome": "SOLVED", "key": "k", "inputs": {}, "target": "v"})"));
  EXPECT_EQ(target.target, std::optional<std::string>("v"));

  // Each of these is rejected outright: a non-string q, a missing or empty key, inputs that are
  // not an object, or a form that is not an object.
  for (const char* bad : {R"({"q": 5, "outcome": "NEEDS_INPUT"})",
                          R"({"q": "x 1", "outcome": "SOLVED", "inputs": {"x": 1}})",
                          R"({"q": "x 1", "outcome": "SOLVED", "key": "", "inputs": {"x": 1}})",
                          R"({"q": "x 1", "outcome": "SOLVED", "key": "k", "inputs": [1]})",
                          R"("just text")"}) {
    EXPECT_FALSE(read_forms(pack, json(bad)).has_value()) << bad;
  }
}

// Checks that are not objects, or whose q is not a string, or whose inputs are not an object, are
// passed over. The good check placed after them still confirms mu.
TEST(ReadForms, MalformedChecksAreSkipped) {
  const ModelPack pack = test::fresh_pack();
  JsonValue form = solved("mean 50 now", R"({"mu": 50.0})", {{"mean 40 now", R"({"mu": 40.0})"}});
  JsonValue& checks = *form.find_last("checks");
  JsonArray items = {json("5"), json(R"({"q": 3, "inputs": {}})"),
                     json(R"({"q": "mean 60 now", "inputs": 7})")};
  for (JsonValue& c : checks.items()) items.push_back(c);
  checks = JsonValue::array(std::move(items));
  EXPECT_EQ(slots_of(read(pack, form)), Strings{"mu@1:plain"});
}

// A pack with one formula, distance over time, and the kinds of its symbols.
ModelPack formula_pack() {
  ModelPack pack = test::fresh_pack();
  Kind length{"length", "m", {}, false};
  length.dims[units::Dim::Length] = {1, 1};
  Kind time{"time", "s", {}, false};
  time.dims[units::Dim::Time] = {1, 1};
  Kind temperature{"temperature", "K", {}, false};
  temperature.dims[units::Dim::Temperature] = {1, 1};
  // The copy differs only in being a difference, so 5 °C of change reads as 5 in base units while
  // a temperature of 20 °C reads as 293.15.
  Kind temperature_change = temperature;
  temperature_change.difference = true;
  pack.kinds.emplace("length", length);
  pack.kinds.emplace("time", time);
  pack.kinds.emplace("temperature", temperature);
  pack.kinds.emplace("temperature_change", temperature_change);
  // A ratio's unit "1" is dimensionless, which describe shows as "unit " with nothing after it.
  pack.kinds.emplace("ratio", Kind{"ratio", "1", {}, false});
  // The relation's key "travel" is the key that formula_form writes into every form. z's kind is
  // absent from pack.kinds.
  Relation r;
  r.key = "travel";
  for (const auto& [name, kind] : std::vector<std::pair<std::string, std::string>>{
           {"d", "length"}, {"t", "time"}, {"T", "temperature"}, {"dT", "temperature_change"},
           {"f", "ratio"}, {"z", "unknown_kind"}}) {
    RelationSymbol s;
    s.name = name;
    s.kind = kind;
    r.symbols.push_back(s);
  }
  pack.relations.push_back(r);
  return pack;
}

// q is spliced into the JSON text unescaped, so it must hold no quote or backslash.
JsonValue formula_form(const std::string& q, const std::string& inputs) {
  return json(R"({"q": ")" + q + R"(", "outcome": "SOLVED", "key": "travel", "inputs": )" +
              inputs + "}");
}

// Values are compared in base units. 3 km matches 3000 and 20 min matches 1200, so both bind with
// their written unit. A bare "3" carries no length unit, so d stays fixed at 3.0.
TEST(ReadForms, FormulaValuesInBaseUnits) {
  const ModelPack pack = formula_pack();
  struct Case {
    std::string q;
    std::string inputs;
    Strings slots;
  };
  const std::vector<Case> cases = {
      {"cover 3 km in 20 min", R"({"d": {"si": 3000}, "t": {"si": 1200}})",
       {"d@1:unit km", "t@4:unit min"}},
      {"cover 3 km back", R"({"d": {"si": -3000}})", {"d@1:-unit km"}},
      {"warm to 20 \u00B0C by 5 \u00B0C", R"({"T": {"si": 293.15}, "dT": {"si": 5}})",
       {"T@2:unit \u00B0C", "dT@6:unit \u00B0C"}},
      {"a ratio of 0.5 now", R"({"f": {"si": 0.5}})", {"f@3:unit "}},
      // A length needs a length unit; a symbol of an unknown kind never binds.
      {"cover 3 in 20 min", R"({"d": {"si": 3}, "t": {"si": 1200}})", {"d=3.0", "t@3:unit min"}},
      {"cover 3 now", R"({"z": {"si": 3}})", {"z=3.0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slots_of(read(pack, formula_form(c.q, c.inputs))), c.slots) << c.q;
  }
  // An unplaced formula input needs its value in base units.
  EXPECT_FALSE(read_forms(pack, formula_form("cover 3 km", R"({"d": 3000})")).has_value());

  const DocumentedQuestion dq =
      read(pack, formula_form("cover 3 km back", R"({"d": {"si": -3000}})"));
  // The negated reading flips the written sign: "-2 km back" yields d as "2 km".
  const auto args = match_form(dq, trimmed("cover -2 km back"));
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(shown(*args), Strings{"d=\"2 km\""});
}

TEST(ReadForms, FormulaChecksCompareBaseValues) {
  const ModelPack pack = formula_pack();
  JsonValue form =
      formula_form("cover 3 km in 20 min", R"({"d": {"si": 3000}, "t": {"si": 1200}})");
  form.append("checks", json(R"([
      {"q": "cover 4 km in 20 min", "inputs": {"d": {"si": 4000}, "t": {"si": 1200}}},
      {"q": "cover 3 km in 30 min", "inputs": {"d": {"si": 3000}, "t": {"si": 1200.5}}}])"));
  // The first check moves 3 km to 4 km, matching 4000, and confirms d. The second reads 30 min as
  // 1800 s against t = 1200.5, which refutes t, so t stays fixed at 1200.0.
  EXPECT_EQ(slots_of(read(pack, form)), (Strings{"d@1:unit km", "t=1200.0"}));
}

}  // namespace
}  // namespace zu
