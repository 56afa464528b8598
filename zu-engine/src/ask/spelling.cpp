// Mending slips of typing against the reader index's vocabulary.
#include "ask/spelling.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <string_view>

#include "ask/index.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "text/utf8.h"

namespace zu {

namespace {

std::u32string chars_of(std::string_view word) {
  std::u32string out;
  for (char32_t c : code_points(word)) out += c;
  return out;
}

// True when b is a one-letter insertion, deletion or substitution of a, or a with two
// neighbouring letters swapped. Equal words are not one slip apart.
// True when b is a with two neighbouring letters swapped.
bool swapped_pair(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

bool one_slip_apart(std::u32string_view a, std::u32string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() != b.size()) return a.substr(i + 1) == b.substr(i);
  if (i == a.size()) return false;
  if (a.substr(i + 1) == b.substr(i + 1)) return true;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

bool in_reader_lists(std::string_view w) {
  return STOP_WORDS.contains(w) || REQUEST_WORDS.contains(w) || VERIFY_WORDS.contains(w) ||
         CONNECTIVE_WORDS.contains(w) || PHRASE_FILLER_WORDS.contains(w) ||
         LINKING_WORDS.contains(w) || QUALIFIER_SKIP_WORDS.contains(w) || DATA_NOUNS.contains(w);
}

bool plain_letters(std::string_view w) {
  return std::none_of(w.begin(), w.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '\'' || c == '_';
  });
}

// "three steps ahead", "two years ahead", "two lags": a number word before lags, or before steps,
// periods, days, weeks, months, quarters or years that are ahead, is that number. Elsewhere ("two
// change points", "one step of the filter", "over four years", "in one hour") it stays a word.
std::optional<int> counted_steps(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::string_view kNumbers[] = {"one", "two",   "three", "four", "five",
                                                  "six", "seven", "eight", "nine", "ten",
                                                  "eleven", "twelve"};
  static constexpr std::string_view kUnits[] = {"step", "period", "lag",     "day",
                                                "week", "month",  "quarter", "year"};
  if (tokens[i].kind != TokenKind::Word || i + 1 >= tokens.size() ||
      tokens[i + 1].kind != TokenKind::Word) {
    return std::nullopt;
  }
  const auto number = std::find(std::begin(kNumbers), std::end(kNumbers), tokens[i].lower);
  if (number == std::end(kNumbers)) return std::nullopt;
  const std::string unit = normalize_word(tokens[i + 1].lower);
  if (std::find(std::begin(kUnits), std::end(kUnits), unit) == std::end(kUnits)) return std::nullopt;
  // Steps, periods and times count only ahead: "one step of the filter" or "over four years"
  // is no horizon.
  static constexpr std::string_view kAhead[] = {"ahead", "out", "forward", "later", "into"};
  if (unit != "lag" && (i + 2 >= tokens.size() ||
                        std::find(std::begin(kAhead), std::end(kAhead), tokens[i + 2].lower) ==
                            std::end(kAhead))) {
    return std::nullopt;
  }
  return static_cast<int>(number - std::begin(kNumbers)) + 1;
}

// Shorthand of forecasting notes, written out.
const std::string_view* written_out(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kShorthand[] = {
      {"coef", "coefficient"},   {"coefs", "coefficients"}, {"diff", "difference"},
      {"diffs", "differences"},  {"fcast", "forecast"},     {"fcst", "forecast"},
      {"fcsts", "forecasts"},    {"interp", "interpolation"}, {"lin", "linear"},
      {"mult", "multiplicative"}, {"pred", "prediction"},   {"preds", "predictions"},
      {"resid", "residual"},     {"resids", "residuals"},   {"var", "variance"}};
  for (const auto& [short_form, full] : kShorthand) {
    if (word == short_form) return &full;
  }
  return nullptr;
}

}  // namespace

void mend_question_words(const ReaderIndex& index, std::vector<Token>& tokens) {
  const std::span<const std::string> vocabulary = index.vocabulary;
  const auto known = [&](const std::string& w) {
    return std::binary_search(vocabulary.begin(), vocabulary.end(), w);
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (const std::optional<int> n = counted_steps(tokens, i)) {
      t.kind = TokenKind::Number;
      t.value = *n;
      t.text = std::to_string(*n);
      t.lower = t.text;
      continue;
    }
    if (t.kind == TokenKind::Word && (t.lower == "what's" || t.lower == "whats")) {
      t.lower = "what";
      t.text = "what";
      continue;
    }
    if (t.kind != TokenKind::Word || !plain_letters(t.lower)) continue;
    if (const std::string_view* full = written_out(t.lower); full != nullptr && !known(t.lower)) {
      t.lower = std::string(*full);
      t.text = t.lower;
      continue;
    }
    if (utf8_count(t.lower) < kMendedWordMinChars) continue;
    const std::string n = normalize_word(t.lower);
    if (known(t.lower) || known(n) || in_reader_lists(t.lower) || in_reader_lists(n) ||
        index.input_symbols.contains(t.lower)) {
      continue;
    }
    const std::u32string word = chars_of(n);
    const std::string* found = nullptr;
    bool ambiguous = false;
    for (const std::string& v : vocabulary) {
      const std::size_t vn = utf8_count(v);
      if (vn + 1 < word.size() || vn > word.size() + 1) continue;
      const std::u32string candidate = chars_of(v);
      if (word.size() < kFreeSlipMinChars) {
        if (vn == word.size() + 1 ? !one_slip_apart(word, candidate) : !swapped_pair(word, candidate)) {
          continue;
        }
      } else if (!one_slip_apart(word, candidate)) {
        continue;
      }
      if (found != nullptr) {
        ambiguous = true;
        break;
      }
      found = &v;
    }
    if (found == nullptr || ambiguous) continue;
    t.lower = *found;
    t.text = *found;
  }
}

}  // namespace zu
