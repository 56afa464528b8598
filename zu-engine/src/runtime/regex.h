// The re module: compiled patterns (PyPattern) and match records (PyMatch), the payloads of
// Regex and Match values, and the operations of Python's Pattern and Match objects on them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/heap.h"
#include "runtime/pcre.h"
#include "runtime/value.h"

namespace zu {

// Immutable after construction. The four programs are the rewritten pattern as found anywhere
// (search), anchored at the start (match), spanning the whole text (fullmatch), and reaching
// the end of the text from wherever it starts (tail, for fullmatch from a position).
class PyPattern final : public HeapObject {
 public:
  RegexProgram search_program;
  RegexProgram match_program;
  RegexProgram fullmatch_program;
  RegexProgram tail_program;
  std::string text;                // the pattern exactly as given; its repr shows it
  std::vector<GroupName> names;    // named groups in group order
  std::uint64_t flags = 0;
  std::uint64_t group_count = 0;   // capture groups, group 0 not counted
};

// Immutable after construction.
class PyMatch final : public HeapObject {
 public:
  std::vector<MatchSpan> spans;   // group 0 first
  std::vector<GroupName> names;
  Ref<const PyStr> subject;       // shared with the Str that was searched
};

// Python's flag bits that compile_pattern accepts.
inline constexpr std::uint64_t kReIgnoreCase = 2;
inline constexpr std::uint64_t kReMultiline = 8;
inline constexpr std::uint64_t kReDotAll = 16;
inline constexpr std::uint64_t kReVerbose = 64;

// Compiles a pattern in Python's syntax through the thread's cache: the same text and flags
// give the same shared PyPattern for the life of the thread. A failure is cached nowhere.
// Errors: Unsupported "re flags {}" for other flag bits; Other "re.error: {}" from the rewrite
// or with the engine's description.
Result<Ref<PyPattern>> compile_pattern(std::string_view pattern, std::uint64_t flags = 0);

// Pattern.match, .search or .fullmatch (method) of a Str subject from character position pos
// (clamped to the text): a Match value, None, or the engine's failure.
ProcedureResult pattern_match(const PyPattern& pattern, std::string_view method,
                              const PyValue& subject, std::int64_t pos);

// The methods of a Match value: group, groups, start, end, span; Unsupported "Match.{}" else.
ProcedureResult match_method(const PyMatch& match, std::string_view name,
                             std::span<const PyValue> args);

// One group by number (Int) or name (Str): its text, None when it took no part; an Index
// error for a group that does not exist or a designator of another kind.
ProcedureResult match_group(const PyMatch& match, const PyValue& group);

// Every successive match of the pattern over the text (an empty match right after the
// previous match is skipped), or the engine's failure.
Result<std::vector<MatchSpans>> re_captures_all(const PyPattern& pattern, std::string_view subject);

// Pattern.split: at most maxsplit splits when it is above 0; groups' texts (None for a group
// that took no part) go between the pieces.
ProcedureResult re_split(const PyPattern& pattern, std::string_view subject, std::int64_t maxsplit);

// Pattern.findall from character position pos: texts, group 1's texts, or Tuples of groups.
ProcedureResult re_findall(const PyPattern& pattern, std::string_view subject, std::int64_t pos);

// Pattern.sub with a replacement template (Str) or a Function called with each Match; every
// match is replaced.
ProcedureResult re_sub(const PyPattern& pattern, const PyValue& repl, const PyValue& subject);

// The methods of a Regex value: match, search, split, findall, sub, with their argument
// checks; Unsupported "re.{}" for any other name.
ProcedureResult regex_method(const PyPattern& pattern, std::string_view name,
                             std::span<const PyValue> args);

// Byte offset of character index `index` of the text, the index clamped to 0 .. characters.
std::size_t char_range_to_bytes(std::string_view text, std::int64_t index);

// The groups of a match as template expansion reads them.
inline MatchGroups match_groups(const PyMatch& m) {
  return {m.subject ? m.subject->view() : std::string_view(), m.spans, m.names};
}

}  // namespace zu
