// The unit after a number, lists written as text, and the closeness of numbers and lists.
#include "ask/values.h"

#include <algorithm>
#include <cmath>

#include "ask/neighbours.h"
#include "engine/float_literal.h"
#include "engine/json_number.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Symbols that may stand inside a unit; as the first token after the number only "%" and "°".
bool unit_symbol(std::string_view s, bool first) {
  // With first set (the token right after the number) only "%" and "°" pass, so "5 / 2" is not
  // read as a unit; later tokens may also be operators, brackets and hyphens that build compound
  // units such as "m/s^2".
  if (first) return s == "%" || s == "\u00B0";
  return s == "/" || s == "^" || s == "*" || s == "(" || s == ")" || s == "\u00B0" || s == "%" ||
         s == "-";
}

// A unit text that cannot be complete yet: it waits for the next token.
bool unit_incomplete(std::string_view s) {
  // A text ending in an operator, an open bracket or a hyphen is not given to the unit reader:
  // "m/" waits for a following "s" to make "m/s".
  if (s.empty()) return false;
  const char last = s.back();
  return last == '(' || last == '*' || last == '-' || last == '/' || last == '^';
}

// Lists are three levels deep at most; the loose reader accepts one more so that a too-deep
// list fails on its shape rather than as unreadable text.
constexpr int kListDepthLimit = 3;
constexpr int kLooseDepthLimit = 4;

// `level` is the depth of `v`, starting at 1. An item must be a number or, below the depth limit,
// a list of the same kind. [[[1]]] passes at levels 1, 2 and 3; [[[[1]]]] fails because an item at
// level 3 is a list. Strings, null, booleans or objects fail because they are not arrays.
bool list_shape_ok(const JsonValue& v, int level) {
  if (!v.is_array() || v.items().size() > kListItemLimit) return false;
  for (const JsonValue& item : v.items()) {
    if (item.is_number()) continue;
    if (level >= kListDepthLimit || !list_shape_ok(item, level + 1)) return false;
  }
  return true;
}

