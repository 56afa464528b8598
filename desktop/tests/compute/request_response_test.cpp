// Writing the solve request from a form and reading a response into the result view, on forms
// and response texts made here.
#include <gtest/gtest.h>

#include <string>

#include "compute/run_capability.h"
#include "data/input_form.h"
#include "data/records.h"

namespace {

using kestov::CapabilityForm;
using kestov::InputRow;
using kestov::typed_input_value;
using zu::JsonValue;

// Builds an input row whose label is "label of <name>", so tests can tell an input row's label
// from the record's; by default it is a plain number with kind and unit "1".
InputRow row(std::string name, std::string value, std::string kind_unit = "1",
             std::string unit = "1", std::string type = "number") {
  InputRow r;
  r.name = std::move(name);
  r.label = "label of " + r.name;
  r.kind_unit = std::move(kind_unit);
  r.input_type = std::move(type);
  r.value = std::move(value);
  r.unit = std::move(unit);
  return r;
}

// For a boolean type, true and false are read in any case and other text stays a string; numbers
// drop leading zeros and a plus sign, keep integers exact even beyond 64 bits, and are written
// with ".0" when they have an exponent or point; anything that overflows or is not wholly a number
// stays the original text as a string.
TEST(TypedInputValue, Table) {
  struct Row {
    const char* text;
    const char* type;
    const char* json;  // the compact JSON of the typed value
  };
  const Row rows[] = {
      {"TRUE", "boolean", "true"},
      {"fAlSe", "boolean", "false"},
      {"yes", "boolean", "\"yes\""},
      {"1", "boolean", "1"},
      {"true", "number", "\"true\""},  // only a boolean input reads truth values
      {"007", "number", "7"},
      {"+007", "number", "7"},
      {"-0", "number", "-0"},
      {"-00", "number", "-0"},
      {"0042", "integer", "42"},
      {"123456789012345678901234567890", "number", "123456789012345678901234567890"},
      {"1e3", "number", "1000.0"},
      {".5", "number", "0.5"},
      {"5.", "number", "5.0"},
      {"-2.50", "number", "-2.5"},
      {"+1E-3", "number", "0.001"},
      {"1e-999", "number", "0.0"},  // underflows to a finite zero
      {"1e999", "number", "\"1e999\""},
      {"1e5x", "number", "\"1e5x\""},
      {"inf", "number", "\"inf\""},
      {"1_000", "number", "\"1_000\""},
      {"1.2.3", "number", "\"1.2.3\""},
      {"+-1", "number", "\"+-1\""},
      {"e5", "number", "\"e5\""},
      {"-", "number", "\"-\""},
      {"4, 6, 5", "vector", "\"4, 6, 5\""},
  };
  for (const Row& r : rows) {
    // Names the failing input text in any failure message.
    SCOPED_TRACE(r.text);
    EXPECT_EQ(zu::json_write(typed_input_value(r.text, r.type)), r.json);
  }
}

// The request text sends each used row's trimmed text unchanged, while the context inputs hold the
// typed value with its unit.
TEST(SolveRequest, UsedRowsWithTheirUnits) {
  CapabilityForm form;
  form.capability_id = "cap";
  form.rows = {
      row("a", " 007 "),                  // trimmed; the context reads it as 7
      row("b", "1e3", "1", "kg"),         // a plain-number kind sends no unit
      row("c", "  \t "),                  // blanks only: left out
      row("d", "2.5", "m", " "),          // a unit kind with no unit: the value alone
      row("e", "2.5", "m", " cm "),       // value, blank, unit
      row("f", "TRUE", "1", "1", "boolean"),
      row("g", "\u00a03\u2003"),          // Unicode white space trims too
  };
  // Row c, which is all blanks, is absent from both the request and the context; the other rows
  // keep the form's order.
  const kestov::PreparedRequest req = kestov::prepare_request(form);
  EXPECT_EQ(req.text,
            R"({"key":"cap","inputs":{"a":"007","b":"1e3","d":"2.5","e":"2.5 cm","f":"TRUE","g":"3"},"target":null})");
  // Only a row with a unit kind and a non-blank unit, e, carries a unit into the context.
  EXPECT_EQ(zu::json_write(req.context_inputs),
            R"({"a":{"value":7,"unit":""},"b":{"value":1000.0,"unit":""},)"
            R"("d":{"value":2.5,"unit":""},"e":{"value":2.5,"unit":"cm"},)"
            R"("f":{"value":true,"unit":""},"g":{"value":3,"unit":""}})");
}

// The target row y is left out of both, even though it has a value, and the target is sent by name
// instead of null.
TEST(SolveRequest, TheTargetRowIsLeftOut) {
  CapabilityForm form;
  form.capability_id = "rel";
  form.rows = {row("y", "4"), row("x", "2")};
  form.target = "y";
  const kestov::PreparedRequest req = kestov::prepare_request(form);
  EXPECT_EQ(req.text, R"({"key":"rel","inputs":{"x":"2"},"target":"y"})");
  EXPECT_EQ(zu::json_write(req.context_inputs), R"({"x":{"value":2,"unit":""}})");
}

// ---------------------------------------------------------------------------------------------
// Reading responses

CapabilityForm response_form() {
  // The values here match context_inputs below: x is 58 and h is the integer 3.
  CapabilityForm form;
  form.capability_id = "cap";
  form.rows = {row("x", "58"), row("h", "3", "1", "1", "integer")};
  return form;
}

// Two outputs with labels; h is also an input row, whose label takes precedence over "meaning from
// the record".
kestov::CapData cap_with_outputs() {
  kestov::CapData cap;
  cap.name = "Cap";
  cap.outputs = {{"forecast", "the forecast", ""}, {"h", "meaning from the record", ""}};
  return cap;
}

JsonValue context_inputs() {
  return zu::json_parse(R"({"x":{"value":58,"unit":""},"h":{"value":3,"unit":""}})").value();
}

// A response that is not a complete JSON object gives INTERNAL_ERROR with no message; a non-string
// outcome also gives INTERNAL_ERROR but keeps a string message; a non-string message becomes
// empty; the lower-case "solved" is kept as the outcome but does not count as solved.
TEST(ReadResponse, UnsolvedOrUnreadableResponsesHaveNoRows) {
  struct Row {
    const char* response;
    const char* outcome;
    const char* message;
  };
  const Row rows[] = {
      {R"({"outcome":"INVALID_INPUT","message":"x must be a finite number","value":null,"unit":null,"name":"N","assumptions":["a"]})",
       "INVALID_INPUT", "x must be a finite number"},
      {R"({"outcome":"SOLVED")", "INTERNAL_ERROR", ""},  // ends early
      {"", "INTERNAL_ERROR", ""},
      {R"(["SOLVED"])", "INTERNAL_ERROR", ""},
      {R"({"outcome":7,"message":"m"})", "INTERNAL_ERROR", "m"},
      {R"({"outcome":"solved","message":3})", "solved", ""},
  };
  // This template could be filled from input x alone, so an absent explanation shows that unsolved
  // views skip explanations altogether.
  kestov::Explain explain{"always {in:x}", std::nullopt};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.response);
    const kestov::ResultView view =
        kestov::read_response(r.response, response_form(), nullptr, &explain, context_inputs());
    EXPECT_EQ(view.outcome, r.outcome);
    EXPECT_EQ(view.message, r.message);
    EXPECT_FALSE(view.solved);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.procedure_line, "");
    EXPECT_TRUE(view.assumptions.empty());
    EXPECT_FALSE(view.explanation.has_value());
  }
}

