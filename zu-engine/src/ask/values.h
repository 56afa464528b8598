// Values written in a question: the unit after a number, lists of numbers written as text, and
// the comparison of two numbers or lists within a relative tolerance.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ask/token.h"
#include "engine/units.h"
#include "json/value.h"

namespace zu {

// The reader's tolerance for two numbers it compares, and the looser one of the build-time
// checks of documented questions.
inline constexpr double kReaderTolerance = 1e-9;
inline constexpr double kCheckTolerance = 1e-6;

// Both finite and |x - y| <= tolerance * max(|x|, |y|, 1e-300).
bool numbers_close(double x, double y, double tolerance = kReaderTolerance);

// A unit found after a number: its text (the tokens' texts joined), how many tokens it takes
// and what the unit reader made of it.
struct FoundUnit {
  std::string text;
  std::size_t tokens = 0;
  units::Unit unit;
};

// Caps of the unit search and of list values.
inline constexpr std::size_t kUnitTokenLimit = 7;
inline constexpr std::size_t kListItemLimit = 2000;

// The longest run of up to seven tokens after the Number at `position` that reads as a unit.
// Later tokens of the run must follow without white space; the first may be "%" or "°" but no
// other symbol and no number. Nothing when no run reads.
std::optional<FoundUnit> unit_after_number(std::span<const Token> tokens, std::size_t position);

// The unit of the value at `position` in a question: what unit_after_number finds, unless its
// last word names the next value ("F=75 A=69": A is a name there, not amperes).
std::optional<FoundUnit> value_unit(std::span<const Token> tokens, std::size_t position);

// A list of numbers written as text: "[1, 2]", "(1, 2)", nested lists up to three levels, and a
// looser form that also takes "[.5, 1.]" and a trailing comma. Nothing for anything else, for
// more than 2000 items in one list, or for items that are not numbers.
std::optional<JsonValue> read_list_value(std::string_view text);

// A number of a question, its value read from its text `written`, as a JSON number. Beyond the
// range of doubles it keeps its text (a JSON number holds any size; a "+", leading zeros and a
// point without digits on one side are dropped or completed as JSON needs), so that the engine
// refuses it as written rather than as null or nan.
JsonValue number_json(double value, std::string_view written);

// Two numbers close within kReaderTolerance, or two arrays of equal length whose items are
// pairwise close. Anything else, two equal strings included, is not close.
bool values_close(const JsonValue& a, const JsonValue& b);

}  // namespace zu
