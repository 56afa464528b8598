// Coerced inputs to values, and values to JSON for the engine.
#include "runtime/exchange.h"

#include <cmath>
#include <string_view>
#include <unordered_map>

#include "num/rational.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"

namespace zu {

namespace {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// `to` made the shortest text that reads back as the finite double x (a negative zero as 0.0),
// written in place.
static_assert(kFloatReprMax <= JsonValue::kInlineNumberText);
char* write_finite_float_text(char* out, double x) { return write_float_repr(out, x + 0.0); }
void write_finite_float(JsonValue& to, double x) {
  to.write_number([x](char* out) { return write_finite_float_text(out, x); });
}

// A finite double as write_finite_float writes it; NaN and the infinities as null.
JsonValue float_json(double x) {
  JsonValue out;
  if (std::isfinite(x)) write_finite_float(out, x);
  return out;
}

JsonValue array_json(std::span<const PyValue> items) {
  // A list of finite Floats only, as nearly every long result list is, keeps its doubles.
  if (!items.empty()) {
    std::vector<double> values;
    values.reserve(items.size());
    for (const PyValue& v : items) {
      if (!v.is(Tag::Float) || !std::isfinite(v.as_float())) break;
      values.push_back(v.as_float());
    }
    if (values.size() == items.size()) {
      return JsonValue::number_array(std::move(values), write_finite_float_text);
    }
  }
  JsonArray out;
  out.reserve(items.size());
  for (const PyValue& v : items) {
    // Finite Floats, nearly every item of a long result list, are written into their item.
    if (v.is(Tag::Float) && std::isfinite(v.as_float())) {
      write_finite_float(out.emplace_back(), v.as_float());
    } else {
      out.push_back(py_to_json(v));
    }
  }
  return JsonValue::array(std::move(out));
}

}  // namespace

PyValue input_to_py(const InputValue& input) {
  return std::visit(
      Overload{
          [](const InputValue::Number& n) { return PyValue::from_float(n.value); },
          [](const InputValue::Integer& i) { return PyValue::from_int(i.value); },
          [](const InputValue::Text& t) { return py_new_str(t.value); },
          [](const InputValue::Boolean& b) { return PyValue::from_bool(b.value != 0); },
          [](const InputValue::Vector& v) { return py_new_float_list(v.values); },
          [](const InputValue::Matrix& m) {
            std::vector<PyValue> rows;
            rows.reserve(m.rows.size());
            for (const auto& row : m.rows) rows.push_back(py_new_float_list(row));
            return py_new_list(std::move(rows));
          },
          [](const InputValue::Edges& e) {
            std::vector<PyValue> edges;
            edges.reserve(e.edges.size());
            for (const InputEdge& edge : e.edges) {
              std::vector<PyValue> parts = {py_new_str(edge.from), py_new_str(edge.to)};
              if (edge.weight) parts.push_back(PyValue::from_float(*edge.weight));
              edges.push_back(py_new_tuple(std::move(parts)));
            }
            return py_new_list(std::move(edges));
          },
      },
      input.data);
}

JsonValue py_to_json(const PyValue& v) {
  switch (v.tag()) {
    case Tag::None:
    case Tag::Function:
    case Tag::Regex:
    case Tag::Match:
    case Tag::NoValue: return JsonValue::null();
    case Tag::Bool: return JsonValue::boolean(v.as_bool());
    case Tag::Int: return JsonValue::integer(v.as_int());
    case Tag::BigInt: {
      Result<std::string> text = bigint_repr(v.as_bigint());
      if (!text) return JsonValue::null();
      return JsonValue::number_text(std::move(*text));
    }
    case Tag::Float: return float_json(v.as_float());
    case Tag::Complex: {
      const PyComplex c = v.as_complex();
      JsonValue out = JsonValue::object();
      out.append("re", float_json(c.re));
      out.append("im", float_json(c.im));
      return out;
    }
    case Tag::Fraction: return float_json(rational_to_f64(v.as_fraction()));
    case Tag::Mpf: return float_json(mpf_to_f64(v.as_mpf()));
    case Tag::Str: return JsonValue::string(std::string(v.as_str()));
    case Tag::List:
    case Tag::Set: return array_json(*v.as_list().read());
    case Tag::Tuple: return array_json(v.as_tuple().items());
    case Tag::Dict: {
      // Keys become their str() text; a later key with the same text replaces the value and
      // keeps the first one's place.
      JsonObject members;
      std::unordered_map<std::string, std::size_t> index;
      for (const DictEntry& e : v.as_dict().read()) {
        std::string key = py_str(e.key);
        JsonValue value = py_to_json(e.value);
        auto [at, fresh] = index.try_emplace(key, members.size());
        if (fresh) members.push_back({std::move(key), std::move(value)});
        else members[at->second].value = std::move(value);
      }
      return JsonValue::object(std::move(members));
    }
    case Tag::Expr: {
      const Expr& e = v.as_expr();
      ExprFloat x = expr_eval_float(e, [](std::string_view) { return std::nullopt; });
      if (x.ok) return float_json(x.value);
      return JsonValue::string(expr_to_string(e));
    }
    case Tag::Poly: return JsonValue::string(expr_to_string(poly_to_expr(v.as_poly())));
  }
  return JsonValue::null();
}

}  // namespace zu
