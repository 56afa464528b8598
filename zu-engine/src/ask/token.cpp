// The question tokenizer: character folding, then one scan that emits lists, numbers, words and
// symbols.
#include "ask/token.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/float_literal.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first kQuestionCharLimit characters with the typographic ones folded to plain ones.
std::u32string fold_characters(std::string_view text) {
  std::u32string out;
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < kQuestionCharLimit; ++count) {
    const Utf8Char c = utf8_decode(text, at);
    at += c.len;
    switch (c.cp) {
      case 0x00A0: out += U' '; break;
      case 0x00B7: case 0x00D7: case 0x22C5: out += U'*'; break;
      case 0x2013: case 0x2014: case 0x2212: out += U'-'; break;
      case 0x2018: case 0x2019: out += U'\''; break;
      case 0x201C: case 0x201D: out += U'"'; break;
      case 0x2264: out += U"<="; break;
      case 0x2265: out += U">="; break;
      default: out += c.cp;
    }
  }
  return out;
}

bool digit_char(char32_t c) { return c >= U'0' && c <= U'9'; }

bool letter_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xAA && is_alphabetic(c));
}

bool numeric_char(char32_t c) { return digit_char(c) || (c >= 0xB2 && is_numeric_category(c)); }

std::string utf8_of(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) utf8_append(out, c);
  return out;
}

// One piece of a parenthesised list, trimmed: digits and "+-.eE" only, at least one digit, and
// a decimal number as a whole.
bool numeric_piece(std::string_view piece) {
  bool has_digit = false;
  for (char ch : piece) {
    if (ch >= '0' && ch <= '9') has_digit = true;
    else if (ch != '+' && ch != '-' && ch != '.' && ch != 'e' && ch != 'E') return false;
  }
  return has_digit && parse_py_float(piece).has_value();
}

// The rebuilt text "(a, b, ...)" when `inner` (the characters between the parentheses) is a list
// of at least two numbers; nothing otherwise. Empty pieces count, and fail.
std::optional<std::string> numeric_list_text(std::u32string_view inner) {
  const std::string text = utf8_of(inner);
  std::string rebuilt = "(";
  std::size_t pieces = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = strip_white_space(
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos
                                                                        : comma - start));
    if (!numeric_piece(piece)) return std::nullopt;
    if (pieces++ > 0) rebuilt += ", ";
    rebuilt += piece;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (pieces < 2) return std::nullopt;
  return rebuilt + ")";
}

bool sign_may_follow(char32_t prev) {
  switch (prev) {
    case U'(': case U'[': case U'{': case U',': case U'=': case U':': case U';': case U'<':
    case U'>':
      return true;
    default:
      return is_white_space(prev);
  }
}

bool ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// True when the run of digits and commas from..to (no other character inside) is a number written
// with thousands separators: one to three digits, then groups of a comma and three digits.
bool thousands_shape(std::u32string_view s, std::size_t from, std::size_t to) {
  const std::size_t first = s.substr(from, to - from).find(U',');
  if (first == std::u32string_view::npos || first == 0 || first > 3) return false;
  for (std::size_t k = from + first; k < to; k += 4) {
    if (s[k] != U',' || k + 4 > to) return false;
    for (std::size_t d = k + 1; d < k + 4; ++d) {
      if (!ascii_digit(s[d])) return false;
    }
  }
  return true;
}

// How a question writes a comma between digits: whether every such run of digits and commas has
// the shape of thousands separators ("15,000", "1,200,000"), so that none is a list written
// without blanks ("1,2,3"), and whether it writes a list with a blank after its commas.
struct CommaUse {
  bool only_thousands = true;
  bool spaced_list = false;
};

CommaUse comma_use(std::u32string_view s) {
  CommaUse use;
  std::size_t i = 0;
  while (i < s.size()) {
    if (!ascii_digit(s[i]) && s[i] != U',') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && (ascii_digit(s[j]) || s[j] == U',')) ++j;
    // A comma between two digits inside the run: the run must be one grouped number, leading
    // and trailing commas (list separators) aside.
    std::size_t a = i, b = j;
    while (a < b && s[a] == U',') ++a;
    while (b > a && s[b - 1] == U',') --b;
    if (s.substr(a, b - a).find(U',') != std::u32string_view::npos && !thousands_shape(s, a, b)) {
      use.only_thousands = false;
    }
    if (b < j && j < s.size() && s[b] == U',' && is_white_space(s[j]) && j + 1 < s.size() &&
        (ascii_digit(s[j + 1]) || s[j + 1] == U'-')) {
      use.spaced_list = true;
    }
    i = j;
  }
  return use;
}

class Scanner {
 public:
  explicit Scanner(std::u32string s) : s_(std::move(s)), commas_(comma_use(s_)) {}

  std::vector<Token> run() {
    while (i_ < s_.size() && out_.size() < kQuestionTokenLimit) {
      const char32_t c = s_[i_];
      if (is_white_space(c)) {
        ++i_;
        continue;
      }
      spaced_ = i_ == 0 || is_white_space(s_[i_ - 1]);
      if (c == U'[' && bracket_list()) continue;
      if (c == U'(' && paren_list()) continue;
      if (number()) continue;
      if (letter_char(c) || c == U'_') {
        word();
        continue;
      }
      emit(TokenKind::Symbol, i_, i_ + 1);
      ++i_;
    }
    return std::move(out_);
  }

 private:
  char32_t at(std::size_t k) const { return k < s_.size() ? s_[k] : 0; }

