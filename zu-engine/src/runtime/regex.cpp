// The re module: the per-thread pattern cache, matching, split, findall, sub, and the methods
// of Regex and Match values.
#include "runtime/regex.h"

#include <charconv>
#include <functional>
#include <unordered_map>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/re_syntax.h"
#include "runtime/repr.h"
#include "text/utf8.h"

namespace zu {

namespace {

// The cache key holds both the text and the flags, so one text compiled with different flags gets
// separate entries; the defaulted equality compares both fields.
struct CacheKey {
  std::string text;
  std::uint64_t flags;
  friend bool operator==(const CacheKey&, const CacheKey&) = default;
};

struct CacheKeyHash {
  std::size_t operator()(const CacheKey& k) const {
    // The flags hash is shifted one bit before the XOR, so a text hash and a flags hash that
    // happen to be equal do not cancel to zero.
    return std::hash<std::string_view>()(k.text) ^ (std::hash<std::uint64_t>()(k.flags) << 1);
  }
};

// Per thread, only growing: patterns come from the system's fixed texts, so it stays small.
using PatternCache = std::unordered_map<CacheKey, Ref<PyPattern>, CacheKeyHash>;

PatternCache& pattern_cache() {
  // Being thread_local, each thread builds its own cache, and a pattern is compiled once per
  // thread that uses it.
  thread_local PatternCache cache;
  return cache;
}

std::string decimal(std::uint64_t n) {
  // 24 bytes is enough for any 64-bit unsigned value, which has at most 20 digits.
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  return std::string(buf, end);
}

Result<RegexProgram> compile_program(const std::string& text) {
  // An engine compile failure becomes an Other error "re.error: ..." that carries the engine's own
  // description.
  CompiledRegex c = compile_regex(text);
  if (!c.ok()) return PyError::other(msg(Msg::ReError, c.error));
  return std::move(c.program);
}

// A new Str with the subject's bytes between two offsets.
PyValue slice_str(std::string_view subject, std::uint64_t start, std::uint64_t end) {
  // Offsets are bytes, not characters, and the caller must pass start <= end within the subject.
  return py_new_str(subject.substr(start, end - start));
}

PyValue build_match(const PyPattern& pattern, MatchSpans spans, const PyValue& subject) {
  auto m = make_ref<PyMatch>();
  m->spans = std::move(spans);
  m->names = pattern.names;
  // The Match keeps a reference to the subject's Str payload, so the subject must be a Str; the
  // group names are copied from the pattern.
  m->subject = Ref<const PyStr>(&subject.as_str_payload());
  return PyValue::from_match(std::move(m));
}

// The group number a designator names, or an Index error.
Result<std::uint64_t> resolve_group(const PyMatch& m, const PyValue& group) {
  // The count excludes group 0. For example, with two groups, group(3) gives index_error(3), while
  // an unknown name or a designator of another kind gives index_error(0).
  const std::uint64_t count = m.spans.empty() ? 0 : m.spans.size() - 1;
  if (group.is(Tag::Str)) {
    for (const GroupName& n : m.names)
      if (n.name == group.as_str()) return n.group;
    return PyError::index_error(0);
  }
  if (group.is(Tag::Int)) {
    const std::int64_t i = group.as_int();
    if (i < 0 || static_cast<std::uint64_t>(i) > count) return PyError::index_error(i);
    return static_cast<std::uint64_t>(i);
  }
  return PyError::index_error(0);
}

// Character index of a group's start or end, -1 when the group took no part.
PyValue group_position(const PyMatch& m, std::uint64_t g, bool end) {
  const MatchSpan& s = m.spans[g];
  if (!s.took_part) return PyValue::from_int(-1);
  const std::string_view subject = m.subject->view();
  // Spans are byte offsets, and utf8_index turns them into character indices. For example, in "éa"
  // a match of "a" covers bytes 2..3 and is reported as 1..2.
  return PyValue::from_int(static_cast<std::int64_t>(utf8_index(subject, end ? s.end : s.start)));
}

const PyValue& arg_or(std::span<const PyValue> args, std::size_t i, const PyValue& fallback) {
  // The result is a reference, so the fallback must outlive its use; callers pass function-local
  // statics.
  return i < args.size() ? args[i] : fallback;
}

Result<std::vector<MatchSpans>> findall_matches(const PyPattern& p, std::string_view subject,
                                                std::size_t start) {
  // From position 0 the shared re_captures_all path is used, which skips an empty match adjacent
  // to the previous one; from a later start such empty matches are kept.
  if (start == 0) return re_captures_all(p, subject);
  return regex_find_all(p.search_program, subject, start, AdjacentEmpty::Keep);
}

}  // namespace

std::size_t char_range_to_bytes(std::string_view text, std::int64_t index) {
  // A negative or zero index maps to byte 0; a larger index is converted by utf8_offset.
  if (index <= 0) return 0;
  return utf8_offset(text, static_cast<std::size_t>(index));
}

Result<Ref<PyPattern>> compile_pattern(std::string_view pattern, std::uint64_t flags) {
  PatternCache& cache = pattern_cache();
  CacheKey key{std::string(pattern), flags};
  // The lookup comes before the flag check, and the entry is only added once all four programs
  // have compiled, so a failure returns early and is retried on every call.
  if (auto hit = cache.find(key); hit != cache.end()) return hit->second;

  // For example, flags 2|8 = 10 give the prefix "(?im)". Any bit outside these four is rejected,
  // with the flags printed in decimal.
  constexpr std::uint64_t kKnown = kReIgnoreCase | kReMultiline | kReDotAll | kReVerbose;
  if (flags & ~kKnown) return PyError::unsupported(msg(Msg::ReFlags, decimal(flags)));
  std::string prefix;
  if (flags & kReIgnoreCase) prefix += 'i';
  if (flags & kReMultiline) prefix += 'm';
  if (flags & kReDotAll) prefix += 's';
  if (flags & kReVerbose) prefix += 'x';
  if (!prefix.empty()) prefix = "(?" + prefix + ")";

  // The body is wrapped in a non-capturing group so that an alternation is anchored as a whole,
  // "\A(?:a|b)" rather than "\Aa|b". Group numbers are unchanged, and the flag prefix stays first,
  // ahead of \A.
  const std::string body = ZU_TRY(rewrite_py_pattern(pattern));
  auto p = make_ref<PyPattern>();
  p->search_program = ZU_TRY(compile_program(prefix + body));
  p->match_program = ZU_TRY(compile_program(prefix + "\\A(?:" + body + ")"));
  p->fullmatch_program = ZU_TRY(compile_program(prefix + "\\A(?:" + body + ")\\z"));
  p->tail_program = ZU_TRY(compile_program(prefix + "(?:" + body + ")\\z"));
  p->text = std::string(pattern);
  // Names and group count are taken from the search program, since all four programs carry the
  // same capture groups.
  p->names = p->search_program.names();
  p->flags = flags;
  p->group_count = p->search_program.group_count();
  cache.emplace(std::move(key), p);
  return Ref<PyPattern>(std::move(p));
}

ProcedureResult pattern_match(const PyPattern& p, std::string_view method, const PyValue& subject,
                              std::int64_t pos) {
  if (!subject.is(Tag::Str)) return PyError::type(msg(Msg::ReStrRequired));
  const std::string_view text = subject.as_str();
  const std::size_t start = char_range_to_bytes(text, pos);
  const bool full = method == "fullmatch";
  const RegexProgram* program = &p.search_program;
  // \A matches only at the very start of the text, so from start > 0 the unanchored search or tail
  // program runs and the check below rejects a match that does not begin at start.
  if (start == 0) {
    if (method == "match") program = &p.match_program;
    if (full) program = &p.fullmatch_program;
  } else if (full) {
    program = &p.tail_program;
  }
  auto found = ZU_TRY(regex_find(*program, text, start));
  if (!found) return PyValue::none();
  // From a position, match and fullmatch must begin exactly there.
  if (start > 0 && method != "search" && (*found)[0].start != start) return PyValue::none();
  return build_match(p, std::move(*found), subject);
}

ProcedureResult match_group(const PyMatch& m, const PyValue& group) {
  const std::uint64_t g = ZU_TRY(resolve_group(m, group));
  // resolve_group has already checked that g indexes spans.
  const MatchSpan& s = m.spans[g];
  if (!s.took_part) return PyValue::none();
  return slice_str(m.subject->view(), s.start, s.end);
}

ProcedureResult match_method(const PyMatch& m, std::string_view name,
                             std::span<const PyValue> args) {
  static const PyValue kZero = PyValue::from_int(0);
  static const PyValue kNone = PyValue::none();
  if (name == "group") {
    // With no arguments this is group 0; with two arguments the result is a Tuple of both groups'
    // texts.
    if (args.empty()) return match_group(m, kZero);
    if (args.size() == 1) return match_group(m, args[0]);
    PyValue first = ZU_TRY(match_group(m, args[0]));
    PyValue second = ZU_TRY(match_group(m, args[1]));
    return py_new_tuple({std::move(first), std::move(second)});
  }
  if (name == "groups") {
    // The optional argument replaces only groups that took no part; group 0 is never included.
    const PyValue& fallback = arg_or(args, 0, kNone);
    std::vector<PyValue> items;
    for (std::size_t g = 1; g < m.spans.size(); ++g) {
      const MatchSpan& s = m.spans[g];
      items.push_back(s.took_part ? slice_str(m.subject->view(), s.start, s.end) : fallback);
    }
    return py_new_tuple(std::move(items));
  }
  if (name == "start" || name == "end" || name == "span") {
    // The group defaults to 0. span is a Tuple of character positions, with -1 for a group that
    // took no part.
    const std::uint64_t g = ZU_TRY(resolve_group(m, arg_or(args, 0, kZero)));
    if (name == "start") return group_position(m, g, false);
    if (name == "end") return group_position(m, g, true);
    return py_new_tuple({group_position(m, g, false), group_position(m, g, true)});
  }
  return PyError::unsupported(msg(Msg::ReMatchMethod, name));
}

Result<std::vector<MatchSpans>> re_captures_all(const PyPattern& p, std::string_view subject) {
  return regex_find_all(p.search_program, subject, 0, AdjacentEmpty::Skip);
}

ProcedureResult re_split(const PyPattern& p, std::string_view subject, std::int64_t maxsplit) {
  // Each match adds the piece before it and then its groups. For example, "(,)" over "a,b" gives
  // ["a", ",", "b"]. A maxsplit of 0 or less means no limit, and the rest after the last used
  // match always comes last.
  const auto matches = ZU_TRY(re_captures_all(p, subject));
  std::vector<PyValue> pieces;
  std::uint64_t from = 0;
  std::int64_t splits = 0;
  for (const MatchSpans& m : matches) {
    if (maxsplit > 0 && splits >= maxsplit) break;
    pieces.push_back(slice_str(subject, from, m[0].start));
    for (std::size_t g = 1; g < m.size(); ++g)
      pieces.push_back(m[g].took_part ? slice_str(subject, m[g].start, m[g].end) : PyValue::none());
    from = m[0].end;
    ++splits;
  }
  pieces.push_back(slice_str(subject, from, subject.size()));
  return py_new_list(std::move(pieces));
}

ProcedureResult re_findall(const PyPattern& p, std::string_view subject, std::int64_t pos) {
  const auto matches = ZU_TRY(findall_matches(p, subject, char_range_to_bytes(subject, pos)));
  auto text_of = [&](const MatchSpan& s) {
    return s.took_part ? slice_str(subject, s.start, s.end) : py_new_str("");
  };
  std::vector<PyValue> items;
  items.reserve(matches.size());
  for (const MatchSpans& m : matches) {
    // Two spans or fewer means zero or one group, so back() is group 0 or group 1. Unlike split, a
    // group that took no part yields "", not None.
    if (m.size() <= 2) {
      items.push_back(text_of(m.back()));  // the whole match, or group 1
      continue;
    }
    std::vector<PyValue> groups;
    for (std::size_t g = 1; g < m.size(); ++g) groups.push_back(text_of(m[g]));
    items.push_back(py_new_tuple(std::move(groups)));
  }
  return py_new_list(std::move(items));
}

ProcedureResult re_sub(const PyPattern& p, const PyValue& repl, const PyValue& subject) {
  if (!subject.is(Tag::Str)) return PyError::type(msg(Msg::ReStrRequired));
  const std::string_view text = subject.as_str();
  auto matches = ZU_TRY(re_captures_all(p, text));
  // With no match, the subject value itself is returned, and this happens before the replacement's
  // kind is checked.
  if (matches.empty()) return subject;
  if (!repl.is(Tag::Str) && !repl.is(Tag::Function)) return PyError::type(msg(Msg::ReReplKind));
  std::string out;
  std::uint64_t from = 0;
  for (MatchSpans& m : matches) {
    // from holds the byte end of the previous match; the text between matches is copied unchanged.
    out.append(text.substr(from, m[0].start - from));
    from = m[0].end;
    if (repl.is(Tag::Str)) {
      const MatchGroups groups{text, m, p.names};
      out += ZU_TRY(expand_template(repl.as_str(), groups));
    } else {
      // m is moved into the Match and not read afterwards.
      const PyValue arg = build_match(p, std::move(m), subject);
      const PyValue result = ZU_TRY(repl.as_function().call(std::span<const PyValue>(&arg, 1)));
      // The function's result goes through py_str, so a non-Str result contributes its repr text;
      // an error raised by the call propagates.
      out += py_str(result);
    }
  }
  out.append(text.substr(from));
  return py_take_str(std::move(out));
}

ProcedureResult regex_method(const PyPattern& p, std::string_view name,
                             std::span<const PyValue> args) {
  const bool is_sub = name == "sub";
  if (!is_sub && name != "match" && name != "search" && name != "split" && name != "findall")
    return PyError::unsupported(msg(Msg::ReMethod, name));
  // sub takes (repl, string), while the others take (string, number); the number is pos for match,
  // search and findall, maxsplit for split, and defaults to 0.
  const std::size_t string_at = is_sub ? 1 : 0;
  if (args.size() <= string_at) return PyError::type(msg(Msg::ReMethodNeedsString, name));
  const PyValue& subject = args[string_at];
  if (!subject.is(Tag::Str)) return PyError::type(msg(Msg::ReStrRequired));
  if (is_sub) return re_sub(p, args[0], subject);
  const std::int64_t number = args.size() > 1 ? ZU_TRY(py_to_i64(args[1])) : 0;
  if (name == "split") return re_split(p, subject.as_str(), number);
  if (name == "findall") return re_findall(p, subject.as_str(), number);
  return pattern_match(p, name, subject, number);
}

}  // namespace zu
