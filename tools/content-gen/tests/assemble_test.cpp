// The content generator on small sources: what it writes for a capability with and without
// content, the compact math notation, and the message it stops with for each kind of fault.
#include "assemble.h"

#include <gtest/gtest.h>

#include <string>

#include "math_tree.h"

namespace content_gen {
namespace {

using zu::JsonValue;

// Malformed test JSON is flagged, but a default JsonValue is returned so that the test run carries
// on.
JsonValue parse(const std::string& text) {
  zu::JsonParseResult r = zu::json_parse(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? std::move(r).value() : JsonValue();
}

// Topic "T" lists "fc" then "bare", and this order fixes the order of procedures and catalogue
// capabilities. The expected records show every input and output with kind "number". Its one form
// stays in model.json because it is OUT_OF_SCOPE.
const char* kModel = R"({"id": "m", "dist": "m-dist", "display": "M", "version": "1.0", "field": "F",
  "summary": "S", "topics": [{"name": "T", "caps": ["fc", "bare"]}],
  "kinds": {"number": {"dim": [], "unit": "1"}}, "relations": [], "labels": {}, "skipped": [],
  "terms": {}, "forms": [{"q": "Convert 3 feet to metres.", "outcome": "OUT_OF_SCOPE"}]})";

// A capability with every kind of content; rows below replace one member of it.
const char* kFull = R"({"key": "fc", "topic": "T", "name": "Forecast", "method": "m", "primary": "f",
  "assumptions": ["a"],
  "inputs": [{"symbol": "x", "type": "vector", "min_length": 2, "meaning": "series"},
             {"symbol": "r", "type": "choice", "choices": ["c", "n"], "required": false, "meaning": "terms"},
             {"symbol": "h", "type": "integer", "required": false, "min": 1, "meaning": "horizon"}],
  "outputs": [{"symbol": "f", "meaning": "forecast"}, {"symbol": "s", "meaning": "spread"}],
  "templates": ["t"], "questions": ["q"],
  "record": {"purpose": "p", "eq": [["f", 0], ["t", 2]], "math": ["i:f", "o:=", ["^", "i:x", ["n:2"]]],
             "conditions": ["c1", "c2"], "cond_math": [["n:1", "o:<", "i:h"], null],
             "question": "Forecast 1, 2, 3 two steps ahead.", "example": {"x": "1, 2, 3", "r": "n"}},
  "explain": {"short": "The forecast is {out:f} for {val:h}.", "standard": "From {in:x}: {out:s}."},
  "forms": [{"q": "Forecast [1, 2, 3] 4 steps ahead.", "outcome": "SOLVED", "inputs": {"x": "[1, 2, 3]", "h": 4},
             "checks": [{"q": "Forecast [1, 2, 3] 5 steps ahead.", "inputs": {"h": 5}}]},
            {"q": "Forecast 4 steps ahead.", "outcome": "NEEDS_INPUT"}]})";

// Has no record, explain or forms. It shows what a capability without content produces: a record
// of only name and kind, an empty explain entry and "solve('bare')".
const char* kBare = R"({"key": "bare", "topic": "T", "name": "Bare", "method": "m", "primary": "y",
  "assumptions": [], "inputs": [{"symbol": "x", "type": "number", "meaning": "x"}],
  "outputs": [{"symbol": "y", "meaning": "y"}]})";

