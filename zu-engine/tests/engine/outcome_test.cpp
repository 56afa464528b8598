// Outcome builders: their codes, exact messages, and which fields each one fills.
#include "engine/outcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/pack.h"

namespace zu {
namespace {

// The exact text that internal_error_outcome must produce, compared whole so any change in wording
// fails the test.
constexpr const char* kInternalError =
    "Internal error: this is a defect in the engine, not a property of your question. Please "
    "report it with the question.";
// The message solved_outcome gives when the residual check rejects a result; the residual cases
// below compare against it.
constexpr const char* kFailedChecks =
    "I computed a value but it did not pass the checks, so I am not showing it.";

// Calls value() without checking the parse result, so it is only given literals that are valid
// JSON.
JsonValue parse(const std::string& text) { return json_parse(text).value(); }

// A pack with the kinds "number" (unit "1"), "flow_rate" (unit "m^3/s") and "ratio" (unit "1"),
// and one procedure whose primary output is its second.
ModelPack test_pack() {
  // The kinds "number" and "ratio" both declare the unit "1", which lets the unit_of_kind test
  // show that the name "number" is treated specially. The output "mystery" names an undeclared
  // kind, and "q" is the primary even though it comes second, so the tests can tell the first
  // output apart from the primary.
  OrMessage<ModelPack> r = load_pack(R"({"relations": [],
      "kinds": {"number": {"unit": "1"}, "flow_rate": {"unit": "m^3/s"}, "ratio": {"unit": "1"}},
      "procedures": [{"key": "flow", "name": "Pipe flow", "method": "continuity",
        "primary": "q", "assumptions": ["steady", "incompressible"],
        "inputs": [{"symbol": "a", "kind": "flow_rate"}, {"symbol": "n", "kind": "number"},
                   {"symbol": "mode", "kind": "number", "type": "choice"},
                   {"symbol": "label", "type": "text"}],
        "outputs": [{"symbol": "share", "kind": "ratio", "meaning": "the share carried"},
                    {"symbol": "q", "kind": "flow_rate", "meaning": "the flow"},
                    {"symbol": "mystery", "kind": "no_such_kind"}]}]})");
  EXPECT_TRUE(r.ok()) << r.message();
  return std::move(r).value();
}

// Covers only the fields that a message outcome leaves unset; each caller checks solved_for and si
// itself, because invalid_input_outcome fills those two.
void expect_message_only(const SolveOutcome& o) {
  EXPECT_FALSE(o.value.has_value());
  EXPECT_FALSE(o.unit.has_value());
  EXPECT_FALSE(o.target.has_value());
  EXPECT_TRUE(o.values.empty());
  EXPECT_TRUE(o.assumptions.empty());
  EXPECT_TRUE(o.echoed_inputs.empty());
  EXPECT_EQ(o.phrase, "");
  EXPECT_EQ(o.name, "");
  EXPECT_EQ(o.equation, "");
}

TEST(OutcomeCodes, Texts) {
  EXPECT_EQ(outcome_code_text(OutcomeCode::Solved), "SOLVED");
  EXPECT_EQ(outcome_code_text(OutcomeCode::NeedsInput), "NEEDS_INPUT");
  EXPECT_EQ(outcome_code_text(OutcomeCode::InvalidInput), "INVALID_INPUT");
  EXPECT_EQ(outcome_code_text(OutcomeCode::InternalError), "INTERNAL_ERROR");
  EXPECT_EQ(outcome_code_text(OutcomeCode::OutOfScope), "OUT_OF_SCOPE");
  EXPECT_EQ(outcome_code_text(OutcomeCode::Ambiguous), "AMBIGUOUS");
  EXPECT_EQ(outcome_code_text(OutcomeCode::UnrecognizedFormat), "UNRECOGNIZED_FORMAT");
}

TEST(OutcomeBuilders, MessageOnly) {
  const SolveOutcome o = outcome_with_message(OutcomeCode::NeedsInput, "flow needs a");
  EXPECT_EQ(o.outcome, "NEEDS_INPUT");
  EXPECT_EQ(o.message, "flow needs a");
  EXPECT_FALSE(o.solved_for.has_value());
  EXPECT_TRUE(o.si.empty());
  expect_message_only(o);
}

TEST(OutcomeBuilders, InternalError) {
  const SolveOutcome o = internal_error_outcome();
  EXPECT_EQ(o.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(o.message, kInternalError);
  EXPECT_FALSE(o.solved_for.has_value());
  expect_message_only(o);
}

TEST(OutcomeBuilders, InvalidInputOfABoundProcedure) {
  Procedure sma;
  sma.name = "Simple moving average";
  sma.primary = "sma";
  // These entries are expected back in the outcome unchanged and in the same order, so the test
  // checks the second one, "w".
  const std::vector<SiEntry> si = {{"k", 3.0}, {"w", 0.5}};
  const SolveOutcome o =
      invalid_input_outcome(sma, si, "the window k must not exceed the number of values");
  EXPECT_EQ(o.outcome, "INVALID_INPUT");
  // The message is built as the procedure name, then ": ", then the reason, then a closing full
  // stop.
  EXPECT_EQ(o.message,
            "Simple moving average: the window k must not exceed the number of values.");
  // solved_for takes the procedure's primary, here "sma".
  EXPECT_EQ(o.solved_for, "sma");
  ASSERT_EQ(o.si.size(), 2u);
  EXPECT_EQ(o.si[1].name, "w");
  EXPECT_EQ(o.si[1].value, 0.5);
  expect_message_only(o);
}

TEST(OutcomeBuilders, UnitReadErrorShowsTheKindInWordsAndItsUnitAsDeclared) {
  const ModelPack pack = test_pack();
  // The raw text keeps its quotes. The kind "flow_rate" is written with a space ("flow rate"), and
  // its declared unit is used in the example.
  const SolveOutcome o = unit_read_error("a", "'3 parsecs'", pack.kinds.at("flow_rate"));
  EXPECT_EQ(o.outcome, "INVALID_INPUT");
  EXPECT_EQ(o.message,
            "cannot read a='3 parsecs': give a number and a unit of flow rate (e.g. '3 m^3/s').");
  EXPECT_FALSE(o.solved_for.has_value());
  expect_message_only(o);
}

TEST(OutcomeBuilders, UnitOfKind) {
  const ModelPack pack = test_pack();
  // "ratio" has the same declared unit and still gives "1", so the empty result depends on the
  // kind name "number". The lookup is case-sensitive, and unknown or empty names give "".
  EXPECT_EQ(unit_of_kind(pack, "number"), "");  // even though the pack gives it the unit "1"
  EXPECT_EQ(unit_of_kind(pack, "ratio"), "1");
  EXPECT_EQ(unit_of_kind(pack, "flow_rate"), "m^3/s");
  EXPECT_EQ(unit_of_kind(pack, "Flow_rate"), "");
  EXPECT_EQ(unit_of_kind(pack, ""), "");
}

TEST(OutcomeBuilders, OutputsKeepTheCallsOrderWithDeclaredUnits) {
  const ModelPack pack = test_pack();
  // "extra" is not a declared output, and "mystery" is declared with a kind the pack lacks; both
  // end up with an empty unit.
  std::vector<NativeOutput> outputs = {{"q", parse("2.50")},
                                       {"extra", parse("[1, 2]")},
                                       {"mystery", parse("true")}};
  const std::vector<OutcomeValue> values =
      outputs_with_units(pack.procedures[0], pack, std::move(outputs));
  ASSERT_EQ(values.size(), 3u);  // "share" was not returned and is not added
  EXPECT_EQ(values[0].name, "q");
  EXPECT_EQ(values[0].unit, "m^3/s");
  // number_text still reads "2.50", so the JSON number passes through without being reformatted.
  EXPECT_EQ(values[0].value.number_text(), "2.50");
  EXPECT_EQ(values[1].name, "extra");
  EXPECT_EQ(values[1].unit, "");
  EXPECT_EQ(values[2].unit, "");
}

// One residual value and whether solved_outcome should accept it.
struct ResidualCase {
  double residual;
  bool solved;
};

TEST(SolvedOutcome, ResidualDecidesBetweenSolvedAndFailedChecks) {
  const ModelPack pack = test_pack();
  const Procedure& proc = pack.procedures[0];
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The accepted range is inclusive at 1e-9: the next double above it is rejected. Infinity and
  // NaN are rejected too, so NaN cannot slip through a comparison.
  const ResidualCase cases[] = {
      {0.0, true},
      {1e-9, true},
      {std::nextafter(1e-9, kInf), false},
      {1.0, false},
      {kInf, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const ResidualCase& c : cases) {
    SCOPED_TRACE(c.residual);
    const std::vector<OutcomeValue> values = {{"share", parse("0.25"), "1"},
                                              {"q", parse("4"), "m^3/s"}};
    // The arguments are the values, the si entries, the echo order, the bindings, the input texts
    // and the residual; the order, bindings and texts are empty here.
    const SolveOutcome o = solved_outcome(proc, pack, values, {{"a", 2.0}}, {}, {}, {}, c.residual);
    if (c.solved) {
      EXPECT_EQ(o.outcome, "SOLVED");
      EXPECT_EQ(o.message, "");
      // value comes from the primary "q" (4), not from the first value "share" (0.25).
      EXPECT_EQ(o.value, 4.0);
      EXPECT_EQ(o.values.size(), 2u);
    } else {
      EXPECT_EQ(o.outcome, "INTERNAL_ERROR");
      EXPECT_EQ(o.message, kFailedChecks);
      EXPECT_FALSE(o.value.has_value());
      EXPECT_TRUE(o.values.empty());
    }
    // Filled whatever the check says.
    EXPECT_EQ(o.unit, "m^3/s");
    EXPECT_EQ(o.solved_for, "q");
    ASSERT_EQ(o.si.size(), 1u);
    EXPECT_EQ(o.phrase, "the share carried");  // the first output's meaning, not the primary's
    EXPECT_EQ(o.assumptions, (std::vector<std::string>{"steady", "incompressible"}));
    EXPECT_EQ(o.name, "Pipe flow");
    EXPECT_EQ(o.equation, "continuity");
    // solved_outcome does not set target in any of these cases.
    EXPECT_FALSE(o.target.has_value());
  }
}

TEST(SolvedOutcome, PrimaryValueOnlyWhenAFiniteNumber) {
  const ModelPack pack = test_pack();
  const struct {
    const char* json;  // the primary's value; null: the primary is not among the values
    std::optional<double> value;
  } cases[] = {
      {"-0.5e1", -5.0},
      {"[1, 2]", std::nullopt},
      {R"("4")", std::nullopt},
      {"1e400", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "absent");
    std::vector<OutcomeValue> values = {{"share", parse("1"), "1"}};
    if (c.json) values.push_back({"q", parse(c.json), "m^3/s"});
    const SolveOutcome o = solved_outcome(pack.procedures[0], pack, values, {}, {}, {}, {}, 0.0);
    EXPECT_EQ(o.outcome, "SOLVED");
    EXPECT_EQ(o.value, c.value);
    // The values are copied into the outcome with the same count, whatever the primary's value is.
    EXPECT_EQ(o.values.size(), values.size());
  }
}

TEST(SolvedOutcome, UnitOfANumberPrimaryIsPresentAndEmpty) {
  const ModelPack pack = test_pack();
  Procedure proc = pack.procedures[0];
  proc.primary = "n_out";
  // The new primary has kind "number", so its unit is present but empty, in line with
  // unit_of_kind.
  proc.outputs.push_back({"n_out", "number", "a count", std::nullopt});
  const SolveOutcome o = solved_outcome(proc, pack, {}, {}, {}, {}, {}, 0.0);
  ASSERT_TRUE(o.unit.has_value());
  EXPECT_EQ(*o.unit, "");

  // A primary with no declared output still gets a present, empty unit, and solved_for still
  // echoes its name.
  proc.primary = "undeclared";
  const SolveOutcome none = solved_outcome(proc, pack, {}, {}, {}, {}, {}, 0.0);
  EXPECT_EQ(none.unit, "");
  EXPECT_EQ(none.solved_for, "undeclared");
}

TEST(SolvedOutcome, EchoesNumbersInBindingOrderThenTexts) {
  const ModelPack pack = test_pack();
  Bindings bindings;
  // Units come from each symbol's declared input kind: "n" is a number and gets "", "a" is
  // flow_rate and gets "m^3/s", and "zz" is undeclared and gets "".
  bindings_insert(bindings, "n", 7.0);
  bindings_insert(bindings, "a", 0.002);
  bindings_insert(bindings, "zz", 1.0);  // bound without a declaration
  const std::vector<std::string> order = {"n", "a", "zz"};
  InputTexts texts;
  // "mode" is declared as a choice with kind "number", yet it is echoed as text with an empty
  // unit.
  texts["mode"] = "laminar";
  texts["label"] = "pipe 2";
  const SolveOutcome o =
      solved_outcome(pack.procedures[0], pack, {}, {}, order, bindings, texts, 0.0);
  ASSERT_EQ(o.echoed_inputs.size(), 5u);
  const struct {
    const char* name;
    const char* unit;
    double value;
  } numbers[] = {{"n", "", 7.0}, {"a", "m^3/s", 0.002}, {"zz", "", 1.0}};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    const EchoedInput& e = o.echoed_inputs[i];
    EXPECT_EQ(e.name, numbers[i].name);
    EXPECT_EQ(e.unit, numbers[i].unit);
    EXPECT_EQ(e.value, numbers[i].value);
    EXPECT_EQ(e.text, "");
  }
  // The texts follow, in either order.
  std::map<std::string, std::string> echoed_texts;
  // The text echoes come after all three numeric echoes. InputTexts gives no fixed order, so they
  // are collected into a map before comparing.
  for (std::size_t i = 3; i < 5; ++i) {
    const EchoedInput& e = o.echoed_inputs[i];
    EXPECT_EQ(e.unit, "");
    // A text echo has NaN as its value, so a reader must check text rather than value.
    EXPECT_TRUE(std::isnan(e.value));
    echoed_texts[e.name] = e.text;
  }
  EXPECT_EQ(echoed_texts, (std::map<std::string, std::string>{{"label", "pipe 2"},
                                                              {"mode", "laminar"}}));
}

TEST(NativeOutcome, UnfilledOutcomeDeclines) {
  // A native function that never writes to its outcome leaves the default tag, Declined, in place.
  const NativeFn silent = [](NativeOutcome&, std::string_view, const ArgMap&) {};
  NativeOutcome out;
  ArgMap args;
  args.insert_or_assign("x", InputValue{InputValue::Number{1.0}});
  silent(out, "any_key", args);
  EXPECT_EQ(out.tag(), NativeOutcome::Tag::Declined);
  // The arguments are still there after the call.
  EXPECT_TRUE(args.contains(std::string_view("x")));
}

}  // namespace
}  // namespace zu
