// The ordered JSON value with its reader and compact writer: objects keep their members in
// document order (duplicate keys included) and numbers keep their decimal text exactly as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zu {

enum class JsonKind : std::uint8_t { Null, Bool, Number, String, Array, Object };

class JsonValue;
struct JsonMember;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::vector<JsonMember>;  // members in document order, duplicates kept

// A JSON value. Values own their children; copies are deep. Accessing a value as a kind it
// is not (as_string() of a number, push() on an object, ...) is a broken invariant and throws
// FatalError: check the kind first when the data may be of any shape.
class JsonValue {
 public:
  // The longest number text kept in the value itself: "-2.2250738585072014e-308", the longest
  // shortest round-trip text of a double, and every 64-bit integer fit.
  static constexpr std::size_t kInlineNumberText = 24;

  JsonValue() = default;  // null

  static JsonValue null() { return JsonValue(); }
  static JsonValue boolean(bool b);
  // `text` must follow the JSON number grammar (-?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?);
  // any other text is a broken invariant. The text is kept as given: "2.0", "1e400", "-0".
  static JsonValue number_text(std::string_view text);
  // Makes this value the number whose text write(to) puts at `to` and returns the end of: at most
  // kInlineNumberText bytes from a formatter that writes only JSON numbers, checked in debug
  // builds only (where it costs more than the formatting). The text is written straight into the
  // value, so the items of a long list of floats are formatted in place rather than in a buffer
  // and then copied.
  template <typename Write>
  void write_number(Write&& write);
  // The shortest text that reads back as `d` (std::to_chars): 2.0 -> "2", 0.1 -> "0.1",
  // 1e300 -> "1e+300", -0.0 -> "-0". JSON has no NaN or infinity: those give null.
  static JsonValue number(double d);
  static JsonValue integer(std::int64_t i);
  static JsonValue string(std::string s);
  static JsonValue array(JsonArray items = {});
  // The array of the numbers whose texts write(to, x) puts at `to` for each x of `values`, in
  // order (the same formatter contract as write_number's). The doubles are kept as one block and
  // formatted only when the array is written, or once, into items, when they are first looked
  // at: a result list of a hundred thousand floats is then neither a hundred thousand values
  // nor formatted twice. Whatever is asked of it, the value behaves as the array of those
  // numbers built item by item. Looking at the items changes how the value is held, so a value
  // built this way is read by one thread at a time, as the values a computation makes are.
  static JsonValue number_array(std::vector<double> values, char* (*write)(char* to, double x));
  static JsonValue object(JsonObject members = {});

  // True when `text` is a complete JSON number as number_text() accepts it.
  static bool is_number_text(std::string_view text);

  JsonKind kind() const {
    const std::size_t index = data_.index();
    return index >= kNumberArrayIndex ? JsonKind::Array : static_cast<JsonKind>(index);
  }
  bool is_null() const { return kind() == JsonKind::Null; }
  bool is_bool() const { return kind() == JsonKind::Bool; }
  bool is_number() const { return kind() == JsonKind::Number; }
  bool is_string() const { return kind() == JsonKind::String; }
  bool is_array() const { return kind() == JsonKind::Array; }
  bool is_object() const { return kind() == JsonKind::Object; }

  bool as_bool() const;
  std::string_view number_text() const;    // the decimal text as written
  const std::string& as_string() const;    // UTF-8, escapes decoded
  const JsonArray& items() const;
  JsonArray& items();
  const JsonObject& members() const;
  JsonObject& members();

  // Building: push() adds an item to an array, append() a member to the end of an object
  // (an existing member with the same key stays). Both return the added value; the reference
  // holds until the same container grows again.
  JsonValue& push(JsonValue item);
  JsonValue& append(std::string key, JsonValue value);

  // The value of the member named `key` as every reader of the system takes it: the last one of
  // that name, as a reading that goes through the members in order and lets a later member
  // replace an earlier one. Null when there is none or this value is not an object. The same
  // member as find_last; the product's readers of requests, responses and documents use this
  // name, so that the rule they follow is written in one place.
  const JsonValue* member(std::string_view key) const;
  JsonValue* member(std::string_view key);

  // The value of the first / last member named `key` (compared byte for byte, after escapes
  // are decoded), or null when there is none or this value is not an object.
  const JsonValue* find_first(std::string_view key) const;
  const JsonValue* find_last(std::string_view key) const;
  JsonValue* find_first(std::string_view key);
  JsonValue* find_last(std::string_view key);

  // Structural equality: same kind; numbers by their text ("2.0" differs from "2"); strings
  // by bytes; arrays item by item; objects member by member in order (keys and values).
  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  // A number's decimal text, held in the value itself up to kInlineNumberText bytes (every text
  // the float and integer writers make fits) and on the heap beyond: a result list of a hundred
  // thousand floats is then one block, not one block per number.
  class Number {
   public:
    explicit Number(std::string_view text);
    Number(const Number& o) : Number(o.text()) {}
    // The bytes move as they are: a text on the heap changes owner, the source is left empty.
    Number(Number&& o) noexcept : size_(o.size_), bytes_(o.bytes_) { o.size_ = 0; }
    Number& operator=(Number o) noexcept {
      std::swap(size_, o.size_);
      std::swap(bytes_, o.bytes_);
      return *this;
    }
    ~Number() {
      if (size_ > kInlineNumberText) delete[] bytes_.heap;
    }
    std::string_view text() const {
      return {size_ > kInlineNumberText ? bytes_.heap : bytes_.local, size_};
    }
    friend bool operator==(const Number& a, const Number& b) { return a.text() == b.text(); }
    // An empty text (inline) replaced by the one write(to) writes, as write_number describes.
    template <typename Write>
    void write_inline(Write&& write) {
      size_ = static_cast<std::size_t>(write(bytes_.local) - bytes_.local);
    }

