// Drawing a figure's SVG document into an image: the XML parser reads it, the elements the
// figure builder writes are drawn with the vector library, and the pixels are handed over with
// straight alpha.
#include "compute/svg_render.h"

#include <cairo.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "compute/svg_fonts.h"
#include "compute/svg_guard.h"
#include "compute/svg_style.h"
#include "text/utf8.h"

namespace kestov {

namespace {

// Elements nested deeper than this are not drawn (the figures nest three deep).
constexpr int kMaxDepth = 128;
// A drawing transform is refused when it stretches a user unit beyond this many pixels or
// squeezes areas below this fraction of a square pixel: the vector library's fixed-point
// coordinates would overflow, or its inverse would.
constexpr double kMaxStretch = 1.0e6;
constexpr double kMinArea = 1.0e-12;
// Text larger than this many pixels is not drawn: the font library cannot size glyphs far
// beyond it, and a failed size would stop the vector library drawing the rest of the figure.
constexpr double kMaxTextPixels = 10000.0;
constexpr double kFullTurn = 6.283185307179586;

// Whether the vector library can draw with this user-to-pixel map.
bool usable(const Matrix& m) {
  for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
    if (!std::isfinite(v)) return false;
  for (double v : {m.a, m.b, m.c, m.d})
    if (std::fabs(v) > kMaxStretch) return false;
  const double area = std::fabs(m.a * m.d - m.b * m.c);
  return std::isfinite(area) && area >= kMinArea;
}

// The document's user-space size and the map from the viewBox to it.
struct Canvas {
  double width = 0.0;
  double height = 0.0;
  Matrix view;
};

std::optional<double> attribute_length(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute a = node.attribute(name);
  return a ? read_length(a.value()) : std::nullopt;
}

double attribute_or_zero(const pugi::xml_node& node, const char* name) {
  return attribute_length(node, name).value_or(0.0);
}

// The root's size: width and height when both are positive lengths, each else taken from the
// viewBox; none when neither gives it. A usable viewBox is mapped onto the size centred, with
// its aspect kept.
std::optional<Canvas> read_canvas(const pugi::xml_node& root) {
  std::optional<std::vector<double>> box;
  if (const pugi::xml_attribute a = root.attribute("viewBox")) {
    box = read_number_list(a.value());
    if (box && (box->size() != 4 || !((*box)[2] > 0.0) || !((*box)[3] > 0.0))) box.reset();
  }
  auto side = [&](const char* name, std::size_t box_index) -> std::optional<double> {
    const std::optional<double> v = attribute_length(root, name);
    if (v) return *v > 0.0 ? v : std::nullopt;
    if (box) return (*box)[box_index];  // missing, or not a plain length such as "100%"
    return std::nullopt;
  };
  const std::optional<double> w = side("width", 2);
  const std::optional<double> h = side("height", 3);
  if (!w || !h) return std::nullopt;
  Canvas canvas{*w, *h, Matrix{}};
  if (box) {
    const double s = std::min(*w / (*box)[2], *h / (*box)[3]);
    const double tx = (*w - s * (*box)[2]) / 2.0 - s * (*box)[0];
    const double ty = (*h - s * (*box)[3]) / 2.0 - s * (*box)[1];
    canvas.view = Matrix{s, 0, 0, s, tx, ty};
  }
  return canvas;
}

std::string node_text(const pugi::xml_node& node) {
  std::string out;
  for (const pugi::xml_node child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
  return out;
}

class Painter {
 public:
  Painter(cairo_t* cr, const SvgFontDb& fonts) : cr_(cr), fonts_(fonts) {}

  // Reads the style sheets and the clip paths of the whole document, without recursion.
  void index(const pugi::xml_node& root) {
    std::string css;
    pugi::xml_node n = root;
    while (n) {
      const std::string_view name = n.name();
      if (n.type() == pugi::node_element && name == "style") css += node_text(n);
      if (n.type() == pugi::node_element && name == "clipPath") {
        if (const pugi::xml_attribute id = n.attribute("id")) clip_paths_.try_emplace(id.value(), n);
      }
      if (n.first_child()) {
        n = n.first_child();
        continue;
      }
      while (n && n != root && !n.next_sibling()) n = n.parent();
      if (!n || n == root) break;
      n = n.next_sibling();
    }
    sheet_ = StyleSheet::read(css);
  }

  Style style_of(const pugi::xml_node& node, const Style& inherited) const {
    Style style = inherited;
    for (const pugi::xml_attribute a : node.attributes())
      if (is_style_property(a.name())) apply_declaration(style, a.name(), a.value());
    sheet_.apply(style, node.attribute("class").value());
    apply_declarations(style, node.attribute("style").value());
    return style;
  }

  void draw_children(const pugi::xml_node& parent, const Style& style, int depth) {
    if (depth > kMaxDepth) return;
    for (const pugi::xml_node child : parent.children())
      if (child.type() == pugi::node_element) draw_element(child, style, depth);
  }

 private:
  enum class Shape { Group, Rect, Circle, Line, Path, Text, Other };

  static Shape shape_of(std::string_view name) {
    if (name == "g") return Shape::Group;
    if (name == "rect") return Shape::Rect;
    if (name == "circle") return Shape::Circle;
    if (name == "line") return Shape::Line;
    if (name == "path") return Shape::Path;
    if (name == "text") return Shape::Text;
    return Shape::Other;
  }

  // Applies the element's transform; false when the result cannot be drawn with. An
  // unreadable transform counts as none.
  bool apply_transform(const pugi::xml_node& node) {
    const pugi::xml_attribute a = node.attribute("transform");
    if (!a) return true;
    const std::optional<Matrix> t = read_transform(a.value());
    if (!t) return true;
    cairo_matrix_t current;
    cairo_get_matrix(cr_, &current);
    const Matrix m = Matrix{current.xx, current.yx, current.xy, current.yy, current.x0, current.y0}.after(*t);
    if (!usable(m)) return false;
    cairo_matrix_t next;
    cairo_matrix_init(&next, m.a, m.b, m.c, m.d, m.e, m.f);
    cairo_set_matrix(cr_, &next);
    return true;
  }

  // Adds the outline of a rect, circle, line or path element to the current path; false for
  // an element without an outline (a missing or non-positive size, an empty path).
  bool add_outline(const pugi::xml_node& node, Shape shape) {
    switch (shape) {
      case Shape::Rect: {
        const double w = attribute_or_zero(node, "width");
        const double h = attribute_or_zero(node, "height");
        if (!(w > 0.0) || !(h > 0.0)) return false;
        cairo_rectangle(cr_, attribute_or_zero(node, "x"), attribute_or_zero(node, "y"), w, h);
        return true;
      }
      case Shape::Circle: {
        const double r = attribute_or_zero(node, "r");
        if (!(r > 0.0)) return false;
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, attribute_or_zero(node, "cx"), attribute_or_zero(node, "cy"), r, 0.0, kFullTurn);
        cairo_close_path(cr_);
        return true;
      }
      case Shape::Line:
        cairo_move_to(cr_, attribute_or_zero(node, "x1"), attribute_or_zero(node, "y1"));
        cairo_line_to(cr_, attribute_or_zero(node, "x2"), attribute_or_zero(node, "y2"));
        return true;
      case Shape::Path: {
        const std::vector<PathSegment> segments = read_path_data(node.attribute("d").value());
        for (const PathSegment& s : segments) {
          switch (s.kind) {
            case PathSegment::Kind::Move: cairo_move_to(cr_, s.x, s.y); break;
            case PathSegment::Kind::Line: cairo_line_to(cr_, s.x, s.y); break;
            case PathSegment::Kind::Cubic: cairo_curve_to(cr_, s.x1, s.y1, s.x2, s.y2, s.x, s.y); break;
            case PathSegment::Kind::Close:
              cairo_close_path(cr_);
              cairo_move_to(cr_, s.x, s.y);
              break;
          }
        }
        return !segments.empty();
      }
      default:
        return false;
    }
  }

  void set_colour(const Rgba& c) {
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  }

  void set_stroke(const Style& style) {
    cairo_set_line_width(cr_, style.stroke_width);
    cairo_set_miter_limit(cr_, 4.0);
    switch (style.line_join) {
      case LineJoin::Miter: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER); break;
      case LineJoin::Round: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND); break;
      case LineJoin::Bevel: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL); break;
    }
    switch (style.line_cap) {
      case LineCap::Butt: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); break;
      case LineCap::Round: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND); break;
      case LineCap::Square: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE); break;
    }
  }

  // Fills and strokes the current path, then clears it.
  void paint_path(const Style& style, bool fillable) {
    if (fillable && style.fill.colour) {
      set_colour(*style.fill.colour);
      cairo_fill_preserve(cr_);
    }
    if (style.stroke.colour && style.stroke_width > 0.0) {
      set_colour(*style.stroke.colour);
      set_stroke(style);
      cairo_stroke_preserve(cr_);
    }
    cairo_new_path(cr_);
  }

  void draw_text(const pugi::xml_node& node, const Style& style) {
    // The library refuses ill-formed UTF-8 and would stop drawing altogether.
    const std::string text = utf8_repair_text(collapse_text(node_text(node)));
    if (text.empty()) return;
    const std::optional<std::vector<double>> xs = read_number_list(node.attribute("x").value());
    const std::optional<std::vector<double>> ys = read_number_list(node.attribute("y").value());
    double x = xs && !xs->empty() ? xs->front() : 0.0;
    const double y = ys && !ys->empty() ? ys->front() : 0.0;

    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    const double stretch = std::max(std::sqrt(m.xx * m.xx + m.yx * m.yx), std::sqrt(m.xy * m.xy + m.yy * m.yy));
    if (!(style.font_size * stretch <= kMaxTextPixels)) return;
    cairo_set_font_face(cr_, fonts_.drawing_face(fonts_.match(style.font_family, style.font_weight)));
    cairo_set_font_size(cr_, style.font_size);
    if (style.text_anchor != TextAnchor::Start) {
      cairo_text_extents_t extents;
      cairo_text_extents(cr_, text.c_str(), &extents);
      x -= style.text_anchor == TextAnchor::Middle ? extents.x_advance / 2.0 : extents.x_advance;
    }
    // Glyph outlines filled as paths: no glyph images are made and cached, whatever the size.
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    paint_path(style, true);
  }

  static std::string utf8_repair_text(std::string text) {
    std::string out = zu::utf8_valid(text) ? std::move(text) : zu::utf8_repair(text);
    std::erase(out, '\0');
    return out;
  }

  // Clips to the clip path a "url(#id)" names; a name that is not a clip path leaves the
  // element unclipped.
  void apply_clip(std::string_view reference) {
    if (!reference.starts_with("url(#") || !reference.ends_with(")")) return;
    const std::string id(reference.substr(5, reference.size() - 6));
    const auto found = clip_paths_.find(id);
    if (found == clip_paths_.end()) return;
    const pugi::xml_node clip = found->second;
    cairo_new_path(cr_);
    cairo_save(cr_);
    if (apply_transform(clip)) {
      for (const pugi::xml_node child : clip.children()) {
        if (child.type() != pugi::node_element) continue;
        cairo_save(cr_);  // the path is kept across restore; only the transform goes
        if (apply_transform(child)) add_outline(child, shape_of(child.name()));
        cairo_restore(cr_);
      }
    }
    cairo_restore(cr_);
    cairo_clip(cr_);
  }

  void draw_element(const pugi::xml_node& node, const Style& inherited, int depth) {
    const Shape shape = shape_of(node.name());
    if (shape == Shape::Other) return;
    const Style style = style_of(node, inherited);
    cairo_save(cr_);
    if (apply_transform(node)) {
      if (const pugi::xml_attribute clip = node.attribute("clip-path")) apply_clip(clip.value());
      switch (shape) {
        case Shape::Group: draw_children(node, style, depth + 1); break;
        case Shape::Text: draw_text(node, style); break;
        default:
          if (add_outline(node, shape)) paint_path(style, shape != Shape::Line);
          cairo_new_path(cr_);
          break;
      }
    }
    cairo_restore(cr_);
  }

  cairo_t* cr_;
  const SvgFontDb& fonts_;
  StyleSheet sheet_;
  std::unordered_map<std::string, pugi::xml_node> clip_paths_;
};

