// The methods of Str values. Positions, widths and counts are in characters (code points); the
// searches run on the UTF-8 bytes, which is sound because a well-formed needle can only match
// at character boundaries of a well-formed text.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/method_table.h"
#include "runtime/methods.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

using Args = std::span<const PyValue>;

// ---- Searching -------------------------------------------------------------------------------

// Finds a needle in texts in time linear in the text: short needles through the library's
// search (its quadratic worst case is bounded by the needle length), longer ones by
// Knuth-Morris-Pratt, whose failure table is built once per method call.
class Finder {
 public:
  // Builds the failure table only for needles longer than kShort. fail_[i] is the length of the
  // longest proper prefix of needle[0..i] that is also a suffix of it; for a needle starting
  // "aabaa" the first entries are 0, 1, 0, 1, 2. needle_ is a view, so the needle's bytes must
  // outlive the Finder, as they do within one method call.
  explicit Finder(std::string_view needle) : needle_(needle) {
    if (needle.size() <= kShort) return;
    fail_.assign(needle.size(), 0);
    // k is the length of the prefix matched so far; on a mismatch it falls back through fail_
    // rather than restarting, which keeps the build linear in the needle.
    for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
      while (k > 0 && needle[i] != needle[k]) k = fail_[k - 1];
      if (needle[i] == needle[k]) ++k;
      fail_[i] = k;
    }
  }

  // Byte offset of the first occurrence at or after `from`, or npos.
  std::size_t find(std::string_view text, std::size_t from) const {
    // The empty needle always takes this path, so the matching loop below never reads needle_[0]
    // of an empty needle.
    if (needle_.size() <= kShort) return text.find(needle_, from);
    // k starts at 0 at `from`, so only matches that begin at or after `from` are found; a `from`
    // at or past the end returns npos.
    for (std::size_t i = from, k = 0; i < text.size(); ++i) {
      while (k > 0 && text[i] != needle_[k]) k = fail_[k - 1];
      // A full match ends at byte i and is k bytes long, so it starts at i + 1 - k; a 20-byte
      // needle whose match ends at i = 29 starts at 10.
      if (text[i] == needle_[k] && ++k == needle_.size()) return i + 1 - k;
    }
    return std::string_view::npos;
  }

 private:
  // Needles up to this many bytes use the library search; longer ones use the table.
  static constexpr std::size_t kShort = 16;
  std::string_view needle_;
  std::vector<std::size_t> fail_;
};

// Calls each(offset) for the non-overlapping occurrences of a non-empty needle, left to right.
template <class F>
void for_each_occurrence(std::string_view text, std::string_view needle, F each) {
  // One Finder serves every occurrence, so the table is built once per call.
  const Finder finder(needle);
  for (std::size_t at = finder.find(text, 0); at != std::string_view::npos;
       at = finder.find(text, at + needle.size())) {
    each(at);
  }
}

// ---- Character classes -----------------------------------------------------------------------

bool white_space(const Utf8Char& c) {
  // ASCII white space is the space and 0x09 to 0x0D; above ASCII, only a well-formed character can
  // count, so an ill-formed byte is never white space.
  if (c.cp < 0x80) return c.cp == 0x20 || (c.cp >= 0x09 && c.cp <= 0x0D);
  return c.valid && is_white_space(c.cp);
}

// ---- Sized results -----------------------------------------------------------------------------

// Room for a padded text; a width beyond what memory holds is exhausted memory, which is fatal.
void reserve_text(std::string& out, std::size_t bytes_before, std::uint64_t pad, std::size_t unit) {
  // total is pad * unit + bytes_before, e.g. width 10 on "ab" with a two-byte fill: pad 8, unit 2,
  // total 18. Overflow or a total beyond a 32nd of the largest ptrdiff_t stops the program rather
  // than raising a Python error.
  std::uint64_t total = 0;
  if (__builtin_mul_overflow(pad, std::uint64_t{unit}, &total) ||
      __builtin_add_overflow(total, std::uint64_t{bytes_before}, &total) ||
      total > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 32) {
    fatal("padded text larger than memory");
  }
  // Either exception from reserve is turned into the same fatal stop, so no C++ exception leaves a
  // method.
  try {
    out.reserve(static_cast<std::size_t>(total));
  } catch (const std::bad_alloc&) {
    fatal("out of memory for a padded text");
  } catch (const std::length_error&) {
    fatal("padded text larger than memory");
  }
}

