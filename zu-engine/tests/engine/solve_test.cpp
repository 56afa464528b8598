// The JSON entry: request reading, exact response texts, the solved-result record and the
// reading of a response by its callers.
#include "engine/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "engine/solved_cache.h"
#include "solve_test_util.h"

namespace zu {
namespace {

using test::native_script;
using test::SolveTest;

// The closing members of every response that reaches the sma procedure, taken from the test pack:
// "phrase" is the meaning of the primary output sma, "name" and "equation" are the procedure's
// name and method, and the assumptions are its list.
constexpr const char* kSmaTail =
    R"("phrase":"the moving average","assumptions":["equal weights"],)"
    R"("name":"Simple moving average","equation":"mean of the last k values"})";

// A native answer that gives both declared outputs. The sma output is given as the number text
// "1.50", so the "values" list keeps "1.50" as written while the primary "value" reads 1.5. Only
// the residual changes from test to test.
NativeOutcome sma_outputs(double residual) {
  return NativeOutcome::outputs({{"sma", JsonValue::number_text("1.50")},
                                 {"n", JsonValue::integer(3)}},
                                residual);
}

// Binds x and k as text and the optional scale as "2", with no target. The expected responses
// carry the given scale in "si" as [["scale",2]].
constexpr const char* kSmaRequest =
    R"({"key": "sma", "inputs": {"x": "1 2 3", "k": "2", "scale": "2"}, "target": null})";

// A residual of exactly 1e-9 still counts as solved, so the limit is inclusive.
TEST_F(SolveTest, ResidualAtTheLimitIsSolved) {
  native_script().answer = sma_outputs(1e-9);
  EXPECT_EQ(solve_json(pack_, kSmaRequest),
            std::string(R"({"outcome":"SOLVED","message":"","value":1.5,"unit":"",)"
                        R"("solved_for":"sma","si":[["scale",2]],)"
                        R"("values":[["sma",1.50,""],["n",3,""]],)") +
                kSmaTail);
}

// std::nextafter(1e-9, 1.0) is the smallest double above 1e-9, so this pins the comparison to the
// boundary. A failed check sets "value" to null and drops "values", but keeps the unit,
// solved_for, si and the procedure tail.
TEST_F(SolveTest, ResidualJustAboveTheLimitIsAnInternalError) {
  native_script().answer = sma_outputs(std::nextafter(1e-9, 1.0));
  EXPECT_EQ(solve_json(pack_, kSmaRequest),
            std::string(R"({"outcome":"INTERNAL_ERROR","message":"I computed a value but it did )"
                        R"(not pass the checks, so I am not showing it.","value":null,"unit":"",)"
                        R"("solved_for":"sma","si":[["scale",2]],)") +
                kSmaTail);
}

// The native refusal text is prefixed with the procedure's name and closed with a full stop. The
// unit is null and the response carries no procedure tail.
TEST_F(SolveTest, RejectionNamesTheProcedure) {
  native_script().answer =
      NativeOutcome::rejected("the window k must not exceed the number of values");
  EXPECT_EQ(solve_json(pack_, kSmaRequest),
            R"({"outcome":"INVALID_INPUT","message":"Simple moving average: the window k must )"
            R"(not exceed the number of values.","value":null,"unit":null,"solved_for":"sma",)"
            R"("si":[["scale",2]]})");
}

// The fixture leaves the default NativeOutcome as the answer. The dispatcher is reached exactly
// once, and the response is the generic defect message with no solved_for or si.
TEST_F(SolveTest, DeclinedCallIsAnInternalError) {
  EXPECT_EQ(solve_json(pack_, kSmaRequest),
            R"({"outcome":"INTERNAL_ERROR","message":"Internal error: this is a defect in the )"
            R"(engine, not a property of your question. Please report it with the question.",)"
            R"("value":null,"unit":null})");
  EXPECT_EQ(native_script().calls, 1);
}

// Each of these requests fails before dispatch: an unknown key, a request that is not an object,
// missing required inputs, and text that does not parse. Parse failures carry the parser's
// position and omit the value and unit members.
TEST_F(SolveTest, MessageOnlyResponses) {
  struct Case {
    const char* request;
    const char* response;
  };
  const Case cases[] = {
      {R"({"key": "nope", "inputs": {"x": 1}})",
       R"({"outcome":"INVALID_INPUT","message":"unknown capability 'nope'","value":null,"unit":null})"},
      // Not an object: the empty key.
      {"[1, 2]",
       R"({"outcome":"INVALID_INPUT","message":"unknown capability ''","value":null,"unit":null})"},
      {R"({"key": "sma", "inputs": {}})",
       R"({"outcome":"NEEDS_INPUT","message":"sma needs x, k (the series; the window). )"
       R"(Example: solve('sma', x=[1, 2, 3], k=2).","value":null,"unit":null})"},
      {"", R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: EOF while parsing )"
           R"(a value at line 1 column 1"})"},
      {"{", R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: EOF while )"
            R"(parsing an object at line 1 column 2"})"},
      {R"({"key": "sma"} x)",
       R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: trailing characters )"
       R"(after the JSON value at line 1 column 16"})"},
  };
  // Streaming the request names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(solve_json(pack_, c.request), c.response) << c.request;
  EXPECT_EQ(native_script().calls, 0);
}

