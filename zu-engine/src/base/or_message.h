// OrMessage<T>: a value or a plain failure message, for readers and evaluators of built-in data
// whose failures are texts rather than runtime errors.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace zu {

// The failure side of an OrMessage, so that `return Failure{"bad number"};` converts.
struct Failure {
  std::string message;
};

template <typename T>
class [[nodiscard]] OrMessage {
 public:
  OrMessage(T v) : data_(std::in_place_index<0>, std::move(v)) {}
  OrMessage(Failure f) : data_(std::in_place_index<1>, std::move(f.message)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { assert(ok()); return *std::get_if<0>(&data_); }
  T& value() & { assert(ok()); return *std::get_if<0>(&data_); }
  T&& value() && { assert(ok()); return std::move(*std::get_if<0>(&data_)); }
  const T* operator->() const { return &value(); }
  const T& operator*() const& { return value(); }

  const std::string& message() const { assert(!ok()); return *std::get_if<1>(&data_); }
  // The failure, to pass on from a function returning another OrMessage.
  Failure failure() const { return Failure{message()}; }

 private:
  std::variant<T, std::string> data_;
};

}  // namespace zu

// Evaluates an OrMessage expression; on failure returns its message from the enclosing
// function (which returns some OrMessage), otherwise yields the value.
#define ZU_TRY_MSG(expr)                                         \
  ({                                                             \
    auto _zu_msg_r = (expr);                                     \
    if (!_zu_msg_r.ok()) return ::zu::Failure{_zu_msg_r.message()}; \
    std::move(_zu_msg_r).value();                                \
  })
