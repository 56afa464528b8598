// Helpers of the dispatcher and wrapper tests: argument maps, outcomes as one line of text, the
// ZU_DEBUG variable set for one test, and a body stub that records its arguments.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/native.h"
#include "json/value.h"
#include "procedures/capability.h"
#include "procedures/finish.h"
#include "runtime/exchange.h"
#include "runtime/repr.h"
#include "test_values.h"

namespace ts::test {

inline zu::InputValue number(double x) { return {zu::InputValue::Number{x}}; }
inline zu::InputValue integer(std::int64_t n) { return {zu::InputValue::Integer{n}}; }
inline zu::InputValue text_input(std::string s) { return {zu::InputValue::Text{std::move(s)}}; }
inline zu::InputValue vector(std::vector<double> xs) {
  return {zu::InputValue::Vector{std::move(xs)}};
}

inline zu::ArgMap arg_map(std::vector<std::pair<std::string, zu::InputValue>> entries) {
  zu::ArgMap m;
  for (auto& [name, value] : entries) m.emplace(std::move(name), std::move(value));
  return m;
}

// "declined", "rejected: <message>" or "outputs {<name>: <json>, ...} residual <text>".
inline std::string describe(const zu::NativeOutcome& o) {
  switch (o.tag()) {
    case zu::NativeOutcome::Tag::Declined: return "declined";
    case zu::NativeOutcome::Tag::Rejected:
      return "rejected: " + std::get<zu::NativeOutcome::Rejected>(o.data).message;
    case zu::NativeOutcome::Tag::Outputs: break;
  }
  const auto& out = std::get<zu::NativeOutcome::Outputs>(o.data);
  std::string s = "outputs {";
  for (std::size_t i = 0; i < out.outputs.size(); ++i) {
    s += (i ? ", " : "") + out.outputs[i].name + ": " + zu::json_write(out.outputs[i].value);
  }
  return s + "} residual " + residual_text(out.residual);
}

// ZU_DEBUG set to a value (or unset) for the lifetime of the guard; the previous state returns.
class DebugEnv {
 public:
  explicit DebugEnv(std::optional<std::string> value) {
    if (const char* old = std::getenv("ZU_DEBUG")) old_ = old;
    if (value) setenv("ZU_DEBUG", value->c_str(), 1);
    else unsetenv("ZU_DEBUG");
  }
  ~DebugEnv() {
    if (old_) setenv("ZU_DEBUG", old_->c_str(), 1);
    else unsetenv("ZU_DEBUG");
  }
  DebugEnv(const DebugEnv&) = delete;
  DebugEnv& operator=(const DebugEnv&) = delete;

 private:
  std::optional<std::string> old_;
};

// A stand-in body: records each call's arguments as "(repr, repr, ...)" and answers the n-th
// call with runs[n] (the last one for every later call). One script is active at a time.
using BodyRun = std::function<ProcedureResult(std::span<PyValue>)>;
struct BodyScript {
  BodyScript(std::vector<BodyRun> r) : runs(std::move(r)) {}
  std::vector<BodyRun> runs;
  std::vector<std::string> calls;
};

inline BodyScript*& active_script() {
  static BodyScript* script = nullptr;
  return script;
}

inline ProcedureResult scripted_body(std::span<PyValue> args) {
  BodyScript& s = *active_script();
  std::string seen = "(";
  for (std::size_t i = 0; i < args.size(); ++i) seen += (i ? ", " : "") + zu::py_repr(args[i]);
  s.calls.push_back(seen + ")");
  const std::size_t n = std::min(s.calls.size(), s.runs.size()) - 1;
  return s.runs[n](args);
}

// Makes `script` the active one while in scope.
class ScriptScope {
 public:
  explicit ScriptScope(BodyScript& script) { active_script() = &script; }
  ~ScriptScope() { active_script() = nullptr; }
  ScriptScope(const ScriptScope&) = delete;
  ScriptScope& operator=(const ScriptScope&) = delete;
};

// A run that gives a new value written in the runtime's notation, whatever it is called with.
inline std::function<ProcedureResult(std::span<PyValue>)> gives(std::string notation) {
  return [notation = std::move(notation)](std::span<PyValue>) -> ProcedureResult {
    return val(notation);
  };
}
// A run that fails with a fixed error.
inline std::function<ProcedureResult(std::span<PyValue>)> fails(PyError e) {
  return [e = std::move(e)](std::span<PyValue>) -> ProcedureResult { return e; };
}

}  // namespace ts::test
