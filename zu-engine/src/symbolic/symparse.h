// The expression reader: an expression written as text, in Python syntax with the conveniences
// of handwritten formulas (2x, (x+1)(x-1), xy, ^, typographic signs, sin**2(x)), read into a
// canonical expression, or a sentence that says why it cannot be.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/or_message.h"
#include "symbolic/expr.h"
#include "symbolic/parse_tree.h"

namespace zu {

// Limits of the reader: characters of input, the weight of the parse tree (below), and the
// absolute value of a constant exponent.
inline constexpr std::size_t kReaderMaxChars = 300;
inline constexpr std::uint64_t kReaderMaxWeight = 160;
inline constexpr double kReaderMaxExponent = 64;

// The symbols the reader knows, in the order its unknown-name message lists them.
std::span<const std::string_view> reader_symbols();

// A function name the reader accepts and what it builds: the named function, or none for sqrt
// (the argument to the power 1/2).
struct ReaderFunction {
  std::string_view name;
  std::optional<FuncId> func;
};
// The nineteen names, longest first (the order the rewriting tries them in).
std::span<const ReaderFunction> reader_functions();

// The text read as an expression, or the message for the user. Messages that quote the text show
// it exactly as given, in Python's repr of a string.
OrMessage<Expr> parse_expression(std::string_view text);

// The parse tree as an expression; `input` is the text as the caller gave it, for the messages.
OrMessage<Expr> node_to_expr(const expr_reader::ParseNode& node, std::string_view input);

// Every match of a Python-syntax pattern replaced by a Python-syntax template; the text
// unchanged when the substitution fails.
std::string replace_by_pattern(std::string_view pattern, std::string_view replacement,
                               std::string_view text);

// |value| of a constant expression; none when it has a free symbol or no finite value.
std::optional<double> exponent_magnitude(const Expr& e);

}  // namespace zu
