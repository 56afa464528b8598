// zu-probe's table of entries. Add one row per runtime entry.
#include "json/value.h"
#include "probe.h"
#include "runtime/convert.h"
#include "runtime/exchange.h"
#include "runtime/format.h"
#include "runtime/messages.h"
#include "runtime/ops.h"
#include "runtime/order.h"
#include "runtime/repr.h"

namespace probe {

using zu::PyValue;
using Args = std::span<const PyValue>;

zu::Result<std::string> shown(const zu::ProcedureResult& r) {
  if (!r) return r.error();
  return zu::py_repr(*r);
}

namespace {

zu::Result<std::string> shown_bool(const zu::Result<bool>& r) {
  if (!r) return r.error();
  return std::string(*r ? "True" : "False");
}

zu::Result<std::string> shown_order(const zu::Result<zu::Ordering>& r) {
  if (!r) return r.error();
  switch (*r) {
    case zu::Ordering::Less: return std::string("Less");
    case zu::Ordering::Equal: return std::string("Equal");
    case zu::Ordering::Greater: return std::string("Greater");
  }
  return std::string("?");
}

// The items of an iterable sorted as the procedures sort values; a failed comparison is the error.
zu::Result<std::string> sorted_items(const PyValue& v) {
  std::vector<PyValue> items = ZU_TRY(zu::py_to_vec(v));
  zu::SortErrorSlot slot;
  zu::sort_values(items, slot);
  if (slot) return *slot;
  return zu::py_repr(zu::py_new_list(std::move(items)));
}

}  // namespace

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
};

}  // namespace

std::span<const Entry> entries() { return kEntries; }

}  // namespace probe
