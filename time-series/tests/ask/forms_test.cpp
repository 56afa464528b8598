// The documented questions of the built-in distribution as the reader reads them: each answers
// to its own wording and to the wordings of its checks with the values they give.
#include "ask/read_forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/arg_values.h"
#include "ask/index.h"
#include "ask/values.h"
#include "engine/json_number.h"
#include "lib/registration.h"

namespace ts {
namespace {

using zu::DocumentedQuestion;
using zu::EngineArg;
using zu::JsonValue;

std::optional<JsonValue> as_list(const JsonValue& v) {
  if (v.is_array()) return v;
  if (!v.is_string()) return std::nullopt;
  if (auto list = zu::read_list_value(v.as_string())) return list;
  return zu::read_list_value("[" + v.as_string() + "]");
}

// A value read from a question against the value the distribution writes for it.
bool agrees(const zu::ArgValue& got, const JsonValue& expected) {
  const JsonValue g = zu::arg_value_to_json(got);
  if (g.is_number() && expected.is_number()) return zu::values_close(g, expected);
  const std::optional<JsonValue> a = as_list(g);
  const std::optional<JsonValue> b = as_list(expected);
  if (a && b) return zu::values_close(*a, *b);
  return g == expected;
}

void expect_values(const std::vector<EngineArg>& args, const JsonValue& inputs,
                   const std::string& question) {
  for (const EngineArg& a : args) {
    const JsonValue* expected = inputs.find_last(a.name);
    ASSERT_NE(expected, nullptr) << a.name << " in " << question;
    EXPECT_TRUE(agrees(a.value, *expected))
        << a.name << " read as " << zu::json_write(zu::arg_value_to_json(a.value)) << " in "
        << question;
  }
}

bool is_bound(const DocumentedQuestion& dq, const std::string& name) {
  for (const zu::FormSlot& s : dq.slots) {
    if (s.name == name) return std::holds_alternative<zu::FormSlot::Bound>(s.source);
  }
  return false;
}

TEST(TimeSeriesForms, EveryDocumentedQuestionReadsAndAnswersToItsWordings) {
  const zu::ModelPack& pack = time_series_model();
  ASSERT_FALSE(pack.forms.empty());
  std::size_t read = 0;
  std::size_t bound = 0;
  for (const JsonValue& form : pack.forms) {
    const std::string q = zu::json_string(form, "q");
    const std::optional<DocumentedQuestion> dq = zu::read_forms(pack, form);
    ASSERT_TRUE(dq.has_value()) << q;
    ++read;
    const std::optional<std::vector<EngineArg>> own =
        zu::match_form(*dq, zu::trimmed_question_tokens(q));
    ASSERT_TRUE(own.has_value()) << q;
    if (dq->outcome != "SOLVED") {
      EXPECT_TRUE(dq->slots.empty() && own->empty()) << q;
      continue;
    }
    ASSERT_NE(zu::find_procedure(pack.procedures, dq->key), nullptr) << q;
    const JsonValue& inputs = *form.find_last("inputs");
    ASSERT_EQ(dq->slots.size(), inputs.members().size()) << q;
    expect_values(*own, inputs, q);

    const JsonValue* checks = form.find_last("checks");
    if (!checks || !checks->is_array()) continue;
    for (const JsonValue& check : checks->items()) {
      const std::string cq = zu::json_string(check, "q");
      const JsonValue& cin = *check.find_last("inputs");
      const std::optional<std::vector<EngineArg>> got =
          zu::match_form(*dq, zu::trimmed_question_tokens(cq));
      // A check that changes one value at a confirmed place is answered with its value.
      std::vector<std::string> changed;
      for (const zu::JsonMember& m : inputs.members()) {
        const JsonValue* v = cin.find_last(m.key);
        if (!v || !agrees(zu::json_to_arg_value(*v), m.value)) changed.push_back(m.key);
      }
      if (changed.size() == 1 && is_bound(*dq, changed[0])) {
        ASSERT_TRUE(got.has_value()) << cq;
        expect_values(*got, cin, cq);
      } else if (got) {
        expect_values(*got, cin, cq);
      }
    }
    for (const zu::FormSlot& s : dq->slots) bound += is_bound(*dq, s.name) ? 1 : 0;
  }
  // The checks confirm value places in the built-in data, whatever else it holds.
  EXPECT_GT(bound, 0u);
  EXPECT_EQ(zu::reader_index(pack)->forms.size(), read);
}

}  // namespace
}  // namespace ts
