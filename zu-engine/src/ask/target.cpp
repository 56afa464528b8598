// Choosing the asked output: the asked phrase's head word against the outputs' meanings and
// symbols, then the capability's name, and failing a head word the request's sentence.
#include "ask/target.h"

#include <cctype>
#include <algorithm>
#include <utility>
#include <vector>

#include "ask/phrase.h"
#include "ask/procedure_facts.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

bool dropped(const std::string& w) { return asks_for_nothing(w); }

// The normalised words of the asked phrase, hyphenated words also piece by piece.
std::vector<std::string> target_words(std::span<const std::string> phrase) {
  std::vector<std::string> out;
  auto add = [&](std::string_view w) {
    std::string n = normalize_word(w);
    if (!dropped(n)) out.push_back(std::move(n));
  };
  for (const std::string& w : phrase) {
    add(w);
    if (w.find('-') == std::string::npos) continue;
    for (std::string_view piece : hyphen_pieces(w)) {
      if (!piece.empty()) add(piece);
    }
  }
  return out;
}

// The last target word of two characters or more; the only one when there is one. "the latest
// one", "the smoothed estimates too": a last "one" stands for what the word before it qualifies,
// and "too" adds nothing; the word before them is the head.
std::string head_of(std::span<const std::string> words) {
  if (words.size() == 1) return words[0];
  bool trailing = true;
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    if (trailing && it + 1 != words.rend() && (*it == "one" || *it == "too")) continue;
    trailing = false;
    if (utf8_count(*it) >= 2) return *it;
  }
  return {};
}

// True when the last head word of a text read as a phrase (`head` its normalised head words) is
// `word`.
bool last_main_word_is(std::span<const std::string> head, std::string_view word) {
  return !head.empty() && head.back() == word;
}

bool names_output(const OutputFacts& out, std::string_view head) {
  if (last_main_word_is(out.normal_head, head)) return true;
  return std::find(out.pieces.begin(), out.pieces.end(), head) != out.pieces.end();
}

WordSet request_sentence_words(std::span<const Token> tokens, const RequestSpan& span) {
  WordSet words;
  for (std::size_t i = span.request; i < span.end; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string n = normalize_word(without_apostrophes(tokens[i].lower));
    if (!dropped(n)) words.insert(std::move(n));
  }
  return words;
}

// The outputs, each with the number of words it shares with the request's sentence, most first
// (declared order among equals).
std::vector<std::pair<std::size_t, const std::string*>> request_sentence_counts(
    const Procedure& proc, const ProcedureFacts& facts, const AskedFacts& asked) {
  std::vector<std::pair<std::size_t, const std::string*>> counts;
  for (std::size_t k = 0; k < proc.outputs.size(); ++k) {
    counts.emplace_back(shared_word_count(asked.sentence_words, facts.outputs[k].meaning_words),
                        &proc.outputs[k].symbol);
  }
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  return counts;
}

}  // namespace

bool shortens_symbol(std::string_view word, std::string_view symbol) {
  const auto pieces = [](std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : to_lower(text)) {
      const bool digit = c >= '0' && c <= '9';
      if (c == '_' || (!cur.empty() && digit != (cur.back() >= '0' && cur.back() <= '9'))) {
        if (!cur.empty()) out.push_back(std::move(cur));
        cur.clear();
        if (c == '_') continue;
      }
      cur.push_back(c);
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
  };
  if (word.find('_') == std::string_view::npos && (word.empty() || word.back() < '0' || word.back() > '9')) {
    return false;
  }
  const std::vector<std::string> w = pieces(word);
  const std::vector<std::string> s = pieces(symbol);
  if (w.size() != s.size() || w.size() < 2) return false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!s[i].starts_with(w[i])) return false;
  }
  return true;
}

