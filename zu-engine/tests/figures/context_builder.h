// A figure context put together by hand for the builders that evaluate nothing: declared inputs
// (with the declarations coerce_input reads), the inputs as given and the solved outputs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "engine/pack.h"
#include "figures/context.h"
#include "figures/document.h"
#include "json/value.h"

namespace zu::test {

class ContextBuilder {
 public:
  ContextBuilder() = default;
  ContextBuilder(const ContextBuilder&) = delete;
  ContextBuilder& operator=(const ContextBuilder&) = delete;

  // A declared input of `type` ("vector", "matrix", "edges", "text", ...) in `unit`.
  ContextBuilder& declare(std::string name, std::string type, std::string unit = "") {
    InputSpec& spec = specs_.emplace_back();
    spec.symbol = name;
    spec.kind = "number";
    spec.type = type;
    spec.required = false;
    FigureInput in;
    in.declaration = &spec;
    in.name = std::move(name);
    in.type = std::move(type);
    in.unit = std::move(unit);
    ctx_.inputs.push_back(std::move(in));
    return *this;
  }
  // An input as given, written as a user types it.
  ContextBuilder& given(std::string name, std::string text) {
    ctx_.args.push_back(EngineArg{std::move(name), ArgValue{ArgValue::Text{std::move(text)}}});
    return *this;
  }
  // An input as given in a request, as the JSON text `value`.
  ContextBuilder& given_json(std::string name, const std::string& value) {
    ctx_.args.push_back(
        EngineArg{std::move(name), ArgValue{ArgValue::Json{json_parse(value).value()}}});
    return *this;
  }
  // A solved output whose value is the JSON text `value`.
  ContextBuilder& output(std::string name, const std::string& value, std::string unit = "") {
    ctx_.outputs.push_back(
        OutputEntry{std::move(name), std::move(unit), "", json_parse(value).value()});
    return *this;
  }
  ContextBuilder& headline(std::string text) {
    ctx_.headline = std::move(text);
    return *this;
  }
  const FigureContext& ctx() const { return ctx_; }

 private:
  std::deque<InputSpec> specs_;  // the declarations stay where the context points
  FigureContext ctx_;
};

// The draft a builder gave; a failure of the test and an empty draft when it gave none.
inline FigureDraft drawn(std::optional<FigureDraft> draft) {
  if (!draft) {
    ADD_FAILURE() << "no figure";
    return FigureDraft{};
  }
  return std::move(*draft);
}

}  // namespace zu::test
