// The texts that name the program to the outside: window title, application id, version line
// and usage line.
#pragma once

#include <string>
#include <string_view>

namespace kestov {

inline constexpr std::string_view kProgramVersion = "1.2.0";

// "KESTOV " and the display name of the model's catalogue entry; "KESTOV" alone when the
// catalogue has no entry for the model.
std::string window_title();

// "kestov-time-series".
std::string application_id();

// "KESTOV Time Series 1.2.0 (model time_series)".
std::string version_line();

// "usage: kestov-time-series [--open <model>/<capability>] ..." (one line, no line break).
std::string usage_line();

}  // namespace kestov
