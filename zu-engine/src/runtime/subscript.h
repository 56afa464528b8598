// Item access x[i], item assignment x[k] = v and slices x[a:b] of runtime values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {

// x[i]. Str (one character, counted in code points), List, Tuple: i is a Bool or an Int, a
// negative one counting from the end; an Index error carries the adjusted index. Dict: the value
// of the first key equal (py_eq) to i, else a Key error with repr(i). Match: the group.
// Other kinds: Type "object is not subscriptable".
ProcedureResult py_getitem(const PyValue& x, const PyValue& i);

// Position of the first entry whose key equals k (py_eq, entry order), or the number of entries.
// Scans under a shared borrow.
std::size_t dict_position(const PyDict& d, const PyValue& k);

// x[k] = v, taking v over (released on failure). List: replaces the item in place. Dict: the
// first equal key keeps its place and its stored key object and gets v; a new key is appended.
// Other kinds: Type "object does not support item assignment".
Status py_setitem(const PyValue& x, const PyValue& k, PyValue v);

// An optional slice bound: absent, or a signed 64-bit position (negative counts from the end).
struct SliceBound {
  bool present = false;
  std::int64_t value = 0;

  static SliceBound none() { return {}; }
  static SliceBound at(std::int64_t v) { return {true, v}; }
};

// x[start:stop] with step 1: bounds are clamped and never fail. A Str gives a Str, a Tuple a
// Tuple, a List, Set or Dict (its keys) a List; other kinds: Type "object is not iterable".
ProcedureResult py_slice(const PyValue& x, SliceBound start, SliceBound stop);

}  // namespace zu
