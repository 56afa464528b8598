// Input coercion: texts and JSON values read as texts, choices, truth values, whole numbers,
// vectors, matrices and edge lists.
#include "engine/coerce.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "base/byte_masks.h"
#include "engine/engine_arg.h"
#include "engine/float_literal.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "engine/value_text.h"
#include "json/value.h"
#include "runtime/messages.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// U+2212 MINUS SIGN, which people paste from typeset text.
constexpr std::string_view kMinusSign = "\xE2\x88\x92";

// Edge lists written as text: pieces cut at ";" or ",", each "A-B w" (or with an en dash) or
// "A B w", the weight optional.
constexpr std::string_view kEdgeSeparator = R"([;,]\s*)";
constexpr std::string_view kEdgeDashed =
    R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
constexpr std::string_view kEdgeSpaced =
    R"(\s*(\S+)\s+(\S+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";

// Whole numbers beyond 2^53 are not all representable as doubles, so a float that large is
// not taken as an exact whole number.
constexpr double kMaxExactWhole = 9007199254740992.0;

using Row = std::vector<ArgValue>;
using Rows = std::vector<Row>;

ArgValue text_arg(std::string_view text) { return ArgValue{ArgValue::Text{std::string(text)}}; }

const JsonValue* json_of(const ArgValue& v) {
  const auto* j = std::get_if<ArgValue::Json>(&v.data);
  return j ? &j->value : nullptr;
}

const std::string* text_of(const ArgValue& v) {
  const auto* t = std::get_if<ArgValue::Text>(&v.data);
  return t ? &t->value : nullptr;
}

// The text of a Text or of a JSON string, the forms in which one number can be written.
const std::string* written_text(const ArgValue& v) {
  if (const std::string* t = text_of(v)) return t;
  const JsonValue* j = json_of(v);
  return j && j->is_string() ? &j->as_string() : nullptr;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t hit; (hit = text.find(from, at)) != std::string_view::npos;
       at = hit + from.size()) {
    out.append(text, at, hit - at);
    out += to;
  }
  out.append(text, at);
  return out;
}