// The sources with `member` (a "key": value text) spliced into the end of the full capability,
// where it replaces the member of the same name when read by key.
Sources sources_with(const std::string& full_member = "", const std::string& model = kModel) {
  // Rebuilt on every call, so each case mutates its own copy.
  Sources s;
  s.model = parse(model);
  // One other model whose capabilities are [id, title, kind] triples, the shape the "pair" case
  // breaks.
  s.others = parse(R"([{"id": "o", "display": "O", "field": "F", "summary": "S", "version": "2",
                        "topics": [{"name": "A", "caps": [["a", "Alpha", "formula"]]}]}])");
  std::string full = kFull;
  if (!full_member.empty()) {
    // Drop the existing member of that name, so the source holds it once.
    JsonValue doc = parse(full);
    JsonValue extra = parse("{" + full_member + "}");
    zu::JsonObject kept;
    for (zu::JsonMember& m : doc.members())
      if (!extra.find_first(m.key)) kept.push_back(std::move(m));
    for (zu::JsonMember& m : extra.members()) kept.push_back(std::move(m));
    s.caps["fc"] = JsonValue::object(std::move(kept));
  } else {
    s.caps["fc"] = parse(full);
  }
  // Always present, so that both capabilities listed by topic "T" have files.
  s.caps["bare"] = parse(kBare);
  return s;
}

// Holds the parsed outputs, so documents are compared as JSON values rather than as text.
struct Docs {
  JsonValue distribution, record, catalogue;
};

// On failure the message is logged and empty documents are returned.
Docs assemble_ok(const Sources& s) {
  zu::OrMessage<Documents> d = assemble(s);
  EXPECT_TRUE(d.ok()) << (d.ok() ? "" : d.message());
  if (!d.ok()) return {};
  return {parse(d->distribution), parse(d->model_record), parse(d->catalogue)};
}

// In the expected record, inputs gain their kind and default to required true. Outputs get expr
// null. The structured example comes from record.example: "1, 2, 3" for a vector is written as [1,
// 2, 3], the choice "n" is quoted, and h, absent from the example, is left out.
TEST(ContentGen, ProcedureRecordOfTheDistribution) {
  Docs d = assemble_ok(sources_with());
  const JsonValue& procs = *d.distribution.find_first("procedures");
  ASSERT_EQ(procs.items().size(), 2u);
  EXPECT_EQ(procs.items()[0], parse(R"j({"key": "fc", "name": "Forecast", "topic": "T", "method": "m",
    "primary": "f",
    "inputs": [{"symbol": "x", "kind": "number", "meaning": "series", "type": "vector", "required": true, "min_length": 2},
               {"symbol": "r", "kind": "number", "meaning": "terms", "type": "choice", "required": false, "choices": ["c", "n"]},
               {"symbol": "h", "kind": "number", "meaning": "horizon", "type": "integer", "required": false, "min": 1}],
    "outputs": [{"symbol": "f", "kind": "number", "meaning": "forecast", "expr": null},
                {"symbol": "s", "kind": "number", "meaning": "spread", "expr": null}],
    "conditions": [], "equations": [], "assumptions": ["a"],
    "structured_example": "solve('fc', x=[1, 2, 3], r='n')", "native": true, "keywords": [],
    "templates": ["t"], "questions": ["q"]})j"));
  EXPECT_EQ(*procs.items()[1].find_first("structured_example"), JsonValue::string("solve('bare')"));
}

// Only the SOLVED form gains "key". Its check inherits x from the question and overrides only h (4
// becomes 5). The model's own form comes after the capability's forms.
TEST(ContentGen, FormsTakeTheirKeyAndChecksTheUnchangedValues) {
  Docs d = assemble_ok(sources_with());
  EXPECT_EQ(*d.distribution.find_first("forms"), parse(R"([
    {"q": "Forecast [1, 2, 3] 4 steps ahead.", "outcome": "SOLVED", "key": "fc",
     "inputs": {"x": "[1, 2, 3]", "h": 4},
     "checks": [{"q": "Forecast [1, 2, 3] 5 steps ahead.", "inputs": {"x": "[1, 2, 3]", "h": 5}}]},
    {"q": "Forecast 4 steps ahead.", "outcome": "NEEDS_INPUT"},
    {"q": "Convert 3 feet to metres.", "outcome": "OUT_OF_SCOPE"}])"));
}

