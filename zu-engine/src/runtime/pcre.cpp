// The regular-expression engine layer over PCRE2 (8-bit code units, UTF-8 text).
#include "runtime/pcre.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

#include "base/fatal.h"
#include "runtime/messages.h"
#include "text/utf8.h"

namespace zu {

namespace {

// A match attempt gives up after this many backtracking steps, so that no pattern can hang
// a computation. The nesting depth of backtracking can never exceed the step count; its limit
// is the same figure, and the heap limit (KiB) bounds the memory those frames may take.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 1'000'000;
constexpr std::uint32_t kHeapLimitKiB = 256 * 1024;

// UTF + UCP: characters, not bytes, and Unicode meanings of \d, \w, \s, \b and of case.
// ALT_CIRCUMFLEX: a multi-line "^" also matches after a newline that ends the text, as
// Python's does. NEVER_BACKSLASH_C: \C would match one byte inside a character and leave
// spans that split a character.
constexpr std::uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_NEVER_BACKSLASH_C;

// Owners of PCRE2's own objects, each freed by its library function.
template <auto Free>
struct Freer {
  template <class T>
  void operator()(T* p) const { Free(p); }
};
template <class T, auto Free>
using Owned = std::unique_ptr<T, Freer<Free>>;

template <class T, auto Free>
Owned<T, Free> owned(T* p, const char* what) {
  if (p == nullptr) fatal(std::string("out of memory creating ") + what);
  return Owned<T, Free>(p);
}

using CompileContext = Owned<pcre2_compile_context, pcre2_compile_context_free>;
using MatchContext = Owned<pcre2_match_context, pcre2_match_context_free>;
using MatchData = Owned<pcre2_match_data, pcre2_match_data_free>;

CompileContext new_compile_context() {
  auto c = owned<pcre2_compile_context, pcre2_compile_context_free>(
      pcre2_compile_context_create(nullptr), "a regular-expression context");
  // Only "\n" ends a line, for ".", "$" and "^" alike, whatever the library's build default.
  pcre2_set_newline(c.get(), PCRE2_NEWLINE_LF);
  return c;
}

MatchContext new_match_context() {
  auto c = owned<pcre2_match_context, pcre2_match_context_free>(
      pcre2_match_context_create(nullptr), "a regular-expression context");
  pcre2_set_match_limit(c.get(), kMatchLimit);
  pcre2_set_depth_limit(c.get(), kDepthLimit);
  pcre2_set_heap_limit(c.get(), kHeapLimitKiB);
  return c;
}

MatchData new_match_data(const pcre2_code* code) {
  return owned<pcre2_match_data, pcre2_match_data_free>(
      pcre2_match_data_create_from_pattern(code, nullptr), "regular-expression match data");
}

// Contexts are per thread like every other piece of regular-expression state.
pcre2_compile_context* compile_context() {
  thread_local CompileContext c = new_compile_context();
  return c.get();
}
pcre2_match_context* match_context() {
  thread_local MatchContext c = new_match_context();
  return c.get();
}

std::string engine_message(int code) {
  PCRE2_UCHAR buf[256];
  int n = pcre2_get_error_message(code, buf, sizeof buf);
  if (n < 0) return "unknown error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

PyError engine_error(int code) { return PyError::other(msg(Msg::ReError, engine_message(code))); }

}  // namespace

struct RegexProgram::Impl {
  pcre2_code* code = nullptr;
  std::uint64_t group_count = 0;
  std::vector<GroupName> names;
  ~Impl() { pcre2_code_free(code); }
};

struct RegexAccess {
  static const pcre2_code* code(const RegexProgram& p) { return p.impl_->code; }
  static void set(RegexProgram& p, std::unique_ptr<RegexProgram::Impl> impl) {
    p.impl_ = std::move(impl);
  }
};

RegexProgram::RegexProgram() = default;
RegexProgram::~RegexProgram() = default;
RegexProgram::RegexProgram(RegexProgram&&) noexcept = default;
RegexProgram& RegexProgram::operator=(RegexProgram&&) noexcept = default;

std::uint64_t RegexProgram::group_count() const { return impl_ ? impl_->group_count : 0; }

const std::vector<GroupName>& RegexProgram::names() const {
  static const std::vector<GroupName> kNone;
  return impl_ ? impl_->names : kNone;
}

std::optional<std::string_view> MatchGroups::group(std::uint64_t g) const {
  if (g >= spans.size() || !spans[g].took_part) return std::nullopt;
  const MatchSpan& s = spans[g];
  return subject.substr(s.start, s.end - s.start);
}

CompiledRegex compile_regex(std::string_view pattern) {
  CompiledRegex out;
  int code_err = 0;
  PCRE2_SIZE err_offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions,
                    &code_err, &err_offset, compile_context());
  if (code == nullptr) {
    if (code_err == PCRE2_ERROR_NOMEMORY) fatal("out of memory compiling a regular expression");
    out.error = engine_message(code_err);
    out.error_offset = err_offset;
    return out;
  }
  auto impl = std::make_unique<RegexProgram::Impl>();
  impl->code = code;

