// zu-probe's table of entries. Add one row per runtime entry.
#include "json/value.h"
#include "probe.h"
#include "runtime/convert.h"
#include "runtime/exchange.h"
#include "runtime/format.h"
#include "runtime/messages.h"
#include "runtime/repr.h"

namespace probe {

using zu::PyValue;
using Args = std::span<const PyValue>;

zu::Result<std::string> shown(const zu::ProcedureResult& r) {
  if (!r) return r.error();
  return zu::py_repr(*r);
}

namespace {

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
       if (!a[1].is(zu::Tag::Str)) return zu::PyError::type(zu::msg(zu::Msg::ReStrRequired));
       return zu::format_value(a[0], a[1].as_str());
     },
     "format(a, b) for a specification b (a str)"},
};

}  // namespace

std::span<const Entry> entries() { return kEntries; }

}  // namespace probe
