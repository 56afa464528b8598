// The expression tokenizer. It works on code points, so that the name rules can ask for Unicode
// properties and every position is a character position.
#include "symbolic/tokenize.h"

#include <array>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zu::expr_reader {

namespace {

bool ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Non-ASCII characters from U+00AA up count when they are alphabetic. Continuation characters also
// allow numeric characters from U+00B2 up, through py_isnumeric.
bool name_start(char32_t c) {
  return ascii_letter(c) || c == '_' || (c >= 0xAA && is_alphabetic(c));
}
bool name_continue(char32_t c) {
  return ascii_letter(c) || ascii_digit(c) || c == '_' || (c >= 0xAA && is_alphabetic(c)) ||
         (c >= 0xB2 && py_isnumeric(c));
}
bool string_prefix_char(char32_t c) {
  switch (c) {
    case 'r': case 'R': case 'b': case 'B': case 'u': case 'U': case 'f': case 'F': return true;
    default: return false;
  }
}

// op tries the three-character operators first, then the two-character ones, then single
// characters. "**=" therefore stays one token, and "*" is used only when no longer operator
// matches.
constexpr std::array<std::string_view, 5> kOps3 = {"**=", "//=", ">>=", "<<=", "..."};
constexpr std::array<std::string_view, 19> kOps2 = {"**", "//", "<<", ">>", "<=", ">=", "==",
                                                    "!=", "->", ":=", "+=", "-=", "*=", "/=",
                                                    "%=", "&=", "|=", "^=", "@="};
constexpr std::string_view kOps1 = "+-*/%@&|^~<>()[]{},:.;=";

// The text is decoded to code points once. i_ is the read position, depth_ is one counter shared
// by all three bracket kinds, and tokens_ collects the output.
class Scanner {
 public:
  explicit Scanner(std::string_view text) {
    for (char32_t c : code_points(text)) cps_.push_back(c);
  }

  std::optional<std::vector<Token>> run() {
    while (i_ < cps_.size()) {
      const char32_t c = cps_[i_];
      if (c == '\t' || c == '\f' || c == ' ') {
        ++i_;
      } else if (c == '\n' || c == '\r') {
        if (depth_ > 0) {
          ++i_;
          continue;
        }
        if (!only_comments_from(i_)) return std::nullopt;
        break;
      } else if (c == '#') {
        while (i_ < cps_.size() && cps_[i_] != '\n') ++i_;
      } else if (c == '\\') {
        // A backslash is accepted only as a line continuation directly before a newline.
        if (i_ + 1 >= cps_.size() || (cps_[i_ + 1] != '\n' && cps_[i_ + 1] != '\r')) {
          return std::nullopt;
        }
        i_ += 2;
      } else if (ascii_digit(c) || (c == '.' && i_ + 1 < cps_.size() && ascii_digit(cps_[i_ + 1]))) {
        number();
      } else if (name_start(c)) {
        if (!name()) return std::nullopt;
      } else if (c == '\'' || c == '"') {
        if (!string()) return std::nullopt;
      } else if (!op()) {
        return std::nullopt;
      }
    }
    // Unclosed brackets fail here. Every successful result ends with an End token.
    if (depth_ != 0) return std::nullopt;
    tokens_.push_back(Token{TokenKind::End, {}});
    return std::move(tokens_);
  }

 private:
  // The code points are encoded back to UTF-8 for the token text.
  std::string slice(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t k = from; k < to; ++k) utf8_append(out, cps_[k]);
    return out;
  }

  // Whether every line from `from` on is blank or a comment once trimmed.
  bool only_comments_from(std::size_t from) const {
    std::size_t k = from;
    // The <= lets an empty last line after a trailing newline be checked. For example, "x\n#
    // note\n" gives true.
    while (k <= cps_.size()) {
      std::size_t end = k;
      while (end < cps_.size() && cps_[end] != '\n') ++end;
      std::size_t a = k, b = end;
      while (a < b && is_white_space(cps_[a])) ++a;
      while (b > a && is_white_space(cps_[b - 1])) --b;
      if (a < b && cps_[a] != '#') return false;
      k = end + 1;
    }
    return true;
  }

