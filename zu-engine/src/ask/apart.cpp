// Telling capabilities apart: words of the question that this capability does not mention, and
// the words of its name that set it apart from capabilities taking the same inputs.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr std::size_t kSiblingLimit = 64;

bool capability_has_word(const IndexEntry& entry, std::string_view word) {
  return std::any_of(entry.fields.begin(), entry.fields.end(),
                     [&](const WordField& f) { return f.words.contains(word); });
}

// The abbreviations that a name spells out, each with the words it abbreviates: a word of the
// name that is the initials of a run of the name's other words, as MAE of "Mean absolute error
// (MAE)" or CAGR of "Compound average growth rate of a series (CAGR)".
std::vector<std::pair<std::string, std::vector<std::string>>> name_abbreviations(
    std::string_view name) {
  std::vector<std::string> words = content_words(name);
  std::erase_if(words, [](const std::string& w) { return w.find('-') != std::string::npos; });
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (std::size_t a = 0; a < words.size(); ++a) {
    const std::string& abbreviation = words[a];
    const std::size_t n = abbreviation.size();
    if (n < 2) continue;
    for (std::size_t start = 0; start + n <= words.size(); ++start) {
      if (a >= start && a < start + n) continue;
      bool spelt = true;
      for (std::size_t k = 0; k < n && spelt; ++k) {
        spelt = words[start + k].front() == abbreviation[k];
      }
      if (!spelt) continue;
      out.emplace_back(abbreviation, std::vector<std::string>(words.begin() + start,
                                                              words.begin() + start + n));
      break;
    }
  }
  return out;
}

// True when both tokens are words that the capability's texts use.
bool joins_capability_words(const IndexEntry& entry, const Token& before, const Token& after) {
  const auto own = [&](const Token& t) {
    return t.kind == TokenKind::Word &&
           capability_has_word(entry, normalize_word(without_apostrophes(t.lower)));
  };
  return own(before) && own(after);
}

// The word of the request span (or an all-capitals word anywhere) to report, if any.
// True when the word is a symbol of one of the capability's inputs or outputs, or a piece of one
// ("phi" of the coefficients phi, "df" of model_df).
bool names_own_symbol(const Procedure& proc, std::string_view word) {
  const auto holds = [&](std::string_view symbol) {
    const std::vector<std::string> pieces = symbol_pieces(symbol);
    return normalize_word(to_lower(symbol)) == word ||
           std::find(pieces.begin(), pieces.end(), word) != pieces.end();
  };
  return std::any_of(proc.inputs.begin(), proc.inputs.end(), [&](const InputSpec& in) { return holds(in.symbol); }) ||
         std::any_of(proc.outputs.begin(), proc.outputs.end(), [&](const OutputSpec& out) { return holds(out.symbol); });
}

// True when the word at i names a series written right after it, across at most three words
// (stop words and symbols such as ":" or "(" included): "counts are 100, 108, 115", "weekly
// weight: 72.0, 71.5, 71.8".
bool describes_series(std::span<const Token> tokens, std::size_t i) {
  for (std::size_t k = i + 1, words = 0; k < tokens.size() && words <= 3; ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::List) return true;
    if (t.kind == TokenKind::Number) return starts_data_series(tokens, k);
    if (t.kind == TokenKind::Word) {
      if (k > i + 1 && !STOP_WORDS.contains(normalize_word(t.lower))) return false;
      ++words;
    } else if (t.text != ":" && t.text != "(" && t.text != "=") {
      return false;
    }
  }
  return false;
}

std::optional<std::string> unmentioned_word(const ReaderState& s, const IndexEntry& entry) {
  const TextMap<float>& idf = s.index.idf;
  for (const Token& t : s.tokens) {
    if (t.kind != TokenKind::Word || !written_in_capitals(t.text)) continue;
    std::string w = normalize_word(t.lower);
    if (idf.contains(w) && !capability_has_word(entry, w) && !names_own_symbol(s.procedure, w)) return w;
  }
  const float threshold = mention_threshold(s.index);
  const RequestSpan& span = s.question.asked.request;
  std::optional<StemmedSet> forms;
  for (std::size_t i = span.request; i < span.end; ++i) {
    const Token& t = s.tokens[i];
    // The request word ("state", "predict") asks; it names nothing the capability must mention.
    if (i == span.request && s.question.asked.request_word) continue;
    // The signs of a model written as an equation belong to the value read from it.
    if (s.used[i]) continue;
    if (t.kind == TokenKind::Symbol) {
      // "trend + seasonal dummies": a sign between two words the capability uses joins parts of
      // its own name; between anything else it is arithmetic on results.
      const bool joins_own_words = i > 0 && i + 1 < s.tokens.size() &&
                                   joins_capability_words(entry, s.tokens[i - 1], s.tokens[i + 1]);
      if ((t.text == "/" || t.text == "+" || t.text == "*" || t.text == "|") && !joins_own_words) {
        return t.text;
      }
      continue;
    }
    if (t.kind != TokenKind::Word) continue;
    const bool capitals = written_in_capitals(t.text);
    for (const std::string& p : s.question.at[i].pieces) {
      if (STOP_WORDS.contains(p) || utf8_count(p) < 2) continue;
      if (capability_has_word(entry, p) || names_own_symbol(s.procedure, p)) continue;
      // Another form of a word the capability uses ("interpolate" beside "interpolation").
      if (!forms) {
        WordSet words;
        for (const WordField& f : entry.fields) words.insert(f.words.begin(), f.words.end());
        forms.emplace(std::move(words));
      }
      if (forms->holds(p)) continue;
      if (capitals || ARITHMETIC_WORDS.contains(p)) return p;
      // A rare word of free text only ("figures" of a template) names nothing another
      // capability computes, nor does one that tells what the data are ("our subscriber counts
      // are 100, 108, ...").
      if (!s.index.naming_words.contains(p) || describes_series(s.tokens, i)) continue;
      const auto weight = idf.find(p);
      if (weight != idf.end() && weight->second >= threshold) return p;
    }
  }
  return std::nullopt;
}

}  // namespace

