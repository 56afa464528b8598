// Sweep figures: which values are evaluated and in which order, gaps where the inputs admit no
// answer, values that take too long, shading by a categorical answer, and the drawing itself.
#include "figures/sweep_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "figures/make_figures.h"
#include "runtime/budget.h"
#include "svg_text.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::arg_number;
using test::count;
using test::figure_script;
using test::has;
using test::number_output;
using test::outputs_of;
using test::text_arg;

NativeOutcome y_of(double y) { return outputs_of({number_output("y", y)}); }

// A grid line of the x axis at x = p with its tick label.
std::string x_tick(const std::string& p, const std::string& label) {
  return "<line class=\"zup-g\" x1=\"" + p + "\" y1=\"44\" x2=\"" + p +
         "\" y2=\"278\"/><text class=\"zup-t\" x=\"" + p + "\" y=\"298\" text-anchor=\"middle\">" +
         label + "</text>";
}
// A grid line of the y axis at y = p with its tick label 5 lower.
std::string y_tick(const std::string& p, const std::string& text_y, const std::string& label) {
  return "<line class=\"zup-g\" x1=\"96\" y1=\"" + p + "\" x2=\"504\" y2=\"" + p +
         "\"/><text class=\"zup-t\" x=\"90\" y=\"" + text_y + "\" text-anchor=\"end\">" + label +
         "</text>";
}

// Spends n counted steps; false when the work limit stopped them.
bool spend(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    if (!count_step().ok()) return false;
  }
  return true;
}

class SweepFigure : public test::WidePackTest {
 protected:
  void answer(std::function<NativeOutcome(const ArgMap&)> f) { figure_script().answer = std::move(f); }

  // The sweep of `input` at the given inputs, with a budget of `cap` points calibrated from the
  // solved result; the calls of the sweep alone are counted.
  std::optional<FigureDraft> sweep(const std::vector<EngineArg>& args, const SweptInput& input,
                                   std::size_t n, std::uint64_t cap = 400) {
    const std::optional<FigureContext> ctx = solved_context(args);
    if (!ctx) return std::nullopt;
    FigureBudget budget = fresh_budget(cap);
    return sweep_figure(budget, *ctx, input, n);
  }

  static SweptInput order_input(double x0) {
    SweptInput s;
    s.name = "k";
    s.label = "the order";
    s.x0 = x0;
    s.integer = true;
    s.minimum = 1;
    s.quantities = {{"y", std::nullopt}};
    return s;
  }
  static SweptInput rate_input(double x0) {
    SweptInput s;
    s.name = "x";
    s.label = "the rate";
    s.x0 = x0;
    s.display_unit = "m";
    s.quantities = {{"y", std::nullopt}};
    return s;
  }
};