// Premultiplied native-endian ARGB words to straight-alpha RGBA bytes.
std::vector<std::uint8_t> straight_rgba(cairo_surface_t* surface, std::uint32_t width, std::uint32_t height) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  std::size_t k = 0;
  for (std::uint32_t row = 0; row < height; ++row) {
    const auto* words = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
    for (std::uint32_t col = 0; col < width; ++col) {
      const std::uint32_t w = words[col];
      const std::uint32_t a = w >> 24;
      std::uint32_t rgb[3] = {(w >> 16) & 0xff, (w >> 8) & 0xff, w & 0xff};
      if (a == 0) {
        rgb[0] = rgb[1] = rgb[2] = 0;
      } else if (a != 255) {
        const double unit = static_cast<double>(a) / 255.0;
        for (std::uint32_t& c : rgb) {
          const double v = static_cast<double>(c) / unit + 0.5;
          c = v >= 255.0 ? 255u : static_cast<std::uint32_t>(v);
        }
      }
      out[k++] = static_cast<std::uint8_t>(rgb[0]);
      out[k++] = static_cast<std::uint8_t>(rgb[1]);
      out[k++] = static_cast<std::uint8_t>(rgb[2]);
      out[k++] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

}  // namespace

std::uint32_t image_side(double document_side, float scale) {
  const float side = std::ceil(static_cast<float>(document_side) * scale);
  std::uint32_t n = 0;
  if (side >= 4294967296.0f) {
    n = 0xffffffffu;
  } else if (side > 0.0f) {  // false for NaN and negatives
    n = static_cast<std::uint32_t>(side);
  }
  if (n == 0) return 1;
  return n > kMaxImageSide ? kMaxImageSide : n;
}

std::optional<FigureImage> render_svg_to_image(std::string_view svg, bool dark, float scale) {
  if (svg.empty()) return std::nullopt;
  std::string text = guard_svg_geometry(svg);
  if (dark) text = recolour_for_dark(text);
  const SvgFontDb& fonts = svg_font_db();

  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) {
    return std::nullopt;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "svg") return std::nullopt;
  const std::optional<Canvas> canvas = read_canvas(root);
  if (!canvas) return std::nullopt;

  FigureImage image;
  image.width = image_side(canvas->width, scale);
  image.height = image_side(canvas->height, scale);
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height));
  cairo_t* cr = cairo_create(surface);
  const Matrix m = Matrix{scale, 0, 0, scale, 0, 0}.after(canvas->view);
  if (usable(m)) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    cairo_matrix_t base;
    cairo_matrix_init(&base, m.a, m.b, m.c, m.d, m.e, m.f);
    cairo_set_matrix(cr, &base);

    Painter painter(cr, fonts);
    painter.index(root);
    Style root_style;
    root_style.font_family = std::string(SvgFontDb::kDefaultFamily);
    root_style = painter.style_of(root, root_style);
    painter.draw_children(root, root_style, 0);
  }
  cairo_destroy(cr);
  image.pixels = straight_rgba(surface, image.width, image.height);
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace kestov
