// JsonValue: factories, typed access, building and member lookup.
#include "json/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/fatal.h"
#include "base/short_copy.h"
#include "json/detail.h"

namespace zu {

// Containers grow by moving their values.
static_assert(std::is_nothrow_move_constructible_v<JsonValue>);

namespace {

// fatal does not return, so each typed accessor below can end with this call instead of a return
// after its one matching alternative.
[[noreturn]] void wrong_kind(const char* wanted) {
  fatal(std::string("JSON value used as ") + wanted + " but is another kind");
}

// Linear scan in document order. With last false it stops at the first match; with last true it
// keeps going so a later match replaces an earlier one. For members a:1, b:2, a:3, key "a" gives 1
// or 3. An empty object gives null.
const JsonValue* find_member(const JsonObject& members, std::string_view key, bool last) {
  const JsonValue* found = nullptr;
  for (const JsonMember& m : members) {
    if (m.key == key) {
      found = &m.value;
      if (!last) break;
    }
  }
  return found;
}

}  // namespace

namespace json_detail {

// Returns how far a JSON number reaches from i and the first grammar fault, if any. The caller
// decides whether text may follow the end. For "1.", the point is consumed and need_digit finds i
// == n, so the result is {2, JsonEofNumber}.
NumberScan scan_number(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  const auto is_digit = [&](std::size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
  // A digit must come at i; otherwise the fault `what`, or the end of the text.
  const auto need_digit = [&](Msg what) -> std::optional<Msg> {
    if (i >= n) return Msg::JsonEofNumber;
    if (!is_digit(i)) return what;
    return std::nullopt;
  };
  if (i < n && s[i] == '-') ++i;
  if (auto f = need_digit(Msg::JsonNumberAfterMinus)) return {i, f};
  // Reading s[i] is in bounds here: need_digit has just confirmed a digit at i.
  if (s[i] == '0') {
    ++i;
    // A digit after a leading zero is a fault, so "01" is rejected here and not scanned as "0"
    // followed by trailing text.
    if (is_digit(i)) return {i, Msg::JsonNumberLeadingZero};
  } else {
    while (is_digit(i)) ++i;
  }
  if (i < n && s[i] == '.') {
    ++i;
    if (auto f = need_digit(Msg::JsonNumberAfterPoint))
      return {i, f};
    while (is_digit(i)) ++i;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    // The exponent sign is optional, but a digit must still follow it: "1e+" fails below.
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (auto f = need_digit(Msg::JsonNumberExponent)) return {i, f};
    while (is_digit(i)) ++i;
  }
  // No fault, though end may stop short of s.size(): "12x" gives {2, nullopt}.
  return {i, std::nullopt};
}

}  // namespace json_detail

JsonValue JsonValue::boolean(bool b) { return make(b); }

bool JsonValue::is_number_text(std::string_view text) {
  const json_detail::NumberScan scan = json_detail::scan_number(text, 0);
  // The whole text must be consumed, so "12x" is rejected even though its scan has no fault.
  return !scan.fault && scan.end == text.size();
}

JsonValue::Number::Number(std::string_view text) : size_(text.size()) {
  // size_ alone decides which union member holds the text. text() and the destructor repeat this
  // same test, so an inline text is never freed and a heap text is never read as local.
  if (size_ <= kInlineNumberText) {
    static_assert(kInlineNumberText <= 32);  // the most copy_short copies
    copy_short(bytes_.local, text.data(), size_);
  } else {
    // Only texts longer than kInlineNumberText reach the heap, which can happen through
    // number_text() with many digits.
    bytes_.heap = new char[size_];
    std::memcpy(bytes_.heap, text.data(), size_);
  }
}

JsonValue JsonValue::number_text(std::string_view text) {
  if (!is_number_text(text)) fatal("not a JSON number: " + std::string(text));
  return make(Number(text));
}

void JsonValue::check_written(std::string_view text) {
  if (!is_number_text(text) || text.size() > kInlineNumberText)
    fatal("not a JSON number: " + std::string(text));
}

JsonValue JsonValue::number(double d) {
  // NaN and the infinities have no JSON form and become null, not a number.
  if (!std::isfinite(d)) return JsonValue();
  char buf[32];
  // Shortest round-trip text. Per the header, no double needs more than 24 bytes, so 32 always
  // suffices and r.ptr marks the end.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return make(Number(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))));
}

JsonValue JsonValue::integer(std::int64_t i) {
  char buf[32];  // 20 bytes at most; 32 so that the compiler sees copy_short's reads in bounds
  auto r = std::to_chars(buf, buf + sizeof buf, i);
  return make(Number(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))));
}

