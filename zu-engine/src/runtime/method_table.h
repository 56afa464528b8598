// The registration tables of the method files, read by the dispatcher (runtime/methods.cpp).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/value.h"

namespace zu {

// One method of a kind: the receiver (read, never consumed) and the positional arguments.
using MethodFn = ProcedureResult (*)(const PyValue& self, std::span<const PyValue> args);

struct MethodRow {
  std::string_view name;
  MethodFn fn;
};

// The row with exactly this name, or null.
inline const MethodRow* find_method(std::span<const MethodRow> table, std::string_view name) {
  for (const MethodRow& row : table) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Position of the first item equal (py_eq) to x, or the number of items.
std::size_t position_of(std::span<const PyValue> items, const PyValue& x);

std::span<const MethodRow> str_methods();    // str_methods.cpp
std::span<const MethodRow> list_methods();   // list_methods.cpp
std::span<const MethodRow> tuple_methods();  // list_methods.cpp
std::span<const MethodRow> dict_methods();   // dict_methods.cpp
std::span<const MethodRow> expr_methods();   // sym_methods.cpp
std::span<const MethodRow> poly_methods();   // sym_methods.cpp

// list.append, which the dispatcher calls by name without searching the table: it is the method
// of every loop that builds a list (list_methods.cpp).
ProcedureResult list_append(const PyValue& self, std::span<const PyValue> args);

// A Set converts most of its arguments before it looks at the name, so it routes by itself:
// Unsupported "method set.{}" for a name it does not have (set_methods.cpp).
ProcedureResult set_method(const PyValue& self, std::string_view name,
                           std::span<const PyValue> args);

}  // namespace zu
