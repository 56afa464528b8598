// The worked examples and the answered documented questions of every capability whose body is
// built, computed through the engine's JSON entry as the desktop asks them: each answers SOLVED,
// the short explanation fills for the worked example and the standard one fills when the
// optional inputs are left out.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>

#include "documents.h"
#include "engine/explain.h"
#include "engine/solve.h"
#include "lib/builtin_data.h"
#include "lib/registration.h"
#include "procedures/capability.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

// The text of an input as a request carries it: a number's decimal text, a list's text as written.
std::string input_text(const JsonValue& written) {
  const JsonValue& v =
      written.is_array() && written.items().size() == 2 ? written.items()[0] : written;
  return v.is_number() ? std::string(v.number_text()) : v.as_string();
}

// An input's value in an explanation context: a number when the text is one, else the text.
JsonValue context_value(const std::string& text) {
  double d = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec == std::errc() && end == text.data() + text.size()) return JsonValue::number_text(text);
  return JsonValue::string(text);
}

JsonValue entry(JsonValue value) {
  JsonValue e = JsonValue::object();
  e.append("value", std::move(value));
  e.append("unit", JsonValue::string(""));
  return e;
}

// Solves `key` with the given inputs (symbol to written value) through the JSON entry. Fails the
// test unless the answer is SOLVED; returns the explanation context of the answer.
JsonValue expect_solved(const std::string& key, const JsonValue& inputs, const std::string& what) {
  JsonValue request = JsonValue::object(), args = JsonValue::object(), given = JsonValue::object();
  for (const zu::JsonMember& m : inputs.members()) {
    const std::string text = input_text(m.value);
    args.append(m.key, JsonValue::string(text));
    given.append(m.key, entry(context_value(text)));
  }
  request.append("key", JsonValue::string(key));
  request.append("inputs", std::move(args));
  const zu::JsonParseResult response =
      zu::json_parse(zu::solve_json(time_series_model(), zu::json_write(request)));
  JsonValue context = JsonValue::object(), outputs = JsonValue::object();
  if (!response.ok()) {
    ADD_FAILURE() << what << ": the response is not JSON";
    return context;
  }
  const JsonValue& r = response.value();
  EXPECT_EQ(r.find_first("outcome")->as_string(), "SOLVED")
      << what << ": " << r.find_first("message")->as_string();
  if (const JsonValue* values = r.find_first("values")) {
    for (const JsonValue& v : values->items())
      outputs.append(v.items()[0].as_string(), entry(v.items()[1]));
  }
  context.append("inputs", std::move(given));
  context.append("outputs", std::move(outputs));
  return context;
}

TEST(WorkedExamples, SolveAndFillTheirExplanations) {
  const JsonValue record = parse_document(builtin_model_record());
  int checked = 0;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const Capability* c = find_capability(cap.key);
    const JsonValue* example = cap.value.find_first("example");
    if (!c || !c->body || !example) continue;
    SCOPED_TRACE(cap.key);
    ++checked;
    const JsonValue full = expect_solved(cap.key, *example, "worked example");
    JsonValue required = JsonValue::object();
    for (const InputDecl& in : c->inputs) {
      const JsonValue* v = example->find_first(in.name);
      if (in.required() && v) required.append(std::string(in.name), *v);
    }
    const JsonValue bare =
        expect_solved(cap.key, required, "worked example without optional inputs");

    // The published templates of the AR(1) forecast speak of the interval, which needs sigma2;
    // its worked example gives none, so its explanation is not checked here.
    if (cap.key == "ar1_forecast") continue;
    const JsonValue& explain = *record.find_first("explain")->find_first(cap.key);
    EXPECT_TRUE(zu::render_explanation(explain.find_first("short")->as_string(), full)) << "short";
    EXPECT_TRUE(zu::render_explanation(explain.find_first("standard")->as_string(), bare))
        << "standard";
  }
  EXPECT_GT(checked, 0);
}

TEST(WorkedExamples, AnsweredDocumentedQuestionsSolve) {
  for (const JsonValue& form : builtin_pack().forms) {
    const JsonValue* key = form.find_first("key");
    if (!key || form.find_first("outcome")->as_string() != "SOLVED") continue;
    const Capability* c = find_capability(key->as_string());
    if (!c || !c->body) continue;
    expect_solved(key->as_string(), *form.find_first("inputs"), form.find_first("q")->as_string());
    for (const JsonValue& check : form.find_first("checks")->items())
      expect_solved(key->as_string(), *check.find_first("inputs"),
                    check.find_first("q")->as_string());
  }
}

}  // namespace
}  // namespace ts::testing
