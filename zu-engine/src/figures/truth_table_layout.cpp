// Truth tables and Karnaugh maps.
#include "figures/truth_table_layout.h"

#include <algorithm>
#include <cmath>

#include "figures/axes.h"
#include "figures/document.h"
#include "figures/labels.h"
#include "runtime/repr.h"

namespace zu {

namespace {

constexpr double kTableHeight = 300;
constexpr double kTableWidth = 440;
constexpr double kTableTop = 34;
constexpr double kMaxRowHeight = 24;
constexpr double kMaxColumnWidth = 72;
constexpr double kBaseline = 0.72;  // of a row's height, from its top
constexpr double kMinFont = 8;
constexpr double kMaxFont = 14;
constexpr double kCharWidth = 6.8;

constexpr double kMapWidth = 380;
constexpr double kMapHeight = 240;
constexpr double kMapLeft = 120;
constexpr double kMapTop = 74;
constexpr double kMaxCell = 48;

std::string attr(double x) { return fixed1(x); }

// Filled in the answer's class ("zup-b4" for 0) with its value written over it.
void value_cell(std::string& body, double v, double rx, double ry, double rw, double rh,
                double tx, double ty, double fs) {
  body += "<rect class=\"";
  // A zero value gets class zup-b4 and any nonzero value gets zup-b.
  body += v != 0 ? "zup-b" : "zup-b4";
  body += "\" x=\"" + attr(rx) + "\" y=\"" + attr(ry) + "\" width=\"" + attr(rw) +
          "\" height=\"" + attr(rh) + "\"/><text class=\"zup-bt\" x=\"" + attr(tx) + "\" y=\"" +
          attr(ty) + "\" text-anchor=\"middle\" font-size=\"" + plain_number(fs) + "\">" +
          xml_escape(format_significant(4, v)) + "</text>";
}

void ring(std::string& body, double x, double y, double w, double h) {
  body += "<rect class=\"zup-k\" x=\"" + attr(x) + "\" y=\"" + attr(y) + "\" width=\"" + attr(w) +
          "\" height=\"" + attr(h) + "\"/>";
}

// Reflected Gray code: neighbouring indices differ in one bit, so 0, 1, 2, 3 give 0, 1, 3, 2 and
// adjacent map cells differ in one variable.
std::uint64_t gray(std::uint64_t i) { return i ^ (i >> 1); }

std::string joined(std::span<const std::string> names) {
  std::string out;
  for (const std::string& s : names) out += (out.empty() ? "" : " ") + s;
  return out;
}

}  // namespace

std::string truth_table_body(std::span<const std::string> variables,
                             std::span<const LogicColumn> columns,
                             std::optional<std::uint64_t> ringed, std::string_view headline) {
  const std::size_t n = variables.size();
  const std::size_t m = columns.size();
  const std::uint64_t rows = std::uint64_t{1} << n;
  // R counts the header row plus one row per assignment. C counts the variable columns plus the
  // value columns.
  const double R = static_cast<double>(rows + 1);
  const double C = static_cast<double>(n + m);
  // Rows share 300 units up to 24 each: n = 4 gives R = 17 and h ≈ 17.6. Columns share 440 up to
  // 72: C = 6 gives 72.
  const double h = std::min(kTableHeight / R, kMaxRowHeight);
  const double w = std::min(kTableWidth / C, kMaxColumnWidth);
  // Centres the table vertically in its 300-unit band below kTableTop, and horizontally in the
  // figure.
  const double y0 = (kTableHeight - R * h) / 2 + kTableTop;
  const double x0 = (kFigureWidth - C * w) / 2;
  // The font is 0.72 of the row height, clamped to 8..14. A height of 17.6 gives about 12.7.
  const double fs = std::min(std::max(kBaseline * h, kMinFont), kMaxFont);
  // Header names are cut to the number of 6.8-unit characters a column holds, so a 72-wide column
  // holds 10. Fewer than four becomes three.
  std::size_t chars = static_cast<std::size_t>(std::floor(w / kCharWidth));
  if (chars < 4) chars = 3;
  const std::string font = plain_number(fs);

  std::string body;
  draw_headline(body, headline);
  const auto header = [&](std::size_t k, std::string_view name) {
    body += "<text class=\"zup-bt\" x=\"" + attr(x0 + (static_cast<double>(k) + 0.5) * w) +
            "\" y=\"" + attr(y0 + kBaseline * h) + "\" text-anchor=\"middle\" font-size=\"" +
            font + "\">" + xml_escape(shorten_label(name, chars)) + "</text>";
  };
  for (std::size_t k = 0; k < n; ++k) header(k, variables[k]);
  for (std::size_t j = 0; j < m; ++j) header(n + j, columns[j].name);
  const double split = x0 + static_cast<double>(n) * w;
  body += "<line class=\"zup-g\" x1=\"" + attr(split) + "\" y1=\"" + attr(y0) + "\" x2=\"" +
          attr(split) + "\" y2=\"" + attr(y0 + R * h) + "\"/><line class=\"zup-g\" x1=\"" +
          attr(x0) + "\" y1=\"" + attr(y0 + h) + "\" x2=\"" + attr(x0 + C * w) + "\" y2=\"" +
          attr(y0 + h) + "\"/>";

  for (std::uint64_t a = 0; a < rows; ++a) {
    const double yr = y0 + static_cast<double>(a + 1) * h;
    const double base = yr + kBaseline * h;
    const auto plain_text = [&](double x, std::string_view text) {
      body += "<text class=\"zup-t\" x=\"" + attr(x) + "\" y=\"" + attr(base) +
              "\" text-anchor=\"middle\" font-size=\"" + font + "\">" + std::string(text) +
              "</text>";
    };
    for (std::size_t k = 0; k < n; ++k) {
      // The same bit order as the assignment numbers: the first variable is the most significant.
      const bool bit = ((a >> (n - 1 - k)) & 1U) != 0;
      plain_text(x0 + (static_cast<double>(k) + 0.5) * w, bit ? "1" : "0");
    }
    for (std::size_t j = 0; j < m; ++j) {
      const double xl = x0 + static_cast<double>(n + j) * w;
      const std::vector<std::optional<double>>& values = columns[j].values;
      // A row beyond a column's values, or a row without a value, shows "-".
      const std::optional<double> v = a < values.size() ? values[a] : std::nullopt;
      if (v) {
        value_cell(body, *v, xl + 3, yr + 1, w - 6, h - 2, xl + w / 2, base, fs);
      } else {
        plain_text(xl + w / 2, "-");
      }
    }
    // `ringed` compares as an optional, so none never equals a row.
    if (ringed == a) ring(body, x0 - 2, yr, C * w + 4, h);
  }
  return body;
}

std::string karnaugh_map_body(std::span<const std::string> variables,
                              std::span<const std::optional<double>> values,
                              std::optional<std::uint64_t> ringed, std::string_view headline) {
  const std::size_t n = variables.size();
  // Rows take the first floor(n/2) variables and columns the rest. n = 5 gives 4 rows by 8
  // columns, and n = 6 gives 8 by 8.
  const std::size_t g = n / 2;
  const std::size_t c = n - g;
  const std::uint64_t rows = std::uint64_t{1} << g;
  const std::uint64_t cols = std::uint64_t{1} << c;
  // Square cells take the tightest of 380/cols, 240/rows and 48. For n = 5 that is min(47.5, 60,
  // 48) = 47.5.
  const double s = std::min({kMapWidth / static_cast<double>(cols),
                             kMapHeight / static_cast<double>(rows), kMaxCell});
  const double fs = std::min(std::max(0.4 * s, kMinFont), kMaxFont);
  const double x0 = (kMapWidth - static_cast<double>(cols) * s) / 2 + kMapLeft;
  const double label_y = kMapTop - 6;

  std::string body;
  draw_headline(body, headline);
  body += "<text class=\"zup-l\" x=\"" + attr(x0 + static_cast<double>(cols) * s / 2) +
          "\" y=\"48\" text-anchor=\"middle\">" + xml_escape(joined(variables.subspan(g))) +
          "</text><text class=\"zup-l\" x=\"" + attr(x0 - 40) + "\" y=\"" + attr(label_y) +
          "\" text-anchor=\"end\">" + xml_escape(joined(variables.first(g))) + "</text>";
  for (std::uint64_t i = 0; i < cols; ++i) {
    body += "<text class=\"zup-lt\" x=\"" + attr(x0 + (static_cast<double>(i) + 0.5) * s) +
            "\" y=\"" + attr(label_y) + "\" text-anchor=\"middle\">" +
            row_bits_text(gray(i), 0, static_cast<unsigned>(c)) + "</text>";
  }
  for (std::uint64_t r = 0; r < rows; ++r) {
    const double yt = kMapTop + static_cast<double>(r) * s;
    body += "<text class=\"zup-lt\" x=\"" + attr(x0 - 6) + "\" y=\"" + attr(yt + s / 2 + 4) +
            "\" text-anchor=\"end\">" + row_bits_text(gray(r), 0, static_cast<unsigned>(g)) +
            "</text>";
    for (std::uint64_t i = 0; i < cols; ++i) {
      const double xl = x0 + static_cast<double>(i) * s;
      // Row bits are the high bits (the first variables) and column bits the low. For n = 5, r = 2
      // and i = 3 map through Gray code to 3 and 2, so a = 3·8 + 2 = 26.
      const std::uint64_t a = gray(r) * cols + gray(i);
      const std::optional<double> v = a < values.size() ? values[a] : std::nullopt;
      if (v) {
        value_cell(body, *v, xl, yt, s - 2, s - 2, xl + s / 2 - 1, yt + s / 2 + 0.35 * fs, fs);
      } else {
        // A cell without a value is drawn as an empty zup-f square.
        body += "<rect class=\"zup-f\" x=\"" + attr(xl) + "\" y=\"" + attr(yt) + "\" width=\"" +
                attr(s - 2) + "\" height=\"" + attr(s - 2) + "\"/>";
      }
      // The ring is drawn 2 units outside the cell on every side, so it encloses the cell's 2-unit
      // gap.
      if (ringed == a) ring(body, xl - 2, yt - 2, s + 2, s + 2);
    }
  }
  return body;
}

}  // namespace zu
