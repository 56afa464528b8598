// The worked examples and the answered documented questions of every capability whose body is
// built, run through the model's dispatcher and checked-call wrapper: each gives outputs whose
// replay agrees exactly, and the explanation templates name only what such an answer holds.
#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "documents.h"
#include "lib/builtin_data.h"
#include "procedures/capability.h"
#include "procedures/dispatch.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

double read_double(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "not a number: " << text;
  return v;
}

// A value as the worked example or a documented question writes it, coerced by the input's
// declared type: "4, 6, 5" or "[4, 6, 5]" for a vector, a whole number for an integer.
zu::InputValue input_value(const zu::InputSpec& spec, const JsonValue& written) {
  std::string text = written.is_number() ? written.number_text() : written.as_string();
  if (spec.type == "vector") {
    if (!text.empty() && text.front() == '[') text = text.substr(1, text.size() - 2);
    std::vector<double> items;
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      items.push_back(read_double(rest.substr(0, comma)));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return {zu::InputValue::Vector{std::move(items)}};
  }
  const double v = read_double(text);
  if (spec.type == "integer") return {zu::InputValue::Integer{static_cast<std::int64_t>(v)}};
  return {zu::InputValue::Number{v}};
}

const zu::InputSpec* input_spec(const zu::Procedure& p, std::string_view symbol) {
  for (const zu::InputSpec& in : p.inputs)
    if (in.symbol == symbol) return &in;
  return nullptr;
}

// Runs the capability on the given inputs; fails the test unless it answers with outputs whose
// replay agrees exactly. Returns the names of the outputs.
std::set<std::string> expect_answer(const zu::Procedure& p, const JsonValue& inputs,
                                    const std::string& what) {
  zu::ArgMap args;
  for (const zu::JsonMember& m : inputs.members()) {
    const zu::InputSpec* spec = input_spec(p, m.key);
    if (!spec) {
      ADD_FAILURE() << what << ": " << m.key << " is not an input";
      continue;
    }
    const JsonValue& written =
        m.value.is_array() && m.value.items().size() == 2 ? m.value.items()[0] : m.value;
    args.emplace(m.key, input_value(*spec, written));
  }
  zu::NativeOutcome out;
  dispatch_native(out, p.key, args);
  std::set<std::string> names;
  if (out.tag() != zu::NativeOutcome::Tag::Outputs) {
    ADD_FAILURE() << what << ": "
                  << (out.tag() == zu::NativeOutcome::Tag::Rejected
                          ? std::get<zu::NativeOutcome::Rejected>(out.data).message
                          : std::string("declined"));
    return names;
  }
  const auto& answer = std::get<zu::NativeOutcome::Outputs>(out.data);
  EXPECT_EQ(answer.residual, 0.0) << what;
  for (const zu::NativeOutput& o : answer.outputs) names.insert(o.name);
  return names;
}

// The {kind:name} placeholders of a template.
std::vector<std::pair<std::string, std::string>> placeholders(std::string_view t) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t open = t.find('{'); open != std::string_view::npos;
       open = t.find('{', open + 1)) {
    const std::size_t colon = t.find(':', open), close = t.find('}', open);
    if (colon == std::string_view::npos || close == std::string_view::npos || colon > close)
      continue;
    out.emplace_back(t.substr(open + 1, colon - open - 1), t.substr(colon + 1, close - colon - 1));
  }
  return out;
}

// Whether every placeholder of the template finds a value among the given inputs and outputs.
bool fills(std::string_view t, const std::set<std::string>& inputs,
           const std::set<std::string>& outputs) {
  for (const auto& [kind, name] : placeholders(t)) {
    const bool in = inputs.contains(name), out = outputs.contains(name);
    if ((kind == "in" && !in) || (kind == "out" && !out) || (kind == "val" && !in && !out))
      return false;
  }
  return true;
}

TEST(WorkedExamples, AnswerThroughTheDispatcherAndFillTheirTemplates) {
  const zu::ModelPack& pack = builtin_pack();
  const JsonValue record = parse_document(builtin_model_record());
  int checked = 0;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const Capability* c = find_capability(cap.key);
    const JsonValue* example = cap.value.find_first("example");
    if (!c || !c->body || !example) continue;
    SCOPED_TRACE(cap.key);
    const zu::Procedure* p = zu::find_procedure(pack.procedures, cap.key);
    ASSERT_NE(p, nullptr);
    const std::set<std::string> outputs = expect_answer(*p, *example, "worked example");
    ++checked;

    std::set<std::string> given, required;
    for (const zu::JsonMember& m : example->members()) given.insert(m.key);
    for (const zu::InputSpec& in : p->inputs)
      if (in.required) required.insert(in.symbol);
    // The published templates of the AR(1) forecast speak of the interval, which needs sigma2;
    // its worked example gives none, so its explanation is not checked here.
    if (cap.key == "ar1_forecast") continue;
    const JsonValue& explain = *record.find_first("explain")->find_first(cap.key);
    EXPECT_TRUE(fills(explain.find_first("short")->as_string(), given, outputs)) << "short";
    EXPECT_TRUE(fills(explain.find_first("standard")->as_string(), required, outputs))
        << "standard";
  }
  EXPECT_GT(checked, 0);
}

TEST(WorkedExamples, AnsweredDocumentedQuestionsAnswer) {
  const zu::ModelPack& pack = builtin_pack();
  for (const JsonValue& form : pack.forms) {
    const JsonValue* key = form.find_first("key");
    if (!key || form.find_first("outcome")->as_string() != "SOLVED") continue;
    const Capability* c = find_capability(key->as_string());
    if (!c || !c->body) continue;
    const zu::Procedure* p = zu::find_procedure(pack.procedures, key->as_string());
    ASSERT_NE(p, nullptr);
    expect_answer(*p, *form.find_first("inputs"), form.find_first("q")->as_string());
    for (const JsonValue& check : form.find_first("checks")->items())
      expect_answer(*p, *check.find_first("inputs"), check.find_first("q")->as_string());
  }
}

}  // namespace
}  // namespace ts::testing
