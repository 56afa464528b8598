// Inputs that figures vary, the quantities they plot, and the argument list of one sample point
// with the varied number written in as a user could have typed it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine_arg.h"
#include "figures/point_eval.h"

namespace zu {

// A plotted quantity: a whole output (no index) or one entry of a list output.
struct QuantityRef {
  std::string output;
  std::optional<std::size_t> index;

  friend bool operator==(const QuantityRef&, const QuantityRef&) = default;
};

// A whole number written inside a text input: the input's whole value text and the byte range of
// the number's digits.
struct EmbeddedNumber {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
};

// One input that a figure varies while every other input stays as entered. With an entry index
// the varied number is entry `entry_index` of `entries` (cells row by row for a matrix) and x0
// equals that entry; an embedded number implies `integer`.
struct SweptInput {
  std::string name;
  std::string label;
  double x0 = 0.0;
  bool integer = false;
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::optional<double> step;
  std::optional<std::vector<double>> explicit_values;
  bool symmetric = false;
  bool log_scale = false;
  bool stepped = false;
  std::optional<std::size_t> entry_index;
  std::vector<double> entries;
  bool matrix = false;
  std::size_t row_length = 0;  // 0 counts as 1
  std::optional<EmbeddedNumber> embedded;
  std::string argument_unit;  // written after the number in a sample's text
  std::string display_unit;   // named in labels; "1" counts as none
  std::vector<QuantityRef> quantities;
  std::optional<std::string> label_output;
};

// The quantity's finite number in `outputs` (the first output of its name decides), or none.
std::optional<double> quantity_value(std::span<const OutputEntry> outputs,
                                     const QuantityRef& quantity);

// A new argument list with every argument named like the swept input holding the text of x; all
// other arguments copied.
std::vector<EngineArg> point_arguments(std::span<const EngineArg> args, const SweptInput& input,
                                       double x);

// x rounded half away from zero to a signed 64-bit integer (NaN 0, beyond the range its nearest
// end), in decimal.
std::string whole_number_text(double x);

}  // namespace zu
