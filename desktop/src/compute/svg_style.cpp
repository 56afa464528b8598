// Readings of SVG colours, lengths, style sheets, transforms, path data and text content.
#include "compute/svg_style.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "compute/svg_guard.h"
#include "runtime/portable_math.h"

namespace kestov {

namespace {

// Blank, tab, line feed, carriage return and form feed count as white space; a vertical tab does
// not, so trim keeps it and number scanning stops at it.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Characters allowed in a selector's class name: ASCII letters, digits, hyphen and underscore.
// StyleSheet::read drops any selector with another character, such as an escape or a non-ASCII
// letter.
bool is_class_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '-' || c == '_';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Only `text` is folded to lower case, so `lower` must already be lower case. "Black" matches
// "black", but a mixed-case `lower` can never match.
bool equals_ascii_lower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// Gives 0..15 for a hexadecimal digit in either case, or -1 for any other character, which
// read_colour treats as failure.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns an infinite or NaN reading into none, so overflowing input such as 1e999 is rejected
// rather than carried on as infinity.
std::optional<double> finite(std::optional<double> v) {
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Scans one number of path data or a transform at `at` (leading separators skipped); moves `at`
// past it. The longest prefix of the form sign, digits, point, digits, exponent is taken.
std::optional<double> scan_number(std::string_view s, std::size_t& at) {
  while (at < s.size() && (is_space(s[at]) || s[at] == ',')) ++at;
  // The scan runs ahead in `i` so that `at` moves past the token only when a number is read. On
  // failure `at` stays just after the skipped separators.
  std::size_t i = at;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1;
    std::size_t fraction = 0;
    while (j < s.size() && is_digit(s[j])) ++j, ++fraction;
    // A point is taken only with digits on at least one side, so "5." and ".5" read and a lone "."
    // gives none. A second point ends the number, so "0.5.5" reads as 0.5, then .5.
    if (fraction > 0 || digits > 0) i = j, digits += fraction;
  }
  if (digits == 0) return std::nullopt;
  // An exponent is taken only when digits follow the e and its optional sign. Otherwise the number
  // ends before the e, so "2e" reads as 2 and leaves "e" for the caller.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t exponent = 0;
    while (j < s.size() && is_digit(s[j])) ++j, ++exponent;
    if (exponent > 0) i = j;
  }
  // The exact prefix goes to read_decimal. When that gives none or an infinite value, `at` stays
  // at the token's start.
  const std::optional<double> v = finite(read_decimal(s.substr(at, i - at)));
  if (v) at = i;
  return v;
}

// Calls `fn` for every piece between separators, empty pieces included. Because the loop runs
// while at <= size, an empty text gives one empty call and "a;" gives "a" and then "". Callers
// skip empty pieces themselves.
template <typename Fn>
void for_each_item(std::string_view text, std::string_view separators, Fn fn) {
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(separators, at);
    if (end == std::string_view::npos) end = text.size();
    fn(text.substr(at, end - at));
    at = end + 1;
  }
}

constexpr std::array<std::string_view, 9> kStyleProperties = {
    "fill",        "stroke",    "stroke-width", "stroke-linejoin", "stroke-linecap",
    "font-family", "font-size", "font-weight",  "text-anchor"};

Matrix translation(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }

}  // namespace

std::optional<Rgba> read_colour(std::string_view text) {
  text = trim(text);
  if (equals_ascii_lower(text, "black")) return Rgba{0, 0, 0, 255};
  if (equals_ascii_lower(text, "white")) return Rgba{255, 255, 255, 255};
  if (equals_ascii_lower(text, "transparent")) return Rgba{0, 0, 0, 0};
  // Names are matched without regard to case, after trimming. Anything else must be a hash
  // followed by 3, 4, 6 or 8 hexadecimal digits.
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::string_view hex = text.substr(1);
  std::array<int, 8> v{};
  // More than eight digits is rejected before `v` is filled, which keeps the index inside the
  // array. Lengths 1, 2, 5 and 7 pass the loop and fail in the switch.
  if (hex.size() > v.size()) return std::nullopt;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    v[i] = hex_value(hex[i]);
    if (v[i] < 0) return std::nullopt;
  }
  auto byte = [](int x) { return static_cast<std::uint8_t>(x); };
  switch (hex.size()) {
    // A short digit is widened by repeating it (d*17 equals d*16+d): "#f80" gives 255, 136, 0 with
    // full alpha.
    case 3: return Rgba{byte(v[0] * 17), byte(v[1] * 17), byte(v[2] * 17), 255};
    case 4: return Rgba{byte(v[0] * 17), byte(v[1] * 17), byte(v[2] * 17), byte(v[3] * 17)};
    case 6: return Rgba{byte(v[0] * 16 + v[1]), byte(v[2] * 16 + v[3]), byte(v[4] * 16 + v[5]), 255};
    case 8:
      return Rgba{byte(v[0] * 16 + v[1]), byte(v[2] * 16 + v[3]), byte(v[4] * 16 + v[5]),
                  byte(v[6] * 16 + v[7])};
    default: return std::nullopt;
  }
}

