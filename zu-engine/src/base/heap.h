// Intrusive, single-thread reference counting (HeapObject, Ref<T>) and the borrow flag with its guards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "base/fatal.h"

namespace zu {

// Base of every shared payload. The count is a plain word: a payload and every value that refers
// to it stay on the thread that made them. A new object starts with count 0; each owner (a Ref, a
// PyValue) raises it on taking the object and lowers it on letting go; the last owner deletes it.
class HeapObject {
 public:
  HeapObject() = default;
  HeapObject(const HeapObject&) = delete;
  HeapObject& operator=(const HeapObject&) = delete;
  virtual ~HeapObject() = default;

  void retain() const {
    if (refs_ == std::numeric_limits<std::size_t>::max()) fatal("reference count overflow");
    ++refs_;
  }
  void release() const {
    if (--refs_ == 0) delete this;
  }
  std::size_t ref_count() const { return refs_; }

 private:
  mutable std::size_t refs_ = 0;
};

// An owning, counted pointer to a HeapObject-derived T. Null only when default-constructed or
// moved from.
template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes a new reference to p (which may be null).
  explicit Ref(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U> o) : p_(o.leak()) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->release();
  }

  T* get() const { return p_; }
  T& operator*() const { return *p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Gives up ownership without lowering the count; the caller now holds the reference.
  T* leak() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> make_ref(A&&... args) {
  return Ref<T>(new T(std::forward<A>(args)...));
}

// The borrow flag of a mutable shared payload: 0 free, n > 0 while n readers hold it, -1 while one
// writer holds it. A conflicting borrow is a broken invariant of the caller, hence fatal.
class BorrowFlag {
 public:
  void acquire_shared() {
    if (state_ < 0) fatal("shared borrow of a value that is being changed");
    if (state_ == std::numeric_limits<std::intptr_t>::max() - 1) fatal("too many shared borrows");
    ++state_;
  }
  void release_shared() { --state_; }
  void acquire_exclusive() {
    if (state_ != 0) fatal("exclusive borrow of a value that is in use");
    state_ = -1;
  }
  void release_exclusive() { state_ = 0; }
  std::intptr_t state() const { return state_; }

 private:
  std::intptr_t state_ = 0;
};

// Holds a borrow of one flag for the guard's lifetime. Not copyable, not movable: create it where
// the borrow is needed (functions may return one as a prvalue).
template <bool Exclusive>
class BorrowGuard {
 public:
  explicit BorrowGuard(BorrowFlag& f) : f_(f) {
    if constexpr (Exclusive) f_.acquire_exclusive();
    else f_.acquire_shared();
  }
  BorrowGuard(const BorrowGuard&) = delete;
  BorrowGuard& operator=(const BorrowGuard&) = delete;
  ~BorrowGuard() {
    if constexpr (Exclusive) f_.release_exclusive();
    else f_.release_shared();
  }

 private:
  BorrowFlag& f_;
};
using SharedBorrow = BorrowGuard<false>;
using ExclusiveBorrow = BorrowGuard<true>;

// A container seen through a borrow: the guard and a reference in one object, so the reference
// cannot outlive the borrow by accident. Read views give const access, write views mutable access.
template <class C, bool Exclusive>
class Borrowed {
 public:
  using Target = std::conditional_t<Exclusive, C, const C>;
  Borrowed(BorrowFlag& f, Target& c) : guard_(f), c_(&c) {}

  Target& operator*() const { return *c_; }
  Target* operator->() const { return c_; }
  auto begin() const { return c_->begin(); }
  auto end() const { return c_->end(); }
  std::size_t size() const { return c_->size(); }
  bool empty() const { return c_->empty(); }
  decltype(auto) operator[](std::size_t i) const { return (*c_)[i]; }

 private:
  BorrowGuard<Exclusive> guard_;
  Target* c_;
};

}  // namespace zu
