// The capability table generated from capabilities.inc, and the lookup of a key by its length.
#include "procedures/capability.h"

#include <algorithm>
#include <array>

#include "procedures/bodies.h"

namespace ts {

PyValue InputDecl::default_value() const {
  switch (kind) {
    case DefaultKind::Int: return lit(int_value);
    case DefaultKind::Float: return lit(float_value);
    case DefaultKind::Str: return lit(str_value);
    case DefaultKind::None:
    case DefaultKind::Required: break;
  }
  return none();
}

namespace {

// The inputs of each row, as an array named after its key.
namespace inputs {
#define TS_CAPABILITY(key, state, body, topic, flag_decl, ...) \
  constexpr InputDecl key[] = {__VA_ARGS__};
#include "procedures/capabilities.inc"
#undef TS_CAPABILITY
}  // namespace inputs

#define TS_BODY_ENTRY_BUILT(body, n) &call_body<n, &bodies::body>
#define TS_BODY_ENTRY_PENDING(body, n) nullptr
#define TS_CAPABILITY(key, state, body, topic, flag_decl, ...)                               \
  Capability{#key, topic, #body,                                                            \
             TS_BODY_ENTRY_##state(body, std::size(inputs::key) + (flag_decl).arity()),    \
             inputs::key, flag_decl},

constexpr Capability kCapabilities[] = {
#include "procedures/capabilities.inc"
};

#undef TS_CAPABILITY
#undef TS_BODY_ENTRY_PENDING
#undef TS_BODY_ENTRY_BUILT

constexpr std::size_t kCount = std::size(kCapabilities);
static_assert(kCount == 77, "the model has 77 capabilities");

// Keys are matched by length first, then byte for byte within the few keys of that length.
constexpr std::size_t kMinKey = 9;
constexpr std::size_t kMaxKey = 46;
constexpr std::size_t kMostOfOneLength = 6;

struct LengthIndex {
  // by_length[n - kMinKey] holds the rows whose key has n bytes, in key order.
  std::array<std::array<std::uint8_t, kMostOfOneLength>, kMaxKey - kMinKey + 1> rows{};
  std::array<std::uint8_t, kMaxKey - kMinKey + 1> count{};
};

constexpr bool table_is_sound() {
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::size_t n = kCapabilities[i].key.size();
    if (n < kMinKey || n > kMaxKey) return false;
    if (i > 0 && !(kCapabilities[i - 1].key < kCapabilities[i].key)) return false;  // sorted, unique
    std::size_t same_length = 0;
    for (const Capability& c : kCapabilities) same_length += c.key.size() == n ? 1 : 0;
    if (same_length > kMostOfOneLength) return false;
  }
  return true;
}
static_assert(table_is_sound(),
              "keys are sorted and unique, 9 to 46 bytes long, at most 6 of one length");

constexpr LengthIndex make_length_index() {
  LengthIndex index;
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::size_t slot = kCapabilities[i].key.size() - kMinKey;
    index.rows[slot][index.count[slot]++] = static_cast<std::uint8_t>(i);
  }
  return index;
}

constexpr LengthIndex kByLength = make_length_index();

}  // namespace

std::span<const Capability> capabilities() { return kCapabilities; }

const Capability* find_capability(std::string_view key) {
  if (key.size() < kMinKey || key.size() > kMaxKey) return nullptr;
  const std::size_t slot = key.size() - kMinKey;
  for (std::size_t i = 0; i < kByLength.count[slot]; ++i) {
    const Capability& c = kCapabilities[kByLength.rows[slot][i]];
    if (c.key == key) return &c;
  }
  return nullptr;
}

}  // namespace ts
