// Figure selection: the context of a solved result (shown quantities, label output, headline,
// caption suffix, input declarations) and the order and number of the figures made.
#include "figures/make_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure_test_pack.h"

namespace zu {
namespace {

using test::figure_script;
using test::FigurePackTest;
using test::outputs_of;
using test::solved_with;

JsonValue json(const char* text) { return json_parse(text).value(); }

OutcomeValue value(std::string name, const char* json_text, std::string unit = "") {
  return OutcomeValue{std::move(name), json(json_text), std::move(unit)};
}

// The fixture's pack_ holds the procedure "calc". context_of builds a context straight from a
// solved outcome without calling the script, while figures_for scripts the answer and then runs
// make_figures for x = "2" with every optional argument empty.
class FigureSelection : public FigurePackTest {
 protected:
  FigureContext context_of(std::vector<OutcomeValue> values) {
    return figure_context(pack_, "calc", solved_with(std::move(values)), {});
  }
  // The shown quantities as "name" or "name[i]".
  std::vector<std::string> shown(std::vector<OutcomeValue> values) {
    std::vector<std::string> out;
    for (const QuantityRef& q : context_of(std::move(values)).shown)
      out.push_back(q.index ? q.output + "[" + std::to_string(*q.index) + "]" : q.output);
    return out;
  }
  std::vector<FigureRecord> figures_for(std::vector<NativeOutput> outputs) {
    // The lambda copies outputs, so the script still holds them after figures_for returns.
    figure_script().answer = [outputs](const ArgMap&) { return outputs_of(outputs); };
    std::vector<FigureRecord> figures;
    const std::vector<EngineArg> args = {{"x", ArgValue{ArgValue::Text{"2"}}}};
    make_figures(figures, pack_, "calc", args, std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt);
    return figures;
  }
};

using Strings = std::vector<std::string>;

// The factor of 30 is checked on the ratio to y: 50 / 2 = 25 qualifies, while 70 / 2 = 35 and a
// zero do not. Other units and the unit "1" are not grouped, and at most three quantities are
// shown, so c is dropped.
TEST_F(FigureSelection, ShownQuantities) {
  // The primary output y first; others of its unit when within a factor of 30.
  EXPECT_EQ(shown({value("y", "2", "m"), value("z", "50", "m")}), (Strings{"y", "z"}));
  EXPECT_EQ(shown({value("y", "2", "m"), value("z", "70", "m")}), (Strings{"y"}));
  EXPECT_EQ(shown({value("y", "2", "m"), value("z", "0", "m")}), (Strings{"y"}));
  EXPECT_EQ(shown({value("y", "2", "m"), value("t", "3", "s")}), (Strings{"y"}));
  EXPECT_EQ(shown({value("y", "2", "1"), value("z", "3", "1")}), (Strings{"y"}));
  EXPECT_EQ(shown({value("y", "2", "m"), value("a", "3", "m"), value("b", "4", "m"),
                   value("c", "5", "m")}),
            (Strings{"y", "a", "b"}));
  // A primary output that is no number: the first number output instead.
  EXPECT_EQ(shown({value("y", "\"text\""), value("t", "3")}), (Strings{"t"}));
  // No number at all: entries of the first short list, the primary output's first.
  EXPECT_EQ(shown({value("l", "[1, 2, 3, 4, 5]")}), (Strings{"l[0]", "l[1]", "l[2]", "l[3]"}));
  EXPECT_EQ(shown({value("l", "[1, 2, 3, 4, 5, 6, 7]")}), (Strings{}));
  EXPECT_EQ(shown({value("l", "[1, 2]"), value("y", "[7]")}), (Strings{"y[0]"}));
}

TEST_F(FigureSelection, LabelOutput) {
  // Among several booleans and a text, the output named ok is the one taken; a lone number gives
  // no label output.
  EXPECT_EQ(context_of({value("total_exact", "true"), value("form_ok", "false"),
                        value("ok", "true"), value("note", "\"stationary\"")})
                .label_output,
            "ok");
  EXPECT_EQ(context_of({value("y", "2")}).label_output, std::nullopt);
}

TEST_F(FigureSelection, Headlines) {
  struct Case {
    std::vector<OutcomeValue> values;
    std::string headline;
  };
  const std::string text48 = "\"" + std::string(48, 'w') + "\"";
  const std::string text28 = "\"" + std::string(28, 'w') + "\"";
  // Pairs are joined by ";  " and shorter pairs come first. The length limit is 64:
  // "a_rather_long_output_name = 2;  y = " takes 36 characters, so 28 w's fill it exactly, while
  // 48 w's are cut to 25 plus "...".
  const Case cases[] = {
      {{value("y", "3.14159"), value("t", "2")}, "y = 3.142;  t = 2"},
      {{value("y", "1.5", "m"), value("t", "[1, 2, 3, 4, 5]")}, "y = 1.5 m;  t = [1, 2, 3, 4, ...]"},
      {{value("y", "1.5", "m"), value("t", "{\"re\": 1, \"im\": -2}")}, "y = 1.5 m;  t = 1 - 2i"},
      // Only the first other output with a value text is looked at, and it does not fit.
      {{value("y", "1"), value("long", text48.c_str()), value("t", "2")}, "y = 1"},
      // A headline that is no number gets the first other number beside it, shorter first.
      {{value("y", "\"stationary\""), value("t", "2")}, "y = stationary;  t = 2"},
      {{value("y", text28.c_str()), value("a_rather_long_output_name", "2")},
       "a_rather_long_output_name = 2;  y = " + std::string(28, 'w')},
      // Nothing shows as a text: no headline.
      {{value("y", "{\"a\": [1]}")}, ""},
      // An output without a short text does not start the headline with a separator.
      {{value("y", "{\"a\": [1]}"), value("l", "[1, 2]")}, "l = [1, 2]"},
      // At most 64 characters.
      {{value("y", text48.c_str()), value("a_rather_long_output_name", "2")},
       "a_rather_long_output_name = 2;  y = " + std::string(25, 'w') + "..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(context_of(c.values).headline, c.headline);
  }
}

TEST_F(FigureSelection, ValueLines) {
  struct Case {
    OutputEntry output;
    std::optional<std::string> line;
  };
  // Numbers keep four significant digits, turning scientific when large, and the unit follows the
  // value unless it is "1". A list takes its unit after the bracket, and false reads "no". Null,
  // an empty list or a mixed list give no line.
  const Case cases[] = {
      {{"v", "m/s", "", json("2.71828")}, "v = 2.718 m/s"},
      {{"v", "1", "", json("12345678")}, "v = 1.235e+07"},
      {{"z", "", "", json(R"({"re": 0, "im": 1})")}, "z = 0 + 1i"},
      {{"l", "kg", "", json("[1, 2.5]")}, "l = [1, 2.5] kg"},
      {{"ok", "", "", json("false")}, "ok = no"},
      {{"n", "", "", json("null")}, std::nullopt},
      {{"l", "", "", json("[]")}, std::nullopt},
      {{"l", "", "", json("[1, \"a\"]")}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(value_line(c.output), c.line);
}

TEST_F(FigureSelection, CaptionSuffix) {
  // Without arguments the suffix is empty.
  EXPECT_EQ(caption_suffix({}), "");
  std::vector<EngineArg> args;
  for (int i = 0; i < 10; ++i) args.push_back({"i" + std::to_string(i), ArgValue{ArgValue::Int{i}}});
  args[1].value = ArgValue{ArgValue::Json{json("[1, 2]")}};
  args[2].value = ArgValue{ArgValue::Text{std::string(30, 'x')}};
  args[3].value = ArgValue{ArgValue::Float{2.0}};
  // JSON shows as "(list)", a 30-character text is cut to 25 plus "...", and a float keeps ".0".
  // Only the first eight of the ten arguments are listed.
  EXPECT_EQ(caption_suffix(args), " Your inputs: i0 = 0, i1 = (list), i2 = " + std::string(25, 'x') +
                                      "..., i3 = 2.0, i4 = 4, i5 = 5, i6 = 6, i7 = 7.");
}

TEST_F(FigureSelection, InputDeclarations) {
  const FigureContext ctx = context_of({value("y", "1")});
  // The declarations follow the order of the pack's "calc" inputs.
  ASSERT_EQ(ctx.inputs.size(), 5u);
  EXPECT_EQ(ctx.inputs[0].name, "a");
  EXPECT_EQ(ctx.inputs[0].unit, "m");
  EXPECT_EQ(ctx.inputs[0].meaning, "the length a");
  EXPECT_EQ(ctx.inputs[1].unit, "");
  EXPECT_EQ(ctx.inputs[2].type, "integer");
  EXPECT_EQ(ctx.inputs[2].minimum, 1.0);
  EXPECT_EQ(ctx.inputs[3].choices, (Strings{"true", "false"}));
  // declaration points into pack_, so the pack must outlive the context.
  EXPECT_EQ(ctx.inputs[4].declaration, &pack_.procedures[0].inputs[4]);
  EXPECT_EQ(ctx.primary, "y");
}

// Two numbers in metres make one side-by-side figure. Its slug ends in its one-based position
// among the records, and the caption takes the meanings from the pack.
TEST_F(FigureSelection, NumbersOfOneUnitSideBySide) {
  const std::vector<FigureRecord> figures =
      figures_for({test::number_output("y", 1.5), test::number_output("z", 2)});
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].slug, "calc-live-1");
  EXPECT_EQ(figures[0].title, "The computed values side by side");
  EXPECT_EQ(figures[0].caption,
            "Every answer of one unit for your inputs: y (the answer) = 1.5; "
            "z (the other length) = 2. Your inputs: x = 2.");
  EXPECT_NE(figures[0].svg.find(">Value (m)</text>"), std::string::npos);
  EXPECT_NE(figures[0].svg.find(">y = 1.5 m;  z = 2 m</text>"), std::string::npos);
}

TEST_F(FigureSelection, OneAnswerAlone) {
  const std::vector<FigureRecord> figures = figures_for({test::number_output("t", 4)});
  ASSERT_EQ(figures.size(), 1u);
  // A single number is titled through computed_title from its label, which starts with "the".
  EXPECT_EQ(figures[0].title, "The time, as computed");
}

// A series and a member group are both primary figures, so with both present no fallback is added.
// With only the series, the side-by-side figure follows as a fallback and its slug counts position
// 2.
TEST_F(FigureSelection, PrimaryFiguresInOrderThenFallbacks) {
  const NativeOutput series{"s", json("[0.5, 1.5, 2.5]")};
  const NativeOutput members{"d", json(R"({"a": 1, "b": 2})")};
  std::vector<FigureRecord> f =
      figures_for({test::number_output("y", 1), test::number_output("z", 2), series, members});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].title, "The computed S");
  EXPECT_EQ(f[1].title, "The computed D");

