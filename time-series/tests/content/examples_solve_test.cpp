// Every worked example and every answered documented question (with each of its checks) of a
// capability whose body is built solves through the engine's dispatcher, replayed with
// residual 0. The question reader is not involved: the values are the ones the content gives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../procedures/engine_call.h"
#include "documents.h"
#include "lib/builtin_data.h"
#include "procedures/capability.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

bool built(const std::string& key) {
  const Capability* cap = find_capability(key);
  return cap && cap->body;
}

// The value as the engine receives it from a form: a number's decimal text, a list's text.
std::string form_text(const JsonValue& v) {
  if (v.is_number()) return v.number_text();
  if (v.is_string()) return v.as_string();
  return zu::json_write(v);
}

void expect_solved(const std::string& key, const test::InputTexts& inputs) {
  const zu::NativeOutcome out = test::engine_call(key, inputs);
  ASSERT_EQ(out.tag(), zu::NativeOutcome::Tag::Outputs) << test::describe(out);
  EXPECT_EQ(std::get<zu::NativeOutcome::Outputs>(out.data).residual, 0.0) << test::describe(out);
}

TEST(ContentSolves, WorkedExamplesOfBuiltCapabilities) {
  const JsonValue record = parse_document(builtin_model_record());
  int solved = 0;
  for (const zu::JsonMember& cap : record.find_first("caps")->members()) {
    const JsonValue* example = cap.value.find_first("example");
    if (!example || !built(cap.key)) continue;
    SCOPED_TRACE(cap.key);
    test::InputTexts inputs;
    for (const zu::JsonMember& m : example->members()) {
      inputs.emplace_back(m.key, m.value.items()[0].as_string());
    }
    expect_solved(cap.key, inputs);
    ++solved;
  }
  EXPECT_GT(solved, 0);
}

TEST(ContentSolves, AnsweredQuestionsAndTheirChecks) {
  for (const JsonValue& form : builtin_pack().forms) {
    if (form.find_first("outcome")->as_string() != "SOLVED") continue;
    const std::string key = form.find_first("key")->as_string();
    if (!built(key)) continue;
    SCOPED_TRACE(form.find_first("q")->as_string());
    const auto inputs_of = [](const JsonValue& given) {
      test::InputTexts inputs;
      for (const zu::JsonMember& m : given.members()) {
        inputs.emplace_back(m.key, form_text(m.value));
      }
      return inputs;
    };
    expect_solved(key, inputs_of(*form.find_first("inputs")));
    for (const JsonValue& check : form.find_first("checks")->items()) {
      SCOPED_TRACE(check.find_first("q")->as_string());
      expect_solved(key, inputs_of(*check.find_first("inputs")));
    }
  }
}

}  // namespace
}  // namespace ts::testing
