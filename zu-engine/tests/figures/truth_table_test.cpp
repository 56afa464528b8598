// The truth table figure: rows recomputed with the user's assignment text rewritten, formulas
// with their variables replaced by literals, and every reason to draw nothing.
#include "figures/truth_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "text_pack.h"

namespace zu {
namespace {

using test::arg_text;
using test::count;
using test::figure_script;
using test::has;
using test::number_output;
using test::outputs_of;
using test::text_arg;
using Strings = std::vector<std::string>;

// Truth of every value in an assignment text ("a=1, b=0"); none when it does not read.
std::optional<std::vector<bool>> truths(const std::string& text) {
  const std::optional<std::vector<Assignment>> list = read_assignments(text);
  if (!list) return std::nullopt;
  std::vector<bool> out;
  for (const Assignment& a : *list)
    out.push_back(assignment_truth(text.substr(a.value_start, a.value_end - a.value_start)));
  return out;
}

// A formula with literals in place of its variables, evaluated for the formulas the tests use:
// a conjunction ("&" between literals) or a disjunction ("|"). Words are read when `words`,
// digits otherwise; none for anything else between the operators.
std::optional<bool> evaluate(const std::string& f, bool words) {
  const std::string one = words ? "true" : "1";
  const std::string zero = words ? "false" : "0";
  std::vector<bool> values;
  std::string word;
  const auto flush = [&] {
    if (word.empty()) return true;
    if (word != one && word != zero) return false;
    values.push_back(word == one);
    word.clear();
    return true;
  };
  for (char ch : f) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      word += ch;
    } else if (!flush()) {
      return std::nullopt;
    }
  }
  if (!flush() || values.empty()) return std::nullopt;
  const auto is_true = [](bool b) { return b; };
  return f.find('|') != std::string::npos ? std::any_of(values.begin(), values.end(), is_true)
                                          : std::all_of(values.begin(), values.end(), is_true);
}

class TruthTable : public test::TextPackTest {
 protected:
  std::optional<FigureDraft> figure(const std::vector<EngineArg>& args, std::uint64_t cap = 400) {
    const std::optional<FigureContext> ctx = solved_context(args);
    tried_.clear();
    if (!ctx) return std::nullopt;
    FigureBudget budget = fresh_budget(cap);
    std::optional<FigureDraft> d = truth_table_figure(budget, *ctx);
    evaluations_ = budget.evaluations;
    return d;
  }
  // y: 1 when every value of p is true, else 0.
  void answer_with_and() {
    figure_script().answer = [this](const ArgMap& a) {
      tried_.push_back(arg_text(a, "p"));
      const auto t = truths(arg_text(a, "p"));
      if (!t) return NativeOutcome::rejected("p");
      bool all = true;
      for (bool b : *t) all = all && b;
      return outputs_of({number_output("y", all ? 1 : 0)});
    };
  }

  Strings tried_;
  std::uint64_t evaluations_ = 0;
};

TEST_F(TruthTable, AssignmentRowsAroundTheUsersOwn) {
  answer_with_and();
  const std::optional<FigureDraft> d = figure({text_arg("p", "a=1, b=0")});
  ASSERT_TRUE(d);
  // Row 2 (a = 1, b = 0) is the solved one.
  EXPECT_EQ(tried_, (Strings{"a=0, b=0", "a=0, b=1", "a=1, b=1"}));
  EXPECT_EQ(d->title, "Truth table: y for every value of a, b");
  EXPECT_EQ(d->caption,
            "Probability of the cross for each of the 4 assignments of 0 and 1 to a, b, each "
            "computed with that assignment as p and your other inputs as entered; 1 of 4 give a "
            "nonzero value. Ringed row: your p (a=1, b=0) gives y = 0.");
  // 3 columns by 4 rows; the ring lies on the third data row (y0 = 124, h = 24).
  EXPECT_EQ(count(d->body, "<text class=\"zup-t\""), 8u);
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b4\""), 3u);
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\""), 1u);
  EXPECT_TRUE(has(d->body, "<rect class=\"zup-k\" x=\"150.0\" y=\"196.0\" width=\"220.0\" "
                           "height=\"24.0\"/>"));
}

