// Bounding the coordinates of a figure's SVG text and recolouring it for the dark theme.
#include "compute/svg_guard.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/float_literal.h"

namespace kestov {

namespace {

// The character tests here are ASCII-only, so bytes of multi-byte UTF-8 text never count as
// digits, letters or name characters.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_char(char c) { return is_ascii_letter(c) || is_digit(c) || c == '-' || c == '_'; }
// True when the number read so far ends in an exponent mark, so a following sign belongs to the
// exponent (the "-" of "1e-5") instead of starting a new number.
bool ends_in_exponent(const std::string& s) {
  return !s.empty() && (s.back() == 'e' || s.back() == 'E');
}

constexpr std::array<std::string_view, 15> kGuardedNames = {
    "d",  "x",  "y",  "r",  "cx", "cy",    "x1",     "y1",
    "x2", "y2", "rx", "ry", "width", "height", "points"};

// A linear scan over the fifteen names, with exact and case-sensitive comparison, so "X" or
// "Width" are not guarded.
bool is_guarded_name(std::string_view name) {
  for (std::string_view n : kGuardedNames)
    if (n == name) return true;
  return false;
}

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// The bounds are inclusive: a point lying exactly on an edge of the box counts as inside.
bool inside_clip_box(Point p) {
  return p.x >= kClipLeft && p.x <= kClipRight && p.y >= kClipTop && p.y <= kClipBottom;
}

// Liang-Barsky: the part of the segment p -> q inside the clip box, as the parameter range
// [t0, t1] along it, or none when no part is inside.
std::optional<std::pair<double, double>> clip_segment(Point p, Point q) {
  // Point p + t*(q-p) is inside an edge when e*t <= room. For example, p=(0,0) and q=(10000,0)
  // give a right-edge ratio of 4520/10000 = 0.452, so the result is [0, 0.452], the part from
  // (0,0) to (4520,0).
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  const std::array<std::pair<double, double>, 4> edges = {{
      {-dx, p.x - kClipLeft},    // left
      {dx, kClipRight - p.x},    // right
      {-dy, p.y - kClipTop},     // top
      {dy, kClipBottom - p.y},   // bottom
  }};
  double t0 = 0.0;
  double t1 = 1.0;
  for (const auto& [e, room] : edges) {
    // A segment parallel to this edge is either wholly outside it (room < 0) or not limited by it
    // at all.
    if (e == 0.0) {
      if (room < 0.0) return std::nullopt;
      continue;
    }
    const double r = room / e;
    // Negative e is an entering edge and can only raise t0; positive e is a leaving edge and can
    // only lower t1; once t0 would pass t1, nothing of the segment is inside.
    if (e < 0.0) {
      if (r > t1) return std::nullopt;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return std::nullopt;
      if (r < t1) t1 = r;
    }
  }
  return std::pair{t0, t1};
}

struct PathCommand {
  char letter = 0;
  std::vector<double> numbers;
};

// The commands of a path that uses nothing but absolute M and L with whole coordinate pairs;
// none for any other path. Blanks and commas separate numbers; a "-" starts a new number unless
// it follows an exponent mark.
std::optional<std::vector<PathCommand>> simple_polyline(std::string_view d) {
  std::vector<PathCommand> commands;
  std::string number;
  bool valid = true;
  // A number with no command before it, or one read_decimal rejects, makes the whole path
  // non-simple.
  auto end_number = [&] {
    if (number.empty()) return;
    const std::optional<double> v = read_decimal(number);
    if (v && !commands.empty()) {
      commands.back().numbers.push_back(*v);
    } else {
      valid = false;
    }
    number.clear();
  };
  for (char c : d) {
    // Any letter other than M or L, including relative m and l and the close command Z, rejects
    // the path.
    if (is_ascii_letter(c) && c != 'e' && c != 'E') {
      end_number();
      commands.push_back(PathCommand{c, {}});
      if (c != 'M' && c != 'L') valid = false;
    } else if (c == 'e' || c == 'E') {
      number += c;
    } else if (c == ' ' || c == ',') {
      end_number();
    } else if (c == '-' && !number.empty() && !ends_in_exponent(number)) {
      end_number();
      number = "-";
    } else {
      number += c;
    }
  }
  end_number();
  if (!valid) return std::nullopt;
  for (const PathCommand& c : commands)
    if (c.numbers.size() % 2 != 0) return std::nullopt;
  return commands;
}

void write_point(std::string& out, char letter, Point p) {
  out += letter;
  out += format_coordinate(p.x);
  out += ',';
  out += format_coordinate(p.y);
  out += ' ';
}

// Each number pair is a point. The first pair of an M, or any point with no point before it, is a
// move; every other pair, including extra pairs after an M, draws a segment from the previous
// point.
std::string rebuild_clipped(const std::vector<PathCommand>& commands) {
  std::string out;
  std::optional<Point> previous;
  std::optional<Point> pen;  // the last point written, when the pen is placed
  for (const PathCommand& command : commands) {
    for (std::size_t i = 0; i + 1 < command.numbers.size(); i += 2) {
      const Point q{command.numbers[i], command.numbers[i + 1]};
      const bool move = (command.letter == 'M' && i == 0) || !previous;
      if (move) {
        // A move clears the pen even when its point is outside, so the next visible segment begins
        // with its own M at the point where it enters the box.
        pen.reset();
        if (inside_clip_box(q)) {
          write_point(out, 'M', q);
          pen = q;
        }
      } else if (const auto range = clip_segment(*previous, q)) {
        const Point p = *previous;
        const Point a{p.x + range->first * (q.x - p.x), p.y + range->first * (q.y - p.y)};
        const Point b{p.x + range->second * (q.x - p.x), p.y + range->second * (q.y - p.y)};
        // When a segment starts inside, t0 is 0 and a equals the pen exactly. For "M0,0 L100,0
        // L200,0" this writes "M0,0 L100,0 L200,0" as one polyline, with no repeated M.
        if (!pen || pen->x != a.x || pen->y != a.y) write_point(out, 'M', a);
        write_point(out, 'L', b);
        pen = b;
      }
      previous = q;
    }
  }
  // This removes the blank that write_point leaves after the last point.
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\n' ||
                          out.back() == '\r')) {
    out.pop_back();
  }
  return out.empty() ? std::string("M0,0") : out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Searching resumes after the inserted text, so a replacement is never searched again.
    at += to.size();
  }
}

}  // namespace

