// Ids of the registry's fixed texts (texts.inc) and their lookup.
#pragma once

#include <string_view>

namespace ts {

enum class Text {
#define TS_TEXT(name, text) name,
#include "procedures/texts.inc"
#undef TS_TEXT
};

std::string_view text(Text id);

}  // namespace ts
