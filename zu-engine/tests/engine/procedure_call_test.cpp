// The procedure call: reading numbers and units, binding order, the checks before a computation,
// the native call and the output expressions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solve.h"
#include "engine/value_text.h"
#include "solve_test_util.h"

namespace zu {
namespace {

using test::load_test_pack;
using test::native_script;
using test::NativeScript;
using test::SolveTest;

// Infinity and quiet NaN serve as expected values in the case tables. kNaN is compared only
// through expect_same, because EXPECT_EQ never finds NaN equal to NaN.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each builder wraps a name and one ArgValue alternative, so a case can give the same input as
// text, integer, float or parsed JSON and so go through each reading path.
EngineArg text(std::string name, std::string value) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Text{std::move(value)}}};
}
EngineArg integer(std::string name, std::int64_t value) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Int{value}}};
}
EngineArg real(std::string name, double value) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Float{value}}};
}
// Every literal passed here is valid JSON, so the parse result is read directly with value().
EngineArg json(std::string name, const char* value) {
  return EngineArg{std::move(name), ArgValue{ArgValue::Json{json_parse(value).value()}}};
}

// Two doubles alike, NaN matching NaN.
void expect_same(double got, double want, const std::string& what) {
  // A NaN expectation needs isnan on the result, since EXPECT_EQ fails for NaN against NaN. Every
  // other value, infinities included, is compared exactly.
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
  } else {
    EXPECT_EQ(got, want) << what;
  }
}

// One argument that the call refuses with a plain INVALID_INPUT message.
struct Refused {
  // The one argument added after the fixed ones, with the exact message its refusal must carry.
  EngineArg arg;
  const char* message;
};

// Calls `key` with `fixed` followed by each case's argument and checks the refusal; a plain
// message names no computed symbol.
void expect_refused(const ModelPack& pack, std::string_view key, std::span<const EngineArg> fixed,
                    std::span<const Refused> cases) {
  for (const Refused& c : cases) {
    // The fixed arguments are copied afresh for each case, so arguments from earlier cases don't
    // pile up.
    std::vector<EngineArg> args(fixed.begin(), fixed.end());
    args.push_back(c.arg);
    const SolveOutcome o = run_procedure(pack, key, args);
    EXPECT_EQ(o.outcome, "INVALID_INPUT") << c.message;
    EXPECT_EQ(o.message, c.message);
    // A refusal while reading inputs carries no solved_for symbol. The ProcedureChecks cases
    // differ: there a failed check still reports solved_for as "y".
    EXPECT_FALSE(o.solved_for.has_value()) << c.message;
  }
}

// The numbers a typed value reads as, through the optional plain number input "scale".
TEST_F(SolveTest, PlainNumbersAreRead) {
  // The native stub is scripted to answer with no outputs, so the call gets through to it and
  // succeeds. The test then reads the arguments the stub received.
  native_script().answer = NativeOutcome::outputs({}, 0.0);
  struct Case {
    EngineArg arg;
    double expected;
  };
  // In "3/4" the division gives 0.75. The spaces in "1 000" and the no-break and em spaces around
  // -2.5e3 are dropped. "inf/1" reads as infinity, while bare "inf" is refused. The integer
  // 9007199254740993 (2^53+1) rounds to the nearest double, 9007199254740992. JSON true and false
  // read as 1 and 0.
  const Case cases[] = {
      {text("scale", "3/4"), 0.75},
      {text("scale", "1 000"), 1000},
      {text("scale", "\u00a0-2.5e3\u2003"), -2500},  // white space of any kind, anywhere
      {text("scale", "+.5"), 0.5},
      {text("scale", "5."), 5},
      {text("scale", "inf/1"), kInf},
      {text("scale", "-Infinity / 2"), -kInf},
      {text("scale", "1/nan"), kNaN},
      {integer("scale", 9007199254740993), 9007199254740992.0},
      {real("scale", kNaN), kNaN},
      {json("scale", "true"), 1.0},
      {json("scale", "false"), 0.0},
  };
  // Each case binds the required x and k, then scale. The value is checked twice: in the outcome's
  // si list and in the Number the native call got.
  for (const Case& c : cases) {
    const EngineArg args[] = {text("x", "1"), integer("k", 1), c.arg};
    const SolveOutcome o = run_procedure(pack_, "sma", args);
    const std::string what = arg_value_repr(c.arg.value);
    ASSERT_EQ(o.outcome, "SOLVED") << what << ": " << o.message;
    ASSERT_EQ(o.si.size(), 1u) << what;
    expect_same(o.si[0].value, c.expected, what);
    // std::get throws unless scale reached the native call as a Number, and that fails the test.
    const auto& passed = std::get<InputValue::Number>(native_script().args.at("scale").data);
    expect_same(passed.value, c.expected, what);
  }
}

