// Inputs to values and values to JSON.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/exchange.h"
#include "runtime/mpf.h"
#include "runtime/regex.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"
#include "tables.h"

using namespace zu;
using zu::test::value_of;

namespace {
std::string json_of(const PyValue& v) { return json_write(py_to_json(v)); }
}  // namespace

TEST(Exchange, ValuesToJson) {
  struct Case {
    const char* notation;
    const char* json;
  } cases[] = {
      {"2.5", "2.5"},
      {"-0.0", "0.0"},
      {"2.0", "2.0"},
      {"1e+16", "1e+16"},
      {"1e-05", "1e-05"},
      {R"({"float": "nan"})", "null"},
      {R"({"float": "-inf"})", "null"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"1180591620717411303424", "1180591620717411303424"},
      {R"({"complex": [1, 2]})", R"({"re":1.0,"im":2.0})"},
      {R"({"complex": [{"float": "nan"}, 1]})", R"({"re":null,"im":1.0})"},
      {R"({"fraction": [1, 3]})", "0.3333333333333333"},
      {R"({"tuple": [1, "x"]})", R"([1,"x"])"},
      {R"({"set": [3, 1, 2]})", "[3,1,2]"},
      {R"([null, true, [false]])", "[null,true,[false]]"},
      // Lists of finite Floats only, kept as doubles until written, and lists with others.
      {"[2.5, -0.0, 1e+16, 1e-05, 3.0]", "[2.5,0.0,1e+16,1e-05,3.0]"},
      {R"([2.5, {"float": "nan"}, 1.0])", "[2.5,null,1.0]"},
      {R"([2.5, 1, 1.0])", "[2.5,1,1.0]"},
      {R"({"tuple": [0.5, -1e-310]})", "[0.5,-1e-310]"},
      {"[]", "[]"},
      // Keys by their str(): the Int 1 and the Str '1' meet; the later value stays in the first place.
      {R"({"dict": [[1, "a"], [2, "c"], ["1", "b"]]})", R"({"1":"b","2":"c"})"},
      {R"({"dict": [[null, 1], [{"tuple": [1, 2]}, 2], [0.5, 3]]})", R"j({"None":1,"(1, 2)":2,"0.5":3})j"},
      {R"("\"quoted\"\n")", R"("\"quoted\"\n")"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_of(value_of(c.notation)), c.json) << c.notation;
}

// The float text goes into the JSON unchecked in optimised builds: every finite double's text
// must be a JSON number, in each of repr's layouts and at the ends of the range.
TEST(Exchange, FloatTextIsAJsonNumber) {
  const double cases[] = {0.1,     -2.5,     1e16,   123456789012345680.0, 1e-05, 0.0001,
                          5e-324,  -1e-310, 1e300,  1.7976931348623157e308, -0.0,  1e22,
                          -7e-300, 3.0,     1e15};
  for (const double x : cases) {
    const JsonValue v = py_to_json(PyValue::from_float(x));
    ASSERT_TRUE(v.is_number()) << x;
    EXPECT_TRUE(JsonValue::is_number_text(v.number_text())) << v.number_text();
  }
}

// A list of finite Floats is the array of their number items, whether it is written, looked
// at item by item or compared.
TEST(Exchange, FloatListsAreArraysOfTheirNumbers) {
  const std::vector<double> xs = {0.1, -0.0, 1e300, -2.2250738585072014e-308, 3.0};
  std::vector<PyValue> items;
  JsonArray expected;
  for (const double x : xs) {
    items.push_back(PyValue::from_float(x));
    expected.push_back(py_to_json(PyValue::from_float(x)));
  }
  const PyValue list = py_new_list(std::move(items));
  const JsonValue written = py_to_json(list);
  EXPECT_EQ(json_write(written), json_write(JsonValue::array(expected)));
  const JsonValue looked_at = py_to_json(list);
  ASSERT_TRUE(looked_at.is_array());
  ASSERT_EQ(looked_at.items().size(), xs.size());
  EXPECT_EQ(looked_at.items()[1].number_text(), "0.0");
  EXPECT_EQ(py_to_json(list), JsonValue::array(expected));
}

TEST(Exchange, WhatJsonCannotCarryIsNull) {
  EXPECT_EQ(json_of(PyValue::from_bigint(integer_ipow(Integer(10), 5000))), "null");
  EXPECT_EQ(json_of(PyValue::from_bigint(integer_ipow(Integer(10), 4300) - 1)).size(), 4300u);
  EXPECT_EQ(json_of(py_new_function([](std::span<const PyValue>) -> ProcedureResult {
              return PyValue::none();
            })),
            "null");
  EXPECT_EQ(json_of(PyValue::from_regex(make_ref<PyPattern>())), "null");
  EXPECT_EQ(json_of(PyValue::from_mpf(*mpf_from_value(PyValue::from_float(0.25)))), "0.25");
  EXPECT_EQ(json_of(PyValue::from_mpf(PyMpf::infinity(false))), "null");
}

TEST(Exchange, SymbolicValues) {
  EXPECT_EQ(json_of(PyValue::from_expr(Expr::number(rational_from_ints(1, 4)))), "0.25");
  EXPECT_EQ(json_of(PyValue::from_expr(Expr::symbol("x"))), R"("x")");
  Poly p;
  p.coeffs = {Rational(1), Rational(0), Rational(1)};
  p.generator = "x";
  EXPECT_EQ(json_of(PyValue::from_poly(p)), R"("x**2 + 1")");
}

TEST(Exchange, InputsToValues) {
  struct Case {
    InputValue in;
    const char* repr;
  } cases[] = {
      {{InputValue::Number{2.0}}, "2.0"},
      {{InputValue::Integer{-3}}, "-3"},
      {{InputValue::Text{"it's"}}, "\"it's\""},
      {{InputValue::Boolean{1}}, "True"},
      {{InputValue::Vector{{1.5, -0.0}}}, "[1.5, -0.0]"},
      {{InputValue::Vector{{}}}, "[]"},
      {{InputValue::Matrix{{{1, 2}, {3}}}}, "[[1.0, 2.0], [3.0]]"},
      {{InputValue::Edges{{{"a", "b", 2.5}, {"b", "c", std::nullopt}}}},
       "[('a', 'b', 2.5), ('b', 'c')]"},
  };
  for (const auto& c : cases) EXPECT_EQ(py_repr(input_to_py(c.in)), c.repr);
  // Each input makes a new list: changing one does not change the input or a second conversion.
  InputValue vec{InputValue::Vector{{1.0}}};
  PyValue first = input_to_py(vec);
  first.as_list().write()->clear();
  EXPECT_EQ(py_repr(input_to_py(vec)), "[1.0]");
}
