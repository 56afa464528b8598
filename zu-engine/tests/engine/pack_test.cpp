// Loading distribution documents into a model pack: the faults that end a load, the lenient
// reading of every field, and a one-procedure time-series distribution.
#include "engine/pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "json/value.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

// What the expression reader says about the node written as `json`.
std::string node_message(const std::string& json) {
  // Takes the expected message from the expression reader itself, so the fault tables need not
  // spell out its wording. If the JSON fails to parse, a default JsonValue is passed instead.
  JsonParseResult parsed = json_parse(json);
  EXPECT_TRUE(parsed.ok()) << json;
  OrMessage<ExprNode> node = read_expr_node(parsed.ok() ? parsed.value() : JsonValue());
  EXPECT_FALSE(node.ok()) << json;
  return node.ok() ? std::string() : node.message();
}

// Returns an empty pack on failure, so the rest of the test can go on after the recorded failure.
ModelPack load_ok(const std::string& text) {
  OrMessage<ModelPack> r = load_pack(text);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message()) << "\n" << text;
  return r.ok() ? std::move(r).value() : ModelPack();
}

// A document with no kinds or relations and one procedure holding `proc_body`.
ModelPack load_procedure(const std::string& proc_body) {
  // Wraps proc_body in braces inside the procedures list and expects exactly one procedure back.
  ModelPack pack =
      load_ok(R"({"kinds": {}, "relations": [], "procedures": [{)" + proc_body + "}]}");
  EXPECT_EQ(pack.procedures.size(), 1u);
  return pack;
}

// A document with one relation whose members are `rel_body` plus the required lists.
ModelPack load_relation(const std::string& rel_body) {
  // residual_terms and residual_bounded come first, so rel_body can still replace them.
  ModelPack pack = load_ok(R"({"kinds": {}, "relations": [{"residual_terms": [],
      "residual_bounded": [], )" + rel_body + "}]}");
  EXPECT_EQ(pack.relations.size(), 1u);
  return pack;
}

// ---------------------------------------------------------------------------------------------
// Faults

// A relation with everything required, into which a row splices one more member (which, coming
// last, replaces a member of the same name).
std::string relation_doc(const std::string& extra) {
  // The base document is valid: order ["R"] names the one symbol R, whose form has empty term
  // lists. Each row adds a member after these, and the later duplicate wins.
  return R"({"kinds": {}, "relations": [{"key": "ohm", "order": ["R"],
      "symbols": {"R": {"kind": "resistance"}},
      "forms": {"R": [{"form": {"s": "R"}, "terms": [], "bounded_terms": []}]},
      "residual_terms": [], "residual_bounded": [])" +
         extra + "}]}";
}

// Each procedure gets the key "p"; the body is spliced in after it.
std::string procedure_doc(const std::string& body) {
  return R"({"kinds": {}, "relations": [], "procedures": [{"key": "p", )" + body + "}]}";
}

struct FaultCase {
  const char* what;
  std::string doc;
  std::string message;
};

// ASSERT_FALSE returns from this helper, so a case that loads successfully stops the remaining
// cases in the same table.
void expect_faults(std::span<const FaultCase> cases) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    OrMessage<ModelPack> r = load_pack(c.doc);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), c.message);
  }
}

