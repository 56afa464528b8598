// Calls of a capability through the Time Series pack's dispatcher with inputs written as JSON
// (as the reference tables, the worked examples and the documented questions write them), and
// the check of a solved call's outputs against reference numbers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../../../zu-engine/tests/num/case_table.h"
#include "engine/pack.h"
#include "json/value.h"
#include "lib/registration.h"
#include "native_call.h"

namespace ts::test {

inline double json_double(const zu::JsonValue& v) {
  const std::string_view text = v.number_text();
  double d = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return d;
}

// A list of numbers: a JSON array, or a text holding one ("[1, 2]", or "1, 2" as the worked
// examples write it).
inline std::vector<double> json_doubles(const zu::JsonValue& v) {
  if (v.is_string()) {
    std::string text = v.as_string();
    if (text.empty() || text.front() != '[') text = "[" + text + "]";
    zu::JsonParseResult parsed = zu::json_parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? json_doubles(parsed.value()) : std::vector<double>{};
  }
  std::vector<double> out;
  for (const zu::JsonValue& item : v.items()) out.push_back(json_double(item));
  return out;
}

// One input by its declared type: a number or a text holding one, a list, a choice.
inline zu::InputValue input_of(const zu::InputSpec& spec, const zu::JsonValue& v) {
  if (spec.type == "vector") return vector(json_doubles(v));
  if (spec.type == "choice") return text_input(v.as_string());
  const double d = v.is_string() ? json_doubles(v).at(0) : json_double(v);
  if (spec.type == "integer") return integer(static_cast<std::int64_t>(d));
  return number(d);
}

// The argument map of a capability from a JSON object of input symbol to value.
inline zu::ArgMap args_of(const zu::Procedure& p, const zu::JsonValue& inputs) {
  zu::ArgMap args;
  for (const zu::JsonMember& m : inputs.members()) {
    const zu::InputSpec* spec = nullptr;
    for (const zu::InputSpec& in : p.inputs) {
      if (in.symbol == m.key) spec = &in;
    }
    EXPECT_NE(spec, nullptr) << p.key << ": no input " << m.key;
    if (spec) args.emplace(m.key, input_of(*spec, m.value));
  }
  return args;
}

// The capability run through the pack's dispatcher (first run, replay, residual).
inline zu::NativeOutcome call_capability(std::string_view key, const zu::JsonValue& inputs) {
  const zu::ModelPack& pack = time_series_model();
  const zu::Procedure* p = zu::find_procedure(pack.procedures, key);
  EXPECT_NE(p, nullptr) << key;
  zu::NativeOutcome out;
  if (p) pack.native(out, key, args_of(*p, inputs));
  return out;
}

inline void flatten(const zu::JsonValue& v, std::vector<double>& out) {
  if (v.is_array()) {
    for (const zu::JsonValue& item : v.items()) flatten(item, out);
  } else {
    out.push_back(json_double(v));
  }
}

// A solved call with residual 0 whose outputs are those of `want` (a JSON object of output name
// to number or list), in its order, each number within tol * max(1, |want|); an Int output
// (nobs, df) must come back as an integer.
inline void expect_solved_near(const zu::NativeOutcome& got, const zu::JsonValue& want, double tol,
                               const std::string& what) {
  ASSERT_EQ(got.tag(), zu::NativeOutcome::Tag::Outputs) << what << ": " << describe(got);
  const auto& outs = std::get<zu::NativeOutcome::Outputs>(got.data);
  EXPECT_EQ(outs.residual, 0.0) << what;
  ASSERT_EQ(outs.outputs.size(), want.members().size()) << what << ": " << describe(got);
  for (std::size_t i = 0; i < outs.outputs.size(); ++i) {
    const zu::JsonMember& w = want.members()[i];
    EXPECT_EQ(outs.outputs[i].name, w.key) << what;
    std::vector<double> g, r;
    flatten(outs.outputs[i].value, g);
    flatten(w.value, r);
    ASSERT_EQ(g.size(), r.size()) << what << " " << w.key;
    for (std::size_t j = 0; j < g.size(); ++j) {
      EXPECT_LE(std::fabs(g[j] - r[j]), tol * std::max(1.0, std::fabs(r[j])))
          << what << " " << w.key << "[" << j << "] " << g[j] << " against " << r[j];
    }
    if (w.value.is_number() && w.value.number_text().find_first_of(".eE") == std::string::npos) {
      EXPECT_EQ(zu::json_write(outs.outputs[i].value), w.value.number_text()) << what << " " << w.key;
    }
  }
}

// The rows of a reference table (key, inputs, outputs, tolerance, reason) for the given keys,
// each run through the dispatcher and compared; every key must have at least one row.
inline void expect_reference_rows(const std::string& table,
                                  std::initializer_list<std::string_view> keys) {
  std::vector<int> seen(keys.size(), 0);
  for (const zu::test::CaseRow& row : zu::test::read_case_table(table)) {
    ASSERT_EQ(row.size(), 5u);
    const auto k = std::find(keys.begin(), keys.end(), row[0]);
    if (k == keys.end()) continue;
    ++seen[static_cast<std::size_t>(k - keys.begin())];
    zu::JsonParseResult inputs = zu::json_parse(row[1]);
    zu::JsonParseResult want = zu::json_parse(row[2]);
    ASSERT_TRUE(inputs.ok() && want.ok()) << row[1];
    expect_solved_near(call_capability(row[0], inputs.value()), want.value(),
                       zu::test::table_double(row[3]), row[0] + " " + row[1]);
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GT(seen[i], 0) << "no reference rows for " << keys.begin()[i];
  }
}

}  // namespace ts::test
