// Short spellings of the runtime operations that procedure bodies are written in: constants, the
// counted operators, conversions, container access, list building, exact sums and the output Dict.
//
// Nothing here adds semantics: each function is one runtime operation (or a fixed short sequence
// of them, said in its comment), so a body reads step by step like the method it computes and
// counts exactly the work steps of those operations. Every fallible spelling returns a
// ProcedureResult, Result<bool>, Result<std::int64_t> or Status for ZU_TRY:
//
//   const PyValue s = ZU_TRY(add(a, b));
//   if (ZU_TRY(lt(x, lit(0)))) return reject("the value must not be negative");
//
// Order of evaluation: C++ leaves the order of a call's arguments open, so a call may hold at most
// one fallible argument written inline (ZU_TRY(add(ZU_TRY(mul(a, b)), c)) is fine). Where two
// operands are computed, name the first one on its own line, so that the operations run, count
// and fail in the documented order:
//
//   const PyValue left = ZU_TRY(mul(alpha, v));                           // alpha * v, then
//   const PyValue right = ZU_TRY(mul(ZU_TRY(sub(lit(1), alpha)), prev));  // (1 - alpha) * prev
//   prev = ZU_TRY(add(left, right));
//
// Walking a sequence: `for (const PyValue& v : ZU_TRY(items(x)))` is safe (ZU_TRY yields a value
// that the loop keeps alive); `for (... : *items(x))` is not (the Result dies before the loop).
// Loops over an index use native integers; a bound that the method forms by + or - is formed with
// int_add / int_sub so that it counts its step.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "runtime/builtins.h"
#include "runtime/convert.h"
#include "runtime/ops.h"
#include "runtime/subscript.h"
#include "runtime/value.h"

