// The readings the figure renderer needs of SVG text: colours, lengths, the style sheet of class
// rules, styles with their cascade, transforms, path data and text content. Only what the
// figure builder writes is understood; anything else is ignored without failing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestov {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (hexadecimal digits in either case) and the names
// black, white and transparent; none for anything else.
std::optional<Rgba> read_colour(std::string_view text);

// A fill or stroke: none, or a colour.
struct Paint {
  std::optional<Rgba> colour;
  friend bool operator==(const Paint&, const Paint&) = default;
};

// "none", a colour, or a url(...) reference (which this renderer draws as none).
std::optional<Paint> read_paint(std::string_view text);

// A finite number, optionally followed by "px", with white space around it allowed.
std::optional<double> read_length(std::string_view text);

// The finite numbers of a list separated by white space and/or commas; none when any item is
// not a number.
std::optional<std::vector<double>> read_number_list(std::string_view text);

enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };
enum class TextAnchor { Start, Middle, End };

// Stroke widths and font sizes beyond this many user units are taken as this many.
inline constexpr double kMaxStyleSize = 100000.0;

// The properties the renderer draws with; every one of them is inherited.
struct Style {
  Paint fill{Rgba{0, 0, 0, 255}};
  Paint stroke{};
  double stroke_width = 1.0;
  LineJoin line_join = LineJoin::Miter;
  LineCap line_cap = LineCap::Butt;
  std::string font_family;  // the family list as written; empty for the default family
  double font_size = 12.0;
  int font_weight = 400;
  TextAnchor text_anchor = TextAnchor::Start;
};

// The property names a Style reads, which are also accepted as attributes.
bool is_style_property(std::string_view name);

// Sets one property; an unknown property or an unreadable value leaves the style unchanged.
void apply_declaration(Style& style, std::string_view name, std::string_view value);

// Applies "name: value; ..." declarations in order.
void apply_declarations(Style& style, std::string_view block);

// The rules of a style sheet whose selectors are single class names (".zup-c, .zup-c2 {...}");
// rules with any other selector, @-rules and comments are skipped.
class StyleSheet {
 public:
  static StyleSheet read(std::string_view css);

  // Applies, in sheet order, the declarations of every rule whose class is one of the
  // white-space-separated names of `class_attribute`.
  void apply(Style& style, std::string_view class_attribute) const;

  std::size_t rule_count() const { return rules_.size(); }

 private:
  struct Rule {
    std::string class_name;
    std::string declarations;
  };
  std::vector<Rule> rules_;
};

// An affine map x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
  // This map applied after `first`.
  Matrix after(const Matrix& first) const;
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

// A transform list of translate, scale, rotate and matrix; none when any part is unreadable or
// a number is not finite.
std::optional<Matrix> read_transform(std::string_view text);

// One piece of a path in absolute coordinates.
struct PathSegment {
  enum class Kind { Move, Line, Cubic, Close };
  Kind kind = Kind::Move;
  double x = 0.0, y = 0.0;                    // end point (Move, Line, Cubic)
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // control points (Cubic)
};

// The segments of path data with M, L, H, V, C and Z in either case; reading stops at the first
// thing it does not understand and keeps what came before, as SVG renders a path up to an error.
std::vector<PathSegment> read_path_data(std::string_view d);

// The content of a text element as it is drawn: line breaks removed, tabs as blanks, blanks at
// both ends dropped and runs of blanks collapsed to one.
std::string collapse_text(std::string_view text);

}  // namespace kestov
