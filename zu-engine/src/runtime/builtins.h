// Python's builtin functions as plain operations on values: call, len, abs, int, float, sum,
// min/max, zip of two iterables, enumerate, list(map(...)), sorted with a key, `is`, `in`, and
// taking a keyword argument out of a call's keyword list.
//
// Arguments are lent; results are new values owned by the caller. Every operation that takes an
// iterable first materialises it with py_to_vec (runtime/convert.h), so a non-iterable fails with
// Type "object is not iterable". The first error ends an operation and is returned unchanged,
// including the errors of the operators (py_add, py_lt, py_compare) and of called functions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {

// f(args...): a Function's result unchanged; any other value is Type "object is not callable".
ProcedureResult py_call(const PyValue& f, std::span<const PyValue> args);

// len(v) as an Int: characters (not bytes) of a Str, items of a List, Tuple or Set, entries of a
// Dict; Type "object has no len()" for every other kind.
ProcedureResult py_len(const PyValue& v);

// abs(v): Bool and Int give an Int (a BigInt for -2^63), BigInt an integer, Float the value with
// its sign cleared, Complex and Mpf a Float, Fraction a Fraction. A Complex with finite parts
// whose modulus overflows is Overflow; other kinds are Type "unsupported operand for abs".
ProcedureResult py_abs(const PyValue& v);

// int(v): an Int, or a BigInt beyond 64 bits. Floats and Fractions truncate toward zero; a Str is
// read as base-10 integer text (blanks around, a sign, single underscores between digits).
ProcedureResult py_int(const PyValue& v);

// float(v): a Str read as a float literal, every other value through py_to_float.
ProcedureResult py_float(const PyValue& v);

// sum(iterable, start). A start of NoValue means Int 0. Integers add exactly through py_add; once
// a float takes part and only real numbers are left, the rest is a compensated float sum that
// counts no work steps; anything else is a py_add chain.
ProcedureResult py_sum(const PyValue& iterable, const PyValue& start = PyValue::no_value());

// min(...) or max(...): one argument is an iterable of candidates, two or more are the
// candidates themselves. The earliest of equal candidates wins; each comparison is one py_lt.
// No candidates: Value "min() arg is an empty sequence" (or "max() ...").
ProcedureResult py_min_max(std::span<const PyValue> args, bool want_max);

// list(zip(a, b)): Tuples (a[i], b[i]) up to the shorter length.
ProcedureResult py_zip2(const PyValue& a, const PyValue& b);

// list(enumerate(iterable, start)): Tuples (start + i, item i); counts past 2^63 - 1 are BigInts.
ProcedureResult py_enumerate(const PyValue& iterable, std::int64_t start);

// list(map(f, iterable)). An empty iterable gives [] without looking at f.
ProcedureResult py_list_map(const PyValue& f, const PyValue& iterable);

// sorted(iterable, key=key, reverse=reverse): stable in both directions. A failing key call ends
// the operation; a failing comparison does not stop the sort, but the last such error is the
// result. An empty iterable gives [] without looking at the key.
ProcedureResult py_sorted_by_key(const PyValue& iterable, const PyValue& key, bool reverse);

// a is b: None, equal Bools, equal Ints in -5..256, and Str and containers sharing one payload.
bool py_is(const PyValue& a, const PyValue& b);

// item in container: substring test for a Str (the item must be a Str, else Type "a str is
// required"), key test by py_eq for a Dict, item test by py_eq for any other iterable.
Result<bool> py_contains(const PyValue& container, const PyValue& item);

// The keyword arguments of one call, in the order the call wrote them; keys are Strs.
using KeywordList = std::vector<DictEntry>;

// Takes out the first pair whose key is a Str with exactly the bytes of name and returns its
// value (later pairs move up, order kept); NoValue, with the list unchanged, when none matches.
PyValue kwargs_pop(KeywordList& kwargs, std::string_view name);

// The integer part of a finite double, truncated toward zero, exactly: an Int in the signed 64-bit
// range, else a BigInt (int(1e20) is exactly 10^20). The range test is made on the double, so no
// out-of-range conversion ever happens. A NaN or an infinity is a broken invariant of the caller.
PyValue float_to_int(double x);

}  // namespace zu
