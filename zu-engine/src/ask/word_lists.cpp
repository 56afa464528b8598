// The entries of the reader's word lists, each with a byte-ordered copy made at compile time.
#include "ask/word_lists.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cctype>
#include <string>
#include <string_view>

namespace zu {

namespace {

using W = std::string_view;

// The array is taken by value, so the table passed in keeps its written order while the copy is
// sorted at compile time.
template <std::size_t N>
constexpr std::array<W, N> sorted_copy(std::array<W, N> words) {
  std::sort(words.begin(), words.end());
  return words;
}

// True when no word is listed twice (a duplicate would hide a typing error in the table).
template <std::size_t N>
constexpr bool all_distinct(const std::array<W, N>& words) {
  // Sorting puts equal words next to each other, so a single adjacent_find catches any repeat.
  const std::array<W, N> s = sorted_copy(words);
  return std::adjacent_find(s.begin(), s.end()) == s.end();
}

// This written order is what WordList::words() returns; membership tests use the sorted copy
// further down.
constexpr std::array<W, 110> kStop = {
    "a",        "an",      "the",     "of",      "in",      "on",       "at",      "to",
    "for",      "and",     "or",      "is",      "are",     "was",      "were",    "be",
    "been",     "by",      "with",    "from",    "as",      "that",     "this",    "these",
    "those",    "it",      "its",     "what",    "which",   "who",      "whom",    "find",
    "compute",  "calculate", "determine", "given", "give",  "using",    "use",     "how",
    "does",     "do",      "if",      "when",    "where",   "there",    "then",    "than",
    "into",     "per",     "has",     "have",    "had",     "will",     "would",   "can",
    "could",    "should",  "must",    "we",      "you",     "your",     "our",     "i",
    "me",       "my",      "they",    "their",   "he",      "she",      "his",     "her",
    "them",     "so",      "such",    "each",    "any",     "all",      "some",    "about",
    "after",    "before",  "over",    "under",   "between", "through",  "during",  "out",
    "up",       "down",    "off",     "not",     "no",      "only",     "also",    "very",
    "just",     "please",  "evaluate", "obtain", "get",     "whats",    "what's",  "let",
    "suppose",  "assume",  "consider", "value",  "result",  "answer"};

constexpr std::array<W, 14> kRequest = {
    "how",      "what",     "find",     "give",     "which",     "state",     "obtain",
    "compute",  "express",  "predict",  "estimate", "evaluate",  "calculate", "determine"};

// Many of these words also appear in kStop or kConnective. Repeats are checked only within each
// list, so the same word may sit in several lists.
constexpr std::array<W, 50> kVerify = {
    "verify", "check", "show",  "prove",  "decide",  "test",  "confirm", "is",     "are",
    "does",   "do",    "can",   "will",   "would",   "should", "could",  "if",     "given",
    "suppose", "assume", "consider", "let", "use",   "using", "with",    "for",    "in",
    "a",      "an",    "there", "we",     "i",       "you",   "they",    "it",     "here",
    "this",   "that",  "these", "those",  "imagine", "assess", "tell",   "say",    "on",
    "at",     "after", "when",  "two",    "three"};

constexpr std::array<W, 56> kConnective = {
    "given",  "with",   "when",    "if",      "where",  "using",  "that",    "which",
    "whose",  "assuming", "for",   "from",    "of",     "in",     "at",      "to",
    "by",     "on",     "after",   "before",  "under",  "between", "while",  "as",
    "than",   "and",    "or",      "is",      "are",    "was",    "were",    "be",
    "will",   "does",   "do",      "would",   "should", "can",    "could",   "must",
    "has",    "have",   "had",     "about",   "around", "over",   "across",  "among",
    "within", "per",    "versus",  "vs",      "into",   "onto",   "through", "via"};

constexpr std::array<W, 29> kPhraseFiller = {
    "a",      "is",       "an",       "be",        "are",       "was",     "the",
    "its",    "new",      "were",     "this",      "that",      "will",    "much",
    "many",   "their",    "these",    "would",     "value",     "exact",   "total",
    "values", "needed",   "required", "expected",  "resulting", "numerical", "approximate",
    "corresponding"};

constexpr std::array<W, 5> kLinking = {"of", "in", "for", "about", "around"};

constexpr std::array<W, 10> kQualifierSkip = {"a",    "an",   "of",    "the",   "its",
                                              "for",  "this", "each",  "these", "their"};

constexpr std::array<W, 26> kDataNouns = {
    "set",     "data",      "list",       "item",        "value",      "given",  "score",
    "point",   "these",     "those",      "above",       "below",      "entry",  "group",
    "sample",  "number",    "series",     "result",      "figure",     "record", "dataset",
    "reading", "following", "collection", "observation", "measurement"};

// The two differ only by the comma: a comma stops the walk for the words around a value but does
// not end the request's sentence.
constexpr std::array<W, 4> kSentenceEnd = {".", "?", "!", ";"};
constexpr std::array<W, 5> kClauseEnd = {".", "?", "!", ";", ","};

// Fails the build if one of these lists repeats a word. The check works on sorted copies and
// leaves the tables in their written order.
static_assert(all_distinct(kStop) && all_distinct(kRequest) && all_distinct(kVerify) &&
              all_distinct(kConnective) && all_distinct(kPhraseFiller) && all_distinct(kLinking) &&
              all_distinct(kQualifierSkip) && all_distinct(kDataNouns) &&
              all_distinct(kSentenceEnd) && all_distinct(kClauseEnd));

// WordList::contains binary-searches these copies, so each must be sorted in the byte order that
// std::string_view compares by, which std::sort uses here.
constexpr std::array<W, kStop.size()> kStopSorted = sorted_copy(kStop);
constexpr std::array<W, kRequest.size()> kRequestSorted = sorted_copy(kRequest);
constexpr std::array<W, kVerify.size()> kVerifySorted = sorted_copy(kVerify);
constexpr std::array<W, kConnective.size()> kConnectiveSorted = sorted_copy(kConnective);
constexpr std::array<W, kPhraseFiller.size()> kPhraseFillerSorted = sorted_copy(kPhraseFiller);
constexpr std::array<W, kLinking.size()> kLinkingSorted = sorted_copy(kLinking);
constexpr std::array<W, kQualifierSkip.size()> kQualifierSkipSorted = sorted_copy(kQualifierSkip);
constexpr std::array<W, kDataNouns.size()> kDataNounsSorted = sorted_copy(kDataNouns);
constexpr std::array<W, kSentenceEnd.size()> kSentenceEndSorted = sorted_copy(kSentenceEnd);
constexpr std::array<W, kClauseEnd.size()> kClauseEndSorted = sorted_copy(kClauseEnd);
constexpr std::array<W, 30> kArithmetic = {
    "divided", "divide",   "ratio",      "times",   "plus",     "minus",     "multiplied",
    "multiply", "product", "squared",    "square",  "root",     "twice",     "double",
    "triple",  "half",     "adding",     "add",     "subtract", "subtracting", "difference",
    "quotient", "reciprocal", "inverse", "percent", "percentage", "fraction", "proportion",
    "total",   "combined"};
constexpr std::array<W, kArithmetic.size()> kArithmeticSorted = sorted_copy(kArithmetic);

// Words that change a question's meaning in a way the reader does not follow (except where the
// choice reader reads them: "no constant", "without a trend").
constexpr std::array<W, 27> kNegation = {
    "no",      "not",      "nor",       "cant",     "dont",       "isnt",
    "wont",    "omit",     "never",     "arent",    "except",     "ignore",
    "rather",  "cannot",   "doesnt",    "without",  "neither",    "instead",
    "neglect", "ignoring", "shouldnt",  "omitting", "excluding",  "clockwise",
    "neglecting", "anticlockwise", "counterclockwise"};
constexpr std::array<W, kNegation.size()> kNegationSorted = sorted_copy(kNegation);

// These verbs negate only through negation_at, which also requires an object after them; "leave"
// and "leaving" need an "out" close by.
constexpr std::array<W, 16> kRemoving = {
    "drop",   "dropping", "skip",    "skipping", "remove",   "removing", "exclude", "discard",
    "discarding", "ditch", "ditching", "leave",  "leaving",  "delete",   "deleting", "strip"};
constexpr std::array<W, kRemoving.size()> kRemovingSorted = sorted_copy(kRemoving);

constexpr std::array<W, 10> kTakenAway = {
    "removed", "dropped", "excluded", "omitted", "skipped", "deleted", "discarded",
    "ditched", "stripped", "lost"};
constexpr std::array<W, kTakenAway.size()> kTakenAwaySorted = sorted_copy(kTakenAway);

}  // namespace

// Constant-initialised, so other files may use the lists while their own statics are built.

constinit const WordList STOP_WORDS(kStop, kStopSorted);
// Each list holds spans over the static arrays above, which live as long as the program, so the
// lists stay valid wherever they are used.
constinit const WordList REQUEST_WORDS(kRequest, kRequestSorted);
constinit const WordList VERIFY_WORDS(kVerify, kVerifySorted);
constinit const WordList CONNECTIVE_WORDS(kConnective, kConnectiveSorted);
constinit const WordList PHRASE_FILLER_WORDS(kPhraseFiller, kPhraseFillerSorted);
constinit const WordList LINKING_WORDS(kLinking, kLinkingSorted);
constinit const WordList QUALIFIER_SKIP_WORDS(kQualifierSkip, kQualifierSkipSorted);
constinit const WordList DATA_NOUNS(kDataNouns, kDataNounsSorted);
constinit const WordList SENTENCE_END_MARKS(kSentenceEnd, kSentenceEndSorted);
constinit const WordList CLAUSE_END_MARKS(kClauseEnd, kClauseEndSorted);
constinit const WordList ARITHMETIC_WORDS(kArithmetic, kArithmeticSorted);
constinit const WordList NEGATION_WORDS(kNegation, kNegationSorted);
constinit const WordList REMOVING_VERBS(kRemoving, kRemovingSorted);
constinit const WordList TAKEN_AWAY_WORDS(kTakenAway, kTakenAwaySorted);

// Requires i < words.size(), with words lower-cased and without apostrophes to match
// NEGATION_WORDS. A negation word decides at once. A removing verb that is the last word never
// negates, since nothing follows for it to take away.
bool negation_at(std::span<const std::string> words, std::size_t i) {
  const std::string& w = words[i];
  if (NEGATION_WORDS.contains(w)) return true;
  if (!REMOVING_VERBS.contains(w) || i + 1 >= words.size()) return false;
  // "the drop", "a big drop": a noun.
  if (i > 0 && (words[i - 1] == "the" || words[i - 1] == "a" || words[i - 1] == "big" ||
                words[i - 1] == "sharp" || words[i - 1] == "sudden")) {
    return false;
  }
  // Words that, right after a removing verb, mark what it takes away: determiners, "out" and
  // "off", "first" and "last", and small counts.
  static constexpr std::string_view kObjects[] = {
      "the", "a",    "an",    "any",  "all",  "every", "both", "that", "those", "these",
      "this", "my",  "our",   "its",  "out",  "off",   "first", "last", "one",  "two", "three"};
  const std::string& next = words[i + 1];
  // A form of "leave" negates only with "out" as the next word or two or three words on: "leave
  // out the trend", "leave it out", "leave the trend out". Without it, "leave the" does not negate
  // even though "the" is an object word.
  if (w == "leave" || w == "leaving") return next == "out" || (i + 3 < words.size() && words[i + 3] == "out") ||
                                              (i + 2 < words.size() && words[i + 2] == "out");
  // Any other removing verb negates before an object word or a number ("drop 2 outliers"). "drop
  // in sales" does not, since "in" is neither.
  return std::find(std::begin(kObjects), std::end(kObjects), next) != std::end(kObjects) ||
         (!next.empty() && std::isdigit(static_cast<unsigned char>(next[0])));
}

// "themselve" and "ourselve" are the forms that normalize_word gives by dropping the final "s".
bool asks_for_nothing(std::string_view w) {
  static constexpr std::string_view kReflexive[] = {"itself", "themselve", "themselves", "myself", "ourselve",
                                                    "ourselves", "yourself"};
  return STOP_WORDS.contains(w) || DATA_NOUNS.contains(w) ||
         std::find(std::begin(kReflexive), std::end(kReflexive), w) != std::end(kReflexive);
}

bool plain_kind_word(std::string_view w) {
  static constexpr std::string_view kPlain[] = {"simple", "plain", "ordinary", "basic", "standard", "classic",
                                                "classical", "regular", "usual", "vanilla"};
  return std::find(std::begin(kPlain), std::end(kPlain), w) != std::end(kPlain);
}

// Judged by the last letters alone: any word ending in a single "s" counts, and a word ending in
// "ss" never does.
bool written_plural(std::string_view w) { return w.ends_with("s") && !w.ends_with("ss"); }

bool made_values_word(std::string_view w) {
  static constexpr std::string_view kMade[] = {"fitted", "smoothed", "residual", "innovation", "component",
                                               "irregular", "remainder", "state"};
  return std::find(std::begin(kMade), std::end(kMade), w) != std::end(kMade);
}

// Only spelt-out names match here; normalize_word turns the lone letters in its table into these
// names first.
bool greek_letter_name(std::string_view w) {
  static constexpr std::string_view kNames[] = {
      "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa",
      "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi",
      "chi", "psi", "omega"};
  return std::find(std::begin(kNames), std::end(kNames), w) != std::end(kNames);
}

}  // namespace zu
