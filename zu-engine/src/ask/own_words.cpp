// The ways a question says a capability's own words otherwise than its texts write them.
#include "ask/own_words.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/procedure_facts.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/target.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"

namespace zu {

namespace {

// True when the word is written by the first letters of consecutive words of the procedure's
// name, key or one of its outputs' meanings.
bool initials_of_own_words(const ReaderState& s, std::string_view word) {
  const std::size_t n = word.size();
  if (n < 2 || n > 4 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return false;
  }
  // "FEV" of "Forecast error variance ...", "CV" of "... constant-velocity model", "PI" of an
  // output's "(prediction interval)": the first letters of consecutive words of one text. Letters
  // only: "_" parts words.
  const auto spells = [&](std::string_view text) {
    std::string initials;  // the first letter of each word of the text, in order
    bool in_word = false;
    for (char c : text) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (letter && !in_word) initials.push_back(static_cast<char>(c | 0x20));
      in_word = letter || (in_word && ((c >= '0' && c <= '9') || c == '\''));
    }
    return initials.find(word) != std::string::npos;
  };
  // A piece of an abbreviation the name writes stands for something else: "SE" beside "Mean
  // squared error (MSE)" is a standard error.
  for (const auto& [abbreviation, words] : s.own.abbreviations) {
    if (abbreviation.size() > n && abbreviation.find(word) != std::string::npos) return false;
  }
  // The key is a short name too: "LL" of "rts_smoother_local_level".
  if (spells(s.procedure.name) || spells(s.procedure.key)) return true;
  return std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(),
                     [&](const OutputSpec& out) { return spells(out.meaning); });
}


// The words for an extreme, by which end they pick: the largest, the smallest, or the best by
// whatever the method weighs.
enum class Extreme { Largest, Smallest, Best };
constexpr std::pair<std::string_view, Extreme> kExtremeWords[] = {
    {"biggest", Extreme::Largest},  {"largest", Extreme::Largest},   {"highest", Extreme::Largest},
    {"greatest", Extreme::Largest}, {"strongest", Extreme::Largest}, {"maximum", Extreme::Largest},
    {"peak", Extreme::Largest},     {"smallest", Extreme::Smallest}, {"lowest", Extreme::Smallest},
    {"minimum", Extreme::Smallest}, {"least", Extreme::Smallest},    {"best", Extreme::Best},
    {"optimal", Extreme::Best},     {"argmax", Extreme::Largest},    {"argmin", Extreme::Smallest},
    {"weakest", Extreme::Smallest}};

std::optional<Extreme> extreme_of(std::string_view w) {
  for (const auto& [word, kind] : kExtremeWords) {
    if (word == w) return kind;
  }
  return std::nullopt;
}

