// Assembles the three built-in documents of the Time Series model (distribution, model record,
// catalogue index) from the content sources, checking every source on the way.
#pragma once

#include <map>
#include <string>

#include "base/or_message.h"
#include "json/value.h"

namespace content_gen {

struct Sources {
  zu::JsonValue model;                            // model.json
  zu::JsonValue others;                           // catalogue_others.json
  std::map<std::string, zu::JsonValue> caps;      // caps/<key>.json by key
};

// Compact UTF-8 JSON texts.
struct Documents {
  std::string distribution;
  std::string model_record;
  std::string catalogue;
};

// The documents, or the first fault found, as "<file>: <path>: <what is wrong>".
zu::OrMessage<Documents> assemble(const Sources& sources);

}  // namespace content_gen
