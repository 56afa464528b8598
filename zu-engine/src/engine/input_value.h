// InputValue: one coerced input as the engine hands it to a model's native procedure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace zu {

// One edge of a graph input: two node names and an optional weight.
struct InputEdge {
  std::string from;
  std::string to;
  std::optional<double> weight;

  friend bool operator==(const InputEdge&, const InputEdge&) = default;
};

// The variants, in this order: Number, Integer, Text, Boolean, Vector, Matrix, Edges. The
// index of the alternative is the tag; keep the order.
struct InputValue {
  struct Number { double value; };
  struct Integer { std::int64_t value; };
  struct Text { std::string value; };
  struct Boolean { std::uint8_t value; };  // 0 or 1
  struct Vector { std::vector<double> values; };
  struct Matrix { std::vector<std::vector<double>> rows; };
  struct Edges { std::vector<InputEdge> edges; };

  enum class Tag : std::uint8_t { Number, Integer, Text, Boolean, Vector, Matrix, Edges };

  std::variant<Number, Integer, Text, Boolean, Vector, Matrix, Edges> data;

  Tag tag() const { return static_cast<Tag>(data.index()); }
};

static_assert(std::variant_size_v<decltype(InputValue::data)> == 7);
static_assert(std::is_same_v<std::variant_alternative_t<6, decltype(InputValue::data)>,
                             InputValue::Edges> &&
              static_cast<int>(InputValue::Tag::Edges) == 6);

}  // namespace zu