// Appends piece n times; the caller has reserved room for every copy, so no reallocation happens
// here.
void append_times(std::string& out, std::string_view piece, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) out.append(piece);
}

ProcedureResult int_result(std::int64_t n) { return PyValue::from_int(n); }
ProcedureResult bool_result(bool b) { return PyValue::from_bool(b); }

// ---- join ------------------------------------------------------------------------------------

ProcedureResult str_join(const PyValue& self, Args args) {
  // join with no argument is a TypeError.
  if (args.empty()) return PyError::type(msg(Msg::JoinNeedsArgument));
  const std::vector<PyValue> items = ZU_TRY(py_to_vec(args[0]));
  const std::string_view sep = self.as_str();
  std::size_t bytes = 0;
  // Every item is checked to be a Str before any output, and the byte count is summed in the same
  // pass so the result is reserved once.
  for (const PyValue& item : items) {
    if (!item.is(Tag::Str)) return PyError::type(msg(Msg::StrRequired));
    bytes += item.as_str().size() + sep.size();
  }
  std::string out;
  out.reserve(bytes);
  // The separator goes only between items: ["a", "b", "c"] with "-" gives "a-b-c", and an empty
  // iterable gives "".
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(sep);
    out.append(items[i].as_str());
  }
  return py_take_str(std::move(out));
}

// ---- find, index, count ----------------------------------------------------------------------

// The part searched: the whole text, or from the start position of the second argument.
Result<std::optional<StartPart>> searched_part(const PyValue& self, Args args) {
  // With a start argument the part comes from resolve_start; an empty optional from it makes find
  // return -1 and count 0.
  if (args.size() >= 2) return resolve_start(self.as_str(), args);
  return std::optional(StartPart{self.as_str(), 0});
}

// find's answer: the character position of the first occurrence, or -1.
Result<std::int64_t> find_position(const PyValue& self, Args args) {
  const std::string_view sub = ZU_TRY(text_arg(args, 0));
  const std::optional<StartPart> part = ZU_TRY(searched_part(self, args));
  if (!part) return std::int64_t{-1};
  // The search is on bytes; utf8_index turns the byte offset within the part into a character
  // position, and start shifts it back to the whole text. In "héllo", "l" is at byte 3 and
  // character 2.
  const std::size_t at = Finder(sub).find(part->part, 0);
  if (at == std::string_view::npos) return std::int64_t{-1};
  return part->start + static_cast<std::int64_t>(utf8_index(part->part, at));
}

ProcedureResult str_find(const PyValue& self, Args args) {
  return int_result(ZU_TRY(find_position(self, args)));
}

ProcedureResult str_index(const PyValue& self, Args args) {
  const std::int64_t at = ZU_TRY(find_position(self, args));
  // index is find with -1 turned into a ValueError.
  if (at < 0) return PyError::value(msg(Msg::SubstringNotFound));
  return int_result(at);
}

ProcedureResult str_count(const PyValue& self, Args args) {
  const std::string_view sub = ZU_TRY(text_arg(args, 0));
  const std::optional<StartPart> part = ZU_TRY(searched_part(self, args));
  if (!part) return int_result(0);
  // An empty substring matches in every gap between characters: "abc" gives 4.
  if (sub.empty()) return int_result(static_cast<std::int64_t>(utf8_count(part->part)) + 1);
  std::int64_t n = 0;
  for_each_occurrence(part->part, sub, [&](std::size_t) { ++n; });
  return int_result(n);
}

// ---- Case ------------------------------------------------------------------------------------

ProcedureResult str_upper(const PyValue& self, Args) { return py_take_str(to_upper(self.as_str())); }
ProcedureResult str_lower(const PyValue& self, Args) { return py_take_str(to_lower(self.as_str())); }

