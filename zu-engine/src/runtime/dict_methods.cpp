// The methods of Dict values. Keys are found by a linear scan with py_eq in entry order.
#include <utility>
#include <vector>

#include "runtime/messages.h"
#include "runtime/method_table.h"
#include "runtime/methods.h"
#include "runtime/repr.h"
#include "runtime/subscript.h"

namespace zu {

namespace {

using Args = std::span<const PyValue>;

// get(k[, default]): the procedures call it with a default in their inner loops, so it scans the
// entries in place and copies one value.
ProcedureResult dict_get(const PyValue& self, Args args) {
  if (args.empty()) return PyError::type(msg(Msg::MethodMissingArgument, "get"));
  const PyDict& dict = self.as_dict();
  const std::size_t p = dict_position(dict, args[0]);
  if (p < dict.size()) return dict.read()[p].value;
  return args.size() >= 2 ? args[1] : PyValue::none();
}

ProcedureResult dict_pop(const PyValue& self, Args args) {
  const PyValue k = ZU_TRY(method_arg(args, 0, "pop"));
  PyDict& dict = self.as_dict();
  const std::size_t p = dict_position(dict, k);
  if (p == dict.size()) {
    if (args.size() >= 2) return args[1];
    return PyError::key(py_repr(k));
  }
  DictEntry taken;
  {
    auto entries = dict.write();
    taken = std::move(entries[p]);
    entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(p));
  }
  return std::move(taken.value);  // the key is released here, after the borrow
}

template <class Pick>
ProcedureResult entry_list(const PyValue& self, Pick pick) {
  std::vector<PyValue> out;
  {
    auto entries = self.as_dict().read();
    out.reserve(entries.size());
    for (const DictEntry& e : entries) out.push_back(pick(e));
  }
  return py_new_list(std::move(out));
}

ProcedureResult dict_keys(const PyValue& self, Args) {
  return entry_list(self, [](const DictEntry& e) { return e.key; });
}

ProcedureResult dict_values(const PyValue& self, Args) {
  return entry_list(self, [](const DictEntry& e) { return e.value; });
}

ProcedureResult dict_items(const PyValue& self, Args) {
  return entry_list(self, [](const DictEntry& e) { return py_new_tuple({e.key, e.value}); });
}

ProcedureResult dict_copy(const PyValue& self, Args) {
  auto entries = self.as_dict().read();
  return py_new_dict(std::vector<DictEntry>(entries.begin(), entries.end()));
}

ProcedureResult dict_clear(const PyValue& self, Args) {
  std::vector<DictEntry> old;
  std::swap(*self.as_dict().write(), old);
  return PyValue::none();
}

// The other dict's entries are copied first, so updating a dict with itself leaves it as it was
// instead of reading it while it is being written.
ProcedureResult dict_update(const PyValue& self, Args args) {
  const PyValue other = ZU_TRY(method_arg(args, 0, "update"));
  if (!other.is(Tag::Dict)) return PyError::unsupported(msg(Msg::DictUpdateNonDict));
  std::vector<DictEntry> entries;
  {
    auto view = other.as_dict().read();
    entries.assign(view.begin(), view.end());
  }
  for (DictEntry& e : entries) ZU_TRY(py_setitem(self, e.key, std::move(e.value)));
  return PyValue::none();
}

// ---- Registration ----------------------------------------------------------------------------

// get and values first: the procedures call them in their loops.
constexpr MethodRow kDictMethods[] = {
    {"get", dict_get},   {"values", dict_values}, {"pop", dict_pop},     {"keys", dict_keys},
    {"items", dict_items}, {"copy", dict_copy},   {"clear", dict_clear}, {"update", dict_update},
};
static_assert(std::size(kDictMethods) == 8, "the 8 methods of a Dict");

}  // namespace

std::span<const MethodRow> dict_methods() { return kDictMethods; }

}  // namespace zu