bool forecast_phrase_word(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      "next",  "ahead", "out",     "step",  "period", "week",   "month", "quarter", "year",
      "day",   "hour",  "minute",  "season", "time",  "one",    "observation", "point"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

AskedFacts read_asked(std::span<const Token> tokens) {
  AskedFacts a;
  a.tokens = tokens;
  a.request = find_request(tokens);
  a.request_word = opens_request(tokens, a.request.request);
  a.phrase = asked_phrase_words(tokens, a.request);
  a.target_words = target_words(a.phrase.head);
  a.head = head_of(a.target_words);
  a.sentence_words = request_sentence_words(tokens, a.request);
  const auto ordinal = [](std::string_view w) {
    return w == "first" || w == "second" || w == "third" || w == "fourth" || w == "fifth" || w == "last";
  };
  if (!a.target_words.empty() && std::all_of(a.target_words.begin(), a.target_words.end(), ordinal)) {
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
      if (ordinal(tokens[i].lower) && (tokens[i + 1].lower == "and" || tokens[i + 1].lower == "or") &&
          ordinal(tokens[i + 2].lower)) {
        a.only_joined_ordinals = true;
      }
    }
  }
  const auto leads = [](const std::string& w) { return w == "next" || w == "ahead" || w == "out"; };
  a.asks_forecast = std::any_of(a.target_words.begin(), a.target_words.end(), leads) &&
                    std::all_of(a.target_words.begin(), a.target_words.end(),
                                [](const std::string& w) { return forecast_phrase_word(w); });
  // "What should I expect over the next two weeks?", "what do you expect 3 days out?": what is
  // expected at a time to come is the forecast.
  const bool expects = a.head == "expect" || a.head == "anticipate";
  if (expects && std::any_of(a.sentence_words.begin(), a.sentence_words.end(), leads)) a.asks_forecast = true;
  a.asks_for_anything = a.request_word && !a.phrase.head.empty() &&
                        std::all_of(a.phrase.head.begin(), a.phrase.head.end(),
                                    [](const std::string& w) { return dropped(normalize_word(w)); });
  return a;
}

std::optional<std::string> by_request_sentence(const Procedure& proc, const ProcedureFacts& facts,
                                               const AskedFacts& asked) {
  const auto counts = request_sentence_counts(proc, facts, asked);
  if (counts.empty() || counts[0].first < 1) return std::nullopt;
  if (counts.size() == 1 || counts[0].first > counts[1].first) return *counts[0].second;
  return std::nullopt;
}

bool primary_shares_most(const Procedure& proc, const ProcedureFacts& facts,
                         const AskedFacts& asked) {
  const auto counts = request_sentence_counts(proc, facts, asked);
  for (std::size_t k = 0; k < counts.size() && counts[0].first >= 1 && counts[k].first == counts[0].first; ++k) {
    if (*counts[k].second == proc.primary) return true;
  }
  return false;
}

std::optional<std::string> read_target(const Procedure& proc, std::span<const Token> tokens) {
  return read_target(proc, procedure_facts(proc, nullptr), read_asked(tokens));
}

