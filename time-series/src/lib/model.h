// The Time Series model: its id and the application's names for it.
#pragma once

namespace ts {
inline constexpr const char* kModelId = "time_series";
}  // namespace ts
