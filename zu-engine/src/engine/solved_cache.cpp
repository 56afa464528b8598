// The per-thread solved-result record and its key.
#include "engine/solved_cache.h"

#include "json/value.h"

namespace zu {

namespace {
thread_local std::optional<SolvedRecord> tls_solved;
}  // namespace

// The text of the array [key, inputs, target], written in place: the inputs can hold a long
// series, which a copy into a new array would duplicate.
std::string figure_cache_key(const JsonValue& request) {
  std::string out = "[";
  for (std::string_view member : {"key", "inputs", "target"}) {
    if (out.size() > 1) out += ',';
    if (const JsonValue* v = request.member(member)) {
      json_write_to(out, *v);
    } else {
      out += "null";
    }
  }
  out += ']';
  return out;
}

SolveOutcome clone_solve_outcome(const SolveOutcome& outcome) {
  return outcome;  // every field owns its data, so a copy shares nothing
}

std::optional<SolvedRecord>& solved_cache() { return tls_solved; }

const SolvedRecord* find_solved(std::string_view key) {
  if (!tls_solved) return nullptr;
  if (tls_solved->request) {
    tls_solved->key = figure_cache_key(*tls_solved->request);
    tls_solved->request.reset();
  }
  return tls_solved->key == key ? &*tls_solved : nullptr;
}

}  // namespace zu
