// Compiled patterns (PyPattern) and match records (PyMatch), the payloads of Regex and Match values.
//
// These hold what the generic operations of values read (display, truth, equality, JSON); the
// regular-expression module adds the compiled programs and the operations on them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/heap.h"
#include "runtime/value.h"

namespace zu {

// A named group: its name and group number.
using GroupName = std::pair<std::string, std::uint64_t>;

// Immutable after construction.
class PyPattern final : public HeapObject {
 public:
  std::string text;                // the pattern exactly as given; its repr shows it
  std::vector<GroupName> names;    // named groups in group order
  std::uint64_t flags = 0;
  std::uint64_t group_count = 0;   // capture groups, group 0 not counted
};

// One group of a match: byte offsets into the subject, meaningful only when the group took part.
struct MatchSpan {
  bool took_part = false;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// Immutable after construction.
class PyMatch final : public HeapObject {
 public:
  std::vector<MatchSpan> spans;   // group 0 first
  std::vector<GroupName> names;
  Ref<const PyStr> subject;       // shared with the Str that was searched
};

}  // namespace zu
