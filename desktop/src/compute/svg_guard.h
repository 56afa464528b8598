// Text rewrites applied to a figure's SVG before it is drawn: coordinates bounded (far path
// coordinates clipped away, other large numbers clamped) and the dark theme's grey tones.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestov {

// Path coordinates up to this absolute value leave a path untouched.
inline constexpr double kPathTrigger = 3000.0;
// The box segments are clipped to: the 520 x 340 figure widened by 4000 on each side.
inline constexpr double kClipLeft = -4000.0;
inline constexpr double kClipRight = 4520.0;
inline constexpr double kClipTop = -4000.0;
inline constexpr double kClipBottom = 4340.0;
// Every other guarded number is kept within +-kNumberClamp.
inline constexpr double kNumberClamp = 100000.0;

// Rewrites the values of the geometry attributes ("d", "x", "y", "r", "cx", "cy", "x1", "y1",
// "x2", "y2", "rx", "ry", "width", "height", "points") written as name="value" after a blank;
// everything else is copied unchanged. Never fails.
std::string guard_svg_geometry(std::string_view svg);

// A "d" value: a path of absolute M/L commands with a coordinate beyond kPathTrigger is rebuilt
// from its segments clipped to the clip box ("M0,0" when nothing remains); any other path is
// only clamped number by number.
std::string clip_path_data(std::string_view d);

// Every number of the value beyond kNumberClamp clamped to it (a non-finite one becomes "0");
// every other character copied.
std::string clamp_number_list(std::string_view value);

// Ends the number being read: writes it to `out` (clamped when it reads and is too large) and
// empties it.
void flush_number_token(std::string& number, std::string& out);

// The value rounded to two decimals without trailing zeros: 12.5, 3, 123.46, -0.
std::string format_coordinate(double v);

// The whole text as a decimal number (optional sign, digits with an optional point, optional
// exponent; nothing else), rounded to the nearest double, infinite beyond the double range.
std::optional<double> read_decimal(std::string_view text);

// The figure style sheet's grey tones swapped for the dark theme's lighter ones, wherever they
// occur (an alpha suffix after a colour stays).
std::string recolour_for_dark(std::string_view svg);

}  // namespace kestov