TEST_F(SweepFigure, ASmallIntegerSweepDrawnExactly) {
  answer([](const ArgMap& a) { return y_of(arg_number(a, "k")); });
  // The order 3 with at least 1: samples 1, 3, 5, 7 (3 is the user's own, not evaluated).
  const std::optional<FigureDraft> d = sweep({text_arg("k", "3")}, order_input(3), 4);
  ASSERT_TRUE(d);
  EXPECT_EQ(figure_script().calls, 3);
  EXPECT_EQ(d->title, "The answer as the order varies");
  EXPECT_EQ(d->caption,
            "The answer as k runs from 1 to 7, every other input as you entered it (4 solutions). "
            "Marked: your k = 3 gives y = 3.");
  // x from 1 - 0.36 to 7 + 0.36 (6% padding), y the same: the point (1, 1) sits at
  // x = 96 + 408 * 0.36 / 6.72 = 117.9 and y = 278 - 234 * 0.36 / 6.72 = 265.5.
  const std::string x_ticks = x_tick("117.9", "1") + x_tick("178.6", "2") + x_tick("239.3", "3") +
                              x_tick("300.0", "4") + x_tick("360.7", "5") + x_tick("421.4", "6") +
                              x_tick("482.1", "7");
  const std::string y_ticks = y_tick("265.5", "270.5", "1") + y_tick("230.6", "235.6", "2") +
                              y_tick("195.8", "200.8", "3") + y_tick("161.0", "166.0", "4") +
                              y_tick("126.2", "131.2", "5") + y_tick("91.4", "96.4", "6") +
                              y_tick("56.5", "61.5", "7");
  EXPECT_EQ(d->body,
            x_ticks + y_ticks +
                "<rect class=\"zup-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
                "<text class=\"zup-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">The order</text>"
                "<text class=\"zup-l\" transform=\"translate(16,161.0) rotate(-90)\" "
                "text-anchor=\"middle\">The answer (m)</text>"
                "<text class=\"zup-mt\" x=\"96\" y=\"20\">y = 3 m</text>"
                "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
                "</clipPath><g clip-path=\"url(#CLIPID)\">"
                "<path class=\"zup-c\" d=\"M117.9,265.5 L239.3,195.8 L360.7,126.2 L482.1,56.5\"/>"
                "<circle class=\"zup-d\" cx=\"117.9\" cy=\"265.5\" r=\"3\"/>"
                "<circle class=\"zup-d\" cx=\"239.3\" cy=\"195.8\" r=\"3\"/>"
                "<circle class=\"zup-d\" cx=\"360.7\" cy=\"126.2\" r=\"3\"/>"
                "<circle class=\"zup-d\" cx=\"482.1\" cy=\"56.5\" r=\"3\"/></g>"
                "<circle class=\"zup-m\" cx=\"239.3\" cy=\"195.8\" r=\"6\"/>"
                "<text class=\"zup-mt\" x=\"249.3\" y=\"185.8\" text-anchor=\"start\">"
                "y = 3 at k = 3</text>");
}


TEST_F(SweepFigure, GapsWhereTheInputsAdmitNoAnswer) {
  // Samples 0.25, 0.4375, ..., 1.75 (nine); no answer at 1.375 and beyond 1.6.
  answer([](const ArgMap& a) {
    const double x = arg_number(a, "x");
    return (x > 1.2 && x < 1.5) || x > 1.6 ? NativeOutcome::rejected("no") : y_of(2 * x);
  });
  const std::optional<FigureDraft> d = sweep({text_arg("x", "1")}, rate_input(1), 9);
  ASSERT_TRUE(d);
  // 1.75 lies beyond the answered stretch and is left out of the figure and the count.
  EXPECT_EQ(d->caption,
            "The answer as x runs from 0.25 to 1.562 m, every other input as you entered it "
            "(7 solutions). Values in this range where the inputs admit no answer (1 of 8) are "
            "left out. Marked: your x = 1 m gives y = 2.");
  // The line breaks at the gap: two pieces.
  const std::size_t path = d->body.find("<path class=\"zup-c\" d=\"");
  ASSERT_NE(path, std::string::npos);
  const std::string data = d->body.substr(path, d->body.find("\"/>", path) - path);
  EXPECT_EQ(count(data, "M"), 2u);
}

