// The capability table: for each of the model's 77 keys the inputs in call order (required, or
// optional with a default), the hidden flag of a shared body, the topic and the body that serves
// it. Generated from capabilities.inc; the dispatcher and the checked-call wrapper read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "procedures/kit.h"

namespace ts {

// ---- One input of a capability -----------------------------------------------------------------

// What an absent input becomes: nothing (a required input), or a fixed runtime value.
enum class DefaultKind : std::uint8_t { Required, Int, Float, Str, None };

struct InputDecl {
  std::string_view name;
  DefaultKind kind = DefaultKind::Required;
  std::int64_t int_value = 0;
  double float_value = 0.0;
  std::string_view str_value;

  constexpr bool required() const { return kind == DefaultKind::Required; }
  // A new runtime value of the default: Int, Float, Str or None. Only for optional inputs.
  PyValue default_value() const;
};

// The spellings of the rows of capabilities.inc.
constexpr InputDecl req(std::string_view name) {
  return {name, DefaultKind::Required, 0, 0.0, {}};
}
constexpr InputDecl opt_int(std::string_view name, std::int64_t n) {
  return {name, DefaultKind::Int, n, 0.0, {}};
}
constexpr InputDecl opt_float(std::string_view name, double x) {
  return {name, DefaultKind::Float, 0, x, {}};
}
constexpr InputDecl opt_str(std::string_view name, std::string_view text) {
  return {name, DefaultKind::Str, 0, 0.0, text};
}
constexpr InputDecl opt_none(std::string_view name) {
  return {name, DefaultKind::None, 0, 0.0, {}};
}

// ---- The hidden flag of a shared body ----------------------------------------------------------

// A Bool passed after the inputs to a body that serves two keys (_l, _m); never read from the
// argument map, so the key alone decides it. An empty name means the body takes no flag.
struct FlagDecl {
  std::string_view name;
  bool value = false;

  constexpr bool present() const { return !name.empty(); }
  constexpr std::size_t arity() const { return present() ? 1 : 0; }
};

inline constexpr FlagDecl no_flag{};
constexpr FlagDecl flag(std::string_view name, bool value) { return {name, value}; }

// ---- A capability ------------------------------------------------------------------------------

// A body as the dispatcher calls it: the arguments in call order (inputs, then the flag), owned
// by the body, which may move them out.
using BodyEntry = ProcedureResult (*)(std::span<PyValue> args);

struct Capability {
  std::string_view key;
  std::string_view topic;
  std::string_view body_name;    // shared by the two keys of a shared body
  BodyEntry body = nullptr;      // null until the body is built: the key then declines
  std::span<const InputDecl> inputs;
  FlagDecl flag;

  std::size_t arity() const { return inputs.size() + flag.arity(); }
};

// The 77 capabilities in key order.
std::span<const Capability> capabilities();

// The capability whose key equals `key` byte for byte (no case folding, no trimming), or null.
const Capability* find_capability(std::string_view key);

}  // namespace ts
