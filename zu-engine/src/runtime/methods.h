// Method calls on runtime values: the dispatcher that routes by the receiver's kind and the exact
// method name, and the argument helpers the methods share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {

// receiver.name(*args). The receiver and the arguments are read, never consumed; arguments are
// positional and those beyond what a method reads are ignored. A name the receiver's kind does
// not have is an Unsupported error ("str.{}", "method .{}", "method set.{}", "re.{}", ...).
ProcedureResult dispatch_method(const PyValue& receiver, std::string_view name,
                                std::span<const PyValue> args);

// A copy of args[index]; Type "{name}() missing an argument" when there are not that many.
ProcedureResult method_arg(std::span<const PyValue> args, std::size_t index,
                           std::string_view method);

// The text of the Str args[index] (valid while the argument lives); Type "missing argument" when
// there are not that many arguments, Type "a str is required" for another kind.
Result<std::string_view> text_arg(std::span<const PyValue> args, std::size_t index);

// The part of a text searched by find, index and count from the start position in args[1]
// (None: the whole text). Positions are in characters; a negative start counts from the end.
struct StartPart {
  std::string_view part;  // the text from character `start` to the end
  std::int64_t start = 0;
};
// Nothing when the start lies past the end of the text; the errors of an integer argument.
Result<std::optional<StartPart>> resolve_start(std::string_view text,
                                               std::span<const PyValue> args);

}  // namespace zu