  std::uint32_t captures = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
  impl->group_count = captures;

  // The name table is sorted by name; each entry is the group number in two bytes, big end
  // first, then the name and a terminating zero.
  std::uint32_t name_count = 0;
  std::uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &name_count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  for (std::uint32_t i = 0; i < name_count; ++i) {
    PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
    std::uint64_t group = (static_cast<std::uint64_t>(entry[0]) << 8) | entry[1];
    impl->names.push_back({std::string(reinterpret_cast<const char*>(entry + 2)), group});
  }
  std::sort(impl->names.begin(), impl->names.end(),
            [](const GroupName& a, const GroupName& b) { return a.group < b.group; });

  RegexAccess::set(out.program, std::move(impl));
  return out;
}

namespace {

// One search from `start`. `checked` says the subject was already found to be valid UTF-8
// and `start` lies on a character boundary, so the engine need not check again.
Result<std::optional<MatchSpans>> find_once(const pcre2_code* code, pcre2_match_data* data,
                                            std::uint64_t group_count, std::string_view subject,
                                            std::size_t start, bool checked) {
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                       checked ? PCRE2_NO_UTF_CHECK : 0, data, match_context());
  if (rc == PCRE2_ERROR_NOMATCH) return std::optional<MatchSpans>();
  if (rc == PCRE2_ERROR_NOMEMORY) fatal("out of memory matching a regular expression");
  if (rc < 0) return engine_error(rc);
  // rc is one more than the highest group that took part; the ones after it did not.
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
  MatchSpans spans(group_count + 1);
  for (std::uint64_t g = 0; g < spans.size() && g < static_cast<std::uint64_t>(rc); ++g) {
    if (ov[2 * g] == PCRE2_UNSET) continue;
    spans[g] = {true, ov[2 * g], ov[2 * g + 1]};
  }
  return std::optional<MatchSpans>(std::move(spans));
}

}  // namespace

Result<std::optional<MatchSpans>> regex_find(const RegexProgram& program, std::string_view subject,
                                             std::size_t start) {
  if (!program.valid()) fatal("matching with a program that failed to compile");
  MatchData data = new_match_data(RegexAccess::code(program));
  return find_once(RegexAccess::code(program), data.get(), program.group_count(), subject, start,
                   false);
}

Result<std::vector<MatchSpans>> regex_find_all(const RegexProgram& program,
                                               std::string_view subject, std::size_t start,
                                               AdjacentEmpty adjacent) {
  if (!program.valid()) fatal("matching with a program that failed to compile");
  const pcre2_code* code = RegexAccess::code(program);
  MatchData data = new_match_data(code);
  std::vector<MatchSpans> out;
  std::optional<std::uint64_t> previous_end;
  bool checked = false;  // the first search checks the text and the offset, later ones need not
  while (start <= subject.size()) {
    auto found = ZU_TRY(find_once(code, data.get(), program.group_count(), subject, start, checked));
    checked = true;
    if (!found) break;
    const MatchSpan whole = (*found)[0];
    if (whole.end > whole.start) {
      start = whole.end;
    } else {
      // One character on; one byte past the end of the text, which ends the walk.
      const std::size_t step = utf8_decode(subject, whole.end).len;
      start = whole.end + (step == 0 ? 1 : step);
      if (adjacent == AdjacentEmpty::Skip && previous_end == whole.end) continue;
    }
    previous_end = whole.end;
    out.push_back(std::move(*found));
  }
  return out;
}

}  // namespace zu
