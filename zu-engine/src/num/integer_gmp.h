// The GMP record inside an Integer, for the .cpp files that call GMP or MPFR directly.
// Include only from .cpp files: it brings in the library's header.
#pragma once

#include <gmp.h>

#include <new>

#include "num/integer.h"

namespace zu {

struct IntegerAccess {
  static mpz_ptr raw(Integer& x) noexcept {
    return std::launder(reinterpret_cast<mpz_ptr>(x.rep_));
  }
  static mpz_srcptr raw(const Integer& x) noexcept {
    return std::launder(reinterpret_cast<mpz_srcptr>(x.rep_));
  }
};

// The Integer's own record: readable and writable by every mpz_* function.
inline mpz_ptr mpz_of(Integer& x) noexcept { return IntegerAccess::raw(x); }
inline mpz_srcptr mpz_of(const Integer& x) noexcept { return IntegerAccess::raw(x); }

}  // namespace zu