// Words are cut at U+0020 only: the first character of each is upper-cased, the rest lowered.
ProcedureResult str_title(const PyValue& self, Args) {
  const std::string_view s = self.as_str();
  std::string out;
  out.reserve(s.size());
  bool word_start = true;
  // append_lower_at returns where the next character starts, so the loop advances by whatever it
  // consumed. Only U+0020 starts a word: "hello wORLD" gives "Hello World", while "a\tb" gives
  // "A\tb".
  for (std::size_t at = 0; at < s.size();) {
    const Utf8Char c = utf8_decode(s, at);
    if (c.cp == U' ') {
      out += ' ';
      word_start = true;
      at += c.len;
    } else if (word_start) {
      append_upper(out, c.cp);
      word_start = false;
      at += c.len;
    } else {
      at = append_lower_at(out, s, at);
    }
  }
  return py_take_str(std::move(out));
}

// ---- strip -----------------------------------------------------------------------------------

enum Ends : unsigned { kLeft = 1, kRight = 2, kBoth = 3 };

template <class Pred>
std::string_view strip_where(std::string_view s, unsigned ends, Pred strip) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  if (ends & kLeft) {
    while (begin < end) {
      const Utf8Char c = utf8_decode(s, begin);
      if (!strip(c)) break;
      begin += c.len;
    }
  }
  if (ends & kRight) {
    while (end > begin) {
      const std::size_t prev = utf8_prev(s, end);
      if (!strip(utf8_decode(s, prev))) break;
      end = prev;
    }
  }
  return s.substr(begin, end - begin);
}

ProcedureResult strip_method(const PyValue& self, Args args, unsigned ends) {
  const std::string_view s = self.as_str();
  // No argument strips white space as white_space defines it.
  if (args.empty()) return py_new_str(strip_where(s, ends, white_space));
  const std::string_view chars = ZU_TRY(text_arg(args, 0));
  // Only well-formed code points of the argument enter the set, and an ill-formed character of the
  // text never matches it, so ill-formed bytes are never stripped this way.
  std::vector<char32_t> set;
  for (auto it = code_points(chars).begin(); it != code_points(chars).end(); ++it) {
    if (it.step().valid) set.push_back(*it);
  }
  return py_new_str(strip_where(s, ends, [&](const Utf8Char& c) {
    return c.valid && std::find(set.begin(), set.end(), c.cp) != set.end();
  }));
}

ProcedureResult str_strip(const PyValue& self, Args args) { return strip_method(self, args, kBoth); }
ProcedureResult str_lstrip(const PyValue& self, Args args) { return strip_method(self, args, kLeft); }
ProcedureResult str_rstrip(const PyValue& self, Args args) { return strip_method(self, args, kRight); }

// ---- split, replace --------------------------------------------------------------------------

ProcedureResult str_split(const PyValue& self, Args args) {
  const std::string_view s = self.as_str();
  std::vector<PyValue> pieces;
  // Pieces are runs of non-white-space; the end of the text acts as one more blank that closes the
  // last run. Leading, trailing and repeated blanks give no empty pieces: "  a  b " gives ["a",
  // "b"] and "" gives [].
  if (args.empty()) {
    std::size_t begin = std::string_view::npos;  // start of the current run, if any
    for (std::size_t at = 0; at <= s.size();) {
      const Utf8Char c = utf8_decode(s, at);
      const bool blank = at == s.size() || white_space(c);
      if (blank && begin != std::string_view::npos) {
        pieces.push_back(py_new_str(s.substr(begin, at - begin)));
        begin = std::string_view::npos;
      } else if (!blank && begin == std::string_view::npos) {
        begin = at;
      }
      if (at == s.size()) break;
      at += c.len;
    }
    return py_new_list(std::move(pieces));
  }
  const std::string_view sep = ZU_TRY(text_arg(args, 0));
  // An empty separator gives the items py_to_vec makes of the text, framed by an empty string at
  // each end.
  if (sep.empty()) {
    pieces = ZU_TRY(py_to_vec(self));
    pieces.insert(pieces.begin(), py_new_str(""));
    pieces.push_back(py_new_str(""));
    return py_new_list(std::move(pieces));
  }
  // The piece after the last occurrence is always added: "a,,b" split on "," gives ["a", "", "b"],
  // and "" gives [""].
  std::size_t begin = 0;
  for_each_occurrence(s, sep, [&](std::size_t at) {
    pieces.push_back(py_new_str(s.substr(begin, at - begin)));
    begin = at + sep.size();
  });
  pieces.push_back(py_new_str(s.substr(begin)));
  return py_new_list(std::move(pieces));
}