TEST_F(SolveTest, TextsThatAreNotPlainNumbers) {
  // These texts are refused: a zero divisor, a dangling exponent, bare inf and nan, white space
  // alone, underscore and comma separators, two slashes, a symbol, and a number with a unit. ",
  // 1e400" gets the not-a-number message rather than the size one. JSON null is quoted as None.
  const Refused cases[] = {
      {text("scale", "1/0"), "scale='1/0' is not a number."},
      {text("scale", "2e"), "scale='2e' is not a number."},
      {text("scale", "inf"), "scale='inf' is not a number."},
      {text("scale", "nan"), "scale='nan' is not a number."},
      {text("scale", " "), "scale=' ' is not a number."},
      {text("scale", "1_000"), "scale='1_000' is not a number."},
      {text("scale", "1,5"), "scale='1,5' is not a number."},
      {text("scale", "1/2/3"), "scale='1/2/3' is not a number."},
      {text("scale", "π"), "scale='π' is not a number."},
      {text("scale", "3 m"), "scale='3 m' is not a number."},
      // A text that is not one number is not a number, whatever number it holds.
      {text("scale", ", 1e400"), "scale=', 1e400' is not a number."},
      {text("scale", "1_0e400"), "scale='1_0e400' is not a number."},
      {json("scale", "[1]"), "scale=[1] is not a number."},
      {json("scale", "null"), "scale=None is not a number."},
  };
  const EngineArg required[] = {text("x", "1"), integer("k", 1)};
  expect_refused(pack_, "sma", required, cases);
  // No refused input reaches the native call: calls stays 0 across all cases.
  EXPECT_EQ(native_script().calls, 0);
}

// A number beyond the doubles is refused as written, before any reading: as text or as a JSON
// number, on the plain road and on the unit road alike. (A quotient may still reach infinity.)
TEST_F(SolveTest, NumbersBeyondTheDoublesAreQuotedAsWritten) {
  // The message quotes the text as written, without its outer spaces and with the U+2212 minus
  // sign kept as given.
  const Refused plain[] = {
      {text("scale", "1e400"),
       "scale: 1e400 is too large a number; numbers go up to about 1.8e308 in size."},
      {text("scale", " \u2212" "2.5e999 "),
       "scale: \u2212" "2.5e999 is too large a number; numbers go up to about 1.8e308 in size."},
      {json("scale", "-1e999"),
       "scale: -1e999 is too large a number; numbers go up to about 1.8e308 in size."},
  };
  const EngineArg required[] = {text("x", "1"), integer("k", 1)};
  expect_refused(pack_, "sma", required, plain);
  const Refused with_unit[] = {
      {text("d", "1e400"), "d: 1e400 is too large a number; numbers go up to about 1.8e308 in size."},
  };
  // heat needs no fixed arguments here. d is a length, so its text goes through the unit reading.
  expect_refused(pack_, "heat", {}, with_unit);
  EXPECT_EQ(native_script().calls, 0);
}

