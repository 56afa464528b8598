// The bar chart of the figure builder and the two figures that show computed numbers as bars:
// the members of an object output, and the numeric outputs of one unit side by side.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/context.h"
#include "figures/document.h"

namespace zu {

// One series of bars; value k belongs to category k, an absent (or non-finite) value draws no
// bar.
struct BarSeries {
  std::string name;
  std::vector<std::optional<double>> values;
};

// The body of a grouped bar chart: one group per category, one bar per series, on a y axis that
// holds zero (logarithmic when positive values span more than four decades), values written on
// the bars when there are at most 16, category labels below and a legend for two or more series.
// With one series, the `highlighted` categories stand out and the others are grey. Empty when
// there is no category or no value.
std::string value_bars(std::span<const std::string> categories, std::span<const BarSeries> series,
                       std::span<const std::size_t> highlighted, std::string_view x_title,
                       std::string_view y_title, std::string_view headline);

// value_bars of one series, with at most one highlighted category.
std::string single_value_bars(std::span<const std::string> categories, const BarSeries& series,
                              std::optional<std::size_t> highlighted, std::string_view x_title,
                              std::string_view y_title, std::string_view headline);

// Bars of the numeric members of the first object output that has at least `least` of them
// (among at most 30 members; complex numbers are not objects of members here).
std::optional<FigureDraft> dict_bars_figure(const FigureContext& ctx, std::size_t least);

// The numeric outputs of the most common unit side by side (at most 12), when there are at least
// `least` of them.
std::optional<FigureDraft> side_by_side_figure(const FigureContext& ctx, std::size_t least);

}  // namespace zu
