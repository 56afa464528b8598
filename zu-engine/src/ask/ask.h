// The question reader's entry: a question in words answered with an AskOutcome.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/token.h"
#include "json/value.h"

namespace zu {

struct ModelPack;

// Limits of one question.
inline constexpr std::size_t kAskCharLimit = 2000;
inline constexpr std::size_t kAskTokenLimit = 399;
inline constexpr std::size_t kFormMatchLimit = 17;
inline constexpr std::size_t kAskQueryWords = 60;

// Reads `question` against `pack` and answers it: as the documented question it repeats (with
// its own values), else as the capability that the general reading chooses, with a trial
// computation through the engine; or with an outcome that says why it was not read. The answer
// is a JSON object whose keys depend on the path:
//   no reading:  {"outcome", "capability": null, "inputs": {}, "target": null, "message"} and, as
//                the path has them, "alternatives" [{"capability", "name"}] and "reading": "form";
//   a reading:   {"capability", "name", "kind", "inputs", "target", "request": {"key", "inputs",
//                "target"}, "reading": "form"|"reader", ["alternatives"], "outcome", then
//                "needs" and "message" (NEEDS_INPUT), or "message" and "answer" (the engine's
//                response) after a computation; an AMBIGUOUS choice drops "answer".
// Never fails; runs on the caller's thread and keeps nothing between calls.
JsonValue ask(const ModelPack& pack, std::string_view question);

// The distinct normalised words of the question's core tokens that are no stop words, at most 60.
std::vector<std::string> query_words(std::span<const Token> core);

}  // namespace zu
