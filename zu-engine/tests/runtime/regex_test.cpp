// The re module on runtime values: compilation through the cache, match/search/fullmatch,
// Match methods, split, findall, sub and the Regex methods' argument checks. Expected texts are
// CPython 3.11's reprs except where noted as this runtime's own rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/regex.h"
#include "runtime/repr.h"

namespace {

using zu::ErrKind;
using zu::PyValue;

// On failure this records a non-fatal test failure and returns an empty Ref. Callers that check it
// use ASSERT_TRUE(p).
zu::Ref<zu::PyPattern> compiled(const std::string& pattern) {
  auto r = zu::compile_pattern(pattern);
  EXPECT_TRUE(r.ok()) << pattern << ": " << r.error().message;
  return r.ok() ? *r : zu::Ref<zu::PyPattern>();
}

// The repr of a result, or "Kind: message" for an error.
std::string shown(const zu::ProcedureResult& r) {
  // Unlike outcome_text, this always appends ": ", so an error with an empty message shows as
  // "Index: ".
  if (r.ok()) return zu::py_repr(*r);
  return std::string(zu::err_kind_name(r.error().kind)) + ": " + r.error().message;
}

PyValue str(const char* s) { return zu::py_new_str(s); }
PyValue num(std::int64_t i) { return PyValue::from_int(i); }

// Two compilations of the same text return the same object, shown by equal pointers. A failing
// text compiled twice gives the same Other error both times.
TEST(Regex, CompileIsCachedPerThreadAndFailuresAreNot) {
  auto a = zu::compile_pattern("a\\d+");
  auto b = zu::compile_pattern("a\\d+");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->get(), b->get());
  EXPECT_EQ((*a)->group_count, 0u);

  for (int i = 0; i < 2; ++i) {
    auto bad = zu::compile_pattern("(a");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().kind, ErrKind::Other);
    EXPECT_EQ(bad.error().message, "re.error: missing closing parenthesis");
  }
  auto trailing = zu::compile_pattern("a\\");
  ASSERT_FALSE(trailing.ok());
  EXPECT_EQ(trailing.error().message, "re.error: bad escape (end of pattern)");
}

// Flag value 1 is refused as Unsupported with the text "re flags 1".
TEST(Regex, Flags) {
  auto odd = zu::compile_pattern("a", 1);
  ASSERT_FALSE(odd.ok());
  EXPECT_EQ(odd.error().kind, ErrKind::Unsupported);
  EXPECT_EQ(odd.error().message, "re flags 1");

  // The same text under other flags is another pattern.
  auto plain = zu::compile_pattern("^b$");
  // Under IGNORECASE|MULTILINE, "^b$" matches "B" on the middle line at span (2, 3), while the
  // plain pattern finds nothing in "a\nB\nc".
  auto folded = zu::compile_pattern("^b$", zu::kReIgnoreCase | zu::kReMultiline);
  ASSERT_TRUE(plain.ok() && folded.ok());
  EXPECT_NE(plain->get(), folded->get());
  EXPECT_EQ(shown(zu::pattern_match(**plain, "search", str("a\nB\nc"), 0)), "None");
  EXPECT_EQ(shown(zu::pattern_match(**folded, "search", str("a\nB\nc"), 0)),
            "<re.Match object; span=(2, 3), match='B'>");
}

struct MatchCase {
  const char* pattern;
  const char* method;
  const char* subject;
  std::int64_t pos;
  const char* expected;
};

