// The working state that the phases of the reader core share for one reading, and the phases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/phrase.h"
#include "ask/procedure_facts.h"
#include "ask/question_facts.h"
#include "ask/reading.h"
#include "ask/token.h"
#include "base/text_map.h"
#include "engine/arg_value.h"
#include "engine/units.h"
#include "json/value.h"

namespace zu {

struct InputSpec;
struct ModelPack;
struct OutputSpec;
struct Procedure;
struct ReaderIndex;

// A list read from the question: where it starts and its items.
struct ListValue {
  std::size_t position = 0;
  JsonValue items;
};

struct ReaderState {
  const ReaderIndex& index;
  const ModelPack& pack;
  const Procedure& procedure;
  std::span<const Token> tokens;
  std::vector<bool> used;           // per token: consumed as (part of) a value, unit or assignment
  TextMap<ArgValue> assigned;       // input symbol -> the value placed on it
  std::vector<ListValue> lists;     // read by the list phase, placed by the next one
  CandidateReading reading;
  std::optional<std::size_t> model_order;  // the number of "AR(2)", when the question has one
  // A window length said by the form of what is written rather than as a value: the count of
  // the method's own weights written out ("weights 1, 2, 3"), the k of a "2x4" centred average.
  std::optional<std::int64_t> said_window;
  bool target_unnamed = false;  // the asked phrase names no result: the target was taken without it
  const QuestionFacts& question;
  const ProcedureFacts& own;  // the procedure's facts
  const AskedFacts* asked;  // where the asked phrase is read: the question, or its last sentence
                            // when only that names the result

  ReaderState(const ReaderIndex& ix, const ModelPack& p, const Procedure& proc,
              const QuestionFacts& q, const ProcedureFacts& f);

  // The facts of one of the procedure's own inputs or outputs.
  const InputFacts& facts_of(const InputSpec& in) const;
  const OutputFacts& facts_of(const OutputSpec& out) const;

  bool is_open(const InputSpec& in) const;
  // The procedure's open inputs whose type is one of `types` ("" for an undeclared type), in
  // declared order.
  std::vector<const InputSpec*> open_inputs(std::span<const std::string_view> types) const;
  // The dimensions of the input's kind when they are not all zero; none for a unitless input.
  std::optional<units::UnitDims> unit_kind(const InputSpec& in) const;
  void doubt(std::string sentence) { reading.doubts.push_back(std::move(sentence)); }
};

// True when every exponent is zero.
bool dimensionless(const units::UnitDims& dims);

// True when `in` is a pure number about time (its meaning says "time") and `unit` is a unit of
// time: "a time step of 0.25 s" gives the time step 0.25, in the unit the question uses.
bool counts_time(const InputSpec& in, const units::Unit& unit);

// True when `in` is a plain number in the units of the data ("the long-run mean mu", "the target
// mean mu0", "the measurement z"): no coefficient, smoothing constant, weight, variance or
// penalty, which are pure numbers or in other units. A measure written with a unit of the user's
// world ("around 220 kg", "a target of 500 g") may be its value.
bool takes_data_units(const InputSpec& in, const InputFacts& facts);

// True when the input's meaning says it is a smoothing constant or weight, which lies between 0
// and 1.
bool smoothing_input(const InputFacts& facts);

// What the phases read from the question alone, once for all its readings, with every number
// free (question_facts calls them).
// The numbers of the orders glued to models' names, and the first single order (as for
// skip_model_orders).
void read_model_order_tokens(QuestionFacts& q);
// The first model written as an equation (as for read_equation_values).
std::optional<WrittenEquation> first_equation(std::span<const Token> tokens);
// The runs of numbers starting at the number at p (as for read_list_values): joined by commas
// and a final "and", and joined by blanks.
std::vector<std::size_t> number_run(std::span<const Token> tokens, std::size_t p);
std::vector<std::size_t> blank_run(std::span<const Token> tokens, std::size_t p);
// The point written after the "in" or "at" at i, and the value at a point written from i (as for
// read_point_values).
std::optional<std::size_t> point_after(std::span<const Token> tokens, std::size_t i);
std::optional<PointValue> value_at_point(std::span<const Token> tokens, std::size_t i);

// A count of differences written from words[i] (normalised words, a free figure as written)
// for a capability that takes a regular and a seasonal order: a count ("one", "a", "1", "no")
// and words saying which kind ("seasonal", "regular", "ordinary", "non-seasonal") before a form
// of a word of its name that no input's words hold ("one seasonal difference", "no regular
// differencing"); the seasonal words alone count one ("seasonal diff lag 4"). `input` is the
// position of the order it sets.
struct CountedDifference {
  std::size_t input = 0;
  std::int64_t count = 0;
};
std::optional<CountedDifference> counted_difference(const Procedure& procedure, const ProcedureFacts& facts,
                                                    std::span<const std::string> words, std::size_t i);

// The input a negation at words[i] denies: a coefficient list whose part it names ("no MA
// terms", "without AR part", "zero MA": a list input whose meaning says "coefficient" and the
// part's name), or a number that is 0 unless given whose word it names ("no intercept").
std::optional<std::size_t> denied_terms(const Procedure& procedure, const ProcedureFacts& facts,
                                        std::span<const std::string> words, std::size_t i);

// The phases of read_values, in the order they run.
// A model's order glued to its name, the 1 of "AR(1)" or the (1, 1) of "ARMA(1,1)", names the
// model and is no stated value: its tokens are consumed before any value is read.
void skip_model_orders(ReaderState& s);
// Models written as equations ("x_t = 2 + 0.8 x_{t-1} + e_t"): their constant and coefficients.
void read_equation_values(ReaderState& s);
void read_explicit_assignments(ReaderState& s);
// Values written at their points ("2000 in 2010 and 3200 in 2020"), for a capability that takes
// the points, the values and one point to find a value at.
void read_point_values(ReaderState& s);
void read_list_values(ReaderState& s);
void place_list_values(ReaderState& s);
void read_number_values(ReaderState& s);
void read_choices(ReaderState& s);
void close_inputs(ReaderState& s);
// A coefficient list whose length is not the order of the model the question writes.
void check_model_orders(ReaderState& s);

// The second half, in the order run_second_half calls them: the asked output and the doubt on its
// modifier; the checks that tell this capability from others; the asked phrase with the bonus.
void read_asked_output(ReaderState& s);
void read_asked_phrase(ReaderState& s);

// True when the normalised word is, of the capability's words, only what one of its results is
// computed from ("innovation" of "the log-likelihood of the innovations").
bool names_what_a_result_is_of(const ReaderState& s, const std::string& word);

// The checks of the second half that tell this capability from others: words of the question it
// does not mention, and the words of its name that set it apart from a capability taking the
// same inputs. Each appends at most one doubt.
void check_unmentioned_words(ReaderState& s);
void check_siblings(ReaderState& s);

}  // namespace zu