std::optional<Paint> read_paint(std::string_view text) {
  text = trim(text);
  // A url(...) reference is accepted but gives no paint. "none" must be written in lower case,
  // unlike the colour names.
  if (text == "none" || text.starts_with("url(")) return Paint{};
  if (const std::optional<Rgba> c = read_colour(text)) return Paint{*c};
  return std::nullopt;
}

std::optional<double> read_length(std::string_view text) {
  text = trim(text);
  // Only a lower-case px suffix is removed; any other text is passed to read_decimal as it stands.
  if (text.ends_with("px")) text.remove_suffix(2);
  return finite(read_decimal(text));
}

std::optional<std::vector<double>> read_number_list(std::string_view text) {
  std::vector<double> out;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && (is_space(text[at]) || text[at] == ',')) ++at;
    // Empty text, or separators alone, give an empty list rather than none.
    if (at >= text.size()) return out;
    const std::optional<double> v = scan_number(text, at);
    // One unreadable token fails the whole list, so "1 2 x" gives none. A sign ends the previous
    // number, so "10-5" reads as 10 and -5.
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
}

bool is_style_property(std::string_view name) {
  return std::find(kStyleProperties.begin(), kStyleProperties.end(), name) != kStyleProperties.end();
}

void apply_declaration(Style& style, std::string_view name, std::string_view value) {
  value = trim(value);
  // Every branch changes the style only on a readable value, so a bad value keeps what was
  // inherited or set earlier in the cascade.
  if (name == "fill" || name == "stroke") {
    if (const std::optional<Paint> p = read_paint(value)) (name == "fill" ? style.fill : style.stroke) = *p;
  } else if (name == "stroke-width") {
    // Negative widths are ignored and zero is allowed. Larger widths are clamped, so 1e9 becomes
    // 100000.
    if (const std::optional<double> w = read_length(value); w && *w >= 0.0)
      style.stroke_width = std::min(*w, kMaxStyleSize);
  } else if (name == "stroke-linejoin") {
    // Keywords are compared with case; an unknown keyword leaves the join unchanged.
    if (value == "miter") style.line_join = LineJoin::Miter;
    if (value == "round") style.line_join = LineJoin::Round;
    if (value == "bevel") style.line_join = LineJoin::Bevel;
  } else if (name == "stroke-linecap") {
    if (value == "butt") style.line_cap = LineCap::Butt;
    if (value == "round") style.line_cap = LineCap::Round;
    if (value == "square") style.line_cap = LineCap::Square;
  } else if (name == "font-family") {
    // The family list is stored as written, quotes and commas included. An empty value does not
    // reset the family to the default.
    if (!value.empty()) style.font_family = std::string(value);
  } else if (name == "font-size") {
    // A size of zero or below is ignored; large sizes are clamped to kMaxStyleSize.
    if (const std::optional<double> s = read_length(value); s && *s > 0.0)
      style.font_size = std::min(*s, kMaxStyleSize);
  } else if (name == "font-weight") {
    if (value == "normal") {
      style.font_weight = 400;
    } else if (value == "bold") {
      style.font_weight = 700;
    } else if (const std::optional<double> w = finite(read_decimal(value)); w && *w >= 1.0 && *w <= 1000.0) {
      style.font_weight = static_cast<int>(*w);
    }
  } else if (name == "text-anchor") {
    if (value == "start") style.text_anchor = TextAnchor::Start;
    if (value == "middle") style.text_anchor = TextAnchor::Middle;
    if (value == "end") style.text_anchor = TextAnchor::End;
  }
}

void apply_declarations(Style& style, std::string_view block) {
  for_each_item(block, ";", [&](std::string_view declaration) {
    const std::size_t colon = declaration.find(':');
    // A piece without a colon is skipped, including the empty piece after a trailing semicolon.
    if (colon == std::string_view::npos) return;
    std::string_view value = trim(declaration.substr(colon + 1));
    // The ten-character !important marker is stripped and gives no priority, so a later
    // declaration still wins.
    if (value.ends_with("!important")) value = trim(value.substr(0, value.size() - 10));
    apply_declaration(style, trim(declaration.substr(0, colon)), value);
  });
}