TEST(LoadPack, EachFaultEndsTheLoadWithItsMessage) {
  // A document that is not an object and a relation that is not an object are reported as missing
  // kinds and missing symbols. A default value given as a string is read as a float, and the float
  // reader's message passes through unchanged. A boolean or absent default value gives "<relation
  // key>: bad default".
  const FaultCase cases[] = {
      {"no kinds", R"({"relations": []})", "no kinds"},
      {"kinds not an object", R"({"kinds": [], "relations": []})", "no kinds"},
      {"document not an object", "[1, 2]", "no kinds"},
      {"bad dimension", R"({"kinds": {"speed": {"dim": ["1", "x"]}}, "relations": []})",
       "bad dimension of speed"},
      {"no relations", R"({"kinds": {}, "procedures": []})", "no relations"},
      {"relations not a list", R"({"kinds": {}, "relations": {}})", "no relations"},
      {"relation not an object", R"({"kinds": {}, "relations": [7]})", "no symbols"},
      {"symbols not an object", relation_doc(R"(, "symbols": [])"), "no symbols"},
      {"order names a missing symbol", relation_doc(R"(, "order": ["R", "I"])"),
       "no entry found for key"},
      {"default value not a float",
       relation_doc(R"(, "symbols": {"R": {"default": {"value": "ten"}}})"),
       "invalid float literal"},
      {"default value blank", relation_doc(R"(, "symbols": {"R": {"default": {"value": " "}}})"),
       "cannot parse float from empty string"},
      {"default value a boolean",
       relation_doc(R"(, "symbols": {"R": {"default": {"value": true}}})"), "ohm: bad default"},
      {"default value absent", relation_doc(R"(, "symbols": {"R": {"default": {"unit": "V"}}})"),
       "ohm: bad default"},
      {"no forms", relation_doc(R"(, "forms": null)"), "no forms"},
      {"form list not a list", relation_doc(R"(, "forms": {"R": {"form": {"s": "R"}}})"),
       "bad form"},
      {"form terms absent",
       relation_doc(R"(, "forms": {"R": [{"form": {"s": "R"}, "bounded_terms": []}]})"),
       "expected a list"},
      {"form bounded terms not a list",
       relation_doc(
           R"(, "forms": {"R": [{"form": {"s": "R"}, "terms": [], "bounded_terms": {}}]})"),
       "expected a list"},
      {"residual terms not a list", relation_doc(R"(, "residual_terms": 0)"), "expected a list"},
      {"residual bounded not a list", relation_doc(R"(, "residual_bounded": "x")"),
       "expected a list"},
      {"form node absent",
       relation_doc(R"(, "forms": {"R": [{"terms": [], "bounded_terms": []}]})"),
       node_message("null")},
      {"alternative form bad",
       relation_doc(R"(, "forms": {"R": [{"form": {"s": "R"}, "alt": {"zz": 1},
           "terms": [], "bounded_terms": []}]})"),
       node_message(R"({"zz": 1})")},
      {"variant bad",
       relation_doc(R"(, "forms": {"R": [{"form": {"s": "R"}, "variants": [{"s": "R"}, 3],
           "terms": [], "bounded_terms": []}]})"),
       node_message("3")},
      {"term bad",
       relation_doc(R"(, "forms": {"R": [{"form": {"s": "R"}, "terms": [[]],
           "bounded_terms": []}]})"),
       node_message("[]")},
      {"residual term bad", relation_doc(R"(, "residual_terms": [{"s": 1}])"),
       node_message(R"({"s": 1})")},
      {"output expression bad", procedure_doc(R"("outputs": [{"symbol": "y", "expr": 5}])"),
       node_message("5")},
      {"condition without difference",
       procedure_doc(R"("conditions": [{"text": "x > 0", "op": ">"}])"), node_message("null")},
      {"equation side bad",
       procedure_doc(R"("equations": [{"lhs": {"s": "y"}, "rhs": "y"}])"),
       node_message(R"("y")")},
  };
  // Every case must fail, and with exactly its own message.
  expect_faults(cases);
}

TEST(LoadPack, TextThatIsNotOneJsonValueGivesTheReadersFaultWithItsPlace) {
  // The cases are an empty text, an unclosed object, trailing text after a valid document, and a
  // fault on the second line. Each one must give exactly the JSON parser's message, including its
  // place.
  for (const char* text : {"", "{", R"({"kinds": {}, "relations": []} x)", "{\n  \"kinds\": }"}) {
    SCOPED_TRACE(text);
    OrMessage<ModelPack> r = load_pack(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), json_parse(text).error().message());
    EXPECT_NE(r.message().find(" at line "), std::string::npos) << r.message();
  }
}