std::string erase_chars(std::string_view text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (chars.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The ASCII characters with the Unicode White_Space property: tab, line feed, line tabulation,
// form feed, carriage return and space.
bool is_ascii_white_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string lower_trimmed(std::string_view text) { return to_lower(strip_white_space(text)); }

std::optional<Failure> check_length(const InputSpec& spec, std::uint64_t count) {
  if (spec.min_length && count < *spec.min_length) {
    return Failure{msg(Msg::CoerceTooFew, spec.symbol, std::to_string(*spec.min_length),
                       std::to_string(count))};
  }
  if (spec.max_length && count > *spec.max_length) {
    return Failure{msg(Msg::CoerceTooMany, spec.symbol, std::to_string(*spec.max_length),
                       std::to_string(count))};
  }
  return std::nullopt;
}

// ---- Texts of lists ----------------------------------------------------------------------------

// The text of a vector's elements: white space stripped, then an outer pair of brackets.
std::string_view vector_elements_text(std::string_view text) {
  text = strip_white_space(text);
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

bool is_ascii_vector_separator(unsigned char byte) {
  return byte == ',' || byte == ';' || is_ascii_white_space(byte);
}

// The length of the separator at `at` in a vector's elements (a comma, a semicolon or any white
// space character), or 0 when an element's character stands there.
std::size_t vector_separator_length(std::string_view text, std::size_t at) {
  // ASCII bytes, nearly all of a pasted series, without the code-point lookup.
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return is_ascii_vector_separator(byte) ? 1 : 0;
  const Utf8Char step = utf8_decode(text, at);
  return step.valid && is_white_space(step.cp) ? step.len : 0;
}

// The end of the element that starts at `start` in a vector's elements: the next separator or
// the end of the text.
std::size_t vector_piece_end(std::string_view text, std::size_t start) {
  std::size_t at = start;
  while (at < text.size() && vector_separator_length(text, at) == 0) {
    const auto byte = static_cast<unsigned char>(text[at]);
    at += byte < 0x80 ? 1 : utf8_decode(text, at).len;
  }
  return at;
}

// Calls piece(element) for each element of a vector's elements text from `at`, which starts an
// element or a run of separators, on; stops at the first call that returns false and returns
// whether every call returned true.
template <class Piece>
bool for_each_element_from(std::string_view text, std::size_t at, Piece&& piece) {
  while (at < text.size()) {
    if (const std::size_t len = vector_separator_length(text, at)) {
      at += len;
      continue;
    }
    const std::size_t end = vector_piece_end(text, at);
    if (!piece(text.substr(at, end - at))) return false;
    at = end;
  }
  return true;
}

// Calls piece(text) for each element text of a vector written as text, in order: an optional
// outer pair of brackets, elements separated by blanks, commas, semicolons or any white space.
// Stops at the first call that returns false; returns whether every call returned true.
template <class Piece>
bool for_each_vector_piece(std::string_view text, Piece&& piece) {
  return for_each_element_from(vector_elements_text(text), 0, piece);
}

std::vector<std::string_view> split_vector_text(std::string_view text) {
  std::vector<std::string_view> pieces;
  for_each_vector_piece(text, [&](std::string_view p) {
    pieces.push_back(p);
    return true;
  });
  return pieces;
}

std::size_t skip_white_space(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const Utf8Char step = utf8_decode(text, at);
    if (!step.valid || !is_white_space(step.cp)) break;
    at += step.len;
  }
  return at;
}

// The end of a row break "]" + white space + optional "," + white space + "[" that starts at
// `at`, or none.
std::optional<std::size_t> row_break_end(std::string_view text, std::size_t at) {
  if (text[at] != ']') return std::nullopt;
  std::size_t i = skip_white_space(text, at + 1);
  if (i < text.size() && text[i] == ',') i = skip_white_space(text, i + 1);
  if (i < text.size() && text[i] == '[') return i + 1;
  return std::nullopt;
}

// The row texts of a matrix written as text: nested brackets ([[1, 2], [3, 4]]) or rows
// separated by semicolons (1 2; 3 4). Blank rows are dropped.
std::vector<std::string_view> split_matrix_rows(std::string_view text) {
  text = strip_white_space(text);
  std::vector<std::string_view> rows;
  auto add = [&rows](std::string_view row) {
    if (!strip_white_space(row).empty()) rows.push_back(row);
  };
  if (text.starts_with("[[")) {
    const std::size_t first = text.find_first_not_of("[]");
    if (first == std::string_view::npos) return rows;
    text = text.substr(first, text.find_last_not_of("[]") + 1 - first);
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (std::optional<std::size_t> end = row_break_end(text, at)) {
        add(text.substr(start, at - start));
        start = *end;
        at = *end - 1;
      }
    }
    add(text.substr(start));
    return rows;
  }
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(';', start)) != std::string_view::npos; start = hit + 1) {
    add(text.substr(start, hit - start));
  }
  add(text.substr(start));
  return rows;
}

Row text_row(const std::vector<std::string_view>& pieces) {
  Row row;
  row.reserve(pieces.size());
  for (std::string_view p : pieces) row.push_back(text_arg(p));
  return row;
}

// The rows of a JSON list: a text row gives its characters, a list or object row its items.
// None when the outer value or a row holds no items.
std::optional<Rows> json_rows(const ArgValue& value) {
  std::optional<std::vector<ArgValue>> outer = arg_json_items(value);
  if (!outer) return std::nullopt;
  Rows rows;
  rows.reserve(outer->size());
  for (const ArgValue& item : *outer) {
    if (const auto* t = std::get_if<ArgValue::Text>(&item.data)) {
      Row row;
      const std::string_view text = t->value;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t len = utf8_decode(text, at).len;
        row.push_back(text_arg(text.substr(at, len)));
        at += len;
      }
      rows.push_back(std::move(row));
    } else if (std::optional<std::vector<ArgValue>> items = arg_json_items(item)) {
      rows.push_back(std::move(*items));
    } else {
      return std::nullopt;
    }
  }
  return rows;
}

// ---- Edge lists written as text ----------------------------------------------------------------

struct EdgeTextRows {
  enum class Status { Ok, Unreadable, Mismatch } status = Status::Ok;
  Rows rows;
  std::string unreadable;  // the trimmed piece that matched neither form
};

