// Rewrite of Python patterns for PCRE2 and expansion of Python replacement templates.
//
// Both scans work byte by byte on UTF-8 text: every construct they look at is ASCII, and no
// byte of a multi-byte character is ASCII, so a character is never split or misread.
#include "runtime/re_syntax.h"

#include <charconv>
#include <optional>

#include "runtime/messages.h"

namespace zu {

namespace {

PyError re_error(std::string text) { return PyError::other(msg(Msg::ReError, text)); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_ascii_digit(c)) return false;
  return true;
}

// The text between "{" and "}" is a counted repeat when it is {m}, {m,}, {,n} or {m,n} with
// ASCII digits; "{,}" and "{}" stay literal braces.
bool is_repeat_count(std::string_view content) {
  auto comma = content.find(',');
  if (comma == std::string_view::npos) return !content.empty() && all_digits(content);
  return content.size() > 1 && all_digits(content.substr(0, comma)) &&
         all_digits(content.substr(comma + 1));
}

}  // namespace

// Where Python and PCRE2 read the same text differently, the text is changed so that the
// match is Python's:
// - "\Z" is the very end in Python but "end or before a final newline" in PCRE2: "\z".
// - "\v" is the vertical tab in Python but any vertical space in PCRE2: "\x{0b}".
// - "[" inside a class is literal in Python; escaping it keeps PCRE2 from reading "[:alpha:]".
// - A "{" that does not start a counted repeat is literal in Python; PCRE2 10.42 has no
//   "{,n}", so that form gets its 0, and every literal brace is escaped.
// "$" is left alone: without the multi-line flag PCRE2's "$" already matches at the end or
// before a newline that ends the text, exactly Python's, and under an inline (?m) it follows
// the flag as Python's does, which a rewrite into explicit end tests would not.
Result<std::string> rewrite_py_pattern(std::string_view p) {
  std::string out;
  out.reserve(p.size() + 8);
  bool in_class = false;
  std::size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\\') {
      if (i + 1 == p.size()) return re_error(msg(Msg::ReBadEscapeEnd));
      const char next = p[i + 1];
      if (next == 'Z' && !in_class) {
        out += "\\z";
      } else if (next == 'v') {
        out += "\\x{0b}";
      } else {
        out += c;
        out += next;
      }
      i += 2;
      continue;
    }
    if (in_class) {
      if (c == '[') {
        out += "\\[";
      } else {
        out += c;
        if (c == ']') in_class = false;
      }
      ++i;
      continue;
    }
    switch (c) {
      case '[':
        // A "]" first in the class (after an optional "^") is a member, not the end.
        out += '[';
        ++i;
        if (i < p.size() && p[i] == '^') {
          out += '^';
          ++i;
        }
        if (i < p.size() && p[i] == ']') {
          out += "\\]";
          ++i;
        }
        in_class = true;
        break;
      case '{': {
        auto close = p.find('}', i + 1);
        std::string_view content =
            close == std::string_view::npos ? std::string_view() : p.substr(i + 1, close - i - 1);
        if (close != std::string_view::npos && is_repeat_count(content)) {
          out += '{';
          if (content.front() == ',') out += '0';
          out += content;
          out += '}';
          i = close + 1;
        } else {
          out += "\\{";
          ++i;
        }
        break;
      }
      case '}':
        out += "\\}";
        ++i;
        break;
      default:
        out += c;
        ++i;
        break;
    }
  }
  return out;
}

namespace {

Status append_group(std::string& out, const MatchGroups& match, std::uint64_t group) {
  if (group > match.group_count()) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, group).ptr;
    return re_error(msg(Msg::ReInvalidGroupRef, std::string_view(buf, end - buf)));
  }
  if (auto text = match.group(group)) out += *text;
  return ok_status();
}

// The group number written in \g<...>: ASCII digits after an optional "+", within 64 bits.
std::optional<std::uint64_t> group_number(std::string_view name) {
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  if (name.empty() || !all_digits(name)) return std::nullopt;
  std::uint64_t n = 0;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc() || ptr != name.data() + name.size()) return std::nullopt;
  return n;
}

std::optional<char> control_escape(char c) {
  switch (c) {
    case 'a': return '\a';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '\\': return '\\';
    default: return std::nullopt;
  }
}

}  // namespace

Result<std::string> expand_template(std::string_view t, const MatchGroups& match) {
  std::string out;
  out.reserve(t.size());
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c != '\\' || i + 1 == t.size()) {  // a trailing backslash stays as written
      out += c;
      ++i;
      continue;
    }
    const char next = t[i + 1];
    if (is_ascii_digit(next)) {
      // One or two digits: "\12" is group 12, "\0" the whole match.
      std::uint64_t group = static_cast<std::uint64_t>(next - '0');
      std::size_t len = 2;
      if (i + 2 < t.size() && is_ascii_digit(t[i + 2])) {
        group = group * 10 + static_cast<std::uint64_t>(t[i + 2] - '0');
        len = 3;
      }
      ZU_TRY(append_group(out, match, group));
      i += len;
      continue;
    }
    if (next == 'g') {
      auto close = t.find('>', i);
      if (close == std::string_view::npos) return re_error(msg(Msg::ReMissingGt));
      if (close < i + 3 || t[i + 2] != '<') return re_error(msg(Msg::ReMissingLt));
      std::string_view name = t.substr(i + 3, close - (i + 3));
      if (auto number = group_number(name)) {
        ZU_TRY(append_group(out, match, *number));
      } else {
        const GroupName* found = nullptr;
        for (const GroupName& n : match.names) {
          if (n.name == name) {
            found = &n;
            break;
          }
        }
        if (found == nullptr) return re_error(msg(Msg::ReUnknownGroupName, name));
        ZU_TRY(append_group(out, match, found->group));
      }
      i = close + 1;
      continue;
    }
    if (auto control = control_escape(next)) {
      out += *control;
      i += 2;
      continue;
    }
    if (is_ascii_letter(next)) return re_error(msg(Msg::ReBadEscape, std::string_view(&next, 1)));
    // Any other escaped character stays with its backslash ("\&" is "\&").
    out += c;
    out += next;
    i += 2;
  }
  return out;
}

}  // namespace zu
