// The entry of the question reader: limits, documented questions, and the ranking that starts
// the general reading.
#include "ask/ask.h"

#include <algorithm>
#include <optional>

#include "ask/answer.h"
#include "ask/arg_values.h"
#include "ask/documented.h"
#include "ask/general.h"
#include "ask/index.h"
#include "ask/question_facts.h"
#include "ask/rank.h"
#include "ask/spelling.h"
#include "ask/target.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "text/utf8.h"

namespace zu {

namespace {

// A documented question that matched the core tokens, together with the argument values the match
// read from them. `form` points into the reader index's forms, so it is valid only while that
// index is held.
struct FormMatch {
  const DocumentedQuestion* form = nullptr;
  std::vector<EngineArg> values;
};

std::string match_key(const FormMatch& m) {
  // A form with no key stands for a bare outcome. The "!" prefix keeps it apart from capability
  // keys, so that it can be stripped from the alternatives later. For example, an empty key with
  // outcome "X" gives "!X".
  return m.form->key.empty() ? "!" + m.form->outcome : m.form->key;
}

// Same target, and the same values under the same names (compared as JSON, so 2 and 2.0 differ).
bool agrees(const FormMatch& a, const FormMatch& b) {
  if (a.form->target != b.form->target || a.values.size() != b.values.size()) return false;
  // Values are compared by position, so the same names in another order count as a disagreement.
  for (std::size_t i = 0; i < a.values.size(); ++i) {
    if (a.values[i].name != b.values[i].name) return false;
    if (arg_value_to_json(a.values[i].value) != arg_value_to_json(b.values[i].value)) return false;
  }
  return true;
}

JsonValue answer_documented(const ModelPack& pack, const ReaderIndex& index,
                            const std::vector<FormMatch>& matches, std::span<const Token> tokens) {
  std::vector<std::string> keys;
  for (const FormMatch& m : matches) keys.push_back(match_key(m));
  std::sort(keys.begin(), keys.end());
  // After sorting, std::unique leaves each distinct key once, so a single reading needs exactly
  // one key left.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  const FormMatch& first = matches.front();
  // Besides sharing one key, every match must agree with the first on target and values, or the
  // answer is AMBIGUOUS.
  const bool one = keys.size() == 1 && std::all_of(matches.begin(), matches.end(), [&](const FormMatch& m) {
                     return agrees(m, first);
                   });
  if (!one) {
    JsonValue out = make_outcome("AMBIGUOUS", msg(Msg::AskFormsDisagree));
    // Outcome-only entries are removed, so the alternatives name only capabilities, and the list
    // may end up empty.
    std::erase_if(keys, [](const std::string& k) { return k.starts_with("!"); });
    out.append("alternatives", alternatives_list(pack, keys));
    out.append("reading", JsonValue::string("form"));
    return out;
  }
  // An agreed form without a key answers with its own outcome, or with UNRECOGNIZED_FORMAT when it
  // names none.
  if (first.form->key.empty()) {
    const std::string code = first.form->outcome.empty() ? "UNRECOGNIZED_FORMAT" : first.form->outcome;
    JsonValue out = make_outcome(code, msg(Msg::AskFormNotAnswered));
    out.append("reading", JsonValue::string("form"));
    return out;
  }
  CandidateReading reading;
  reading.key = first.form->key;
  reading.inputs = clone_engine_args(first.values);
  reading.target = first.form->target;
  // When the key names an indexed procedure, the form's target is replaced by one read from all
  // the question's tokens against that procedure's facts.
  if (const Procedure* proc = indexed_procedure(index, pack, reading.key)) {
    std::optional<ProcedureFacts> built;
    reading.target =
        read_target(*proc, facts_of_procedure(index, pack, *proc, built), read_asked(tokens));
  }
  return build_answer(pack, reading, "form", JsonValue::array());
}

}  // namespace

std::vector<std::string> query_words(std::span<const Token> core) {
  std::vector<std::string> words;
  for (const Token& t : core) {
    if (t.kind != TokenKind::Word) continue;
    // Apostrophes are removed before normalising, and a word already taken after normalising is
    // skipped, so the first occurrence fixes the order.
    std::string n = normalize_word(without_apostrophes(t.lower));
    if (STOP_WORDS.contains(n) || std::find(words.begin(), words.end(), n) != words.end()) continue;
    words.push_back(std::move(n));
    if (words.size() == kAskQueryWords) break;
  }
  return words;
}

JsonValue ask(const ModelPack& pack, std::string_view question) {
  // The length is counted in UTF-8 characters rather than bytes, and it is checked before any
  // tokenizing.
  if (utf8_count(question) > kAskCharLimit) {
    return make_outcome("INVALID_INPUT", msg(Msg::AskTooLong, std::to_string(kAskCharLimit)));
  }
  std::vector<Token> tokens = tokenize_question(question);
  if (tokens.size() > kAskTokenLimit) {
    return make_outcome("INVALID_INPUT", msg(Msg::AskTooManyTokens));
  }
  if (tokens.empty()) return make_outcome("UNRECOGNIZED_FORMAT", msg(Msg::AskEmpty));

  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  // The core is the span that trim_question_tokens keeps. Documented forms are matched against it
  // before any mending.
  const TokenRange range = trim_question_tokens(tokens);
  const std::span<const Token> core =
      std::span<const Token>(tokens).subspan(range.start, range.end - range.start);

  std::vector<FormMatch> matches;
  for (const DocumentedQuestion& form : index->forms) {
    if (std::optional<std::vector<EngineArg>> values = match_form(form, core)) {
      matches.push_back({&form, std::move(*values)});
      // Forms are tried in index order, and the search stops at kFormMatchLimit matches.
      if (matches.size() == kFormMatchLimit) break;
    }
  }
  // Any documented match decides the answer; the general reading runs only when no form matched.
  if (!matches.empty()) return answer_documented(pack, *index, matches, tokens);

  // Documented questions are matched as written; the general reading reads the mended words
  // (mending may drop tokens, so the core is taken again).
  mend_question_words(*index, tokens);
  const TokenRange mended_range = trim_question_tokens(tokens);
  const std::span<const Token> mended_core = std::span<const Token>(tokens).subspan(
      mended_range.start, mended_range.end - mended_range.start);

  std::vector<MatchList> lists;
  for (std::string& w : query_words(mended_core)) {
    // Each query word becomes its own match list, holding one entry with the exact-match weight.
    lists.push_back({WordMatch{std::move(w), kExactMatchWeight}});
  }
  const std::vector<RankedCapability> ranking = rank_capabilities(*index, lists);
  if (ranking.empty()) return make_outcome("UNRECOGNIZED_FORMAT", msg(Msg::AskNoCapability));
  // question_facts receives every mended token, not only the core.
  return general_reading(pack, *index, ranking, question_facts(*index, tokens));
}

}  // namespace zu