// With several faults in one document the first one met in reading order is reported.
TEST(LoadPack, ReportsTheFirstFaultInReadingOrder) {
  // Each fragment is valid on its own except for one bad node, so only reading order decides which
  // fault is reported.
  const std::string bad_output = R"("outputs": [{"expr": 5}])";
  const std::string bad_condition = R"("conditions": [{"diff": {"zz": 1}}])";
  const std::string bad_equation = R"("equations": [{"lhs": [], "rhs": {"s": "y"}}])";
  // These messages must differ, or the ordering cases below could not show which fault was met
  // first.
  ASSERT_NE(node_message("5"), node_message(R"({"zz": 1})"));
  ASSERT_NE(node_message(R"({"zz": 1})"), node_message("[]"));
  // Kinds are read before relations, relations before procedures, symbols before forms, and within
  // a procedure outputs before conditions before equations, with lhs before rhs. This holds
  // whatever order the members appear in the text.
  const FaultCase cases[] = {
      {"a bad kind before missing relations", R"({"kinds": {"k": {"dim": ["?"]}}})",
       "bad dimension of k"},
      {"a relation fault before a procedure fault",
       R"({"kinds": {}, "relations": [{"symbols": {}}], "procedures": [{"outputs": [{"expr": 5}]}]})",
       "no forms"},
      {"symbols before forms", R"({"kinds": {}, "relations": [{"forms": 1}]})", "no symbols"},
      {"output before condition", procedure_doc(bad_condition + ", " + bad_output),
       node_message("5")},
      {"condition before equation", procedure_doc(bad_equation + ", " + bad_condition),
       node_message(R"({"zz": 1})")},
      {"equation left side before right side",
       procedure_doc(R"("equations": [{"rhs": {"zz": 1}, "lhs": []}])"), node_message("[]")},
  };
  expect_faults(cases);
}

// ---------------------------------------------------------------------------------------------
// Reading rules

TEST(LoadPack, SmallestDocumentLoadsEmpty) {
  // Unknown top-level members are ignored. terms stays a null JSON value when the member is
  // absent.
  ModelPack pack = load_ok(R"({"kinds": {}, "relations": [], "skipped": [1, 2], "extra": 3})");
  EXPECT_TRUE(pack.kinds.empty());
  EXPECT_TRUE(pack.relations.empty());
  EXPECT_TRUE(pack.procedures.empty());
  EXPECT_TRUE(pack.labels.empty());
  EXPECT_TRUE(pack.forms.empty());
  EXPECT_TRUE(pack.terms.is_null());
  EXPECT_EQ(pack.model, "");
  EXPECT_EQ(pack.native, nullptr);
}

struct BoundCase {
  const char* json;  // the value of "min"
  bool present;
  double value;
  const char* text;
};

TEST(LoadPack, InputBoundsKeepValueAndText) {
  // Any number in the double range is kept, with a text form of the value: "-0" becomes "0",
  // "12.50" becomes "12.5", "1e3" becomes "1000.0", and an integer past the signed 64-bit range is
  // written in exponent form. A string, null or a number beyond the double range leaves the bound
  // absent.
  const BoundCase cases[] = {
      {"3", true, 3.0, "3"},
      {"-0", true, 0.0, "0"},
      {"0.5", true, 0.5, "0.5"},
      {"2.0", true, 2.0, "2.0"},
      {"12.50", true, 12.5, "12.5"},
      {"1e3", true, 1000.0, "1000.0"},
      {"1e-7", true, 1e-7, "1e-07"},
      {"9223372036854775808", true, 9223372036854775808.0, "9.223372036854776e+18"},
      {"1e400", false, 0, ""},
      {R"("3")", false, 0, ""},
      {"null", false, 0, ""},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.json);
    // The same reading serves both bounds.
    ModelPack pack = load_procedure(std::string(R"("inputs": [{"min": )") + c.json +
                                    R"(, "max": )" + c.json + "}]");
    const InputSpec& in = pack.procedures[0].inputs.at(0);
    // Checks min and max alike, so both bounds must read the value the same way.
    for (const std::optional<InputBound>* bound : {&in.min, &in.max}) {
      ASSERT_EQ(bound->has_value(), c.present);
      if (!c.present) continue;
      EXPECT_EQ((*bound)->value, c.value);
      EXPECT_EQ((*bound)->text, c.text);
    }
  }
}

struct LengthCase {
  const char* json;
  std::optional<std::uint64_t> count;
};

TEST(LoadPack, LengthLimitsAreUnsignedWholeNumbers) {
  // Only JSON integers from 0 to 18446744073709551615 are accepted. One more than that, a fraction
  // or exponent form, a negative number or a string leaves the limit empty.
  const LengthCase cases[] = {
      {"2", 2},
      {"0", 0},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"2.0", std::nullopt},
      {"1e1", std::nullopt},
      {"-1", std::nullopt},
      {R"("2")", std::nullopt},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.json);
    ModelPack pack = load_procedure(std::string(R"("inputs": [{"min_length": )") + c.json +
                                    R"(, "max_length": )" + c.json + "}]");
    const InputSpec& in = pack.procedures[0].inputs.at(0);
    EXPECT_EQ(in.min_length, c.count);
    EXPECT_EQ(in.max_length, c.count);
  }
}

