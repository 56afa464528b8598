// The body-writing kit's spellings that are more than one call.
#include "procedures/kit.h"

#include "procedures/texts.h"
#include "runtime/format.h"
#include "runtime/math.h"
#include "runtime/methods.h"

namespace ts {

// The sum goes through the runtime's Int addition so that a loop bound counts its one work step;
// to_i64 turns the Int back into a native integer.
Result<std::int64_t> int_add(std::int64_t a, std::int64_t b) {
  return to_i64(ZU_TRY(add(lit(a), lit(b))));
}

Result<std::int64_t> int_sub(std::int64_t a, std::int64_t b) {
  return to_i64(ZU_TRY(sub(lit(a), lit(b))));
}

Result<std::string> format(const PyValue& v, std::string_view spec) {
  return zu::format_value(v, spec);
}

// One counted multiplication builds the List, whose n slots all refer to the same item, so a
// mutable item is shared among them.
ProcedureResult repeat(const PyValue& item, std::int64_t n) {
  return mul(list_of({item}), lit(n));
}

Status append(const PyValue& list, const PyValue& v) {
  // A List's append, straight to it rather than through the method table by name.
  if (list.is(Tag::List)) {
    list.as_list().write()->push_back(v);
    return zu::ok_status();
  }
  // Any other receiver has its append found through the runtime's method table by name, with v as
  // the single argument.
  const PyValue args[] = {v};
  ZU_TRY(zu::dispatch_method(list, "append", args));
  return zu::ok_status();
}

Result<std::int64_t> size(const PyValue& x) { return to_i64(ZU_TRY(len(x))); }

ProcedureResult item(const PyValue& x, std::int64_t i) { return zu::py_getitem(x, lit(i)); }

ProcedureResult item(const PyValue& x, const PyValue& key) { return zu::py_getitem(x, key); }

// Two subscripts in turn, row first; a failing row returns its error before the column is read.
ProcedureResult item(const PyValue& x, std::int64_t i, std::int64_t j) {
  return item(ZU_TRY(item(x, i)), j);
}

Status set_item(const PyValue& x, std::int64_t i, PyValue v) {
  return zu::py_setitem(x, lit(i), std::move(v));
}

// The row x[i] is read and then assigned into in place, so every other holder of that row sees the
// change.
Status set_item(const PyValue& x, std::int64_t i, std::int64_t j, PyValue v) {
  return set_item(ZU_TRY(item(x, i)), j, std::move(v));
}

ProcedureResult slice(const PyValue& x, std::optional<std::int64_t> start,
                      std::optional<std::int64_t> stop) {
  // An empty optional becomes an open bound, so slice(x, {}, {}) is x[:].
  const auto bound = [](std::optional<std::int64_t> b) {
    return b ? zu::SliceBound::at(*b) : zu::SliceBound::none();
  };
  return zu::py_slice(x, bound(start), bound(stop));
}

ProcedureResult dict_get(const PyValue& d, const PyValue& key, const PyValue& fallback) {
  const PyValue args[] = {key, fallback};
  return zu::dispatch_method(d, "get", args);
}

// A span of one value makes py_min_max walk the items of x, as max(x) does; true selects the
// maximum.
ProcedureResult max_in(const PyValue& x) { return zu::py_min_max({&x, 1}, true); }

ProcedureResult min_in(const PyValue& x) { return zu::py_min_max({&x, 1}, false); }

namespace {

// The items are checked finite numbers, so infinite terms of both signs are products that
// overflowed: the data are too large for the computation, which the user can mend.
ProcedureResult too_large_for_inf_minus_inf(ProcedureResult r) {
  // Only a Value error is rewritten; other error kinds and successes pass unchanged.
  if (!r && r.error().kind == zu::ErrKind::Value) {
    return reject(std::string(text(Text::ValuesTooLarge)));
  }
  return r;
}

}  // namespace

ProcedureResult fsum(const PyValue& x) { return too_large_for_inf_minus_inf(zu::math_fsum(x)); }

ProcedureResult fsum(std::span<const double> x) {
  return too_large_for_inf_minus_inf(zu::math_fsum(x));
}

ProcedureResult sqrt(const PyValue& x) { return zu::call_math("sqrt", x); }

ProcedureResult isfinite(const PyValue& x) { return zu::call_math("isfinite", x); }

// Entries are appended in call order, and names are not checked against earlier ones.
OutputDict& OutputDict::put(std::string_view name, PyValue value) {
  entries_.push_back({lit(name), std::move(value)});
  return *this;
}

// Rvalue-qualified: the entries are moved out, so the OutputDict is spent and is called as
// std::move(out).done().
PyValue OutputDict::done() && { return zu::py_new_dict(std::move(entries_)); }

PyValue outputs(std::initializer_list<std::pair<std::string_view, PyValue>> entries) {
  OutputDict out;
  for (const auto& [name, value] : entries) out.put(name, value);
  return std::move(out).done();
}

}  // namespace ts