TEST_F(TruthTable, RewrittenAssignmentsKeepTheUsersSpelling) {
  struct Case {
    const char* text;
    const char* first_tried;  // the text of assignment 0 (or 1 when 0 is the user's)
  };
  const Case cases[] = {
      {"A=TRUE, b=f", "A=FALSE, b=f"},
      {"x: True", "x: False"},
      {"p=1", "p=0"},
      {"a:T;b:t", "a:F;b:f"},
      {"a = 1 b = 0", "a = 0 b = 0"},
      {"a=false", "a=true"},
  };
  answer_with_and();
  for (const Case& c : cases) {
    ASSERT_TRUE(figure({text_arg("p", c.text)})) << c.text;
    ASSERT_FALSE(tried_.empty()) << c.text;
    EXPECT_EQ(tried_.front(), c.first_tried) << c.text;
  }
  // The row for a false and b true, from A=TRUE, b=f.
  ASSERT_TRUE(figure({text_arg("p", "A=TRUE, b=f")}));
  EXPECT_EQ(tried_, (Strings{"A=FALSE, b=f", "A=FALSE, b=t", "A=TRUE, b=t"}));
}

TEST_F(TruthTable, FiveAssignmentsMakeAKarnaughMap) {
  answer_with_and();
  const std::optional<FigureDraft> d = figure({text_arg("p", "a=1,b=1,c=1,d=1,e=1")});
  ASSERT_TRUE(d);
  EXPECT_EQ(tried_.size(), 31u);
  EXPECT_TRUE(has(d->caption, "to a, b, c, d, e (cells ordered as a Karnaugh map), each"));
  EXPECT_TRUE(has(d->caption, "1 of 32 give a nonzero value. Ringed cell: your p"));
  // Assignment 31 sits in row 11 (the third) and column 111 (the sixth) of the map.
  EXPECT_TRUE(has(d->body, "<rect class=\"zup-k\" x=\"355.5\" y=\"167.0\" width=\"49.5\" "
                           "height=\"49.5\"/>"));
}

TEST_F(TruthTable, NoTableWhenItCannotBeFilled) {
  answer_with_and();
  // Four rows need three evaluations.
  EXPECT_FALSE(figure({text_arg("p", "a=1, b=0")}, 2));
  EXPECT_EQ(evaluations_, 0u);
  EXPECT_TRUE(figure({text_arg("p", "a=1, b=0")}, 3));

  // Only the user's row answers: one value is not a table.
  figure_script().answer = [this](const ArgMap& a) {
    tried_.push_back(arg_text(a, "p"));
    if (arg_text(a, "p") != "a=1") return NativeOutcome::rejected("no");
    return outputs_of({number_output("y", 1)});
  };
  EXPECT_FALSE(figure({text_arg("p", "a=1")}));
  EXPECT_EQ(tried_, (Strings{"a=0"}));

  // No output with a number or truth value.
  figure_script().answer = [](const ArgMap&) {
    return outputs_of({{"y", JsonValue::string("text")}});
  };
  EXPECT_FALSE(figure({text_arg("p", "a=1")}));
}

TEST_F(TruthTable, ThePlottedOutput) {
  // The target y is a text: the first output with a number or truth value is drawn.
  figure_script().answer = [](const ArgMap& a) {
    const bool on = arg_text(a, "p") == "a=1";
    return outputs_of({{"y", JsonValue::string("label")},
                       {"w", JsonValue::string("other")},
                       {"ok", JsonValue::boolean(on)}});
  };
  const std::optional<FigureDraft> d = figure({text_arg("p", "a=1")});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Truth table: ok for every value of a");
  EXPECT_TRUE(has(d->caption, "your p (a=1) gives ok = 1."));
}