TEST_F(SweepFigure, ValuesThatTakeTooLongAreCountedApart) {
  struct Case {
    std::function<bool(double)> slow;
    const char* sentence;
  };
  const Case cases[] = {
      {[](double x) { return x == 1.375; },
       " 1 value that would take too long to compute here is left out."},
      {[](double x) { return x > 1.1 && x < 1.7; },
       " 3 values that would take too long to compute here are left out."},
  };
  for (const Case& c : cases) {
    answer([&](const ArgMap& a) {
      const double x = arg_number(a, "x");
      // More steps than one point may take (an eighth of the budget, 150,000 steps here).
      if (c.slow(x) && !spend(200'000)) return NativeOutcome::declined();
      return y_of(2 * x);
    });
    const std::optional<FigureDraft> d = sweep({text_arg("x", "1")}, rate_input(1), 9);
    ASSERT_TRUE(d);
    EXPECT_TRUE(has(d->caption, c.sentence)) << d->caption;
    EXPECT_FALSE(has(d->caption, "admit no answer")) << d->caption;
  }
}

TEST_F(SweepFigure, SteppedSweepWalksOutwardFromTheUsersValue) {
  std::vector<double> tried;
  answer([&](const ArgMap& a) {
    tried.push_back(arg_number(a, "k"));
    return y_of(arg_number(a, "k") * arg_number(a, "k"));
  });
  SweptInput in = order_input(3);
  in.stepped = true;
  const std::optional<FigureDraft> d = sweep({text_arg("k", "3")}, in, 10);
  ASSERT_TRUE(d);
  tried.erase(tried.begin());  // the solved result itself
  // 0 lies below the minimum and is passed over without counting; 16 answered points with the
  // user's own end the walk.
  ASSERT_EQ(tried.size(), 15u);
  EXPECT_EQ(std::vector<double>(tried.begin(), tried.begin() + 6),
            (std::vector<double>{2, 4, 1, 5, 6, 7}));
  EXPECT_TRUE(has(d->caption, "k runs from 1 to 16,"));
}

TEST_F(SweepFigure, SteppedSweepStopsAfterItsEvaluations) {
  for (const auto& [n, most] : {std::pair<std::size_t, int>{10, 96}, {41, 164}}) {
    answer([](const ArgMap& a) { return arg_number(a, "k") == 3 ? y_of(1) : NativeOutcome::declined(); });
    SweptInput in = order_input(3);
    in.stepped = true;
    EXPECT_FALSE(sweep({text_arg("k", "3")}, in, n));
    EXPECT_EQ(figure_script().calls, most);
  }
}

TEST_F(SweepFigure, ANarrowAnsweredStretchIsSampledAgain) {
  // Of the 21 samples 0.25, 0.325, ..., only 0.925, 1 and 1.075 answer.
  answer([](const ArgMap& a) {
    const double x = arg_number(a, "x");
    return std::fabs(x - 1) < 0.08 ? y_of(x * x) : NativeOutcome::rejected("no");
  });
  const std::optional<FigureDraft> d = sweep({text_arg("x", "1")}, rate_input(1), 21);
  ASSERT_TRUE(d);
  // The second pass puts 24 samples between 0.85 and 1.15, 14 of them answered.
  EXPECT_TRUE(has(d->caption, "(17 solutions)")) << d->caption;
  EXPECT_EQ(figure_script().calls, 20 + 24);

  // An input with a step is never sampled again: 16 steps around 1, three of them answered.
  answer([](const ArgMap& a) {
    const double x = arg_number(a, "x");
    return std::fabs(x - 1) < 0.15 ? y_of(x * x) : NativeOutcome::rejected("no");
  });
  SweptInput stepped = rate_input(1);
  stepped.step = 0.1;
  const std::optional<FigureDraft> s = sweep({text_arg("x", "1")}, stepped, 21);
  ASSERT_TRUE(s);
  EXPECT_TRUE(has(s->caption, "(3 solutions)")) << s->caption;
  EXPECT_EQ(figure_script().calls, 16);
}

TEST_F(SweepFigure, ACategoryAloneIsShaded) {
  answer([](const ArgMap& a) {
    const double x = arg_number(a, "x");
    return outputs_of({number_output("y", 5), {"ok", JsonValue::string(x > 1.1 ? "explosive" : "stable")}});
  });
  SweptInput in = rate_input(1);
  in.label_output = "ok";
  const std::optional<FigureDraft> d = sweep({text_arg("x", "1")}, in, 9);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The verdict as the rate varies");
  EXPECT_FALSE(has(d->body, "<path"));
  EXPECT_FALSE(has(d->body, "class=\"zup-m\""));
  EXPECT_EQ(count(d->body, "<rect class=\"zup-s\""), 2u);  // the stable stretch and its swatch
  EXPECT_EQ(count(d->body, "<rect class=\"zup-s2\""), 2u);
  EXPECT_TRUE(d->caption.ends_with(" Shaded by the verdict: stable, explosive.")) << d->caption;
}

TEST_F(SweepFigure, TooLittleToShow) {
  struct Case {
    const char* what;
    SweptInput input;
    std::function<NativeOutcome(const ArgMap&)> f;
    bool figure;
  };
  const auto two_answers = [](const char* name) {
    return [name](const ArgMap& a) {
      const double v = arg_number(a, name);
      return v == 1 || v == 7 || v == 3 || v == 0.25 ? y_of(v) : NativeOutcome::rejected("no");
    };
  };
  SweptInput five_labels = rate_input(1);
  five_labels.quantities.clear();
  five_labels.label_output = "ok";
  const Case cases[] = {
      {"two answers of a real input", rate_input(1), two_answers("x"), false},
      {"two answers of an integer input", order_input(3), two_answers("k"), true},
      {"a flat answer",  rate_input(1), [](const ArgMap&) { return y_of(5); }, false},
      {"a flat answer within 1e-12",  rate_input(1),
       [](const ArgMap& a) { return y_of(5 + 1e-12 * arg_number(a, "x")); }, false},
      {"five categories", five_labels,
       [](const ArgMap& a) {
         return outputs_of({{"ok", JsonValue::string(std::to_string(
                                       static_cast<int>(arg_number(a, "x") * 4)))}});
       },
       false},
  };
  for (const Case& c : cases) {
    answer(c.f);
    const std::vector<EngineArg> args = {text_arg(c.input.name, c.input.name == "k" ? "3" : "1")};
    EXPECT_EQ(sweep(args, c.input, 9).has_value(), c.figure) << c.what;
  }
}

TEST_F(SweepFigure, NothingToPlotEvaluatesNothing) {
  answer([](const ArgMap& a) { return y_of(arg_number(a, "x")); });
  SweptInput in = rate_input(1);
  in.quantities.clear();
  EXPECT_FALSE(sweep({text_arg("x", "1")}, in, 9));
  EXPECT_EQ(figure_script().calls, 0);
}

TEST_F(SweepFigure, TheUsersOwnPointNeedsNoBudget) {
  answer([](const ArgMap& a) { return y_of(arg_number(a, "k")); });
  // One evaluation allowed: 1 is evaluated, 7 skipped, the user's 3 taken, 5 skipped.
  const std::optional<FigureDraft> d = sweep({text_arg("k", "3")}, order_input(3), 4, 1);
  ASSERT_TRUE(d);
  EXPECT_EQ(figure_script().calls, 1);
  EXPECT_TRUE(has(d->caption, "k runs from 1 to 3, every other input as you entered it (2 solutions)."))
      << d->caption;
}

TEST_F(SweepFigure, LongOutputLabelsGiveWayToTheName) {
  answer([](const ArgMap& a) { return outputs_of({number_output("y", arg_number(a, "x"))}); });
  // The meaning "the answer" with its unit fits; a long meaning is replaced by "y (m)".
  ASSERT_NE(pack_.procedures[0].outputs[0].symbol, "");
  pack_.procedures[0].outputs[0].meaning = "the answer of a rather long and winding computation";
  const std::optional<FigureDraft> d = sweep({text_arg("x", "2")}, rate_input(2), 9);
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->body, "rotate(-90)\" text-anchor=\"middle\">y (m)</text>")) << d->body;
}

TEST(SweepPlanning, SampleCountsFromTheAllowance) {
  EXPECT_EQ(first_sweep_points(0), 0u);
  EXPECT_EQ(first_sweep_points(5), 5u);
  EXPECT_EQ(first_sweep_points(30), 12u);
  EXPECT_EQ(first_sweep_points(400), 41u);
  EXPECT_EQ(further_sweep_points(4), std::nullopt);
  EXPECT_EQ(further_sweep_points(5), 5u);
  EXPECT_EQ(further_sweep_points(30), 18u);
  EXPECT_EQ(further_sweep_points(400), 29u);
}

}  // namespace
}  // namespace zu
