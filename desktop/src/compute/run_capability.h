// One computation of a capability: its form written as a solve request, the engine's JSON entry
// timed, and the response read into what the capability page shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace kestov {

struct BuiltinModel;
struct CapabilityForm;
struct CapData;
struct Explain;

struct OutputRow {
  std::string name;
  std::string label;      // what the output means; may be empty
  std::string text;       // the value as shown
  std::string full_text;  // the value with every digit, for copying
  std::string unit;       // empty for a dimensionless output
};

struct ResultView {
  std::string outcome;  // an outcome code: "SOLVED", "INVALID_INPUT", ...
  std::string message;
  std::vector<OutputRow> rows;          // empty unless solved
  std::string procedure_line;           // "name: equation"; empty unless solved
  std::vector<std::string> assumptions;  // empty unless solved
  std::optional<std::string> explanation;
  double elapsed_ms = 0.0;  // the engine entry alone
  bool solved = false;
};

struct ComputeResult {
  ResultView view;
  std::string request_text;  // exactly as handed to the engine
};

// Computes the form with the model's pack. Never fails: every problem the user can cause comes
// back as an outcome code with a message. Runs on the calling thread and leaves that thread's
// solved-result record behind for the figures of the same request.
ComputeResult run_capability(const BuiltinModel& model, const CapabilityForm& form);

// The parts of run_capability, for callers and tests that hold their own pieces.

// The request text and the "inputs" of the explanation context: one entry per row that has a
// value and is not the form's target, each {"value": typed value, "unit": unit sent}.
struct PreparedRequest {
  std::string text;
  zu::JsonValue context_inputs;
};
PreparedRequest prepare_request(const CapabilityForm& form);

// A trimmed input text as the explanation shows it: a boolean for "true"/"false" of a boolean
// input, a number for an integer or a finite decimal number, else the text itself.
zu::JsonValue typed_input_value(std::string_view text, std::string_view input_type);

// The view of a response text; `cap` and `explain` are the capability's record entries (null
// when there are none). The elapsed time is left at 0.
ResultView read_response(std::string_view response, const CapabilityForm& form,
                         const CapData* cap, const Explain* explain,
                         zu::JsonValue context_inputs);

}  // namespace kestov