// Messages of inputs that cannot be bound or read; each request otherwise complete.
TEST_F(SolveTest, InvalidInputMessages) {
  struct Case {
    const char* inputs;
    const char* message;
  };
  // Inputs may come as an object or as a list of pairs. A pair without a value binds null, which
  // reports as "got None". Most failures read "name: ...", but a bad scale reads "scale=value",
  // quoting the value as written.
  const Case cases[] = {
      {R"({"x": "1 2 q", "k": 2})", "x: 'q' is not a number."},
      {R"({"x": 5, "k": 2})", "x: expected a vector, got 5."},
      {R"([["x"], ["k", 2]])", "x: expected a vector, got None."},
      {R"({"x": "1 2", "k": "0"})", "k: must be at least 1, got 0."},
      {R"({"x": "1 2", "k": 2, "mode": "sideways"})",
       "mode: one of trailing, centred; got 'sideways'."},
      {R"({"x": "1 2", "k": 2, "scale": "abc"})", "scale='abc' is not a number."},
      {R"({"x": "1 2", "k": 2, "scale": [1]})", "scale=[1] is not a number."},
      {R"({"x": "1 2", "zz": 1})",
       "'zz' is not an input of sma. It takes: x (the series), k (the window), mode (the "
       "alignment), scale (a scale)."},
      // A name that is not a string is the empty name.
      {R"([["x", "1 2"], [5, 2]])",
       "'' is not an input of sma. It takes: x (the series), k (the window), mode (the "
       "alignment), scale (a scale)."},
  };
  for (const Case& c : cases) {
    // Each inputs text is spliced into an sma request that has no target member.
    const std::string request = std::string(R"({"key": "sma", "inputs": )") + c.inputs + "}";
    EXPECT_EQ(solve_json(pack_, request),
              std::string(R"({"outcome":"INVALID_INPUT","message":")") + c.message +
                  R"(","value":null,"unit":null})")
        << c.inputs;
  }
  // No binding failure may reach the native dispatcher.
  EXPECT_EQ(native_script().calls, 0);
}

// For a procedure key, a target neither changes the response nor appears in it. Here "n" is a real
// output name and is still ignored.
TEST_F(SolveTest, TargetIsIgnoredOnTheProcedureRoad) {
  native_script().answer = sma_outputs(0.0);
  const std::string without = solve_json(pack_, kSmaRequest);
  const std::string with = solve_json(
      pack_, R"({"key": "sma", "inputs": {"x": "1 2 3", "k": "2", "scale": "2"}, "target": "n"})");
  EXPECT_EQ(with, without);
  EXPECT_EQ(with.find("\"target\""), std::string::npos);
}

// The number 1e400 overflows a double, so the primary "value" is null while "values" keeps the
// written text. There is no "si" member, because scale is not given.
TEST_F(SolveTest, NonFinitePrimaryIsWrittenNullButValuesStay) {
  native_script().answer =
      NativeOutcome::outputs({{"sma", JsonValue::number_text("1e400")},
                              {"n", JsonValue::string("µ \"q\"")}},
                             0.0);
  EXPECT_EQ(solve_json(pack_, R"({"key": "sma", "inputs": [["x", "1"], ["k", 1]]})"),
            std::string(R"({"outcome":"SOLVED","message":"","value":null,"unit":"",)"
                        R"("solved_for":"sma","values":[["sma",1e400,""],["n","µ \"q\"",""]],)") +
                kSmaTail);
}

