// The numerical helpers of the procedure bodies.
#include "procedures/numerics.h"

#include <string>

#include "procedures/texts.h"

namespace ts {

ProcedureResult round12(const PyValue& v) {
  const std::string s = ZU_TRY(format(v, ".12g"));
  const PyValue r = ZU_TRY(to_float(lit(std::string_view(s))));
  return add(r, lit(0.0));
}

ProcedureResult Z975() {
  // The double nearest the quantile; its exact value is
  // 1.95996398454005404943245594040490686893463134765625.
  return lit(1.959963984540054);
}

ProcedureResult series_mean(const PyValue& x) {
  const PyValue s = ZU_TRY(fsum(x));
  return div(s, ZU_TRY(len(x)));
}

std::vector<PyValue> range_list(std::int64_t start, std::int64_t stop, std::int64_t step) {
  std::vector<PyValue> out;
  // The next value is formed only while the current one lies inside the range, and an
  // addition that would leave the 64-bit range ends the range instead.
  for (std::int64_t v = start; step > 0 ? v < stop : step < 0 && v > stop;) {
    out.push_back(lit(v));
    if (__builtin_add_overflow(v, step, &v)) break;
  }
  return out;
}

ProcedureResult time_index(const PyValue& n) {
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(add(n, lit(1)))));
  return generate(1, stop, [](std::int64_t t) { return to_float(lit(t)); });
}

ProcedureResult float_callable_once(std::span<const PyValue> args) {
  if (args.empty()) return PyError::type(std::string(text(Text::FloatTakesOneArgument)));
  return to_float(args[0]);
}

PyValue float_callable() { return zu::py_new_function(float_callable_once); }

}  // namespace ts