TEST(LoadPack, InputFieldsAreReadLeniently) {
  // Only a boolean false makes an input optional; the string "no" leaves it required. choices
  // keeps only its strings. A symbol, meaning or type that is not a string reads as "". An entry
  // that is not an object still becomes a default input.
  ModelPack pack = load_procedure(R"("inputs": [
      {"symbol": "a"},
      {"symbol": "b", "required": "no"},
      {"symbol": "c", "required": false, "type": "choice", "choices": ["c", 1, "ct", null]},
      {"symbol": 4, "meaning": ["m"], "kind": "number", "type": 7},
      "not an object"])");
  const std::vector<InputSpec>& in = pack.procedures[0].inputs;
  ASSERT_EQ(in.size(), 5u);
  EXPECT_TRUE(in[0].required);
  EXPECT_TRUE(in[1].required);
  EXPECT_FALSE(in[2].required);
  EXPECT_EQ(in[2].type, "choice");
  EXPECT_EQ(in[2].choices, (Strings{"c", "ct"}));
  EXPECT_EQ(in[3].symbol, "");
  EXPECT_EQ(in[3].meaning, "");
  EXPECT_EQ(in[3].kind, "number");
  EXPECT_EQ(in[3].type, "");
  EXPECT_EQ(in[4].symbol, "");
  EXPECT_TRUE(in[4].required);
  EXPECT_FALSE(in[4].min.has_value());
}

TEST(LoadPack, ProcedureThatIsNotAnObjectLoadsEmpty) {
  // A procedure that is not an object still takes a slot, as a default procedure, so later indices
  // stay in line with the document.
  ModelPack pack = load_ok(R"({"kinds": {}, "relations": [], "procedures": [3, {"key": "k"}]})");
  ASSERT_EQ(pack.procedures.size(), 2u);
  const Procedure& p = pack.procedures[0];
  EXPECT_EQ(p.key, "");
  EXPECT_TRUE(p.inputs.empty());
  EXPECT_TRUE(p.outputs.empty());
  EXPECT_FALSE(p.native);
  EXPECT_EQ(pack.procedures[1].key, "k");
}

TEST(LoadPack, ProcedureExpressionsConditionsAndEquations) {
  // native must be a boolean; "yes" reads as false. Inputs given as a non-list read as none, and
  // assumptions keep only strings. A null or absent expr means the output has no expression, not a
  // fault.
  ModelPack pack = load_procedure(R"("native": "yes",
      "outputs": [{"symbol": "y", "expr": null}, {"symbol": "z", "expr": {"s": "x"}},
                  {"symbol": "w"}],
      "conditions": [{"text": "x > 0", "diff": {"s": "x"}, "op": ">"}],
      "equations": [{"lhs": {"s": "z"}, "rhs": {"n": 2}}],
      "inputs": "none", "assumptions": ["a", 2, "b"])");
  const Procedure& p = pack.procedures[0];
  EXPECT_FALSE(p.native);  // not a boolean: the default
  EXPECT_TRUE(p.inputs.empty());
  EXPECT_EQ(p.assumptions, (Strings{"a", "b"}));
  ASSERT_EQ(p.outputs.size(), 3u);
  EXPECT_FALSE(p.outputs[0].expr.has_value());
  ASSERT_TRUE(p.outputs[1].expr.has_value());
  EXPECT_EQ(p.outputs[1].expr->kind, ExprKind::Symbol);
  EXPECT_EQ(p.outputs[1].expr->name, "x");
  EXPECT_FALSE(p.outputs[2].expr.has_value());
  ASSERT_EQ(p.conditions.size(), 1u);
  EXPECT_EQ(p.conditions[0].text, "x > 0");
  EXPECT_EQ(p.conditions[0].op, ">");
  EXPECT_EQ(p.conditions[0].diff.name, "x");
  ASSERT_EQ(p.equations.size(), 1u);
  EXPECT_EQ(p.equations[0].lhs.name, "z");
  EXPECT_EQ(p.equations[0].rhs.kind, ExprKind::Number);
  EXPECT_EQ(p.equations[0].rhs.x, 2.0);
}

