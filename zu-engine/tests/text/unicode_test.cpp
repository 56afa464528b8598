// Case mappings and character tests, checked against CPython 3.11 and the Unicode 15.0 data.
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "tables.h"
#include "text/utf8.h"

namespace zu {
namespace {

using test::parse_hex;
using test::parse_hex_list;
using test::read_table;
using test::show;
using test::utf8_of;

using Predicate = bool (*)(char32_t);

// The str predicates in the column order of the CPython tables.
const std::vector<std::pair<std::string, Predicate>>& py_predicates() {
  // The order matters: the predicate at index k is checked against column 3 + k of
  // unicode_cpython311.tsv, and its name keys both the departures and the codespace ranges.
  static const std::vector<std::pair<std::string, Predicate>> list = {
      {"isalpha", py_isalpha},   {"isdecimal", py_isdecimal},     {"isdigit", py_isdigit},
      {"isnumeric", py_isnumeric}, {"isalnum", py_isalnum},       {"isspace", py_isspace},
      {"isprintable", py_isprintable}, {"isupper", is_uppercase}, {"islower", is_lowercase},
  };
  return list;
}

// One past the largest code point: the length of every per-code-point flag vector and the bound of
// the full scans.
constexpr std::size_t kCodeSpace = kMaxCodePoint + 1;

// Where CPython's Unicode 14.0 answer and our Unicode 15.0 answer differ: the answer to expect.
struct Departures {
  // Keyed first by the mapping or predicate name ("lower", "upper", "isalpha", ...), then by code
  // point; the answer is a hex list for mappings and "1" or "0" for flags.
  std::map<std::string, std::map<char32_t, std::string>> answer;  // what -> code point -> answer

