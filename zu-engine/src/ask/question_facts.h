// What a question says whatever capability it is read as: its words, its request and asked
// phrase, the models it writes and its negation. Read once, after the words are mended, and
// shared by every reading of the question.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/naming.h"
#include "ask/phrase.h"
#include "ask/target.h"
#include "ask/token.h"

namespace zu {

struct ReaderIndex;

// The orders of the model the question writes ("AR(2)", "MA(1)", "ARMA(2,1)", "ARIMA(1,1,0)"): the
// AR order, the MA order (an ARMA or ARIMA gives both).
struct ModelOrders {
  std::optional<std::int64_t> ar, ma;
};

struct QuestionFacts {
  std::span<const Token> tokens;    // all the question's tokens, as mended
  std::vector<std::string> words;   // word_parts
  WordSet word_set;                 // question_word_set
  // Per token: a Word's pieces between its hyphens, each without apostrophes and normalised
  // (empty pieces kept); nothing for other tokens.
  std::vector<std::vector<std::string>> pieces;
  // Another form of a word, or a word written whole: the stems of the pieces of the Words that
  // open no label ("min segment 3"), and the normal forms of the Words written without "-".
  WordSet stems;
  WordSet whole_words;
  AskedFacts asked;                 // read from the whole question
  // Read from the last sentence, for a question without a request word that has several
  // sentences and a word in the last: only there may the last sentence set the task.
  std::optional<AskedFacts> last;
  // The normal forms of the question's main words, for what names a capability by itself.
  std::vector<MainWord> main_words;
  // The model labels written with their orders ("arma(1,1)", "ar(2)"), lower-cased and without
  // blanks, and the orders of the one model written (none for none, or two with other orders).
  std::vector<std::string> model_labels;
  std::optional<ModelOrders> model_orders;
  std::optional<std::string> negation;  // the first negation word that negates something
};

// Reads the facts of the question `tokens` (which must outlive them).
QuestionFacts question_facts(const ReaderIndex& index, std::span<const Token> tokens);

}  // namespace zu