StyleSheet StyleSheet::read(std::string_view css) {
  std::string text;  // the sheet without comments
  text.reserve(css.size());
  // Comments are removed first so that braces inside them cannot split rules. An unclosed comment
  // swallows the rest of the sheet.
  for (std::size_t at = 0; at < css.size();) {
    const std::size_t open = css.find("/*", at);
    if (open == std::string_view::npos) {
      text.append(css.substr(at));
      break;
    }
    text.append(css.substr(at, open - at));
    const std::size_t close = css.find("*/", open + 2);
    at = close == std::string_view::npos ? css.size() : close + 2;
  }

  StyleSheet sheet;
  const std::string_view s = text;
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t brace = s.find('{', at);
    if (brace == std::string_view::npos) break;
    const std::string_view selectors = trim(s.substr(at, brace - at));
    // Counting braces from the first one skips the @-rule with all its nested blocks. An
    // unbalanced block runs to the end, which sets `at` past the text and ends the loop.
    if (selectors.starts_with('@')) {  // skip the whole block, nested blocks included
      std::size_t depth = 0;
      std::size_t i = brace;
      for (; i < s.size(); ++i) {
        if (s[i] == '{') ++depth;
        if (s[i] == '}' && --depth == 0) break;
      }
      at = i + 1;
      continue;
    }
    // Ordinary blocks are not nested: the block ends at the next closing brace, or at the end of
    // the text when there is none.
    std::size_t close = s.find('}', brace + 1);
    if (close == std::string_view::npos) close = s.size();
    const std::string_view block = s.substr(brace + 1, close - brace - 1);
    // Each accepted selector of a comma list gets its own rule with a copy of the block, so ".a,
    // .b {...}" gives two rules. A compound selector such as ".a .b" or "rect.a" is dropped, while
    // its siblings in the list are kept.
    for_each_item(selectors, ",", [&](std::string_view selector) {
      selector = trim(selector);
      if (selector.size() < 2 || selector[0] != '.') return;
      const std::string_view name = selector.substr(1);
      if (!std::all_of(name.begin(), name.end(), is_class_char)) return;
      sheet.rules_.push_back(Rule{std::string(name), std::string(block)});
    });
    at = close + 1;
  }
  return sheet;
}

void StyleSheet::apply(Style& style, std::string_view class_attribute) const {
  std::vector<std::string_view> names;
  for_each_item(class_attribute, " \t\n\r\f", [&](std::string_view n) {
    if (!n.empty()) names.push_back(n);
  });
  // With no class names no rule can match, so the rules are not walked.
  if (names.empty()) return;
  // Rules are applied in sheet order, whatever the order of names in the attribute, so a later
  // rule overrides an earlier one. A name repeated in the attribute still applies its rule only
  // once.
  for (const Rule& rule : rules_) {
    if (std::find(names.begin(), names.end(), rule.class_name) != names.end())
      apply_declarations(style, rule.declarations);
  }
}

Matrix Matrix::after(const Matrix& m) const {
  // The product is this times first in column form, so a point goes through `first` before this.
  // For example, translate(5,0).after(scale 2) maps x=1 to 2+5=7.
  return Matrix{a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
}

std::optional<Matrix> read_transform(std::string_view text) {
  Matrix result;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && (is_space(text[at]) || text[at] == ',')) ++at;
    if (at >= text.size()) return result;
    const std::size_t open = text.find('(', at);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find(')', open);
    if (close == std::string_view::npos) return std::nullopt;
    // The name is trimmed, so "translate (1)" reads. A missing parenthesis fails the whole list.
    const std::string_view name = trim(text.substr(at, open - at));
    const std::optional<std::vector<double>> args = read_number_list(text.substr(open + 1, close - open - 1));
    if (!args) return std::nullopt;
    const std::vector<double>& v = *args;
    Matrix t;
    // Each function checks its argument count. A wrong count or an unknown name such as skewX
    // fails the whole list instead of skipping that item.
    if (name == "translate" && (v.size() == 1 || v.size() == 2)) {
      t = translation(v[0], v.size() == 2 ? v[1] : 0.0);
    } else if (name == "scale" && (v.size() == 1 || v.size() == 2)) {
      t = Matrix{v[0], 0, 0, v.size() == 2 ? v[1] : v[0], 0, 0};
    } else if (name == "rotate" && (v.size() == 1 || v.size() == 3)) {
      const double radians = v[0] * (3.141592653589793 / 180.0);
      const double cs = zu::cos_f64(radians);
      const double sn = zu::sin_f64(radians);
      // With y pointing down, a positive angle turns clockwise on screen: rotate(90) maps (1,0) to
      // about (0,1).
      t = Matrix{cs, sn, -sn, cs, 0, 0};
      // Rotating about (cx, cy): the centre is moved to the origin, the rotation is applied, then
      // the centre is moved back.
      if (v.size() == 3) t = translation(v[1], v[2]).after(t).after(translation(-v[1], -v[2]));
    } else if (name == "matrix" && v.size() == 6) {
      t = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    } else {
      return std::nullopt;
    }
    // Items compose in the order written, so the rightmost item acts first. "translate(10,0)
    // scale(2)" maps x=1 to 12.
    result = result.after(t);
    // The running product is checked after each item, so scale(1e200) scale(1e200) fails as it
    // overflows.
    for (double x : {result.a, result.b, result.c, result.d, result.e, result.f})
      if (!std::isfinite(x)) return std::nullopt;
    at = close + 1;
  }
}

