// The figures' JSON entry: a figure request text in, the figure list as JSON text out, with the
// thread's solved result of the same request handed to the figure builder; and the reading of
// that list back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_arg.h"
#include "figures/document.h"

namespace zu {

class JsonValue;
struct ModelPack;

// At most this many inputs of a figure request are used.
inline constexpr std::size_t kMaxFigureInputs = 64;

// A figure request as read: the solve request's members and the two tuning members.
struct FigureRequest {
  std::string key;
  std::vector<EngineArg> args;  // at most kMaxFigureInputs
  std::optional<std::string> target;
  std::optional<std::uint64_t> point_budget;
  std::optional<double> ms;
};

// "key", "inputs" (as the solve entry reads them, the first 64 kept), "target", "budget" and
// "ms" of a request value; a value that is not an object gives the empty key and nothing else.
FigureRequest read_figure_request(const JsonValue& request);

// The request's "budget": a JSON number whose text is digits alone (after one optional "+")
// within the unsigned 64-bit range; none otherwise.
std::optional<std::uint64_t> read_point_budget(const JsonValue& request);
// The request's "ms": a JSON number that reads as a finite double above 0; none otherwise.
std::optional<double> read_time_ms(const JsonValue& request);

// Reads the request, builds the figures (with this thread's solved result when its key
// is the request's) and writes them. A text that is not JSON gives "[]". Never fails.
std::string figures_json(const ModelPack& pack, std::string_view request);

// The compact JSON array of {"slug", "title", "svg", "caption"} objects, "[]" when empty.
std::string figure_records_json(std::span<const FigureRecord> records);

// The records of a figures text: one JSON array (white space around it allowed) whose elements
// give "slug", "title", "svg" and "caption" (a missing or non-string member is empty); none for
// any other text.
std::optional<std::vector<FigureRecord>> read_figure_records(std::string_view text);

}  // namespace zu
