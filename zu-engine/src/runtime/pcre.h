// The regular-expression engine behind the runtime's re module: compiled programs as opaque
// handles, the leftmost match from a byte offset with the byte spans of every group, and the
// successive matches of a program over a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zu {

// One group of a match. Offsets are bytes into the subject's UTF-8 text and mean something
// only when the group took part.
struct MatchSpan {
  bool took_part = false;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  friend bool operator==(const MatchSpan&, const MatchSpan&) = default;
};

// The spans of groups 0 .. group count of one match, group 0 (the whole match) first.
using MatchSpans = std::vector<MatchSpan>;

// A named group and its number.
struct GroupName {
  std::string name;
  std::uint64_t group = 0;
  friend bool operator==(const GroupName&, const GroupName&) = default;
};

// The groups of one match read against its subject: what a replacement template needs.
struct MatchGroups {
  std::string_view subject;
  std::span<const MatchSpan> spans;  // group 0 first
  std::span<const GroupName> names;  // in group order

  std::uint64_t group_count() const { return spans.empty() ? 0 : spans.size() - 1; }
  // The text of group g, or nothing when the group took no part or does not exist.
  std::optional<std::string_view> group(std::uint64_t g) const;
};

// A compiled program. Move-only; an empty handle is what a failed compilation leaves.
class RegexProgram {
 public:
  RegexProgram();
  ~RegexProgram();
  RegexProgram(RegexProgram&&) noexcept;
  RegexProgram& operator=(RegexProgram&&) noexcept;

  bool valid() const { return impl_ != nullptr; }
  // Capture groups, group 0 not counted.
  std::uint64_t group_count() const;
  // Every named group in group order.
  const std::vector<GroupName>& names() const;

  struct Impl;

 private:
  friend struct RegexAccess;
  std::unique_ptr<Impl> impl_;
};

// The outcome of a compilation: a program, or the engine's description of why the text is
// not a pattern together with the byte offset into the text where it noticed.
struct CompiledRegex {
  RegexProgram program;
  std::string error;
  std::size_t error_offset = 0;
  bool ok() const { return program.valid(); }
};

// Compiles pattern text in the engine's own dialect (see rewrite_py_pattern for Python's).
// Matching is over UTF-8 text by characters; \d, \w, \s and \b follow Unicode as they do for
// Python's str patterns; "." and "$" treat only "\n" as a line end.
CompiledRegex compile_regex(std::string_view pattern);

// The leftmost match at or after byte offset `start` (which must fall on a character
// boundary); the whole subject stays visible, so look-behind sees the text before `start`.
// Nothing when there is no match; an Other error "re.error: ..." when the engine gives up
// (one million backtracking steps at most) or the subject or offset is not valid.
Result<std::optional<MatchSpans>> regex_find(const RegexProgram& program, std::string_view subject,
                                             std::size_t start);

// How successive matches treat an empty match that begins where the previous taken match
// ended: Skip drops it (the re module's all-matches rule), Keep takes it (findall from a
// position greater than 0).
enum class AdjacentEmpty { Skip, Keep };

// The successive non-overlapping matches from byte offset `start`: after a non-empty match
// the next search starts at its end; after an empty match at e it starts one character past
// e (one byte past the end of the subject), so the walk always advances. The first engine
// failure ends the walk with its error.
Result<std::vector<MatchSpans>> regex_find_all(const RegexProgram& program,
                                               std::string_view subject, std::size_t start,
                                               AdjacentEmpty adjacent);

}  // namespace zu