   private:
    union Bytes {
      char local[kInlineNumberText];
      char* heap;
    };
    std::size_t size_;
    Bytes bytes_;
  };
  static_assert(sizeof(Number) <= sizeof(std::string));

  // The doubles of number_array and their formatter, until the items are looked at.
  struct NumberArray {
    std::vector<double> values;
    char* (*write)(char* to, double x);
    // The items they stand for, each formatted into its value.
    JsonArray items() const;
    // Only for the variant's own comparison; operator== of values compares their items.
    friend bool operator==(const NumberArray& a, const NumberArray& b) {
      return a.items() == b.items();
    }
  };

  // The numbers of an array read by json_parse_compact, as long as it holds nothing else: their
  // texts in one block as the compact writer writes them, separated by commas (a number's text
  // has none), until the items are looked at. A long list read back is then one block, not a
  // value per number, and is written in one piece.
  struct NumberTexts {
    std::string texts;
    JsonArray items() const;
    friend bool operator==(const NumberTexts& a, const NumberTexts& b) {
      return a.items() == b.items();
    }
  };

  // Alternatives in JsonKind order, then the two compact arrays: kind() is the variant's index
  // but for those, an Array.
  using Data = std::variant<std::monostate, bool, Number, std::string, JsonArray, JsonObject,
                            NumberArray, NumberTexts>;
  static constexpr std::size_t kNumberArrayIndex = 6;
  static_assert(std::variant_size_v<Data> == static_cast<std::size_t>(JsonKind::Object) + 3);
  static_assert(std::is_same_v<std::variant_alternative_t<kNumberArrayIndex, Data>, NumberArray>);
  static_assert(std::is_same_v<std::variant_alternative_t<kNumberArrayIndex + 1, Data>,
                               NumberTexts>);
  // Constructed in place: moving a whole variant trips false uninitialised-use warnings.
  template <typename T>
  static JsonValue make(T&& x) {
    JsonValue v;
    v.data_.template emplace<std::decay_t<T>>(std::forward<T>(x));
    return v;
  }
  friend class JsonReader;
  friend struct JsonWriterAccess;  // writes the compact arrays without first making their items
  // The debug build's check of write_number's text: the grammar and the inline size.
  static void check_written(std::string_view text);

  // Mutable so that a compact array becomes its items when they are first looked at, through a
  // const value too (number_array tells why; an array read from a text is held the same way).
  mutable Data data_;
};

template <typename Write>
void JsonValue::write_number(Write&& write) {
  Number& n = data_.template emplace<Number>(std::string_view());
  n.write_inline(std::forward<Write>(write));
#ifndef NDEBUG
  check_written(n.text());
#endif
}

struct JsonMember {
  std::string key;
  JsonValue value;
  friend bool operator==(const JsonMember& a, const JsonMember& b);
};

// ---------------------------------------------------------------------------------------------
// Reading

// Arrays and objects nested deeper than this fail to read with their own description.
inline constexpr std::size_t kJsonMaxDepth = 1000;

// Why a text did not read. Line and column are 1-based; the column counts characters (UTF-8
// code points, not bytes) from the start of the line. A fault at the end of the text is
// placed just after its last character.
struct JsonParseError {
  std::string description;  // plain words, e.g. "expected value", "trailing characters"
  std::size_t line = 0;
  std::size_t column = 0;
  bool has_position = false;

  // "<description> at line L column C", or the bare description when there is no position.
  std::string message() const;
};

// Either the value read or the reason it could not be read.
class JsonParseResult {
 public:
  JsonParseResult(JsonValue v) : data_(std::move(v)) {}
  JsonParseResult(JsonParseError e) : data_(std::move(e)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const JsonValue& value() const& { return std::get<0>(data_); }
  JsonValue& value() & { return std::get<0>(data_); }
  JsonValue&& value() && { return std::get<0>(std::move(data_)); }
  const JsonParseError& error() const { return std::get<1>(data_); }

 private:
  std::variant<JsonValue, JsonParseError> data_;
};

// Reads `text` as exactly one JSON value, followed by nothing but white space (space, tab,
// line feed, carriage return). Strict JSON: the text must be valid UTF-8, strings may not hold
// raw control characters, \u escapes must pair surrogates, numbers follow the JSON grammar but
// have no range limit (their text is kept). Nesting is limited to kJsonMaxDepth. Never recurses,
// so any input, however deep or large, either reads or fails with a description.
JsonParseResult json_parse(std::string_view text);

// json_parse for a value that one thread reads, such as a response read back: an array that holds
// only numbers keeps their texts in one block until its items are looked at, so a long list is
// neither a value per number nor copied item by item. Looking at the items changes how the value
// is held, so until then it is not read by two threads at once; json_parse's values, such as the
// built-in documents every thread reads, may be.
JsonParseResult json_parse_compact(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Writing

// Compact JSON text (no white space between tokens). Object members in their order, numbers as
// their kept text. Strings: '"' and '\' escaped, control characters U+0000-U+001F written as
// \b \t \n \f \r or \u00XX, every other character as raw UTF-8 (U+2028 included). A byte
// sequence that is not UTF-8 in a string or key is written as U+FFFD, so the output is
// always valid JSON.
std::string json_write(const JsonValue& value);

// json_write appended to `out`, for a text written in pieces without first copying the pieces
// into one tree; json_write_string_to writes `s` as json_write writes a string value.
void json_write_to(std::string& out, const JsonValue& value);
void json_write_string_to(std::string& out, std::string_view s);

}  // namespace zu
