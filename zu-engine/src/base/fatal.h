// The one exception type of the code base: broken built-in data or a broken invariant.
#pragma once

#include <stdexcept>
#include <string>

namespace zu {

// Thrown only for states no user input can cause. It is caught at exactly three places:
// a compute job, the self-test's per-capability guard, and main.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void fatal(const std::string& what) { throw FatalError(what); }

}  // namespace zu
