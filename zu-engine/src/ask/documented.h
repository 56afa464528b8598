// Documented questions: the record the reader keeps of each one, the trimming of a question's
// tokens that both sides share, and the matcher that reads a question's values in the places of
// a documented question's values.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ask/token.h"
#include "engine/engine_arg.h"
#include "json/value.h"

namespace zu {

// How a value is read from the question's token at a slot's position.
struct SlotReading {
  struct Plain { bool integer = false; };  // the number; with `integer` it must be whole
  struct Percent {};                       // the number written before "%", divided by 100
  struct UnitText { std::string unit; bool negated = false; };  // "<number> <unit>" as text
  struct Scaled { std::string unit; };     // the number converted to base units through `unit`
  struct ListElement { std::size_t index = 0; bool integer = false; };  // one item of a list
  struct WholeList {};                     // the list as a JSON array
  struct ListText { bool bracketed = false; };  // the list as text, with or without brackets

  std::variant<Plain, Percent, UnitText, Scaled, ListElement, WholeList, ListText> data;
};

// One input of a documented question: the form's own value, or the place it is read from.
struct FormSlot {
  struct Fixed { JsonValue value; };
  struct Bound { SlotReading reading; std::size_t position = 0; };

  std::string name;
  std::variant<Fixed, Bound> source;
};

struct DocumentedQuestion {
  std::vector<Token> tokens;    // the question's tokens, trimmed by trim_question_tokens
  std::vector<bool> unit_mask;  // per token: part of the unit after a bound number
  std::string outcome;          // as the form gives it; empty when it gives none
  std::string key;              // the capability; empty unless the outcome is SOLVED
  std::vector<FormSlot> slots;  // one per input of the form, in its order; SOLVED forms only
  std::optional<std::string> target;
};

// The part of a question's tokens that is compared: [start, end).
struct TokenRange {
  std::size_t start = 0;
  std::size_t end = 0;
};

// Drops the leading request phrases ("please", "can you", "what is", "compute", "tell me",
// "the", ...; at least one token always remains) and the trailing ".", "?" and "!".
TokenRange trim_question_tokens(std::span<const Token> tokens);

// The tokens of a text, trimmed as above.
std::vector<Token> trimmed_question_tokens(std::string_view text);

// A word that must be repeated with the same letter case: not a stop word, and shorter than
// three characters or with an upper-case letter after its first character ("AR", "x", "ARIMA").
bool is_key_word(const Token& token);

// The values that `question` (trimmed tokens) gives the documented question's inputs, one per
// slot in slot order, or nothing when it does not match: the same tokens (letter case aside,
// except for key words and the units after bound numbers) with any number or list in the value
// places. A documented question without slots gives an empty list when its tokens match.
std::optional<std::vector<EngineArg>> match_form(const DocumentedQuestion& form,
                                                 std::span<const Token> question);

}  // namespace zu