class TruthTableFormulas : public TruthTable {
 protected:
  // ok is the value of q's formula alone; p is read but does not matter. Words are read
  // instead of digits when `words`.
  void answer_with_q(bool words = false, JsonValue pick = JsonValue()) {
    figure_script().answer = [this, words, pick](const ArgMap& a) {
      tried_.push_back(arg_text(a, "p") + "/" + arg_text(a, "q"));
      const std::string p = arg_text(a, "p");
      const std::string q = arg_text(a, "q");
      // The user's own formulas answer as they would for a = 1, b = 0.
      const bool own = q.find_first_of("ab") != std::string::npos;
      std::optional<bool> v = own ? std::optional<bool>(q.find('|') != std::string::npos)
                                  : evaluate(q, words);
      if (!own && !p.empty() && !evaluate(p, words)) v.reset();
      if (!v) return NativeOutcome::rejected("cannot read");
      return outputs_of({{"y", JsonValue::string("x")}, {"ok", JsonValue::boolean(*v)},
                         {"pick", pick}});
    };
  }
};

TEST_F(TruthTableFormulas, OneRelevantFormulaIsItsOwnColumn) {
  answer_with_q();
  const std::optional<FigureDraft> d = figure({text_arg("q", "a & b")});
  ASSERT_TRUE(d);
  // Probe, relevance, then the four rows.
  EXPECT_EQ(tried_, (Strings{"/1", "/0", "/0 & 0", "/0 & 1", "/1 & 0", "/1 & 1"}));
  EXPECT_EQ(d->title, "Truth table of q over a, b");
  EXPECT_EQ(d->caption,
            "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the "
            "variables of q replaced by those values. Column q: the formula's value in that row; "
            "1 of 4 rows make it true.");
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b"), 4u);
  EXPECT_FALSE(has(d->body, "zup-k"));
}

TEST_F(TruthTableFormulas, AFormulaThatChangesNothingHasNoColumn) {
  answer_with_q();
  const std::optional<FigureDraft> d = figure({text_arg("p", "a | b"), text_arg("q", "a & b")});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Truth table of p and q over a, b");
  EXPECT_EQ(d->caption,
            "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the "
            "variables of p and q replaced by those values. Columns q: each formula's value in "
            "that row; column ok (the verdict): the answer for that row's values alone; 1 of 4 "
            "rows give true.");
  // Header: a, b, the formula column q and the answer column ok.
  EXPECT_TRUE(has(d->body, ">q</text>"));
  EXPECT_TRUE(has(d->body, ">ok</text>"));
  EXPECT_FALSE(has(d->body, ">p</text>"));
  // The answer column rewrites both formulas for the row.
  EXPECT_EQ(tried_.back(), "1 | 1/1 & 1");
}

TEST_F(TruthTableFormulas, WordsWhenTheCapabilityDoesNotReadDigits) {
  answer_with_q(true);
  const std::optional<FigureDraft> d = figure({text_arg("q", "a & b")});
  ASSERT_TRUE(d);
  EXPECT_EQ(tried_, (Strings{"/1", "/true", "/false", "/false & false", "/false & true",
                             "/true & false", "/true & true"}));
}

TEST_F(TruthTableFormulas, TheRingedAssignment) {
  const auto object = [](const char* text) { return json_parse(text).value(); };
  struct Case {
    const char* pick;
    bool ringed;
  };
  const Case cases[] = {
      {R"({"a": true, "b": 0})", true},
      {R"({"a": 1})", true},
      {R"({"a": true, "b": 0, "c": true})", false},
      {R"({"a": true, "b": "no"})", false},
      {R"({})", false},
  };
  for (const Case& c : cases) {
    answer_with_q(false, object(c.pick));
    const std::optional<FigureDraft> d = figure({text_arg("q", "a & b")});
    ASSERT_TRUE(d) << c.pick;
    EXPECT_EQ(has(d->caption, " Ringed: pick (a = 1, b = 0)."), c.ringed) << c.pick;
    // Row 2 of the table (y0 = 124, h = 24).
    EXPECT_EQ(has(d->body, "<rect class=\"zup-k\" x=\"150.0\" y=\"196.0\""), c.ringed) << c.pick;
  }
}

