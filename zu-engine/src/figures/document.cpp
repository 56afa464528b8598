// Figure documents: style sheet, escaping, number texts and the SVG wrapper.
#include "figures/document.h"

#include <charconv>
#include <system_error>

#include "text/bytes.h"

namespace zu {

namespace {

// Written as one literal so that every figure carries byte for byte the same sheet. The desktop
// recolours the dark theme by replacing "#85828f", "#7f7c8a" and "#8a8794" in the text, so those
// colours stay in this spelling.
constexpr std::string_view kStyleSheet =
    ".zup-g{stroke:#8a879455;stroke-width:1}"
    ".zup-f{fill:none;stroke:#8a8794}"
    ".zup-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".zup-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
    ".zup-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".zup-c2,.zup-c3,.zup-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;"
    "stroke-linecap:round}"
    ".zup-c2{stroke:#18a874}"
    ".zup-c3{stroke:#7a5cf0}"
    ".zup-c4{stroke:#8a8794;stroke-width:1.8}"
    ".zup-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".zup-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;"
    "font-weight:600}"
    ".zup-d{fill:#e0306f}"
    ".zup-d2{fill:#18a874}"
    ".zup-d3{fill:#7a5cf0}"
    ".zup-d4{fill:#8a8794}"
    ".zup-b{fill:#e0306f99}"
    ".zup-b2{fill:#18a87499}"
    ".zup-b3{fill:#7a5cf099}"
    ".zup-b4{fill:#8a879473}"
    ".zup-s{fill:#e0306f40}"
    ".zup-s2{fill:#18a87440}"
    ".zup-s3{fill:#7a5cf040}"
    ".zup-s4{fill:#8a879440}"
    ".zup-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
    ".zup-lt{fill:#7f7c8a;font-size:13px}"
    ".zup-k{fill:none;stroke:#8a8794;stroke-width:2}"
    ".zup-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".zup-hp{fill:#e0306f}"
    ".zup-hn{fill:#7a5cf0}"
    ".zup-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";

// Formats through std::to_chars. When the buffer is too small or the conversion fails, "0" is
// returned instead of a partial text.
std::string chars_text(double x, std::chars_format format, std::optional<int> precision) {
  char buf[400];  // the fixed form of the largest double has 309 digits
  const std::to_chars_result r =
      precision ? std::to_chars(buf, buf + sizeof buf, x, format, *precision)
                : std::to_chars(buf, buf + sizeof buf, x, format);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

}  // namespace

std::string_view figure_style_sheet() { return kStyleSheet; }

// One pass over the bytes. Reserving the input size suffices for a text with nothing to escape,
// since the output is never shorter.
std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// 300 gives "300.0".
std::string fixed1(double x) { return chars_text(x, std::chars_format::fixed, 1); }
std::string fixed2(double x) { return chars_text(x, std::chars_format::fixed, 2); }

// With no precision in fixed format, to_chars gives the shortest round-trip digits without an
// exponent.
std::string plain_number(double x) {
  return chars_text(x, std::chars_format::fixed, std::nullopt);
}

std::string figure_base_name(std::string_view key) {
  std::string out(key);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

// The caption suffix is appended before the count check, but a full list returns at that check and
// drops the draft whole.
void finish_figure(std::string_view caption_suffix, std::string_view base_name,
                   std::vector<FigureRecord>& figures, std::optional<FigureDraft> draft) {
  if (!draft) return;
  std::string caption = std::move(draft->caption);
  caption += caption_suffix;
  if (figures.size() >= kMaxFigures) return;

  // Numbering from the list's current size gives each figure in one list its own ids. The third
  // figure of base "flow-rate" gets "zur-flow-rate-3".
  const std::string n = std::to_string(figures.size() + 1);
  const std::string id = "zur-" + std::string(base_name) + "-" + n;
  std::string body = std::move(draft->body);
  // Gives each figure's clip path an id of its own, "zur-flow-rate-3-k" in the example.
  replace_all(body, "CLIPID", id + "-k");

  std::string svg;
  svg.reserve(body.size() + kStyleSheet.size() + 512);
  // The view box matches kFigureWidth by kFigureHeight. aria-labelledby and aria-describedby name
  // the title and desc elements written below by their "-t" and "-d" ids.
  svg += "<svg class=\"zup\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"";
  svg += id;
  svg += "-t\" aria-describedby=\"";
  svg += id;
  svg += "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" "
         "font-size=\"12\" width=\"520\" height=\"340\"><style>";
  svg += kStyleSheet;
  svg += "</style><title id=\"";
  svg += id;
  svg += "-t\">";
  // The title and caption are escaped only inside the document. The record keeps them unescaped,
  // while the body is copied as the builder escaped it.
  svg += xml_escape(draft->title);
  svg += "</title><desc id=\"";
  svg += id;
  svg += "-d\">";
  svg += xml_escape(caption);
  svg += "</desc>";
  svg += body;
  svg += "</svg>";

  figures.push_back(FigureRecord{std::string(base_name) + "-live-" + n, std::move(draft->title),
                                 std::move(svg), std::move(caption)});
}

}  // namespace zu
