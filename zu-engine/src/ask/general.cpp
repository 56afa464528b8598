// The general reading of a question over the ranked capabilities.
#include "ask/general.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <tuple>

#include "ask/answer.h"
#include "ask/choose.h"
#include "ask/index.h"
#include "ask/phrase.h"
#include "ask/question_facts.h"
#include "ask/reader.h"
#include "ask/terms.h"
#include "ask/token.h"
#include "engine/pack.h"
#include "runtime/messages.h"

namespace zu {

namespace {

// True when a word of the question other than its request word is a word of the name.
bool names_capability(const QuestionFacts& q, const ProcedureFacts& facts) {
  const WordSet& own = facts.name_set;
  for (std::size_t i = 0; i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind != TokenKind::Word) continue;
    if (i == q.asked.request.request && q.asked.request_word) continue;
    for (const std::string& piece : q.at[i].pieces) {
      if (own.contains(piece)) return true;
    }
  }
  return false;
}

// True when the question's label is the name's, or the name's with its letter orders ("p" of
// "ARIMA(p,1,0)") written as numbers.
bool label_fits(std::string_view asked, std::string_view named, bool exact) {
  if (asked == named) return true;
  if (exact || asked.size() < named.size()) return false;
  std::size_t a = 0;
  for (std::size_t n = 0; n < named.size(); ++n) {
    const char c = named[n];
    if (std::isalpha(static_cast<unsigned char>(c)) && n > 0 && (named[n - 1] == '(' || named[n - 1] == ',')) {
      const std::size_t digits = a;
      while (a < asked.size() && std::isdigit(static_cast<unsigned char>(asked[a]))) ++a;
      if (a == digits) return false;
      continue;
    }
    if (a >= asked.size() || asked[a] != c) return false;
    ++a;
  }
  return a == asked.size();
}

// "ARMA(1,1) ACF, phi 0.7, theta 0.3": when the question writes a model that some readings'
// names carry ("... of an ARMA(1,1) process") and some complete readings' do not ("... of an
// ARMA(p,q) process"), those are doubted, so that the capability of that very model answers. A name
// that writes the model with letter orders ("ARIMA(p,1,0)") carries it when no name carries it
// as written.
void prefer_named_model(const ModelPack& pack, const ReaderIndex& index, const QuestionFacts& q,
                        std::vector<CandidateReading>& readings) {
  const std::vector<std::string>& asked = q.model_labels;
  if (asked.empty()) return;
  const auto named = [&](const CandidateReading& r, bool exact) -> std::optional<std::string> {
    const Procedure* proc = indexed_procedure(index, pack, r.key);
    if (proc == nullptr) return std::nullopt;
    std::optional<ProcedureFacts> built;
    for (const std::string& label : facts_of_procedure(index, pack, *proc, built).model_labels) {
      for (const std::string& a : asked) {
        if (label_fits(a, label, exact)) return proc->name;
      }
    }
    return std::nullopt;
  };
  for (const bool exact : {true, false}) {
    // A reading of the model written that ranks above every complete one counts, complete or
    // not: "ARIMA(1,1,0) ... forecast the next 2 days" is no question for the AR(p) forecast even
    // when the ARIMA reading has a doubt. (The readings are sorted, best first.)
    std::optional<std::string> model_of;
    bool below_complete = false;
    for (const CandidateReading& r : readings) {
      if (!r.complete() && below_complete) continue;
      below_complete = below_complete || r.complete();
      if (std::optional<std::string> name = named(r, exact)) {
        model_of = std::move(name);
        break;
      }
    }
    if (!model_of) continue;
    for (CandidateReading& r : readings) {
      if (r.complete() && !named(r, exact)) r.doubts.push_back(msg(Msg::DoubtOtherModel, *model_of));
    }
    return;
  }
}

// "Is the AR(3) ... stationary?", "ARIMA(1,2,0) forecast ...": a model written with orders that
// the capability's name writes otherwise for the same kind of model ("AR(2)", "ARIMA(p,1,0)")
// is a model this capability is not for.
void doubt_other_orders(const ModelPack& pack, const ReaderIndex& index, const QuestionFacts& q,
                        std::vector<CandidateReading>& readings) {
  const auto kind = [](std::string_view label) { return label.substr(0, label.find('(')); };
  for (CandidateReading& r : readings) {
    const Procedure* proc = indexed_procedure(index, pack, r.key);
    if (proc == nullptr) continue;
    std::optional<ProcedureFacts> built;
    const std::vector<std::string>& own = facts_of_procedure(index, pack, *proc, built).model_labels;
    for (const std::string& asked : q.all_model_labels) {
      bool same_kind = false, fits = false;
      // "ARIMA(2,1,0)" differenced once or more is no AR, MA or ARMA model of the series itself.
      const std::size_t comma = asked.find(',');
      const bool integrated = kind(asked) == "arima" && comma != std::string::npos &&
                              asked.compare(comma + 1, 2, "0,") != 0;
      for (const std::string& label : own) {
        const std::string_view k = kind(label);
        if (integrated && (k == "ar" || k == "ma" || k == "arma")) {
          same_kind = true;
          continue;
        }
        if (k != kind(asked)) continue;
        same_kind = true;
        fits = fits || label_fits(asked, label, false);
      }
      if (same_kind && !fits) {
        r.doubts.push_back(msg(Msg::DoubtOtherOrders, asked));
        break;
      }
    }
  }
}

constexpr std::string_view kWordingNote = "the wording";

bool debug_enabled() {
  const char* v = std::getenv("ZU_ASK_DEBUG");
  return v != nullptr && std::string_view(v) == "1";
}

bool is_relation_key(std::span<const Relation> relations, std::string_view key) {
  return std::any_of(relations.begin(), relations.end(),
                     [&](const Relation& r) { return r.key == key; });
}

}  // namespace

