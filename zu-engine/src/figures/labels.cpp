// Label and number texts of figures.
#include "figures/labels.h"

#include <cmath>

#include "engine/json_number.h"
#include "runtime/repr.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Limits of the label texts.
constexpr std::size_t kOutputLabelChars = 48;
// Axis labels of swept inputs are cut to 52 characters and titles to 70; a unit suffix is added
// after the cut, so a full label can run longer.
constexpr std::size_t kAxisLabelChars = 52;
constexpr std::size_t kTitleLabelChars = 70;

// A unit of "1" marks a dimensionless value, so it gets no " (unit)" suffix, the same as an empty
// unit.
bool is_unit_shown(std::string_view unit) { return !unit.empty() && unit != "1"; }

// The text without the White_Space characters at its end.
std::string_view trim_end(std::string_view text) {
  // Walks back one UTF-8 character at a time, so multi-byte white space goes whole; an all-blank
  // text trims to empty.
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t at = utf8_prev(text, end);
    if (!is_white_space(utf8_decode(text, at).cp)) break;
    end = at;
  }
  return text.substr(0, end);
}

}  // namespace

std::string shorten_label(std::string_view text, std::size_t n) {
  // With n = 48, a 60-character text keeps its first 45 characters, drops any blanks they end in,
  // and gains "...", so the result is at most 48 and may be shorter.
  if (utf8_count(text) <= n) return std::string(text);
  std::string out(trim_end(text.substr(0, utf8_offset(text, n - 3))));
  out += "...";
  return out;
}

std::string shorten_label_tail(std::string_view text, std::size_t n) {
  const std::size_t count = utf8_count(text);
  if (count <= n) return std::string(text);
  // With count = 10 and n = 6, the cut starts at character 6 and keeps the last 4 characters, 6 in
  // all with "..".
  return ".." + std::string(text.substr(utf8_offset(text, count - (n - 2))));
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return std::string();
  // Only the first code point is mapped; the remaining bytes are copied unchanged.
  const Utf8Char first = utf8_decode(text, 0);
  std::string out;
  append_upper(out, first.cp);
  out += text.substr(first.len);
  return out;
}

std::string lowercase_initial(std::string_view text) {
  // Leading white space is skipped so the test below looks at the first word.
  std::size_t at = 0;
  while (at < text.size() && is_white_space(utf8_decode(text, at).cp)) at += utf8_decode(text, at).len;
  std::size_t chars = 0;
  bool capitalised = true;
  // The word counts as capitalised only when its first character is upper case and each later one
  // up to the next white space is lower case; a digit or a second capital fails it.
  for (std::size_t i = at; i < text.size();) {
    const Utf8Char c = utf8_decode(text, i);
    if (is_white_space(c.cp)) break;
    const bool fits = chars == 0 ? is_uppercase(c.cp) : is_lowercase(c.cp);
    capitalised = capitalised && fits;
    ++chars;
    i += c.len;
  }
  if (chars < 2 || !capitalised) return std::string(text);
  // The text's own first character is lowered; after leading white space that is a blank,
  // which the mapping leaves as it is.
  std::string out;
  const std::size_t next = append_lower_at(out, text, 0);
  out += text.substr(next);
  return out;
}

std::string strip_parenthetical(std::string_view text) {
  // The last " (" is used, so "Rate (per year) (approx)" keeps "Rate (per year)"; text ending in
  // ")" with no " (" comes back whole.
  const std::size_t open = text.rfind(" (");
  if (open == std::string_view::npos || text.empty() || text.back() != ')') return std::string(text);
  return std::string(text.substr(0, open));
}

std::string output_label(std::span<const OutputEntry> outputs, const QuantityRef& quantity) {
  const OutputEntry* entry = find_output(outputs, quantity.output);
  const std::string base =
      entry && !entry->meaning.empty() ? entry->meaning : quantity.output;
  std::string out = shorten_label(capitalize_first(base), kOutputLabelChars);
  // An output missing from the list is labelled by its name with no unit; the entry and unit come
  // after the 48-character cut, and index 0 reads ", entry 1".
  if (quantity.index) out += ", entry " + std::to_string(*quantity.index + 1);
  if (entry && is_unit_shown(entry->unit)) out += " (" + entry->unit + ")";
  return out;
}

std::string output_label_base(std::span<const OutputEntry> outputs, std::string_view name) {
  const OutputEntry* entry = find_output(outputs, name);
  return entry && !entry->meaning.empty() ? entry->meaning : std::string(name);
}

std::optional<std::string> label_text_of(const JsonValue& value) {
  if (value.is_bool()) return std::string(value.as_bool() ? "yes" : "no");
  // Numbers are no categories, and a string over 48 characters is rejected rather than cut.
  if (value.is_string() && utf8_count(value.as_string()) <= kOutputLabelChars)
    return value.as_string();
  return std::nullopt;
}

std::optional<std::string> output_value_text(std::span<const OutputEntry> outputs,
                                             std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  const OutputEntry* entry = find_output(outputs, *name);
  if (!entry) return std::nullopt;
  return label_text_of(entry->value);
}

