// One reading of a question as one capability: the values read, what is missing or doubtful,
// the asked output and the reading's score; their order and their debug line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_arg.h"

namespace zu {

struct CandidateReading {
  std::string key;               // a procedure key, or a relation key on the formula path
  std::vector<EngineArg> inputs;  // handed to the engine as they stand
  std::vector<std::string> needs;   // required inputs the question does not give
  std::vector<std::string> doubts;  // why the reading cannot be trusted, in the order found
  std::optional<std::string> target;  // the asked output, when the question says
  std::size_t unread = 0;         // stated values placed on no input
  float score = 0.0f;             // rank score plus bonus, set by the general reading
  float bonus = 0.0f;             // what the reading itself adds to the rank score
  // The question denies this capability ("Box-Pierce, not Ljung-Box"): never the reading.
  bool denied = false;

  // Nothing unread, needed or doubted: only such a reading is tried as a computation.
  bool complete() const { return unread == 0 && needs.empty() && doubts.empty(); }
};

// True when `a` comes before `b`: the higher score first, equal scores by key in byte order.
bool reading_order(const CandidateReading& a, const CandidateReading& b);

// Sorts readings by reading_order, keeping the order of equal ones.
void sort_readings(std::vector<CandidateReading>& readings);

// One line for the reader's debug output: key padded to 40, score, completeness, needs, unread,
// doubts and target, ending in a line feed.
std::string reading_debug_line(const CandidateReading& r);

}  // namespace zu