JsonValue JsonValue::string(std::string s) { return make(std::move(s)); }
JsonValue JsonValue::array(JsonArray items) { return make(std::move(items)); }

JsonValue JsonValue::number_array(std::vector<double> values, char* (*write)(char* to, double x)) {
  // The doubles stay unformatted. Formatting happens when the array is written or when items()
  // first turns them into values.
  return make(NumberArray{std::move(values), write});
}

JsonArray JsonValue::NumberArray::items() const {
  JsonArray out;
  out.reserve(values.size());
  for (const double x : values) {
    // emplace_back adds a null value that write_number then turns into a number, formatting x
    // directly into its inline bytes.
    out.emplace_back().write_number([this, x](char* to) { return write(to, x); });
  }
  return out;
}
JsonValue JsonValue::object(JsonObject members) { return make(std::move(members)); }

bool JsonValue::as_bool() const {
  if (auto* b = std::get_if<bool>(&data_)) return *b;
  wrong_kind("a boolean");
}

std::string_view JsonValue::number_text() const {
  if (auto* n = std::get_if<Number>(&data_)) return n->text();
  wrong_kind("a number");
}

const std::string& JsonValue::as_string() const {
  if (auto* s = std::get_if<std::string>(&data_)) return *s;
  wrong_kind("a string");
}

JsonArray JsonValue::NumberTexts::items() const {
  JsonArray out;
  // One item per comma plus one: "1,2.5,3" reserves 3.
  out.reserve(1 + static_cast<std::size_t>(std::count(texts.begin(), texts.end(), ',')));
  std::string_view rest = texts;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // With no comma left, substr(0, npos) takes the rest, so the last number is added before the
    // loop returns.
    out.push_back(make(Number(rest.substr(0, comma))));
    if (comma == std::string_view::npos) return out;
    rest.remove_prefix(comma + 1);
  }
}

const JsonArray& JsonValue::items() const {
  if (const auto* numbers = std::get_if<NumberArray>(&data_)) {
    JsonArray made = numbers->items();
    // made is built before emplace because emplace destroys the NumberArray or NumberTexts that
    // numbers or texts points to. After this, the compact form is gone and later calls find a
    // JsonArray.
    data_.emplace<JsonArray>(std::move(made));
  } else if (const auto* texts = std::get_if<NumberTexts>(&data_)) {
    JsonArray made = texts->items();
    data_.emplace<JsonArray>(std::move(made));
  }
  if (auto* a = std::get_if<JsonArray>(&data_)) return *a;
  wrong_kind("an array");
}

// The mutable overload goes through the const one, so it also turns a compact array into its items
// first.
JsonArray& JsonValue::items() { return const_cast<JsonArray&>(std::as_const(*this).items()); }

const JsonObject& JsonValue::members() const {
  if (auto* o = std::get_if<JsonObject>(&data_)) return *o;
  wrong_kind("an object");
}

JsonObject& JsonValue::members() {
  return const_cast<JsonObject&>(std::as_const(*this).members());
}

JsonValue& JsonValue::push(JsonValue item) {
  JsonArray& a = items();
  a.push_back(std::move(item));
  return a.back();
}

// No lookup of key is done: a duplicate is added after the earlier member, and member() will then
// return the new one.
JsonValue& JsonValue::append(std::string key, JsonValue value) {
  JsonObject& o = members();
  o.push_back(JsonMember{std::move(key), std::move(value)});
  return o.back().value;
}

const JsonValue* JsonValue::find_first(std::string_view key) const {
  auto* o = std::get_if<JsonObject>(&data_);
  return o ? find_member(*o, key, false) : nullptr;
}

const JsonValue* JsonValue::find_last(std::string_view key) const {
  auto* o = std::get_if<JsonObject>(&data_);
  return o ? find_member(*o, key, true) : nullptr;
}

JsonValue* JsonValue::find_first(std::string_view key) {
  return const_cast<JsonValue*>(std::as_const(*this).find_first(key));
}

JsonValue* JsonValue::find_last(std::string_view key) {
  return const_cast<JsonValue*>(std::as_const(*this).find_last(key));
}

const JsonValue* JsonValue::member(std::string_view key) const { return find_last(key); }

JsonValue* JsonValue::member(std::string_view key) { return find_last(key); }

bool operator==(const JsonValue& a, const JsonValue& b) {
  // A number array equals the array of its items, however either is held.
  if (a.is_array() && b.is_array()) return a.items() == b.items();
  // Different alternatives compare unequal. For the same alternative, its own operator== decides,
  // so Number compares by text.
  return a.data_ == b.data_;
}

bool operator==(const JsonMember& a, const JsonMember& b) {
  return a.key == b.key && a.value == b.value;
}

}  // namespace zu