// The groups of the first form that matches the whole piece; none when neither matches.
Result<std::optional<Row>> read_edge_piece(std::string_view piece) {
  for (std::string_view form : {kEdgeDashed, kEdgeSpaced}) {
    const Ref<PyPattern> pattern = ZU_TRY(compile_pattern(form));
    const PyValue m = ZU_TRY(pattern_match(*pattern, "fullmatch", py_new_str(piece), 0));
    if (m.is_none()) continue;
    const MatchGroups groups = match_groups(m.as_match());
    Row row;
    for (std::uint64_t g = 1; g <= groups.group_count(); ++g) {
      if (std::optional<std::string_view> text = groups.group(g)) row.push_back(text_arg(*text));
    }
    return std::optional<Row>(std::move(row));
  }
  return std::optional<Row>();
}

Result<EdgeTextRows> split_edge_text(std::string_view text) {
  const Ref<PyPattern> separator = ZU_TRY(compile_pattern(kEdgeSeparator));
  const PyValue pieces = ZU_TRY(re_split(*separator, strip_white_space(text), 0));
  EdgeTextRows out;
  const auto items = pieces.as_list().read();
  for (const PyValue& piece : items) {
    const std::string_view piece_text = piece.as_str();
    const std::string_view trimmed = strip_white_space(piece_text);
    if (trimmed.empty()) continue;
    std::optional<Row> row = ZU_TRY(read_edge_piece(piece_text));
    if (!row) {
      out.status = EdgeTextRows::Status::Unreadable;
      out.unreadable = std::string(trimmed);
      return out;
    }
    out.rows.push_back(std::move(*row));
  }
  return out;
}

// ---- The declared types ------------------------------------------------------------------------

CoerceResult coerce_text(const InputSpec& spec, const ArgValue& value) {
  if (const auto* t = std::get_if<ArgValue::Text>(&value.data)) {
    if (std::optional<Failure> f = check_length(spec, utf8_count(t->value))) return *f;
    return InputValue{InputValue::Text{t->value}};
  }
  const JsonValue* j = json_of(value);
  if (j && j->is_string()) return InputValue{InputValue::Text{j->as_string()}};
  return Failure{msg(Msg::CoerceExpectedText, spec.symbol, arg_value_repr(value))};
}

CoerceResult coerce_choice(const InputSpec& spec, const ArgValue& value) {
  const std::string given = lower_trimmed(arg_value_text(value));
  for (const std::string& choice : spec.choices) {
    if (to_lower(choice) == given) return InputValue{InputValue::Text{choice}};
  }
  std::string choices;
  for (const std::string& choice : spec.choices) {
    if (!choices.empty()) choices += ", ";
    choices += choice;
  }
  return Failure{msg(Msg::CoerceChoice, spec.symbol, choices, arg_value_repr(value))};
}

CoerceResult coerce_boolean(const InputSpec& spec, const ArgValue& value) {
  const JsonValue* j = json_of(value);
  if (j && j->is_bool()) return InputValue{InputValue::Boolean{j->as_bool()}};
  const std::string given = lower_trimmed(arg_value_text(value));
  if (given == "1" || given == "true" || given == "yes") return InputValue{InputValue::Boolean{1}};
  if (given == "0" || given == "false" || given == "no") return InputValue{InputValue::Boolean{0}};
  return Failure{msg(Msg::CoerceBoolean, spec.symbol, arg_value_repr(value))};
}

// A whole number written with digits: an optional sign ("+", "-" or U+2212), a digit, then
// digits, "," and "_" (group separators, dropped). None for any other text; a text of that
// shape beyond 64 bits is out of range.
struct DigitText {
  bool in_range = false;
  std::int64_t value = 0;
};

std::optional<DigitText> read_digit_text(std::string_view text) {
  text = strip_white_space(text);
  std::string digits;
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  } else if (text.starts_with('-')) {
    digits = "-";
    text.remove_prefix(1);
  } else if (text.starts_with(kMinusSign)) {
    digits = "-";
    text.remove_prefix(kMinusSign.size());
  }
  if (text.empty() || !is_ascii_digit(text.front())) return std::nullopt;
  for (char c : text) {
    if (is_ascii_digit(c)) {
      digits.push_back(c);
    } else if (c != ',' && c != '_') {
      return std::nullopt;
    }
  }
  DigitText out;
  const char* last = digits.data() + digits.size();
  const auto [end, ec] = std::from_chars(digits.data(), last, out.value);
  out.in_range = ec == std::errc() && end == last;
  return out;
}

