// ArgValue: the value of one engine argument.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "json/value.h"

namespace zu {

// One of, in this order: an owned text, a signed 64-bit integer, a double, or a JSON value.
struct ArgValue {
  struct Text { std::string value; };
  struct Int { std::int64_t value; };
  struct Float { double value; };
  struct Json { JsonValue value; };

  enum class Tag : std::uint8_t { Text, Int, Float, Json };

  std::variant<Text, Int, Float, Json> data;

  Tag tag() const { return static_cast<Tag>(data.index()); }
};

static_assert(std::variant_size_v<decltype(ArgValue::data)> == 4);

}  // namespace zu
