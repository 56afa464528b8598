// The choice figure: the answer for every choice of a choice or yes/no input, the user's own
// choice highlighted and not computed again.
#include "figures/choice_figure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figures/make_figures.h"
#include "svg_text.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::arg_text;
using test::count;
using test::figure_script;
using test::has;
using test::number_output;
using test::outputs_of;
using test::text_arg;

NativeOutcome y_of(double y) { return outputs_of({number_output("y", y)}); }

class ChoiceFigure : public test::WidePackTest {
 protected:
  void SetUp() override {
    test::WidePackTest::SetUp();
    // y: 1 for c, 2 for ct, no answer for n; 5 more with the switch on.
    figure_script().answer = [this](const ArgMap& a) {
      tried_.push_back(arg_text(a, "c") + "/" + arg_text(a, "flag"));
      const std::string c = arg_text(a, "c");
      const double on = arg_text(a, "flag") == "true" ? 5 : 0;
      if (c == "n") return NativeOutcome::rejected("no");
      return y_of((c == "ct" ? 2 : 1) + on);
    };
  }
  std::optional<FigureDraft> figure(const std::vector<EngineArg>& args, std::uint64_t cap = 400) {
    const std::optional<FigureContext> ctx = solved_context(args);
    tried_.clear();
    if (!ctx) return std::nullopt;
    FigureBudget budget = fresh_budget(cap);
    return choice_figure(budget, *ctx);
  }
  InputSpec& choice_spec() { return pack_.procedures[0].inputs[5]; }

  std::vector<std::string> tried_;
};

TEST_F(ChoiceFigure, EveryChoiceWithTheUsersHighlighted) {
  const std::optional<FigureDraft> d = figure({text_arg("c", " CT ")});
  ASSERT_TRUE(d);
  EXPECT_EQ(tried_, (std::vector<std::string>{"c/", "n/"}));
  EXPECT_EQ(d->title, "The answer for each choice of deterministic terms");
  EXPECT_EQ(d->caption,
            "The answer for every choice of c, every other input as you entered it (highlighted: "
            "your choice). c: 1; ct: 2; n: no answer.");
  // Two bars, the user's in the series colour and the other grey; n has none.
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b\" "), 1u);
  EXPECT_EQ(count(d->body, "<rect class=\"zup-b4\" "), 1u);
  EXPECT_TRUE(has(d->body, ">Deterministic terms</text>"));
  EXPECT_TRUE(has(d->body, ">n</text>"));
}

TEST_F(ChoiceFigure, WhichInputGetsTheFigure) {
  struct Case {
    const char* what;
    std::vector<EngineArg> args;
    std::uint64_t cap;
    std::vector<std::string> tried;
    const char* input;  // the input named in the caption; none for no figure
  };
  const Case cases[] = {
      {"a yes/no input: one evaluation", {text_arg("flag", "true")}, 400, {"/false"}, "flag"},
      {"the first input that makes a figure ends the walk",
       {text_arg("c", "c"), text_arg("flag", "true")}, 400, {"ct/true", "n/true"}, "c"},
      {"too few points for the choice input, enough for the switch",
       {text_arg("c", "c"), text_arg("flag", "true")}, 1, {"c/false"}, "flag"},
      {"a current text that matches no choice: every choice computed",
       {text_arg("flag", "1")}, 400, {"/true", "/false"}, "flag"},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> d = figure(c.args, c.cap);
    EXPECT_EQ(tried_, c.tried) << c.what;
    EXPECT_EQ(d.has_value(), c.input != nullptr) << c.what;
    if (d && c.input) {
      EXPECT_TRUE(has(d->caption, std::string("for every choice of ") + c.input + ",")) << c.what;
    }
  }
}

TEST_F(ChoiceFigure, ChoicesThatGiveOneValueMakeNoFigure) {
  figure_script().answer = [this](const ArgMap& a) {
    tried_.push_back(arg_text(a, "c") + "/" + arg_text(a, "flag"));
    return y_of(arg_text(a, "flag") == "true" ? 2 : 1);
  };
  // The choice input changes nothing; the switch does.
  const std::optional<FigureDraft> d = figure({text_arg("c", "c"), text_arg("flag", "false")});
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->caption, "for every choice of flag,"));
  EXPECT_EQ(tried_, (std::vector<std::string>{"ct/false", "n/false", "c/true"}));
}

TEST_F(ChoiceFigure, RepeatedAndTooManyChoices) {
  choice_spec().choices = {"c", "ct", "c"};
  const std::optional<FigureDraft> d = figure({text_arg("c", "c")});
  ASSERT_TRUE(d);
  EXPECT_EQ(tried_, (std::vector<std::string>{"ct/"}));
  EXPECT_TRUE(has(d->caption, "c: 1; ct: 2; c: 1."));
  // The later of the two equal choices is the highlighted one.
  EXPECT_LT(d->body.find("<rect class=\"zup-b4\" "), d->body.find("<rect class=\"zup-b\" "));

  choice_spec().choices.clear();
  for (int i = 0; i < 13; ++i) choice_spec().choices.push_back("c" + std::to_string(i));
  EXPECT_FALSE(figure({text_arg("c", "c0")}));
  EXPECT_TRUE(tried_.empty());
}

}  // namespace
}  // namespace zu
