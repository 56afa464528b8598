// Names of the error kinds.
#include "runtime/error.h"

namespace zu {

const char* err_kind_name(ErrKind kind) {
  // The names follow the ErrKind values 0 to 7, so the value indexes the table directly.
  static const char* const kNames[] = {"Value", "ZeroDivision", "Overflow", "Type",
                                       "Key",   "Index",        "Unsupported", "Other"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == 8);
  auto i = static_cast<std::uint64_t>(kind);
  // A value outside the eight enumerators gives "Other".
  return i < 8 ? kNames[i] : "Other";
}

}  // namespace zu