// math is expanded, so the exponent list ["n:2"] becomes a group. cond_math keeps null entries.
// Outputs get an empty unit, and each example value becomes a [value, ""] pair.
TEST(ContentGen, ModelRecordWithAndWithoutContent) {
  Docs d = assemble_ok(sources_with());
  const JsonValue& caps = *d.record.find_first("caps");
  EXPECT_EQ(*caps.find_first("fc"), parse(R"({"name": "Forecast", "kind": "procedure", "purpose": "p",
    "eq": [["f", 0], ["t", 2]],
    "math": ["g", [["i", "f"], ["o", "="], ["^", ["i", "x"], ["g", [["n", "2"]]]]]],
    "conditions": ["c1", "c2"], "cond_math": [["g", [["n", "1"], ["o", "<"], ["i", "h"]]], null],
    "outputs": [{"symbol": "f", "meaning": "forecast", "unit": ""}, {"symbol": "s", "meaning": "spread", "unit": ""}],
    "question": "Forecast 1, 2, 3 two steps ahead.",
    "example": {"x": ["1, 2, 3", ""], "r": ["n", ""]}})"));
  // The capability without content still appears in explain, as an empty object.
  EXPECT_EQ(*caps.find_first("bare"), parse(R"({"name": "Bare", "kind": "procedure"})"));
  EXPECT_EQ(*d.record.find_first("explain"), parse(R"({"fc": {"short": "The forecast is {out:f} for {val:h}.",
    "standard": "From {in:x}: {out:s}."}, "bare": {}})"));
}

// The model's own entry comes first, built from model.json with each capability as [key, name,
// "procedure"]. The other models follow. The record's topics equal that entry's topics.
TEST(ContentGen, CatalogueStartsWithTheModelsOwnEntry) {
  Docs d = assemble_ok(sources_with());
  ASSERT_EQ(d.catalogue.items().size(), 2u);
  EXPECT_EQ(d.catalogue.items()[0], parse(R"({"id": "m", "display": "M", "field": "F", "summary": "S",
    "version": "1.0", "topics": [{"name": "T", "caps": [["fc", "Forecast", "procedure"], ["bare", "Bare", "procedure"]]}]})"));
  EXPECT_EQ(*d.catalogue.items()[1].find_first("id"), JsonValue::string("o"));
  EXPECT_EQ(*d.record.find_first("topics"), *d.catalogue.items()[0].find_first("topics"));
}

TEST(ContentGen, MathShortFormsExpand) {
  struct Case {
    const char* compact;
    const char* full;
  };
  // These cases cover the rule that a short leaf splits at its first colon, the fact that an empty
  // list is an empty group, a fraction's bar flag, a null limit of "L", and a matrix whose list
  // cells, but not its rows, become groups.
  const Case cases[] = {
      {R"("i:x")", R"(["i", "x"])"},
      {R"("r:a:b")", R"(["r", "a:b"])"},
      {R"("s:0.25")", R"(["s", 0.25])"},
      {R"([])", R"(["g", []])"},
      {R"(["o:+", ["n", "1"]])", R"(["g", [["o", "+"], ["n", "1"]]])"},
      {R"(["f", ["n:1"], "i:n", 0])", R"(["f", ["g", [["n", "1"]]], ["i", "n"], 0])"},
      {R"(["L", "∑", null, ["i:p"]])", R"(["L", "∑", null, ["g", [["i", "p"]]]])"},
      {R"j(["m", [["n:1", "n:0"], [["i:a"], "n:1"]], "(", ")"])j",
       R"j(["m", [[["n", "1"], ["n", "0"]], [["g", [["i", "a"]]], ["n", "1"]]], "(", ")"])j"},
      {R"(["d", "|", "|", "i:x"])", R"(["d", "|", "|", ["i", "x"]])"},
  };
  for (const Case& c : cases) {
    JsonValue v = parse(c.compact);
    // "f" is only a file name for the messages.
    zu::OrMessage<JsonValue> r = expand_math(Node(v, "f"));
    ASSERT_TRUE(r.ok()) << c.compact << ": " << r.message();
    EXPECT_EQ(*r, parse(c.full)) << c.compact;
  }
}