std::vector<std::string> top_ranked_keys(const ReaderIndex& index,
                                         std::span<const RankedCapability> ranking, std::size_t n) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < ranking.size() && i < n; ++i) {
    keys.push_back(index.entries[ranking[i].index].key);
  }
  return keys;
}

std::vector<CandidateReading> keep_formula_readings(std::vector<CandidateReading> readings,
                                                    std::span<const Relation> relations) {
  std::erase_if(readings,
                [&](const CandidateReading& r) { return !is_relation_key(relations, r.key); });
  return readings;
}

JsonValue general_reading(const ModelPack& pack, const ReaderIndex& index,
                          std::span<const RankedCapability> ranking, const QuestionFacts& question) {
  const std::span<const Token> tokens = question.tokens;
  std::vector<CandidateReading> readings;
  std::vector<std::string> notes;
  if (!pack.relations.empty()) std::tie(readings, notes) = apply_terms(index, pack, tokens, ranking);

  const float cutoff = kRankCutoff * ranking.front().score;
  for (std::size_t i = 0; i < ranking.size() && i < kRankedProceduresRead; ++i) {
    if (ranking[i].score < cutoff) break;
    const Procedure* proc = indexed_procedure(index, pack, index.entries[ranking[i].index].key);
    if (proc == nullptr) continue;
    CandidateReading r = read_values(index, pack, *proc, question);
    // A reading that found no value and no result of the capability, in a question that says no
    // word of its name, only shares a word with it ("the boiling point of water"): no reading.
    std::optional<ProcedureFacts> built;
    if (r.inputs.empty() && !r.target &&
        !names_capability(question, facts_of_procedure(index, pack, *proc, built))) {
      continue;
    }
    if (r.denied) continue;
    r.score = ranking[i].score + r.bonus;
    for (const std::string& note : notes) {
      if (note.starts_with(kWordingNote)) r.doubts.push_back(note);
    }
    readings.push_back(std::move(r));
  }
  sort_readings(readings);
  prefer_named_model(pack, index, question, readings);
  doubt_other_orders(pack, index, question, readings);

  if (const std::optional<std::string>& word = question.negation) {
    for (CandidateReading& r : readings) {
      const Procedure* proc = indexed_procedure(index, pack, r.key);
      std::optional<ProcedureFacts> built;
      std::vector<std::string> given;
      for (const EngineArg& a : r.inputs) given.push_back(a.name);
      const bool read =
          proc != nullptr && negations_followed(*proc, facts_of_procedure(index, pack, *proc, built),
                                                question.words, r.target, given);
      if (!read) r.doubts.push_back(msg(Msg::DoubtNegation, *word));
    }
  }
  if (!pack.relations.empty()) {
    for (const CandidateReading& r : readings) {
      if (r.complete() && is_relation_key(pack.relations, r.key)) {
        readings = keep_formula_readings(std::move(readings), pack.relations);
        break;
      }
    }
  }
  if (debug_enabled()) {
    for (std::size_t i = 0; i < readings.size() && i < kDebugReadings; ++i) {
      std::cerr << reading_debug_line(readings[i]);
    }
    std::cerr.flush();
  }
  if (readings.empty()) {
    std::string held;
    if (!notes.empty()) {
      held = " (";
      for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i > 0) held += "; ";
        held += notes[i];
      }
      held += ")";
    }
    JsonValue out = make_outcome("OUT_OF_SCOPE", msg(Msg::AskOutOfScope, held));
    out.append("alternatives",
               alternatives_list(pack, top_ranked_keys(index, ranking, kOutOfScopeAlternatives)));
    return out;
  }
  return choose_reading(pack, index, readings);
}

}  // namespace zu