  f = figures_for({test::number_output("y", 1), test::number_output("z", 2), series});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].title, "The computed S");
  EXPECT_EQ(f[1].title, "The computed values side by side");
  EXPECT_EQ(f[1].slug, "calc-live-2");

  // One member is too few for the primary group but serves as the last resort.
  f = figures_for({NativeOutput{"d", json(R"({"a": 1, "b": "x"})")}});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].title, "The computed D");
}

TEST_F(FigureSelection, NothingToShow) {
  // A text output, no outputs or a rejected solve all leave the list empty.
  EXPECT_TRUE(figures_for({NativeOutput{"y", json("\"text\"")}}).empty());
  EXPECT_TRUE(figures_for({}).empty());
  figure_script().answer = [](const ArgMap&) { return NativeOutcome::rejected("no"); };
  std::vector<FigureRecord> figures;
  make_figures(figures, pack_, "calc", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_TRUE(figures.empty());
}

// A SOLVED cached outcome is used as it is, so the script is never called and the caption comes
// from the cached values.
TEST_F(FigureSelection, CachedSolvedResultIsNotComputedAgain) {
  std::vector<FigureRecord> figures;
  CachedSolve cached{solved_with({value("y", "1.5", "m")}), 10};
  make_figures(figures, pack_, "calc", {}, std::nullopt, std::nullopt, std::nullopt,
               std::move(cached));
  EXPECT_EQ(figure_script().calls, 0);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].caption, "The answer for your inputs: y (the answer) = 1.5.");

  // A cached result that is not SOLVED does not count: the result is computed.
  SolveOutcome failed = solved_with({value("y", "1.5", "m")});
  failed.outcome = "INVALID_INPUT";
  figure_script().answer = [](const ArgMap&) { return outputs_of({test::number_output("t", 2)}); };
  figures.clear();
  make_figures(figures, pack_, "calc", {}, std::nullopt, std::nullopt, std::nullopt,
               CachedSolve{failed, 10});
  EXPECT_EQ(figure_script().calls, 1);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].title, "The time, as computed");
}

TEST_F(FigureSelection, AppendsAfterFiguresTheCallerHolds) {
  // Three records are already held, so the new one is appended and its slug counts position 4.
  std::vector<FigureRecord> figures(3);
  CachedSolve cached{solved_with({value("y", "1.5", "m"), value("s", "[0.5, 1.5]")}), 10};
  make_figures(figures, pack_, "calc", {}, std::nullopt, std::nullopt, std::nullopt,
               std::move(cached));
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(figures[3].slug, "calc-live-4");
}

}  // namespace
}  // namespace zu