TEST(LoadPack, KindDimensionsCountOnlyStrings) {
  // Only string entries are counted, by position. In "k" the 2 is skipped, so "1/2" lands in the
  // second place, Length, as the fraction 1/2. In "nine" the eighth string is Angle, and the ninth
  // string "bad" is not read at all, so it causes no fault. For a duplicate kind the last one
  // wins. A kind that is not an object still loads, with default fields.
  ModelPack pack = load_ok(R"({"relations": [], "kinds": {
      "k": {"dim": ["1", 2, "1/2"], "unit": "kg m^0.5", "difference": true},
      "nine": {"dim": ["0", "0", "0", "0", "0", "0", "0", "-2", "bad"]},
      "twice": {"unit": "a"}, "twice": {"unit": "b"},
      "plain": 5}})");
  ASSERT_EQ(pack.kinds.size(), 4u);
  const Kind& k = pack.kinds.at("k");
  EXPECT_EQ(k.name, "k");
  EXPECT_EQ(k.unit, "kg m^0.5");
  EXPECT_TRUE(k.difference);
  units::UnitDims want;
  want[units::Dim::Mass] = {1, 1};
  want[units::Dim::Length] = {1, 2};
  EXPECT_EQ(k.dims, want);
  EXPECT_EQ(pack.kinds.at("nine").dims[units::Dim::Angle], (units::Exponent{-2, 1}));
  EXPECT_EQ(pack.kinds.at("twice").unit, "b");
  EXPECT_EQ(pack.kinds.at("plain").unit, "");
  EXPECT_FALSE(pack.kinds.at("plain").difference);
  EXPECT_EQ(pack.kinds.at("plain").dims, units::UnitDims{});
}

TEST(LoadPack, LabelsNeedListsOfTwo) {
  // An entry is kept only if it is a list of exactly two. A non-string first item reads as "". The
  // string, the one-item list and the three-item list are dropped, and for a duplicate key the
  // later one wins, which leaves a, b and f.
  ModelPack pack = load_ok(R"({"kinds": {}, "relations": [], "labels": {
      "a": ["speed", "m/s"], "b": [1, "m"], "c": ["x", "y", "z"], "d": "x", "e": ["x"],
      "f": ["old", ""], "f": ["new", ""]}})");
  EXPECT_EQ(pack.labels.size(), 3u);
  EXPECT_EQ(pack.labels.at("a"), (std::pair<std::string, std::string>("speed", "m/s")));
  EXPECT_EQ(pack.labels.at("b"), (std::pair<std::string, std::string>("", "m")));
  EXPECT_EQ(pack.labels.at("f").first, "new");
}

TEST(LoadPack, TopLevelTextsTermsAndForms) {
  // A numeric version reads as "". terms is kept as raw JSON. forms keeps every list entry,
  // including the number 2, but a forms member that is an object yields no forms.
  ModelPack pack = load_ok(R"({"kinds": {}, "relations": [], "model": "m", "version": 1,
      "distribution": "d", "terms": {"sign": ["up"]}, "forms": [{"q": "a?"}, 2]})");
  EXPECT_EQ(pack.model, "m");
  EXPECT_EQ(pack.distribution, "d");
  EXPECT_EQ(pack.version, "");
  EXPECT_EQ(json_write(pack.terms), R"({"sign":["up"]})");
  ASSERT_EQ(pack.forms.size(), 2u);
  EXPECT_EQ(json_write(pack.forms[0]), R"({"q":"a?"})");

  ModelPack other = load_ok(R"({"kinds": {}, "relations": [], "forms": {"q": 1}})");
  EXPECT_TRUE(other.forms.empty());
}

