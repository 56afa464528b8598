// zu-probe's table of entries. Add one row per runtime entry.
#include "json/value.h"
#include "probe.h"
#include "runtime/builtins.h"
#include "runtime/convert.h"
#include "runtime/exchange.h"
#include "runtime/format.h"
#include "runtime/math.h"
#include "runtime/messages.h"
#include "runtime/methods.h"
#include "runtime/ops.h"
#include "runtime/order.h"
#include "runtime/repr.h"
#include "runtime/subscript.h"

namespace probe {

using zu::PyValue;
using Args = std::span<const PyValue>;

// Turns a procedure's result into its repr, or passes its error on unchanged; most entries below
// send their value through this.
zu::Result<std::string> shown(const zu::ProcedureResult& r) {
  if (!r) return r.error();
  return zu::py_repr(*r);
}

namespace {


// receiver.name(*args); a List, Dict or Set receiver is shown after the call too, since most of
// their methods change it.
zu::Result<std::string> method_entry(Args a) {
  // The entry accepts one or more arguments, so a missing name is caught here rather than by the
  // arity; everything from the third argument on becomes the call's arguments, which may be none.
  if (a.size() < 2 || !a[1].is(zu::Tag::Str))
    return zu::PyError::type("method takes a receiver, a name and the arguments");
  // ZU_TRY returns a failed call's error at once, so no receiver text is added after an error.
  std::string out = ZU_TRY(shown(zu::dispatch_method(a[0], a[1].as_str(), a.subspan(2))));
  // The receiver is printed from the same value after the call, so a mutating method such as
  // append shows its effect here.
  if (a[0].is(zu::Tag::List) || a[0].is(zu::Tag::Dict) || a[0].is(zu::Tag::Set))
    out += "; receiver " + zu::py_repr(a[0]);
  return out;
}

// A slice bound: null for an absent one, else an integer.
zu::Result<zu::SliceBound> bound(const PyValue& v) {
  // A None bound means the slice end is left open; any other value must convert to a 64-bit
  // integer, or its conversion error is returned.
  if (v.is_none()) return zu::SliceBound::none();
  return zu::SliceBound::at(ZU_TRY(zu::py_to_i64(v)));
}

// A function argument of the builtin entries: a Str naming abs, len, int, float or neg becomes
// that operation as a Function value; any other value is passed as it is.
PyValue function_arg(const PyValue& v) {
  using Op = zu::ProcedureResult (*)(const PyValue&);
  // Built once on first use; names are matched exactly and in table order.
  static const std::pair<std::string_view, Op> kNamed[] = {
      {"abs", zu::py_abs}, {"len", zu::py_len}, {"int", zu::py_int},
      {"float", zu::py_float}, {"neg", zu::py_neg}};
  if (!v.is(zu::Tag::Str)) return v;
  for (const auto& [name, op] : kNamed) {
    if (v.as_str() == name) {
      // The wrapper passes only the first argument it gets to the named operation.
      return zu::py_new_function([op](Args a) { return op(a[0]); });
    }
  }
  // A Str that matches none of the five names is passed on as that Str.
  return v;
}

// An error passes through; otherwise the boolean is spelt as True or False.
zu::Result<std::string> shown_bool(const zu::Result<bool>& r) {
  if (!r) return r.error();
  return std::string(*r ? "True" : "False");
}

zu::Result<std::string> shown_order(const zu::Result<zu::Ordering>& r) {
  if (!r) return r.error();
  // Each of the three orderings has its own word; the final return is reached only for a value
  // outside them.
  switch (*r) {
    case zu::Ordering::Less: return std::string("Less");
    case zu::Ordering::Equal: return std::string("Equal");
    case zu::Ordering::Greater: return std::string("Greater");
  }
  return std::string("?");
}

// The items of an iterable sorted as the procedures sort values; a failed comparison is the error.
zu::Result<std::string> sorted_items(const PyValue& v) {
  // The iterable is flattened into a vector first, and a value that cannot be iterated returns its
  // error here.
  std::vector<PyValue> items = ZU_TRY(zu::py_to_vec(v));
  // A comparison failure during the sort is recorded in the slot, not returned, so the slot is
  // checked after sorting and its error wins over the list.
  zu::SortErrorSlot slot;
  zu::sort_values(items, slot);
  if (slot) return *slot;
  return zu::py_repr(zu::py_new_list(std::move(items)));
}

}  // namespace

namespace {


// kwargs_pop on a keyword list written as a dict (repeated keys allowed): the value taken out
// (or "no value") and the entries left.
zu::Result<std::string> kwargs_pop_shown(Args a) {
  // The table gives this entry two arguments, so indexing a[0] and a[1] is within range; only
  // their tags are checked.
  if (!a[0].is(zu::Tag::Dict) || !a[1].is(zu::Tag::Str)) {
    return zu::PyError::type("kwargs_pop takes a dict and a str");
  }
  // The dict's entries are copied into a local keyword list, so the pop changes only the copy and
  // never the argument.
  zu::KeywordList kwargs = *a[0].as_dict().read();
  const PyValue v = zu::kwargs_pop(kwargs, a[1].as_str());
  // The no-value result is kept apart from None, so a key that is absent prints "no value" while a
  // stored None prints its repr; for example, taking "x" from {"x": 1} prints "1 {}".
  return (v.is_no_value() ? std::string("no value") : zu::py_repr(v)) + " " +
         zu::py_repr(zu::py_new_dict(std::move(kwargs)));
}

// Each row gives a name, the number of arguments (or kOneOrMore), a handler that returns text or
// an error, and a description; most handlers index a[0] and a[1] directly and rely on that count.
const Entry kEntries[] = {
    {"repr", 1, [](Args a) -> zu::Result<std::string> { return zu::py_repr(a[0]); },
     "repr(a)"},
    {"str", 1, [](Args a) -> zu::Result<std::string> { return zu::py_str(a[0]); }, "str(a)"},
    {"eq", 2, [](Args a) { return shown(PyValue::from_bool(zu::py_eq(a[0], a[1]))); }, "a == b"},
    {"json", 1,
     [](Args a) -> zu::Result<std::string> { return zu::json_write(zu::py_to_json(a[0])); },
     "a as JSON for the engine"},
    {"format", 2,
     [](Args a) -> zu::Result<std::string> {
       // The specification must be a Str; any other type is rejected with the runtime's message
       // before formatting.
       if (!a[1].is(zu::Tag::Str)) return zu::PyError::type(zu::msg(zu::Msg::ReStrRequired));
       return zu::format_value(a[0], a[1].as_str());
     },
     "format(a, b) for a specification b (a str)"},

    // Operators, ordering and sorting
    {"add", 2, [](Args a) { return shown(zu::py_add(a[0], a[1])); }, "a + b"},
    {"sub", 2, [](Args a) { return shown(zu::py_sub(a[0], a[1])); }, "a - b"},
    {"mul", 2, [](Args a) { return shown(zu::py_mul(a[0], a[1])); }, "a * b"},
    {"truediv", 2, [](Args a) { return shown(zu::py_truediv(a[0], a[1])); }, "a / b"},
    {"floordiv", 2, [](Args a) { return shown(zu::py_floordiv(a[0], a[1])); }, "a // b"},
    {"mod", 2, [](Args a) { return shown(zu::py_mod(a[0], a[1])); }, "a % b"},
    {"pow", 2, [](Args a) { return shown(zu::py_pow(a[0], a[1])); }, "a ** b"},
    {"neg", 1, [](Args a) { return shown(zu::py_neg(a[0])); }, "-a"},
    {"iadd", 2, [](Args a) { return shown(zu::py_iadd(a[0], a[1])); }, "a += b, then a"},
    {"lt", 2, [](Args a) { return shown_bool(zu::py_lt(a[0], a[1])); }, "a < b"},
    {"le", 2, [](Args a) { return shown_bool(zu::py_le(a[0], a[1])); }, "a <= b"},
    {"compare", 2, [](Args a) { return shown_order(zu::py_compare(a[0], a[1])); },
     "the order of a and b: Less, Equal or Greater"},
    {"sort", 1, [](Args a) { return sorted_items(a[0]); },
     "the items of a in the stable order of the procedures' sorts"},


    {"method", kOneOrMore, method_entry, "a.name(args...): a, name, args..."},
    {"getitem", 2, [](Args a) { return shown(zu::py_getitem(a[0], a[1])); }, "a[i]"},
    {"slice", 3,
     [](Args a) -> zu::Result<std::string> {
       // Start is converted before stop, so when both bounds are bad the error comes from start.
       const zu::SliceBound start = ZU_TRY(bound(a[1]));
       const zu::SliceBound stop = ZU_TRY(bound(a[2]));
       return shown(zu::py_slice(a[0], start, stop));
     },
     "a[start:stop], null for an absent bound"},

    // Builtin functions. A function argument f is a Str naming abs, len, int, float or neg.
    {"call", 2, [](Args a) { return shown(zu::py_call(function_arg(a[0]), a.subspan(1))); },
     "f(x)"},
    {"len", 1, [](Args a) { return shown(zu::py_len(a[0])); }, "len(a)"},
    {"abs", 1, [](Args a) { return shown(zu::py_abs(a[0])); }, "abs(a)"},
    {"int", 1, [](Args a) { return shown(zu::py_int(a[0])); }, "int(a)"},
    {"float", 1, [](Args a) { return shown(zu::py_float(a[0])); }, "float(a)"},
    {"sum", 1, [](Args a) { return shown(zu::py_sum(a[0])); }, "sum(iterable)"},
    {"sum_start", 2, [](Args a) { return shown(zu::py_sum(a[0], a[1])); },
     "sum(iterable, start)"},
    {"min", kOneOrMore, [](Args a) { return shown(zu::py_min_max(a, false)); },
     "min(iterable) or min(a, b, ...)"},
    {"max", kOneOrMore, [](Args a) { return shown(zu::py_min_max(a, true)); },
     "max(iterable) or max(a, b, ...)"},
    {"zip", 2, [](Args a) { return shown(zu::py_zip2(a[0], a[1])); }, "list(zip(a, b))"},
    {"enumerate", 2,
     [](Args a) -> zu::Result<std::string> {
       // The start must convert to an integer, and its error returns before enumerate runs.
       return shown(zu::py_enumerate(a[0], ZU_TRY(zu::py_to_i64(a[1]))));
     },
     "list(enumerate(iterable, start))"},
    {"map", 2, [](Args a) { return shown(zu::py_list_map(function_arg(a[0]), a[1])); },
     "list(map(f, iterable))"},
    {"sorted", 3,
     [](Args a) {
       // Only the truthiness of the third argument matters, so any truthy value reverses the
       // order.
       return shown(zu::py_sorted_by_key(a[0], function_arg(a[1]), zu::py_is_true(a[2])));
     },
     "sorted(iterable, key=f, reverse=r)"},
    {"is", 2, [](Args a) { return shown_bool(zu::py_is(a[0], a[1])); }, "a is b"},
    {"in", 2, [](Args a) { return shown_bool(zu::py_contains(a[0], a[1])); },
     "b in a (a is the container)"},
    {"kwargs_pop", 2, kwargs_pop_shown,
     "take name b out of keyword list a (a dict): the value and what is left"},
    {"float_to_int", 1,
     [](Args a) -> zu::Result<std::string> {
       // The argument is first converted to a float, and a conversion error returns before the
       // integer part is taken.
       return zu::py_repr(zu::float_to_int(ZU_TRY(zu::py_to_float(a[0]))));
     },
     "the exact integer part of a finite float"},
    {"math", 2,
     [](Args a) -> zu::Result<std::string> {
       // fsum takes an iterable and goes through its own call; every other name goes to call_math
       // with the second argument.
       if (!a[0].is(zu::Tag::Str)) return zu::PyError::type("math takes a function name first");
       if (a[0].as_str() == "fsum") return shown(zu::math_fsum(a[1]));
       return shown(zu::call_math(a[0].as_str(), a[1]));
     },
     "math.NAME(x) for the one-argument functions, or math.fsum(iterable) with NAME fsum"},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const Entry> entries() { return kEntries; }

}  // namespace probe
