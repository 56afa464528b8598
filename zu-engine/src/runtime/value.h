// PyValue, the runtime's dynamically typed value, its shared payloads, constructors, truth and iteration.
//
// Ownership in one paragraph: a PyValue owns its payload. Copying a PyValue (copy constructor,
// copy assignment, py_clone) copies scalars and shares a heap payload by raising its count;
// destroying one releases it. Moving a PyValue leaves the source as None. List, Set and Dict are
// mutable and aliased (every copy sees every change); read them under a shared borrow and change
// them under the exclusive borrow (PyList::read/write, PyDict::read/write): a conflicting borrow is
// fatal. Every other payload is immutable once built. Values never cross threads.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/heap.h"
#include "base/result.h"
#include "runtime/error.h"

namespace zu {

class Integer;    // num/integer.h
class Rational;   // num/rational.h
class Expr;       // symbolic/expr.h
class Poly;       // symbolic/poly.h
class PyPattern;  // runtime/regex.h
class PyMatch;    // runtime/regex.h
class PyMpf;      // runtime/mpf.h

// The kinds of value, in declaration order. NoValue is never a value of the language: it marks
// the end of an iteration and an absent optional value.
enum class Tag : std::uint8_t {
  None = 0,
  Bool = 1,
  Int = 2,
  BigInt = 3,
  Float = 4,
  Complex = 5,
  Fraction = 6,
  Str = 7,
  List = 8,
  Tuple = 9,
  Dict = 10,
  Set = 11,
  Function = 12,
  Regex = 13,
  Match = 14,
  Expr = 15,
  Poly = 16,
  Mpf = 17,
  NoValue = 255,
};

// Tags whose payload lives in a counted heap block: BigInt and Fraction to Mpf.
inline constexpr std::uint64_t kSharedTagMask =
    (std::uint64_t{1} << 3) | (((std::uint64_t{1} << 18) - 1) & ~((std::uint64_t{1} << 6) - 1));
static_assert(kSharedTagMask == 0x3FFC8, "BigInt and Fraction..Mpf are the shared kinds");

constexpr bool tag_is_shared(Tag t) {
  // NoValue (255) maps to bit 63, which is clear.
  return (kSharedTagMask >> (static_cast<unsigned>(t) & 63u)) & 1u;
}

class PyValue;
class PyStr;
class PyList;
class PyTuple;
class PyDict;
class PyFunction;

using ProcedureResult = Result<PyValue>;

// Real and imaginary part of a Complex value.
struct PyComplex {
  double re;
  double im;
};

class PyValue {
 public:
  // None.
  PyValue() : tag_(Tag::None) { clear_payload(); }

  static PyValue none() { return PyValue(); }
  static PyValue no_value() { return PyValue(Tag::NoValue); }
  static PyValue from_bool(bool b) {
    PyValue v(Tag::Bool);
    v.u_.b = b;
    return v;
  }
  static PyValue from_int(std::int64_t i) {
    PyValue v(Tag::Int);
    v.u_.i = i;
    return v;
  }
  static PyValue from_float(double d) {
    PyValue v(Tag::Float);
    v.u_.f = d;
    return v;
  }
  static PyValue from_complex(double re, double im) {
    PyValue v(Tag::Complex);
    v.u_.c[0] = re;
    v.u_.c[1] = im;
    return v;
  }
  // A BigInt. The caller guarantees the value lies outside the signed 64-bit range; an integer
  // result of unknown size goes through bigint_to_value, which picks Int or BigInt.
  static PyValue from_bigint(Integer n);
  // A Fraction; the Rational is already reduced. An integral fraction stays a Fraction.
  static PyValue from_fraction(Rational q);
  static PyValue from_expr(Expr e);
  static PyValue from_poly(Poly p);
  static PyValue from_regex(Ref<PyPattern> p);
  static PyValue from_match(Ref<PyMatch> m);
  static PyValue from_mpf(Ref<PyMpf> m);

  PyValue(const PyValue& o) : tag_(o.tag_) {
    take_payload(o);
    if (tag_is_shared(tag_)) u_.p->retain();
  }
  PyValue(PyValue&& o) noexcept : tag_(o.tag_) {
    take_payload(o);
    o.tag_ = Tag::None;
  }
  PyValue& operator=(const PyValue& o) {
    if (tag_is_shared(o.tag_)) o.u_.p->retain();
    drop();
    tag_ = o.tag_;
    take_payload(o);
    return *this;
  }
  PyValue& operator=(PyValue&& o) noexcept {
    if (this != &o) {
      drop();
      tag_ = o.tag_;
      take_payload(o);
      o.tag_ = Tag::None;
    }
    return *this;
  }
  ~PyValue() { drop(); }