// The entry writes its response straight from the outcome; the response object that other
// answers embed must read the same, escapes and every optional member included.
TEST_F(SolveTest, ResponseTextIsTheWrittenResponseObject) {
  // The outputs exercise string escapes (a tab, a control byte, a byte that is not valid UTF-8)
  // and an array holding a null. The requests cover a solved case, a list-of-pairs input, an input
  // refusal, the relation path and an unknown key.
  native_script().answer =
      NativeOutcome::outputs({{"sma", JsonValue::number_text("-0.5e-3")},
                              {"n", JsonValue::string("tab\t \x01 bad \xff end")},
                              {"list", JsonValue::array({JsonValue::integer(1), JsonValue()})}},
                             0.0);
  const char* requests[] = {
      kSmaRequest,
      R"({"key": "sma", "inputs": [["x", "1"], ["k", 1]]})",
      R"({"key": "sma", "inputs": {"x": "1 2 q", "k": 2}})",
      R"({"key": "ohm", "inputs": {}, "target": "v"})",
      R"({"key": "nothing"})",
  };
  for (const char* request : requests) {
    // Every request here is valid JSON, so .value() cannot be reached on a failed parse.
    const SolveRequest req = read_solve_request(json_parse(request).value());
    const SolveOutcome outcome = engine_solve(pack_, req.key, req.args, req.target);
    EXPECT_EQ(solve_json(pack_, request), json_write(solve_response(outcome))) << request;
  }
}

// The test pack's relation has no quantities, so the formula path finds nothing to compute.
TEST_F(SolveTest, RelationKeyTakesTheFormulaPath) {
  // The message also points the caller to target= as the way to choose the quantity to compute.
  EXPECT_EQ(solve_json(pack_, R"({"key": "ohm", "inputs": {}})"),
            R"({"outcome":"INVALID_INPUT","message":"every quantity of ohm is given; leave out )"
            R"(the one to compute (or pass target=).","value":null,"unit":null})");
}

// Text "58" stays text and 58 is read as an integer. A one-element pair binds null. The non-pair 7
// and the non-string name true both give the empty name. The unknown member "other" is ignored.
TEST(SolveRequest, ReadsObjectsAndListsOfPairs) {
  const SolveRequest r = read_solve_request(
      json_parse(R"({"inputs": [["a", "58"], ["b", 58], ["c", 1e400], ["d"], 7, [true, 1.5]],
                     "key": "k", "target": "t", "other": 1})")
          .value());
  EXPECT_EQ(r.key, "k");
  EXPECT_EQ(r.target, "t");
  ASSERT_EQ(r.args.size(), 6u);
  EXPECT_EQ(r.args[0].name, "a");
  EXPECT_EQ(std::get<ArgValue::Text>(r.args[0].value.data).value, "58");
  EXPECT_EQ(std::get<ArgValue::Int>(r.args[1].value.data).value, 58);
  // Beyond the doubles a number stays as written, for a refusal that quotes it.
  EXPECT_EQ(std::get<ArgValue::Json>(r.args[2].value.data).value.number_text(), "1e400");
  EXPECT_EQ(r.args[3].name, "d");
  EXPECT_TRUE(std::get<ArgValue::Json>(r.args[3].value.data).value.is_null());
  EXPECT_EQ(r.args[4].name, "");
  EXPECT_TRUE(std::get<ArgValue::Json>(r.args[4].value.data).value.is_null());
  EXPECT_EQ(r.args[5].name, "");
  EXPECT_EQ(std::get<ArgValue::Float>(r.args[5].value.data).value, 1.5);
}

// A key that is not a string, inputs given as a string, a number target, a non-object request and
// a null target each leave the matching member empty.
TEST(SolveRequest, OtherShapesGiveNothing) {
  for (const char* text : {R"({"key": 5, "inputs": "x=1", "target": 3})", R"(["key", "sma"])",
                           R"({"target": null})"}) {
    const SolveRequest r = read_solve_request(json_parse(text).value());
    EXPECT_EQ(r.key, "") << text;
    EXPECT_TRUE(r.args.empty()) << text;
    EXPECT_FALSE(r.target.has_value()) << text;
  }
}

// Every member of "inputs" is an argument in member order, a repeated name included; of the
// request's own members a repeated one counts with its last occurrence.
TEST(SolveRequest, NameGivenTwiceIsTwoArgumentsAndTheLastKeyCounts) {
  const SolveRequest r = read_solve_request(
      json_parse(R"({"key": "a", "inputs": {"a": 1, "b": 2, "a": 3}, "key": "b",
                     "target": "t", "target": 5})")
          .value());
  ASSERT_EQ(r.args.size(), 3u);
  EXPECT_EQ(r.args[0].name, "a");
  EXPECT_EQ(std::get<ArgValue::Int>(r.args[0].value.data).value, 1);
  EXPECT_EQ(r.args[1].name, "b");
  EXPECT_EQ(r.args[2].name, "a");
  EXPECT_EQ(std::get<ArgValue::Int>(r.args[2].value.data).value, 3);
  EXPECT_EQ(r.key, "b");
  // The last target is 5, which is not a string, so no target is read even though an earlier one
  // was.
  EXPECT_FALSE(r.target.has_value());
}

