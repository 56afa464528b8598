// The bar chart and the value figures.
#include "figures/value_figures.h"

#include <algorithm>
#include <cmath>

#include "engine/json_number.h"
#include "figures/axes.h"
#include "figures/labels.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// Objects with more members than this are passed over by dict_bars_figure, even when most of them
// are numbers.
constexpr std::size_t kMaxMembers = 30;
// Only the first twelve outputs of the chosen unit group are drawn and listed in the text; the
// rest are dropped.
constexpr std::size_t kMaxSideBySide = 12;
// Bounds the number of bars (series count times categories), not of values actually present, above
// which no value is written on the bars.
constexpr std::size_t kMaxValueTexts = 16;
// Sets label_step so that at most this many category labels are written.
constexpr std::size_t kMaxCategoryLabels = 14;
constexpr double kMaxBarWidth = 60;
// Value texts stay clear of the legend above the plot box and of the frame line below it.
constexpr double kValueTextTop = 55;
constexpr double kValueTextBottom = kBoxBottom - 3;

// Absent, NaN and infinite values all count as missing, so they neither draw a bar nor widen the
// axis.
bool present(const std::optional<double>& v) { return v && std::isfinite(*v); }

std::string number4(double x) { return format_significant(4, x); }

// Spans the present values of every series. With no present value both ends stay 0 and widen_range
// gets the pair (0, 0).
PlotAxis bar_axis(std::span<const BarSeries> series) {
  double min = 0;
  double max = 0;
  bool any = false;
  for (const BarSeries& s : series) {
    for (const std::optional<double>& v : s.values) {
      if (!present(v)) continue;
      // The first present value seeds both ends; later ones only extend them.
      min = any ? std::min(min, *v) : *v;
      max = any ? std::max(max, *v) : *v;
      any = true;
    }
  }
  // A log axis only when every value is positive and they span more than four decades, padded by
  // 1.3 on each side: values 2 and 50000 (ratio 25000) give an axis from about 1.54 to 65000.
  if (min > 0 && max / min > 10000) return PlotAxis::y(min / 1.3, max * 1.3, true);
  // Otherwise the range is stretched to hold zero, so every bar can rise from or hang below the
  // zero line.
  const auto [lo, hi] = widen_range(std::min(min, 0.0), std::max(max, 0.0));
  return PlotAxis::y(lo, hi);
}

}  // namespace

std::string value_bars(std::span<const std::string> categories, std::span<const BarSeries> series,
                       std::span<const std::size_t> highlighted, std::string_view x_title,
                       std::string_view y_title, std::string_view headline) {
  const bool any_value = std::any_of(series.begin(), series.end(), [](const BarSeries& s) {
    return std::any_of(s.values.begin(), s.values.end(), present);
  });
  if (categories.empty() || !any_value) return std::string();

  const PlotAxis y = bar_axis(series);
  std::string body;
  draw_axes(body, std::nullopt, y, x_title, y_title, headline);

  const std::size_t c = categories.size();
  const std::size_t s_count = std::max<std::size_t>(series.size(), 1);
  // Each category gets an equal slot. Its bars share 78% of the slot, each at most 60 wide, and
  // are drawn one unit narrower (at least 1) to leave a gap between neighbours.
  const double slot = kBoxWidth / static_cast<double>(c);
  const double b = std::min(0.78 * slot / static_cast<double>(s_count), kMaxBarWidth);
  const double drawn = std::max(b - 1, 1.0);
  // Zero has no place on a log axis, so bars there rise from the bottom of the box.
  const double baseline = y.log ? kBoxBottom : y.position(0);
  // Rounded-up division: 30 categories give a step of 3, labelling categories 0, 3, …, 27.
  const std::size_t label_step = std::max<std::size_t>((c + kMaxCategoryLabels - 1) / kMaxCategoryLabels, 1);
  const std::size_t label_chars = c < 9 ? 12 : 6;
  const bool value_texts = s_count * c <= kMaxValueTexts;
  // With several series the colours tell the series apart, so highlighting is ignored.
  const bool highlight = series.size() < 2 && !highlighted.empty();

  for (std::size_t k = 0; k < c; ++k) {
    const double cx = kBoxLeft + (static_cast<double>(k) + 0.5) * slot;
    for (std::size_t e = 0; e < series.size(); ++e) {
      const std::vector<std::optional<double>>& values = series[e].values;
      // A series shorter than the category list draws nothing for the categories past its end.
      if (k >= values.size() || !present(values[k])) continue;
      const double v = *values[k];
      // Zero or negative values have no position on a log axis and are skipped.
      if (y.log && !(v > 0)) continue;
      const char* cls = kBarClasses[e % 4];
      if (highlight) {
        const bool on = std::find(highlighted.begin(), highlighted.end(), k) != highlighted.end();
        cls = on ? "zup-b" : "zup-b4";
      }
      // The group of bars is centred on the slot centre: with two series, b = 20 and cx = 100, the
      // bars start at 80 and 100.
      const double x = cx - static_cast<double>(s_count) * b / 2 + static_cast<double>(e) * b;
      const double top = y.position(v);
      // An SVG rect needs a non-negative height, so its top is whichever edge is higher. The 0.5
      // minimum keeps a zero value visible as a thin line.
      const double ry = std::min(top, baseline);
      const double height = std::max(std::fabs(top - baseline), 0.5);
      body += std::string("<rect class=\"") + cls + "\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(ry) +
              "\" width=\"" + fixed1(drawn) + "\" height=\"" + fixed1(height) + "\"/>";
      if (value_texts) {
        // Texts go above bars that rise and below bars that hang, clamped between the legend area
        // and the frame.
        const double ty = y.log || v >= 0 ? std::max(ry - 4, kValueTextTop)
                                          : std::min(ry + height + 13, kValueTextBottom);
        body += "<text class=\"zup-bt\" x=\"" + fixed1(x + b / 2) + "\" y=\"" + fixed1(ty) +
                "\" text-anchor=\"middle\">" + xml_escape(number4(v)) + "</text>";
      }
    }
    if (k % label_step == 0) {
      // Centred under its bars and kept inside the document at the ends of a few wide slots.
      const double room = centred_room(cx, kFigureWidth);
      body += "<text class=\"zup-t\" x=\"" + fixed1(cx) + "\" y=\"298\" text-anchor=\"middle\">" +
              xml_escape(fit_text(shorten_label(categories[k], label_chars), kTickText, room)) +
              "</text>";
    }
  }
  // One legend entry per series, in the same cycle of four classes as the bars.
  if (series.size() >= 2) {
    std::vector<LegendEntry> legend;
    for (std::size_t e = 0; e < series.size(); ++e)
      legend.push_back(LegendEntry{series[e].name, kBarClasses[e % 4]});
    draw_legend(body, legend);
  }
  return body;
}

