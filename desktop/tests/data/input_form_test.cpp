// Input forms: the built-in AR(1) forecast form, and the rules of procedure and relation forms
// on a small pack built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/input_form.h"
#include "data/records.h"
#include "engine/pack.h"

namespace {

using kestov::build_input_form;
using kestov::CapabilityForm;
using kestov::InputRow;

TEST(InputForm, Ar1ForecastFromTheWorkedExample) {
  // The one-argument overload reads the built-in data; ar1_forecast belongs to model
  // "time_series", is a procedure form with no target, and never lets the user choose one.
  const std::optional<CapabilityForm> form = build_input_form("ar1_forecast");
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->capability_id, "ar1_forecast");
  EXPECT_EQ(form->model_id, "time_series");
  EXPECT_FALSE(form->target.has_value());
  EXPECT_FALSE(form->example_target.has_value());
  EXPECT_FALSE(form->target_choosable);

  struct Row {
    const char* name;
    const char* type;
    const char* value;
    bool required;
  };
  // Expected rows in form order. The value and example_value both equal the worked example's text,
  // so an input that the example leaves out (sigma2) starts empty. Only the first three inputs are
  // required.
  const Row rows[] = {
      {"x", "number", "58", true},     {"phi", "number", "0.7", true},
      {"mu", "number", "50", true},    {"h", "integer", "3", false},
      {"sigma2", "number", "", false},  // not in the worked example
  };
  // ASSERT rather than EXPECT, so the indexed loop below never reads past the end of form->rows
  // when the count differs.
  ASSERT_EQ(form->rows.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const InputRow& r = form->rows[i];
    // The same checks run for all five rows, so each failure is tagged with the row's name.
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(r.name, rows[i].name);
    EXPECT_EQ(r.input_type, rows[i].type);
    EXPECT_EQ(r.value, rows[i].value);
    EXPECT_EQ(r.example_value, rows[i].value);
    // Every input here is of a kind whose unit is "1", so kind_unit, unit and example_unit agree.
    // The procedure test below shows unit taking the example's own unit instead.
    EXPECT_EQ(r.kind_unit, "1");
    EXPECT_EQ(r.unit, "1");  // the example gives no unit: the kind's unit stands in
    EXPECT_EQ(r.example_unit, "1");
    EXPECT_EQ(r.required, rows[i].required);
    EXPECT_FALSE(r.label.empty());
    EXPECT_TRUE(r.choices.empty());
  }
  // Only the first label is pinned to its full text; the loop asks only that the others are
  // non-empty.
  EXPECT_EQ(form->rows[0].label, "the last observed value x_n (latest observation)");
}

TEST(InputForm, ChoiceInputCarriesItsChoicesInOrder) {
  // The capability has three inputs, and the third is a choice. Its choices must come back exactly
  // as c, ct, n.
  const std::optional<CapabilityForm> form = build_input_form("augmented_dickey_fuller_test");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->rows.size(), 3u);
  const InputRow& regression = form->rows[2];
  EXPECT_EQ(regression.name, "regression");
  EXPECT_EQ(regression.input_type, "choice");
  EXPECT_EQ(regression.choices, (std::vector<std::string>{"c", "ct", "n"}));
}

