// Rewriting Python patterns for the engine and expanding replacement templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/re_syntax.h"

namespace {

using zu::ErrKind;

// The text, or, when `fails`, an Other error with exactly that message.
void expect_text(const zu::Result<std::string>& r, const char* expected, bool fails) {
  if (fails) {
    ASSERT_FALSE(r.ok()) << *r;
    EXPECT_EQ(r.error().kind, ErrKind::Other);
    EXPECT_EQ(r.error().message, expected);
  } else {
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, expected);
  }
}

struct RewriteCase {
  const char* pattern;
  const char* expected;  // rewritten text, or the whole error message when `fails`
  bool fails = false;
};

TEST(RewritePyPattern, Table) {
  const RewriteCase cases[] = {
      // "$" already means Python's "$" to the engine (also under an inline (?m)).
      {"a$", "a$"},
      {"[$]\\$", "[$]\\$"},
      // Python's \Z is the very end of the text; inside a class it is copied.
      {"a\\Z", "a\\z"},
      {"[\\Z]", "[\\Z]"},
      // Python's \v is only the vertical tab, inside a class too.
      {"a\\vb", "a\\x{0b}b"},
      {"[\\v ]", "[\\x{0b} ]"},
      // A "]" first in a class is a member; "[" inside a class is literal.
      {"[]a]", "[\\]a]"},
      {"[^]a]", "[^\\]a]"},
      {"[a[b]", "[a\\[b]"},
      {"[[:digit:]]", "[\\[:digit:]]"},
      // Escaped brackets and braces neither open a class nor count as repeats.
      {"\\[a]", "\\[a]"},
      {"\\{2}", "\\{2\\}"},
      {"\\\\", "\\\\"},
      // Counted repeats are kept; "{,n}" gets its lower bound.
      {"a{3}", "a{3}"},
      {"a{2,}", "a{2,}"},
      {"a{2,5}?", "a{2,5}?"},
      {"a{,5}", "a{0,5}"},
      // Anything else in braces is literal text, scanned on after the "{".
      {"a{}", "a\\{\\}"},
      {"a{,}", "a\\{,\\}"},
      {"a{x}", "a\\{x\\}"},
      {"a{1,2,3}", "a\\{1,2,3\\}"},
      {"a{ 2}", "a\\{ 2\\}"},
      {"a{", "a\\{"},
      {"a}", "a\\}"},
      {"a{{2}", "a\\{{2}"},
      {"[{]}", "[{]\\}"},
      // Multi-byte characters pass through whole, escaped or not.
      {"é{2}\\é[é[]", "é{2}\\é[é\\[]"},
      {"(?P<n>a)(?P=n)(?<=x)", "(?P<n>a)(?P=n)(?<=x)"},
      // A lone backslash at the end.
      {"a\\", "re.error: bad escape (end of pattern)", true},
      {"[a\\", "re.error: bad escape (end of pattern)", true},
      {"\\\\\\", "re.error: bad escape (end of pattern)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    expect_text(zu::rewrite_py_pattern(c.pattern), c.expected, c.fails);
  }
}

// A match of "(?P<word>[a-z]+)-(?P<num>\d+)(x)?" over "ab-12": group 3 took no part.
struct TemplateFixture {
  std::string subject = "ab-12";
  std::vector<zu::MatchSpan> spans = {{true, 0, 5}, {true, 0, 2}, {true, 3, 5}, {false, 0, 0}};
  std::vector<zu::GroupName> names = {{"word", 1}, {"num", 2}};
  zu::MatchGroups groups() const { return {subject, spans, names}; }
};

struct TemplateCase {
  const char* tmpl;
  const char* expected;  // expansion, or the whole error message when `fails`
  bool fails = false;
};

TEST(ExpandTemplate, Table) {
  const TemplateCase cases[] = {
      {"\\1*\\2", "ab*12"},
      {"\\0|\\g<0>", "ab-12|ab-12"},
      {"\\g<+1>\\g<01>", "abab"},
      {"\\g<num>:\\g<word>", "12:ab"},
      {"[\\3][\\g<3>]", "[][]"},
      {"\\a\\f\\n\\r\\t\\v\\\\", "\a\f\n\r\t\v\\"},
      {"x\\", "x\\"},
      {"\\&\\.\\ \\é", "\\&\\.\\ \\é"},
      {"é\\1é", "éabé"},
      // Two digits make one group number.
      {"\\12", "re.error: invalid group reference 12", true},
      {"\\4", "re.error: invalid group reference 4", true},
      {"\\g<+04>", "re.error: invalid group reference 4", true},
      {"\\g<-1>", "re.error: unknown group name '-1'", true},
      {"\\g<x>", "re.error: unknown group name 'x'", true},
      {"\\g<>", "re.error: unknown group name ''", true},
      {"\\g<99999999999999999999>", "re.error: unknown group name '99999999999999999999'", true},
      {"\\g<1", "re.error: missing >", true},
      {"a\\g", "re.error: missing >", true},
      {"\\g>", "re.error: missing <", true},
      {"\\gx>", "re.error: missing <", true},
      {"\\b", "re.error: bad escape \\b", true},
      {"\\x41", "re.error: bad escape \\x", true},
      {"ok\\1\\Q", "re.error: bad escape \\Q", true},
  };
  TemplateFixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    expect_text(zu::expand_template(c.tmpl, f.groups()), c.expected, c.fails);
  }
}

}  // namespace
