// The compact JSON writer.
#include "base/short_copy.h"
#include "json/detail.h"
#include "json/value.h"

namespace zu {

// Writes the compact arrays straight from what they hold, without making their items: the
// doubles of a number array through a buffer on the stack as write_number_run below, the texts
// of numbers read in one piece.
struct JsonWriterAccess {
  // False, with nothing written, when `v` is held otherwise.
  [[gnu::noinline]] static bool write_number_array(std::string& out, const JsonValue& v) {
    if (const auto* read = std::get_if<JsonValue::NumberTexts>(&v.data_)) {
      out += '[';
      out += read->texts;
      out += ']';
      return true;
    }
    const auto* numbers = std::get_if<JsonValue::NumberArray>(&v.data_);
    if (!numbers) return false;
    // Room for the longest texts at once: the output is not moved again as it grows.
    out.reserve(out.size() + 2 + numbers->values.size() * (1 + JsonValue::kInlineNumberText));
    char buf[4096];
    std::size_t used = 0;
    buf[used++] = '[';
    for (std::size_t i = 0; i < numbers->values.size(); ++i) {
      if (used > sizeof buf - 1 - JsonValue::kInlineNumberText) {
        out.append(buf, used);
        used = 0;
      }
      if (i > 0) buf[used++] = ',';
      char* const start = buf + used;
      char* const end = numbers->write(start, numbers->values[i]);
#ifndef NDEBUG
      JsonValue::check_written(std::string_view(start, static_cast<std::size_t>(end - start)));
#endif
      used = static_cast<std::size_t>(end - buf);
    }
    out.append(buf, used);
    out += ']';
    return true;
  }
};

namespace {

// The letter of the one-letter escape of `c`, or 0 when it has none.
char short_escape_letter(char c) {
  for (const json_detail::ShortEscape& e : json_detail::kShortEscapes)
    if (e.character == c) return e.letter;
  return 0;
}

void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  // A long text (a pasted series) with room to spare, as the output's own growth would give it:
  // what follows it then does not move it again.
  if (out.capacity() - out.size() < s.size() + 2) out.reserve(2 * (out.size() + s.size() + 2));
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied to `out`
  std::size_t i = 0;
  const auto flush = [&] { out.append(s.data() + run, i - run); };
  for (;;) {
    i = json_detail::plain_run_end(s, i);
    if (i >= s.size()) break;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      if (const std::size_t n = json_detail::utf8_sequence_length(s, i)) {
        i += n;
        continue;
      }
      flush();
      json_detail::put_utf8(out, 0xFFFD);  // a byte that is not part of well-formed UTF-8
      run = ++i;
      continue;
    }
    flush();
    out += '\\';
    if (const char letter = short_escape_letter(static_cast<char>(c))) {
      out += letter;
    } else {
      out += "u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
    run = ++i;
  }
  flush();
  out += '"';
}

// Writes the items from `i` on that are numbers with inline texts, each after a comma but the
// list's first, through a buffer on the stack: a list of a hundred thousand numbers is appended
// in a few hundred pieces, not in two appends per number. Returns the end of that run. Never
// inlined, so that the buffer is not part of write_value's frame, which nesting stacks.
[[gnu::noinline]] std::size_t write_number_run(std::string& out, const JsonArray& items,
                                               std::size_t i) {
  char buf[4096];
  std::size_t used = 0;
  for (; i < items.size(); ++i) {
    if (!items[i].is_number()) break;
    const std::string_view text = items[i].number_text();
    if (text.size() > JsonValue::kInlineNumberText) break;
    if (used > sizeof buf - 1 - JsonValue::kInlineNumberText) {
      out.append(buf, used);
      used = 0;
    }
    if (i > 0) buf[used++] = ',';
    copy_short(buf + used, text.data(), text.size());
    used += text.size();
  }
  out.append(buf, used);
  return i;
}

void write_value(std::string& out, const JsonValue& v) {
  switch (v.kind()) {
    case JsonKind::Null: out += "null"; return;
    case JsonKind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case JsonKind::Number: out += v.number_text(); return;
    case JsonKind::String: write_string(out, v.as_string()); return;
    case JsonKind::Array: {
      if (JsonWriterAccess::write_number_array(out, v)) return;
      out += '[';
      const JsonArray& items = v.items();
      for (std::size_t i = 0; i < items.size();) {
        i = write_number_run(out, items, i);
        if (i == items.size()) break;
        if (i > 0) out += ',';
        write_value(out, items[i++]);
      }
      out += ']';
      return;
    }
    case JsonKind::Object: {
      out += '{';
      bool first = true;
      for (const JsonMember& m : v.members()) {
        if (!first) out += ',';
        first = false;
        write_string(out, m.key);
        out += ':';
        write_value(out, m.value);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

void json_write_to(std::string& out, const JsonValue& value) { write_value(out, value); }

void json_write_string_to(std::string& out, std::string_view s) { write_string(out, s); }

std::string json_write(const JsonValue& value) {
  std::string out;
  write_value(out, value);
  return out;
}

}  // namespace zu