std::optional<std::string> read_target(const Procedure& proc, const ProcedureFacts& facts,
                                       const AskedFacts& asked) {
  static const std::vector<std::string> kForecast = {"forecast"};
  const std::vector<std::string>& words = asked.asks_forecast ? kForecast : asked.target_words;
  const std::string& head = asked.asks_forecast ? kForecast[0] : asked.head;
  // "the first and third quartiles of ...": an asked phrase of ordinals joined by "and" says
  // which, not what, and names no result (nor does the request sentence around it).
  if (asked.only_joined_ordinals) return std::nullopt;
  if (head.empty()) return by_request_sentence(proc, facts, asked);
  const auto facts_of = [&](const OutputSpec* out) -> const OutputFacts& {
    return facts.outputs[static_cast<std::size_t>(out - proc.outputs.data())];
  };

  // "-> K_pos, K_vel", "rho_1 through rho_5": the symbol of one output, written short.
  const OutputSpec* shortened = nullptr;
  for (const OutputSpec& out : proc.outputs) {
    if (!shortens_symbol(head, out.symbol)) continue;
    if (shortened != nullptr) return std::nullopt;
    shortened = &out;
  }
  if (shortened != nullptr) return shortened->symbol;
  // "the partial autocorrelations phi_11 to phi_44", "pi weights pi1 to pi6": an indexed symbol
  // that is none of the results labels what the words before it name; those words ask.
  const auto indexed = [](const std::string& v) {
    const std::size_t digit = v.find_first_of("0123456789");
    return digit != std::string::npos && digit > 0 && std::isalpha(static_cast<unsigned char>(v[0])) != 0 &&
           v.find_first_not_of("0123456789_", digit) == std::string::npos;
  };
  if (indexed(head) && std::none_of(proc.outputs.begin(), proc.outputs.end(),
                                    [&](const OutputSpec& out) { return names_output(facts_of(&out), head); })) {
    std::size_t k = words.size();
    while (k > 0 && indexed(words[k - 1])) --k;
    if (k > 0 && k < words.size() && !asked.asks_forecast) {
      AskedFacts before = asked;
      before.head = words[k - 1];
      before.target_words.resize(k);
      return read_target(proc, facts, before);
    }
  }

  std::vector<const OutputSpec*> kept;
  for (const OutputSpec& out : proc.outputs) {
    if (names_output(facts_of(&out), head)) kept.push_back(&out);
  }
  // "the long-run variance estimate": where no output is an "estimate", "value" or "figure", the
  // word before it is the head, if it names one output.
  if (kept.empty() && (head == "estimate" || head == "value" || head == "figure") && words.size() >= 2 &&
      words[words.size() - 2].size() >= 3) {
    const std::string& before = words[words.size() - 2];
    const OutputSpec* only = nullptr;
    for (const OutputSpec& out : proc.outputs) {
      if (!names_output(facts_of(&out), before)) continue;
      if (only != nullptr) return std::nullopt;
      only = &out;
    }
    if (only != nullptr) return only->symbol;
  }
  if (kept.empty()) {
    for (const OutputSpec& out : proc.outputs) kept.push_back(&out);
  }

  std::size_t best = 0;
  std::size_t holders = 0;  // outputs that contain the head word
  std::vector<const OutputSpec*> tied;
  for (const OutputSpec* out : kept) {
    const WordSet& set = facts_of(out).symbol_words.words();
    if (!set.contains(head)) continue;
    ++holders;
    const auto count = static_cast<std::size_t>(
        std::count_if(words.begin(), words.end(), [&](const std::string& w) { return set.contains(w); }));
    if (holders == 1 || count > best) {
      best = count;
      tied.assign(1, out);
    } else if (count == best) {
      tied.push_back(out);
    }
  }
  if (holders > 0) {
    if (tied.size() == 1) return tied[0]->symbol;
    // "the ACF" beside the list "acf_list", "the forecast" beside the path "forecasts": of the
    // tied outputs, the one that the head names by its meaning, else by its whole symbol.
    const OutputSpec* by_meaning = nullptr;
    const OutputSpec* by_symbol = nullptr;
    std::size_t meanings = 0;
    std::size_t symbols = 0;
    for (const OutputSpec* out : tied) {
      if (last_main_word_is(facts_of(out).normal_head, head)) {
        ++meanings;
        by_meaning = out;
      }
      if (out->symbol.find('_') == std::string::npos && normalize_word(to_lower(out->symbol)) == head) {
        ++symbols;
        by_symbol = out;
      }
    }
    if (meanings == 1) return by_meaning->symbol;
    if (meanings == 0 && symbols == 1) return by_symbol->symbol;
    return std::nullopt;
  }

  // No output holds the head word: the capability's own name may name its main result, as in
  // "Mann-Kendall on 4.2, 5.6, 3.9" or "the Yule-Walker estimates".
  if (!proc.outputs.empty() && last_main_word_is(facts.name_head, head)) {
    for (const OutputSpec& out : proc.outputs) {
      if (out.symbol == proc.primary) return proc.primary;
    }
    if (proc.outputs.size() == 1) return proc.outputs[0].symbol;
  }
  return std::nullopt;
}

}  // namespace zu