std::vector<PathSegment> read_path_data(std::string_view d) {
  using Kind = PathSegment::Kind;
  std::vector<PathSegment> out;
  double cx = 0.0, cy = 0.0;  // current point
  double sx = 0.0, sy = 0.0;  // start of the subpath
  char command = 0;
  std::size_t at = 0;
  while (true) {
    while (at < d.size() && (is_space(d[at]) || d[at] == ',')) ++at;
    if (at >= d.size()) return out;
    const char c = d[at];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      command = c;
      ++at;
    } else if (command == 0 || command == 'Z' || command == 'z') {
      return out;  // numbers without a command to repeat
    }
    // Path data must begin with a moveto; any other start gives an empty path.
    if (out.empty() && command != 'M' && command != 'm') return out;
    const bool relative = command >= 'a' && command <= 'z';
    // A relative command offsets every coordinate of the segment by the current point, control
    // points included.
    const double ox = relative ? cx : 0.0;
    const double oy = relative ? cy : 0.0;
    auto number = [&] { return scan_number(d, at); };
    switch (command) {
      case 'M': case 'm': case 'L': case 'l': {
        const std::optional<double> x = number();
        const std::optional<double> y = x ? number() : std::nullopt;
        // A missing or unreadable coordinate ends the path and keeps the segments before it, so
        // "M0 0 L5" gives only the move.
        if (!y) return out;
        const bool move = command == 'M' || command == 'm';
        cx = ox + *x;
        cy = oy + *y;
        out.push_back(PathSegment{move ? Kind::Move : Kind::Line, cx, cy});
        if (move) {
          sx = cx;
          sy = cy;
          // Further pairs after a moveto are linetos with the same relativity, so "m1 1 2 2" gives
          // a move to (1,1) and a line to (3,3).
          command = relative ? 'l' : 'L';  // further pairs draw lines
        }
        break;
      }
      case 'H': case 'h': case 'V': case 'v': {
        const std::optional<double> v = number();
        if (!v) return out;
        // H and V change one coordinate and keep the other. From (1,2), "h3" draws a line to
        // (4,2).
        if (command == 'H' || command == 'h') cx = ox + *v; else cy = oy + *v;
        out.push_back(PathSegment{Kind::Line, cx, cy});
        break;
      }
      case 'C': case 'c': {
        std::array<double, 6> v{};
        for (double& x : v) {
          const std::optional<double> n = number();
          if (!n) return out;
          x = *n;
        }
        // The numbers come as control point 1, control point 2 and end point, and PathSegment
        // stores the end point first.
        PathSegment s{Kind::Cubic, ox + v[4], oy + v[5], ox + v[0], oy + v[1], ox + v[2], oy + v[3]};
        cx = s.x;
        cy = s.y;
        out.push_back(s);
        break;
      }
      case 'Z': case 'z':
        out.push_back(PathSegment{Kind::Close, sx, sy});
        // The current point returns to the subpath start, so a following relative command is
        // measured from there.
        cx = sx;
        cy = sy;
        break;
      // Any other letter, such as Q, S or A, stops reading and keeps what came before.
      default:
        return out;
    }
  }
}

std::string collapse_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank_pending = false;
  for (char c : text) {
    if (c == '\n' || c == '\r') continue;
    if (c == '\t' || c == ' ') {
      // A blank is written only when a non-blank character follows it, so leading and trailing
      // blanks vanish. Line breaks are dropped outright, so "a\nb" becomes "ab" while "a \t b"
      // becomes "a b".
      blank_pending = !out.empty();
      continue;
    }
    if (blank_pending) out += ' ';
    blank_pending = false;
    out += c;
  }
  return out;
}

}  // namespace kestov
