// The engine layer: compilation, groups, matching from an offset, successive matches, the
// backtracking limit, and Python's matching semantics on the rewritten patterns.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/pcre.h"
#include "runtime/re_syntax.h"

namespace {

using zu::AdjacentEmpty;
using zu::MatchSpans;

// Spans as "start:end" per group ("-" for a group that took no part), groups joined by ",",
// matches by " ", "none" for no match.
std::string show(const MatchSpans& m) {
  std::string out;
  for (std::size_t g = 0; g < m.size(); ++g) {
    if (g > 0) out += ',';
    out += m[g].took_part ? std::to_string(m[g].start) + ":" + std::to_string(m[g].end) : "-";
  }
  return out;
}

std::string show(const std::vector<MatchSpans>& ms) {
  if (ms.empty()) return "none";
  std::string out;
  for (const auto& m : ms) out += (out.empty() ? "" : " ") + show(m);
  return out;
}

// A Python pattern rewritten and compiled; fails the test when either step fails.
zu::RegexProgram compile_py(const std::string& pattern) {
  auto rewritten = zu::rewrite_py_pattern(pattern);
  EXPECT_TRUE(rewritten.ok()) << pattern;
  if (!rewritten.ok()) return {};
  auto c = zu::compile_regex(*rewritten);
  EXPECT_TRUE(c.ok()) << pattern << ": " << c.error;
  return std::move(c.program);
}

std::string find_all(const std::string& pattern, const std::string& subject, std::size_t start,
                     AdjacentEmpty adjacent) {
  auto p = compile_py(pattern);
  if (!p.valid()) return "(no program)";
  auto r = zu::regex_find_all(p, subject, start, adjacent);
  if (!r.ok()) return r.error().message;
  return show(*r);
}

TEST(Pcre, CompileFailureGivesEngineTextAndOffset) {
  auto c = zu::compile_regex("ab(c");
  ASSERT_FALSE(c.ok());
  EXPECT_EQ(c.error, "missing closing parenthesis");
  EXPECT_EQ(c.error_offset, 4u);
}

TEST(Pcre, SingleByteEscapeIsRefused) {
  // \C could end a match inside a multi-byte character.
  auto c = zu::compile_regex("a\\C");
  ASSERT_FALSE(c.ok());
  EXPECT_FALSE(c.error.empty());
}

TEST(Pcre, GroupCountAndNamesInGroupOrder) {
  auto c = zu::compile_regex("(?P<zeta>x)(y)(?:z)(?P<alpha>w)");
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_EQ(c.program.group_count(), 3u);
  const std::vector<zu::GroupName> expected = {{"zeta", 1}, {"alpha", 3}};
  EXPECT_EQ(c.program.names(), expected);
}

struct FindCase {
  const char* pattern;  // Python syntax
  const char* subject;
  std::size_t start;    // byte offset
  const char* expected;
};

TEST(Pcre, FindFromOffset) {
  const FindCase cases[] = {
      // Look-behind and word boundaries see the text before the offset.
      {"(?<=a)b", "ab", 1, "1:2"},
      {"\\bb", "ab b", 1, "3:4"},
      // \A and ^ stay at the start of the text.
      {"\\Aa", "aa", 1, "none"},
      {"^a", "aa", 1, "none"},
      {"x*", "ab", 2, "2:2"},
      // Groups that took no part, in the middle and at the end.
      {"(a)|(b)", "b", 0, "0:1,-,0:1"},
      {"(a)(b)?(c)?", "a", 0, "0:1,0:1,-,-"},
      {"é(b)", "aéb", 1, "1:4,3:4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto p = compile_py(c.pattern);
    ASSERT_TRUE(p.valid());
    auto r = zu::regex_find(p, c.subject, c.start);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->has_value() ? show(**r) : "none", c.expected);
  }
}

TEST(Pcre, BadSubjectOrOffsetIsAnErrorNotACrash) {
  auto p = compile_py("a");
  const std::string inside = "éa";  // offset 1 falls inside the é
  for (auto [subject, start] : {std::pair<std::string, std::size_t>{inside, 1},
                                {"a\xff", 0},
                                {"ab", 3}}) {
    auto r = zu::regex_find(p, subject, start);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, zu::ErrKind::Other);
    EXPECT_EQ(r.error().message.rfind("re.error: ", 0), 0u) << r.error().message;
  }
}