TEST(LoadPack, RelationSymbolsFollowTheOrder) {
  // Symbols are taken in the order given by "order". Non-string names there are skipped, and the
  // unlisted "U" is dropped. An empty role reads as "plain", and sign defaults to "any". A default
  // value string is trimmed before it is parsed, unless keeps only strings, and a non-string
  // assumption is absent.
  ModelPack pack = load_relation(R"("key": "ohm", "order": ["I", 3, "R"], "forms": {},
      "symbols": {
        "R": {"kind": "resistance", "role": "", "desc": "the resistance",
              "default": {"value": " 2.5 ", "unit": "ohm", "unless": ["I", 1],
                          "assumption": "a usual value"}},
        "I": {"sign": "positive", "default": {"value": 1e400, "assumption": 3}},
        "U": {"kind": "voltage"}})");
  const Relation& rel = pack.relations[0];
  ASSERT_EQ(rel.symbols.size(), 2u);
  const RelationSymbol& i = rel.symbols[0];
  EXPECT_EQ(i.name, "I");
  EXPECT_EQ(i.role, "plain");
  EXPECT_EQ(i.sign, "positive");
  ASSERT_TRUE(i.default_value.has_value());
  EXPECT_EQ(i.default_value->value, 0.0);  // a number beyond the double range reads as 0
  EXPECT_FALSE(i.default_value->assumption.has_value());
  const RelationSymbol& r = rel.symbols[1];
  EXPECT_EQ(r.name, "R");
  EXPECT_EQ(r.kind, "resistance");
  EXPECT_EQ(r.role, "plain");
  EXPECT_EQ(r.sign, "any");
  EXPECT_EQ(r.desc, "the resistance");
  ASSERT_TRUE(r.default_value.has_value());
  EXPECT_EQ(r.default_value->value, 2.5);
  EXPECT_EQ(r.default_value->unit, "ohm");
  EXPECT_EQ(r.default_value->unless, Strings{"I"});
  EXPECT_EQ(r.default_value->assumption, "a usual value");

  // With no "order" member, no symbol is taken, even though "R" is declared.
  ModelPack unordered = load_relation(R"("symbols": {"R": {}}, "forms": {})");
  EXPECT_TRUE(unordered.relations[0].symbols.empty());
}

TEST(LoadPack, RelationFieldsAndForms) {
  // excludes drops the 0. For the duplicate key "U" the later form list wins. alt and variants of
  // the wrong JSON type are left empty instead of failing, while terms and bounded_terms must be
  // lists.
  ModelPack pack = load_relation(R"("key": "ohm", "name": "Ohm's law", "equation": "U = R I",
      "lhs": "U", "symbols": {}, "requires": ["dc"], "excludes": ["ac", 0],
      "dimensions_consistent": true, "family": "circuits", "examples": ["U for R = 2"],
      "assumptions": ["linear"],
      "forms": {
        "U": [{"form": {"s": "old"}, "terms": [], "bounded_terms": []}],
        "R": [{"form": {"s": "U"}, "alt": {"s": "alt"}, "variants": [{"s": "v"}],
               "terms": [{"s": "t"}], "bounded_terms": [{"n": 1}, {"n": 2}]},
              {"form": {"s": "U2"}, "alt": 5, "variants": {"s": "v"},
               "terms": [], "bounded_terms": []}],
        "U": [{"form": {"s": "new"}, "terms": [], "bounded_terms": []}]})");
  const Relation& rel = pack.relations[0];
  EXPECT_EQ(rel.key, "ohm");
  EXPECT_EQ(rel.name, "Ohm's law");
  EXPECT_EQ(rel.equation, "U = R I");
  EXPECT_EQ(rel.lhs, "U");
  EXPECT_EQ(rel.requires_, Strings{"dc"});
  EXPECT_EQ(rel.excludes, Strings{"ac"});
  EXPECT_TRUE(rel.dimensions_consistent);
  EXPECT_EQ(rel.family, "circuits");
  EXPECT_EQ(rel.examples, Strings{"U for R = 2"});
  EXPECT_EQ(rel.assumptions, Strings{"linear"});
  EXPECT_TRUE(rel.residual_terms.empty());
  ASSERT_EQ(rel.forms.size(), 2u);
  ASSERT_EQ(rel.forms.at("U").size(), 1u);
  EXPECT_EQ(rel.forms.at("U")[0].form.name, "new");
  const std::vector<RelationForm>& r = rel.forms.at("R");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].form.name, "U");
  ASSERT_TRUE(r[0].alt.has_value());
  EXPECT_EQ(r[0].alt->name, "alt");
  ASSERT_EQ(r[0].variants.size(), 1u);
  EXPECT_EQ(r[0].terms.size(), 1u);
  EXPECT_EQ(r[0].bounded_terms.size(), 2u);
  EXPECT_FALSE(r[1].alt.has_value());  // not an object: no alternative, no fault
  EXPECT_TRUE(r[1].variants.empty());
}

