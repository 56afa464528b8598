// Readers of given input values for the figures.
#include "figures/readers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/float_literal.h"
#include "engine/pack.h"
#include "runtime/repr.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// The assignment and formula readers look at short texts only.
constexpr std::size_t kMaxReadBytes = 400;
// Shared limit: at most 6 assignments in read_assignments and at most 6 distinct variables in
// read_formula.
constexpr std::size_t kMaxVariables = 6;

// These tests look at single bytes in ASCII only, so no byte of a multi-byte UTF-8 character
// matches them.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return is_ascii_letter(c) || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_ascii_digit(c); }
bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Only the bytes A to Z change; every other byte, UTF-8 sequences included, is copied unchanged.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The end of the name that starts at `at` (a name start character).
std::size_t name_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_name_char(text[at])) ++at;
  return at;
}

// Single characters that are one operator each: ! & ^ | ~ and the logic symbols.
bool is_operator_char(char32_t cp) {
  switch (cp) {
    case U'!': case U'&': case U'^': case U'|': case U'~':
    case U'\u00AC': case U'\u2192': case U'\u2194': case U'\u21D2': case U'\u21D4':
    case U'\u2227': case U'\u2228': case U'\u2295':
      return true;
    default:
      return false;
  }
}

// Callers pass the lowercased word, so "AND" and "Implies" count as operators too.
bool is_operator_word(std::string_view lower) {
  for (std::string_view w : {"and", "or", "not", "xor", "nand", "nor", "xnor", "iff", "implies"}) {
    if (lower == w) return true;
  }
  return false;
}

// Length of the arrow "->", "=>", "<->" or "<=>" at `at`, or 0.
std::size_t arrow_length(std::string_view text, std::size_t at) {
  // "<-" alone, or a lone "=", gives 0, which read_formula treats as an unreadable text.
  const std::string_view rest = text.substr(at);
  if (rest.starts_with("->") || rest.starts_with("=>")) return 2;
  if (rest.starts_with("<->") || rest.starts_with("<=>")) return 3;
  return 0;
}

}  // namespace

