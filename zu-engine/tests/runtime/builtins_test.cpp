// The builtin functions: CPython 3.11's answers and the runtime's listed departures from them,
// work steps, exact float-to-integer conversion, identity, keyword lists and the kinds CPython
// has no counterpart for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "base/fatal.h"
#include "runtime/budget.h"
#include "runtime/builtins.h"
#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/mpf.h"
#include "runtime/ops.h"
#include "runtime/repr.h"
#include "symbolic/expr.h"
#include "tables.h"

using namespace zu;
using zu::test::json_text;
using zu::test::runtime_table;
using zu::test::value_of;

namespace {

// Shorthands for building argument values.
PyValue num(std::int64_t i) { return PyValue::from_int(i); }
PyValue flt(double x) { return PyValue::from_float(x); }
PyValue str(const char* s) { return py_new_str(s); }
PyValue list(std::vector<PyValue> items) { return py_new_list(std::move(items)); }
// A function value that returns 0 whatever it is called with.
PyValue constant_function() {
  return py_new_function([](std::span<const PyValue>) -> ProcedureResult { return num(0); });
}

// The functions the tables name, built from runtime operations as the generator's are in Python.
PyValue table_function(const std::string& name) {
  // Built once. Each entry wraps one runtime operation. "boom3" raises ValueError "boom" for an
  // argument equal to 3 and returns anything else unchanged.
  static const std::map<std::string, PyCallable> kFunctions = {
      {"neg", [](std::span<const PyValue> a) { return py_neg(a[0]); }},
      {"abs", [](std::span<const PyValue> a) { return py_abs(a[0]); }},
      {"len", [](std::span<const PyValue> a) { return py_len(a[0]); }},
      {"int", [](std::span<const PyValue> a) { return py_int(a[0]); }},
      {"float", [](std::span<const PyValue> a) { return py_float(a[0]); }},
      {"ident", [](std::span<const PyValue> a) -> ProcedureResult { return a[0]; }},
      {"zero", [](std::span<const PyValue>) -> ProcedureResult { return num(0); }},
      {"boom3",
       [](std::span<const PyValue> a) -> ProcedureResult {
         if (py_eq(a[0], num(3))) return PyError::value("boom");
         return a[0];
       }},
  };
  auto it = kFunctions.find(name);
  // An unknown name records a failure and returns None, so the row still runs.
  if (it == kFunctions.end()) ADD_FAILURE() << "no table function " << name;
  return it == kFunctions.end() ? PyValue::none() : py_new_function(it->second);
}

// The arguments of a row: value notations, or {"function": NAME}.
std::vector<PyValue> row_arguments(const std::string& field) {
  std::vector<PyValue> args;
  // The field must be a JSON array. Each item is either {"function": NAME} or a value notation. An
  // unreadable notation pushes no_value, so the later arguments keep their positions.
  JsonParseResult j = json_parse(field);
  if (!j || !j.value().is_array()) {
    ADD_FAILURE() << "arguments are not a JSON array: " << field;
    return args;
  }
  for (const JsonValue& item : j.value().items()) {
    const JsonValue* fn = item.is_object() ? item.find_first("function") : nullptr;
    if (fn) {
      args.push_back(table_function(fn->as_string()));
      continue;
    }
    NotationResult v = value_from_notation(item);
    EXPECT_TRUE(v.ok()) << field;
    args.push_back(v.ok() ? v.value() : PyValue::no_value());
  }
  return args;
}

// Turns a bool result into a Bool value and passes an error through unchanged.
ProcedureResult from_bool(const Result<bool>& r) {
  if (!r) return r.error();
  return PyValue::from_bool(*r);
}

// Dispatches on the row's entry name, indexing the arguments without bounds checks. "call" passes
// everything after the callee. "sum" takes an optional start. "sorted" takes the iterable, the key
// and the reverse flag.
ProcedureResult run_entry(const std::string& entry, const std::vector<PyValue>& a) {
  const std::span<const PyValue> all(a);
  if (entry == "call") return py_call(a[0], all.subspan(1));
  if (entry == "len") return py_len(a[0]);
  if (entry == "abs") return py_abs(a[0]);
  if (entry == "int") return py_int(a[0]);
  if (entry == "float") return py_float(a[0]);
  if (entry == "sum") return a.size() == 1 ? py_sum(a[0]) : py_sum(a[0], a[1]);
  if (entry == "min" || entry == "max") return py_min_max(all, entry == "max");
  if (entry == "zip") return py_zip2(a[0], a[1]);
  if (entry == "enumerate") return py_enumerate(a[0], a[1].as_int());
  if (entry == "map") return py_list_map(a[0], a[1]);
  if (entry == "sorted") return py_sorted_by_key(a[0], a[1], a[2].as_bool());
  if (entry == "in") return from_bool(py_contains(a[0], a[1]));
  ADD_FAILURE() << "unknown entry " << entry;
  return PyError::other("unknown entry");
}

// "value" and the repr, or "error" and "Kind: message" ("Kind" for the kinds without one).
std::pair<std::string, std::string> answer(const ProcedureResult& r) {
  // A value is compared by its repr. An error is compared as its kind name, followed by ":
  // message" when the error has a message.
  if (r) return {"value", py_repr(*r)};
  std::string text = err_kind_name(r.error().kind);
  if (r.error().has_message()) text += ": " + r.error().message;
  return {"error", text};
}

// The table must have at least min_rows rows. Each row holds the entry, the JSON arguments,
// "value" or "error", and the expected text as a JSON string that json_text decodes.
void check_table(const std::string& name, std::size_t min_rows) {
  auto rows = runtime_table(name);
  ASSERT_GE(rows.size(), min_rows);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 4u);
    const auto [kind, text] = answer(run_entry(row[0], row_arguments(row[1])));
    EXPECT_EQ(kind, row[2]) << row[0] << " " << row[1];
    EXPECT_EQ(text, json_text(row[3])) << row[0] << " " << row[1];
  }
}

}  // namespace

