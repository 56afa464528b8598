// Segment costs: the exactly summed squared deviations of a segment from its mean, and the cached
// cost function of the two-change-point search.
#include "procedures/change_points_core.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts {

ProcedureResult segment_ss(const PyValue& values) {
  const PyValue m = ZU_TRY(series_mean(values));
  const std::vector<PyValue> vs = ZU_TRY(items(values));
  const auto count = static_cast<std::int64_t>(vs.size());
  return fsum_range(0, count, [&](std::int64_t i) -> ProcedureResult {
    const PyValue d = ZU_TRY(sub(vs[static_cast<std::size_t>(i)], m));
    return pow(d, lit(2));
  });
}

ProcedureResult segment_cost(const PyValue& segment) {
  if (!truth(segment)) return lit(0.0);
  return segment_ss(segment);
}

namespace {

// The memo of one cost function. The method keys it by the pair (a, b) in a Dict found by
// equality; a Dict of that kind scans its entries, and the search looks up about n^2 / 2 distinct
// pairs, so the scans alone would grow with n^4. Every pair the search asks for holds two Ints in
// 0..n, and equal Int pairs are exactly equal keys, so those pairs live in a table indexed by
// (a, b): the same costs, computed the same once per pair, found without a scan. A row of the
// table is made when its first pair is asked for, so memory follows the work done. Any other
// argument pair keeps the Dict by equality.
struct CostMemo {
  PyValue x;
  std::int64_t n = 0;
  std::vector<std::vector<PyValue>> rows;  // rows[a][b], NoValue until computed
  PyValue others = zu::py_new_dict({});

  ProcedureResult cost(const PyValue& a, const PyValue& b) {
    if (a.is(Tag::Int) && b.is(Tag::Int)) {
      const std::int64_t i = a.as_int();
      const std::int64_t j = b.as_int();
      if (0 <= i && i <= n && 0 <= j && j <= n) {
        std::vector<PyValue>& row = rows[static_cast<std::size_t>(i)];
        if (row.empty()) row.assign(static_cast<std::size_t>(n + 1), PyValue::no_value());
        PyValue& slot = row[static_cast<std::size_t>(j)];
        if (slot.is_no_value()) slot = ZU_TRY(segment_cost(ZU_TRY(slice(x, i, j))));
        return slot;
      }
    }
    return cost_by_equality(a, b);
  }

  // key = (a, b); the cost of x[a:b] is stored under it unless an equal key is there already,
  // and the stored value is returned.
  ProcedureResult cost_by_equality(const PyValue& a, const PyValue& b) {
    const PyValue key = tuple_of({a, b});
    if (!ZU_TRY(contains(others, key))) {
      const std::int64_t i = ZU_TRY(to_i64(a));
      const std::int64_t j = ZU_TRY(to_i64(b));
      ZU_TRY(zu::py_setitem(others, key, ZU_TRY(segment_cost(ZU_TRY(slice(x, i, j))))));
    }
    return item(others, key);
  }
};

}  // namespace

PyValue cached_segment_cost(const PyValue& x) {
  auto memo = std::make_shared<CostMemo>();
  memo->x = x;
  // Anything but a List has no table (n = -1) and keeps to the Dict.
  memo->n = x.is(Tag::List) ? static_cast<std::int64_t>(x.as_list().size()) : -1;
  memo->rows.resize(static_cast<std::size_t>(memo->n + 1));
  return zu::py_new_function(
      [memo = std::move(memo)](std::span<const PyValue> args) -> ProcedureResult {
        if (args.size() < 2) return PyError::type(std::string(text(Text::SegmentCostArguments)));
        return memo->cost(args[0], args[1]);
      });
}

}  // namespace ts
