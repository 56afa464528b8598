// The fixed word lists of search and the question reader: the stop words and the lists that the
// reader uses to find the request, the asked phrase and the words around a value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zu {

// A constant list of lower-case words. A word is a member when it equals an entry byte for byte;
// callers lower-case (and, where their step says so, strip apostrophes or normalise) first.
class WordList {
 public:
  // `stored` keeps the list's own order; `sorted` holds the same words in byte order for lookup.
  constexpr WordList(std::span<const std::string_view> stored,
                     std::span<const std::string_view> sorted)
      : stored_(stored), sorted_(sorted) {}

  bool contains(std::string_view word) const {
    return std::binary_search(sorted_.begin(), sorted_.end(), word);
  }
  std::span<const std::string_view> words() const { return stored_; }
  std::size_t size() const { return stored_.size(); }

 private:
  std::span<const std::string_view> stored_;
  std::span<const std::string_view> sorted_;
};

// Words that carry no content: left out of content words and skipped as closed query words.
extern const WordList STOP_WORDS;
// Words that open a request ("how", "what", "compute", ...); compared with a token's lower text.
extern const WordList REQUEST_WORDS;
// Words that, opening a question without a request word, leave it without an asked phrase.
extern const WordList VERIFY_WORDS;
// Words that end a phrase.
extern const WordList CONNECTIVE_WORDS;
// Words skipped at the start of a phrase, before its first head word.
extern const WordList PHRASE_FILLER_WORDS;
// The word right after a phrase's head that opens its qualifiers.
extern const WordList LINKING_WORDS;
// Words passed over while qualifiers are collected (tested before CONNECTIVE_WORDS).
extern const WordList QUALIFIER_SKIP_WORDS;
// Words for data and its parts, dropped from the words naming an asked quantity.
extern const WordList DATA_NOUNS;
// Symbol texts that end the request's sentence.
extern const WordList SENTENCE_END_MARKS;
// Symbol texts that stop the walk for the words around a value.
extern const WordList CLAUSE_END_MARKS;
// Words of arithmetic on results: a question that uses one asks for something a capability must
// name itself, however common the word is.
extern const WordList ARITHMETIC_WORDS;
// Words that change a question's meaning in a way the reader does not follow, compared with a
// word without its apostrophes ("don't" as "dont").
extern const WordList NEGATION_WORDS;
// Verbs that take something away: "drop", "remove", "skip", "leave" (with "out").
extern const WordList REMOVING_VERBS;
// Participles that take a thing away, after it ("the trend removed", "the constant lost"):
// never mended into other words.
extern const WordList TAKEN_AWAY_WORDS;

// True when the word at i negates: a negation word, or a removing verb with an object right
// after it ("drop the first value", "removing 2 outliers", "leave out the trend") rather than
// a noun or a verb without one ("the drop in sales", "where did the level drop?").
bool negation_at(std::span<const std::string> words, std::size_t i);

// True when the normalised word says nothing of what is asked: a stop word, a data noun, or a
// reflexive pronoun ("the residuals themselves"; "themselve" as the words normalise it).
bool asks_for_nothing(std::string_view w);

// True when the word names the plain kind of a method: "simple", "plain", "ordinary", "basic",
// "standard", "classic", "classical", "regular", "usual", "vanilla".
bool plain_kind_word(std::string_view w);

// True when the word as written is a plural ("residuals", "innovations"; not "process").
bool written_plural(std::string_view w);

// True when the normalised word names values a method makes from the data: "fitted", "smoothed",
// "residual", "innovation", "component", "irregular", "remainder", "state".
bool made_values_word(std::string_view w);

// True when the word spells out a Greek letter, as a parameter's symbol often is ("lambda 1600",
// "beta=5").
bool greek_letter_name(std::string_view w);

}  // namespace zu
