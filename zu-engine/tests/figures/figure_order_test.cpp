// The order in which make_figures offers the sweeps, the choice figure, the primary figures, the
// two-input grid and the further sweeps, and the limit of four figures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figures/make_figures.h"
#include "wide_pack.h"

namespace zu {
namespace {

using test::arg_number;
using test::arg_text;
using test::figure_script;
using test::number_output;
using test::outputs_of;
using test::text_arg;
using Strings = std::vector<std::string>;

JsonValue json(const char* text) { return json_parse(text).value(); }

class FigureOrder : public test::WidePackTest {
 protected:
  Strings titles(std::function<NativeOutcome(const ArgMap&)> f, std::vector<EngineArg> args) {
    figure_script().answer = std::move(f);
    std::vector<FigureRecord> figures;
    make_figures(figures, pack_, "wide", args, std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt);
    Strings out;
    for (const FigureRecord& r : figures) {
      EXPECT_TRUE(r.svg.starts_with("<svg class=\"zup\" viewBox=\"0 0 520 340\""));
      out.push_back(r.title);
    }
    return out;
  }
};

TEST_F(FigureOrder, FirstSweepThenChoice) {
  const auto f = [](const ArgMap& a) {
    return outputs_of({number_output("y", arg_number(a, "x") + (arg_text(a, "c") == "ct" ? 1 : 0))});
  };
  EXPECT_EQ(titles(f, {text_arg("x", "1"), text_arg("c", "c")}),
            (Strings{"The answer as the rate varies",
                     "The answer for each choice of deterministic terms"}));
}

TEST_F(FigureOrder, SweepChoiceAndTheFirstTwoPrimaryFigures) {
  // The root plot and the series figure are kept; the matrix, third of the primary group, is
  // dropped.
  const auto f = [](const ArgMap& a) {
    const double x = arg_number(a, "x");
    JsonValue z = JsonValue::object();
    z.append("re", JsonValue::number(x));
    z.append("im", JsonValue::number(1));
    return outputs_of({number_output("y", x + (arg_text(a, "c") == "ct" ? 1 : 0)),
                       {"z", std::move(z)},
                       {"s", json("[1.5, 2.5, 4.5]")},
                       {"m", json("[[1, 2], [3, 4]]")}});
  };
  EXPECT_EQ(titles(f, {text_arg("x", "1"), text_arg("c", "c")}),
            (Strings{"The answer as the rate varies",
                     "The answer for each choice of deterministic terms",
                     "The roots in the complex plane as x varies", "The computed S"}));
}

TEST_F(FigureOrder, GridOfTwoSweptInputsThenTheSecondSweep) {
  // The order k moves y most; both move the verdict.
  const auto f = [](const ArgMap& a) {
    const double x = arg_number(a, "x");
    const double k = arg_number(a, "k");
    return outputs_of({number_output("y", x + 10 * k),
                       {"ok", JsonValue::boolean(x * k > 3)}});
  };
  EXPECT_EQ(titles(f, {text_arg("x", "1"), text_arg("k", "3")}),
            (Strings{"The answer as the order varies", "The verdict over k and x",
                     "The answer as the rate varies"}));
}

}  // namespace
}  // namespace zu
