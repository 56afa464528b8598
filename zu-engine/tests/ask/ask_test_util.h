// Helpers of the reader tests: small packs, trimmed tokens and readable argument lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ask/arg_values.h"
#include "ask/documented.h"
#include "engine/pack.h"
#include "json/value.h"

namespace zu::test {

inline JsonValue json(std::string_view text) {
  JsonParseResult r = json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? std::move(r).value() : JsonValue();
}

// An empty pack with a model id of its own: the reader index cache tells packs apart by their
// address and fingerprint, and test packs may reuse an address.
inline ModelPack fresh_pack() {
  static int made = 0;
  ModelPack pack;
  pack.model = "ask-test-" + std::to_string(++made);
  pack.version = "1";
  return pack;
}

inline InputSpec input(std::string symbol, std::string type = "number", bool required = true,
                       std::string meaning = "") {
  InputSpec in;
  in.symbol = std::move(symbol);
  in.type = std::move(type);
  in.required = required;
  in.meaning = std::move(meaning);
  in.kind = "number";
  return in;
}

inline Procedure procedure(std::string key, std::string name, std::string topic) {
  Procedure p;
  p.key = std::move(key);
  p.name = std::move(name);
  p.topic = std::move(topic);
  return p;
}

inline std::vector<Token> trimmed(std::string_view question) {
  return trimmed_question_tokens(question);
}

// "name=value" per argument, the value as JSON text ("3", "3.0", "\"5 m\"", "[1,2]").
inline std::vector<std::string> shown(const std::vector<EngineArg>& args) {
  std::vector<std::string> out;
  for (const EngineArg& a : args) {
    out.push_back(a.name + "=" + json_write(arg_value_to_json(a.value)));
  }
  return out;
}

}  // namespace zu::test