  // The scan is greedy over letters, digits, "." and "_", so "1e5", "0x1F" and "1_000" each form
  // one token, and judging their form is left to later stages. A sign after e or E belongs to the
  // number unless the number has a hex prefix: "1e-3" is one token, while "0xe-1" splits at "-".
  void number() {
    const std::size_t start = i_;
    ++i_;
    while (i_ < cps_.size()) {
      const char32_t c = cps_[i_];
      if (ascii_letter(c) || ascii_digit(c) || c == '.' || c == '_') {
        ++i_;
      } else if ((c == '+' || c == '-') && (cps_[i_ - 1] == 'e' || cps_[i_ - 1] == 'E') &&
                 !hex_prefixed(start)) {
        ++i_;
      } else {
        break;
      }
    }
    tokens_.push_back(Token{TokenKind::Number, slice(start, i_)});
  }
  bool hex_prefixed(std::size_t start) const {
    return i_ - start >= 2 && cps_[start] == '0' && (cps_[start + 1] == 'x' || cps_[start + 1] == 'X');
  }

  // Up to two prefix characters directly before a quote turn the name into a string literal, as
  // with rb"..." or f'...'. In "ab'x'", "ab" stays a name because a is not a prefix character.
  bool name() {
    const std::size_t start = i_;
    ++i_;
    while (i_ < cps_.size() && name_continue(cps_[i_])) ++i_;
    const std::size_t len = i_ - start;
    if (i_ < cps_.size() && (cps_[i_] == '\'' || cps_[i_] == '"') && len <= 2 &&
        string_prefix_char(cps_[start]) && (len == 1 || string_prefix_char(cps_[start + 1]))) {
      return string();
    }
    tokens_.push_back(Token{TokenKind::Name, slice(start, i_)});
    return true;
  }

  // A string literal whose quote stands at i_; a prefix before it is already consumed.
  bool string() {
    const std::size_t n = cps_.size();
    const char32_t q = cps_[i_];
    std::size_t k = i_;
    if (k + 2 < n && cps_[k + 1] == q && cps_[k + 2] == q) {
      // A triple-quoted literal needs at least six code points: three to open and three to close.
      // A backslash skips the next code point. Running out of input makes the literal
      // unterminated, and a single-quoted literal cannot cross a newline. The token carries no
      // text.
      if (n - k < 6) return false;
      k += 3;
      for (;;) {
        if (n - k < 3) return false;
        if (cps_[k] == '\\') {
          k += 2;
        } else if (cps_[k] == q && cps_[k + 1] == q && cps_[k + 2] == q) {
          k += 3;
          break;
        } else {
          ++k;
        }
      }
    } else {
      if (k + 1 >= n) return false;
      ++k;
      for (;;) {
        if (k >= n || cps_[k] == '\n') return false;
        if (cps_[k] == q) {
          ++k;
          break;
        }
        k += cps_[k] == '\\' ? 2 : 1;
      }
    }
    i_ = k;
    tokens_.push_back(Token{TokenKind::String, {}});
    return true;
  }

  bool matches(std::string_view op) const {
    if (i_ + op.size() > cps_.size()) return false;
    for (std::size_t k = 0; k < op.size(); ++k) {
      // Operators are ASCII, so each code point is compared with the byte value of the operator
      // character.
      if (cps_[i_ + k] != static_cast<unsigned char>(op[k])) return false;
    }
    return true;
  }

  bool op() {
    std::string_view found;
    for (std::string_view o : kOps3) {
      if (found.empty() && matches(o)) found = o;
    }
    for (std::string_view o : kOps2) {
      if (found.empty() && matches(o)) found = o;
    }
    if (found.empty()) {
      const char32_t c = cps_[i_];
      const std::size_t at = c < 0x80 ? kOps1.find(static_cast<char>(c)) : std::string_view::npos;
      if (at == std::string_view::npos) return false;
      found = kOps1.substr(at, 1);
    }
    if (found == "(" || found == "[" || found == "{") ++depth_;
    if (found == ")" || found == "]" || found == "}") {
      // A closer with no open bracket, as in "x)", fails at once.
      if (--depth_ < 0) return false;
    }
    i_ += found.size();
    tokens_.push_back(Token{TokenKind::Op, std::string(found)});
    return true;
  }

  std::vector<char32_t> cps_;
  std::size_t i_ = 0;
  long depth_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

// Each call uses a fresh Scanner, so no state carries over between texts.
std::optional<std::vector<Token>> tokenize_expression(std::string_view text) {
  return Scanner(text).run();
}

}  // namespace zu::expr_reader