// The method is chosen by name, and pos is a character position clamped into [0, length].
TEST(Regex, PatternMatch) {
  const MatchCase cases[] = {
      {"a\\d+", "match", "xa1", 0, "None"},
      {"a\\d+", "search", "xa1", 0, "<re.Match object; span=(1, 3), match='a1'>"},
      {"a\\d", "fullmatch", "a1", 0, "<re.Match object; span=(0, 2), match='a1'>"},
      {"a", "fullmatch", "ab", 0, "None"},
      // From a position, match and fullmatch must begin exactly there.
      {"ab", "match", "xxab", 2, "<re.Match object; span=(2, 4), match='ab'>"},
      {"ab", "match", "xxcab", 2, "None"},
      {"b", "fullmatch", "ab", 1, "<re.Match object; span=(1, 2), match='b'>"},
      {"b", "fullmatch", "abb", 1, "None"},
      {"(?<=a)b", "match", "ab", 1, "<re.Match object; span=(1, 2), match='b'>"},
      // Positions are characters, clamped to the text.
      {"x*", "search", "abc", 10, "<re.Match object; span=(3, 3), match=''>"},
      {"a", "search", "ab", -3, "<re.Match object; span=(0, 1), match='a'>"},
      {"b", "search", "éb", 0, "<re.Match object; span=(1, 2), match='b'>"},
      {"b", "search", "ébb", 2, "<re.Match object; span=(2, 3), match='b'>"},
      {"(a+)+$", "search", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", 0,
       "Other: re.error: match limit exceeded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.method + " " + c.subject);
    auto p = compiled(c.pattern);
    ASSERT_TRUE(p);
    EXPECT_EQ(shown(zu::pattern_match(*p, c.method, str(c.subject), c.pos)), c.expected);
  }
}

struct MethodCase {
  const char* name;
  std::vector<PyValue> args;
  const char* expected;
};

// "é" is one character, so the match of "abc" in "é abc" spans characters 2..5. Group 2, (\d)?,
// took no part: it yields None, start -1 and span (-1, -1). A bool index is refused with an Index
// error, and a groups() default replaces None.
TEST(Regex, MatchMethods) {
  auto p = compiled("(?P<w>[a-z]+)(\\d)?");
  auto found = zu::pattern_match(*p, "search", str("é abc"), 0);
  ASSERT_TRUE(found.ok() && found->is(zu::Tag::Match));
  const zu::PyMatch& m = found->as_match();
  const MethodCase cases[] = {
      {"group", {}, "'abc'"},
      {"group", {str("w")}, "'abc'"},
      {"group", {num(2)}, "None"},
      {"group", {num(0), num(1), num(2)}, "('abc', 'abc')"},  // only the first two are read
      {"group", {num(3)}, "Index: "},
      {"group", {num(-1)}, "Index: "},
      {"group", {str("x")}, "Index: "},
      {"group", {PyValue::from_bool(true)}, "Index: "},
      {"groups", {}, "('abc', None)"},
      {"groups", {str("-")}, "('abc', '-')"},
      {"start", {}, "2"},
      {"end", {str("w")}, "5"},
      {"span", {num(1)}, "(2, 5)"},
      {"start", {num(2)}, "-1"},
      {"span", {num(2)}, "(-1, -1)"},
      {"span", {num(9)}, "Index: "},
      {"expand", {str("x")}, "Unsupported: Match.expand"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.args.size()));
    EXPECT_EQ(shown(zu::match_method(m, c.name, c.args)), c.expected);
  }

  // A pattern with no groups gives an empty tuple from groups().
  auto bare = zu::pattern_match(*compiled("b"), "search", str("abc"), 0);
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(shown(zu::match_method(bare->as_match(), "groups", {})), "()");
}

struct TextCase {
  const char* pattern;
  const char* subject;
  std::int64_t number;  // maxsplit or pos
  const char* expected;
};

// A capturing separator is kept in the result, and a non-participating one yields None. The number
// is maxsplit: 1 splits once, and -1 gives every split here, the same result as 0.
TEST(Regex, Split) {
  const TextCase cases[] = {
      {"(,)", "a,b", 0, "['a', ',', 'b']"},
      {",|(;)", "a,b", 0, "['a', None, 'b']"},
      {",", "a,b,c", 1, "['a', 'b,c']"},
      {",", "a,b,c", -1, "['a', 'b', 'c']"},
      {"\\s*;\\s*", "1 ; 2;3", 0, "['1', '2', '3']"},
      {"z", "abc", 0, "['abc']"},
      // The runtime skips the empty match right after "x" (CPython 3.11 also splits there).
      {"x*", "axb", 0, "['', 'a', 'b', '']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over " + c.subject);
    EXPECT_EQ(shown(zu::re_split(*compiled(c.pattern), c.subject, c.number)), c.expected);
  }
}

