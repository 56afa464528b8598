// The per-thread record of the last solved JSON request, which the figure builder consults so
// that it need not compute the same request again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/outcome.h"
#include "json/value.h"

namespace zu {


// One solved computation: the request's cache key, a copy of its SOLVED outcome and the number
// of work-budget steps it counted. The key may instead be left to `request`, whose
// figure_cache_key it is: it is written when it is first asked for, so that a solve whose
// figures nobody asks for does not write its long inputs a second time.
struct SolvedRecord {
  std::string key;
  SolveOutcome outcome;
  std::uint64_t steps = 0;
  std::optional<JsonValue> request;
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
