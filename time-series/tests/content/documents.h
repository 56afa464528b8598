// The embedded documents of the Time Series model, read once for the content tests.
#pragma once

#include <string_view>

#include "engine/pack.h"
#include "json/value.h"

namespace ts::testing {

// The document parsed as JSON; a document that does not parse fails the calling test and
// gives null.
zu::JsonValue parse_document(std::string_view text);

// The embedded distribution loaded into a pack (empty when it does not load; the load test says
// why).
const zu::ModelPack& builtin_pack();

}  // namespace ts::testing
