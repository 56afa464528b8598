// The root plot: marked roots at the user's inputs, their tracks while the first swept input
// varies, the equal-scale plane around them and the unit circle.
#include "figures/root_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "figures/make_figures.h"
#include "svg_text.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::arg_number;
using test::count;
using test::figure_script;
using test::has;
using test::outputs_of;
using test::text_arg;

JsonValue complex(double re, double im) {
  JsonValue v = JsonValue::object();
  v.append("re", JsonValue::number(re));
  v.append("im", JsonValue::number(im));
  return v;
}

class RootPlot : public test::WidePackTest {
 protected:
  void answer(std::function<NativeOutcome(const ArgMap&)> f) { figure_script().answer = std::move(f); }

  // The root plot at x = 1, swept over x when `sweep` is set.
  std::optional<FigureDraft> plot(bool sweep, std::uint64_t cap = 400) {
    const std::vector<EngineArg> args = {text_arg("x", "1")};
    const std::optional<FigureContext> ctx = solved_context(args);
    if (!ctx) return std::nullopt;
    FigureBudget budget = fresh_budget(cap);
    std::vector<SweptInput> swept;
    if (sweep) {
      SweptInput s;
      s.name = "x";
      s.label = "the rate";
      s.x0 = 1;
      swept.push_back(s);
    }
    return root_plot_figure(budget, *ctx, swept);
  }

  // The data of the path of class `cls`, empty when there is none.
  static std::string path_of(const std::string& body, const std::string& cls) {
    const std::string head = "<path class=\"" + cls + "\" d=\"";
    const std::size_t at = body.find(head);
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + head.size();
    return body.substr(from, body.find('"', from) - from);
  }
};

TEST_F(RootPlot, OneRootWithoutSweep) {
  answer([](const ArgMap&) { return outputs_of({{"z", complex(0.5, 0.866)}}); });
  const std::optional<FigureDraft> d = plot(false);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The roots in the complex plane");
  EXPECT_EQ(d->caption, "Your inputs give z = 0.5 + 0.866i.");
  // Equal scale around (0, 0) and (0.5, 0.866): the span 0.866 fills 1 / 1.16 of the height.
  EXPECT_TRUE(has(d->body, "<circle class=\"zup-m\" cx=\"358.2\" cy=\"60.1\" r=\"6\"/>"
                           "<text class=\"zup-mt\" x=\"367.2\" y=\"52.1\">z = 0.5 + 0.866i</text>"))
      << d->body;
  EXPECT_FALSE(has(d->body, "<path"));
  EXPECT_FALSE(has(d->body, "stroke-dasharray"));
  EXPECT_EQ(figure_script().calls, 0);
}

TEST_F(RootPlot, TheUnitCircleWhenAnOutputSpeaksOfARadius) {
  pack_.procedures[0].outputs[2].meaning = "the spectral radius";
  answer([](const ArgMap&) {
    return outputs_of({{"r", complex(0.5, 0.866)}, test::number_output("z", 0.99)});
  });
  const std::optional<FigureDraft> d = plot(false);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->caption.ends_with(" Dashed: the unit circle.")) << d->caption;
  // The circle spans -1 to 1: span 2, so one unit is 234 / 2.32 = 100.9 document units.
  EXPECT_TRUE(has(d->body, "<circle class=\"zup-c4\" stroke-dasharray=\"5 4\" cx=\"300.0\" "
                           "cy=\"161.0\" r=\"100.9\"/>"))
      << d->body;
}

TEST_F(RootPlot, TracksWhileTheFirstSweptInputRuns) {
  // Five roots; the second turns real when x exceeds 1.2.
  answer([](const ArgMap& a) {
    const double x = arg_number(a, "x");
    std::vector<NativeOutput> out;
    for (int k = 1; k <= 5; ++k) {
      const std::string name = "z" + std::to_string(k);
      out.push_back({name, k == 2 && x > 1.2 ? JsonValue::number(x) : complex(k * x, 1)});
    }
    return outputs_of(std::move(out));
  });
  const std::optional<FigureDraft> d = plot(true);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "The roots in the complex plane as x varies");
  EXPECT_TRUE(has(d->caption, " The lines trace each root as x runs from 0.25 to 1.75 (the other "
                              "inputs as entered).")) << d->caption;
  EXPECT_TRUE(has(d->caption, "z4 = 4 + 1i.")) << d->caption;
  EXPECT_FALSE(has(d->caption, "z5"));
  for (const char* cls : {"zup-c", "zup-c2", "zup-c3", "zup-c4"})
    EXPECT_FALSE(path_of(d->body, cls).empty()) << cls;
  EXPECT_EQ(count(d->body, "<path"), 4u);
  // The points of a track run in ascending x although evaluated in bisection order.
  const std::string first = path_of(d->body, "zup-c");
  std::vector<double> xs;
  for (std::size_t at = 0; (at = first.find_first_of("ML", at)) != std::string::npos; ++at)
    xs.push_back(std::stod(first.substr(at + 1)));
  ASSERT_GE(xs.size(), 9u);
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

TEST_F(RootPlot, SamplesPlannedFromTheAllowance) {
  answer([](const ArgMap& a) { return outputs_of({{"z", complex(arg_number(a, "x"), 1)}}); });
  struct Case {
    std::uint64_t cap;
    int calls;
  };
  // 1 plans 2 samples (and x0) but affords one; 10 plans 9; 40 plans 12 and x0; 200 plans 31.
  for (const Case c : {Case{1, 1}, Case{10, 9}, Case{40, 13}, Case{200, 31}}) {
    ASSERT_TRUE(plot(true, c.cap));
    EXPECT_EQ(figure_script().calls, c.calls) << c.cap;
  }
}

TEST_F(RootPlot, RootsThatCannotBeRead) {
  answer([](const ArgMap&) {
    JsonValue odd = JsonValue::object();
    odd.append("re", JsonValue::string("a"));
    odd.append("im", JsonValue::number(1));
    return outputs_of({{"w", std::move(odd)}});
  });
  const std::optional<FigureDraft> d = plot(true);
  ASSERT_TRUE(d);  // a root output all the same
  EXPECT_EQ(d->caption.substr(0, 18), "Your inputs give .");
  EXPECT_FALSE(has(d->body, "<path"));
  EXPECT_FALSE(has(d->body, "class=\"zup-m\""));

  answer([](const ArgMap&) { return outputs_of({test::number_output("y", 1)}); });
  EXPECT_FALSE(plot(true));
  EXPECT_EQ(figure_script().calls, 0);
}

TEST_F(RootPlot, ARootAtTheOriginStillHasAxes) {
  answer([](const ArgMap&) { return outputs_of({{"z", complex(0, 0)}}); });
  const std::optional<FigureDraft> d = plot(false);
  ASSERT_TRUE(d);
  EXPECT_TRUE(has(d->body, "<circle class=\"zup-m\" cx=\"300.0\" cy=\"161.0\" r=\"6\"/>")) << d->body;
  EXPECT_FALSE(has(d->body, "nan"));
  EXPECT_FALSE(has(d->body, "inf"));
}

}  // namespace
}  // namespace zu
