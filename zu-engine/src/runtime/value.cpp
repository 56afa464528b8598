// Constructors, payload boxes, truth values, iteration and the debug text of errors.
#include "runtime/value.h"

#include <charconv>

#include "num/integer.h"
#include "num/rational.h"
#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/regex.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Heap boxes for the payloads that are plain value types elsewhere.
template <class T>
struct Box final : HeapObject {
  // The payload is const, which keeps the boxed kinds immutable once built.
  explicit Box(T v) : value(std::move(v)) {}
  const T value;
};

// Valid only when p was made as a Box<T>; the as_* accessors below pair each call with the tag
// that the matching from_* constructor set.
template <class T>
const T& unbox(const HeapObject* p) {
  return static_cast<const Box<T>*>(p)->value;
}

}  // namespace

// The retain is the new value's own reference; for from_regex, from_match and from_mpf the Ref
// argument keeps its separate one and drops it when it goes out of scope.
PyValue py_make_shared(Tag tag, HeapObject* payload) {
  assert(tag_is_shared(tag) && payload != nullptr);
  PyValue v(tag);
  payload->retain();
  v.u_.p = payload;
  return v;
}

PyValue PyValue::from_bigint(Integer n) {
  // The range check is only an assert, so a release build accepts an Integer that fits and makes a
  // BigInt of it.
  assert(!n.fits_i64());
  return py_make_shared(Tag::BigInt, new Box<Integer>(std::move(n)));
}
PyValue PyValue::from_fraction(Rational q) {
  return py_make_shared(Tag::Fraction, new Box<Rational>(std::move(q)));
}
PyValue PyValue::from_expr(Expr e) { return py_make_shared(Tag::Expr, new Box<Expr>(std::move(e))); }
PyValue PyValue::from_poly(Poly p) { return py_make_shared(Tag::Poly, new Box<Poly>(std::move(p))); }
PyValue PyValue::from_regex(Ref<PyPattern> p) { return py_make_shared(Tag::Regex, p.get()); }
PyValue PyValue::from_match(Ref<PyMatch> m) { return py_make_shared(Tag::Match, m.get()); }
PyValue PyValue::from_mpf(Ref<PyMpf> m) { return py_make_shared(Tag::Mpf, m.get()); }

const Integer& PyValue::as_bigint() const {
  assert(tag_ == Tag::BigInt);
  return unbox<Integer>(u_.p);
}
const Rational& PyValue::as_fraction() const {
  assert(tag_ == Tag::Fraction);
  return unbox<Rational>(u_.p);
}
const Expr& PyValue::as_expr() const {
  assert(tag_ == Tag::Expr);
  return unbox<Expr>(u_.p);
}
const Poly& PyValue::as_poly() const {
  assert(tag_ == Tag::Poly);
  return unbox<Poly>(u_.p);
}
const PyPattern& PyValue::as_regex() const {
  assert(tag_ == Tag::Regex);
  return *static_cast<const PyPattern*>(u_.p);
}
const PyMatch& PyValue::as_match() const {
  assert(tag_ == Tag::Match);
  return *static_cast<const PyMatch*>(u_.p);
}
const PyMpf& PyValue::as_mpf() const {
  assert(tag_ == Tag::Mpf);
  return *static_cast<const PyMpf*>(u_.p);
}

// ---- Constructors ------------------------------------------------------------------------------

PyValue py_new_str(std::string_view text) { return py_take_str(std::string(text)); }
PyValue py_take_str(std::string&& text) {
  return py_make_shared(Tag::Str, new PyStr(std::move(text)));
}
PyValue py_new_list(std::vector<PyValue> items) {
  return py_make_shared(Tag::List, new PyList(std::move(items)));
}
PyValue py_new_tuple(std::vector<PyValue> items) {
  return py_make_shared(Tag::Tuple, new PyTuple(std::move(items)));
}
PyValue py_new_dict(std::vector<DictEntry> entries) {
  return py_make_shared(Tag::Dict, new PyDict(std::move(entries)));
}
// A Set uses the same PyList payload as a List and differs only by its tag; no duplicates are
// removed here.
PyValue py_new_set(std::vector<PyValue> items) {
  return py_make_shared(Tag::Set, new PyList(std::move(items)));
}
PyValue py_new_float_list(std::span<const double> values) {
  std::vector<PyValue> items;
  items.reserve(values.size());
  for (double x : values) items.push_back(PyValue::from_float(x));
  return py_new_list(std::move(items));
}
PyValue py_new_function(PyCallable fn) {
  return py_make_shared(Tag::Function, new PyFunction(std::move(fn)));
}

