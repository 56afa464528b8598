// The built-in documents of the Time Series model, compact UTF-8 JSON texts stored whole inside
// the program: the distribution the engine loads, the model record and the catalogue index.
#pragma once

#include <string_view>

namespace ts {

std::string_view builtin_distribution();
std::string_view builtin_model_record();
std::string_view builtin_catalogue();

}  // namespace ts
