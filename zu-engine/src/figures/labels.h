// The texts figures name things with: shortened and re-cased labels, labels of outputs and swept
// inputs, complex numbers, lists of answers, truth-table bits and figure titles. Lengths count
// Unicode characters, never bytes. Nothing here escapes: builders pass the results through
// xml_escape when they write them into a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_arg.h"
#include "figures/point_eval.h"
#include "figures/swept.h"

namespace zu {

// At most n characters (n >= 3): a longer text keeps its first n - 3 characters, trailing white
// space removed, followed by "...".
std::string shorten_label(std::string_view text, std::size_t n);
// At most n characters (n >= 2): a longer text becomes ".." and its last n - 2 characters.
std::string shorten_label_tail(std::string_view text, std::size_t n);

// The first character in its full upper-case mapping.
std::string capitalize_first(std::string_view text);
// The first character lowered when the first word is a capitalised word ("Forecast value" ->
// "forecast value"); "AR coefficient", "MEAN", "Mean2" and one-letter words stay.
std::string lowercase_initial(std::string_view text);
// The text before its last " (" when it ends with ")"; otherwise unchanged.
std::string strip_parenthetical(std::string_view text);

// "<Meaning or name><, entry k><(unit)>": the output's meaning (else its name), capitalised and
// cut to 48 characters, the 1-based entry of a list entry, and the unit unless empty or "1".
std::string output_label(std::span<const OutputEntry> outputs, const QuantityRef& quantity);
// The output's meaning when it has one, else `name`.
std::string output_label_base(std::span<const OutputEntry> outputs, std::string_view name);
// "yes"/"no" for a boolean, a string of at most 48 characters itself; none otherwise, and none
// when no name is given or no output has it.
std::optional<std::string> output_value_text(std::span<const OutputEntry> outputs,
                                             std::optional<std::string_view> name);
// The label of a JSON value as a category text: as output_value_text for one value.
std::optional<std::string> label_text_of(const JsonValue& value);

// The capitalised label cut to 52 characters, with " (unit)" unless the unit is empty or "1".
std::string swept_input_axis_label(const SweptInput& input);
// "the number in <name>", "<name>", "<name>[row,column]" or "<name>[entry]", all from 1.
std::string swept_input_ref(const SweptInput& input);

// The values of a JSON list of min_len to max_len numbers that all read as finite doubles; none
// when any element is something else.
std::optional<std::vector<double>> json_number_list(const JsonValue& value, std::size_t min_len,
                                                    std::size_t max_len);

// (re, im) of an object with finite numbers "re" and "im", or (x, 0) of a finite number.
std::optional<std::pair<double, double>> json_complex(const JsonValue& value);
// "1.5 + 2i", "0 - 1i", or the real part alone when the imaginary part is 0.
std::string complex_text(double re, double im);

// "<name>: <value>" (4 significant digits) or "<name>: no answer", for indexes [start, end).
std::vector<std::string> answer_lines(std::span<const std::string> names,
                                      std::span<const std::optional<double>> values,
                                      std::size_t start, std::size_t end);
// Bits b-1 down to a of the row number, most significant first.
std::string row_bits_text(std::uint64_t row, unsigned a, unsigned b);

// A copy of the arguments with every argument called `name` holding `text`.
std::vector<EngineArg> args_with_text(std::span<const EngineArg> args, std::string_view name,
                                      std::string_view text);
// The row's bit at the position of `name` among the variables; false for an unknown name.
bool row_variable_value(std::span<const std::string> variables, std::span<const bool> bits,
                        std::string_view name);

// "The level, as computed" for a label that starts with "the ", else "The computed forecast".
std::string computed_title(std::string_view label);

}  // namespace zu
