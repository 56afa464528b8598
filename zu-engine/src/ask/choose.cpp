// The choice of the reading that answers a question.
#include "ask/choose.h"

#include <optional>
#include <string>
#include <vector>

#include "ask/answer.h"
#include "ask/index.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "runtime/messages.h"

namespace zu {

namespace {

constexpr std::size_t kIncompleteAlternatives = 4;
constexpr float kCloseRival = 1.2f;
constexpr float kSameQuantityRival = 2.0f;
constexpr float kFarAhead = 1.5f;
constexpr float kNearlyFarAhead = 1.3f;

// The normalised head words of the asked output's meaning, when the reading has a target that is
// an output of a procedure.
std::optional<std::vector<std::string>> target_meaning_words(const ModelPack& pack,
                                                             const ReaderIndex& index,
                                                             const CandidateReading& r) {
  const Procedure* proc = indexed_procedure(index, pack, r.key);
  if (proc == nullptr || !r.target) return std::nullopt;
  for (std::size_t k = 0; k < proc->outputs.size(); ++k) {
    if (proc->outputs[k].symbol != *r.target) continue;
    std::optional<ProcedureFacts> built;
    const ProcedureFacts& facts = facts_of_procedure(index, pack, *proc, built);
    const std::vector<std::string>& words = facts.outputs[k].normal_head;
    if (words.empty()) return std::nullopt;
    return words;
  }
  return std::nullopt;
}

bool same_quantity(const ModelPack& pack, const ReaderIndex& index, const CandidateReading& a,
                   const CandidateReading& b) {
  if (a.target && b.target && *a.target == *b.target) return true;
  const auto wa = target_meaning_words(pack, index, a);
  const auto wb = target_meaning_words(pack, index, b);
  return wa && wb && *wa == *wb;
}

// True when the engine computes the reading. A reading it refuses, such as a data series read as
// autocorrelations above 1, is no rival to one that computes.
bool computes(const ModelPack& pack, const ReaderIndex& index, const CandidateReading& r) {
  std::optional<std::string_view> target;
  if (indexed_procedure(index, pack, r.key) == nullptr && r.target) target = *r.target;
  return engine_solve(pack, r.key, r.inputs, target).outcome == "SOLVED";
}

// Turns an answer into an AMBIGUOUS one: no computed answer, and the given message.
void make_ambiguous(JsonValue& answer, std::string message) {
  set_member(answer, "outcome", JsonValue::string("AMBIGUOUS"));
  remove_member(answer, "answer");
  set_member(answer, "message", JsonValue::string(std::move(message)));
}

std::string join_keys(std::span<const std::string> keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out += ", ";
    out += keys[i];
  }
  return out;
}

}  // namespace

JsonValue choose_reading(const ModelPack& pack, std::span<const CandidateReading> readings) {
  return choose_reading(pack, *reader_index(pack), readings);
}

JsonValue choose_reading(const ModelPack& pack, const ReaderIndex& index,
                         std::span<const CandidateReading> readings) {
  const CandidateReading& best = readings.front();
  std::size_t b = readings.size();
  for (std::size_t i = 0; i < readings.size(); ++i) {
    if (readings[i].complete()) {
      b = i;
      break;
    }
  }
  if (b == readings.size()) {
    std::vector<std::string> keys;
    for (std::size_t i = 1; i < readings.size() && keys.size() < kIncompleteAlternatives; ++i) {
      if (readings[i].key != best.key) keys.push_back(readings[i].key);
    }
    return build_answer(pack, best, "reader", alternatives_list(pack, keys));
  }

  const CandidateReading& chosen = readings[b];
  std::vector<std::string> rivals;
  for (std::size_t i = b + 1; i < readings.size(); ++i) {
    const CandidateReading& r = readings[i];
    if (!r.complete()) continue;
    if ((chosen.score <= kCloseRival * r.score ||
         (chosen.score <= kSameQuantityRival * r.score && same_quantity(pack, index, chosen, r))) &&
        computes(pack, index, r)) {
      rivals.push_back(r.key);
    }
  }
  if (!rivals.empty()) {
    JsonValue answer = build_answer(pack, chosen, "reader", alternatives_list(pack, rivals));
    std::vector<std::string> keys = {chosen.key};
    keys.insert(keys.end(), rivals.begin(), rivals.end());
    make_ambiguous(answer, msg(Msg::AskSeveralReadings, join_keys(keys)));
    return answer;
  }
  // A reading well ahead that only lacks inputs and doubts nothing ("augmented dickey fuler ...
  // just give me tau" without its lags) is what was asked, even nearer than kFarAhead.
  const bool best_only_lacks = best.doubts.empty() && best.unread == 0 && !best.needs.empty();
  if (best.key == chosen.key || (best.score < kFarAhead * chosen.score &&
                                 !(best_only_lacks && best.score >= kNearlyFarAhead * chosen.score))) {
    return build_answer(pack, chosen, "reader", JsonValue::array());
  }
  const std::string chosen_key[] = {chosen.key};
  JsonValue answer = build_answer(pack, best, "reader", alternatives_list(pack, chosen_key));
  make_ambiguous(answer, msg(Msg::AskCouldBe, lookup_capability(pack, best.key).first,
                             lookup_capability(pack, chosen.key).first));
  return answer;
}

}  // namespace zu
