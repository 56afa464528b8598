// The native dispatcher: key lookup, the body's arguments from the argument map, the first run.
#include "procedures/dispatch.h"

#include <optional>
#include <utility>
#include <vector>

#include "procedures/finish.h"
#include "runtime/exchange.h"

namespace ts {

namespace {

// The body's arguments in call order: a given input converted, an absent optional one its
// default, then the flag. Nothing when a required input is absent.
std::optional<std::vector<PyValue>> call_arguments(const Capability& cap,
                                                   const zu::ArgMap& args) {
  std::vector<PyValue> values;
  values.reserve(cap.arity());
  for (const InputDecl& input : cap.inputs) {
    const auto given = args.find(input.name);
    if (given != args.end()) values.push_back(zu::input_to_py(given->second));
    else if (input.required()) return std::nullopt;
    else values.push_back(input.default_value());
  }
  if (cap.flag.present()) values.push_back(lit(cap.flag.value));
  return values;
}

}  // namespace

void dispatch_capability(zu::NativeOutcome& out, const Capability& cap, const zu::ArgMap& args) {
  if (!cap.body) {
    out = zu::NativeOutcome::declined();
    return;
  }
  std::optional<std::vector<PyValue>> values = call_arguments(cap, args);
  if (!values) {
    out = zu::NativeOutcome::declined();
    return;
  }
  // The arguments as the first run gets them, for a long list among them to serve the replay
  // again when the run has neither changed nor kept it (finish_procedure).
  std::vector<PyValue> given = *values;
  ProcedureResult first = cap.body(*values);
  values.reset();
  finish_procedure(out, std::move(first), args, cap, std::move(given));
}

void dispatch_native(zu::NativeOutcome& out, std::string_view key, const zu::ArgMap& args) {
  const Capability* cap = find_capability(key);
  if (!cap) {
    out = zu::NativeOutcome::declined();
    return;
  }
  dispatch_capability(out, *cap, args);
}

}  // namespace ts