struct AllCase {
  const char* pattern;
  const char* subject;
  std::size_t start;
  AdjacentEmpty adjacent;
  const char* expected;
};

TEST(Pcre, SuccessiveMatches) {
  const AllCase cases[] = {
      // The empty match at the end follows "1" directly: skipped from 0, kept from 1.
      {"\\d*", "a1", 0, AdjacentEmpty::Skip, "0:0 1:2"},
      {"\\d*", "a1", 1, AdjacentEmpty::Keep, "1:2 2:2"},
      {"x*", "abxd", 0, AdjacentEmpty::Skip, "0:0 1:1 2:3 4:4"},
      {"x*", "abxd", 0, AdjacentEmpty::Keep, "0:0 1:1 2:3 3:3 4:4"},
      // After an empty match the walk moves on by a whole character.
      {"x*", "éa日", 0, AdjacentEmpty::Skip, "0:0 2:2 3:3 6:6"},
      {"a|", "aé", 0, AdjacentEmpty::Skip, "0:1 3:3"},
      {",", "a,b,,c", 0, AdjacentEmpty::Skip, "1:2 3:4 4:5"},
      {"(,)|(;)", "a,b;c", 2, AdjacentEmpty::Keep, "3:4,-,3:4"},
      {"z", "abc", 0, AdjacentEmpty::Skip, "none"},
      {"", "", 0, AdjacentEmpty::Skip, "0:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over " + c.subject);
    EXPECT_EQ(find_all(c.pattern, c.subject, c.start, c.adjacent), c.expected);
  }
}

TEST(Pcre, CatastrophicBacktrackingGivesUpQuickly) {
  auto p = compile_py("(a+)+$");
  const std::string subject = std::string(40, 'a') + "!";
  const std::string expected = "re.error: match limit exceeded";

  auto t0 = std::chrono::steady_clock::now();
  auto one = zu::regex_find(p, subject, 0);
  auto all = zu::regex_find_all(p, subject, 0, AdjacentEmpty::Skip);
  auto elapsed = std::chrono::steady_clock::now() - t0;

  ASSERT_FALSE(one.ok());
  EXPECT_EQ(one.error().kind, zu::ErrKind::Other);
  EXPECT_EQ(one.error().message, expected);
  ASSERT_FALSE(all.ok());
  EXPECT_EQ(all.error().message, expected);
  EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
}

// "%%" is "%", "%{hex}" the character with that code point; everything else is literal.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      auto close = s.find('}', i);
      std::uint32_t cp = std::stoul(s.substr(i + 2, close - i - 2), nullptr, 16);
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
      i = close;
    }
  }
  return out;
}

// Python patterns against CPython 3.11's matches, found with the runtime's walk rule
// (gen_re_cpython311.py lists where the engine departs and why those cases are absent).
TEST(Pcre, MatchesLikeCPython) {
  std::ifstream in(std::string(KESTOV_TEST_DIR) + "/runtime/re_cpython311.tsv");
  ASSERT_TRUE(in) << "re_cpython311.tsv not found";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto t1 = line.find('\t');
    auto t2 = line.find('\t', t1 + 1);
    ASSERT_NE(t2, std::string::npos) << line;
    const std::string pattern = unescape(line.substr(0, t1));
    const std::string subject = unescape(line.substr(t1 + 1, t2 - t1 - 1));
    SCOPED_TRACE(line);
    EXPECT_EQ(find_all(pattern, subject, 0, AdjacentEmpty::Skip), line.substr(t2 + 1));
    ++rows;
  }
  EXPECT_GT(rows, 40);
}

}  // namespace