  Tag tag() const { return tag_; }
  bool is(Tag t) const { return tag_ == t; }
  bool is_none() const { return tag_ == Tag::None; }
  bool is_no_value() const { return tag_ == Tag::NoValue; }

  bool as_bool() const { return assert(tag_ == Tag::Bool), u_.b; }
  std::int64_t as_int() const { return assert(tag_ == Tag::Int), u_.i; }
  double as_float() const { return assert(tag_ == Tag::Float), u_.f; }
  PyComplex as_complex() const { return assert(tag_ == Tag::Complex), PyComplex{u_.c[0], u_.c[1]}; }
  const Integer& as_bigint() const;
  const Rational& as_fraction() const;
  // The UTF-8 text of a Str.
  std::string_view as_str() const;
  const PyStr& as_str_payload() const;
  // The payload of a List or a Set (they share the type). Mutable through a const value: every
  // copy of the value sees the same list; changes go through write() under the exclusive borrow.
  PyList& as_list() const;
  const PyTuple& as_tuple() const;
  PyDict& as_dict() const;
  const PyFunction& as_function() const;
  const PyPattern& as_regex() const;
  const PyMatch& as_match() const;
  const Expr& as_expr() const;
  const Poly& as_poly() const;
  const PyMpf& as_mpf() const;

  // True when both values refer to the same heap payload (Python's `is` for shared kinds).
  bool same_payload(const PyValue& o) const {
    return tag_is_shared(tag_) && tag_ == o.tag_ && u_.p == o.u_.p;
  }
  // The shared payload, or null for the scalar kinds.
  const HeapObject* heap() const { return tag_is_shared(tag_) ? u_.p : nullptr; }

 private:
  friend PyValue py_make_shared(Tag, HeapObject*);
  explicit PyValue(Tag t) : tag_(t) { clear_payload(); }
  void drop() {
    if (tag_is_shared(tag_)) u_.p->release();
  }
  // Both words set: a new value has no unset part.
  void clear_payload() {
    u_.c[1] = 0.0;
    u_.p = nullptr;
  }
  // The payload words that the tag (already set) uses: the second only for a Complex. A value
  // just made holds its number in the first word alone; copying both words in one 16-byte load
  // would stall on every arithmetic result, since the processor cannot forward that load from
  // the 8-byte store that wrote it.
  void take_payload(const PyValue& o) {
    std::memcpy(&u_.c[0], &o.u_.c[0], sizeof(double));
    // Set by every constructor; the compiler cannot follow the tag to see it through a Result.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    if (tag_ == Tag::Complex) u_.c[1] = o.u_.c[1];
#pragma GCC diagnostic pop
  }

  Tag tag_;
  union Payload {
    bool b;
    std::int64_t i;
    double f;
    double c[2];
    HeapObject* p;
  } u_;
};

static_assert(sizeof(PyValue) <= 3 * sizeof(void*), "a tag and two machine words");
static_assert(sizeof(double) == sizeof(void*) && sizeof(std::int64_t) == sizeof(double),
              "every kind but Complex keeps its payload in the first word");

// Builds a value of a shared kind around a payload (taking one new reference). The payload's type
// must be the tag's; the typed constructors below are the usual way in.
PyValue py_make_shared(Tag tag, HeapObject* payload);

// Python's copy of a reference: the same as the copy constructor, spelled out where sharing matters.
inline PyValue py_clone(const PyValue& v) { return v; }

// ---- Payloads ----------------------------------------------------------------------------------

// Immutable UTF-8 text of a Str.
class PyStr final : public HeapObject {
 public:
  explicit PyStr(std::string text) : text_(std::move(text)) {}
  std::string_view view() const { return text_; }
  const std::string& text() const { return text_; }

 private:
  const std::string text_;
};


// A growable array behind a borrow flag: the shared, mutable payload of List, Set and Dict.
template <class Item>
class BorrowedArray : public HeapObject {
 public:
  using Items = std::vector<Item>;
  explicit BorrowedArray(Items items) : items_(std::move(items)) {}

  // Look at the items under a shared borrow; keep the returned view only while reading.
  Borrowed<Items, false> read() const { return {flag_, items_}; }
  // Change the items under the exclusive borrow.
  Borrowed<Items, true> write() { return {flag_, items_}; }
  // Length under a momentary shared borrow.
  std::size_t size() const { return read().size(); }
  std::intptr_t borrow_state() const { return flag_.state(); }

 private:
  mutable BorrowFlag flag_;
  Items items_;
};

// Items of a List (insertion order) or of a Set (insertion order, distinct under py_eq).
class PyList final : public BorrowedArray<PyValue> {
 public:
  using BorrowedArray::BorrowedArray;
};

// Immutable items of a Tuple.
class PyTuple final : public HeapObject {
 public:
  explicit PyTuple(std::vector<PyValue> items) : items_(std::move(items)) {}
  std::span<const PyValue> items() const { return items_; }
  std::size_t size() const { return items_.size(); }

