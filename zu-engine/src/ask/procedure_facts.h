// The words through which the reader compares a question with one procedure: those of its
// inputs, outputs and name, its vocabularies and the capabilities that take the same inputs.
// Built once with the reader index and then shared by every reading.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/phrase.h"

namespace zu {

struct InputSpec;
struct Procedure;
struct ReaderIndex;

// How the question may say a choice input's choice in words (choice_by_words).
struct ChoiceWays {
  // The ways of saying each choice (choice_words); empty when the meaning does not list them.
  std::vector<std::vector<std::string>> ways;
  // The content words of what the choices are: the meaning before its last "(", data nouns left
  // out ("deterministic terms").
  std::vector<std::string> kind;
  std::optional<std::size_t> none;  // the choice that means none
};

struct InputFacts {
  std::string lower_symbol;
  WordSet words;                           // input_word_set
  std::vector<std::string> meaning_words;  // content_words of the meaning
  // The meaning names nothing in particular: only data nouns and one-letter words.
  bool says_nothing_particular = false;
  ChoiceWays choice;
  std::vector<std::vector<std::string>> choice_texts;  // text_words of each choice
};

struct OutputFacts {
  WordSet words;          // described_word_set of the meaning and the symbol
  // Those and the whole symbol normalised, with their stems: what the asked output adds to the
  // capability's own words.
  StemmedSet symbol_words;
  WordSet meaning_words;  // the meaning's content words and the whole symbol normalised
  WordSet content;        // the meaning's content words
  std::vector<std::string> pieces;       // symbol_pieces
  std::vector<std::string> head;         // text_phrase_head of the meaning
  std::vector<std::string> normal_head;  // the same normalised
  // The one word after "of" (and an article) in the meaning, before any bracket of other names,
  // where it ends the meaning or a stop word follows, normalised: "innovation" of "the
  // log-likelihood of the innovations"; empty for "the forecast of the next period".
  std::string of_object;
  // The result is a series of values: its meaning, as written, says "series", "sequence", "each",
  // "every" or "all" ("the series of smoothed estimates").
  bool series = false;
};

struct ProcedureFacts {
  std::vector<InputFacts> inputs;    // parallel to the procedure's inputs
  std::vector<OutputFacts> outputs;  // parallel to its outputs
  std::vector<std::string> name_words;   // content_words of the name
  std::vector<std::string> name_head;    // text_phrase_head of the name, normalised
  WordSet name_set;                      // name_word_set
  StemmedSet name_stems;                 // the same with their stems
  std::vector<StemmedWord> name_set_words;  // the same, each with its stem
  // The abbreviations the name spells out, each with the words it abbreviates ("MAE" of "Mean
  // absolute error (MAE)"), and the name's own words without them.
  std::vector<std::pair<std::string, std::vector<StemmedWord>>> abbreviations;
  WordSet distinct_name;
  StemmedSet distinct_stems;
  std::vector<StemmedWord> distinct_words;
  // The name's words written whole (whole_name_words), with their stems.
  StemmedSet whole_name_stems;
  std::vector<StemmedWord> whole_name_words;
  StemmedSet all_name_stems;   // of name_words
  WordSet name_word_stems;     // word_stem of each of name_words
  // The model labels the name writes with their orders ("arima(p,1,0)", "arma(1,1)").
  std::vector<std::string> model_labels;
  // The name writes a model with its orders ("AR(p)"): a "(" right after a letter.
  bool name_writes_orders = false;
  StemmedSet vocabulary;  // name, topic and keywords (the capability's own words)
  StemmedSet results;     // name, outputs, inputs and keywords (what it computes from and gives)
  // The input and output symbols, whole and piece by piece, normalised.
  WordSet own_symbols;
  // The lower-case words of what the capability computes and computes from (its name, results,
  // inputs and keywords, their meanings and symbols), hyphenated words both whole and in pieces
  // ("p-value", "p", "value"): what a quantity the question asks about must be among.
  WordSet computed_words;
  // From the index: the position of the entry of its key, the stems of every word of that
  // entry's fields, and the keys of the capabilities that take the same inputs (in pack order,
  // this one among them).
  std::optional<std::size_t> entry;
  WordSet field_stems;
  std::vector<std::string> siblings;
  // Filled once all the index's procedures are known (add_sibling_words): the words of this name
  // that set it apart from a sibling, with its abbreviations ("ljung" and "lb" of the Ljung-Box
  // test beside Box-Pierce), and those of its siblings that set them apart from this one.
  WordSet apart_words, sibling_words;
};

// Fills `apart_words` and `sibling_words` of every procedure's facts from its siblings'.
void add_sibling_words(std::vector<ProcedureFacts>& procedures, std::span<const Procedure> specs);

// The facts of `procedure`; without an index, those of the index are left empty.
ProcedureFacts procedure_facts(const Procedure& procedure, const ReaderIndex* index);

// The ways of saying the choices of a choice input.
ChoiceWays choice_ways(const InputSpec& in);

// The name's content words of three or more characters, without hyphens and data nouns: the
// words that tell a capability by its name.
WordSet name_word_set(std::string_view name);

// True when the word is one of the pieces of the capability's key ("ses" and "best" of
// "ses_best_alpha"): the key is a short name of the capability's own.
bool key_piece(const Procedure& procedure, std::string_view word);

}  // namespace zu