// The run is cut greedily and then judged whole by parse_py_float, so "1-2" is one run and is kept
// only if it reads as a number.
bool number_run_char(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// A list with decimal numbers as Python writes them (".5", "1.", "+2") and an optional trailing
// comma; it must use up the whole text.
class LooseListReader {
 public:
  explicit LooseListReader(std::string_view s) : s_(s) {}

  // Leading white space is not skipped here because read_list_value strips it first. The outer
  // list must end exactly at the end of the text, so "[1, 2] x" fails because i_ stops before "
  // x".
  std::optional<JsonValue> read() {
    if (s_.empty() || s_[0] != '[') return std::nullopt;
    std::optional<JsonValue> v = list(1);
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  // Decodes one UTF-8 character at a time so that is_white_space sees whole code points. An
  // invalid sequence stops the skip, and the caller then rejects the text.
  void skip_white_space() {
    while (i_ < s_.size()) {
      const Utf8Char c = utf8_decode(s_, i_);
      if (!c.valid || !is_white_space(c.cp)) return;
      i_ += c.len;
    }
  }

  // At a "[": the list up to its "]".
  std::optional<JsonValue> list(int depth) {
    // Depth 4 still parses so that list_shape_ok can refuse it by shape, and the cap bounds the
    // recursion.
    if (depth > kLooseDepthLimit) return std::nullopt;
    // Steps past the "[" at which the caller stopped.
    ++i_;
    JsonArray items;
    skip_white_space();
    while (true) {
      if (i_ >= s_.size()) return std::nullopt;
      if (s_[i_] == ']') break;  // "[]", or a trailing comma
      if (s_[i_] == '[') {
        std::optional<JsonValue> inner = list(depth + 1);
        if (!inner) return std::nullopt;
        items.push_back(std::move(*inner));
      } else {
        // Any item that is not a nested list must be a run of number characters. An empty run
        // fails, as at "[,1]" or "[a]".
        const std::size_t start = i_;
        while (i_ < s_.size() && number_run_char(s_[i_])) ++i_;
        const std::string_view written = s_.substr(start, i_ - start);
        const std::optional<double> d = parse_py_float(written);
        // NaN is refused. An infinite value, from a written number beyond the double range, is
        // kept, and number_json keeps its text.
        if (i_ == start || !d || std::isnan(*d)) return std::nullopt;
        items.push_back(number_json(*d, written));
      }
      // Checked after each item, so an overlong list stops one item past the limit instead of
      // being read to its end.
      if (items.size() > kListItemLimit) return std::nullopt;
      skip_white_space();
      // After an item only "]" or "," may follow. A comma followed directly by "]" is the trailing
      // comma that the loop's first check accepts, as in "[1, 2,]".
      if (i_ >= s_.size()) return std::nullopt;
      if (s_[i_] == ']') break;
      if (s_[i_] != ',') return std::nullopt;
      ++i_;
      skip_white_space();
    }
    // Steps past the closing "]" so that an enclosing list continues after this one.
    ++i_;
    return JsonValue::array(std::move(items));
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

// The tolerance scales with the larger magnitude, and the 1e-300 floor keeps the bound above zero
// when both values are zero. With 1e-9, 1000 and 1000.0000005 are close (5e-7 <= 1e-6), but 1000
// and 1000.01 are not. A NaN or an infinity gives false, even for two equal infinities.
bool numbers_close(double x, double y, double tolerance) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  return std::fabs(x - y) <= tolerance * std::max({std::fabs(x), std::fabs(y), 1e-300});
}

// Grows the run one token at a time and keeps the last prefix that parse_unit accepts, so the
// longest readable run wins. A prefix that fails does not end the search: with "m", "/", "s", "m"
// may read, "m/" is skipped as incomplete, and "m/s" then replaces it.
std::optional<FoundUnit> unit_after_number(std::span<const Token> tokens, std::size_t position) {
  std::optional<FoundUnit> found;
  std::string text;
  for (std::size_t j = 1; j <= kUnitTokenLimit && position + j < tokens.size(); ++j) {
    const Token& t = tokens[position + j];
    // The first token may be spaced ("5 kg"); every later one must touch the one before, so "5 kg
    // of flour" stops before "of".
    if (j >= 2 && t.spaced) break;
    if (t.kind == TokenKind::List) break;
    if (t.kind == TokenKind::Symbol && !unit_symbol(t.text, j == 1)) break;
    // A number right after the value ends the search, but a later number may join, as the exponent
    // does in "m^2".
    if (t.kind == TokenKind::Number && j == 1) break;
    text += t.text;
    if (unit_incomplete(text)) continue;
    Result<units::Unit> unit = units::parse_unit(text);
    if (unit.ok()) found = FoundUnit{text, j, *unit};
  }
  return found;
}

std::optional<FoundUnit> value_unit(std::span<const Token> tokens, std::size_t position) {
  std::optional<FoundUnit> found = unit_after_number(tokens, position);
  // labels_next_value is given the index of the unit's last token; when it says that word names
  // the next value, the unit is dropped and the number has none.
  if (found && labels_next_value(tokens, position + found->tokens)) found.reset();
  return found;
}

std::optional<JsonValue> read_list_value(std::string_view text) {
  // A tuple "(1, 2)" is rewritten as "[1, 2]" so that both readers only need brackets. `bracketed`
  // is declared out here because `t` still views it after the if.
  std::string_view t = strip_white_space(text);
  std::string bracketed;
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    bracketed = "[" + std::string(t.substr(1, t.size() - 2)) + "]";
    t = bracketed;
  }
  std::optional<JsonValue> v;
  // Strict JSON is tried first, and the loose reader runs only when it fails. Either result must
  // pass list_shape_ok, which refuses a bare number, a string or an object that json_parse
  // accepted.
  if (JsonParseResult parsed = json_parse(t); parsed.ok()) {
    v = std::move(parsed).value();
  } else {
    v = LooseListReader(t).read();
  }
  if (!v || !list_shape_ok(*v, 1)) return std::nullopt;
  return v;
}

JsonValue number_json(double value, std::string_view written) {
  // Only an infinite value, that is a written number beyond the double range, has its text
  // rewritten into JSON number syntax.
  if (!std::isinf(value)) return JsonValue::number(value);
  std::string_view rest = written;
  std::string text;
  // A "+" is dropped and a "-" kept, since JSON allows only the minus sign.
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    if (rest[0] == '-') text += '-';
    rest.remove_prefix(1);
  }
  // Zeros are dropped while another digit follows: "007e999" becomes "7e999", but "0.5" and "0e5"
  // keep their zero.
  while (rest.size() > 1 && rest[0] == '0' && rest[1] != '.' && rest[1] != 'e' && rest[1] != 'E') {
    rest.remove_prefix(1);
  }
  // A leading point gets a zero: ".5e999" becomes "0.5e999".
  if (!rest.empty() && rest[0] == '.') text += '0';
  text += rest;
  // A point with no digit after it is removed: "1.e999" gives "1e999".
  const std::size_t point = text.find('.');
  if (point != std::string::npos &&
      (point + 1 == text.size() || text[point + 1] < '0' || text[point + 1] > '9')) {
    text.erase(point, 1);  // "1.e999"
  }
  // If the rewritten text is still not a JSON number, the infinite double itself is stored.
  if (!JsonValue::is_number_text(text)) return JsonValue::number(value);
  return JsonValue::number_text(std::move(text));
}

// Arrays compare item by item and recursively, so nested lists must match in shape at every level.
// Numbers are read back from their text with json_number_double and compared with
// kReaderTolerance; a number that yields nothing or an infinity is never close.
bool values_close(const JsonValue& a, const JsonValue& b) {
  if (a.is_array() && b.is_array()) {
    if (a.items().size() != b.items().size()) return false;
    for (std::size_t k = 0; k < a.items().size(); ++k) {
      if (!values_close(a.items()[k], b.items()[k])) return false;
    }
    return true;
  }
  if (a.is_number() && b.is_number()) {
    const std::optional<double> x = json_number_double(a.number_text());
    const std::optional<double> y = json_number_double(b.number_text());
    return x && y && numbers_close(*x, *y);
  }
  return false;
}

}  // namespace zu