// ---------------------------------------------------------------------------------------------
// A distribution in the time-series shape, holding one procedure.

const char* const kAr1Distribution = R"json({
  "distribution": "time-series-kestov", "model": "time_series", "version": "1.0.3",
  "kinds": {"number": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0"], "unit": "1",
                       "difference": false}},
  "relations": [], "skipped": [], "labels": {},
  "terms": {"context": [], "implied": [], "refine": [], "role_default_tags": [], "sign": [],
            "unsupported": [], "kind_tags": {}},
  "procedures": [{
    "key": "ar1_forecast", "name": "AR(1) forecast towards the mean",
    "method": "closed forms of the AR(1) recursion", "primary": "forecast",
    "topic": "ARIMA models", "native": true,
    "assumptions": ["|phi| < 1", "known parameters", "normal innovations for the interval"],
    "structured_example": "solve('ar1_forecast', x=58, phi=0.7, mu=50, h=3)",
    "conditions": [], "equations": [], "keywords": [],
    "templates": ["forecast {h} steps ahead of an AR(1) with mean {mu}"],
    "questions": ["Forecast 3 steps ahead for an AR(1) process with mean 50, phi = 0.7 and last value 58."],
    "inputs": [
      {"symbol": "x", "kind": "number", "meaning": "the last observed value x_n", "required": true, "type": "number"},
      {"symbol": "phi", "kind": "number", "meaning": "AR coefficient, |phi| < 1", "required": true, "type": "number"},
      {"symbol": "mu", "kind": "number", "meaning": "the process mean", "required": true, "type": "number"},
      {"symbol": "h", "kind": "number", "meaning": "forecast horizon (default 1)", "required": false, "type": "integer"},
      {"symbol": "sigma2", "kind": "number", "meaning": "innovation variance (optional, for the interval)", "required": false, "type": "number"}],
    "outputs": [
      {"symbol": "forecast", "kind": "number", "meaning": "mu + phi^h (x_n - mu)", "expr": null},
      {"symbol": "variance", "kind": "number", "meaning": "sigma^2 (1 - phi^(2h)) / (1 - phi^2)", "expr": null},
      {"symbol": "lower", "kind": "number", "meaning": "lower 95 % limit", "expr": null},
      {"symbol": "upper", "kind": "number", "meaning": "upper 95 % limit", "expr": null}]
  }],
  "forms": [{"q": "Forecast 3 steps ahead for an AR(1) process with mean 50, phi = 0.7 and last value 58.",
             "outcome": "SOLVED", "key": "ar1_forecast",
             "inputs": {"x": 58, "phi": 0.7, "mu": 50, "h": 3}, "checks": []}]
})json";

struct InputRow {
  const char* symbol;
  const char* type;
  bool required;
};