TEST_F(TruthTableFormulas, SixVariablesNeedSixtyFivePoints) {
  answer_with_q();
  const std::vector<EngineArg> args{text_arg("q", "a & b & c & d & e & f")};
  EXPECT_FALSE(figure(args, 64));
  EXPECT_EQ(evaluations_, 0u);
  const std::optional<FigureDraft> d = figure(args, 400);
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->caption, "(64 cells, ordered as a Karnaugh map)"));
  EXPECT_TRUE(has(d->caption, "1 of 64 rows make it true."));
}

TEST_F(TruthTableFormulas, NoFigure) {
  struct Case {
    const char* what;
    std::vector<EngineArg> args;
    std::function<NativeOutcome(const ArgMap&)> answer;
  };
  const auto boolean_ok = [](const ArgMap&) {
    return outputs_of({{"ok", JsonValue::boolean(true)}});
  };
  const Case cases[] = {
      {"no boolean output",
       {text_arg("q", "a & b")},
       [](const ArgMap&) { return outputs_of({number_output("y", 1)}); }},
      {"no formula", {text_arg("q", "a b")}, boolean_ok},
      {"seven variables", {text_arg("q", "a & b & c & d & e & f & g")}, boolean_ok},
      {"neither probe answers",
       {text_arg("q", "a & b")},
       [](const ArgMap& a) {
         if (arg_text(a, "q") != "a & b") return NativeOutcome::rejected("no");
         return outputs_of({{"ok", JsonValue::boolean(true)}});
       }},
  };
  for (const Case& c : cases) {
    figure_script().answer = c.answer;
    EXPECT_FALSE(figure(c.args)) << c.what;
  }
}

TEST(TruthTableTexts, TextAndFormulaInputs) {
  FigureContext ctx;
  for (const char* name : {"p", "q", "r", "s", "t"})
    ctx.inputs.push_back(FigureInput{.name = name, .type = "text"});
  ctx.inputs.push_back(FigureInput{.name = "x", .type = "number"});
  const auto text = [](const char* name, const char* value) {
    return EngineArg{name, ArgValue{ArgValue::Text{value}}};
  };
  ctx.args = {text("x", "a & b"),  text("zz", "a | b"), text("p", "a & b"),
              EngineArg{"q", ArgValue{ArgValue::Json{JsonValue()}}},
              text("r", "a=1"),    text("s", "!c"),     text("t", "d | e"),
              text("q", "x -> y")};
  const std::vector<TextInput> texts = text_inputs(ctx);
  Strings names;
  for (const TextInput& t : texts) names.push_back(t.name + ":" + t.text);
  // Only declared text inputs with a value text; the undeclared zz and the number x are left out.
  EXPECT_EQ(names, (Strings{"p:a & b", "r:a=1", "s:!c", "t:d | e", "q:x -> y"}));
  names.clear();
  for (const FormulaInput& f : formula_inputs(texts)) names.push_back(f.name);
  EXPECT_EQ(names, (Strings{"p", "s", "t"}));
}

TEST(TruthTableTexts, SubstituteVariables) {
  const std::string f = "(p -> q) & !p";
  const FormulaReading r = *read_formula(f);
  const std::vector<std::string> vars{"p", "q"};
  EXPECT_EQ(substitute_variables(f, r.tokens, vars, 0b10, "1", "0"), "(1 -> 0) & !1");
  EXPECT_EQ(substitute_variables(f, r.tokens, vars, 0b01, "true", "false"),
            "(false -> true) & !false");
  // A variable of another formula takes its own bit; "q" here is the last of three.
  const std::vector<std::string> three{"a", "p", "q"};
  EXPECT_EQ(substitute_variables(f, r.tokens, three, 0b001, "1", "0"), "(0 -> 1) & !0");
}

}  // namespace
}  // namespace zu