// At least 250 rows, so a truncated table fails instead of passing quietly.
TEST(Builtins, MatchCPythonTable) { check_table("builtins_cpython311.tsv", 250); }

// Each row names CPython's other answer and the reason; the runtime's answer is the design.
TEST(Builtins, DeparturesFromCPython) { check_table("builtins_cpython311_departures.tsv", 50); }

// The integer pass adds through py_add, starting from the start value, and counts one step per
// addition: 0+1, +2, +3 gives 3. From the first Float on, the float pass counts nothing, so [1,
// 2.5, 3] counts 1 and [0.5, 1, 2] counts 0. With a Fraction in the sum, the Float also goes
// through py_add: 1 + 1 + 2 = 4.
TEST(Builtins, SumCountsStepsOnlyOutsideTheFloatPass) {
  const PyValue half = PyValue::from_fraction(rational_from_ints(1, 2));
  struct Case {
    PyValue iterable;
    PyValue start;
    std::uint64_t steps;
  } cases[] = {
      {list({num(1), num(2), num(3)}), PyValue::no_value(), 3},  // 0+1, +2, +3
      {list({num(1), flt(2.5), num(3)}), PyValue::no_value(), 1},  // then the float pass
      {list({flt(0.5), num(1), num(2)}), PyValue::no_value(), 0},
      {list({num(1), num(2)}), PyValue::from_bool(true), 2},
      // All through py_add; a Fraction meeting a Float adds again as two Floats, a second step.
      {list({num(1), half, flt(0.5)}), PyValue::no_value(), 4},
      {list({num(1), half, half}), PyValue::no_value(), 3},
      {list({list({num(1)}), list({num(2)})}), list({}), 2},
      {list({}), num(5), 0},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = work_budget().steps;
    ASSERT_TRUE(py_sum(c.iterable, c.start).ok()) << py_repr(c.iterable);
    EXPECT_EQ(work_budget().steps - before, c.steps) << py_repr(c.iterable);
  }
}

TEST(Builtins, SumUnderAnExhaustedBudget) {
  // The integer pass stops at the limit; the float pass needs no budget at all.
  {
    // The budget of 2 allows 0+1 and +2, and the third addition fails with the work-limit error.
    BudgetRun run(2);
    ProcedureResult r = py_sum(list({num(1), num(2), num(3)}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), PyError::unsupported(msg(Msg::WorkLimit)));
    EXPECT_TRUE(run.finish().exceeded);
  }
  {
    // The first item is a Float, so every addition runs in the float pass and budget 0 is enough.
    BudgetRun run(0);
    ProcedureResult r = py_sum(list({flt(0.1), flt(0.2), num(3)}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->as_float(), 3.3);
    EXPECT_FALSE(run.finish().exceeded);
  }
}

// min of five items makes four comparisons, two arguments make one, and a single item makes none.
// An empty list fails without comparing.
TEST(Builtins, MinMaxCountOneStepPerComparison) {
  struct Case {
    std::vector<PyValue> args;
    bool want_max;
    std::uint64_t steps;
    bool ok;
  } cases[] = {
      {{list({num(4), num(1), num(5), num(1), num(2)})}, false, 4, true},
      {{num(1), num(2)}, true, 1, true},
      {{list({num(5)})}, true, 0, true},
      {{list({})}, false, 0, false},
      // The failing comparison counts, and ends the scan: 2 < 1, then "a" < 1.
      {{list({num(1), num(2), str("a"), num(3)})}, false, 2, false},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = work_budget().steps;
    EXPECT_EQ(py_min_max(c.args, c.want_max).ok(), c.ok);
    EXPECT_EQ(work_budget().steps - before, c.steps) << py_repr(c.args[0]);
  }
}

TEST(Builtins, MinMaxWithoutArgumentsIsTheEmptySequenceError) {
  // With no arguments at all, the error still names the function chosen by want_max.
  ProcedureResult r = py_min_max({}, true);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), PyError::value("max() arg is an empty sequence"));
}

