// zu-probe's table of entries. Add one row per runtime entry.
#include <vector>

#include "json/value.h"
#include "probe.h"
#include "runtime/convert.h"
#include "runtime/exchange.h"
#include "runtime/methods.h"
#include "runtime/repr.h"
#include "runtime/subscript.h"

namespace probe {

using zu::PyValue;
using Args = std::span<const PyValue>;

zu::Result<std::string> shown(const zu::ProcedureResult& r) {
  if (!r) return r.error();
  return zu::py_repr(*r);
}

namespace {

// receiver.name(*args), args written as a list; a List, Dict or Set receiver is shown after the
// call too, since most of their methods change it.
zu::Result<std::string> method_entry(Args a) {
  if (!a[1].is(zu::Tag::Str) || !a[2].is(zu::Tag::List))
    return zu::PyError::type("method takes a receiver, a name and a list of arguments");
  std::vector<PyValue> args;
  {
    auto items = a[2].as_list().read();
    args.assign(items.begin(), items.end());
  }
  std::string out = ZU_TRY(shown(zu::dispatch_method(a[0], a[1].as_str(), args)));
  if (a[0].is(zu::Tag::List) || a[0].is(zu::Tag::Dict) || a[0].is(zu::Tag::Set))
    out += "; receiver " + zu::py_repr(a[0]);
  return out;
}

// A slice bound: null for an absent one, else an integer.
zu::Result<zu::SliceBound> bound(const PyValue& v) {
  if (v.is_none()) return zu::SliceBound::none();
  return zu::SliceBound::at(ZU_TRY(zu::py_to_i64(v)));
}

const Entry kEntries[] = {
    {"repr", 1, [](Args a) -> zu::Result<std::string> { return zu::py_repr(a[0]); },
     "repr(a)"},
    {"str", 1, [](Args a) -> zu::Result<std::string> { return zu::py_str(a[0]); }, "str(a)"},
    {"eq", 2, [](Args a) { return shown(PyValue::from_bool(zu::py_eq(a[0], a[1]))); }, "a == b"},
    {"json", 1,
     [](Args a) -> zu::Result<std::string> { return zu::json_write(zu::py_to_json(a[0])); },
     "a as JSON for the engine"},
    {"method", 3, method_entry, "a.name(*args): a, name, [args...]"},
    {"getitem", 2, [](Args a) { return shown(zu::py_getitem(a[0], a[1])); }, "a[i]"},
    {"slice", 3,
     [](Args a) -> zu::Result<std::string> {
       const zu::SliceBound start = ZU_TRY(bound(a[1]));
       const zu::SliceBound stop = ZU_TRY(bound(a[2]));
       return shown(zu::py_slice(a[0], start, stop));
     },
     "a[start:stop], null for an absent bound"},
};

}  // namespace

std::span<const Entry> entries() { return kEntries; }

}  // namespace probe