TEST(ContentGen, FaultsNameTheFileThePlaceAndTheFault) {
  struct Case {
    const char* member;  // spliced into the full capability
    const char* message;
  };
  // Each member is spliced into "fc", and the whole message must match. A fault in the whole file
  // has no path. A fault of a node-tag array is reported at that array. A math member written as a
  // single short leaf fails because the equation tree must be a group. 2.0 is rejected as a count
  // because only digits are accepted.
  const Case cases[] = {
      {R"("key": "other")", R"(caps/fc.json: the key "other" differs from the file name)"},
      {R"("topic": "U")", R"(caps/fc.json: the topic "U" differs from the topic "T" that lists it)"},
      {R"("colour": "red")", R"(caps/fc.json: unknown key "colour")"},
      {R"("name": "")", R"(caps/fc.json: name: must not be empty)"},
      {R"("primary": "g")", R"(caps/fc.json: the primary output "g" is not an output)"},
      {R"("inputs": [{"symbol": "x", "type": "list", "meaning": "m"}])",
       R"(caps/fc.json: inputs[0]: type "list" is none of number, integer, vector, choice)"},
      {R"("inputs": [{"symbol": "x", "type": "vector", "min_length": 2.0, "meaning": "m"}])",
       R"(caps/fc.json: inputs[0].min_length: expected a count (digits only))"},
      {R"("inputs": [{"symbol": "x", "type": "number", "min": "0", "meaning": "m"}])",
       R"(caps/fc.json: inputs[0].min: expected a number)"},
      {R"("inputs": [{"symbol": "x", "type": "vector", "min": 0, "meaning": "m"}])",
       R"(caps/fc.json: inputs[0].min: only number and integer inputs have bounds)"},
      {R"("inputs": [{"symbol": "r", "type": "choice", "meaning": "m"}])",
       R"(caps/fc.json: inputs[0]: a choice input needs its "choices")"},
      {R"("inputs": [{"symbol": "x", "type": "number", "required": false, "meaning": "m"},
                     {"symbol": "h", "type": "number", "meaning": "m"}])",
       R"(caps/fc.json: inputs[1]: the required input "h" follows an optional one)"},
      {R"("inputs": [{"symbol": "x", "type": "number", "meaning": "m"}, {"symbol": "x", "type": "number", "meaning": "m"}])",
       R"(caps/fc.json: inputs[1]: the input "x" is declared twice)"},
      {R"("outputs": [{"symbol": "f", "meaning": "m"}, {"symbol": "2s", "meaning": "m"}])",
       R"(caps/fc.json: outputs[1]: "2s" is not a symbol (letters, digits and _))"},
      {R"("record": {"purpose": "p", "eq": [["f", 3]], "math": [], "conditions": ["c"], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record.eq[0]: the style is 0 (normal), 1 (superscript) or 2 (subscript))"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": ["i:x", ["^", "i:x"]], "conditions": ["c"], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record.math[1]: the node "^" takes 2 arguments, not 1)"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": ["x"], "conditions": ["c"], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record.math: unknown node tag "x")"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": ["q:x"], "conditions": ["c"], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record.math[0]: "q:x": no leaf node has the tag "q")"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": "i:x", "conditions": ["c"], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record.math: the equation tree is a group)"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": [], "conditions": ["c", "d"], "cond_math": [null], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record.cond_math: needs one entry (a tree or null) per condition)"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": [], "conditions": [], "question": "q", "example": {"x": "1"}})",
       R"(caps/fc.json: record: a capability has 1 to 4 conditions)"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": [], "conditions": ["c"], "question": "q", "example": {"r": "n"}})",
       R"(caps/fc.json: record.example: the required input "x" is missing)"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": [], "conditions": ["c"], "question": "q", "example": {"x": "1", "z": "2"}})",
       R"(caps/fc.json: record.example.z: "z" is not an input of the capability)"},
      {R"("record": {"purpose": "p", "eq": [["f", 0]], "math": [], "conditions": ["c"], "question": "q", "example": {"x": "1", "r": "ct"}})",
       R"(caps/fc.json: record.example.r: "ct" is not one of the choices)"},
      {R"("explain": {"short": "{out:x}", "standard": "s"})", R"(caps/fc.json: explain.short: {out:x} names no output)"},
      {R"("explain": {"short": "s"})", R"(caps/fc.json: explain: missing key "standard")"},
      {R"("forms": [{"q": "q", "outcome": "SOLVED", "inputs": {"y": 1}}])",
       R"(caps/fc.json: forms[0].inputs.y: "y" is not an input of the capability)"},
      {R"("forms": [{"q": "q", "outcome": "SOLVED", "inputs": {"h": 1}, "checks": [{"q": "q2", "inputs": {"h": 1}}]}])",
       R"(caps/fc.json: forms[0].checks[0]: a check changes one of the question's values)"},
      {R"("forms": [{"q": "q", "outcome": "SOLVED", "inputs": {"h": 1}, "checks": [{"q": "q2", "inputs": {"x": "[1]"}}]}])",
       R"(caps/fc.json: forms[0].checks[0].inputs.x: "x" is not a value of the question)"},
      {R"("forms": [{"q": "q", "outcome": "NEEDS_INPUT", "inputs": {"h": 1}}])", R"(caps/fc.json: forms[0]: unknown key "inputs")"},
      {R"("forms": [{"q": "q", "outcome": "SOLVED_IT"}])",
       R"(caps/fc.json: forms[0]: outcome "SOLVED_IT" is none of SOLVED, INVALID_INPUT, NEEDS_INPUT, OUT_OF_SCOPE)"},
  };
  for (const Case& c : cases) {
    zu::OrMessage<Documents> d = assemble(sources_with(c.member));
    ASSERT_FALSE(d.ok()) << c.member;
    EXPECT_EQ(d.message(), c.message) << c.member;
  }
}

