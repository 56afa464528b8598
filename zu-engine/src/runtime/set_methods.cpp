// The methods of Set values. Every call works on a snapshot of the items, read once under a
// shared borrow; a method that changes the set takes its exclusive borrow once for the change.
// Items are kept distinct under py_eq in insertion order; nothing is hashed.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/method_table.h"
#include "runtime/methods.h"
#include "runtime/repr.h"

namespace zu {

namespace {

using Items = std::vector<PyValue>;

struct SetCall {
  const PyValue& self;
  std::string_view name;
  std::span<const PyValue> args;
  Items items;                  // the snapshot
  std::vector<Items> operands;  // the arguments as arrays (methods that convert them)
};

bool contains(std::span<const PyValue> items, const PyValue& x) {
  return position_of(items, x) < items.size();
}

// Replaces the set's items; the old ones are released after the borrow ends.
void store(const PyValue& self, Items items) {
  std::swap(*self.as_list().write(), items);
}

ProcedureResult none() { return PyValue::none(); }

// The first operand of the methods that need exactly one.
Result<const Items*> first_operand(const SetCall& c) {
  if (c.operands.empty()) return PyError::type(msg(Msg::MethodMissingArgument, c.name));
  return &c.operands[0];
}

// ---- Computed sets ---------------------------------------------------------------------------

Items union_of(const SetCall& c) {
  Items out = c.items;
  for (const Items& o : c.operands) {
    for (const PyValue& x : o) {
      if (!contains(out, x)) out.push_back(x);
    }
  }
  return out;
}

// The snapshot's items, in order, found in every operand (intersection) or in none (difference).
Items filtered(const SetCall& c, bool in_every) {
  Items out;
  for (const PyValue& x : c.items) {
    const auto has = [&](const Items& o) { return contains(o, x); };
    const bool keep = in_every ? std::all_of(c.operands.begin(), c.operands.end(), has)
                               : std::none_of(c.operands.begin(), c.operands.end(), has);
    if (keep) out.push_back(x);
  }
  return out;
}

Items intersection_of(const SetCall& c) { return filtered(c, true); }
Items difference_of(const SetCall& c) { return filtered(c, false); }

ProcedureResult set_union(SetCall& c) { return py_new_set(union_of(c)); }
ProcedureResult set_intersection(SetCall& c) { return py_new_set(intersection_of(c)); }
ProcedureResult set_difference(SetCall& c) { return py_new_set(difference_of(c)); }
ProcedureResult set_update(SetCall& c) { return store(c.self, union_of(c)), none(); }
ProcedureResult set_intersection_update(SetCall& c) {
  return store(c.self, intersection_of(c)), none();
}
ProcedureResult set_difference_update(SetCall& c) {
  return store(c.self, difference_of(c)), none();
}

ProcedureResult set_symmetric_difference(SetCall& c) {
  const Items* o = ZU_TRY(first_operand(c));
  const Items other = unique_values(*o);
  Items out;
  for (const PyValue& x : c.items) {
    if (!contains(other, x)) out.push_back(x);
  }
  for (const PyValue& x : other) {
    if (!contains(c.items, x)) out.push_back(x);
  }
  return py_new_set(std::move(out));
}

// ---- Predicates ------------------------------------------------------------------------------

// True when every item of `part` is equal to some item of `whole`.
bool all_in(std::span<const PyValue> part, std::span<const PyValue> whole) {
  return std::all_of(part.begin(), part.end(), [&](const PyValue& x) { return contains(whole, x); });
}

ProcedureResult set_issubset(SetCall& c) {
  const Items* o = ZU_TRY(first_operand(c));
  return PyValue::from_bool(all_in(c.items, *o));
}

ProcedureResult set_issuperset(SetCall& c) {
  const Items* o = ZU_TRY(first_operand(c));
  return PyValue::from_bool(all_in(*o, c.items));
}

ProcedureResult set_isdisjoint(SetCall& c) {
  const Items* o = ZU_TRY(first_operand(c));
  return PyValue::from_bool(
      std::none_of(c.items.begin(), c.items.end(), [&](const PyValue& x) { return contains(*o, x); }));
}

// ---- Single items ----------------------------------------------------------------------------

ProcedureResult set_add(SetCall& c) {
  PyValue x = ZU_TRY(method_arg(c.args, 0, "add"));
  if (!contains(c.items, x)) c.self.as_list().write()->push_back(std::move(x));
  return none();
}

// Removes item p of the set, which holds the snapshot's items.
PyValue take(const PyValue& self, std::size_t p) {
  auto items = self.as_list().write();
  PyValue item = std::move(items[p]);
  items->erase(items->begin() + static_cast<std::ptrdiff_t>(p));
  return item;
}

ProcedureResult set_pop(SetCall& c) {
  if (c.items.empty()) return PyError::key(msg(Msg::PopEmptySet));
  return take(c.self, 0);
}

ProcedureResult set_remove(SetCall& c) {
  const PyValue x = ZU_TRY(method_arg(c.args, 0, "remove"));
  const std::size_t p = position_of(c.items, x);
  if (p == c.items.size()) return PyError::key(py_repr(x));
  take(c.self, p);
  return none();
}

ProcedureResult set_discard(SetCall& c) {
  const PyValue x = ZU_TRY(method_arg(c.args, 0, "discard"));
  const std::size_t p = position_of(c.items, x);
  if (p < c.items.size()) take(c.self, p);
  return none();
}

ProcedureResult set_copy(SetCall& c) { return py_new_set(c.items); }
ProcedureResult set_clear(SetCall& c) { return store(c.self, {}), none(); }

// ---- Registration ----------------------------------------------------------------------------

struct SetRow {
  std::string_view name;
  bool converts;  // the arguments are turned into arrays before the name is looked at
  ProcedureResult (*fn)(SetCall&);
};

constexpr SetRow kSetMethods[] = {
    {"add", false, set_add},
    {"pop", false, set_pop},
    {"remove", false, set_remove},
    {"discard", false, set_discard},
    {"copy", true, set_copy},
    {"clear", true, set_clear},
    {"union", true, set_union},
    {"update", true, set_update},
    {"intersection", true, set_intersection},
    {"intersection_update", true, set_intersection_update},
    {"difference", true, set_difference},
    {"difference_update", true, set_difference_update},
    {"symmetric_difference", true, set_symmetric_difference},
    {"issubset", true, set_issubset},
    {"issuperset", true, set_issuperset},
    {"isdisjoint", true, set_isdisjoint},
};
static_assert(std::size(kSetMethods) == 16, "the 16 methods of a Set");

}  // namespace

ProcedureResult set_method(const PyValue& self, std::string_view name,
                           std::span<const PyValue> args) {
  SetCall call{self, name, args, {}, {}};
  {
    auto items = self.as_list().read();
    call.items.assign(items.begin(), items.end());
  }
  const SetRow* row = nullptr;
  for (const SetRow& r : kSetMethods) {
    if (r.name == name) row = &r;
  }
  if (!row || row->converts) {
    call.operands.reserve(args.size());
    for (const PyValue& a : args) call.operands.push_back(ZU_TRY(py_to_vec(a)));
  }
  if (!row) return PyError::unsupported(msg(Msg::SetMethodUnknown, name));
  return row->fn(call);
}

}  // namespace zu
