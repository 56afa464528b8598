// Python's str() and repr() of values, the texts of integers, floats and strings, and numbers
// with a given count of significant digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {

class Integer;

// CPython's limit on the digits of integer text, both ways: str() and repr() of an integer, and
// int() of a text.
inline constexpr int kMaxStrDigits = 4300;

// Python's str(): a Str's own text, a Fraction as "n" or "n/d", otherwise py_repr.
std::string py_str(const PyValue& v);
// Python's repr(). Never fails: a BigInt beyond 4300 digits prints "<int of {} bits>".
std::string py_repr(const PyValue& v);

std::string int_repr(std::int64_t n);
// Decimal text; more than 4300 digits is the Value error of CPython's integer string limit.
Result<std::string> bigint_repr(const Integer& n);
// Python's repr of a float: shortest round-trip digits, exponent form below 1e-4 and from 1e16.
std::string float_repr(double x);
// The most bytes float_repr writes: "-2.2250738585072014e-308".
inline constexpr std::size_t kFloatReprMax = 24;
// float_repr(x) written to `out`, which has room for kFloatReprMax bytes; returns the end. For
// the writers of long lists of floats, which need no string per number.
char* write_float_repr(char* out, double x);
// Python's repr of a str (non-ASCII characters are copied unchanged).
std::string str_repr(std::string_view text);
// One part of a complex repr: float_repr without a final ".0".
std::string complex_part_text(double x);
// py_repr of each value, in order.
std::vector<std::string> py_value_list_repr(std::span<const PyValue> values);

// Python's format(x, '.{n}g'); n = 0 counts as 1. Callers keep n at most 65536.
std::string format_significant(int n, double x);

}  // namespace zu