// Truncates toward zero. The result is an Int when it fits in int64 and a BigInt otherwise. 2^63
// is one above INT64_MAX, so it is a BigInt, while -2^63 is exactly INT64_MIN and stays an Int.
// The double just below -2^63 is -2^63 - 2048.
TEST(Builtins, FloatToIntIsExactAroundTheSixtyFourBitEdges) {
  const double two63 = 0x1p63;
  struct Case {
    double x;
    Tag tag;
    const char* text;
  } cases[] = {
      {two63, Tag::BigInt, "9223372036854775808"},
      {std::nextafter(two63, 0.0), Tag::Int, "9223372036854774784"},
      {-two63, Tag::Int, "-9223372036854775808"},
      {std::nextafter(-two63, -1e300), Tag::BigInt, "-9223372036854777856"},
      {0x1p64, Tag::BigInt, "18446744073709551616"},
      {-0.0, Tag::Int, "0"},
      {std::numeric_limits<double>::denorm_min(), Tag::Int, "0"},
      {-0.9999999999999999, Tag::Int, "0"},
      {-2.5, Tag::Int, "-2"},
      {0x1p53 + 2, Tag::Int, "9007199254740994"},
      {1e20, Tag::BigInt, "100000000000000000000"},
      {-0x1p100, Tag::BigInt, "-1267650600228229401496703205376"},
  };
  for (const auto& c : cases) {
    const PyValue v = float_to_int(c.x);
    EXPECT_EQ(v.tag(), c.tag) << c.text;
    EXPECT_EQ(py_repr(v), c.text);
  }
}

// Non-finite input is a FatalError, not a Python exception, so callers must test for it first.
TEST(Builtins, FloatToIntRefusesNonFiniteInput) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    EXPECT_THROW((void)float_to_int(x), FatalError);
  }
}

// Ints from -5 to 256 are identical to equal Ints, while 257 and -6 are not. A Bool is never
// identical to an Int. Equal Floats are not identical. A list or Str is identical only to the same
// object. Function values and BigInts are not identical even to themselves.
TEST(Builtins, IdentityOfValues) {
  const PyValue xs = list({num(1)});
  const PyValue text = str("abc");
  const PyValue f = constant_function();
  const PyValue big = PyValue::from_bigint(integer_ipow(Integer(2), 64));
  struct Case {
    PyValue a, b;
    bool same;
  } cases[] = {
      {num(5), num(5), true},
      {num(256), num(256), true},
      {num(-5), num(-5), true},
      {num(257), num(257), false},
      {num(-6), num(-6), false},
      {num(1), PyValue::from_bool(true), false},
      {PyValue::from_bool(true), PyValue::from_bool(true), true},
      {PyValue::from_bool(false), PyValue::from_bool(true), false},
      {PyValue::none(), PyValue::none(), true},
      {PyValue::none(), num(0), false},
      {flt(1.0), flt(1.0), false},
      {xs, xs, true},
      {xs, list({num(1)}), false},
      {xs, py_new_tuple({num(1)}), false},
      {text, text, true},
      {text, str("abc"), false},
      {f, f, false},
      {big, big, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(py_is(c.a, c.b), c.same) << py_repr(c.a) << " is " << py_repr(c.b);
  }
}

TEST(Builtins, KwargsPopTakesTheFirstMatchOnly) {
  // Removes and returns the value of the first entry whose Str key equals the name. A missing name
  // returns no_value and leaves the list unchanged. A later duplicate stays for the next pop, and
  // the empty name matches no key here.
  KeywordList kwargs = {{str("a"), num(1)}, {num(7), num(2)}, {str("b"), num(3)},
                        {str("a"), num(4)}};
  EXPECT_TRUE(kwargs_pop(kwargs, "c").is_no_value());
  EXPECT_EQ(kwargs.size(), 4u);
  EXPECT_EQ(py_repr(kwargs_pop(kwargs, "a")), "1");
  ASSERT_EQ(kwargs.size(), 3u);
  EXPECT_EQ(py_repr(kwargs[0].key), "7");  // a non-Str key is passed over, and stays
  EXPECT_EQ(py_repr(kwargs[1].key), "'b'");
  EXPECT_EQ(py_repr(kwargs[2].value), "4");
  EXPECT_EQ(py_repr(kwargs_pop(kwargs, "a")), "4");
  EXPECT_TRUE(kwargs_pop(kwargs, "a").is_no_value());
  EXPECT_TRUE(kwargs_pop(kwargs, "").is_no_value());
}

TEST(Builtins, KeyFunctionCallsStopAtTheFirstFailure) {
  int calls = 0;
  // Counts its calls and raises KeyError "3" on the item 3.
  const PyValue key = py_new_function([&calls](std::span<const PyValue> a) -> ProcedureResult {
    ++calls;
    if (py_eq(a[0], num(3))) return PyError::key("3");
    return a[0];
  });
  ProcedureResult r = py_sorted_by_key(list({num(1), num(2), num(3), num(4), num(5)}), key, false);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), PyError::key("3"));
  // The key function was called for 1, 2 and 3 only, and its error comes back unchanged.
  EXPECT_EQ(calls, 3);
}

