// The checked-call wrapper: outcome of the first run, output conversion, the replay from the
// inputs read back, the residual and the ZU_DEBUG diagnostics.
#include "procedures/finish.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "procedures/residual.h"
#include "procedures/texts.h"
#include "runtime/exchange.h"
#include "runtime/repr.h"

namespace ts {

namespace {

// Looked up at every point where a line may be written, never remembered: the variable may be
// set or cleared between calls. Its value does not matter, the empty value included.
bool debug_enabled() { return std::getenv("ZU_DEBUG") != nullptr; }

// One diagnostic line to standard error, written in one piece.
void debug_line(Text head, std::string_view detail) {
  std::string line(text(head));
  line += detail;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The body's outputs as the outcome reports them, in the Dict's order.
std::vector<zu::NativeOutput> convert_outputs(const PyValue& dict) {
  const auto entries = dict.as_dict().read();
  std::vector<zu::NativeOutput> outputs;
  outputs.reserve(entries.size());
  for (const zu::DictEntry& e : entries) {
    outputs.push_back({zu::py_str(e.key), zu::py_to_json(e.value)});
  }
  return outputs;
}

// The worst number anywhere in a result (a Float, or inside a List, Tuple or Dict): a NaN, else
// an infinity, else nothing. The inputs are finite, so either is a result that left the range
// of doubles on the way, not an answer.
enum class NonFinite { None, Infinity, NaN };

NonFinite non_finite(double x) {
  return std::isnan(x) ? NonFinite::NaN : std::isinf(x) ? NonFinite::Infinity : NonFinite::None;
}

NonFinite non_finite_in(const PyValue& v) {
  if (v.is(Tag::Float)) return non_finite(v.as_float());
  NonFinite worst = NonFinite::None;
  // A Float part, nearly every part of a long result list, is looked at in place.
  const auto visit = [&](const PyValue& part) {
    worst = std::max(worst, part.is(Tag::Float) ? non_finite(part.as_float()) : non_finite_in(part));
  };
  if (v.is(Tag::Tuple)) {
    for (const PyValue& p : v.as_tuple().items()) visit(p);
  } else if (v.is(Tag::List)) {
    for (const PyValue& p : v.as_list().read()) visit(p);
  } else if (v.is(Tag::Dict)) {
    for (const zu::DictEntry& e : v.as_dict().read()) visit(e.value);
  }
  return worst;
}

// The value input_to_py(input) makes, or `given`, the first run's argument from the same input,
// when nothing can tell the two apart: a List of Floats with the input's numbers, bit for bit,
// that no other value refers to any more, so that the first run neither changed nor kept it.
// A long series is then not made a second time.
PyValue read_back_value(const zu::InputValue& input, PyValue& given) {
  const auto* numbers = std::get_if<zu::InputValue::Vector>(&input.data);
  if (numbers && given.is(Tag::List) && given.heap()->ref_count() == 1) {
    bool same;
    {
      const auto items = given.as_list().read();
      const std::vector<double>& xs = numbers->values;
      same = items.size() == xs.size();
      for (std::size_t i = 0; same && i < xs.size(); ++i) {
        same = items[i].is(Tag::Float) && std::bit_cast<std::uint64_t>(items[i].as_float()) ==
                                              std::bit_cast<std::uint64_t>(xs[i]);
      }
    }
    if (same) return std::move(given);
  }
  return zu::input_to_py(input);
}

// The arguments of the replay, read back from a Dict of the call's inputs: a required input by
// subscript, an optional one and the flag with get and the row's default. The Dict is built
// afresh from the argument map, so nothing the first run did to its own arguments reaches the
// replay (read_back_value tells what of `given` may serve again).
Result<std::vector<PyValue>> read_back(const Capability& cap, const zu::ArgMap& args,
                                       std::vector<PyValue>& given) {
  std::vector<zu::DictEntry> entries;
  entries.reserve(args.size());
  for (const auto& [name, input] : args) {
    PyValue* first = nullptr;
    for (std::size_t i = 0; i < cap.inputs.size() && i < given.size(); ++i) {
      if (cap.inputs[i].name == name) first = &given[i];
    }
    entries.push_back({lit(name), first ? read_back_value(input, *first) : zu::input_to_py(input)});
  }
  const PyValue d = zu::py_new_dict(std::move(entries));

  std::vector<PyValue> values;
  values.reserve(cap.arity());
  for (const InputDecl& input : cap.inputs) {
    if (input.required()) values.push_back(ZU_TRY(item(d, lit(input.name))));
    else values.push_back(ZU_TRY(dict_get(d, lit(input.name), input.default_value())));
  }
  if (cap.flag.present()) {
    values.push_back(ZU_TRY(dict_get(d, lit(cap.flag.name), lit(cap.flag.value))));
  }
  return values;
}

// The second run and its distance from the first; the first error on the way ends it.
Result<double> replay_residual(const Capability& cap, const zu::ArgMap& args,
                               std::vector<PyValue>& given, const PyValue& first) {
  std::vector<PyValue> values = ZU_TRY(read_back(cap, args, given));
  const PyValue again = ZU_TRY(cap.body(values));
  return to_f64(ZU_TRY(result_residual(again, first)));
}

}  // namespace

void finish_procedure(zu::NativeOutcome& out, ProcedureResult first, const zu::ArgMap& args,
                      const Capability& cap, std::vector<PyValue> given) {
  if (!first) {
    PyError& e = first.error();
    if (e.kind == zu::ErrKind::Value) {
      out = zu::NativeOutcome::rejected(std::move(e.message));
      return;
    }
    // A power or a math function whose result the doubles cannot hold: the data's size, which
    // the user can change, not a fault of the method.
    if (e.kind == zu::ErrKind::Overflow) {
      out = zu::NativeOutcome::rejected(std::string(text(Text::ValuesTooLarge)));
      return;
    }
    if (debug_enabled()) debug_line(Text::InternalErrorLine, fmt_py_error(e));
    out = zu::NativeOutcome::declined();
    return;
  }
  const PyValue result = std::move(*first);
  if (!result.is(Tag::Dict)) {
    out = zu::NativeOutcome::declined();
    return;
  }

  if (const NonFinite bad = non_finite_in(result); bad != NonFinite::None) {
    const Text why = bad == NonFinite::Infinity ? Text::ValuesTooLarge : Text::ValuesOutOfRange;
    out = zu::NativeOutcome::rejected(std::string(text(why)));
    return;
  }

  std::vector<zu::NativeOutput> outputs = convert_outputs(result);

  double residual = std::numeric_limits<double>::quiet_NaN();
  if (Result<double> r = replay_residual(cap, args, given, result)) {
    residual = *r;
  } else if (debug_enabled()) {
    debug_line(Text::CheckErrorLine, fmt_py_error(r.error()));
  }
  if (!(residual <= kReplayTolerance) && debug_enabled()) {
    debug_line(Text::CheckFailedLine, residual_text(residual));
  }
  out = zu::NativeOutcome::outputs(std::move(outputs), residual);
}

std::string residual_text(double residual) {
  if (std::isnan(residual)) return "NaN";
  if (std::isinf(residual)) return residual < 0 ? "-inf" : "inf";
  // Fixed notation with no precision is the shortest round trip without an exponent; the
  // largest double needs 309 digits before the point.
  char buf[400];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, residual, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

}  // namespace ts
