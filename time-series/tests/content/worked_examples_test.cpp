// The content of every capability whose body is built, run through the pack's dispatcher: the
// worked example and the values of every answered documented question (and of its checks)
// solve with residual 0, and the explanation templates can be filled as promised: the short one
// for the worked example, the standard one whenever the optional inputs are absent.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../procedures/pack_call.h"
#include "documents.h"
#include "lib/builtin_data.h"
#include "procedures/capability.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

bool built(std::string_view key) {
  const Capability* cap = find_capability(key);
  return cap && cap->body;
}

// The names a template needs, as "in:x", "out:y" or "val:z".
std::vector<std::string> placeholders(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
    const std::size_t end = text.find('}', i);
    if (end == std::string_view::npos) break;
    const std::string_view inner = text.substr(i + 1, end - i - 1);
    for (std::string_view prefix : {"in:", "out:", "val:"}) {
      if (inner.starts_with(prefix)) out.emplace_back(inner);
    }
  }
  return out;
}

// Whether every placeholder of the template finds its value among the given inputs and the
// outputs of a solved call.
void expect_fillable(std::string_view text, const JsonValue& inputs, const zu::NativeOutcome& out,
                     const std::string& what) {
  std::set<std::string> produced;
  if (out.tag() == zu::NativeOutcome::Tag::Outputs) {
    for (const zu::NativeOutput& o : std::get<zu::NativeOutcome::Outputs>(out.data).outputs) {
      produced.insert(o.name);
    }
  }
  for (const std::string& p : placeholders(text)) {
    const std::string name = p.substr(p.find(':') + 1);
    const bool in = inputs.find_first(name) != nullptr;
    const bool made = produced.contains(name);
    const bool ok = p.starts_with("in:") ? in : p.starts_with("out:") ? made : in || made;
    EXPECT_TRUE(ok) << what << ": {" << p << "} cannot be filled";
  }
}

// "4, 6, 5" stays a text for a vector input; a number text becomes a JSON number.
JsonValue example_inputs(const zu::Procedure& p, const JsonValue& example, bool optional_too) {
  JsonValue inputs = JsonValue::object();
  for (const zu::InputSpec& in : p.inputs) {
    const JsonValue* v = example.find_first(in.symbol);
    if (!v || (!in.required && !optional_too)) continue;
    const std::string text = v->is_array() ? v->items().at(0).as_string() : v->as_string();
    if (in.type == "vector" || in.type == "choice") {
      inputs.append(in.symbol, JsonValue::string(text));
    } else {
      inputs.append(in.symbol, JsonValue::number_text(text));
    }
  }
  return inputs;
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

    const JsonValue full = example_inputs(*p, *example, true);
    const zu::NativeOutcome solved = test::call_capability(cap.key, full);
    ASSERT_EQ(solved.tag(), zu::NativeOutcome::Tag::Outputs) << test::describe(solved);
    EXPECT_EQ(std::get<zu::NativeOutcome::Outputs>(solved.data).residual, 0.0)
        << test::describe(solved);
    if (kPublishedTemplates.contains(cap.key)) {
      ++checked;
      continue;
    }
    expect_fillable(explain->find_first("short")->as_string(), full, solved, "short");

    const JsonValue required = example_inputs(*p, *example, false);
    const zu::NativeOutcome plain = test::call_capability(cap.key, required);
    ASSERT_EQ(plain.tag(), zu::NativeOutcome::Tag::Outputs) << test::describe(plain);
    expect_fillable(explain->find_first("standard")->as_string(), required, plain, "standard");
    ++checked;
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
    const zu::NativeOutcome out = test::call_capability(key->as_string(), *form.find_first("inputs"));
    EXPECT_EQ(out.tag(), zu::NativeOutcome::Tag::Outputs) << test::describe(out);
    for (const JsonValue& check : form.find_first("checks")->items()) {
      const zu::NativeOutcome c = test::call_capability(key->as_string(), *check.find_first("inputs"));
      EXPECT_EQ(c.tag(), zu::NativeOutcome::Tag::Outputs)
          << check.find_first("q")->as_string() << ": " << test::describe(c);
    }
  }
}

}  // namespace
}  // namespace ts::testing