ProcedureResult str_replace(const PyValue& self, Args args) {
  const std::string_view old = ZU_TRY(text_arg(args, 0));
  const std::string_view with = ZU_TRY(text_arg(args, 1));
  const std::string_view s = self.as_str();
  std::string out;
  // An empty old puts `with` before each character and once at the end, stepping by whole
  // characters: "ab" with "-" gives "-a-b-".
  if (old.empty()) {
    for (std::size_t at = 0; at < s.size();) {
      const std::size_t len = utf8_decode(s, at).len;
      out.append(with).append(s.substr(at, len));
      at += len;
    }
    out.append(with);
    return py_take_str(std::move(out));
  }
  // Occurrences are replaced left to right without overlap: "aaa" with "aa" replaced by "b" gives
  // "ba".
  std::size_t begin = 0;
  for_each_occurrence(s, old, [&](std::size_t at) {
    out.append(s.substr(begin, at - begin)).append(with);
    begin = at + old.size();
  });
  out.append(s.substr(begin));
  return py_take_str(std::move(out));
}

// ---- Padding ---------------------------------------------------------------------------------

ProcedureResult str_zfill(const PyValue& self, Args args) {
  if (args.empty()) return PyError::type(msg(Msg::ZfillNeedsArgument));
  const std::int64_t width = ZU_TRY(py_to_i64(args[0]));
  const std::string_view s = self.as_str();
  const auto n = static_cast<std::int64_t>(utf8_count(s));
  // A width at or below the character count, negative widths included, returns the text unchanged,
  // so pad below is positive.
  if (width <= n) return py_new_str(s);
  const auto pad = static_cast<std::uint64_t>(width - n);
  std::string out;
  reserve_text(out, s.size(), pad, 1);
  std::string_view rest = s;
  // A leading sign stays in front of the zeros: "-42" to width 5 gives pad 2 and "-0042".
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    out += s[0];
    rest.remove_prefix(1);
  }
  out.append(pad, '0');
  out.append(rest);
  return py_take_str(std::move(out));
}

enum class Justify { Left, Right, Center };

ProcedureResult justify(const PyValue& self, Args args, Justify how) {
  if (args.empty()) return PyError::type(msg(Msg::WidthNeedsArgument));
  const std::int64_t width = ZU_TRY(py_to_i64(args[0]));
  // The fill is the first character of the second argument; a missing or empty one is a space.
  std::string fill = " ";
  if (args.size() >= 2) {
    const std::string_view given = ZU_TRY(text_arg(args, 1));
    if (!given.empty()) {
      // Only the first character of the fill argument is used: "xy" fills with "x".
      const Utf8Char c = utf8_decode(given, 0);
      fill.clear();
      utf8_append(fill, c.cp);  // an ill-formed first step fills with U+FFFD
    }
  }
  const std::string_view s = self.as_str();
  const auto n = static_cast<std::int64_t>(utf8_count(s));
  if (width <= n) return py_new_str(s);
  const auto pad = static_cast<std::uint64_t>(width - n);
  std::uint64_t left = 0;
  switch (how) {
    case Justify::Left: left = 0; break;
    case Justify::Right: left = pad; break;
    // An odd pad puts its extra character on the left only when width is odd too: "ab" to width 5
    // has pad 3, left 2, right 1; "abc" to width 6 has pad 3, left 1, right 2.
    case Justify::Center: left = pad / 2 + (pad & static_cast<std::uint64_t>(width) & 1); break;
  }
  std::string out;
  // The unit is the fill's byte length, since a non-ASCII fill takes more than one byte per
  // character.
  reserve_text(out, s.size(), pad, fill.size());
  append_times(out, fill, left);
  out.append(s);
  append_times(out, fill, pad - left);
  return py_take_str(std::move(out));
}

