// The contract between the engine and a model's native dispatcher: the argument map, the
// outcome record a dispatcher fills and the dispatcher's function type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/text_map.h"
#include "engine/input_value.h"
#include "json/value.h"

namespace zu {

// Input name to coerced value. It holds exactly the inputs the request gave (numbers in base
// units); an input that was not given has no entry, and a dispatcher supplies its default.
using ArgMap = TextMap<InputValue>;

// One named output of a native call, as the procedure produced it.
struct NativeOutput {
  std::string name;
  JsonValue value;
};

// The result of one native call: Declined (the key is not served, a required input is missing,
// the body failed with an error other than a Value error or gave no Dict), Rejected (the body
// refused its inputs; the message is the error's text unchanged) or Outputs (in the body's
// output order, with the distance between the first run and its replay: NaN when the replay
// failed). A default-constructed outcome is Declined, so a dispatcher that fills nothing
// declines.
struct NativeOutcome {
  struct Declined {};
  struct Rejected {
    std::string message;
  };
  struct Outputs {
    std::vector<NativeOutput> outputs;
    double residual = 0.0;
  };

  enum class Tag : std::uint8_t { Declined, Rejected, Outputs };

  std::variant<Declined, Rejected, Outputs> data;

  Tag tag() const { return static_cast<Tag>(data.index()); }

  static NativeOutcome declined() { return {}; }
  static NativeOutcome rejected(std::string message) {
    return NativeOutcome{Rejected{std::move(message)}};
  }
  static NativeOutcome outputs(std::vector<NativeOutput> outputs, double residual) {
    return NativeOutcome{Outputs{std::move(outputs), residual}};
  }
};

static_assert(static_cast<int>(NativeOutcome::Tag::Outputs) == 2 &&
              std::variant_size_v<decltype(NativeOutcome::data)> == 3);

// A model's dispatcher: fills `out` for the capability `key` from `args`, on the caller's thread,
// keeping no reference to the map. It reports everything through `out`.
using NativeFn = void (*)(NativeOutcome& out, std::string_view key, const ArgMap& args);

}  // namespace zu