// Only text matching this grammar reaches zu::parse_py_float. Digits may sit on either side of the
// point, so ".5" and "5." are read, but "." or "e5" alone are not.
std::optional<double> read_decimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return zu::parse_py_float(text);
}

std::string format_coordinate(double v) {
  // The fixed form always has two decimals, so zero stripping stops at the point: "12.50" becomes
  // "12.5", "3.00" becomes "3", and -0.001 becomes "-0".
  char buf[400];  // the fixed form of the largest double has 309 digits
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string out = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
  while (!out.empty() && out.back() == '0') out.pop_back();
  while (!out.empty() && out.back() == '.') out.pop_back();
  if (out.empty() || out == "-") return "0";
  return out;
}

void flush_number_token(std::string& number, std::string& out) {
  if (number.empty()) return;
  const std::optional<double> v = read_decimal(number);
  // An unreadable token (such as "1.2.3" or a lone "-") and any number within the clamp are copied
  // byte for byte, not reformatted. For example, "250000" becomes "100000", "-1e6" becomes
  // "-100000", and "1e999" becomes "0".
  if (!v || std::fabs(*v) <= kNumberClamp) {
    out += number;
  } else if (!std::isfinite(*v)) {
    out += '0';
  } else {
    out += format_coordinate(*v < 0.0 ? -kNumberClamp : kNumberClamp);
  }
  number.clear();
}

std::string clamp_number_list(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::string number;
  for (char c : value) {
    if (is_digit(c) || c == '.') {
      number += c;
    } else if (c == '+' || c == '-') {
      // A sign continues the number only at its start or right after an exponent mark; otherwise
      // it ends the number and is copied.
      if (number.empty() || ends_in_exponent(number)) {
        number += c;
      } else {
        flush_number_token(number, out);
        out += c;
      }
    } else if ((c == 'e' || c == 'E') && !number.empty()) {
      number += c;
    } else {
      flush_number_token(number, out);
      out += c;
    }
  }
  flush_number_token(number, out);
  return out;
}

std::string clip_path_data(std::string_view d) {
  const std::optional<std::vector<PathCommand>> commands = simple_polyline(d);
  if (!commands) return clamp_number_list(d);
  // Only a value with no numbers and no letters can reach here; it is returned as it stands.
  if (commands->empty()) return std::string(d);
  bool far = false;
  for (const PathCommand& c : *commands)
    for (double v : c.numbers) far = far || std::fabs(v) > kPathTrigger;
  // Unless some coordinate exceeds kPathTrigger, the original text is kept exactly as written.
  if (!far) return std::string(d);
  return rebuild_clipped(*commands);
}

std::string guard_svg_geometry(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  std::size_t pos = 0;
  while (true) {
    // The text is scanned for each `="`. The name is the run of name characters before it, and the
    // value runs to the next double quote. Single-quoted values are never found. An opener without
    // a closing quote ends the scan, and the rest is copied unchanged.
    const std::size_t opener = svg.find("=\"", pos);
    if (opener == std::string_view::npos) break;
    std::size_t name_start = opener;
    while (name_start > 0 && is_name_char(svg[name_start - 1])) --name_start;
    const std::size_t close = svg.find('"', opener + 2);
    if (close == std::string_view::npos) break;
    out.append(svg.substr(pos, opener + 2 - pos));
    const std::string_view name = svg.substr(name_start, opener - name_start);
    const std::string_view value = svg.substr(opener + 2, close - opener - 2);
    // An attribute preceded by a tab or newline, or standing at the very start of the text, is not
    // guarded; the name_start check also keeps the index in range.
    const bool guarded = is_guarded_name(name) && name_start > 0 && svg[name_start - 1] == ' ';
    if (!guarded) {
      out.append(value);
    } else if (name == "d") {
      out += clip_path_data(value);
    } else {
      out += clamp_number_list(value);
    }
    out += '"';
    pos = close + 1;
  }
  out.append(svg.substr(pos));
  return out;
}

std::string recolour_for_dark(std::string_view svg) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSwaps = {{
      {"#85828f", "#b4b1bf"},
      {"#7f7c8a", "#b9b6c4"},
      {"#8a8794", "#a19eac"},
  }};
  std::string out(svg);
  // Matching is case-sensitive, so an upper-case spelling of these tones is not swapped.
  for (const auto& [from, to] : kSwaps) replace_all(out, from, to);
  return out;
}

}  // namespace kestov
