// The request of a question and the phrase it asks about (head words and qualifiers), and the
// small sets of normalised words through which the reader compares questions with declarations.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ask/token.h"
#include "base/text_map.h"

namespace zu {

struct InputSpec;

// A set of words, each at most once, compared byte for byte. Nothing depends on its order.
using WordSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// A phrase read from tokens: its head words (at most 8) and the qualifier words after a linking
// word such as "of" (at most 6), lower-cased without apostrophes and not normalised.
struct PhraseWords {
  std::vector<std::string> head;
  std::vector<std::string> qualifiers;
  std::size_t head_end = 0;  // the token right after the head's last word
  std::size_t end = 0;       // the token right after the last word read, qualifiers included
};

inline constexpr std::size_t kPhraseHeadLimit = 8;
inline constexpr std::size_t kPhraseQualifierLimit = 6;

// The last request word ("what", "find", ...) and the end of its sentence: the first ".", "?",
// "!" or ";" after it, else the token count. Without a request word `request` is 0; an empty
// token list gives {0, 0}.
struct RequestSpan {
  std::size_t request = 0;
  std::size_t end = 0;
};
RequestSpan find_request(std::span<const Token> tokens);

// True when the word at i opens a request: a request word where it asks ("estimate" and "state"
// only as verbs), or a wish after the one who asks ("I need", "we'd like", "tell me").
bool opens_request(std::span<const Token> tokens, std::size_t i);

// True when the text (a sentence) asks only to do something to what was named before: "need all
// of them", "Can you list them?", "I want to eyeball them."
bool refers_back(std::span<const Token> tokens);

// True when a clause of purpose begins at token i ("... so I can overlay them on the sample
// ACFs", "so that ..."): it tells what the asker will do with the answer, and ends the request.
bool opens_purpose(std::span<const Token> tokens, std::size_t i);

// The phrase of tokens[start, end): leading numbers, "'", "%" and filler words are passed over,
// the head runs until a connective or a non-word, and a linking word right after it opens the
// qualifiers. `end` is cut to the token count.
// `asides`: pass over a bracketed aside of a word or two inside the head ("the irregular
// (remainder) component"), as a question writes it; a capability's texts keep their brackets.
PhraseWords phrase_words(std::span<const Token> tokens, std::size_t start, std::size_t end, bool asides = false);

// The head words of a short text read whole as a phrase (a name, an output's meaning).
std::vector<std::string> text_phrase_head(std::string_view text);

// The head of the phrase right after the request word; without one, of the phrase that opens
// the question, unless the question opens with a verify word ("is", "check", ...) or a non-word.
std::vector<std::string> asked_phrase(std::span<const Token> tokens);

// The asked phrase with its qualifiers, read from where asked_phrase reads it in the request's
// sentence `span` (find_request of the tokens); empty where asked_phrase is.
PhraseWords asked_phrase_words(std::span<const Token> tokens, const RequestSpan& span);

// The question's words: each Word token's lower text split at "-", apostrophes removed, empty
// pieces dropped; not normalised.
std::vector<std::string> word_parts(std::span<const Token> tokens);

// The words of a free text, "-" and "_" read as blanks (word_parts of its lower-cased tokens).
std::vector<std::string> text_words(std::string_view text);

// The content words of an input's meaning, and its symbol normalised (piece by piece when it
// holds "_").
WordSet input_word_set(const InputSpec& input);

// The same set for any meaning and symbol (an output's, say).
WordSet described_word_set(std::string_view meaning, std::string_view symbol);
// The same from the meaning's content words.
WordSet described_word_set(std::span<const std::string> meaning_words, std::string_view symbol);

WordSet word_set(std::span<const std::string> words);

// True when `run` is not empty and stands as consecutive words of `words`, byte for byte.
bool run_occurs(std::span<const std::string> run, std::span<const std::string> words);

// How many words both sets hold.
std::size_t shared_word_count(const WordSet& a, const WordSet& b);

// A word with its stem (word_stem), for a word compared with stemmed sets again and again.
struct StemmedWord {
  std::string word;
  std::string stem;
};

// The words of the set with their stems, in the set's order.
std::vector<StemmedWord> stemmed_words(const WordSet& words);

// A word set that also holds the other forms of its words: a word is held when it, or a word of
// the same stem (word_stem), is in the set.
class StemmedSet {
 public:
  StemmedSet() = default;
  explicit StemmedSet(WordSet words);
  bool holds(std::string_view word) const;
  bool holds(const StemmedWord& word) const {
    return words_.contains(word.word) || stems_.contains(word.stem);
  }
  const WordSet& words() const { return words_; }

 private:
  WordSet words_;
  WordSet stems_;
};

// The text lower-cased and split at "_", each non-empty piece normalised.
std::vector<std::string> symbol_pieces(std::string_view symbol);

}  // namespace zu