// With one group findall returns that group's text. With several it returns tuples, where a group
// that took no part becomes '' rather than None. The number is a character position, so 1 in "aéb"
// starts at "é".
TEST(Regex, Findall) {
  const TextCase cases[] = {
      {"[a-z]", "a1b", 0, "['a', 'b']"},
      {"([a-z])\\d", "a1b2c", 0, "['a', 'b']"},
      {"([a-z])(\\d)?", "a1b", 0, "[('a', '1'), ('b', '')]"},
      {"\\w", "aéb", 1, "['é', 'b']"},
      // The empty match at the end follows "1": skipped from 0, kept from a position.
      {"\\d*", "a1", 0, "['', '1']"},
      {"\\d*", "a1", 1, "['1', '']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over " + c.subject);
    EXPECT_EQ(shown(zu::re_findall(*compiled(c.pattern), c.subject, c.number)), c.expected);
  }
}

// Template references resolve to group 1 and the group named b. A reference to a missing group 3
// is an Other re.error.
TEST(Regex, SubWithTemplate) {
  auto p = compiled("(a)(?P<b>b)");
  EXPECT_EQ(shown(zu::re_sub(*p, str("\\1*\\g<b>"), str("xaby abz"))), "'xa*by a*bz'");
  EXPECT_EQ(shown(zu::re_sub(*p, str("\\3"), str("ab"))),
            "Other: re.error: invalid group reference 3");
  // Nothing matches: the subject comes back and the replacement is never looked at.
  EXPECT_EQ(shown(zu::re_sub(*p, num(1), str("xyz"))), "'xyz'");
  // The replacement is checked only once a match exists: num(1) passes over "xyz" but is refused
  // over "ab".
  EXPECT_EQ(shown(zu::re_sub(*p, num(1), str("ab"))), "Type: repl must be a str or a function");
}

// The function runs once per match, and start() is in characters. In "é12 x345", "12" starts at 1
// and "345" at 5, giving 'é1 x5' after 2 calls.
TEST(Regex, SubWithFunction) {
  auto p = compiled("\\d+");
  int calls = 0;
  // Each match becomes its character start, so positions after "é" count characters.
  PyValue starts = zu::py_new_function([&](std::span<const PyValue> args) -> zu::ProcedureResult {
    ++calls;
    return zu::match_method(args[0].as_match(), "start", {});
  });
  EXPECT_EQ(shown(zu::re_sub(*p, starts, str("é12 x345"))), "'é1 x5'");
  EXPECT_EQ(calls, 2);

  // An error returned by the replacement function ends re_sub and becomes its result unchanged.
  PyValue failing = zu::py_new_function([](std::span<const PyValue>) -> zu::ProcedureResult {
    return zu::PyError::value("stop");
  });
  EXPECT_EQ(shown(zu::re_sub(*p, failing, str("a1"))), "Value: stop");
}

// Arguments are checked by position. Search's second argument is pos, and true is accepted there
// as 1, so the match is "a2" at (2, 4). For split and findall the number is maxsplit and pos. A
// missing argument gives a Type error naming the method, and fullmatch is Unsupported through this
// entry.
TEST(Regex, RegexMethodArguments) {
  auto p = compiled("a\\d+");
  const MethodCase cases[] = {
      {"match", {str("xa1")}, "None"},
      {"search", {str("xa1")}, "<re.Match object; span=(1, 3), match='a1'>"},
      {"search", {str("a1a2"), PyValue::from_bool(true)},
       "<re.Match object; span=(2, 4), match='a2'>"},
      {"split", {str("xa1ya22"), num(1)}, "['x', 'ya22']"},
      {"findall", {str("a1a2"), num(1)}, "['a2']"},
      {"sub", {str("-"), str("xa1")}, "'x-'"},
      {"match", {}, "Type: match()"},
      {"sub", {str("-")}, "Type: sub()"},
      {"search", {num(1)}, "Type: a str is required"},
      {"sub", {str("-"), num(1)}, "Type: a str is required"},
      {"search", {str("a1"), PyValue::from_float(1.0)}, "Type: an integer is required"},
      {"fullmatch", {str("a1")}, "Unsupported: re.fullmatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.args.size()));
    EXPECT_EQ(shown(zu::regex_method(*p, c.name, c.args)), c.expected);
  }
}

}  // namespace