  // Null when either the name or the code point has no entry, so callers fall back to the table
  // field.
  const std::string* find(const std::string& what, char32_t cp) const {
    const auto w = answer.find(what);
    if (w == answer.end()) return nullptr;
    const auto a = w->second.find(cp);
    return a == w->second.end() ? nullptr : &a->second;
  }
};

const Departures& departures() {
  // Built once on first use from rows "name, first, last, answer, reason"; every code point of the
  // inclusive range gets the same answer, and a row without a reason fails the running test.
  static const Departures d = [] {
    Departures out;
    for (const auto& row : read_table("unicode_cpython311_departures.tsv")) {
      EXPECT_FALSE(row.at(4).empty()) << "a departure without a reason";
      for (char32_t c = parse_hex(row.at(1)); c <= parse_hex(row.at(2)); ++c)
        out.answer[row.at(0)][c] = row.at(3);
    }
    return out;
  }();
  return d;
}

// The expected bytes of a case mapping from a table field, a departure taking precedence.
std::string expected_mapping(const std::string& kind, char32_t cp, const std::string& field) {
  // A departure, like the field, is a blank-separated hex list of code points, encoded to UTF-8
  // for the comparison.
  if (const std::string* d = departures().find(kind, cp)) return utf8_of(parse_hex_list(*d));
  return utf8_of(parse_hex_list(field));
}

bool expected_flag(const std::string& predicate, char32_t cp, const std::string& field) {
  // Only the text "1" means true, in a departure as in the field.
  if (const std::string* d = departures().find(predicate, cp)) return *d == "1";
  return field == "1";
}

TEST(Unicode, HardCharactersMatchCPython) {
  // Each row holds the code point, its lower and upper mappings, one flag per predicate in
  // py_predicates order, and a note in the last column that only the trace uses.
  for (const auto& row : read_table("unicode_cpython311.tsv")) {
    const char32_t cp = parse_hex(row.at(0));
    SCOPED_TRACE(row.at(0) + " " + row.back());
    const std::string text = utf8_of({cp});
    const std::string lower = expected_mapping("lower", cp, row.at(1));
    const std::string upper = expected_mapping("upper", cp, row.at(2));
    EXPECT_EQ(show(to_lower(text)), show(lower));
    EXPECT_EQ(show(to_upper(text)), show(upper));
    std::string one;
    // For a text of one code point, append_lower_at returns the offset after it, which is the
    // whole size.
    EXPECT_EQ(append_lower_at(one, text, 0), text.size());
    EXPECT_EQ(show(one), show(lower));
    one.clear();
    // append_upper maps one code point without context and must agree with to_upper on it.
    append_upper(one, cp);
    EXPECT_EQ(show(one), show(upper));
    for (std::size_t k = 0; k < py_predicates().size(); ++k) {
      const auto& [name, pred] = py_predicates()[k];
      EXPECT_EQ(pred(cp), expected_flag(name, cp, row.at(3 + k))) << name;
    }
  }
}

TEST(Unicode, TextCaseMappingsMatchCPython) {
  for (const auto& row : read_table("casing_cpython311.tsv")) {
    // Rows hold whole texts, so context-dependent mappings such as the final sigma are tested; no
    // departures apply to this table.
    const std::string text = utf8_of(parse_hex_list(row.at(0)));
    SCOPED_TRACE(show(text));
    const std::string lower = utf8_of(parse_hex_list(row.at(1)));
    const std::string upper = utf8_of(parse_hex_list(row.at(2)));
    EXPECT_EQ(show(to_lower(text)), show(lower));
    EXPECT_EQ(show(to_upper(text)), show(upper));

    // Lowering step by step, with the whole text as context, gives the same bytes; so does
    // upper-casing code point by code point.
    std::string piecewise;
    // append_lower_at returns the offset after the code point it lowered, so the loop moves
    // through the text one code point at a time.
    for (std::size_t at = 0; at < text.size();) at = append_lower_at(piecewise, text, at);
    EXPECT_EQ(show(piecewise), show(lower));
    piecewise.clear();
    for (char32_t c : code_points(text)) append_upper(piecewise, c);
    EXPECT_EQ(show(piecewise), show(upper));
  }
}

// The lowering of one word of a text judges the final sigma by its neighbours in the whole text,
// as a title-casing caller needs when it lowers the rest of each word separately.
TEST(Unicode, LowerAtSeesTheWholeText) {
  // Byte offsets: Α at 0, Σ at 2, the space at 4, Σ at 5 and Α at 7, nine bytes in all.
  const std::string text = "\xCE\x91\xCE\xA3 \xCE\xA3\xCE\x91";  // "ΑΣ ΣΑ"
  std::string out;
  // Lowering the Σ at offset 2 returns 4, the offset after its two bytes.
  EXPECT_EQ(append_lower_at(out, text, 2), 4u);
  EXPECT_EQ(out, "\xCF\x82");  // ς: a cased letter before, a space after
  out.clear();
  EXPECT_EQ(append_lower_at(out, text, 5), 7u);
  EXPECT_EQ(out, "\xCF\x83");  // σ: nothing cased before it
  out.clear();
  // At or past the end nothing is appended and the returned offset is clamped to the size.
  EXPECT_EQ(append_lower_at(out, text, text.size()), text.size());
  EXPECT_EQ(append_lower_at(out, text, text.size() + 4), text.size());
  EXPECT_EQ(out, "");
}

// Ill-formed input never leaks into the output: each ill-formed step becomes U+FFFD, and the
// replacement counts as an uncased neighbour for the final sigma.
TEST(Unicode, IllFormedInputMapsToReplacementCharacters) {
  struct Case {
    std::string text, lower, upper;
  };
  // Each ill-formed step becomes one U+FFFD: the lone byte FF; a truncated lead byte C3; a
  // truncated three-byte sequence after Σ, whose final form ς shows that the replacement is not
  // cased; a stray continuation byte between Α and Σ, after which Σ has no cased letter before it
  // and stays σ; and the encoded surrogate ED A0 80, three replacements, before ß, which
  // upper-cases to SS.
  const Case cases[] = {
      {"A\xFF" "b", "a\xEF\xBF\xBD" "b", "A\xEF\xBF\xBD" "B"},
      {"\xC3", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"\xCE\x91\xCE\xA3\xE2\x82", "\xCE\xB1\xCF\x82\xEF\xBF\xBD", "\xCE\x91\xCE\xA3\xEF\xBF\xBD"},
      {"\xCE\x91\x80\xCE\xA3", "\xCE\xB1\xEF\xBF\xBD\xCF\x83", "\xCE\x91\xEF\xBF\xBD\xCE\xA3"},
      {"\xED\xA0\x80\xC3\x9F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xC3\x9F",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDSS"},
  };
  for (const Case& c : cases) {
    // The trace uses the repaired text and not the ill-formed input.
    SCOPED_TRACE(show(utf8_repair(c.text)));
    EXPECT_EQ(show(to_lower(c.text)), show(c.lower));
    EXPECT_EQ(show(to_upper(c.text)), show(c.upper));
    std::string piecewise;
    for (std::size_t at = 0; at < c.text.size();) at = append_lower_at(piecewise, c.text, at);
    EXPECT_EQ(show(piecewise), show(c.lower));
  }
}

TEST(Unicode, ValuesOutsideTheCodeSpaceHaveNoProperty) {
  const std::vector<std::pair<std::string, Predicate>> others = {
      {"White_Space", is_white_space}, {"Alphabetic", is_alphabetic}, {"Cased", is_cased},
      {"Case_Ignorable", is_case_ignorable}, {"Grapheme_Extend", is_grapheme_extend},
      {"Letter", is_letter}, {"Number", is_numeric_category}, {"Mark", is_mark}};
  // Values just past the code space and the largest 32-bit values: every predicate is false and
  // append_upper writes U+FFFD.
  for (char32_t cp : {char32_t{0x110000}, char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}}) {
    for (const auto& [name, pred] : py_predicates()) EXPECT_FALSE(pred(cp)) << name;
    for (const auto& [name, pred] : others) EXPECT_FALSE(pred(cp)) << name;
    std::string out;
    append_upper(out, cp);
    EXPECT_EQ(out, "\xEF\xBF\xBD");
  }
}

// Inclusive ranges of a table as one flag per code point.
std::unordered_map<std::string, std::vector<bool>> range_flags(const std::string& table) {
  std::unordered_map<std::string, std::vector<bool>> out;
  for (const auto& row : read_table(table)) {
    // Keeps three-column rows "name, first, last" and skips the "lower" and "upper" mapping rows,
    // which also have three columns in the codespace table; each name gets one flag per code
    // point, set over its inclusive ranges.
    if (row.size() != 3 || row.at(0) == "lower" || row.at(0) == "upper") continue;
    auto& flags = out[row.at(0)];
    flags.resize(kCodeSpace);
    for (char32_t c = parse_hex(row.at(1)); c <= parse_hex(row.at(2)); ++c) flags[c] = true;
  }
  return out;
}

TEST(Unicode, PredicatesMatchCPythonOnEveryCodePoint) {
  auto flags = range_flags("codespace_cpython311.tsv");
  for (const auto& [name, pred] : py_predicates()) {
    // A predicate the table never names gets an empty vector here, resized to all false, so it is
    // expected false everywhere unless a departure says otherwise.
    std::vector<bool>& expected = flags[name];
    expected.resize(kCodeSpace);
    int mismatches = 0;
    for (char32_t cp = 0; cp < kCodeSpace; ++cp) {
      const bool want = expected_flag(name, cp, expected[cp] ? "1" : "0");
      // Only the first five mismatches are reported one by one; the count covers all of them.
      if (pred(cp) != want && ++mismatches <= 5)
        ADD_FAILURE() << name << " of U+" << std::hex << static_cast<unsigned>(cp)
                      << " should be " << want;
    }
    EXPECT_EQ(mismatches, 0) << name;
  }
}

TEST(Unicode, CaseMappingsMatchCPythonOnEveryCodePoint) {
  // Index 0 holds lower mappings and index 1 upper, chosen by the boolean row.at(0) == "upper"; a
  // code point absent from its map maps to itself.
  std::unordered_map<char32_t, std::string> mapped[2];  // lower, upper; absent: unchanged
  for (const auto& row : read_table("codespace_cpython311.tsv")) {
    if (row.at(0) == "lower" || row.at(0) == "upper")
      mapped[row.at(0) == "upper"][parse_hex(row.at(1))] = row.at(2);
  }
  // A table read as nearly empty would turn almost every expected mapping into the identity, so
  // each map must hold more than a thousand entries.
  ASSERT_GT(mapped[0].size(), 1000u);
  ASSERT_GT(mapped[1].size(), 1000u);
  int mismatches = 0;
  for (char32_t cp = 0; cp < kCodeSpace; ++cp) {
    // Only code points for which is_scalar_value holds are encoded and compared.
    if (!is_scalar_value(cp)) continue;
    const std::string text = utf8_of({cp});
    for (int k = 0; k < 2; ++k) {
      const std::string kind = k == 0 ? "lower" : "upper";
      const auto m = mapped[k].find(cp);
      std::string want = m == mapped[k].end() ? text : utf8_of(parse_hex_list(m->second));
      // A departure replaces the CPython answer for that code point.
      if (const std::string* d = departures().find(kind, cp)) want = utf8_of(parse_hex_list(*d));
      const std::string got = k == 0 ? to_lower(text) : to_upper(text);
      if (got != want && ++mismatches <= 5)
        ADD_FAILURE() << kind << " of " << show(text) << ": " << show(got) << ", want "
                      << show(want);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Unicode, PropertiesMatchUnicode15OnEveryCodePoint) {
  const std::vector<std::pair<std::string, Predicate>> properties = {
      {"White_Space", is_white_space},       {"Alphabetic", is_alphabetic},
      {"Uppercase", is_uppercase},           {"Lowercase", is_lowercase},
      {"Cased", is_cased},                   {"Case_Ignorable", is_case_ignorable},
      {"Grapheme_Extend", is_grapheme_extend}, {"Letter", is_letter},
      {"Number", is_numeric_category},       {"Mark", is_mark},
  };
  auto flags = range_flags("properties_ucd15.tsv");
  // The table must name exactly as many properties as are listed, and flags.at throws for a listed
  // property it lacks.
  ASSERT_EQ(flags.size(), properties.size());
  for (const auto& [name, pred] : properties) {
    const std::vector<bool>& expected = flags.at(name);
    int mismatches = 0;
    for (char32_t cp = 0; cp < kCodeSpace; ++cp) {
      // No departures apply here: every property must match the Unicode 15.0 ranges exactly.
      if (pred(cp) != expected[cp] && ++mismatches <= 5)
        ADD_FAILURE() << name << " of U+" << std::hex << static_cast<unsigned>(cp)
                      << " should be " << expected[cp];
    }
    EXPECT_EQ(mismatches, 0) << name;
  }
}

}  // namespace
}  // namespace zu