// These faults lie outside a capability's members: a file no topic lists, a listed capability
// without a file, catalogue entries, and model.json itself.
TEST(ContentGen, FaultsOfTheModelAndItsFiles) {
  Sources unlisted = sources_with();
  unlisted.caps["stray"] = parse(kBare);
  Sources missing = sources_with();
  missing.caps.erase("bare");
  Sources clash = sources_with();
  // The model's id is "m", yet another model using "time_series" is expected to fail as used
  // twice.
  clash.others = parse(R"([{"id": "time_series", "display": "O", "field": "F", "summary": "S", "version": "2", "topics": []}])");
  Sources pair = sources_with();
  pair.others = parse(R"([{"id": "o", "display": "O", "field": "F", "summary": "S", "version": "2",
                           "topics": [{"name": "A", "caps": [["a", "Alpha"]]}]}])");
  std::string twice = kModel;
  // Replaces the 7 characters "bare"] so that topic "T" lists "fc" a second time.
  twice.replace(twice.find(R"("bare"])"), 7, R"("bare", "fc"])");
  std::string solved = kModel;
  // Replaces all 12 characters of OUT_OF_SCOPE, turning model.json's form into an answered one,
  // which must live in a capability file.
  solved.replace(solved.find("OUT_OF_SCOPE"), 12, "SOLVED");

  const std::pair<Sources, std::string> cases[] = {
      {unlisted, R"(caps/stray.json: no topic of model.json lists "stray")"},
      {missing, R"(model.json: the capability "bare" has no file caps/bare.json)"},
      {clash, R"(catalogue_others.json[0]: the model id "time_series" is used twice)"},
      {pair, R"(catalogue_others.json[0].topics[0].caps[0]: a capability is [id, title, kind])"},
      {sources_with("", twice), R"(model.json: topics[0]: the capability "fc" is listed twice)"},
      {sources_with("", solved), R"(model.json: forms[0]: an answered question belongs in its capability's file)"},
  };
  for (const auto& [s, message] : cases) {
    zu::OrMessage<Documents> d = assemble(s);
    ASSERT_FALSE(d.ok()) << message;
    EXPECT_EQ(d.message(), message);
  }
}

}  // namespace
}  // namespace content_gen