CoerceResult coerce_integer(const InputSpec& spec, const ArgValue& value) {
  const JsonValue* j = json_of(value);
  if (j && j->is_bool()) {
    return Failure{msg(Msg::CoerceWholeGotTruth, spec.symbol, json_value_text(*j))};
  }
  auto inexact = [&] {
    return Failure{msg(Msg::CoerceWholeInexact, spec.symbol, arg_value_repr(value))};
  };
  // A whole number that is merely too large says so: "written exactly" would send the user
  // looking for a fraction that is not there.
  auto too_large = [&] {
    return Failure{msg(Msg::CoerceWholeTooLarge, spec.symbol, arg_value_repr(value))};
  };
  std::optional<std::int64_t> whole;
  if (const auto* t = std::get_if<ArgValue::Text>(&value.data)) {
    if (std::optional<DigitText> d = read_digit_text(t->value)) {
      if (!d->in_range) return too_large();
      whole = d->value;
    }
  } else if (const auto* i = std::get_if<ArgValue::Int>(&value.data)) {
    whole = i->value;
  } else if (j && j->is_number()) {
    whole = json_number_int64(j->number_text());
  }
  if (!whole) {
    const OrMessage<double> x = read_number_element(value, spec.symbol);
    if (!x) return x.failure();
    if (*x != std::trunc(*x)) return inexact();
    if (std::fabs(*x) > kMaxExactWhole) return too_large();
    whole = static_cast<std::int64_t>(*x);
  }
  const double as_double = static_cast<double>(*whole);
  if (spec.min && spec.min->value > as_double) {
    return Failure{msg(Msg::CoerceAtLeast, spec.symbol, spec.min->text,
                       format_significant(6, as_double))};
  }
  if (spec.max && as_double > spec.max->value) {
    return Failure{msg(Msg::CoerceAtMost, spec.symbol, spec.max->text,
                       format_significant(6, as_double))};
  }
  return InputValue{InputValue::Integer{*whole}};
}

OrMessage<std::vector<double>> read_numbers(const Row& row, std::string_view symbol) {
  std::vector<double> out;
  out.reserve(row.size());
  for (const ArgValue& item : row) out.push_back(ZU_TRY_MSG(read_number_element(item, symbol)));
  return out;
}

// Appends the number of one element of a vector written as text to `out`: a plain decimal read
// by the short reader, anything else by read_number_element, which may refuse it instead.
std::optional<Failure> push_vector_element(std::vector<double>& out, std::string_view piece,
                                           std::string_view symbol) {
  if (const std::optional<double> x = parse_plain_decimal(piece)) {
    out.push_back(*x);
    return std::nullopt;
  }
  OrMessage<double> x = read_number_element(text_arg(piece), symbol);
  if (!x) return x.failure();
  out.push_back(*x);
  return std::nullopt;
}

// The elements of a vector's elements text read into `out` from its start for as long as it is
// ASCII, as a long pasted series is: their separators (the bytes is_ascii_vector_separator
// takes) are found 64 bytes at a time, so that the elements are read one after another without each
// waiting for where the last one ended. Returns where it stopped: the end of the text, or the
// start of the element or of the separators in whose 64 bytes the first other byte stands.
OrMessage<std::size_t> read_ascii_elements(std::string_view text, std::string_view symbol,
                                           std::vector<double>& out) {
  std::size_t start = 0;  // of the element being read
  bool inside = false;    // an element has started and not yet ended
  std::uint64_t separator_before = 1;  // the text starts as after a separator
  for (std::size_t at = 0; at < text.size(); at += 64) {
    const auto [comma, semicolon, space, white_controls, beyond] = byte_range_masks<5>(
        text, at, {{{',', ','}, {';', ';'}, {' ', ' '}, {'\t', '\r'}, {-128, -1}}});
    if (beyond != 0) return inside ? start : at;
    const std::uint64_t separators = comma | semicolon | space | white_controls;
    const std::uint64_t after_separator = (separators << 1) | separator_before;
    // Where elements start and end, in order: the two alternate.
    std::uint64_t edges = (~separators & after_separator) | (separators & ~after_separator);
    for (; edges != 0; edges &= edges - 1) {
      const std::size_t edge = at + static_cast<std::size_t>(std::countr_zero(edges));
      if (inside) {
        if (auto refused = push_vector_element(out, text.substr(start, edge - start), symbol)) {
          return *refused;
        }
      } else {
        start = edge;
      }
      inside = !inside;
    }
    separator_before = separators >> 63;
  }
  // An element that runs to the end of the text where its last 64 bytes end.
  if (inside) {
    if (auto refused = push_vector_element(out, text.substr(start), symbol)) return *refused;
  }
  return text.size();
}

