// The words of a capability's name that name it by themselves, and whether a question says them.
#include "ask/naming.h"

#include <algorithm>
#include <optional>

#include "ask/index.h"
#include "ask/token.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// A word used by at most this many entries names its capability on its own.
constexpr std::size_t kRareWordEntries = 2;

// A capital first letter followed by at least one lower-case letter.
bool capitalised(std::string_view text) {
  bool first = true, lower = false;
  for (char32_t c : code_points(text)) {
    if (first) {
      if (!is_uppercase(c)) return false;
      first = false;
    } else if (is_lowercase(c)) {
      lower = true;
    }
  }
  return lower;
}

std::string normal_of(std::string_view piece) {
  return normalize_word(without_apostrophes(to_lower(piece)));
}

bool main_piece(std::string_view lower_piece) {
  const std::string n = normalize_word(without_apostrophes(lower_piece));
  return !n.empty() && !STOP_WORDS.contains(n);
}

// The proper names among the words of a name: capitalised and not its first word, or a piece of
// a hyphenated word of which another piece is capitalised too ("Holt-Winters"), or written with
// a possessive ("Holt's").
void add_proper_names(std::span<const Token> tokens, WordSet& proper) {
  bool first = true;
  for (const Token& t : tokens) {
    if (t.kind != TokenKind::Word) continue;
    const std::vector<std::string_view> pieces = hyphen_pieces(t.text);
    const auto capitals = std::count_if(pieces.begin(), pieces.end(),
                                        [](std::string_view p) { return capitalised(p); });
    const bool possessive = t.text.ends_with("'s");
    for (std::string_view piece : pieces) {
      if (!capitalised(piece)) continue;
      if (!first || capitals >= 2 || possessive) proper.insert(normal_of(piece));
    }
    first = false;
  }
}

}  // namespace

std::vector<NamingTerms> build_naming_terms(
    std::span<const IndexEntry> entries,
    const std::function<std::size_t(const std::string&)>& document_counts) {
  WordSet proper;
  std::vector<std::vector<Token>> names;
  for (const IndexEntry& e : entries) {
    names.push_back(tokenize_question(e.name));
    add_proper_names(names.back(), proper);
  }
  std::vector<NamingTerms> out;
  for (const std::vector<Token>& tokens : names) {
    NamingTerms terms;
    std::string previous;  // the stem of the last main word of the current stretch
    // "Sample autocovariance (ACVF) at lag k": a bracketed aside after a blank interrupts the
    // stretch, which goes on after it ("autocovariance at lag"); the stretch before it is kept
    // here while the aside is read.
    std::optional<std::string> aside;
    // "Seasonal indices or factors": the word before two alternatives joined by "or" goes with
    // each of them ("seasonal factors"); `before` is the stem before `previous`, `alternative`
    // the one the next main word pairs with too.
    std::string before, alternative;
    for (const Token& t : tokens) {
      if (t.kind == TokenKind::Word && t.lower == "or") {
        alternative = before;
        continue;
      }
      if (t.kind != TokenKind::Word) {
        if (t.text == "(" && t.spaced && !aside) {
          aside = previous;
        } else if (t.text == ")" && aside) {
          previous = std::move(*aside);
          aside.reset();
          continue;
        } else if (aside) {
          aside = std::string();  // a comma or number inside the aside ends the stretch before it
        }
        previous.clear();  // brackets, commas and numbers end a stretch of the name
        before.clear();
        alternative.clear();
        continue;
      }
      if (written_in_capitals(t.text)) terms.exact.insert(normal_of(t.text));
      for (std::string_view piece : hyphen_pieces(t.lower)) {
        if (!main_piece(piece)) continue;
        const std::string n = normal_of(piece);
        if (proper.contains(n)) terms.exact.insert(n);
        if (utf8_count(n) >= 3 && !DATA_NOUNS.contains(n) && document_counts(n) <= kRareWordEntries) {
          terms.rare.insert(n);
        }
        std::string stem = word_stem(n);
        if (!previous.empty()) terms.pairs.emplace_back(previous, stem);
        if (!alternative.empty()) terms.pairs.emplace_back(alternative, stem);
        alternative.clear();
        before = std::move(previous);
        previous = std::move(stem);
      }
    }
    out.push_back(std::move(terms));
  }
  return out;
}

std::vector<NameCount> build_name_counts(std::span<const IndexEntry> entries) {
  static constexpr std::pair<std::string_view, int> kCounts[] = {
      {"one", 1}, {"single", 1}, {"two", 2}, {"three", 3}};
  std::vector<NameCount> out;
  for (const IndexEntry& e : entries) {
    std::vector<std::string> words;  // the name's main words, lower-cased, count words kept
    for (const std::string& w : word_parts(tokenize_question(e.name))) {
      if (main_piece(w) || w == "one" || w == "two" || w == "three") words.push_back(w);
    }
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
      for (const auto& [word, count] : kCounts) {
        if (words[i] != word) continue;
        out.push_back({count, words[i], word_stem(normalize_word(words[i + 1])),
                       word_stem(normalize_word(words[i + 2]))});
      }
    }
  }
  return out;
}

std::vector<MainWord> main_words(std::span<const Token> tokens,
                                 const std::function<std::size_t(const std::string&)>& document_counts) {
  return main_words(std::span<const std::string>(word_parts(tokens)), document_counts);
}

std::vector<MainWord> main_words(std::span<const std::string> words,
                                 const std::function<std::size_t(const std::string&)>& document_counts) {
  std::vector<MainWord> out;
  for (const std::string& w : words) {
    if (!main_piece(w)) continue;
    MainWord m;
    m.normal = normalize_word(w);
    m.stem = word_stem(m.normal);
    m.rare = document_counts(m.normal) <= kRareWordEntries;
    out.push_back(std::move(m));
  }
  return out;
}

bool names_capability_itself(const NamingTerms& terms, std::span<const MainWord> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const MainWord& w = words[i];
    if (terms.exact.contains(w.normal) || terms.rare.contains(w.normal)) return true;
    // "two CPs in mean": an abbreviation with the "s" of its plural.
    if (w.normal.size() >= 3 && w.normal.back() == 's' &&
        terms.exact.contains(std::string_view(w.normal).substr(0, w.normal.size() - 1))) {
      return true;
    }
    // "deseasonalise" for "deseasonalised": another form of a rare word, itself rare.
    if (w.rare && std::any_of(terms.rare.begin(), terms.rare.end(),
                              [&](const std::string& r) { return word_stem(r) == w.stem; })) {
      return true;
    }
    if (i + 1 == words.size()) break;
    for (const auto& [a, b] : terms.pairs) {
      if (w.stem == a && words[i + 1].stem == b) return true;
    }
  }
  return false;
}

}  // namespace zu
