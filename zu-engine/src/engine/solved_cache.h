// The per-thread record of the last solved JSON request, which the figure builder consults so
// that it need not compute the same request again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/outcome.h"

namespace zu {

class JsonValue;

// One solved computation: the request's cache key, a copy of its SOLVED outcome and the number
// of work-budget steps it counted.
struct SolvedRecord {
  std::string key;
  SolveOutcome outcome;
  std::uint64_t steps = 0;
};

// The compact JSON text of [request "key", request "inputs", request "target"], each member
// copied unchanged (null when the request lacks it or is not an object).
std::string figure_cache_key(const JsonValue& request);

// An independent copy of every field of an outcome, texts and lists included.
SolveOutcome clone_solve_outcome(const SolveOutcome& outcome);

// This thread's record: empty, or the last request the JSON entry answered SOLVED. The JSON
// entry replaces it after every engine call.
std::optional<SolvedRecord>& solved_cache();

// The record when it holds `key`, otherwise null.
const SolvedRecord* find_solved(std::string_view key);

}  // namespace zu