// The numbers of a vector written as text, element by element as for_each_vector_piece splits
// it: its ASCII stretch by read_ascii_elements, the rest element after element.
OrMessage<std::vector<double>> read_vector_text(std::string_view text, std::string_view symbol) {
  text = vector_elements_text(text);
  std::vector<double> out;
  out.reserve(text.size() / 4);  // a number and its separator take a few bytes
  std::optional<Failure> refused;
  for_each_element_from(text, ZU_TRY_MSG(read_ascii_elements(text, symbol, out)),
                        [&](std::string_view piece) {
                          refused = push_vector_element(out, piece, symbol);
                          return !refused;
                        });
  if (refused) return *refused;
  return out;
}

CoerceResult coerce_vector(const InputSpec& spec, const ArgValue& value) {
  OrMessage<std::vector<double>> numbers = std::vector<double>{};
  if (const std::string* text = text_of(value)) {
    numbers = read_vector_text(*text, spec.symbol);
  } else if (std::optional<std::vector<ArgValue>> items = arg_json_items(value)) {
    numbers = read_numbers(*items, spec.symbol);
  } else {
    return CoerceResult::Mismatch{};
  }
  if (!numbers) return numbers.failure();
  if (std::optional<Failure> f = check_length(spec, numbers->size())) return *f;
  return InputValue{InputValue::Vector{std::move(numbers).value()}};
}

CoerceResult coerce_matrix(const InputSpec& spec, const ArgValue& value) {
  Rows rows;
  if (const std::string* text = text_of(value)) {
    for (std::string_view row : split_matrix_rows(*text)) {
      rows.push_back(text_row(split_vector_text(row)));
    }
  } else if (std::optional<Rows> json = json_rows(value)) {
    rows = std::move(*json);
  } else {
    return CoerceResult::Mismatch{};
  }
  std::vector<std::vector<double>> numbers;
  numbers.reserve(rows.size());
  for (const Row& row : rows) {
    OrMessage<std::vector<double>> r = read_numbers(row, spec.symbol);
    if (!r) return r.failure();
    numbers.push_back(std::move(r).value());
  }
  bool rectangular = !numbers.empty() && !numbers.front().empty();
  for (const std::vector<double>& row : numbers) {
    rectangular = rectangular && row.size() == numbers.front().size();
  }
  if (!rectangular) return Failure{msg(Msg::CoerceNotRectangular, spec.symbol)};
  return InputValue{InputValue::Matrix{std::move(numbers)}};
}

CoerceResult coerce_edges(const InputSpec& spec, const ArgValue& value) {
  Rows rows;
  if (const std::string* text = text_of(value)) {
    Result<EdgeTextRows> split = split_edge_text(*text);
    if (!split) return CoerceResult::Mismatch{};
    if (split->status == EdgeTextRows::Status::Unreadable) {
      return Failure{msg(Msg::CoerceEdgeUnreadable, spec.symbol, str_repr(split->unreadable))};
    }
    rows = std::move(split->rows);
  } else if (std::optional<Rows> json = json_rows(value)) {
    rows = std::move(*json);
  } else {
    return CoerceResult::Mismatch{};
  }
  std::vector<InputEdge> edges;
  edges.reserve(rows.size());
  std::size_t weighted = 0;
  for (const Row& row : rows) {
    if (row.size() != 2 && row.size() != 3) {
      return Failure{msg(Msg::CoerceEdgeShape, spec.symbol, arg_list_repr(row))};
    }
    InputEdge edge{std::string(strip_white_space(arg_value_text(row[0]))),
                   std::string(strip_white_space(arg_value_text(row[1]))), std::nullopt};
    if (edge.from.empty() || edge.to.empty()) {
      return Failure{msg(Msg::CoerceEdgeNames, spec.symbol, arg_list_repr(row))};
    }
    if (row.size() == 3) {
      const OrMessage<double> w = read_number_element(row[2], spec.symbol);
      if (!w) return w.failure();
      edge.weight = *w;
      ++weighted;
    }
    edges.push_back(std::move(edge));
  }
  if (weighted != 0 && weighted != edges.size()) {
    return Failure{msg(Msg::CoerceEdgeWeights, spec.symbol)};
  }
  if (std::optional<Failure> f = check_length(spec, edges.size())) return *f;
  return InputValue{InputValue::Edges{std::move(edges)}};
}

}  // namespace