namespace ts {

using zu::ProcedureResult;
using zu::PyError;
using zu::PyValue;
using zu::Result;
using zu::Status;
using zu::Tag;

// ---- Constants ---------------------------------------------------------------------------------
// lit(2) is the Int 2, lit(2.0) the Float 2.0, lit(true) a Bool, lit("yes") a Str: the kind
// follows the C++ literal as it follows the literal in the method's formula.

template <std::signed_integral T>
PyValue lit(T n) {
  return PyValue::from_int(static_cast<std::int64_t>(n));
}
inline PyValue lit(double x) { return PyValue::from_float(x); }
inline PyValue lit(bool b) { return PyValue::from_bool(b); }
inline PyValue lit(const char* text) { return zu::py_new_str(text); }
inline PyValue lit(std::string_view text) { return zu::py_new_str(text); }
inline PyValue none() { return PyValue::none(); }

// A body's rejection of its inputs: the Value error that carries the message for the user.
inline PyError reject(std::string message) { return PyError::value(std::move(message)); }

// ---- Counted operators (one work step each) ----------------------------------------------------

inline ProcedureResult add(const PyValue& a, const PyValue& b) { return zu::py_add(a, b); }
inline ProcedureResult sub(const PyValue& a, const PyValue& b) { return zu::py_sub(a, b); }
inline ProcedureResult mul(const PyValue& a, const PyValue& b) { return zu::py_mul(a, b); }
// a / b, true division.
inline ProcedureResult div(const PyValue& a, const PyValue& b) { return zu::py_truediv(a, b); }
inline Result<bool> lt(const PyValue& a, const PyValue& b) { return zu::py_lt(a, b); }
inline Result<bool> le(const PyValue& a, const PyValue& b) { return zu::py_le(a, b); }
// a > b and a >= b are b < a and b <= a, as the runtime evaluates them (one step).
inline Result<bool> gt(const PyValue& a, const PyValue& b) { return zu::py_lt(b, a); }
inline Result<bool> ge(const PyValue& a, const PyValue& b) { return zu::py_le(b, a); }

// Native integers through the runtime's Int + and - (one step), for loop bounds that the method
// forms by an addition or a subtraction (range(j + 1, n), range(k - 1, -1, -1)). A result beyond
// 64 bits fails with Unsupported "an integer beyond 64 bits".
Result<std::int64_t> int_add(std::int64_t a, std::int64_t b);
Result<std::int64_t> int_sub(std::int64_t a, std::int64_t b);

// ---- Uncounted operators -----------------------------------------------------------------------

inline ProcedureResult neg(const PyValue& a) { return zu::py_neg(a); }
inline ProcedureResult abs(const PyValue& a) { return zu::py_abs(a); }
inline ProcedureResult pow(const PyValue& base, const PyValue& e) { return zu::py_pow(base, e); }
inline ProcedureResult floordiv(const PyValue& a, const PyValue& b) {
  return zu::py_floordiv(a, b);
}
inline ProcedureResult mod(const PyValue& a, const PyValue& b) { return zu::py_mod(a, b); }
inline bool eq(const PyValue& a, const PyValue& b) { return zu::py_eq(a, b); }
inline bool ne(const PyValue& a, const PyValue& b) { return !zu::py_eq(a, b); }
inline bool truth(const PyValue& v) { return zu::py_is_true(v); }

// ---- Conversions -------------------------------------------------------------------------------

// float(v) and int(v) as values.
inline ProcedureResult to_float(const PyValue& v) { return zu::py_float(v); }
inline ProcedureResult to_int(const PyValue& v) { return zu::py_int(v); }
// A number as a double (py_to_float) and an Int as a native integer (py_to_i64).
inline Result<double> to_f64(const PyValue& v) { return zu::py_to_float(v); }
inline Result<std::int64_t> to_i64(const PyValue& v) { return zu::py_to_i64(v); }
// format(v, spec).
Result<std::string> format(const PyValue& v, std::string_view spec);

// ---- Containers --------------------------------------------------------------------------------

inline PyValue list_of(std::vector<PyValue> items) { return zu::py_new_list(std::move(items)); }
inline PyValue tuple_of(std::vector<PyValue> items) { return zu::py_new_tuple(std::move(items)); }
// [item] * n: a new List of n references to item (one step, the multiplication).
ProcedureResult repeat(const PyValue& item, std::int64_t n);
// list.append(v), in place.
Status append(const PyValue& list, const PyValue& v);

// len(x) as an Int value, and as a native integer.
inline ProcedureResult len(const PyValue& x) { return zu::py_len(x); }
Result<std::int64_t> size(const PyValue& x);

// x[i], x[key], x[i][j]; and x[i] = v, x[i][j] = v in place.
ProcedureResult item(const PyValue& x, std::int64_t i);
ProcedureResult item(const PyValue& x, const PyValue& key);
ProcedureResult item(const PyValue& x, std::int64_t i, std::int64_t j);
Status set_item(const PyValue& x, std::int64_t i, PyValue v);
Status set_item(const PyValue& x, std::int64_t i, std::int64_t j, PyValue v);
// x[start:stop]; an empty bound ({} or std::nullopt) is left open.
ProcedureResult slice(const PyValue& x, std::optional<std::int64_t> start,
                      std::optional<std::int64_t> stop);
// The items of an iterable, to walk with a C++ loop (a Dict gives its keys).
inline Result<std::vector<PyValue>> items(const PyValue& x) { return zu::py_to_vec(x); }
// item in container.
inline Result<bool> contains(const PyValue& c, const PyValue& v) { return zu::py_contains(c, v); }
// d.get(key, default).
ProcedureResult dict_get(const PyValue& d, const PyValue& key, const PyValue& fallback);
// list(zip(a, b)) and list(map(f, x)).
inline ProcedureResult zip(const PyValue& a, const PyValue& b) { return zu::py_zip2(a, b); }
inline ProcedureResult map_list(const PyValue& f, const PyValue& x) {
  return zu::py_list_map(f, x);
}

// max(x) and min(x) of an iterable; max(a, b, ...) and min(a, b, ...) of two or more values.
// Each comparison is one runtime < (one step); the first of equal extremes stays.
ProcedureResult max_in(const PyValue& x);
ProcedureResult min_in(const PyValue& x);
template <class... Rest>
ProcedureResult max_of(const PyValue& a, const PyValue& b, const Rest&... rest) {
  const PyValue args[] = {a, b, rest...};
  return zu::py_min_max(args, true);
}
template <class... Rest>
ProcedureResult min_of(const PyValue& a, const PyValue& b, const Rest&... rest) {
  const PyValue args[] = {a, b, rest...};
  return zu::py_min_max(args, false);
}

// ---- Building lists ----------------------------------------------------------------------------

// [term(i) for i in range(lo, hi)]: term is called in ascending i and returns a ProcedureResult;
// its first error is returned.
template <class Term>
ProcedureResult generate(std::int64_t lo, std::int64_t hi, Term&& term) {
  std::vector<PyValue> out;
  if (hi > lo) out.reserve(static_cast<std::size_t>(std::min<std::int64_t>(hi - lo, 4096)));
  for (std::int64_t i = lo; i < hi; ++i) out.push_back(ZU_TRY(ProcedureResult(term(i))));
  return zu::py_new_list(std::move(out));
}

// ---- Library functions (no step) ---------------------------------------------------------------

// math.fsum(x): the exactly rounded sum of the items' doubles, a Float. Infinite items of both
// signs (overflowed products of checked data) are refused with the text ValuesTooLarge.
ProcedureResult fsum(const PyValue& x);
// The same over doubles, as math.fsum of a List of Floats holding them.
ProcedureResult fsum(std::span<const double> x);
// math.fsum([term(i) for i in range(lo, hi)]): the terms are formed first, in ascending i (their
// operations count as usual), then summed exactly.
template <class Term>
ProcedureResult fsum_range(std::int64_t lo, std::int64_t hi, Term&& term) {
  return fsum(ZU_TRY(generate(lo, hi, std::forward<Term>(term))));
}
// math.sqrt(x) and math.isfinite(x) (a Bool).
ProcedureResult sqrt(const PyValue& x);
ProcedureResult isfinite(const PyValue& x);

// ---- The output Dict ---------------------------------------------------------------------------

// The result Dict of a body, keys in output order. An output that has nothing to give is left
// out rather than set to None.
class OutputDict {
 public:
  OutputDict& put(std::string_view name, PyValue value);
  PyValue done() &&;

 private:
  std::vector<zu::DictEntry> entries_;
};

// The common case: every output present, listed in output order.
PyValue outputs(std::initializer_list<std::pair<std::string_view, PyValue>> entries);

}  // namespace ts