TEST(Builtins, CalledFunctionsMayChangeTheContainerBeingRead) {
  // No borrow is held while a function runs: a function that appends to the very list it is
  // mapped over or sorted by sees no conflict, and the operation works on the items it started
  // with.
  const PyValue xs = list({num(2), num(1)});
  // The captured copy refers to the same list as xs, as the final repr shows. map calls grow on
  // the two starting items and adds two 9s. sorted then keys all four items and adds four more,
  // for eight in total.
  const PyValue grow = py_new_function([xs](std::span<const PyValue> a) -> ProcedureResult {
    xs.as_list().write()->push_back(num(9));
    return a[0];
  });
  ProcedureResult mapped = py_list_map(grow, xs);
  ASSERT_TRUE(mapped.ok());
  EXPECT_EQ(py_repr(*mapped), "[2, 1]");
  ProcedureResult sorted = py_sorted_by_key(xs, grow, false);
  ASSERT_TRUE(sorted.ok());
  EXPECT_EQ(py_repr(*sorted), "[1, 2, 9, 9]");
  EXPECT_EQ(py_repr(xs), "[2, 1, 9, 9, 9, 9, 9, 9]");
}

// Mpf and Expr values have no CPython counterpart. int() of an Mpf truncates -2.5 to -2, turns NaN
// into a ValueError and turns infinity into a message-less OverflowError. int() of the number -7/2
// gives -3. A symbol and a function share the same TypeError texts for abs and len.
TEST(Builtins, KindsWithoutACPythonCounterpart) {
  const PyValue mpf = PyValue::from_mpf(PyMpf::from_double(-2.5));
  const PyValue symbol = PyValue::from_expr(Expr::symbol("x"));
  const PyValue seven_halves = PyValue::from_expr(Expr::number(rational_from_ints(-7, 2)));
  const PyValue f = constant_function();
  const std::string no_abs = "Type: " + msg(Msg::UnsupportedOperandFor, "abs");
  struct Case {
    const char* entry;
    PyValue arg;
    const char* kind;
    std::string text;
  } cases[] = {
      {"abs", mpf, "value", "2.5"},
      {"abs", PyValue::from_mpf(PyMpf::infinity(true)), "value", "inf"},
      {"abs", PyValue::from_mpf(PyMpf::nan()), "value", "nan"},
      {"int", mpf, "value", "-2"},
      {"int", PyValue::from_mpf(PyMpf::nan()), "error", "Value: " + msg(Msg::FloatNanToInt)},
      {"int", PyValue::from_mpf(PyMpf::infinity(false)), "error", "Overflow"},
      {"float", mpf, "value", "-2.5"},
      {"int", seven_halves, "value", "-3"},
      {"int", symbol, "error", "Type: " + msg(Msg::ExprNotFloat)},
      {"abs", symbol, "error", no_abs},
      {"abs", f, "error", no_abs},
      {"len", symbol, "error", "Type: object has no len()"},
      {"len", f, "error", "Type: object has no len()"},
  };
  for (const auto& c : cases) {
    // The single argument becomes a one-element vector.
    const auto [kind, text] = answer(run_entry(c.entry, {c.arg}));
    EXPECT_EQ(kind, c.kind) << c.entry << " " << c.text;
    EXPECT_EQ(text, c.text) << c.entry;
  }
}