// Each element of "values" gives one row, in order, from [name, value, unit]; the malformed
// elements still give rows.
TEST(ReadResponse, SolvedValuesBecomeRows) {
  const std::string response =
      R"({"outcome":"SOLVED","message":"","value":52.744000000000007,"unit":"",)"
      R"("values":[["forecast",52.744000000000007,"1"],["h",3,""],["flag",true,""],)"
      R"(["lower",null,""],["note","two words",""],["xs",[1,2.5],"m"],["obj",{"a":null},""],)"
      R"([7,1],"not a list"],)"
      R"j("phrase":"p","assumptions":["|phi| < 1",3,"known"],"name":"AR(1)","equation":"mu + phi^h"})j";
  const kestov::CapData cap = cap_with_outputs();
  const kestov::ResultView view =
      kestov::read_response(response, response_form(), &cap, nullptr, context_inputs());
  // The assumption 3 is not a string and is dropped.
  EXPECT_EQ(view.outcome, "SOLVED");
  EXPECT_TRUE(view.solved);
  // Name and equation differ, so they are joined as "name: equation".
  EXPECT_EQ(view.procedure_line, "AR(1): mu + phi^h");
  EXPECT_EQ(view.assumptions, (std::vector<std::string>{"|phi| < 1", "known"}));
  EXPECT_FALSE(view.explanation.has_value());  // no templates given

  struct Row {
    const char* name;
    const char* label;
    const char* text;
    const char* full_text;
    const char* unit;
  };
  const Row rows[] = {
      {"forecast", "the forecast", "52.744", "52.744000000000007", ""},  // unit "1" shows empty
      {"h", "label of h", "3", "3", ""},  // an input row's label comes before the record's
      {"flag", "", "true", "true", ""},
      {"lower", "", "none", "null", ""},
      {"note", "", "two words", "two words", ""},
      {"xs", "", "[1, 2.5]", "[1,2.5]", "m"},
      {"obj", "", R"({"a":null})", R"({"a":null})", ""},
  };
  // The nine elements of "values" give nine rows: the seven named ones and the two malformed ones
  // at the end.
  ASSERT_EQ(view.rows.size(), std::size(rows) + 2);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(view.rows[i].name, rows[i].name);
    EXPECT_EQ(view.rows[i].label, rows[i].label);
    EXPECT_EQ(view.rows[i].text, rows[i].text);
    EXPECT_EQ(view.rows[i].full_text, rows[i].full_text);
    EXPECT_EQ(view.rows[i].unit, rows[i].unit);
  }
  // [7, 1]: a list without a string name still gives its value.
  EXPECT_EQ(view.rows[7].name, "");
  EXPECT_EQ(view.rows[7].text, "1");
  // An element that is not a list gives an empty, valueless row.
  EXPECT_EQ(view.rows[8].name, "");
  EXPECT_EQ(view.rows[8].text, "none");
  EXPECT_EQ(view.rows[8].full_text, "null");
}

