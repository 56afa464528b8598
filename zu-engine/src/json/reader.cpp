// The JSON reader: a strict single-pass parser that builds the tree on an explicit stack.
//
// Written by hand rather than on a general-purpose parser because numbers must keep their text
// whatever their magnitude ("1e400", a 400-digit integer), \u escapes must not produce lone
// surrogates, and every fault needs a plain description with its line and column.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "base/byte_masks.h"
#include "json/detail.h"
#include "json/value.h"
#include "runtime/messages.h"

namespace zu {

namespace {

using json_detail::put_utf8;
using json_detail::utf8_sequence_length;

struct Fault {
  Msg description;
  std::size_t offset;  // byte offset where the fault is placed
};

bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character a one-letter escape stands for, or null.
const char* short_escape(char letter) {
  for (const json_detail::ShortEscape& e : json_detail::kShortEscapes)
    if (e.letter == letter) return &e.character;
  return nullptr;
}

}  // namespace

// Friend of JsonValue: builds values directly from text it has already checked.
class JsonReader {
 public:
  JsonReader(std::string_view text, bool compact_numbers)
      : s_(text), compact_numbers_(compact_numbers) {}

  JsonParseResult run() {
    std::optional<Fault> fault = parse();
    if (fault) return locate(*fault);
    return std::move(root_);
  }

 private:
  std::optional<Fault> parse();
  std::optional<Fault> read_string(std::string& out);
  std::optional<Fault> read_escape(std::string& out);
  std::optional<Fault> read_number(JsonValue& out);
  std::optional<Fault> read_numbers(JsonValue& array);
  std::size_t plain_number_end(std::size_t i) const;
  std::size_t comma_numbers_end(std::size_t i) const;
  std::optional<Fault> read_literal(JsonValue& out);
  std::optional<Fault> read_scalar(JsonValue& out);
  JsonParseError locate(const Fault& f) const;