WordSet name_word_set(std::string_view name) {
  WordSet set;
  for (std::string& w : content_words(name)) {
    if (utf8_count(w) >= 3 && w.find('-') == std::string::npos && !DATA_NOUNS.contains(w)) {
      set.insert(std::move(w));
    }
  }
  return set;
}

// The name's words as written whole: a hyphenated word gives none of its pieces.
WordSet whole_name_words(std::string_view name) {
  WordSet set;
  for (const Token& t : tokenize_question(name)) {
    if (t.kind != TokenKind::Word || t.lower.find('-') != std::string::npos) continue;
    std::string w = normalize_word(without_apostrophes(t.lower));
    if (!STOP_WORDS.contains(w)) set.insert(std::move(w));
  }
  return set;
}

void check_unmentioned_words(ReaderState& s) {
  const std::vector<IndexEntry>& entries = s.index.entries;
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const IndexEntry& e) { return e.key == s.procedure.key; });
  if (entry == entries.end()) return;
  if (std::optional<std::string> w = unmentioned_word(s, *entry)) {
    s.doubt(msg(Msg::DoubtNotMentioned, *w));
  }
}

void check_siblings(ReaderState& s) {
  InputSignature all = input_signature(s.procedure.inputs, false);
  all.emplace_back("*", "all");
  std::vector<std::string> keys;
  for (const InputSignature& sig : {all, input_signature(s.procedure.inputs, true)}) {
    const auto found = s.index.signatures.find(sig);
    if (found == s.index.signatures.end()) continue;
    for (const std::string& k : found->second) {
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
  }
  if (keys.size() < 2) return;

  // An abbreviation of the name sets nothing apart by itself; written in the question, it says
  // the words it stands for. Otherwise a word is said only as written: another form of a name
  // word ("segment" beside "segmentation") may describe a value rather than the method.
  WordSet question = s.question.word_set;
  WordSet own = name_word_set(s.procedure.name);
  for (auto& [abbreviation, words] : name_abbreviations(s.procedure.name)) {
    own.erase(abbreviation);
    if (question.contains(abbreviation)) question.insert(words.begin(), words.end());
  }
  // Another form of a name word says it too ("stationary" of "stationarity", "differences" of
  // "differencing"), unless it names the value written right after it ("min segment 3" beside
  // "segmentation").
  const auto said = [&](const std::string& w) {
    return question.contains(w) || s.question.stems.contains(word_stem(w));
  };
  const WordSet own_whole = whole_name_words(s.procedure.name);
  const WordSet& whole_question = s.question.whole_words;
  const StemmedSet mine(own);
  const std::vector<std::string> own_name = content_words(s.procedure.name);
  const StemmedSet own_all(WordSet(own_name.begin(), own_name.end()));
  // True when the question says a word of the sibling's name that this name lacks, or all the
  // words of an initialism of it ("cumulative sums" the CUSUM) that this name does not have.
  const auto sibling_said = [&](const Procedure& sibling, const WordSet& their_words) {
    if (std::any_of(their_words.begin(), their_words.end(),
                    [&](const std::string& w) { return !mine.holds(w) && said(w); })) {
      return true;
    }
    for (const auto& [abbreviation, words] : name_abbreviations(sibling.name)) {
      if (!words.empty() && std::all_of(words.begin(), words.end(), said) &&
          !std::all_of(words.begin(), words.end(), [&](const std::string& w) { return own_all.holds(w); })) {
        return true;
      }
    }
    return false;
  };
  std::size_t examined = 0;
  for (const std::string& key : keys) {
    if (key == s.procedure.key) continue;
    if (examined++ == kSiblingLimit) break;
    const Procedure* sibling = find_procedure(s.pack.procedures, key);
    if (sibling == nullptr) continue;
    const WordSet their_words = name_word_set(sibling->name);
    const StemmedSet theirs(their_words);
    std::vector<std::string> distinguishing;
    for (const std::string& w : own) {
      if (!theirs.holds(w)) distinguishing.push_back(w);
    }
    if (distinguishing.empty()) continue;
    if (std::any_of(distinguishing.begin(), distinguishing.end(), said)) {
      continue;
    }
    // "linear interpolation" beside "Exponential (log-linear) interpolation": a word of this
    // name that the sibling has only inside a hyphenated word, written whole, says this one.
    const StemmedSet theirs_whole(whole_name_words(sibling->name));
    if (std::any_of(own_whole.begin(), own_whole.end(), [&](const std::string& w) {
          return own.contains(w) && !theirs_whole.holds(w) && whole_question.contains(w);
        })) {
      continue;
    }
    // "a 3-period moving average", "fit a trend line": when what sets this one apart is only
    // that it is the plain kind (simple, single, linear, regular), a question that says nothing
    // of the sibling's own kind means this one.
    const bool plain_kind = std::any_of(distinguishing.begin(), distinguishing.end(), [](const std::string& w) {
      return w == "simple" || w == "single" || w == "linear" || w == "regular" || w == "plain";
    });
    if (plain_kind && !sibling_said(*sibling, their_words)) continue;
    std::sort(distinguishing.begin(), distinguishing.end());
    s.doubt(msg(Msg::DoubtSibling, distinguishing.front(), sibling->name));
    return;
  }
}

}  // namespace zu
