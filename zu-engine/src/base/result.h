// Result<T>: a value or a PyError, the return shape of every fallible operation.
#pragma once

#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/error.h"

namespace zu {

template <typename T>
class [[nodiscard]] Result {
  // If T were PyError, the constructors from a value and from an error would collide, and a Result
  // could not tell which side it holds.
  static_assert(!std::is_same_v<std::decay_t<T>, PyError>, "Result<PyError> is ambiguous");

 public:
  Result(const T& v) : ok_(true) { new (&val_) T(v); }
  Result(T&& v) : ok_(true) { new (&val_) T(std::move(v)); }
  // Excludes PyError, which must go to the error side, and Result itself, so that copies and moves
  // still choose the copy and move constructors.
  template <typename U, typename = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                    !std::is_same_v<std::decay_t<U>, PyError> &&
                                                    !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& v) : ok_(true) {
    new (&val_) T(std::forward<U>(v));
  }
  Result(PyError e) : ok_(false) { new (&err_) PyError(std::move(e)); }

  Result(const Result& o) : ok_(o.ok_) {
    if (ok_) new (&val_) T(o.val_);
    else new (&err_) PyError(o.err_);
  }
  // The source keeps its ok_ and its moved-from member, which its own destructor still ends.
  Result(Result&& o) noexcept : ok_(o.ok_) {
    if (ok_) new (&val_) T(std::move(o.val_));
    else new (&err_) PyError(std::move(o.err_));
  }
  // Taking the argument by value serves both copy and move assignment; the old member is destroyed
  // before ok_ changes, so destroy() ends the member that was alive.
  Result& operator=(Result o) noexcept {
    destroy();
    ok_ = o.ok_;
    if (ok_) new (&val_) T(std::move(o.val_));
    else new (&err_) PyError(std::move(o.err_));
    return *this;
  }
  ~Result() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }

  // Precondition ok(); only assert checks it.
  T& value() & { assert(ok_); return val_; }
  const T& value() const& { assert(ok_); return val_; }
  T&& value() && { assert(ok_); return std::move(val_); }
  T* operator->() { assert(ok_); return &val_; }
  const T* operator->() const { assert(ok_); return &val_; }
  T& operator*() & { assert(ok_); return val_; }
  const T& operator*() const& { assert(ok_); return val_; }

  // Precondition !ok().
  PyError& error() & { assert(!ok_); return err_; }
  const PyError& error() const& { assert(!ok_); return err_; }
  PyError&& error() && { assert(!ok_); return std::move(err_); }

 private:
  // The union has no destructor of its own, so without this neither member would be destroyed.
  void destroy() {
    if (ok_) val_.~T();
    else err_.~PyError();
  }
  // Names the live union member: true for val_, false for err_. Each constructor sets it before
  // building that member.
  bool ok_;
  union {
    T val_;
    PyError err_;
  };
};

// Success without a value.
struct Unit {};
using Status = Result<Unit>;
// Unit{} goes through the constructor from a value, so the result is a success.
inline Status ok_status() { return Unit{}; }

}  // namespace zu

// Evaluates a Result expression; on error returns the error from the enclosing function,
// otherwise yields the value. One token at the call site: `auto x = ZU_TRY(f());`.
#define ZU_TRY(expr)                                      \
  ({                                                      \
    auto _zu_try_r = (expr);                              \
    if (!_zu_try_r.ok()) return std::move(_zu_try_r).error(); \
    std::move(_zu_try_r).value();                         \
  })
