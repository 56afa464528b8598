// PyError: a runtime error of one of eight kinds, returned (never thrown) by runtime operations.
#pragma once

#include <cstdint>
#include <string>

namespace zu {

enum class ErrKind : std::uint64_t {
  Value = 0,
  ZeroDivision = 1,
  Overflow = 2,
  Type = 3,
  Key = 4,
  Index = 5,
  Unsupported = 6,
  Other = 7,
};

struct PyError {
  ErrKind kind = ErrKind::Value;
  std::string message;     // Value, Type, Key (repr of the key), Unsupported, Other
  std::int64_t index = 0;  // Index

  static PyError value(std::string m) { return {ErrKind::Value, std::move(m), 0}; }
  static PyError zero_division() { return {ErrKind::ZeroDivision, {}, 0}; }
  static PyError overflow() { return {ErrKind::Overflow, {}, 0}; }
  static PyError type(std::string m) { return {ErrKind::Type, std::move(m), 0}; }
  static PyError key(std::string repr) { return {ErrKind::Key, std::move(repr), 0}; }
  static PyError index_error(std::int64_t i) { return {ErrKind::Index, {}, i}; }
  static PyError unsupported(std::string m) { return {ErrKind::Unsupported, std::move(m), 0}; }
  static PyError other(std::string m) { return {ErrKind::Other, std::move(m), 0}; }

  bool has_message() const {
    return kind == ErrKind::Value || kind == ErrKind::Type || kind == ErrKind::Key ||
           kind == ErrKind::Unsupported || kind == ErrKind::Other;
  }
  friend bool operator==(const PyError&, const PyError&) = default;
};

// The kind's name as the debug text prints it ("Value", "ZeroDivision", ...).
const char* err_kind_name(ErrKind kind);

}  // namespace zu
