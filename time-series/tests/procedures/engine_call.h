// Calls of a capability the way the engine makes them: each input given as text is coerced by its
// declared type (a vector with its declared length bounds, an integer with its bounds), then the
// model pack's native dispatcher runs the body and its replay. Also direct calls of a body, tables
// of both kinds of call, and the reading of the reference tables (name, key, inputs, outputs,
// tolerance, reason) that are checked through the engine.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "engine/coerce.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "json/value.h"
#include "lib/registration.h"
#include "native_call.h"
#include "procedures/capability.h"
#include "test_values.h"

namespace ts::test {
// Other helper headers of these tests define check_reference_table and BodyCase for their own
// table formats; an inline namespace keeps the definitions apart (one program, no clash).
inline namespace engine_calls {

// The call's outcome, or "rejected: <message>" when the engine's coercion refuses an input
// before the body runs (the message as the coercion words it).
using InputTexts = std::vector<std::pair<std::string, std::string>>;

inline zu::NativeOutcome engine_call(const std::string& key, const InputTexts& texts) {
  const zu::ModelPack& pack = time_series_model();
  const zu::Procedure* proc = zu::find_procedure(pack.procedures, key);
  if (!proc) return zu::NativeOutcome::rejected("no such capability " + key);
  zu::ArgMap args;
  for (const auto& [symbol, text] : texts) {
    const zu::InputSpec* spec = nullptr;
    for (const zu::InputSpec& in : proc->inputs)
      if (in.symbol == symbol) spec = &in;
    if (!spec) return zu::NativeOutcome::rejected("no input " + symbol);
    if (spec->type == "number") {
      double v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size())
        return zu::NativeOutcome::rejected("not a number: " + text);
      zu::args_map_insert(args, symbol, number(v));
      continue;
    }
    zu::CoerceResult r = zu::coerce_input(*spec, zu::ArgValue{zu::ArgValue::Text{text}});
    if (!r.ok()) return zu::NativeOutcome::rejected(r.is_message() ? r.message() : "mismatch");
    zu::args_map_insert(args, symbol, std::move(r).value());
  }
  zu::NativeOutcome out;
  pack.native(out, key, args);
  return out;
}

// One call through the engine and its outcome as describe() writes it.
struct EngineCase {
  const char* key;
  InputTexts inputs;
  const char* outcome;
};

inline void check_engine_cases(std::span<const EngineCase> cases) {
  for (const EngineCase& c : cases) {
    EXPECT_EQ(describe(engine_call(c.key, c.inputs)), c.outcome) << c.key;
  }
}

// A body called directly, by its capability's key, with values in the runtime's notation.
inline ProcedureResult call_body(const char* key, const std::vector<std::string>& args) {
  const Capability* cap = find_capability(key);
  EXPECT_NE(cap, nullptr) << key;
  std::vector<PyValue> values;
  for (const std::string& a : args) values.push_back(val(a));
  return cap->body(values);
}

// One direct call and the repr of its result Dict, or the debug text of its error.
struct BodyCase {
  const char* key;
  std::vector<std::string> args;
  const char* result;
};

inline void check_body_cases(std::span<const BodyCase> cases) {
  for (const BodyCase& c : cases) {
    std::string args;
    for (const std::string& a : c.args) args += a + " ";
    EXPECT_EQ(shown(call_body(c.key, c.args)), c.result) << c.key << " " << args;
  }
}

// The outcome and message of a request through the engine's JSON entry (inputs as texts):
// "SOLVED" alone, or "<OUTCOME>: <message>".
inline std::string solve_text(const std::string& key, const InputTexts& texts) {
  zu::JsonValue given = zu::JsonValue::object();
  for (const auto& [name, text] : texts) given.append(name, zu::JsonValue::string(text));
  zu::JsonValue request = zu::JsonValue::object();
  request.append("key", zu::JsonValue::string(key));
  request.append("inputs", std::move(given));
  const zu::JsonParseResult r =
      zu::json_parse(zu::solve_json(time_series_model(), zu::json_write(request)));
  if (!r.ok()) return "no JSON response";
  const std::string outcome = r.value().find_first("outcome")->as_string();
  if (outcome == "SOLVED") return outcome;
  return outcome + ": " + r.value().find_first("message")->as_string();
}

// One row of a reference table.
struct ReferenceRow {
  std::string name;
  std::string key;
  zu::JsonValue inputs;   // symbol to JSON value
  zu::JsonValue outputs;  // symbol to JSON value, in output order
  double tolerance = 0;
};

inline zu::JsonValue parsed(const std::string& text) {
  zu::JsonParseResult r = zu::json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? std::move(r).value() : zu::JsonValue();
}

inline std::vector<ReferenceRow> read_reference_table(const std::string& path) {
  std::vector<ReferenceRow> rows;
  for (const zu::test::CaseRow& row : zu::test::read_case_table(path)) {
    EXPECT_EQ(row.size(), 6u) << row[0];
    if (row.size() != 6) continue;
    rows.push_back({row[0], row[1], parsed(row[2]), parsed(row[3]),
                    zu::test::table_double(row[4])});
  }
  return rows;
}

// A JSON input value as the text a user would type: a list as "1.5, 2, 3", a number as is.
inline std::string input_text(const zu::JsonValue& v) {
  if (!v.is_array()) return v.is_number() ? std::string(v.number_text()) : zu::json_write(v);
  std::string s;
  for (const zu::JsonValue& item : v.items()) {
    if (!s.empty()) s += ", ";
    s += item.number_text();
  }
  return s;
}

inline zu::NativeOutcome engine_call(const ReferenceRow& row) {
  InputTexts texts;
  for (const zu::JsonMember& m : row.inputs.members()) {
    texts.emplace_back(m.key, input_text(m.value));
  }
  return engine_call(row.key, texts);
}

// Whether got agrees with the reference: numbers within tolerance * |ref| (tolerance when ref is
// 0), texts, lists and the rest item by item.
inline bool agrees(const zu::JsonValue& got, const zu::JsonValue& ref, double tolerance) {
  if (ref.is_number()) {
    if (!got.is_number()) return false;
    const double g = zu::test::table_double(got.number_text());
    const double r = zu::test::table_double(ref.number_text());
    return std::fabs(g - r) <= tolerance * (r == 0 ? 1.0 : std::fabs(r));
  }
  if (ref.is_array()) {
    if (!got.is_array() || got.items().size() != ref.items().size()) return false;
    for (std::size_t i = 0; i < ref.items().size(); ++i)
      if (!agrees(got.items()[i], ref.items()[i], tolerance)) return false;
    return true;
  }
  return got == ref;
}

// Each row solved through the engine with residual 0, its outputs (names in order) agreeing
// with the reference.
inline void check_reference_table(const std::string& path) {
  for (const ReferenceRow& row : read_reference_table(path)) {
    SCOPED_TRACE(row.name);
    const zu::NativeOutcome out = engine_call(row);
    ASSERT_EQ(out.tag(), zu::NativeOutcome::Tag::Outputs) << describe(out);
    const auto& got = std::get<zu::NativeOutcome::Outputs>(out.data);
    EXPECT_EQ(got.residual, 0.0);
    ASSERT_EQ(got.outputs.size(), row.outputs.members().size()) << describe(out);
    for (std::size_t i = 0; i < got.outputs.size(); ++i) {
      const zu::JsonMember& ref = row.outputs.members()[i];
      EXPECT_EQ(got.outputs[i].name, ref.key);
      EXPECT_TRUE(agrees(got.outputs[i].value, ref.value, row.tolerance))
          << ref.key << ": got " << zu::json_write(got.outputs[i].value) << ", reference "
          << zu::json_write(ref.value);
    }
  }
}

}  // namespace engine_calls
}  // namespace ts::test