TEST_F(SolveTest, ValuesWithUnitsAreConvertedToBaseUnits) {
  // d is given twice. The second value, "250" with no unit, replaces "1.5 km", so d ends up 250
  // and not 1500.
  const EngineArg args[] = {text("t", "20 °C"), text("d", "1.5 km"), text("dt", "20 °C"),
                            integer("q", 3), text("d", "250")};
  const SolveOutcome o = run_procedure(pack_, "heat", args);
  ASSERT_EQ(o.outcome, "SOLVED") << o.message;
  // d keeps its first place with its second value (in the kind's own unit); a difference kind
  // takes no offset.
  ASSERT_EQ(o.si.size(), 4u);
  EXPECT_EQ(o.si[0].name, "t");
  // t is a temperature, so 20 °C plus the 273.15 offset gives 293.15 K. dt is a difference kind
  // and stays 20.
  EXPECT_DOUBLE_EQ(o.si[0].value, 293.15);
  EXPECT_EQ(o.si[1].name, "d");
  EXPECT_EQ(o.si[1].value, 250);
  EXPECT_EQ(o.si[2].name, "dt");
  EXPECT_EQ(o.si[2].value, 20);
  EXPECT_EQ(o.si[3].name, "q");
  EXPECT_EQ(o.si[3].value, 3);
  // The top-level value and unit match d's: 250 m.
  EXPECT_EQ(o.value, 250);
  EXPECT_EQ(o.unit, "m");
  // The units are echoed for each input: t in K and the plain integer q as a flow rate in m^3/s.
  ASSERT_EQ(o.echoed_inputs.size(), 4u);
  EXPECT_EQ(o.echoed_inputs[0].unit, "K");
  EXPECT_EQ(o.echoed_inputs[3].unit, "m^3/s");
}

TEST_F(SolveTest, UnitFailures) {
  // A unit of the wrong dimension gets a message naming an example unit of the right kind and the
  // unit given. Text that cannot be read as a number with a known unit gets a message asking for
  // that form, with an example. JSON true is quoted as True.
  const Refused cases[] = {
      {text("d", "3 s"), "d is a length: its unit must be like m, not 's'."},
      {text("q", "3 m"), "q is a flow rate: its unit must be like m^3/s, not 'm'."},
      {text("d", "abc"), "cannot read d='abc': give a number and a unit of length (e.g. '3 m')."},
      {text("d", "3 furlongs"),
       "cannot read d='3 furlongs': give a number and a unit of length (e.g. '3 m')."},
      {json("q", "true"),
       "cannot read q=True: give a number and a unit of flow rate (e.g. '3 m^3/s')."},
  };
  expect_refused(pack_, "heat", {}, cases);
}

