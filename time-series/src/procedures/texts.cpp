// The registry's fixed texts, in the order of their ids.
#include "procedures/texts.h"

namespace ts {

namespace {

constexpr std::string_view kTexts[] = {
#define TS_TEXT(name, text) text,
#include "procedures/texts.inc"
#undef TS_TEXT
};

}  // namespace

std::string_view text(Text id) { return kTexts[static_cast<std::size_t>(id)]; }

}  // namespace ts
