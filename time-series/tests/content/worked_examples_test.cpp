// The content of every capability whose body is built, run through the engine's JSON entry on
// the built-in pack: the worked example and the values of every answered documented question
// (and of its checks) solve, and the explanation templates fill as promised: the short one for
// the worked example, the standard one whenever the optional inputs are absent.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "documents.h"
#include "engine/explain.h"
#include "engine/solve.h"
#include "json/value.h"
#include "lib/builtin_data.h"
#include "lib/registration.h"
#include "procedures/capability.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

bool built(std::string_view key) {
  const Capability* cap = find_capability(key);
  return cap && cap->body;
}

// A value as the engine's request carries it: its text (a list as "4, 6, 5" or "[4, 6, 5]").
JsonValue request_text(const JsonValue& v) {
  if (v.is_string()) return v;
  if (v.is_array()) return v.items().at(0);  // the record's [value text, unit]
  return JsonValue::string(std::string(v.number_text()));
}

struct Solved {
  std::string outcome;
  JsonValue response;
};

Solved solve(std::string_view key, const JsonValue& inputs) {
  JsonValue request = JsonValue::object();
  request.append("key", JsonValue::string(std::string(key)));
  JsonValue texts = JsonValue::object();
  for (const zu::JsonMember& m : inputs.members()) texts.append(m.key, request_text(m.value));
  request.append("inputs", std::move(texts));
  const std::string response = zu::solve_json(time_series_model(), zu::json_write(request));
  zu::JsonParseResult parsed = zu::json_parse(response);
  EXPECT_TRUE(parsed.ok()) << response;
  return {zu::response_outcome(response), parsed.ok() ? parsed.value() : JsonValue()};
}

JsonValue entry(JsonValue value) {
  JsonValue e = JsonValue::object();
  e.append("value", std::move(value));
  e.append("unit", JsonValue::string(""));
  return e;
}

// The explanation context of an answer: the inputs given (numbers as numbers, lists as their
// text) and the outputs of the response.
JsonValue context_of(const JsonValue& inputs, const JsonValue& response) {
  JsonValue in = JsonValue::object();
  for (const zu::JsonMember& m : inputs.members()) {
    const JsonValue text = request_text(m.value);
    const bool number = JsonValue::is_number_text(text.as_string());
    in.append(m.key, entry(number ? JsonValue::number_text(text.as_string()) : text));
  }
  JsonValue out = JsonValue::object();
  if (const JsonValue* values = response.find_first("values")) {
    for (const JsonValue& v : values->items()) out.append(v.items()[0].as_string(), entry(v.items()[1]));
  }
  JsonValue context = JsonValue::object();
  context.append("inputs", std::move(in));
  context.append("outputs", std::move(out));
  return context;
}

// The AR(1) forecast keeps its published templates, which speak of the prediction interval that
// only a given innovation variance produces; its worked example has none.
const std::set<std::string, std::less<>> kPublishedTemplates = {"ar1_forecast"};

TEST(BuiltCapabilities, WorkedExamplesSolveAndTheirTemplatesFill) {
  const zu::ModelPack& pack = builtin_pack();
  JsonValue record = parse_document(builtin_model_record());
  int checked = 0;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const JsonValue* example = cap.value.find_first("example");
    if (!example || !built(cap.key)) continue;
    SCOPED_TRACE(cap.key);
    const zu::Procedure* p = zu::find_procedure(pack.procedures, cap.key);
    ASSERT_NE(p, nullptr);
    const JsonValue* explain = record.find_first("explain")->find_first(cap.key);
    ASSERT_NE(explain, nullptr);
    ++checked;

    const Solved full = solve(cap.key, *example);
    ASSERT_EQ(full.outcome, "SOLVED") << zu::json_write(full.response);
    if (kPublishedTemplates.contains(cap.key)) continue;
    const std::string short_text = explain->find_first("short")->as_string();
    EXPECT_TRUE(zu::render_explanation(short_text, context_of(*example, full.response)))
        << short_text;

    JsonValue required = JsonValue::object();
    for (const zu::InputSpec& in : p->inputs) {
      if (const JsonValue* v = example->find_first(in.symbol); v && in.required) {
        required.append(in.symbol, *v);
      }
    }
    const Solved plain = solve(cap.key, required);
    ASSERT_EQ(plain.outcome, "SOLVED") << zu::json_write(plain.response);
    const std::string standard = explain->find_first("standard")->as_string();
    EXPECT_TRUE(zu::render_explanation(standard, context_of(required, plain.response)))
        << standard;
  }
  EXPECT_GT(checked, 0);
}

// The values of an answered documented question, and of each of its checks, are values the
// capability answers.
TEST(BuiltCapabilities, AnsweredQuestionsSolve) {
  for (const JsonValue& form : builtin_pack().forms) {
    const JsonValue* key = form.find_first("key");
    if (!key || !built(key->as_string())) continue;
    SCOPED_TRACE(form.find_first("q")->as_string());
    const Solved out = solve(key->as_string(), *form.find_first("inputs"));
    EXPECT_EQ(out.outcome, "SOLVED") << zu::json_write(out.response);
    for (const JsonValue& check : form.find_first("checks")->items()) {
      const Solved c = solve(key->as_string(), *check.find_first("inputs"));
      EXPECT_EQ(c.outcome, "SOLVED")
          << check.find_first("q")->as_string() << ": " << zu::json_write(c.response);
    }
  }
}

}  // namespace
}  // namespace ts::testing
