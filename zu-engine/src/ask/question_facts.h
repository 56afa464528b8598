// What a question says whatever capability it is read as: its words, its request and asked
// phrase, the models and the equation it writes, its negation, and what each value says (its
// unit, its words, the list it is or starts). Read once, after the words are mended, and shared
// by every reading of the question.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/naming.h"
#include "ask/neighbours.h"
#include "ask/phrase.h"
#include "ask/target.h"
#include "ask/token.h"
#include "ask/values.h"
#include "json/value.h"

namespace zu {

struct ReaderIndex;

// The orders of the model the question writes ("AR(2)", "MA(1)", "ARMA(2,1)", "ARIMA(1,1,0)"): the
// AR order, the MA order (an ARMA or ARIMA gives both).
struct ModelOrders {
  std::optional<std::int64_t> ar, ma;
};

// A model written as an equation ("x_t = 2 + 0.8 x_{t-1} + e_t"): its constant and its
// coefficients by lag.
struct WrittenEquation {
  double constant = 0.0;
  std::map<std::int64_t, double> ar;  // lag -> coefficient of the series
  std::map<std::int64_t, double> ma;  // lag -> coefficient of the noise
  std::vector<std::size_t> constants;  // the number tokens of the constant
  std::size_t start = 0, end = 0;       // its tokens
};

// A value written at its point ("2000 in 2010", "at t = 2 it's 10"), and the two number tokens
// that say them: the value's, then the point's.
struct PointValue {
  double point = 0.0;
  double value = 0.0;
  std::array<std::size_t, 2> numbers{};
};

// What one token says as a value. The runs and the points are read as if every number were free:
// a reading cuts a run at its first number that an earlier phase took, and drops a point or a
// value at a point whose numbers are taken.
struct TokenFacts {
  // A Word's pieces between its hyphens, each without apostrophes and normalised (empty pieces
  // kept).
  std::vector<std::string> pieces;
  bool capitals = false;  // a Word written in capitals ("ADF", "AR2")
  // A Number: the unit written after it (value_unit), a "%" right after it, and the words around
  // it with its unit or "%" left out.
  std::optional<FoundUnit> unit;
  bool percent = false;
  std::vector<WeightedWord> words;
  // A Number or a List: the words around it as a list's, with nothing after it left out.
  std::vector<WeightedWord> list_words;
  // A List: its numbers (read_list_value).
  std::optional<JsonValue> list;
  // A Number: the run of numbers joined by commas and a last "and", and the run joined by
  // blanks, that start at it (fewer than three numbers when there is none).
  std::vector<std::size_t> number_run, blank_run;
  // After "in" or "at": the number of the point written there; and the value at a point whose
  // text starts here ("2000 in 2010" at a Number, "at t = 2 it's 10" at a Word).
  std::optional<std::size_t> point;
  std::optional<PointValue> point_value;
  // A Word said as what is not meant: after "not", "no", "without", "rather than", "instead of"
  // and the like, up to the end of the clause ("MAPE, not the symmetric one", "Box-Pierce (not
  // Ljung-Box)").
  bool denied = false;
};

struct QuestionFacts {
  std::span<const Token> tokens;    // all the question's tokens, as mended
  std::vector<std::string> words;   // word_parts
  WordSet word_set;                 // question_word_set
  std::vector<TokenFacts> at;       // per token
  // Another form of a word, or a word written whole: the stems of the pieces of the Words that
  // open no label ("min segment 3"), and the normal forms of the Words written without "-".
  WordSet stems;
  WordSet whole_words;
  // The normal forms of the Words written in capitals, in question order.
  std::vector<std::string> capitals;
  AskedFacts asked;                 // read from the whole question
  // Read from the last sentence, for a question without a request word that has several
  // sentences and a word in the last: only there may the last sentence set the task.
  std::optional<AskedFacts> last;
  bool last_after_arrow = false;  // the last sentence follows an arrow ("... -> seasonal factors")
  // The sentences before the request's that ask too, each from its request word to its end
  // ("What is the partial autocorrelation of ...? We need the first 3 lags.").
  std::vector<RequestSpan> earlier_requests;
  // The normal forms of the question's main words, for what names a capability by itself.
  std::vector<MainWord> main_words;
  // The model labels written with their orders ("arma(1,1)", "ar(2)"), lower-cased and without
  // blanks, and the orders of the one model written (none for none, or two with other orders).
  std::vector<std::string> model_labels;
  std::vector<std::string> all_model_labels;  // those and the models written with one order ("ar(3)")
  std::optional<ModelOrders> model_orders;
  // The numbers of the orders glued to a model's name ("AR(1)", "ARMA(1,1)"), which name the
  // model and are no stated values, and the one order of the first "AR(2)" written that way.
  std::vector<std::size_t> order_tokens;
  std::optional<std::size_t> model_order;
  std::optional<WrittenEquation> equation;  // the first model written as an equation
  std::optional<std::string> negation;  // the first negation word that negates something
  // The normal forms of the pieces, and their stems, that the question says only where it
  // denies them (TokenFacts::denied): they say what is not meant.
  WordSet denied_only, denied_only_stems;
  std::vector<bool> word_denied;  // parallel to `words`
  // Parallel to `words`: said in a sentence after the request's that tells what the asker knows
  // or thinks of the method ("I know it uses the psi weights somehow.").
  std::vector<bool> word_believed;
  // The normal forms of the pieces each denial denies, one list per denial.
  std::vector<std::vector<std::string>> denials;
};

// The orders of the model the question writes; none when it writes none, or two models with
// different orders.
std::optional<ModelOrders> written_model_orders(std::span<const Token> tokens);

// Reads the facts of the question `tokens` (which must outlive them).
QuestionFacts question_facts(const ReaderIndex& index, std::span<const Token> tokens);

}  // namespace zu
