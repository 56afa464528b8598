// The worked examples and the answered documented questions of every capability whose body is
// built: their values, coerced by the declared input types, run through the pack's dispatcher
// and give outputs with the replay residual 0; an unanswered question's capability is left
// alone. Capabilities still waiting for their body are skipped.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "../procedures/native_call.h"
#include "documents.h"
#include "engine/coerce.h"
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

// A value as the question reader hands it over: a number, or a text (a list, with or without
// its brackets), coerced by the input's declared type as the engine does.
zu::InputValue coerced(const zu::InputSpec& spec, const JsonValue& value) {
  zu::ArgValue arg;
  if (value.is_number()) {
    double d = 0;
    const std::string& text = value.number_text();
    std::from_chars(text.data(), text.data() + text.size(), d);
    if (spec.type == "number") return {zu::InputValue::Number{d}};
    arg.data = zu::ArgValue::Float{d};
  } else {
    std::string text = value.as_string();
    if (text.size() >= 2 && text.front() == '[') text = text.substr(1, text.size() - 2);
    arg.data = zu::ArgValue::Text{text};
    if (spec.type == "number") {
      double d = 0;
      std::from_chars(text.data(), text.data() + text.size(), d);
      return {zu::InputValue::Number{d}};
    }
  }
  zu::CoerceResult r = zu::coerce_input(spec, arg);
  EXPECT_TRUE(r.ok()) << spec.symbol << ": " << (r.is_message() ? r.message() : "mismatch");
  return r.ok() ? std::move(r).value() : zu::InputValue{zu::InputValue::Number{0}};
}

// The capability with these values (input symbol to JSON value) through the dispatcher.
std::string solve_values(const std::string& key, const JsonValue& values) {
  const zu::Procedure* p = zu::find_procedure(builtin_pack().procedures, key);
  if (!p) return "no procedure " + key;
  zu::ArgMap args;
  for (const zu::InputSpec& in : p->inputs) {
    if (const JsonValue* v = values.find_first(in.symbol)) args.emplace(in.symbol, coerced(in, *v));
  }
  zu::NativeOutcome out;
  time_series_model().native(out, key, args);
  return test::describe(out);
}

bool solved(const std::string& described) {
  return described.starts_with("outputs ") && described.ends_with(" residual 0");
}

TEST(BuiltinContent, WorkedExamplesOfBuiltCapabilitiesSolve) {
  const JsonValue record = parse_document(builtin_model_record());
  int run = 0;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const JsonValue* example = cap.value.find_first("example");
    if (!example || !body_built(cap.key)) continue;
    ++run;
    JsonValue values = JsonValue::object();
    for (const zu::JsonMember& m : example->members())
      values.append(m.key, JsonValue::string(m.value.items()[0].as_string()));
    const std::string described = solve_values(cap.key, values);
    EXPECT_TRUE(solved(described)) << cap.key << ": " << described;
  }
  EXPECT_GT(run, 0);
}

TEST(BuiltinContent, AnsweredQuestionsOfBuiltCapabilitiesSolve) {
  int run = 0;
  for (const JsonValue& form : builtin_pack().forms) {
    const JsonValue* key = form.find_first("key");
    if (!key || !body_built(key->as_string())) continue;
    ++run;
    const std::string described = solve_values(key->as_string(), *form.find_first("inputs"));
    EXPECT_TRUE(solved(described)) << form.find_first("q")->as_string() << ": " << described;
    for (const JsonValue& check : form.find_first("checks")->items()) {
      const std::string again = solve_values(key->as_string(), *check.find_first("inputs"));
      EXPECT_TRUE(solved(again)) << check.find_first("q")->as_string() << ": " << again;
    }
  }
  EXPECT_GT(run, 0);
}

}  // namespace
}  // namespace ts::testing