// True when a single value the reading placed in an input is `v` (the number phase does not
// mark its tokens).
bool placed_number(const ReaderState& s, double v) {
  for (const EngineArg& arg : s.reading.inputs) {
    const ArgValue& value = arg.value;
    if (const auto* f = std::get_if<ArgValue::Float>(&value.data); f != nullptr && f->value == v) return true;
    if (const auto* n = std::get_if<ArgValue::Int>(&value.data); n != nullptr && static_cast<double>(n->value) == v) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The letters before a symbol's index: "rho" of "rho_1" and "rho1", "r" of "r_k", "phi" of
// "phi_pp"; none for a word without an index (digits, or letters after "_").
std::optional<std::string_view> symbol_letters(std::string_view w) {
  std::size_t n = 0;
  while (n < w.size() && w[n] >= 'a' && w[n] <= 'z') ++n;
  if (n == 0 || n == w.size()) return std::nullopt;
  std::string_view index = w.substr(n);
  const bool underscore = index[0] == '_';
  if (underscore) index.remove_prefix(1);
  if (index.empty()) return std::nullopt;
  const bool digits = std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
  const bool letters = underscore && std::all_of(index.begin(), index.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
                       index.size() <= 2;
  if (!digits && !letters) return std::nullopt;
  return w.substr(0, n);
}

bool stands_for_own_words(const ReaderState& s, std::string_view word, bool capitals, const StemmedSet* output) {
  const auto own = [&](const StemmedWord& w) {
    return s.own.vocabulary.holds(w.word) || (output != nullptr && output->holds(w.word));
  };
  for (const ProcedureFacts& other : s.index.procedures) {
    for (const auto& [abbreviation, words] : other.abbreviations) {
      if (abbreviation == word && !words.empty() && std::all_of(words.begin(), words.end(), own)) return true;
    }
  }
  return capitals && initials_of_own_words(s, word);
}

bool finds_extreme(const ReaderState& s, std::string_view word) {
  const std::optional<Extreme> asked = extreme_of(word);
  if (!asked) return false;
  if (*asked == Extreme::Best) {
    return std::any_of(std::begin(kExtremeWords), std::end(kExtremeWords), [&](const auto& own) {
      return s.own.results.holds(own.first) || s.own.vocabulary.holds(own.first);
    });
  }
  // An end is found only where a result is that end ("the alpha of least SSE"): "least squares"
  // in a name says how, and finds no smallest change point.
  return std::any_of(s.own.outputs.begin(), s.own.outputs.end(), [&](const OutputFacts& out) {
    return std::any_of(std::begin(kExtremeWords), std::end(kExtremeWords), [&](const auto& own) {
      return own.second == *asked && out.content.contains(own.first);
    });
  });
}

bool works_on(const ReaderState& s, const ProcedureFacts& other) {
  return std::any_of(other.abbreviations.begin(), other.abbreviations.end(),
                     [&](const auto& a) { return key_piece(s.procedure, a.first); });
}

bool word_of_method_worked_on(const ReaderState& s, std::string_view word) {
  return std::any_of(s.index.procedures.begin(), s.index.procedures.end(), [&](const ProcedureFacts& other) {
    return works_on(s, other) &&
           std::find(other.name_words.begin(), other.name_words.end(), word) != other.name_words.end();
  });
}

// True when the indexed word is the symbol every text on time series writes for a quantity the
// capability's name says: "r_3", "rho_3", "acf3" of an autocorrelation, "c_2", "gamma_2" of an
// autocovariance, "r_xy" of a cross-correlation, "phi_33" (the index written twice) of a partial
// autocorrelation.
bool conventional_symbol(const ReaderState& s, std::string_view word, std::string_view letters) {
  static constexpr std::pair<std::string_view, std::string_view> kSymbols[] = {
      {"r", "autocorrelation"},   {"rho", "autocorrelation"}, {"acf", "autocorrelation"},
      {"c", "autocovariance"},    {"gamma", "autocovariance"}, {"acvf", "autocovariance"},
      {"r", "correlation"},       {"ccf", "correlation"}};
  const auto named = [&](std::string_view w) {
    return s.own.name_word_stems.contains(word_stem(w)) || s.own.results.holds(std::string(w));
  };
  if (letters == "phi") {
    std::string_view index = word.substr(letters.size());
    if (!index.empty() && index[0] == '_') index.remove_prefix(1);
    return index.size() == 2 && index[0] == index[1] && named("partial");
  }
  return std::any_of(std::begin(kSymbols), std::end(kSymbols),
                     [&](const auto& sym) { return sym.first == letters && named(sym.second); });
}

bool indexed_own_symbol(const ReaderState& s, std::string_view word) {
  // The letters of the capability's symbols ("rho" of "rho1" and of the list "rho"), and those
  // its meanings write with an index ("r" of "the sample ACF value r_k").
  std::vector<std::string_view> symbols, indexed_in_meanings;
  const auto add_symbol = [&](std::string_view symbol) {
    if (const std::optional<std::string_view> l = symbol_letters(symbol)) symbols.push_back(*l);
    else if (std::all_of(symbol.begin(), symbol.end(), [](char c) { return c >= 'a' && c <= 'z'; })) symbols.push_back(symbol);
  };
  std::vector<Token> meaning_tokens;
  const auto add_meaning = [&](const std::string& meaning) {
    for (Token& t : tokenize_question(meaning)) {
      if (t.kind == TokenKind::Word && t.lower.find('_') != std::string::npos) meaning_tokens.push_back(std::move(t));
    }
  };
  for (const InputSpec& in : s.procedure.inputs) {
    add_symbol(in.symbol);
    add_meaning(in.meaning);
  }
  for (const OutputSpec& out : s.procedure.outputs) {
    add_symbol(out.symbol);
    add_meaning(out.meaning);
  }
  for (const Token& t : meaning_tokens) {
    if (const std::optional<std::string_view> l = symbol_letters(t.lower)) indexed_in_meanings.push_back(*l);
  }
  const auto among = [](const std::vector<std::string_view>& v, std::string_view w) {
    return std::find(v.begin(), v.end(), w) != v.end();
  };
  if (const std::optional<std::string_view> letters = symbol_letters(word)) {
    return among(symbols, *letters) || among(indexed_in_meanings, *letters) || conventional_symbol(s, word, *letters);
  }
  // "the SE of r at lag 1": the bare letters of a symbol a meaning writes indexed.
  return among(indexed_in_meanings, word);
}

bool other_indexed_symbol(const ReaderState& s, std::string_view word) {
  const std::optional<std::string_view> letters = symbol_letters(word);
  return letters && s.index.naming_words.contains(std::string(*letters)) && !indexed_own_symbol(s, word);
}

bool kind_of_own_method(const ReaderState& s, std::size_t i) {
  static constexpr std::string_view kKinds[] = {"curve", "line", "method", "model", "approach", "technique",
                                                "procedure", "formula", "equation", "recursion", "algorithm"};
  const std::span<const Token> t = s.tokens;
  if (i == 0 || t[i].kind != TokenKind::Word || t[i - 1].kind != TokenKind::Word) return false;
  const std::string w = normalize_word(without_apostrophes(t[i].lower));
  if (std::find(std::begin(kKinds), std::end(kKinds), w) == std::end(kKinds)) return false;
  const std::vector<std::string_view> before = hyphen_pieces(t[i - 1].lower);
  const std::string last = normalize_word(without_apostrophes(before.back()));
  const std::vector<std::string>& name = s.own.name_words;
  return std::find(name.begin(), name.end(), last) != name.end();
}

bool labels_placed_value(const ReaderState& s, std::size_t i) {
  const std::span<const Token> t = s.tokens;
  // A single value, not a model's order ("ARMA(1,1)") nor the start of a series.
  const auto single_placed = [&](std::size_t k) {
    const std::vector<std::size_t>& orders = s.question.order_tokens;
    return std::find(orders.begin(), orders.end(), k) == orders.end() && !starts_data_series(t, k) &&
           placed_number(s, t[k].value);
  };
  // "the 4 period moving average": a unit of steps or time of the value right before it (not
  // what a count counts: "the first 5 psi weights").
  if (i > 0 && t[i - 1].kind == TokenKind::Number && single_placed(i - 1) &&
      forecast_phrase_word(normalize_word(t[i].lower))) {
    return true;
  }
  std::size_t words = 0;
  for (std::size_t k = i + 1; k < t.size() && k <= i + 4; ++k) {
    if (t[k].kind == TokenKind::List) return false;
    if (t[k].kind == TokenKind::Number) return single_placed(k);
    if (t[k].text == "=" || t[k].text == ":") continue;
    // "seasonal naive m=4": the symbol labels the value, and the word before it names a method.
    const auto input_symbol = [&](const Token& w) {
      return std::any_of(s.own.inputs.begin(), s.own.inputs.end(),
                         [&](const InputFacts& in) { return in.lower_symbol == w.lower; });
    };
    if (t[k].kind != TokenKind::Word || STOP_WORDS.contains(normalize_word(t[k].lower)) || input_symbol(t[k]) ||
        ++words > 2) {
      return false;
    }
  }
  return false;
}

bool says_own_word_otherwise(const ReaderState& s, std::string_view word, std::span<const Token> after) {
  // "what does the gain settle to in the long run?": its steady state.
  if (word == "long" && !after.empty() && (after[0].lower == "run" || after[0].lower == "term") &&
      s.own.vocabulary.holds("steady")) {
    return true;
  }
  // "my colleague fit an AR(2) to ...": what was done before, not a quantity.
  static constexpr std::string_view kFitting[] = {"fit", "fitted", "fitting"};
  static constexpr std::string_view kObjects[] = {"a", "an", "the", "my", "our", "this", "that"};
  if (std::find(std::begin(kFitting), std::end(kFitting), word) != std::end(kFitting) && !after.empty() &&
      std::find(std::begin(kObjects), std::end(kObjects), after[0].lower) != std::end(kObjects)) {
    return true;
  }
  // "a scalar Kalman filter for a random walk", "univariate": the random-walk state is one number.
  if ((word == "scalar" || word == "univariate") && s.own.vocabulary.holds("walk") &&
      (s.own.vocabulary.holds("kalman") || s.own.vocabulary.holds("smoother"))) {
    return true;
  }
  // "I want a smooth trend, so a centred moving average", "an EMA to smooth out the noise": what
  // a moving average does.
  static constexpr std::string_view kSmoothing[] = {"smooth", "smoothed", "smoothing", "smoothes", "smooths"};
  if (std::find(std::begin(kSmoothing), std::end(kSmoothing), word) != std::end(kSmoothing) &&
      s.own.vocabulary.holds("moving") && s.own.vocabulary.holds("average")) {
    return true;
  }
  // "one full Kalman step", "the whole series": how much of it, not what.
  static constexpr std::string_view kWhole[] = {"full", "whole", "complete", "entire"};
  if (std::find(std::begin(kWhole), std::end(kWhole), word) != std::end(kWhole)) return true;
  // "the simple Dickey-Fuller test", "plain Holt": the plain kind of the method named after it,
  // where no capability of the same inputs is named by that word.
  if (plain_kind_word(word) && !after.empty() &&
      after[0].kind == TokenKind::Word && !s.own.sibling_words.contains(std::string(word))) {
    const std::vector<std::string_view> pieces = hyphen_pieces(after[0].lower);
    const std::string next = normalize_word(without_apostrophes(pieces.front()));
    const std::vector<std::string>& name = s.own.name_words;
    if (std::find(name.begin(), name.end(), next) != name.end()) return true;
  }
  // "each piece at least 3 long": the adjective of a noun of the capability's ("the minimum
  // length of a piece").
  static constexpr std::pair<std::string_view, std::string_view> kAdjectives[] = {
      {"long", "length"}, {"wide", "width"}, {"deep", "depth"}};
  for (const auto& [adjective, noun] : kAdjectives) {
    if (word == adjective && s.own.field_stems.contains(word_stem(noun))) return true;
  }
  // "H0: level-stationary", "under the null": the hypotheses of a test.
  static constexpr std::string_view kHypotheses[] = {"null", "h0", "hypothesis"};
  if (std::find(std::begin(kHypotheses), std::end(kHypotheses), word) != std::end(kHypotheses) &&
      !s.own.name_head.empty() && s.own.name_head.back() == "test") {
    return true;
  }
  // "adf with linear trend", "a linear time trend": the shape of a setting said after it.
  static constexpr std::string_view kShapes[] = {"linear", "deterministic", "time"};
  if (std::find(std::begin(kShapes), std::end(kShapes), word) != std::end(kShapes)) {
    for (std::size_t k = 0; k < after.size() && k < 2 && after[k].kind == TokenKind::Word; ++k) {
      if (names_a_setting(s.procedure, s.own, normalize_word(after[k].lower))) return true;
    }
  }
  // "the RMSE for last quarter", "last year's average": when the data were taken.
  if ((word == "last" || word == "past" || word == "previous") && !after.empty() &&
      after[0].kind == TokenKind::Word) {
    const std::string next = normalize_word(without_apostrophes(after[0].lower));
    static constexpr std::string_view kPeriods[] = {"day", "week", "month", "quarter", "year", "season", "hour"};
    if (std::find(std::begin(kPeriods), std::end(kPeriods), next) != std::end(kPeriods)) return true;
  }
  return false;
}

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

bool states_givens(std::span<const Token> tokens, const RequestSpan& span) {
  if (span.end + 1 >= tokens.size() || (tokens[span.end].text != "." && tokens[span.end].text != ";")) return false;
  return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(span.request),
                     tokens.begin() + static_cast<std::ptrdiff_t>(span.end),
                     [](const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::List; });
}

}  // namespace zu
