// Ordering candidate readings and writing their debug lines.
#include "ask/reading.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Keys are padded to 40 characters and scores right-aligned in 7, so the debug lines of many
// readings line up as columns.
constexpr std::size_t kDebugKeyWidth = 40;
constexpr std::size_t kDebugScoreWidth = 7;

// The text in double quotes, with quotes, backslashes and unprintable characters escaped.
void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  // Walks the text by code points: a printable one is copied as its own UTF-8 bytes, found through
  // the iterator's offset and step length, and any other is written as its hex value.
  for (auto it = code_points(text).begin(); it != code_points(text).end(); ++it) {
    const char32_t c = *it;
    switch (c) {
      case U'"': out += "\\\""; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\r': out += "\\r"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\0': out += "\\0"; continue;
      default: break;
    }
    if (py_isprintable(c)) {
      out.append(text.substr(it.offset(), it.step().len));
      continue;
    }
    char hex[16];
    const auto res = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(c), 16);
    out += "\\u{";
    out.append(hex, res.ptr);
    out += '}';
  }
  out += '"';
}

void append_list(std::string& out, std::span<const std::string> items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    append_quoted(out, items[i]);
  }
  out += ']';
}

}  // namespace

bool reading_order(const CandidateReading& a, const CandidateReading& b) {
  // Ties on score fall back to the key, so the order of readings does not depend on the order they
  // were built in.
  if (a.score != b.score) return a.score > b.score;
  return a.key < b.key;
}

void sort_readings(std::vector<CandidateReading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), reading_order);
}

std::string reading_debug_line(const CandidateReading& r) {
  std::string line = r.key;
  const std::size_t chars = utf8_count(r.key);
  // Width is counted in code points, not bytes, so a key with accented letters gets as much
  // padding as an ASCII key of the same length; a key of 40 or more characters gets none.
  if (chars < kDebugKeyWidth) line.append(kDebugKeyWidth - chars, ' ');
  char num[64];
  // Three fixed decimals: a score of 1.5 gives "1.500", padded to "  1.500".
  const auto res = std::to_chars(num, num + sizeof num, static_cast<double>(r.score),
                                 std::chars_format::fixed, 3);
  const std::size_t len = static_cast<std::size_t>(res.ptr - num);
  line += " score ";
  if (len < kDebugScoreWidth) line.append(kDebugScoreWidth - len, ' ');
  line.append(num, len);
  line += r.complete() ? " complete true" : " complete false";
  line += " needs ";
  append_list(line, r.needs);
  line += " unread " + std::to_string(r.unread);
  line += " doubt ";
  append_list(line, r.doubts);
  line += " target ";
  if (r.target) {
    line += "Some(";
    append_quoted(line, *r.target);
    line += ')';
  } else {
    line += "None";
  }
  line += '\n';
  return line;
}

}  // namespace zu