 private:
  const std::vector<PyValue> items_;
};

struct DictEntry {
  PyValue key;
  PyValue value;
};

// Entries of a Dict in insertion order; keys are found by a linear scan with py_eq.
class PyDict final : public BorrowedArray<DictEntry> {
 public:
  using Entries = Items;
  using BorrowedArray::BorrowedArray;
};

// A callable value: positional arguments in, a value or an error out.
using PyCallable = std::function<ProcedureResult(std::span<const PyValue>)>;

class PyFunction final : public HeapObject {
 public:
  explicit PyFunction(PyCallable fn) : fn_(std::move(fn)) {}
  ProcedureResult call(std::span<const PyValue> args) const { return fn_(args); }

 private:
  const PyCallable fn_;
};

// Inline accessors of the payloads defined above (debug builds check the tag).
inline const PyStr& PyValue::as_str_payload() const {
  assert(tag_ == Tag::Str);
  return *static_cast<const PyStr*>(u_.p);
}
inline std::string_view PyValue::as_str() const { return as_str_payload().view(); }
inline PyList& PyValue::as_list() const {
  assert(tag_ == Tag::List || tag_ == Tag::Set);
  return *static_cast<PyList*>(u_.p);
}
inline const PyTuple& PyValue::as_tuple() const {
  assert(tag_ == Tag::Tuple);
  return *static_cast<const PyTuple*>(u_.p);
}
inline PyDict& PyValue::as_dict() const {
  assert(tag_ == Tag::Dict);
  return *static_cast<PyDict*>(u_.p);
}
inline const PyFunction& PyValue::as_function() const {
  assert(tag_ == Tag::Function);
  return *static_cast<const PyFunction*>(u_.p);
}

// ---- Constructors ------------------------------------------------------------------------------
// Each takes ownership of what it is given; exhausted memory is fatal.

PyValue py_new_str(std::string_view text);   // copies the bytes
PyValue py_take_str(std::string&& text);     // takes the text over
PyValue py_new_list(std::vector<PyValue> items);
PyValue py_new_tuple(std::vector<PyValue> items);
PyValue py_new_dict(std::vector<DictEntry> entries);  // no check for repeated keys
PyValue py_new_set(std::vector<PyValue> items);       // no check for equal items
PyValue py_new_float_list(std::span<const double> values);
PyValue py_new_function(PyCallable fn);

// Items made distinct under py_eq: the first of equal items stays, in order of first occurrence.
// Quadratic, by equality, no hashing.
std::vector<PyValue> unique_values(std::vector<PyValue> items);

// ---- Truth and iteration -----------------------------------------------------------------------

// Python's bool(v). Never fails.
bool py_is_true(const PyValue& v);

// One iteration: a live view of a List (items appended during the iteration are visited), or an
// owned snapshot of the items of any other iterable.
class PyIter {
 public:
  static PyIter over_list(Ref<PyList> list) { return PyIter(std::move(list), {}); }
  static PyIter over_items(std::vector<PyValue> items) { return PyIter({}, std::move(items)); }

  // The next item, or a NoValue at the end (and at every later call).
  PyValue next();

 private:
  PyIter(Ref<PyList> list, std::vector<PyValue> items)
      : list_(std::move(list)), items_(std::move(items)) {}
  Ref<PyList> list_;            // list view when set
  std::vector<PyValue> items_;  // owned snapshot otherwise
  std::size_t pos_ = 0;         // list index or snapshot cursor
};

// List: the live view. Str (one-character Strs), Tuple, Set, Dict (keys): a snapshot.
// Anything else: Type "object is not iterable".
Result<PyIter> py_iter(const PyValue& v);
inline PyValue py_iter_next(PyIter& it) { return it.next(); }

// The text of the first Str at or after pos, as a new copy, with pos moved just past it; items of
// other kinds are passed over. No Str left: nullopt, with pos at the end.
std::optional<std::string> next_str_item(std::span<const PyValue> items, std::size_t& pos);

// ---- Debug text of an error --------------------------------------------------------------------

// Kind name, then for the kinds with a message "(" + the message quoted + ")". The alternate form
// puts the quoted message on its own line, indented by four blanks and followed by a comma.
std::string py_error_debug(const PyError& e, bool alternate = false);

// The quoted debug form of a text: double quotes, backslash before " and \, \0 \t \r \n, and
// \u{hex} for other control characters, non-printable characters and combining marks.
std::string debug_quote(std::string_view text);

}  // namespace zu
