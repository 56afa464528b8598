// The entries zu-probe can call: one row per runtime entry, with its number of arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {
struct ModelPack;
}

namespace probe {

// An entry returns the text to print: a value's repr, or a text of its own (str, json).
using EntryFn = zu::Result<std::string> (*)(std::span<const zu::PyValue> args);

// Arity kOneOrMore takes any number of arguments from one on.
inline constexpr int kOneOrMore = -1;

struct Entry {
  const char* name;
  int arity;
  EntryFn fn;
  const char* help;
};

// The table of entries (entries.cpp).
std::span<const Entry> entries();

// The repr of a result value, or its error.
zu::Result<std::string> shown(const zu::ProcedureResult& r);

// `zu-probe solve [--pack FILE]`: reads a request from standard input and prints the response
// computed with the pack of FILE, or with the built-in Time Series pack (solve_entry.cpp).
// Returns 0, or 2 when the call could not be made.
int solve_main(std::span<const std::string_view> args);

// `zu-probe ask [--pack FILE]`: reads a question in words from standard input and prints the
// reader's answer (solve_entry.cpp). Returns 0, or 2 when the call could not be made.
int ask_main(std::span<const std::string_view> args);

}  // namespace probe
