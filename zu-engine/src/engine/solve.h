// The solve entry: one call of a capability by key with named inputs, the procedure call behind
// it, and the JSON exchange (request in, response out) that the desktop's computation uses.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_arg.h"
#include "engine/outcome.h"
#include "json/value.h"

namespace zu {

struct ModelPack;

// Runs the capability `key` of `pack` with `args` (bound in order; a later argument with the
// same name replaces an earlier one). A procedure is called with run_procedure and the target is
// ignored; a relation takes the formula path (engine/formula_path.h) with the target; a key that
// names nothing is INVALID_INPUT "unknown capability '<key>'". Every failure is expressed by the
// returned record; nothing is thrown for bad input.
SolveOutcome engine_solve(const ModelPack& pack, std::string_view key,
                          std::span<const EngineArg> args, std::optional<std::string_view> target);

// One call of the procedure `key`: binds each argument to its input declaration, reads numbers
// (with units where the input's kind has one) and coerces the other types, refuses missing
// required inputs, checks integer-kind inputs and the conditions, and computes through the
// pack's native dispatcher or the declared output expressions. The first failing check decides.
SolveOutcome run_procedure(const ModelPack& pack, std::string_view key,
                           std::span<const EngineArg> args);

// A request as the JSON entry reads it.
struct SolveRequest {
  std::string key;
  std::vector<EngineArg> args;
  std::optional<std::string> target;
};

// Reads "key" (a string, else the empty key), "inputs" (an object: one argument per member, the
// last of equal names taking the first one's place; or a list of [name, value] pairs) and
// "target" (a string, else none) from a request value. Other members are ignored; a value that
// is not an object gives the empty key, no arguments and no target.
SolveRequest read_solve_request(const JsonValue& request);

// The response object of an outcome, members in their fixed order: "outcome", "message",
// "value", "unit" always; "solved_for", "si", "values", "target", "phrase", "assumptions",
// "name", "equation" only when present or not empty. Non-finite numbers are written null.
JsonValue solve_response(const SolveOutcome& outcome);

// The JSON entry: reads the request text, calls engine_solve, replaces this thread's solved-result
// record (engine/solved_cache.h) and returns the compact response text. A text that is not one
// JSON value (white space aside) is answered {"outcome":"UNRECOGNIZED_FORMAT","message":...}
// without an engine call and without touching the record.
std::string solve_json(const ModelPack& pack, std::string_view request);

// The outcome code a caller reads back from a response text: its "outcome" member when that is
// a string, otherwise "INTERNAL_ERROR" (also for a text that is not JSON or not an object).
std::string response_outcome(std::string_view response);

}  // namespace zu