TEST(LoadPack, TimeSeriesShapedDistribution) {
  // A procedure-only document with no relations. Eight "0" exponents compare equal to the default
  // dimensions.
  ModelPack pack = load_ok(kAr1Distribution);
  EXPECT_EQ(pack.model, "time_series");
  EXPECT_EQ(pack.distribution, "time-series-kestov");
  EXPECT_EQ(pack.version, "1.0.3");
  EXPECT_TRUE(pack.relations.empty());
  EXPECT_TRUE(pack.labels.empty());
  ASSERT_EQ(pack.kinds.size(), 1u);
  const Kind& number = pack.kinds.at("number");
  EXPECT_EQ(number.unit, "1");
  EXPECT_EQ(number.dims, units::UnitDims{});
  EXPECT_FALSE(number.difference);
  ASSERT_EQ(pack.forms.size(), 1u);
  ASSERT_TRUE(pack.terms.is_object());
  // All seven terms members are kept, including the empty lists.
  EXPECT_EQ(pack.terms.members().size(), 7u);

  ASSERT_EQ(pack.procedures.size(), 1u);
  const Procedure& p = pack.procedures[0];
  EXPECT_EQ(p.key, "ar1_forecast");
  EXPECT_EQ(p.name, "AR(1) forecast towards the mean");
  EXPECT_EQ(p.method, "closed forms of the AR(1) recursion");
  EXPECT_EQ(p.primary, "forecast");
  EXPECT_EQ(p.topic, "ARIMA models");
  EXPECT_TRUE(p.native);
  EXPECT_EQ(p.assumptions.size(), 3u);
  EXPECT_EQ(p.structured_example, "solve('ar1_forecast', x=58, phi=0.7, mu=50, h=3)");
  EXPECT_EQ(p.templates.size(), 1u);
  EXPECT_EQ(p.questions.size(), 1u);
  EXPECT_TRUE(p.keywords.empty());
  EXPECT_TRUE(p.conditions.empty());
  EXPECT_TRUE(p.equations.empty());

  const InputRow inputs[] = {{"x", "number", true},
                             {"phi", "number", true},
                             {"mu", "number", true},
                             {"h", "integer", false},
                             {"sigma2", "number", false}};
  ASSERT_EQ(p.inputs.size(), std::size(inputs));
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    SCOPED_TRACE(inputs[i].symbol);
    EXPECT_EQ(p.inputs[i].symbol, inputs[i].symbol);
    EXPECT_EQ(p.inputs[i].type, inputs[i].type);
    EXPECT_EQ(p.inputs[i].required, inputs[i].required);
    EXPECT_EQ(p.inputs[i].kind, "number");
  }
  EXPECT_EQ(p.inputs[4].meaning, "innovation variance (optional, for the interval)");

  const char* const outputs[] = {"forecast", "variance", "lower", "upper"};
  ASSERT_EQ(p.outputs.size(), std::size(outputs));
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    EXPECT_EQ(p.outputs[i].symbol, outputs[i]);
    EXPECT_EQ(p.outputs[i].kind, "number");
    EXPECT_FALSE(p.outputs[i].expr.has_value());
  }
  EXPECT_EQ(p.outputs[0].meaning, "mu + phi^h (x_n - mu)");
}

TEST(FindProcedure, MatchesTheKeyExactlyAndTakesTheFirst) {
  ModelPack pack = load_ok(kAr1Distribution);
  // The pointer refers to the element inside the vector, so it stays valid only while
  // pack.procedures is not changed.
  const Procedure* found = find_procedure(pack.procedures, "ar1_forecast");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, &pack.procedures[0]);
  // The match is exact: case-sensitive, with no trimming and no prefix matching.
  for (const char* key : {"AR1_FORECAST", " ar1_forecast", "ar1_forecast ", "ar1", ""}) {
    EXPECT_EQ(find_procedure(pack.procedures, key), nullptr) << key;
  }

  ModelPack twice = load_ok(R"({"kinds": {}, "relations": [], "procedures": [
      {"key": "k", "name": "first"}, {"key": "k", "name": "second"}]})");
  ASSERT_NE(find_procedure(twice.procedures, "k"), nullptr);
  // When keys repeat, the earliest procedure in the list is returned.
  EXPECT_EQ(find_procedure(twice.procedures, "k")->name, "first");
}

TEST(JsonReaders, StringAndStringListOfAnyValue) {
  // json_string gives "" for a non-string member, for a missing member and for a document that is
  // not an object. json_string_list keeps only string items and gives an empty list when the
  // member is not a list.
  const JsonValue doc = json_parse(R"({"s": "text", "n": 5, "l": ["a", 1, "b", []]})").value();
  EXPECT_EQ(json_string(doc, "s"), "text");
  EXPECT_EQ(json_string(doc, "n"), "");
  EXPECT_EQ(json_string(doc, "missing"), "");
  EXPECT_EQ(json_string(JsonValue::string("s"), "s"), "");
  EXPECT_EQ(json_string_list(doc, "l"), (Strings{"a", "b"}));
  EXPECT_TRUE(json_string_list(doc, "s").empty());

  // read_term_list fails with "expected a list" for null and for an object, which matches the form
  // and residual faults above.
  EXPECT_EQ(read_term_list(JsonValue()).message(), "expected a list");
  EXPECT_EQ(read_term_list(JsonValue::object()).message(), "expected a list");
  OrMessage<std::vector<ExprNode>> terms = read_term_list(json_parse(R"([{"s": "a"}])").value());
  ASSERT_TRUE(terms.ok());
  EXPECT_EQ(terms->size(), 1u);
}

}  // namespace
}  // namespace zu