TEST_F(SolveTest, NativeCallGetsTheBoundAndCoercedInputs) {
  native_script().answer = NativeOutcome::outputs({{"sma", JsonValue::integer(2)}}, 0.0);
  // Text inputs are coerced by their type: mode is trimmed and lowercased to "centred", x is read
  // as a vector of three, k as an integer and scale as a number.
  const EngineArg args[] = {text("mode", " CENTRED "), text("x", "[1, 2, 3]"), text("k", "2"),
                            text("scale", "0.5")};
  const SolveOutcome o = run_procedure(pack_, "sma", args);
  ASSERT_EQ(o.outcome, "SOLVED") << o.message;
  const NativeScript& s = native_script();
  EXPECT_EQ(s.key, "sma");
  ASSERT_EQ(s.args.size(), 4u);
  EXPECT_EQ(std::get<InputValue::Vector>(s.args.at("x").data).values,
            (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::get<InputValue::Integer>(s.args.at("k").data).value, 2);
  EXPECT_EQ(std::get<InputValue::Text>(s.args.at("mode").data).value, "centred");
  EXPECT_EQ(std::get<InputValue::Number>(s.args.at("scale").data).value, 0.5);
  // Only numbers are in si; the echoed inputs give numbers first, then texts.
  ASSERT_EQ(o.si.size(), 1u);
  ASSERT_EQ(o.echoed_inputs.size(), 2u);
  EXPECT_EQ(o.echoed_inputs[0].name, "scale");
  EXPECT_EQ(o.echoed_inputs[1].name, "mode");
  EXPECT_EQ(o.echoed_inputs[1].text, "centred");
  EXPECT_TRUE(std::isnan(o.echoed_inputs[1].value));
}

TEST_F(SolveTest, OptionalInputsNotGivenAreAbsentFromTheMap) {
  const EngineArg args[] = {text("x", "1"), integer("k", 1)};
  // Nothing is scripted here, so the call ends as INTERNAL_ERROR. The stub still records its
  // arguments: only x and k, with no entry for the omitted mode or scale.
  EXPECT_EQ(run_procedure(pack_, "sma", args).outcome, "INTERNAL_ERROR");  // declined
  EXPECT_EQ(native_script().args.size(), 2u);
  EXPECT_FALSE(native_script().args.contains("mode"));
}

TEST_F(SolveTest, BindingComesBeforeTheRequiredInputCheck) {
  const EngineArg args[] = {text("x", "1"), integer("zz", 1)};
  const SolveOutcome o = run_procedure(pack_, "sma", args);
  EXPECT_EQ(o.outcome, "INVALID_INPUT");
  // rfind(prefix, 0) == 0 tests that the message starts with the prefix. The unknown name zz is
  // reported, not the missing required k.
  EXPECT_EQ(o.message.rfind("'zz' is not an input of sma.", 0), 0u) << o.message;
}

TEST_F(SolveTest, ProcedureWithoutInputsListsNone) {
  const EngineArg args[] = {integer("x", 1)};
  // With no inputs, the list after "It takes:" is empty, which leaves ": .".
  EXPECT_EQ(run_procedure(pack_, "none", args).message, "'x' is not an input of none. It takes: .");
}

TEST_F(SolveTest, NoDispatcherIsAnInternalError) {
  // The native dispatcher is cleared and engine_solve is called directly. The result is an
  // internal error, checked by the start of its message.
  pack_.native = nullptr;
  const EngineArg args[] = {text("x", "1"), integer("k", 1)};
  const SolveOutcome o = engine_solve(pack_, "sma", args, std::nullopt);
  EXPECT_EQ(o.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(o.message.rfind("Internal error: this is a defect", 0), 0u);
}

TEST_F(SolveTest, UnknownKeyAndExactMatching) {
  // Keys match exactly: a different case, a leading space and the empty key are all unknown, and
  // the key is quoted back verbatim.
  for (const char* key : {"SMA", " sma", ""}) {
    const SolveOutcome o = engine_solve(pack_, key, {}, std::nullopt);
    EXPECT_EQ(o.outcome, "INVALID_INPUT");
    EXPECT_EQ(o.message, std::string("unknown capability '") + key + "'");
    EXPECT_FALSE(o.solved_for.has_value());
  }
}

// A pack with one procedure "f" (display name "F") that is computed from its expressions.
// `inputs`, `outputs`, `conditions` and `equations` are JSON lists.
ModelPack expression_pack(const std::string& inputs, const std::string& outputs,
                          const std::string& conditions = "[]",
                          const std::string& equations = "[]") {
  // The four lists are spliced into a fixed template with one kind, "number" of unit "1", no
  // relations, and y as the primary output.
  return load_test_pack(R"({"kinds": {"number": {"unit": "1"}}, "relations": [],
      "procedures": [{"key": "f", "name": "F", "primary": "y", "inputs": )" +
                        inputs + R"(, "outputs": )" + outputs + R"(, "conditions": )" +
                        conditions + R"(, "equations": )" + equations + "}]}");
}

constexpr const char* kInputA = R"([{"symbol": "a", "kind": "number"}])";
// An output y whose expression is the constant 1, for tests where the output value does not
// matter.
constexpr const char* kOutputOne = R"([{"symbol": "y", "kind": "number", "expr": {"n": 1}}])";

TEST(ProcedureChecks, IntegerKindInputsMustBeWhole) {
  const ModelPack pack = expression_pack(R"([{"symbol": "n", "kind": "integer"}])", kOutputOne);
  struct Case {
    const char* value;
    bool passes;
  };
  // "-0" and "inf/1" count as whole, while 2.5, NaN and 1e-300 do not. A failure still reports
  // solved_for y and one si entry, so this check runs after the inputs are bound.
  const Case cases[] = {{"2", true}, {"-0", true}, {"inf/1", true},
                        {"2.5", false}, {"nan/1", false}, {"1e-300", false}};
  for (const Case& c : cases) {
    const EngineArg args[] = {text("n", c.value)};
    const SolveOutcome o = run_procedure(pack, "f", args);
    if (c.passes) {
      EXPECT_EQ(o.outcome, "SOLVED") << c.value << ": " << o.message;
    } else {
      EXPECT_EQ(o.message, "F: n must be a whole number.") << c.value;
      EXPECT_EQ(o.solved_for, "y");
      EXPECT_EQ(o.si.size(), 1u);
    }
  }
}

TEST(ProcedureChecks, ConditionsCompareTheDifferenceWithZero) {
  struct Case {
    const char* op;
    const char* a;
    bool holds;
  };
  // Each condition compares a - 0 with zero. For "!=", 1e-13 counts as zero but 1e-11 does not.
  // "<=" fails at 1e-300 and "==" fails at 0. NaN fails ">" and -inf holds for "<".
  const Case cases[] = {
      {">", "1", true},        {">", "0", false},      {"<", "-1", true},
      {"<", "0", false},       {">=", "0", true},      {"<=", "0", true},
      {"<=", "1e-300", false}, {"!=", "1e-13", false}, {"!=", "1e-11", true},
      {"==", "0", false},      {">", "nan/1", false},  {"<", "-inf/1", true},
  };
  for (const Case& c : cases) {
    // A fresh pack is built for each case, with the operator spliced into the condition.
    const ModelPack pack = expression_pack(
        kInputA, kOutputOne,
        std::string(R"([{"text": "a vs 0", "diff": {"s": "a"}, "op": ")") + c.op + "\"}]");
    const EngineArg args[] = {text("a", c.a)};
    const SolveOutcome o = run_procedure(pack, "f", args);
    if (c.holds) {
      EXPECT_EQ(o.outcome, "SOLVED") << c.op << " " << c.a << ": " << o.message;
    } else {
      EXPECT_EQ(o.message, "F: the condition a vs 0 does not hold for these inputs.")
          << c.op << " " << c.a;
    }
  }
}

TEST(ProcedureChecks, ConditionsSeeOnlyNumbersWithRealValues) {
  const ModelPack root = expression_pack(
      kInputA, kOutputOne,
      R"([{"text": "sqrt a > 0", "diff": {"^": [{"s": "a"}, {"q": [1, 2]}]}, "op": ">"}])");
  const EngineArg real_root[] = {text("a", "4")};
  EXPECT_EQ(run_procedure(root, "f", real_root).outcome, "SOLVED");
  const EngineArg imaginary_root[] = {text("a", "-4")};
  EXPECT_EQ(run_procedure(root, "f", imaginary_root).message,
            "F: the condition sqrt a > 0 does not hold for these inputs.");

  // A choice is not a bound number, so a condition on it cannot be evaluated.
  const ModelPack choice = expression_pack(
      R"([{"symbol": "c", "type": "choice", "choices": ["1", "2"]}])", kOutputOne,
      R"([{"text": "c > 0", "diff": {"s": "c"}, "op": ">"}])");
  const EngineArg given[] = {text("c", "2")};
  EXPECT_EQ(run_procedure(choice, "f", given).message,
            "F: the condition c > 0 does not hold for these inputs.");
}

TEST(ProcedureChecks, CoercedTypesNeedANativeProcedure) {
  const ModelPack pack = expression_pack(
      R"([{"symbol": "v", "type": "vector"}, {"symbol": "c", "type": "choice", "choices": ["u"]}])",
      kOutputOne);
  const EngineArg vector[] = {text("v", "1 2")};
  // f has no native call, so a vector input is refused. The second call gives the choice as "U" in
  // upper case, and the message still names v.
  EXPECT_EQ(run_procedure(pack, "f", vector).message,
            "v: a vector input is not supported by this build.");
  const EngineArg choice[] = {text("c", "U"), text("v", "1")};
  EXPECT_EQ(run_procedure(pack, "f", choice).message,
            "v: a vector input is not supported by this build.");
}

TEST(ProcedureExpressions, OutputsAndTheirFailures) {
  struct Case {
    const char* expr;  // of the output y, over the input a
    const char* a;
    const char* outcome;
    const char* message;  // or the JSON text of y's value when solved
  };
  // exp(-700), about 9.86e-305, is returned. exp(-800) falls below the double range and is
  // refused, with its size given as about 1e-348. (-4)^0.5 has no real value. Both the overflow of
  // exp(800) and the unbound symbol b are internal errors.
  const Case cases[] = {
      {R"({"*": [{"s": "a"}, {"n": 2}]})", "3", "SOLVED", "6"},
      {R"({"*": [{"s": "a"}, {"n": 0}]})", "-1", "SOLVED", "0"},  // -0.0 is written 0
      {R"({"f": "exp", "a": [{"s": "a"}]})", "-700", "SOLVED", "9.85967654375977e-305"},
      {R"({"f": "exp", "a": [{"s": "a"}]})", "-800", "INVALID_INPUT",
       "F: with these inputs, y comes out at about 1e-348."},
      {R"({"^": [{"s": "a"}, {"n": 0.5}]})", "-4", "INVALID_INPUT",
       "F: y has no real value for these inputs."},
      {R"({"f": "exp", "a": [{"s": "a"}]})", "800", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please "
       "report it with the question."},
      {R"({"s": "b"})", "1", "INTERNAL_ERROR",
       "Internal error: this is a defect in the engine, not a property of your question. Please "
       "report it with the question."},
  };
  for (const Case& c : cases) {
    const ModelPack pack = expression_pack(
        kInputA, std::string(R"([{"symbol": "y", "kind": "number", "expr": )") + c.expr + "}]");
    const EngineArg args[] = {text("a", c.a)};
    const SolveOutcome o = run_procedure(pack, "f", args);
    EXPECT_EQ(o.outcome, c.outcome) << c.expr << " a=" << c.a << ": " << o.message;
    if (o.outcome == "SOLVED") {
      ASSERT_EQ(o.values.size(), 1u);
      // Solved values are compared as JSON text, so the -0.0 from -1 times 0 must be written as 0.
      EXPECT_EQ(json_write(o.values[0].value), c.message) << c.expr;
    } else {
      EXPECT_EQ(o.message, c.message) << c.expr;
    }
  }
}

TEST(ProcedureExpressions, OutputWithoutExpressionIsAnInternalError) {
  // Output y has no expr at all, and that ends in an internal error.
  const ModelPack pack = expression_pack(kInputA, R"([{"symbol": "y", "kind": "number"}])");
  const EngineArg args[] = {text("a", "1")};
  EXPECT_EQ(run_procedure(pack, "f", args).outcome, "INTERNAL_ERROR");
}

TEST(ProcedureExpressions, EquationsCheckTheOutputs) {
  struct Case {
    const char* output;  // expression of y
    const char* rhs;     // the equation y = rhs
    const char* a;
    const char* outcome;
  };
  // The equation y = rhs checks the computed output. A matching rhs solves, while a mismatch (6
  // against 9) or an unbound symbol fails. At a = inf, a + (-a) is inf - inf, which is not judged,
  // so that case solves.
  const Case cases[] = {
      {R"({"*": [{"s": "a"}, {"n": 2}]})", R"({"*": [{"s": "a"}, {"n": 2}]})", "3", "SOLVED"},
      {R"({"*": [{"s": "a"}, {"n": 2}]})", R"({"*": [{"s": "a"}, {"n": 3}]})", "3",
       "INTERNAL_ERROR"},
      {R"({"n": 1})", R"({"s": "nothing"})", "3", "INTERNAL_ERROR"},
      // inf - inf cannot be judged and is passed over.
      {R"({"n": 0})", R"({"+": [{"s": "a"}, {"*": [{"n": -1}, {"s": "a"}]}]})", "inf/1",
       "SOLVED"},
  };
  for (const Case& c : cases) {
    const ModelPack pack = expression_pack(
        kInputA, std::string(R"([{"symbol": "y", "kind": "number", "expr": )") + c.output + "}]",
        "[]", std::string(R"([{"lhs": {"s": "y"}, "rhs": )") + c.rhs + "}]");
    const EngineArg args[] = {text("a", c.a)};
    const SolveOutcome o = run_procedure(pack, "f", args);
    EXPECT_EQ(o.outcome, c.outcome) << c.rhs << ": " << o.message;
    if (o.outcome == "INTERNAL_ERROR") {
      // A failed check withholds the value: values is empty, and the name F is still reported.
      EXPECT_EQ(o.message,
                "I computed a value but it did not pass the checks, so I am not showing it.");
      EXPECT_TRUE(o.values.empty());
      EXPECT_EQ(o.name, "F");
    }
  }
}

}  // namespace
}  // namespace zu