// With no usable values list, the primary value makes a single row whose name comes from the
// response's target, else the form's target, else "value"; a unit of "1" or null shows empty.
TEST(ReadResponse, PrimaryValueWithoutValuesList) {
  struct Row {
    const char* response;
    std::optional<std::string> form_target;
    const char* name;
    const char* unit;
  };
  const Row rows[] = {
      {R"({"outcome":"SOLVED","message":"","value":2.5,"unit":"m","target":"y"})", "z", "y", "m"},
      {R"({"outcome":"SOLVED","message":"","value":2.5,"unit":null,"values":[]})", "z", "z", ""},
      {R"({"outcome":"SOLVED","message":"","value":2.5,"unit":"1"})", std::nullopt, "value", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.response);
    CapabilityForm form = response_form();
    form.target = r.form_target;
    const kestov::ResultView view =
        kestov::read_response(r.response, form, nullptr, nullptr, context_inputs());
    // In the second case an empty values list does not stop the primary row from being made.
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].name, r.name);
    EXPECT_EQ(view.rows[0].text, "2.5");
    EXPECT_EQ(view.rows[0].unit, r.unit);
  }
}

// A solved response with a null value and no values list has no rows but keeps its line, its
// assumptions and an explanation built from input x.
TEST(ReadResponse, SolvedWithoutOutputsKeepsLineAndAssumptions) {
  const kestov::Explain explain{"x was {in:x}", std::nullopt};
  const kestov::ResultView view = kestov::read_response(
      R"({"outcome":"SOLVED","message":"","value":null,"unit":null,"assumptions":["a"],"name":"Same","equation":"Same"})",
      response_form(), nullptr, &explain, context_inputs());
  EXPECT_TRUE(view.solved);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(view.procedure_line, "Same");  // equal name and equation show once
  EXPECT_EQ(view.assumptions, (std::vector<std::string>{"a"}));
  EXPECT_EQ(view.explanation, "x was 58");
}

// The short template is used unless it is empty or refers to a null output or an absent input;
// then the standard one is tried, and when both fail there is no explanation; {val:} reads an
// output or an input, as h here and forecast in the third case show.
TEST(ReadResponse, ExplanationShortElseStandard) {
  const std::string response =
      R"({"outcome":"SOLVED","message":"","value":1.5,"unit":"","values":[["forecast",1.5,"1"],["lower",null,""]],"name":"N"})";
  struct Row {
    std::optional<std::string> short_text;
    std::optional<std::string> standard;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {"{out:forecast} after {val:h} steps", "standard", "1.5 after 3 steps"},
      {"needs {out:lower}", "from {in:x}: {out:forecast}", "from 58: 1.5"},  // null output
      {"needs {in:sigma2}", "standard {val:forecast}", "standard 1.5"},       // absent input
      {"", "standard", "standard"},                                          // empty is skipped
      {std::nullopt, "standard", "standard"},
      {"needs {out:lower}", "needs {in:sigma2}", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.short_text.value_or("(none)"));
    const kestov::Explain explain{r.short_text, r.standard};
    const kestov::ResultView view =
        kestov::read_response(response, response_form(), nullptr, &explain, context_inputs());
    EXPECT_EQ(view.explanation, r.expected);
  }
}

}  // namespace