std::string swept_input_axis_label(const SweptInput& input) {
  std::string out = shorten_label(capitalize_first(input.label), kAxisLabelChars);
  if (is_unit_shown(input.display_unit)) out += " (" + input.display_unit + ")";
  return out;
}

std::string swept_input_ref(const SweptInput& input) {
  if (input.embedded) return "the number in " + input.name;
  if (!input.entry_index) return input.name;
  const std::size_t i = *input.entry_index;
  if (input.matrix) {
    // A zero row length is read as 1 so the division never divides by zero; with row length 3,
    // entry 4 reads [2,2].
    const std::size_t row = input.row_length == 0 ? 1 : input.row_length;
    return input.name + "[" + std::to_string(i / row + 1) + "," + std::to_string(i % row + 1) +
           "]";
  }
  return input.name + "[" + std::to_string(i + 1) + "]";
}

std::optional<std::vector<double>> json_number_list(const JsonValue& value, std::size_t min_len,
                                                    std::size_t max_len) {
  if (!value.is_array()) return std::nullopt;
  const JsonArray& items = value.items();
  if (items.size() < min_len || items.size() > max_len) return std::nullopt;
  std::vector<double> out;
  out.reserve(items.size());
  // One element that is not a finite number rejects the whole list; no partial list is returned.
  for (const JsonValue& item : items) {
    const std::optional<double> v = json_finite_number(item);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

std::optional<std::pair<double, double>> json_complex(const JsonValue& value) {
  if (value.is_object()) {
    const JsonValue* re = value.member("re");
    const JsonValue* im = value.member("im");
    if (!re || !im) return std::nullopt;
    const std::optional<double> r = json_finite_number(*re);
    const std::optional<double> i = json_finite_number(*im);
    if (!r || !i) return std::nullopt;
    return std::pair{*r, *i};
  }
  // A plain finite number is a complex value with im 0; an object lacking "re" or "im", or with a
  // non-finite part, gives none.
  if (const std::optional<double> x = json_finite_number(value)) return std::pair{*x, 0.0};
  return std::nullopt;
}

std::string complex_text(double re, double im) {
  if (im == 0.0) return format_significant(4, re);
  // The sign of im picks the separator and its magnitude is printed, so (1, -2) gives "1 - 2i".
  return format_significant(4, re) + (im < 0.0 ? " - " : " + ") +
         format_significant(4, std::fabs(im)) + "i";
}

std::vector<std::string> answer_lines(std::span<const std::string> names,
                                      std::span<const std::optional<double>> values,
                                      std::size_t start, std::size_t end) {
  std::vector<std::string> out;
  // Stops at end or after the last name; a name with no value at its index reads "no answer".
  for (std::size_t i = start; i < end && i < names.size(); ++i) {
    const std::optional<double> v = i < values.size() ? values[i] : std::nullopt;
    out.push_back(names[i] + ": " + (v ? format_significant(4, *v) : std::string("no answer")));
  }
  return out;
}

std::string row_bits_text(std::uint64_t row, unsigned a, unsigned b) {
  std::string out;
  // For row = 5, a = 0, b = 4, bits 3 to 0 give "0101"; positions of 64 or more read as 0 instead
  // of shifting out of range.
  for (unsigned bit = b; bit > a; --bit) {
    const unsigned k = bit - 1;
    out += k < 64 && ((row >> k) & 1U) != 0 ? '1' : '0';
  }
  return out;
}

std::vector<EngineArg> args_with_text(std::span<const EngineArg> args, std::string_view name,
                                      std::string_view text) {
  std::vector<EngineArg> out;
  out.reserve(args.size());
  for (const EngineArg& a : args) {
    // Every argument with the name is replaced, not just the first; others are copied by
    // clone_arg_value, in the same order.
    if (a.name == name) {
      out.push_back(EngineArg{a.name, ArgValue{ArgValue::Text{std::string(text)}}});
    } else {
      out.push_back(EngineArg{a.name, clone_arg_value(a.value)});
    }
  }
  return out;
}

bool row_variable_value(std::span<const std::string> variables, std::span<const bool> bits,
                        std::string_view name) {
  for (std::size_t k = 0; k < variables.size(); ++k) {
    // The first variable with the name decides; a bit list shorter than the variables reads false
    // past its end.
    if (variables[k] == name) return k < bits.size() && bits[k];
  }
  return false;
}

std::string computed_title(std::string_view label) {
  const std::string t = shorten_label(label, kTitleLabelChars);
  // The "the " test runs on a lower-cased copy, so "The level" and "the level" both take ", as
  // computed"; "Forecast value" becomes "The computed forecast value".
  const std::string lower = to_lower(t);
  if (lower.size() >= 4 && lower.compare(0, 4, "the ") == 0) {
    return capitalize_first(t) + ", as computed";
  }
  return "The computed " + lowercase_initial(t);
}

}  // namespace zu