// Each of the four tags returns inside the switch; the final return is reached only for a tag
// outside them.
std::optional<std::string> figure_arg_text(const ArgValue& value) {
  switch (value.tag()) {
    case ArgValue::Tag::Text: return std::get<ArgValue::Text>(value.data).value;
    case ArgValue::Tag::Int: return int_repr(std::get<ArgValue::Int>(value.data).value);
    case ArgValue::Tag::Float: return float_repr(std::get<ArgValue::Float>(value.data).value);
    case ArgValue::Tag::Json: {
      const JsonValue& j = std::get<ArgValue::Json>(value.data).value;
      if (j.is_bool()) return std::string(j.as_bool() ? "true" : "false");
      if (j.is_string()) return j.as_string();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::pair<double, std::string>> read_figure_number(std::string_view raw) {
  std::string text;
  const std::string_view trimmed = strip_white_space(raw);
  // The Unicode minus sign is rewritten as an ASCII '-' so the parse below can read "−2.5". All
  // other bytes are copied as they are.
  for (std::size_t i = 0; i < trimmed.size();) {
    const Utf8Char c = utf8_decode(trimmed, i);
    if (c.valid && c.cp == U'\u2212') {
      text += '-';
    } else {
      text.append(trimmed.substr(i, c.len));
    }
    i += c.len;
  }

  // The mantissa is an optional sign followed by digits and dots, with at least one digit. A lone
  // "." fails here, while "1.2.3" passes this scan but fails to parse.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t mantissa_start = at;
  bool digit = false;
  while (at < text.size() && (is_ascii_digit(text[at]) || text[at] == '.')) {
    digit = digit || is_ascii_digit(text[at]);
    ++at;
  }
  if (at == mantissa_start || !digit) return std::nullopt;
  // The exponent is taken only when a digit follows 'e' and its optional sign. Otherwise the 'e'
  // stays in the unit, so "2em" gives 2 with unit "em".
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t e = at + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && is_ascii_digit(text[e])) {
      while (e < text.size() && is_ascii_digit(text[e])) ++e;
      at = e;
    }
  }
  const std::optional<double> value = parse_py_float(std::string_view(text).substr(0, at));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // The unit is whatever follows the number, trimmed. "3 + 4" and "3-4" are refused because the
  // rest starts with an operator, while "12" gives the unit "".
  std::string unit(strip_white_space(std::string_view(text).substr(at)));
  if (!unit.empty() && std::string_view("(*+-/^").find(unit[0]) != std::string_view::npos)
    return std::nullopt;
  return std::pair{*value, std::move(unit)};
}

// The comparison is made on the ASCII-lowercased value, so "TRUE" and "T" are true; every other
// value, "0" and "f" included, is false.
bool assignment_truth(std::string_view value) {
  const std::string v = ascii_lower(value);
  return v == "true" || v == "1" || v == "t";
}

std::optional<std::vector<Assignment>> read_assignments(std::string_view text) {
  if (text.empty() || text.size() > kMaxReadBytes) return std::nullopt;
  std::vector<Assignment> out;
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && (is_blank(text[at]) || text[at] == ',' || text[at] == ';')) ++at;
    if (at == text.size()) break;
    if (!is_name_start(text[at])) return std::nullopt;
    const std::size_t end = name_end(text, at);
    std::string name(text.substr(at, end - at));
    at = end;
    while (at < text.size() && is_blank(text[at])) ++at;
    // Either '=' or ':' joins a name to its value. A name with no such sign refuses the whole
    // text.
    if (at == text.size() || (text[at] != '=' && text[at] != ':')) return std::nullopt;
    ++at;
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t value_start = at;
    while (at < text.size() && (is_ascii_letter(text[at]) || is_ascii_digit(text[at]))) ++at;
    const std::string value = ascii_lower(text.substr(value_start, at - value_start));
    if (value != "true" && value != "false" && value != "1" && value != "0" && value != "t" &&
        value != "f") {
      return std::nullopt;
    }
    // Names are compared exactly, so "a" and "A" are two distinct names.
    for (const Assignment& a : out) {
      if (a.name == name) return std::nullopt;
    }
    // A seventh assignment refuses the whole text; the list is not cut short.
    if (out.size() == kMaxVariables) return std::nullopt;
    // The recorded range covers the value as written, before lowercasing.
    out.push_back(Assignment{std::move(name), value_start, at});
  }
  // A text made only of separators has no assignments and is refused.
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<FormulaReading> read_formula(std::string_view text) {
  if (text.size() > kMaxReadBytes) return std::nullopt;
  FormulaReading out;
  std::size_t operators = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Char c = utf8_decode(text, at);
    const char b = text[at];
    // White space is tested on the decoded code point, while parentheses are skipped on their
    // byte. The parentheses are not checked for balance.
    if ((c.valid && is_white_space(c.cp)) || b == '(' || b == ')') {
      at += c.len;
    } else if (c.valid && is_operator_char(c.cp)) {
      ++operators;
      at += c.len;
    } else if (b == '-' || b == '=' || b == '<') {
      const std::size_t arrow = arrow_length(text, at);
      if (arrow == 0) return std::nullopt;
      ++operators;
      at += arrow;
    } else if (b == '0' || b == '1') {
      const char next = at + 1 < text.size() ? text[at + 1] : ' ';
      if (next == '.' || is_ascii_letter(next) || is_ascii_digit(next)) return std::nullopt;
      ++at;
    } else if (is_name_start(b)) {
      const std::size_t end = name_end(text, at);
      const std::string word(text.substr(at, end - at));
      const std::string lower = ascii_lower(word);
      if (is_operator_word(lower)) {
        ++operators;
      } else if (lower != "true" && lower != "false") {
        out.tokens.push_back(FormulaToken{at, end, word});
      }
      at = end;
    } else {
      return std::nullopt;
    }
  }
  // Variables are sorted by byte order and deduplicated, with case kept, so "A" and "a" count as
  // two variables.
  for (const FormulaToken& t : out.tokens) out.variables.push_back(t.name);
  std::sort(out.variables.begin(), out.variables.end());
  out.variables.erase(std::unique(out.variables.begin(), out.variables.end()),
                      out.variables.end());
  // The text must have at least one operator and at least one variable. "a" alone and "1 & 0" are
  // both refused.
  if (operators == 0 || out.variables.empty() || out.variables.size() > kMaxVariables)
    return std::nullopt;
  return out;
}

bool passes_node_filter(std::span<const std::string> node_names, std::span<const InputSpec> specs,
                        std::string_view input_name, double x) {
  // Non-finite and fractional values cannot name a node, so they pass.
  if (!std::isfinite(x) || x - std::trunc(x) != 0.0) return true;
  // The value is clamped before the cast, because converting a double outside the int64 range is
  // undefined behaviour. 3.0, for example, becomes the text "3".
  const std::int64_t whole =
      x >= 9223372036854775808.0    ? std::numeric_limits<std::int64_t>::max()
      : x < -9223372036854775808.0 ? std::numeric_limits<std::int64_t>::min()
                                    : static_cast<std::int64_t>(x);
  const std::string text = int_repr(whole);
  const bool names_node = std::find(node_names.begin(), node_names.end(), text) != node_names.end();
  if (!names_node) return true;
  // The first spec whose symbol matches decides. An empty, "number" or "vector" type makes the
  // value fail the filter, any other type lets it pass.
  for (const InputSpec& spec : specs) {
    if (spec.symbol != input_name) continue;
    const bool numeric = spec.type.empty() || spec.type == "number" || spec.type == "vector";
    return !numeric;
  }
  return true;
}

}  // namespace zu
