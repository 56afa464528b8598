// The methods of List values (a List also serves as an ordered set: add, update, discard) and of
// Tuple values. A method that changes the list takes the exclusive borrow only for the change;
// items it removes are released after the borrow ends.
#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/method_table.h"
#include "runtime/methods.h"
#include "runtime/repr.h"

namespace zu {

namespace {

using Args = std::span<const PyValue>;

ProcedureResult none() { return PyValue::none(); }

// Position of the first item equal to x, or the length; read under a shared borrow.
std::size_t list_position(const PyList& list, const PyValue& x) {
  auto items = list.read();
  return position_of(*items, x);
}

// Removes and returns item p.
PyValue take_item(PyList& list, std::size_t p) {
  auto items = list.write();
  PyValue item = std::move(items[p]);
  items->erase(items->begin() + static_cast<std::ptrdiff_t>(p));
  return item;
}

// Appends each candidate that is equal to no item of the list at that moment.
void add_distinct(PyList& list, std::vector<PyValue> candidates) {
  for (PyValue& x : candidates) {
    if (list_position(list, x) == list.size()) list.write()->push_back(std::move(x));
  }
}


ProcedureResult list_extend(const PyValue& self, Args args) {
  const PyValue iterable = ZU_TRY(method_arg(args, 0, "extend"));
  std::vector<PyValue> more = ZU_TRY(py_to_vec(iterable));  // before the list is touched
  auto items = self.as_list().write();
  items->insert(items->end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
  return none();
}

ProcedureResult list_insert(const PyValue& self, Args args) {
  PyList& list = self.as_list();
  const auto n = static_cast<std::int64_t>(list.size());
  const std::int64_t i = ZU_TRY(py_to_i64(ZU_TRY(method_arg(args, 0, "insert"))));
  const std::int64_t p = i >= 0 ? std::min(i, n) : std::max(i + n, std::int64_t{0});
  PyValue x = ZU_TRY(method_arg(args, 1, "insert"));
  auto items = list.write();
  items->insert(items->begin() + p, std::move(x));
  return none();
}

ProcedureResult list_pop(const PyValue& self, Args args) {
  PyList& list = self.as_list();
  const auto n = static_cast<std::int64_t>(list.size());
  if (n == 0) return PyError::index_error(0);
  std::int64_t p = n - 1;
  if (!args.empty()) {
    const std::int64_t i = ZU_TRY(py_to_i64(args[0]));
    p = i < 0 ? i + n : i;
    if (p < 0 || p >= n) return PyError::index_error(p);
  }
  return take_item(list, static_cast<std::size_t>(p));
}

ProcedureResult list_popleft(const PyValue& self, Args) {
  PyList& list = self.as_list();
  if (list.size() == 0) return PyError::index_error(0);
  return take_item(list, 0);
}

ProcedureResult list_remove(const PyValue& self, Args args) {
  const PyValue x = ZU_TRY(method_arg(args, 0, "remove"));
  PyList& list = self.as_list();
  const std::size_t p = list_position(list, x);
  if (p == list.size()) return PyError::value(msg(Msg::ListRemoveMissing));
  take_item(list, p);
  return none();
}

ProcedureResult list_discard(const PyValue& self, Args args) {
  const PyValue x = ZU_TRY(method_arg(args, 0, "discard"));
  PyList& list = self.as_list();
  const std::size_t p = list_position(list, x);
  if (p < list.size()) take_item(list, p);
  return none();
}

ProcedureResult list_add(const PyValue& self, Args args) {
  std::vector<PyValue> one;
  one.push_back(ZU_TRY(method_arg(args, 0, "add")));
  add_distinct(self.as_list(), std::move(one));
  return none();
}

ProcedureResult list_update(const PyValue& self, Args args) {
  const PyValue iterable = ZU_TRY(method_arg(args, 0, "update"));
  add_distinct(self.as_list(), ZU_TRY(py_to_vec(iterable)));
  return none();
}

// index and count of a List or a Tuple, on a copy of its items. A start or stop is never read.
ProcedureResult seq_index(const PyValue& self, Args args) {
  const PyValue x = ZU_TRY(method_arg(args, 0, "index"));
  const std::vector<PyValue> items = ZU_TRY(py_to_vec(self));
  const std::size_t p = position_of(items, x);
  if (p == items.size()) return PyError::value(msg(Msg::NotInList, py_repr(x)));
  return PyValue::from_int(static_cast<std::int64_t>(p));
}

ProcedureResult seq_count(const PyValue& self, Args args) {
  const PyValue x = ZU_TRY(method_arg(args, 0, "count"));
  const std::vector<PyValue> items = ZU_TRY(py_to_vec(self));
  const auto n = std::count_if(items.begin(), items.end(),
                               [&](const PyValue& item) { return py_eq(item, x); });
  return PyValue::from_int(static_cast<std::int64_t>(n));
}

ProcedureResult list_clear(const PyValue& self, Args) {
  std::vector<PyValue> old;
  std::swap(*self.as_list().write(), old);
  return none();
}

ProcedureResult list_copy(const PyValue& self, Args) {
  auto items = self.as_list().read();
  return py_new_list(std::vector<PyValue>(items.begin(), items.end()));
}

ProcedureResult list_reverse(const PyValue& self, Args) {
  auto items = self.as_list().write();
  std::reverse(items->begin(), items->end());
  return none();
}

// ---- Registration ----------------------------------------------------------------------------

// append and reverse first: the procedures call them in their loops.
constexpr MethodRow kListMethods[] = {
    {"append", list_append},   {"reverse", list_reverse}, {"extend", list_extend},
    {"insert", list_insert},   {"pop", list_pop},         {"popleft", list_popleft},
    {"remove", list_remove},   {"discard", list_discard}, {"add", list_add},
    {"update", list_update},   {"index", seq_index},      {"count", seq_count},
    {"clear", list_clear},     {"copy", list_copy},
};
static_assert(std::size(kListMethods) == 14, "the 14 methods of a List");

constexpr MethodRow kTupleMethods[] = {
    {"index", seq_index},
    {"count", seq_count},
};

}  // namespace

ProcedureResult list_append(const PyValue& self, std::span<const PyValue> args) {
  if (args.empty()) return method_arg(args, 0, "append");  // the missing argument's error
  self.as_list().write()->push_back(args[0]);
  return PyValue::none();
}

std::span<const MethodRow> list_methods() { return kListMethods; }
std::span<const MethodRow> tuple_methods() { return kTupleMethods; }

}  // namespace zu
