// The per-thread solved-result record and its key.
#include "engine/solved_cache.h"

#include "json/value.h"

namespace zu {

namespace {
thread_local std::optional<SolvedRecord> tls_solved;
}  // namespace

std::string figure_cache_key(const JsonValue& request) {
  JsonValue key = JsonValue::array();
  for (std::string_view member : {"key", "inputs", "target"}) {
    const JsonValue* v = request.member(member);
    key.push(v ? *v : JsonValue::null());
  }
  return json_write(key);
}

SolveOutcome clone_solve_outcome(const SolveOutcome& outcome) {
  return outcome;  // every field owns its data, so a copy shares nothing
}

std::optional<SolvedRecord>& solved_cache() { return tls_solved; }

const SolvedRecord* find_solved(std::string_view key) {
  return tls_solved && tls_solved->key == key ? &*tls_solved : nullptr;
}

}  // namespace zu