ProcedureResult str_ljust(const PyValue& self, Args args) { return justify(self, args, Justify::Left); }
ProcedureResult str_rjust(const PyValue& self, Args args) { return justify(self, args, Justify::Right); }
ProcedureResult str_center(const PyValue& self, Args args) {
  return justify(self, args, Justify::Center);
}

// ---- Predicates ------------------------------------------------------------------------------

template <class Pred>
bool all_chars(std::string_view s, Pred pred) {
  // True for an empty text, so predicates that must be False on "" check emptiness themselves.
  for (auto it = code_points(s).begin(); it != code_points(s).end(); ++it) {
    if (!pred(it.step())) return false;
  }
  return true;
}

ProcedureResult str_isdigit(const PyValue& self, Args) {
  const std::string_view s = self.as_str();
  // Only ASCII 0 to 9 count as digits here.
  return bool_result(!s.empty() && all_chars(s, [](const Utf8Char& c) {
    return c.cp >= U'0' && c.cp <= U'9';
  }));
}

ProcedureResult str_isascii(const PyValue& self, Args) {
  const std::string_view s = self.as_str();
  // Checks bytes, not characters: any byte from 0x80 makes the text non-ASCII, and "" gives True.
  return bool_result(std::all_of(s.begin(), s.end(), [](char b) {
    return static_cast<unsigned char>(b) < 0x80;
  }));
}

ProcedureResult str_isalpha(const PyValue& self, Args) {
  const std::string_view s = self.as_str();
  return bool_result(!s.empty() && all_chars(s, [](const Utf8Char& c) {
    // An ill-formed character makes the answer False.
    return c.valid && is_alphabetic(c.cp);
  }));
}

// At least one Alphabetic character and none with the property `against`.
template <bool (*Against)(char32_t)>
ProcedureResult cased_only(const PyValue& self) {
  // Ill-formed characters neither break nor satisfy the test. For isupper, "ABC1" is True
  // (Alphabetic "A", no lowercase) and "123" is False (nothing Alphabetic).
  bool alphabetic = false;
  const bool none_against = all_chars(self.as_str(), [&](const Utf8Char& c) {
    if (!c.valid) return true;
    alphabetic = alphabetic || is_alphabetic(c.cp);
    return !Against(c.cp);
  });
  return bool_result(alphabetic && none_against);
}

// isupper forbids lowercase characters, and islower forbids uppercase ones.
ProcedureResult str_isupper(const PyValue& self, Args) { return cased_only<is_lowercase>(self); }
ProcedureResult str_islower(const PyValue& self, Args) { return cased_only<is_uppercase>(self); }

ProcedureResult str_isspace(const PyValue& self, Args) {
  const std::string_view s = self.as_str();
  // An empty text is not space, though every character of it passes all_chars.
  return bool_result(!s.empty() && all_chars(s, white_space));
}

// ---- Registration ----------------------------------------------------------------------------

constexpr MethodRow kStrMethods[] = {
    {"join", str_join},       {"find", str_find},       {"index", str_index},
    {"count", str_count},     {"upper", str_upper},     {"lower", str_lower},
    {"title", str_title},     {"strip", str_strip},     {"lstrip", str_lstrip},
    {"rstrip", str_rstrip},   {"split", str_split},     {"replace", str_replace},
    {"zfill", str_zfill},     {"ljust", str_ljust},     {"rjust", str_rjust},
    {"center", str_center},   {"isdigit", str_isdigit}, {"isascii", str_isascii},
    {"isalpha", str_isalpha}, {"isupper", str_isupper}, {"islower", str_islower},
    {"isspace", str_isspace},
};
// Adding or removing a row of the table must change this count too.
static_assert(std::size(kStrMethods) == 22, "the 22 methods of a Str");

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const MethodRow> str_methods() { return kStrMethods; }

}  // namespace zu
