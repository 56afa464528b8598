// The content of every capability whose body is built, through the engine: each answered
// documented question and each of its checks solves with the values written in it, and the
// explanation templates fill, the short one for the worked example and the standard one from
// the required inputs alone. Capabilities still waiting for their body are skipped.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "documents.h"
#include "engine/engine_arg.h"
#include "engine/explain.h"
#include "engine/solve.h"
#include "lib/builtin_data.h"
#include "lib/registration.h"
#include "procedures/capability.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

bool body_built(const std::string& key) {
  const Capability* cap = find_capability(key);
  return cap && cap->body;
}

// The engine's answer for input values as JSON (numbers, or texts such as "[1, 2]" or "58"),
// each handed over as the question reader hands a value it read.
zu::SolveOutcome solve_values(const std::string& key, const JsonValue& values) {
  std::vector<zu::EngineArg> args;
  for (const zu::JsonMember& m : values.members()) {
    args.push_back({m.key, zu::json_to_arg_value(m.value)});
  }
  return zu::engine_solve(time_series_model(), key, args, std::nullopt);
}

TEST(BuiltinContent, AnsweredQuestionsOfBuiltCapabilitiesSolve) {
  int run = 0;
  for (const JsonValue& form : builtin_pack().forms) {
    const JsonValue* key = form.find_first("key");
    if (!key || !body_built(key->as_string())) continue;
    ++run;
    std::vector<const JsonValue*> variants = {&form};
    for (const JsonValue& check : form.find_first("checks")->items()) variants.push_back(&check);
    for (const JsonValue* v : variants) {
      const zu::SolveOutcome out = solve_values(key->as_string(), *v->find_first("inputs"));
      EXPECT_EQ(out.outcome, "SOLVED") << v->find_first("q")->as_string() << ": " << out.message;
    }
  }
  EXPECT_GT(run, 0);
}

// Explanations that do not fill yet for their worked example, to be mended with their content:
// ar1_forecast's templates name the interval outputs and the innovation variance, which its
// worked example does not give.
const std::set<std::string> kExplanationsToMend = {"ar1_forecast"};

// The explanation context of an answer as the desktop builds it: the inputs given, then the
// outputs, each {"value", "unit"} with the empty unit of the model's kind.
JsonValue context(const JsonValue& inputs, const zu::SolveOutcome& out) {
  const auto entry = [](JsonValue value) {
    JsonValue e = JsonValue::object();
    e.append("value", std::move(value));
    e.append("unit", JsonValue::string(""));
    return e;
  };
  JsonValue in = JsonValue::object();
  for (const zu::JsonMember& m : inputs.members()) {
    const std::string& text = m.value.as_string();
    const bool numeric = zu::JsonValue::is_number_text(text);
    in.append(m.key, entry(numeric ? JsonValue::number_text(text) : m.value));
  }
  JsonValue outputs = JsonValue::object();
  for (const zu::OutcomeValue& v : out.values) outputs.append(v.name, entry(v.value));
  JsonValue c = JsonValue::object();
  c.append("inputs", std::move(in));
  c.append("outputs", std::move(outputs));
  return c;
}

TEST(BuiltinContent, ExplanationsOfBuiltCapabilitiesFill) {
  const JsonValue record = parse_document(builtin_model_record());
  int run = 0;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const JsonValue* example = cap.value.find_first("example");
    if (!example || !body_built(cap.key) || kExplanationsToMend.contains(cap.key)) continue;
    ++run;
    SCOPED_TRACE(cap.key);
    const zu::Procedure* p = zu::find_procedure(builtin_pack().procedures, cap.key);
    ASSERT_NE(p, nullptr);
    JsonValue given = JsonValue::object(), required = JsonValue::object();
    for (const zu::JsonMember& m : example->members()) {
      given.append(m.key, m.value.items()[0]);
      for (const zu::InputSpec& in : p->inputs)
        if (in.symbol == m.key && in.required) required.append(m.key, m.value.items()[0]);
    }
    const JsonValue& explain = *record.find_first("explain")->find_first(cap.key);
    const zu::SolveOutcome full = solve_values(cap.key, given);
    ASSERT_EQ(full.outcome, "SOLVED") << full.message;
    EXPECT_TRUE(zu::render_explanation(explain.find_first("short")->as_string(),
                                       context(given, full)));
    const zu::SolveOutcome bare = solve_values(cap.key, required);
    ASSERT_EQ(bare.outcome, "SOLVED") << bare.message;
    EXPECT_TRUE(zu::render_explanation(explain.find_first("standard")->as_string(),
                                       context(required, bare)));
  }
  EXPECT_GT(run, 0);
}

}  // namespace
}  // namespace ts::testing