CoerceResult coerce_input(const InputSpec& spec, const ArgValue& value) {
  const std::string& type = spec.type;
  if (type == "text") return coerce_text(spec, value);
  if (type == "choice") return coerce_choice(spec, value);
  if (type == "boolean") return coerce_boolean(spec, value);
  if (type == "integer") return coerce_integer(spec, value);
  if (type == "vector") return coerce_vector(spec, value);
  if (type == "matrix") return coerce_matrix(spec, value);
  if (type == "edges") return coerce_edges(spec, value);
  return Failure{msg(Msg::CoerceUnknownType, spec.symbol, str_repr(type))};
}

OrMessage<double> read_number_element(const ArgValue& value, std::string_view symbol) {
  if (std::optional<std::string> written = number_beyond_range(value)) {
    return Failure{msg(Msg::CoerceNumberTooLarge, symbol, *written)};
  }
  auto not_a_number = [&] {
    return Failure{msg(Msg::CoerceNotNumber, symbol, arg_value_repr(value))};
  };
  double x = 0.0;
  if (const auto* i = std::get_if<ArgValue::Int>(&value.data)) {
    x = static_cast<double>(i->value);
  } else if (const auto* f = std::get_if<ArgValue::Float>(&value.data)) {
    x = f->value;
  } else if (const std::string* text = written_text(value)) {
    const std::optional<double> d =
        parse_py_float(erase_chars(replace_all(*text, kMinusSign, "-"), ","));
    if (!d) return not_a_number();
    x = *d;
  } else {
    const JsonValue& j = *json_of(value);
    if (j.is_bool()) return Failure{msg(Msg::CoerceNumberGotTruth, symbol, json_value_text(j))};
    const std::optional<double> d = json_finite_number(j);
    if (!d) return not_a_number();
    x = *d;
  }
  if (!std::isfinite(x)) return Failure{msg(Msg::CoerceNotFinite, symbol, arg_value_repr(value))};
  return x;
}

std::optional<std::string> number_beyond_range(const ArgValue& value) {
  std::optional<double> x;
  std::string_view written;
  if (const std::string* text = written_text(value)) {
    written = strip_white_space(*text);
    // Only digits make a number too large: the words inf and infinity are no such number.
    if (written.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    x = parse_py_float(erase_chars(replace_all(written, kMinusSign, "-"), ","));
  } else if (const JsonValue* j = json_of(value); j && j->is_number()) {
    written = j->number_text();
    x = json_number_double(written);
  }
  if (!x || !std::isinf(*x)) return std::nullopt;
  return std::string(written);
}

std::optional<std::vector<ArgValue>> arg_json_items(const ArgValue& value) {
  const JsonValue* j = json_of(value);
  if (!j) return std::nullopt;
  std::vector<ArgValue> out;
  if (j->is_array()) {
    out.reserve(j->items().size());
    for (const JsonValue& item : j->items()) out.push_back(json_to_arg_value(item));
    return out;
  }
  if (j->is_object()) {
    out.reserve(j->members().size());
    for (const JsonMember& m : j->members()) out.push_back(text_arg(m.key));
    return out;
  }
  return std::nullopt;
}

void args_map_insert(ArgMap& args, std::string_view name, InputValue value) {
  args.insert_or_assign(std::string(name), std::move(value));
}

}  // namespace zu
