// Word normalisation by a few suffix rules; no dictionary and no stemmer.
#include "ask/words.h"

#include <array>
#include <utility>

#include "ask/token.h"
#include "ask/word_lists.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Two code points map to "delta" and two to "mu", so either way of writing the letter meets the
// same name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kGreekNames = {{
    {"\u03B1", "alpha"}, {"\u03B2", "beta"},   {"\u03B4", "delta"}, {"\u0394", "delta"},
    {"\u03B8", "theta"}, {"\u03BB", "lambda"}, {"\u03BC", "mu"},    {"\u00B5", "mu"},
    {"\u03C0", "pi"},    {"\u03C1", "rho"},    {"\u03C3", "sigma"}, {"\u03C9", "omega"},
}};

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string normalize_word(std::string_view word) {
  std::string_view w = word;
  bool greek = false;
  for (const auto& [letter, name] : kGreekNames) {
    if (w == letter) {
      w = name;
      greek = true;
      break;
    }
  }
  // "times" stays whole so that the plural rule does not cut it to "time".
  if (!greek && w == "times") return std::string(w);
  const std::size_t chars = utf8_count(w);
  // Counts UTF-8 characters, not bytes, so a short word in a multi-byte script is not cut.
  if (chars < 4) return std::string(w);
  // Tried before the plain "s" rule: "entries" becomes "entry", while the length limit leaves
  // "ties" to that rule, which gives "tie".
  if (chars > 4 && ends_with(w, "ies")) return std::string(w.substr(0, w.size() - 3)) + "y";
  // Drops one final "s" ("forecasts" -> "forecast"), while "class", "census" and "analysis" stay
  // as they are.
  if (ends_with(w, "s") && !ends_with(w, "ss") && !ends_with(w, "us") && !ends_with(w, "is")) {
    return std::string(w.substr(0, w.size() - 1));
  }
  return std::string(w);
}

std::vector<std::string> content_words(std::string_view text) {
  std::vector<std::string> out;
  for (const Token& t : tokenize_question(text)) {
    if (t.kind != TokenKind::Word) continue;
    const std::string w = without_apostrophes(t.lower);
    std::string n = normalize_word(w);
    // Dropped when either the raw or the normalised form is a stop word, so "values" is dropped
    // because it normalises to "value".
    if (!STOP_WORDS.contains(w) && !STOP_WORDS.contains(n)) out.push_back(std::move(n));
    // Each piece is tested against the stop words before it is normalised, and the empty pieces of
    // "a--b" are skipped.
    if (w.find('-') == std::string::npos) continue;
    for (std::string_view piece : hyphen_pieces(w)) {
      if (!piece.empty() && !STOP_WORDS.contains(piece)) out.push_back(normalize_word(piece));
    }
  }
  return out;
}

std::string without_apostrophes(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (c != '\'') out += c;
  }
  return out;
}

std::vector<std::string_view> hyphen_pieces(std::string_view word) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = word.find('-', start);
    if (dash == std::string_view::npos) {
      pieces.push_back(word.substr(start));
      return pieces;
    }
    pieces.push_back(word.substr(start, dash - start));
    start = dash + 1;
  }
}

bool written_in_capitals(std::string_view text) {
  std::size_t chars = 0;
  bool letter = false;
  for (char32_t c : code_points(text)) {
    ++chars;
    if (c >= U'0' && c <= U'9') continue;
    // ASCII digits pass without counting as letters; any other character, a space or a point
    // included, makes the answer false.
    if (!((c >= U'A' && c <= U'Z') || (is_uppercase(c) && is_letter(c)))) return false;
    letter = true;
  }
  return chars >= 2 && letter;
}

std::string word_stem(std::string_view word) {
  // Longest first; each is tried in turn until one leaves a stem of four characters or more.
  static constexpr std::string_view kEndings[] = {
      "ibility", "ability", "ically", "ations", "ation", "ities", "ings", "ment", "ness", "ally",
      "ible",    "able",    "ions",   "ity",    "ing",   "ion",   "ers",  "ies",  "ate",  "ive",
      "ed",      "er",      "ly",     "al",     "es",    "at",    "e",    "y"};
  std::string stem(word);
  // "interpolated" loses "ed", then "at", and stops at "interpol"; "interpolation" loses "ation"
  // in one cut and also gives "interpol".
  for (int round = 0; round < 3; ++round) {
    bool cut = false;
    for (std::string_view ending : kEndings) {
      // Each round cuts only the first ending in the list that matches and leaves a long enough
      // stem; the word must be longer than the ending.
      if (stem.size() <= ending.size() || stem.compare(stem.size() - ending.size(), ending.size(), ending) != 0) {
        continue;
      }
      // The remainder is measured in UTF-8 characters and must keep four or more.
      if (utf8_count(std::string_view(stem).substr(0, stem.size() - ending.size())) < 4) continue;
      stem.resize(stem.size() - ending.size());
      cut = true;
      break;
    }
    if (!cut) break;
  }
  return stem;
}

}  // namespace zu
