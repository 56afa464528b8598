// The order of two values (behind <, <=, min, max and every sort) and the stable sort that the
// builtins and the procedures use, with its error slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {

// The left operand compared with the right.
enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// The order of a and b, or the error when they have none: Type "'<' not supported" for kinds
// without an order, Unsupported "nan" when a float NaN takes part, Unsupported "nan or not a
// number" for a multi-precision NaN or non-number, Type "unsupported operand for <" for an exact
// number against a non-number. Lists and Tuples compare item by item. Counts no step.
Result<Ordering> py_compare(const PyValue& a, const PyValue& b);

// The error of one sort: the error of the last failing comparison, or empty.
using SortErrorSlot = std::optional<PyError>;

// The sort's comparator: whether x goes before y. Without reverse that is py_compare(x, y) ==
// Less, with reverse == Greater; a failing comparison puts its error into the slot (replacing one
// already there) and answers false. Equal keys never go before each other, in both directions.
bool sort_goes_before(const PyValue& x, const PyValue& y, bool reverse, SortErrorSlot& slot);

// The stable order of keys under sort_goes_before: result[i] is the index of the key that goes to
// place i. Up to 20 keys by straight insertion, more by a merge sort; it always runs to the end
// and uses every index once, whatever the comparator answers. The caller looks at the slot
// afterwards: an error there is the result of the whole operation.
std::vector<std::size_t> stable_sort_order(std::span<const PyValue> keys, bool reverse,
                                           SortErrorSlot& slot);

// A key and the item it was computed from, as py_sorted_by_key builds them.
struct SortPair {
  PyValue key;
  PyValue item;
};

// Sorts the pairs by their keys in place, stably (see stable_sort_order).
void sort_pairs(std::vector<SortPair>& pairs, bool reverse, SortErrorSlot& slot);

// Sorts plain values in place, each its own key, without reverse.
void sort_values(std::vector<PyValue>& values, SortErrorSlot& slot);

}  // namespace zu
