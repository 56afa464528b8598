// The Time Series model pack: built once for the whole process from the built-in distribution,
// with the model's native dispatcher installed.
#pragma once

#include <string_view>

#include "engine/pack.h"

namespace ts {

// The process-wide pack, read-only. The first call builds it (load_time_series_pack on the
// built-in distribution); concurrent first callers wait for that build. A distribution that
// does not load is fatal, and so is every later call.
const zu::ModelPack& time_series_model();

// A pack read from a distribution text with dispatch_native as its dispatcher. A text that does
// not load is fatal: "the bundled model data is valid: " and the loader's message quoted. Only
// time_series_model builds the shared pack; tests build their own from other texts.
zu::ModelPack load_time_series_pack(std::string_view distribution);

}  // namespace ts