// Each item is compared with every item kept so far, so n items cost at most n(n-1)/2 py_eq calls;
// [1, 2, 1] gives [1, 2].
std::vector<PyValue> unique_values(std::vector<PyValue> items) {
  std::vector<PyValue> kept;
  kept.reserve(items.size());
  for (PyValue& v : items) {
    bool seen = false;
    for (const PyValue& k : kept) {
      if (py_eq(k, v)) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(std::move(v));
  }
  return kept;  // the equal ones are released with `items`
}

// ---- Truth -------------------------------------------------------------------------------------

bool py_is_true(const PyValue& v) {
  switch (v.tag()) {
    case Tag::None: return false;
    case Tag::Bool: return v.as_bool();
    case Tag::Int: return v.as_int() != 0;
    case Tag::BigInt: return true;  // never zero: zero is an Int
    // NaN compares unequal to 0.0, so it counts as true; -0.0 compares equal and counts as false.
    case Tag::Float: return v.as_float() != 0.0;  // NaN is true
    case Tag::Complex: {
      PyComplex c = v.as_complex();
      // False only when both parts are zero, either sign.
      return c.re != 0.0 || c.im != 0.0;
    }
    case Tag::Fraction: return !v.as_fraction().is_zero();
    case Tag::Str: return !v.as_str().empty();
    case Tag::List:
    // Takes a shared borrow for the test, which is fatal while the list or dict is under the
    // exclusive one.
    case Tag::Set: return !v.as_list().read().empty();
    case Tag::Tuple: return v.as_tuple().size() != 0;
    case Tag::Dict: return !v.as_dict().read().empty();
    case Tag::Function:
    case Tag::Regex:
    case Tag::Match: return true;
    case Tag::Expr: {
      const Expr& e = v.as_expr();
      // Only a numeric zero is false; any expression that is not a number is true.
      return !(e.is_number() && e.number_value().is_zero());
    }
    case Tag::Poly: return !v.as_poly().coeffs.empty();
    case Tag::Mpf: return !v.as_mpf().is_zero();
    case Tag::NoValue: break;
  }
  // Every listed tag returns, so this is reached only for NoValue or a tag outside the enum.
  fatal("truth value of no value");
}

// ---- Iteration ---------------------------------------------------------------------------------

PyValue PyIter::next() {
  // The shared borrow lasts only while one item is copied, so the caller may change the list
  // between calls; pos_ advances even past the end.
  if (list_) {
    PyValue out = PyValue::no_value();
    {
      auto items = list_->read();
      if (pos_ < items.size()) out = items[pos_];
    }
    ++pos_;
    return out;
  }
  if (pos_ >= items_.size()) return PyValue::no_value();
  // Each snapshot item is visited once, so it is moved out rather than copied.
  return std::move(items_[pos_++]);
}

Result<PyIter> py_iter(const PyValue& v) {
  // Only the List tag gets the live view; a Set, though it has the same payload type, goes through
  // py_to_vec and becomes a snapshot.
  if (v.is(Tag::List)) return PyIter::over_list(Ref<PyList>(&v.as_list()));
  return PyIter::over_items(ZU_TRY(py_to_vec(v)));
}

std::optional<std::string> next_str_item(std::span<const PyValue> items, std::size_t& pos) {
  while (pos < items.size()) {
    const PyValue& v = items[pos++];
    if (v.is(Tag::Str)) return std::string(v.as_str());
  }
  // Reached only once the loop has run out, so pos already equals items.size() here.
  pos = items.size();
  return std::nullopt;
}

// ---- Debug text of an error --------------------------------------------------------------------

std::string debug_quote(std::string_view text) {
  std::string out = "\"";
  for (const char32_t c : code_points(text)) {
    switch (c) {
      // continue here resumes the for loop, skipping the generic escape test below.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case 0: out += "\\0"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F || is_grapheme_extend(c) || !py_isprintable(c)) {
      char buf[8];
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(c), 16);
      out += "\\u{";
      out.append(buf, r.ptr);
      out += '}';
    } else {
      utf8_append(out, c);  // an ill-formed step comes out as U+FFFD
    }
  }
  out += '"';
  return out;
}

std::string py_error_debug(const PyError& e, bool alternate) {
  std::string out = err_kind_name(e.kind);
  if (!e.has_message()) return out;
  // For the message hi: the kind name, "(", a line break, four blanks, "hi" in quotes, a comma, a
  // line break and ")".
  if (alternate) return out + "(\n    " + debug_quote(e.message) + ",\n)";
  return out + "(" + debug_quote(e.message) + ")";
}

}  // namespace zu