  // The end of a whole number written with thousands separators whose leading digits run from
  // `from` to `to`, or `to`. Only where the question writes no list without blanks, and where the
  // number cannot be such a list: its leading group has one or two digits ("1,200"), a word
  // follows it, or the question writes its lists with a blank after the comma.
  std::size_t thousands_end(std::size_t from, std::size_t to) const {
    if (!commas_.only_thousands || to - from < 1 || to - from > 3 || at(to) != U',') return to;
    std::size_t k = to;
    while (at(k) == U',' && ascii_digit(at(k + 1)) && ascii_digit(at(k + 2)) && ascii_digit(at(k + 3)) &&
           !ascii_digit(at(k + 4))) {
      k += 4;
    }
    if (k == to || (at(k) == U',' && ascii_digit(at(k + 1)))) return to;
    std::size_t next = k;
    while (has(next) && is_white_space(s_[next])) ++next;
    const bool word_follows = next > k && has(next) && letter_char(s_[next]);
    if (to - from <= 2 || word_follows || commas_.spaced_list) return k;
    return to;
  }

  // A number written with thousands separators, its text without them ("1,234.5" is 1234.5).
  void emit_grouped(std::size_t from, std::size_t to) {
    std::u32string digits;
    for (std::size_t k = from; k < to; ++k) {
      if (s_[k] != U',') digits += s_[k];
    }
    Token t;
    t.text = utf8_of(digits);
    t.lower = t.text;
    t.kind = TokenKind::Number;
    t.spaced = spaced_;
    t.value = parse_py_float(t.text).value_or(kNaN);
    out_.push_back(std::move(t));
  }
  bool has(std::size_t k) const { return k < s_.size(); }

  void emit(TokenKind kind, std::size_t from, std::size_t to) {
    Token t;
    t.text = utf8_of(std::u32string_view(s_).substr(from, to - from));
    t.lower = to_lower(t.text);
    t.kind = kind;
    t.spaced = spaced_;
    t.value = kNaN;
    if (kind == TokenKind::Number) t.value = parse_py_float(t.text).value_or(kNaN);
    out_.push_back(std::move(t));
  }

  // "[" ... "]" up to the "]" that closes the first "["; false when none closes it.
  bool bracket_list() {
    std::size_t depth = 0;
    for (std::size_t k = i_; k < s_.size(); ++k) {
      if (s_[k] == U'[') {
        ++depth;
      } else if (s_[k] == U']') {
        if (depth == 1) {
          emit(TokenKind::List, i_, k + 1);
          i_ = k + 1;
          return true;
        }
        --depth;
      }
    }
    return false;
  }

  // "(" numbers separated by commas ")" with no other parenthesis inside.
  bool paren_list() {
    std::size_t k = i_ + 1;
    while (k < s_.size() && s_[k] != U'(' && s_[k] != U')') ++k;
    if (k >= s_.size() || s_[k] != U')') return false;
    std::optional<std::string> text =
        numeric_list_text(std::u32string_view(s_).substr(i_ + 1, k - i_ - 1));
    if (!text) return false;
    Token t;
    t.lower = *text;
    t.text = std::move(*text);
    t.value = kNaN;
    t.spaced = spaced_;
    t.kind = TokenKind::List;
    out_.push_back(std::move(t));
    i_ = k + 1;
    return true;
  }

  bool number() {
    const char32_t c = s_[i_];
    std::size_t j = i_;
    if (c == U'+' || c == U'-') {
      const bool before_ok = i_ == 0 || sign_may_follow(s_[i_ - 1]);
      const bool digits_follow =
          digit_char(at(i_ + 1)) || (at(i_ + 1) == U'.' && digit_char(at(i_ + 2)));
      if (!before_ok || !digits_follow) return false;
      ++j;
    } else if (!digit_char(c) && !(c == U'.' && digit_char(at(i_ + 1)))) {
      return false;
    }
    const std::size_t digits_from = j;
    while (digit_char(at(j))) ++j;
    // "82,000 then 95,000", "about 15,000 people": one number.
    const std::size_t grouped = thousands_end(digits_from, j);
    const bool separators = grouped != j;
    j = grouped;
    if (at(j) == U'.' && digit_char(at(j + 1))) {
      ++j;
      while (digit_char(at(j))) ++j;
    }
    if (at(j) == U'e' || at(j) == U'E') {
      std::size_t k = j + 1;
      if (at(k) == U'+' || at(k) == U'-') ++k;
      if (digit_char(at(k))) {
        while (digit_char(at(k))) ++k;
        if (!has(k) || !letter_char(s_[k])) j = k;
      }
    }
    if (separators) emit_grouped(i_, j);
    else emit(TokenKind::Number, i_, j);
    i_ = j;
    return true;
  }

  void word() {
    std::size_t j = i_ + 1;
    while (has(j)) {
      const char32_t c = s_[j];
      if (letter_char(c) || numeric_char(c) || c == U'_') {
        ++j;
      } else if ((c == U'-' || c == U'\'') && has(j + 1) && letter_char(s_[j + 1])) {
        j += 2;
      } else {
        break;
      }
    }
    emit(TokenKind::Word, i_, j);
    i_ = j;
  }

  std::u32string s_;
  std::size_t i_ = 0;
  CommaUse commas_;
  bool spaced_ = false;
  std::vector<Token> out_;
};

}  // namespace

std::vector<Token> tokenize_question(std::string_view text) {
  return Scanner(fold_characters(text)).run();
}

}  // namespace zu