TEST(InputForm, UnknownCapabilityHasNoForm) {
  // Lookup is exact: an empty key, another case, a trailing blank or a model-qualified key each
  // give no form, so callers must pass the bare capability id.
  for (const char* key : {"", "AR1_forecast", "ar1_forecast ", "time_series/ar1_forecast"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(build_input_form(key).has_value());
  }
}

// A pack with a unit-carrying kind, procedures and relations, and a record with examples.
struct SmallModel {
  zu::ModelPack pack;
  kestov::ModelRecord record;

  // Built anew for each test, so a test that replaces record leaves the others untouched.
  SmallModel() {
    pack.kinds["number"] = zu::Kind{"number", "1", {}, false};
    pack.kinds["length"] = zu::Kind{"length", "m", {}, false};

    zu::Procedure p;
    p.key = "p";
    // An empty type is expected to read as "number"; the kind "length" gives the kind unit "m".
    p.inputs.push_back(zu::InputSpec{.symbol = "a", .kind = "length", .meaning = "A", .type = ""});
    // Neither the kind "mystery" nor a meaning is declared, so this row gets an empty kind_unit,
    // unit and label.
    p.inputs.push_back(zu::InputSpec{.symbol = "b", .kind = "mystery", .meaning = "", .required = false});
    p.inputs.push_back(zu::InputSpec{
        .symbol = "c", .kind = "number", .meaning = "C", .type = "choice", .choices = {"u", "v"}});
    // "d" has no example value, so its unit falls back to the kind's "m".
    p.inputs.push_back(zu::InputSpec{.symbol = "d", .kind = "length", .meaning = "D"});
    pack.procedures.push_back(p);
    // The same inputs are pushed again under "both", which also names a relation, so that one key
    // is found in both lists.
    p.key = "both";  // also a relation's key
    pack.procedures.push_back(p);

    zu::Relation r;
    r.key = "r";
    r.lhs = "y";
    r.symbols.push_back(zu::RelationSymbol{.name = "y", .kind = "length", .desc = "height"});
    // "time_constant" is not a declared kind and the description is empty, so the label comes from
    // the kind name with underscores turned to blanks.
    r.symbols.push_back(zu::RelationSymbol{.name = "t", .kind = "time_constant", .desc = ""});
    // A symbol with a default value, even an empty SymbolDefault, is expected to make its row
    // optional.
    r.symbols.push_back(zu::RelationSymbol{
        .name = "k", .kind = "number", .desc = "gain", .default_value = zu::SymbolDefault{}});
    pack.relations.push_back(r);
    r.key = "both";
    pack.relations.push_back(r);
    // A copy of "r" under another key, paired below with a record whose target names no symbol.
    r.key = "r_other_target";
    pack.relations.push_back(r);

    kestov::CapData p_cap;
    p_cap.name = "P";
    p_cap.example["a"] = {"3", "cm"};
    p_cap.example["c"] = {"v", ""};
    // The form still has exactly the procedure's four rows; an example entry for a name that is no
    // input adds nothing.
    p_cap.example["zzz"] = {"9", ""};  // names no input: ignored
    record.caps["p"] = p_cap;
    kestov::CapData r_cap;
    r_cap.name = "R";
    r_cap.target = "t";
    r_cap.example["t"] = {"2", "s"};
    record.caps["r"] = r_cap;
    // r_cap is copied again with only the target changed, so both relation records share the same
    // example for "t".
    r_cap.target = "not_a_symbol";
    record.caps["r_other_target"] = r_cap;
  }
};

TEST(InputForm, ProcedureRowsTakeUnitsTypesAndExamples) {
  SmallModel m;
  // The three-argument overload builds from the given pack and record instead of the built-in
  // data.
  const auto form = build_input_form(m.pack, m.record, "p");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->rows.size(), 4u);
  const InputRow& a = form->rows[0];
  EXPECT_EQ(a.input_type, "number");  // declared without a type
  EXPECT_EQ(a.kind_unit, "m");
  EXPECT_EQ(a.value, "3");
  EXPECT_EQ(a.unit, "cm");  // the example's unit wins over the kind's
  EXPECT_EQ(a.example_unit, "cm");
  const InputRow& b = form->rows[1];
  EXPECT_EQ(b.kind_unit, "");  // a kind the pack does not declare
  EXPECT_EQ(b.unit, "");
  EXPECT_EQ(b.label, "");
  EXPECT_FALSE(b.required);
  const InputRow& c = form->rows[2];
  EXPECT_EQ(c.input_type, "choice");
  EXPECT_EQ(c.choices, (std::vector<std::string>{"u", "v"}));
  EXPECT_EQ(c.value, "v");
  EXPECT_EQ(c.unit, "1");
  const InputRow& d = form->rows[3];
  EXPECT_EQ(d.value, "");
  EXPECT_EQ(d.unit, "m");
  EXPECT_FALSE(form->target.has_value());
  EXPECT_FALSE(form->target_choosable);
}

TEST(InputForm, CapabilityMissingFromTheRecordStillHasItsRows) {
  SmallModel m;
  m.record = kestov::ModelRecord{};  // as after an unreadable record text
  const auto form = build_input_form(m.pack, m.record, "p");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->rows.size(), 4u);
  // Without an example the value is empty and the unit falls back to the kind's unit, just as for
  // "d" above.
  EXPECT_EQ(form->rows[0].value, "");
  EXPECT_EQ(form->rows[0].unit, "m");
}

TEST(InputForm, RelationRowsAndTarget) {
  SmallModel m;
  const auto form = build_input_form(m.pack, m.record, "r");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->rows.size(), 3u);
  EXPECT_EQ(form->rows[0].label, "height");
  EXPECT_EQ(form->rows[1].label, "time constant");  // no description: the kind, with blanks
  EXPECT_EQ(form->rows[1].value, "2");
  EXPECT_EQ(form->rows[1].unit, "s");
  // The example's unit "s" fills unit, but kind_unit stays empty because the pack declares no such
  // kind.
  EXPECT_EQ(form->rows[1].kind_unit, "");
  // Relation symbols carry no type, so every row is a number input.
  for (const InputRow& row : form->rows) EXPECT_EQ(row.input_type, "number");
  EXPECT_TRUE(form->rows[0].required);
  EXPECT_FALSE(form->rows[2].required);  // has a default
  EXPECT_EQ(form->target, "t");           // the example's target names a symbol
  EXPECT_EQ(form->example_target, "t");
  // target_choosable is true for a relation form; the procedure test shows it false.
  EXPECT_TRUE(form->target_choosable);

  const auto other = build_input_form(m.pack, m.record, "r_other_target");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->target, "y");  // the left-hand side when the example's target is no symbol

  const auto both = build_input_form(m.pack, m.record, "both");
  ASSERT_TRUE(both.has_value());
  EXPECT_TRUE(both->target_choosable);  // relations are looked up first
  EXPECT_EQ(both->target, "y");
}

}  // namespace