std::string single_value_bars(std::span<const std::string> categories, const BarSeries& series,
                              std::optional<std::size_t> highlighted, std::string_view x_title,
                              std::string_view y_title, std::string_view headline) {
  std::vector<std::size_t> marks;
  if (highlighted) marks.push_back(*highlighted);
  // A one-element span over the caller's series; value_bars reads it before returning.
  return value_bars(categories, std::span(&series, 1), marks, x_title, y_title, headline);
}

// Returns the first qualifying object output. The size limits count all members, while `least` is
// checked again against the numeric ones only.
std::optional<FigureDraft> dict_bars_figure(const FigureContext& ctx, std::size_t least) {
  for (const OutputEntry& o : ctx.outputs) {
    if (!o.value.is_object()) continue;
    const JsonObject& members = o.value.members();
    // An object holding both "re" and "im" is taken as a complex number and not charted.
    if (o.value.member("re") && o.value.member("im")) continue;
    if (members.size() < least || members.size() > kMaxMembers) continue;
    std::vector<const JsonMember*> taken;
    for (const JsonMember& m : members) {
      if (json_finite_number(m.value)) taken.push_back(&m);
    }
    if (taken.size() < least) continue;

    std::vector<std::string> categories;
    BarSeries bars{o.name, {}};
    std::string listed;
    for (const JsonMember* m : taken) {
      const double v = *json_finite_number(m->value);
      categories.push_back(shorten_label(m->key, 10));
      bars.values.push_back(v);
      if (!listed.empty()) listed += ", ";
      listed += m->key + " " + number4(v);
    }
    const std::string y_title = output_label(ctx.outputs, QuantityRef{o.name, std::nullopt});
    const std::string subject = strip_parenthetical(y_title);
    // Title, chart body, and a sentence listing each numeric key with its value to four
    // significant digits, in member order.
    return FigureDraft{computed_title(subject),
                       single_value_bars(categories, bars, std::nullopt, "", y_title, ctx.headline),
                       capitalize_first(subject) + " for your inputs: " + listed + "."};
  }
  return std::nullopt;
}

std::optional<FigureDraft> side_by_side_figure(const FigureContext& ctx, std::size_t least) {
  std::vector<const OutputEntry*> numeric;
  for (const OutputEntry& o : ctx.outputs) {
    if (json_finite_number(o.value)) numeric.push_back(&o);
  }
  if (numeric.empty()) return std::nullopt;

  std::vector<const OutputEntry*> group;
  // Groups outputs by unit, comparing every output with every other. The strict comparison keeps
  // the earliest largest group on a tie, and a group keeps the order of ctx.outputs.
  for (const OutputEntry* o : numeric) {
    std::vector<const OutputEntry*> same;
    for (const OutputEntry* p : numeric) {
      if (p->unit == o->unit) same.push_back(p);
    }
    if (same.size() > group.size()) group = std::move(same);
  }
  if (group.size() < least) return std::nullopt;

  const std::string& unit = group.front()->unit;
  const std::size_t n = std::min(group.size(), kMaxSideBySide);
  std::vector<std::string> categories;
  BarSeries bars;
  std::string listed;
  for (std::size_t i = 0; i < n; ++i) {
    const OutputEntry& o = *group[i];
    const double v = *json_finite_number(o.value);
    categories.push_back(shorten_label(o.name, 12));
    bars.values.push_back(v);
    if (!listed.empty()) listed += "; ";
    listed += o.name + " (" + (o.meaning.empty() ? o.name : o.meaning) + ") = " + number4(v);
  }
  // An empty unit or "1" means a plain number, so the axis title carries no unit.
  const std::string y_title = unit.empty() || unit == "1" ? "Value" : "Value (" + unit + ")";
  // Can only hold when `least` is at most 1 and the largest unit group has one output.
  const bool single = group.size() == 1;
  const std::string title =
      single ? computed_title(strip_parenthetical(
                   output_label(ctx.outputs, QuantityRef{group.front()->name, std::nullopt})))
             : "The computed values side by side";
  const char* lead = single ? "The answer" : "Every answer of one unit";
  return FigureDraft{title,
                     single_value_bars(categories, bars, std::nullopt, "", y_title, ctx.headline),
                     std::string(lead) + " for your inputs: " + listed + "."};
}

}  // namespace zu