// The inputs are bound in member order. Binding stops at the first refusal, so the later valid x
// is never reached.
TEST_F(SolveTest, RepeatedInputIsBoundInOrderAndRepeatedKeyTakesTheLast) {
  // The first x is bound first and refused, though a later x would read.
  EXPECT_EQ(solve_json(pack_, R"({"key": "sma", "inputs": {"x": "1 2 q", "k": 2, "x": "1 2"}})"),
            R"({"outcome":"INVALID_INPUT","message":"x: 'q' is not a number.","value":null,)"
            R"("unit":null})");
  // The last "key" member, sma, overrides "nothing", so the response matches the single-key
  // request exactly.
  native_script().answer = sma_outputs(0.0);
  const std::string once = solve_json(pack_, kSmaRequest);
  EXPECT_EQ(solve_json(pack_, R"({"key": "nothing", "inputs": {"x": "1 2 3", "k": "2",)"
                              R"( "scale": "2"}, "target": null, "key": "sma"})"),
            once);
}

// The scripted dispatcher adds its steps to the work budget, and the record stores that count
// alongside the outcome.
TEST_F(SolveTest, SolvedRequestIsRecordedForTheThread) {
  native_script().answer = sma_outputs(0.0);
  native_script().steps = 7;
  solve_json(pack_, kSmaRequest);
  // The record key is the compact JSON array of key, inputs and target, written exactly as they
  // appeared in the request.
  const std::string key = R"(["sma",{"x":"1 2 3","k":"2","scale":"2"},null])";
  const SolvedRecord* record = find_solved(key);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->steps, 7u);
  EXPECT_EQ(record->outcome.outcome, "SOLVED");
  EXPECT_EQ(record->outcome.values.size(), 2u);
  // Lookup compares the whole key text, so a request with fewer inputs finds nothing.
  EXPECT_EQ(find_solved(R"(["sma",{"x":"1 2 3"},null])"), nullptr);

  // A request that is not JSON reaches no engine call and leaves the record alone.
  solve_json(pack_, "not json");
  EXPECT_NE(find_solved(key), nullptr);

  // Any other outcome empties it.
  solve_json(pack_, R"({"key": "sma"})");
  // Missing inputs give NEEDS_INPUT, which clears the record rather than merely failing to replace
  // it.
  EXPECT_FALSE(solved_cache().has_value());
}

// The key is always the array [key, inputs, target] in that order, whatever order the request
// uses. Other members are dropped, numbers keep their written text (1.50 stays 1.50), and any
// missing member is written as null.
TEST(SolvedCache, KeyCopiesTheThreeMembersUnchanged) {
  struct Case {
    const char* request;
    const char* key;
  };
  const Case cases[] = {
      {R"({"target": "t", "extra": 1, "inputs": [["x", 1.50]], "key": "k"})",
       R"(["k",[["x",1.50]],"t"])"},
      {R"({"key": 5})", "[5,null,null]"},
      {"[1, 2]", "[null,null,null]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(figure_cache_key(json_parse(c.request).value()), c.key) << c.request;
}

// The record is kept per thread, so a new thread starts without one. It is reset at the end
// because it would otherwise outlive this test on the same thread.
TEST(SolvedCache, RecordIsPerThread) {
  solved_cache() = SolvedRecord{"k", outcome_with_message(OutcomeCode::Solved, ""), 1};
  bool seen_elsewhere = true;
  std::thread([&] { seen_elsewhere = solved_cache().has_value(); }).join();
  EXPECT_FALSE(seen_elsewhere);
  EXPECT_NE(find_solved("k"), nullptr);
  solved_cache().reset();
}

// Only a string "outcome" member is read back. A null or missing outcome, an array, or text that
// does not parse all read as INTERNAL_ERROR.
TEST(SolveResponse, OutcomeReadBack) {
  struct Case {
    const char* response;
    const char* outcome;
  };
  const Case cases[] = {
      {R"({"outcome":"SOLVED","message":""})", "SOLVED"},
      {R"({"outcome":"NEEDS_INPUT"})", "NEEDS_INPUT"},
      {R"({"outcome":null})", "INTERNAL_ERROR"},
      {R"({"message":"x"})", "INTERNAL_ERROR"},
      {R"(["SOLVED"])", "INTERNAL_ERROR"},
      {"{", "INTERNAL_ERROR"},
  };
  for (const Case& c : cases) EXPECT_EQ(response_outcome(c.response), c.outcome) << c.response;
}

}  // namespace
}  // namespace zu