  bool at_end() const { return pos_ >= s_.size(); }
  unsigned char peek() const { return static_cast<unsigned char>(s_[pos_]); }
  void skip_space() {
    while (pos_ < s_.size() && is_space(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // What an early end means depends on the innermost open container.
  Fault end_fault() const {
    if (stack_.empty()) return {Msg::JsonEofValue, pos_};
    return {stack_.back().is_array() ? Msg::JsonEofList : Msg::JsonEofObject, pos_};
  }

  std::string_view s_;
  bool compact_numbers_;  // arrays of numbers are held as JsonValue::NumberTexts
  std::size_t pos_ = 0;
  std::vector<JsonValue> stack_;  // the open arrays and objects, innermost last
  JsonValue root_;
};

std::optional<Fault> JsonReader::parse() {
  // States of the loop: a value is expected, or an object member's key is expected, or a value
  // has just been completed and goes to its container, or it is there and the container must
  // continue or close.
  enum class Want { Value, Key, After, Next };
  Want want = Want::Value;
  JsonValue done;  // the value just completed (Want::After)
  skip_space();
  for (;;) {
    if (want == Want::Value) {
      if (at_end()) return end_fault();
      const unsigned char c = peek();
      if (c == '[' || c == '{') {
        if (stack_.size() >= kJsonMaxDepth) return Fault{Msg::JsonTooDeep, pos_};
        ++pos_;
        stack_.push_back(c == '[' ? JsonValue::make(JsonArray{}) : JsonValue::make(JsonObject{}));
        skip_space();
        if (!at_end() && peek() == (c == '[' ? ']' : '}')) {
          ++pos_;
          done = std::move(stack_.back());
          stack_.pop_back();
          want = Want::After;
        } else {
          want = c == '[' ? Want::Value : Want::Key;
        }
        continue;
      }
      if ((c == '-' || is_digit(c)) && !stack_.empty() && stack_.back().is_array()) {
        if (auto f = read_numbers(stack_.back())) return f;
        want = Want::Next;
        continue;
      }
      if (auto f = read_scalar(done)) return f;
      want = Want::After;
      continue;
    }

    if (want == Want::Key) {
      if (at_end()) return end_fault();
      if (peek() != '"') return Fault{Msg::JsonExpectedKey, pos_};
      std::string key;
      if (auto f = read_string(key)) return f;
      skip_space();
      if (at_end()) return end_fault();
      if (peek() != ':') return Fault{Msg::JsonExpectedColon, pos_};
      ++pos_;
      skip_space();
      stack_.back().append(std::move(key), JsonValue());
      want = Want::Value;
      continue;
    }

    if (want == Want::After) {  // hand the completed value to its container
      if (stack_.empty()) {
        root_ = std::move(done);
        skip_space();
        if (!at_end()) return Fault{Msg::JsonTrailingCharacters, pos_};
        return std::nullopt;
      }
      JsonValue& top = stack_.back();
      if (top.is_array()) top.items().push_back(std::move(done));
      else top.members().back().value = std::move(done);
    }
    // Want::Next: the container continues or closes.
    JsonValue& top = stack_.back();
    const bool in_array = top.is_array();
    skip_space();
    if (at_end()) return end_fault();
    const unsigned char c = peek();
    const unsigned char close = in_array ? ']' : '}';
    if (c == ',') {
      ++pos_;
      skip_space();
      if (!at_end() && peek() == close) return Fault{Msg::JsonTrailingComma, pos_};
      want = in_array ? Want::Value : Want::Key;
    } else if (c == close) {
      ++pos_;
      done = std::move(top);
      stack_.pop_back();
      want = Want::After;
    } else {
      return Fault{in_array ? Msg::JsonExpectedCommaOrBracket : Msg::JsonExpectedCommaOrBrace,
                   pos_};
    }
  }
}

std::optional<Fault> JsonReader::read_scalar(JsonValue& out) {
  const unsigned char c = peek();
  if (c == '"') {
    std::string s;
    if (auto f = read_string(s)) return f;
    out = JsonValue::make(std::move(s));
    return std::nullopt;
  }
  if (c == '-' || is_digit(c)) return read_number(out);
  if (c == 't' || c == 'f' || c == 'n') return read_literal(out);
  return Fault{Msg::JsonExpectedValue, pos_};
}

std::optional<Fault> JsonReader::read_literal(JsonValue& out) {
  static constexpr std::string_view kWords[] = {"true", "false", "null"};
  const std::size_t start = pos_;
  for (std::string_view w : kWords) {
    if (w[0] != peek()) continue;
    for (std::size_t k = 0; k < w.size(); ++k) {
      if (start + k >= s_.size()) {
        pos_ = s_.size();
        return end_fault();
      }
      if (s_[start + k] != w[k]) return Fault{Msg::JsonExpectedValue, start};
    }
    pos_ = start + w.size();
    out = w[0] == 'n' ? JsonValue() : JsonValue::make(w[0] == 't');
    return std::nullopt;
  }
  return Fault{Msg::JsonExpectedValue, start};
}

std::optional<Fault> JsonReader::read_number(JsonValue& out) {
  const std::size_t start = pos_;
  const json_detail::NumberScan scan = json_detail::scan_number(s_, pos_);
  pos_ = scan.end;
  if (scan.fault) return Fault{*scan.fault, scan.end};
  out.data_.emplace<JsonValue::Number>(s_.substr(start, pos_ - start));
  return std::nullopt;
}

// Where the numbers that follow one another from s_[i], each followed by a bare comma, end: the
// start of the last number of the run (s_[i] when there is only one), or of the first that is
// not certainly complete and without an exponent. The numbers before it are complete numbers
// without an exponent. A compact list read back is nearly all such numbers: they are checked
// against the grammar 64 bytes at a time, by the classes of the bytes and of the bytes before
// them, rather than one after the other, where each would wait for where the last one ended.
std::size_t JsonReader::comma_numbers_end(std::size_t i) const {
  std::size_t done = i;
  // The classes of the byte before the current 64, as bits 0: the run starts as after a comma.
  std::uint64_t comma_before = 1, minus_before = 0, point_before = 0;
  std::uint64_t leading_zero_before = 0;
  std::uint64_t point_open = 0;  // a point came after the last comma before these 64 bytes
  for (std::size_t at = i;; at += 64) {
    // The classes that a list of numbers without exponents is made of; the spaces past the end
    // of the text are none of them and end the run.
    const auto [digit, zero, point, comma, minus] = byte_range_masks<5>(
        s_, at, {{{'0', '9'}, {'0', '0'}, {'.', '.'}, {',', ','}, {'-', '-'}}});
    // The bytes before the first one that no number of the run can hold.
    const std::uint64_t stop = ~(digit | point | comma | minus);
    const std::uint64_t run = (stop & (~stop + 1)) - 1;
    const auto after = [](std::uint64_t mask, std::uint64_t before) {
      return (mask << 1) | before;
    };
    const std::uint64_t after_comma = after(comma, comma_before);
    const std::uint64_t after_minus = after(minus, minus_before);
    const std::uint64_t after_point = after(point, point_before);
    // The first digit of each number; a leading zero is one followed by a digit.
    const std::uint64_t first_digits = digit & (after_comma | after_minus);
    const std::uint64_t leading_zeros = zero & first_digits;
    const std::uint64_t after_leading_zero = after(leading_zeros, leading_zero_before);
    // A number starts after a comma, with a minus or a digit, and a minus starts a number; a
    // minus or a point is followed by a digit; no digit follows a leading zero. (So a point or
    // a comma follows a digit: every other byte it could follow is one of these.)
    std::uint64_t bad = (after_comma & ~(minus | digit)) | (minus & ~after_comma) |
                        ((after_minus | after_point) & ~digit) |
                        (after_leading_zero & digit);
    // One point in a number: the first comma or point after a point is a comma. A carry from
    // the byte after each point runs through the bytes that are neither and stops on the next
    // that is one.
    const std::uint64_t neither = ~(point | comma);
    std::uint64_t reached;
    const bool open_after =
        __builtin_add_overflow(neither, after_point | point_open, &reached);
    bad |= reached & point;
    if ((bad & run) != 0) return done;
    if (const std::uint64_t starts = after_comma & (digit | minus) & run) {
      done = at + 63 - static_cast<std::size_t>(std::countl_zero(starts));
    }
    if (stop != 0) return done;
    comma_before = comma >> 63;
    minus_before = minus >> 63;
    point_before = point >> 63;
    leading_zero_before = leading_zeros >> 63;
    point_open = open_after ? 1 : 0;
  }
}

// Where the number at s_[i] ends when it is a complete number without an exponent,
// -?(0|[1-9][0-9]*)(.[0-9]+)?, directly followed by a comma or a closing bracket; 0 otherwise
// (a number has at least one character, so 0 is never its end). Any other number, and any fault,
// is left to read_number.
std::size_t JsonReader::plain_number_end(std::size_t i) const {
  const std::size_t n = s_.size();
  if (i < n && s_[i] == '-') ++i;
  const std::size_t first = i;
  while (i < n && is_digit(static_cast<unsigned char>(s_[i]))) ++i;
  if (i == first || (s_[first] == '0' && i > first + 1)) return 0;
  if (i < n && s_[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < n && is_digit(static_cast<unsigned char>(s_[i]))) ++i;
    if (i == fraction) return 0;
  }
  return i < n && (s_[i] == ',' || s_[i] == ']') ? i : 0;
}

// Numbers that follow one another in an array, each read straight into it: the long lists of a
// response are nearly all such items. When compact_numbers_, an array that holds only numbers so
// far keeps their texts in one block (JsonValue::NumberTexts) until it holds something else;
// numbers separated by a bare comma, as a compact text has them, are copied into it together.
// Stops after a number that is not followed by a comma and another number, before its
// separator.
std::optional<Fault> JsonReader::read_numbers(JsonValue& array) {
  const auto skip = [this](std::size_t i) {
    while (i < s_.size() && is_space(static_cast<unsigned char>(s_[i]))) ++i;
    return i;
  };
  auto* texts = std::get_if<JsonValue::NumberTexts>(&array.data_);
  auto* items = std::get_if<JsonArray>(&array.data_);
  if (items && items->empty()) {
    if (compact_numbers_) {
      // A compact list's texts are copied in one piece, in an allocation of their size.
      texts = &array.data_.emplace<JsonValue::NumberTexts>();
      items = nullptr;
    } else {
      // Room for the numbers up to the first ']': exactly those of a list of numbers, more when
      // the list holds others, so that the long lists are not moved as they grow.
      const std::size_t close = s_.find(']', pos_);
      const std::size_t end = close == std::string_view::npos ? s_.size() : close;
      items->reserve(1 + static_cast<std::size_t>(
                             std::count(s_.begin() + pos_, s_.begin() + end, ',')));
    }
  }
  std::size_t block = pos_;  // the numbers from here to pos_ are not yet copied to texts
  for (;;) {
    if (texts) pos_ = comma_numbers_end(pos_);
    // The common shape is read without the general scan and its fault reports.
    std::size_t end = plain_number_end(pos_);
    if (end == 0) {
      const json_detail::NumberScan scan = json_detail::scan_number(s_, pos_);
      if (scan.fault) {
        pos_ = scan.end;
        return Fault{*scan.fault, scan.end};
      }
      end = scan.end;
    }
    if (items) items->emplace_back().data_.emplace<JsonValue::Number>(s_.substr(pos_, end - pos_));
    pos_ = end;
    if (texts && end + 1 < s_.size() && s_[end] == ',' &&
        (s_[end + 1] == '-' || is_digit(static_cast<unsigned char>(s_[end + 1])))) {
      pos_ = end + 1;  // the block goes on
      continue;
    }
    if (texts) {
      if (!texts->texts.empty()) texts->texts += ',';
      texts->texts.append(s_.data() + block, end - block);
    }
    std::size_t next = skip(pos_);
    if (next >= s_.size() || s_[next] != ',') return std::nullopt;
    next = skip(next + 1);
    if (next >= s_.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(s_[next]);
    if (c != '-' && !is_digit(c)) return std::nullopt;
    pos_ = block = next;
  }
}

// Reads the string starting at the opening quote into `out`, escapes decoded.
std::optional<Fault> JsonReader::read_string(std::string& out) {
  ++pos_;  // opening quote
  std::size_t run = pos_;  // start of the bytes not yet copied to `out`
  for (;;) {
    pos_ = json_detail::plain_run_end(s_, pos_);
    if (at_end()) return Fault{Msg::JsonEofString, pos_};
    const unsigned char c = peek();
    if (c == '"') {
      out.append(s_.data() + run, pos_ - run);
      ++pos_;
      return std::nullopt;
    }
    if (c < 0x20)
      return Fault{Msg::JsonControlCharacter, pos_};
    if (c >= 0x80) {
      const std::size_t n = utf8_sequence_length(s_, pos_);
      if (n == 0) return Fault{Msg::JsonInvalidUtf8, pos_};
      pos_ += n;
      continue;
    }
    out.append(s_.data() + run, pos_ - run);
    if (auto f = read_escape(out)) return f;
    run = pos_;
  }
}

// Decodes the escape at the backslash and appends its character to `out`.
std::optional<Fault> JsonReader::read_escape(std::string& out) {
  const std::size_t escape = pos_;
  ++pos_;
  if (at_end()) return Fault{Msg::JsonEofString, pos_};
  const char e = static_cast<char>(peek());
  ++pos_;
  if (e == '/') {
    out += '/';
    return std::nullopt;
  }
  if (const char* c = short_escape(e)) {
    out += *c;
    return std::nullopt;
  }
  if (e != 'u') return Fault{Msg::JsonInvalidEscape, escape};

  const auto hex4 = [&](std::uint32_t& cp) -> std::optional<Fault> {
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      if (at_end()) return Fault{Msg::JsonEofString, pos_};
      const int h = hex_value(peek());
      if (h < 0) return Fault{Msg::JsonInvalidHexEscape, pos_};
      cp = cp * 16 + static_cast<std::uint32_t>(h);
      ++pos_;
    }
    return std::nullopt;
  };
  // A code point beyond U+FFFF is written as a surrogate pair of escapes; a surrogate on its
  // own is no character and would make the string invalid UTF-8.
  const Fault unpaired_high{Msg::JsonUnpairedHighSurrogate, escape};
  std::uint32_t cp = 0;
  if (auto f = hex4(cp)) return f;
  if (cp >= 0xDC00 && cp <= 0xDFFF)
    return Fault{Msg::JsonUnpairedLowSurrogate, escape};
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    if (pos_ + 1 >= s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u') return unpaired_high;
    pos_ += 2;
    std::uint32_t low = 0;
    if (auto f = hex4(low)) return f;
    if (low < 0xDC00 || low > 0xDFFF) return unpaired_high;
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  }
  put_utf8(out, cp);
  return std::nullopt;
}

JsonParseError JsonReader::locate(const Fault& f) const {
  // Line: line feeds before the fault. Column: characters since the last line feed, counting
  // each UTF-8 lead byte once (bytes before a fault are well formed, see read_string).
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < f.offset && i < s_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s_[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  std::string description = f.description == Msg::JsonTooDeep
                                ? msg(Msg::JsonTooDeep, std::to_string(kJsonMaxDepth))
                                : msg(f.description);
  return JsonParseError{std::move(description), line, column, true};
}

JsonParseResult json_parse(std::string_view text) { return JsonReader(text, false).run(); }

JsonParseResult json_parse_compact(std::string_view text) {
  return JsonReader(text, true).run();
}

std::string JsonParseError::message() const {
  if (!has_position) return description;
  return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace zu
