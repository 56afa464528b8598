// Unicode case mappings and character properties, answered from ICU's character data.
#include "text/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr char kRootLocale[] = "";
constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char kFinalSigma[] = "\xCF\x82";  // U+03C2

bool all_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

enum class Case { Lower, Upper };

// Appends ICU's full mapping of a well-formed text in the root locale, context rules included.
void append_icu_mapping(std::string& out, std::string_view text, Case which) {
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  const icu::StringPiece src(text.data(), static_cast<int32_t>(text.size()));
  if (which == Case::Lower)
    icu::CaseMap::utf8ToLower(kRootLocale, 0, src, sink, nullptr, status);
  else
    icu::CaseMap::utf8ToUpper(kRootLocale, 0, src, sink, nullptr, status);
  if (U_FAILURE(status)) fatal(std::string("case mapping failed: ") + u_errorName(status));
}

std::string map_text(std::string_view text, Case which) {
  std::string out;
  out.reserve(text.size());
  if (all_ascii(text)) {
    for (char c : text) out.push_back(which == Case::Lower ? ascii_lower(c) : ascii_upper(c));
    return out;
  }
  if (text.size() > static_cast<std::size_t>(INT32_MAX))
    fatal("case mapping of a text beyond 2 GiB");
  if (utf8_valid(text)) {
    append_icu_mapping(out, text, which);
  } else {
    append_icu_mapping(out, utf8_repair(text), which);
  }
  return out;
}

// The mapping of one code point on its own (no neighbours, so no context rule applies).
void append_mapping(std::string& out, char32_t cp, Case which) {
  if (cp < 0x80) {
    const char c = static_cast<char>(cp);
    out.push_back(which == Case::Lower ? ascii_lower(c) : ascii_upper(c));
    return;
  }
  char buf[4];
  append_icu_mapping(out, std::string_view(buf, utf8_encode(cp, buf)), which);
}

// The Final_Sigma context of the Unicode standard (Table 3-17): a cased letter before the sigma
// and none after it, case-ignorable characters skipped on both sides. A character that is both
// case-ignorable and cased (U+0345, modifier letters) is skipped, as the library's own whole-text
// mapping does, so that append_lower_at agrees with to_lower.
bool is_final_sigma(std::string_view text, std::size_t at, std::size_t len) {
  std::size_t p = at;
  bool cased_before = false;
  while (p > 0) {
    p = utf8_prev(text, p);
    const char32_t c = utf8_decode(text, p).cp;
    if (is_case_ignorable(c)) continue;
    cased_before = is_cased(c);
    break;
  }
  if (!cased_before) return false;
  for (Utf8Iterator it(text, at + len), end(text, text.size()); it != end; ++it) {
    if (is_case_ignorable(*it)) continue;
    return !is_cased(*it);
  }
  return true;
}

bool has_property(char32_t cp, UProperty which) {
  return cp <= kMaxCodePoint && u_hasBinaryProperty(static_cast<UChar32>(cp), which);
}

std::uint32_t category_mask(char32_t cp) {
  if (cp > kMaxCodePoint) return U_GC_CN_MASK;
  return U_GET_GC_MASK(static_cast<UChar32>(cp));
}

int numeric_type(char32_t cp) {
  if (cp > kMaxCodePoint) return U_NT_NONE;
  return u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_NUMERIC_TYPE);
}

}  // namespace

std::string to_lower(std::string_view text) { return map_text(text, Case::Lower); }

std::string to_upper(std::string_view text) { return map_text(text, Case::Upper); }

void append_upper(std::string& out, char32_t cp) { append_mapping(out, cp, Case::Upper); }

std::size_t append_lower_at(std::string& out, std::string_view text, std::size_t at) {
  const Utf8Char c = utf8_decode(text, at);
  if (c.len == 0) return text.size();
  if (c.cp == kCapitalSigma && is_final_sigma(text, at, c.len)) out += kFinalSigma;
  else append_mapping(out, c.cp, Case::Lower);
  return at + c.len;
}

bool is_white_space(char32_t cp) { return has_property(cp, UCHAR_WHITE_SPACE); }
bool is_alphabetic(char32_t cp) { return has_property(cp, UCHAR_ALPHABETIC); }
bool is_uppercase(char32_t cp) { return has_property(cp, UCHAR_UPPERCASE); }
bool is_lowercase(char32_t cp) { return has_property(cp, UCHAR_LOWERCASE); }
bool is_cased(char32_t cp) { return has_property(cp, UCHAR_CASED); }
bool is_case_ignorable(char32_t cp) { return has_property(cp, UCHAR_CASE_IGNORABLE); }
bool is_grapheme_extend(char32_t cp) { return has_property(cp, UCHAR_GRAPHEME_EXTEND); }

bool is_letter(char32_t cp) { return (category_mask(cp) & U_GC_L_MASK) != 0; }
bool is_numeric_category(char32_t cp) { return (category_mask(cp) & U_GC_N_MASK) != 0; }
bool is_mark(char32_t cp) { return (category_mask(cp) & U_GC_M_MASK) != 0; }

bool py_isdecimal(char32_t cp) { return numeric_type(cp) == U_NT_DECIMAL; }

bool py_isdigit(char32_t cp) {
  const int t = numeric_type(cp);
  return t == U_NT_DECIMAL || t == U_NT_DIGIT;
}

bool py_isnumeric(char32_t cp) { return numeric_type(cp) != U_NT_NONE; }

bool py_isalpha(char32_t cp) { return is_letter(cp); }

bool py_isalnum(char32_t cp) { return py_isalpha(cp) || py_isnumeric(cp); }

bool py_isspace(char32_t cp) {
  if (cp > kMaxCodePoint) return false;
  if (category_mask(cp) & U_GC_ZS_MASK) return true;
  switch (u_charDirection(static_cast<UChar32>(cp))) {
    case U_BLOCK_SEPARATOR:
    case U_SEGMENT_SEPARATOR:
    case U_WHITE_SPACE_NEUTRAL:
      return true;
    default:
      return false;
  }
}

bool py_isprintable(char32_t cp) {
  return cp == 0x20 || (category_mask(cp) & (U_GC_C_MASK | U_GC_Z_MASK)) == 0;
}

// Trims both ends by whole UTF-8 steps; an ill-formed step is never white space.
std::string_view strip_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Char step = utf8_decode(text, begin);
    if (!step.valid || !is_white_space(step.cp)) break;
    begin += step.len;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t prev = utf8_prev(text, end);
    const Utf8Char step = utf8_decode(text, prev);
    if (!step.valid || !is_white_space(step.cp)) break;
    end = prev;
  }
  return text.substr(begin, end - begin);
}

}  // namespace zu
