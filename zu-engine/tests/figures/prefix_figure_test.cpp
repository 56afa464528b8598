// Prefix figures: the word inputs they take, the prefix lengths and labels, the curve over one
// word and the grid over two.
#include "figures/prefix_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "context_builder.h"
#include "figure_test_pack.h"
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
using Lengths = std::vector<std::size_t>;
using Strings = std::vector<std::string>;

// One native procedure "words" with the text inputs p, q, r, the number n and the primary
// output y.
constexpr std::string_view kWordsPack = R"pack({
  "kinds": {"number": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0"], "unit": "1"}},
  "relations": [],
  "procedures": [
    {"key": "words", "name": "Words", "method": "scripted", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "p", "kind": "number", "type": "text", "required": false},
       {"symbol": "q", "kind": "number", "type": "text", "required": false},
       {"symbol": "r", "kind": "number", "type": "text", "required": false},
       {"symbol": "n", "kind": "number", "type": "number", "required": false}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "Vowel count (letters)"},
                 {"symbol": "list", "kind": "number", "meaning": "the list"}]}]})pack";

// Counts ASCII vowels of either case; bytes of multi-byte characters never match. For example,
// "audio" gives 4.
std::size_t vowels(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return std::string_view("aeiouAEIOU").find(c) != std::string_view::npos;
  }));
}

class PrefixFigure : public test::FigurePackTest {
 protected:
  void SetUp() override {
    FigurePackTest::SetUp();
    // The words pack replaces the fixture's default pack.
    OrMessage<ModelPack> r = load_pack(kWordsPack);
    ASSERT_TRUE(r) << r.message();
    pack_ = std::move(r).value();
    pack_.native = test::figure_native;
    // y: the vowels of p, plus 100 times the vowels of q; every call's p and q are recorded.
    figure_script().answer = [this](const ArgMap& a) {
      asked_.push_back(arg_text(a, "p") + "|" + arg_text(a, "q"));
      return outputs_of({number_output(
          "y", static_cast<double>(vowels(arg_text(a, "p")) + 100 * vowels(arg_text(a, "q"))))});
    };
  }

  // Evaluates the user's full inputs once, as the figure's starting result. It then clears asked_
  // so only the figure's own calls are recorded.
  FigureContext context(const std::vector<EngineArg>& args) {
    FigureBudget first = make_figure_budget(pack_, "words", std::nullopt, std::nullopt, std::nullopt);
    const std::optional<SolveOutcome> solved = eval_figure_point(first, args);
    EXPECT_TRUE(solved);
    asked_.clear();
    // On a failed first evaluation the figure gets an empty context.
    if (!solved) return FigureContext{};
    return figure_context(pack_, "words", *solved, args);
  }

  // The cap is the number of points allowed. Calibrating at 10 steps keeps the step budget from
  // being the binding limit.
  std::optional<FigureDraft> figure(const std::vector<EngineArg>& args, std::uint64_t cap) {
    const FigureContext ctx = context(args);
    FigureBudget budget = make_figure_budget(pack_, "words", std::nullopt, cap, std::nullopt);
    calibrate_from_cache(budget, 10);
    return prefix_figure(budget, ctx);
  }

  std::vector<std::string> asked_;
};

// The pair is the text length and the point cap. For 100 and 10 the step is 11: 1, 12, ..., 100. A
// cap of 0 or 1 keeps only the whole length.
TEST(PrefixLengths, EvenlySpreadFromOneToTheWholeText) {
  struct Case {
    std::size_t a;
    std::size_t c;
    Lengths lengths;
  };
  const Case cases[] = {
      {5, 100, {1, 2, 3, 4, 5}},
      {5, 5, {1, 2, 3, 4, 5}},
      {100, 10, {1, 12, 23, 34, 45, 56, 67, 78, 89, 100}},
      {10, 4, {1, 4, 7, 10}},
      {7, 2, {1, 7}},
      {5, 1, {5}},
      {5, 0, {5}},
  };
  for (const Case& c : cases) EXPECT_EQ(prefix_lengths(c.a, c.c), c.lengths) << c.a << " " << c.c;
}

TEST(PrefixLabels, LongPrefixesShowTheirLastLetters) {
  // Up to 6 letters show whole. Longer prefixes show ".." and their last four, so 9 letters give
  // "..fghi".
  EXPECT_EQ(prefix_labels(Lengths{1, 6, 9}, "abcdefghi"), (Strings{"a", "abcdef", "..fghi"}));
  // Characters, not bytes.
  EXPECT_EQ(prefix_labels(Lengths{2, 8}, "\xC3\xA9t\xC3\xA9 \xC3\xA0 la"),
            (Strings{"\xC3\xA9t", "..\xC3\xA0 la"}));
}

TEST(NextWordInput, TextsOfLettersAndBlanks) {
  struct Case {
    const char* text;
    bool word;
  };
  // Letters (including non-ASCII ones) and spaces of at least three characters pass. Digits,
  // hyphens, tabs, dots and invalid UTF-8 do not.
  const Case cases[] = {
      {"abc", true},           {"two words", true}, {"\xC3\x9C" "ber", true},
      {"ab", false},           {"ab1", false},      {"ab-c", false},
      {"tab\there", false},    {"a.b", false},      {"\xFF\xFE" "abc", false},
  };
  for (const Case& c : cases) {
    test::ContextBuilder b;
    b.declare("p", "text").given("p", c.text);
    WordInputCursor cursor;
    EXPECT_EQ(next_word_input(b.ctx(), cursor).has_value(), c.word) << c.text;
  }
  // 400 characters are the most a word input may have.
  for (const auto& [n, word] : {std::pair{400, true}, {401, false}}) {
    test::ContextBuilder b;
    b.declare("p", "text").given("p", std::string(static_cast<std::size_t>(n), 'a'));
    WordInputCursor cursor;
    EXPECT_EQ(next_word_input(b.ctx(), cursor).has_value(), word) << n;
  }
}

TEST(NextWordInput, AtMostTwoDeclaredTextsInTheOrderGiven) {
  test::ContextBuilder b;
  b.declare("n", "number").declare("p", "text").declare("q", "text").declare("r", "text");
  // n is declared a number and u is undeclared, so neither is a text input.
  b.given("n", "abc").given("u", "undeclared").given("r", "first").given("p", "x");
  b.given("q", "second").given("p", "third");
  WordInputCursor cursor;
  Strings yielded;
  while (const std::optional<WordInput> w = next_word_input(b.ctx(), cursor))
    yielded.push_back(w->name + "=" + w->text);
  // Only two are yielded, r then q, in the order they were given.
  EXPECT_EQ(yielded, (Strings{"r=first", "q=second"}));
}

TEST_F(PrefixFigure, TheCurveOverThePrefixesOfOneWord) {
  // For "audio" the lengths are 1 to 5, and the y of the whole word (4) comes from the first
  // evaluation.
  const std::optional<FigureDraft> d = figure({text_arg("p", "audio"), text_arg("n", "2")}, 100);
  ASSERT_TRUE(d);
  // Four new evaluations; the whole word is the user's own result.
  EXPECT_EQ(asked_, (Strings{"a|", "au|", "aud|", "audi|"}));
  EXPECT_EQ(d->title, "Vowel count for growing prefixes of p");
  EXPECT_EQ(d->caption, "Vowel count for the first 1, 2, ... letters of p; the last point is your "
                        "full input (y = 4).");
  EXPECT_TRUE(has(d->body, ">Length of the prefix of p<"));
  EXPECT_TRUE(has(d->body, ">your full input<"));
}

TEST_F(PrefixFigure, NoCurveWithoutEnoughChangingValues) {
  // Ten points at most over a long word.
  figure({text_arg("p", std::string(100, 'a'))}, 10);
  EXPECT_EQ(asked_.size(), 9u);
  EXPECT_EQ(asked_.front(), "a|");
  EXPECT_EQ(asked_.back(), std::string(89, 'a') + "|");

  // One point only: no evaluation and no figure.
  EXPECT_FALSE(figure({text_arg("p", "audio")}, 1));
  EXPECT_TRUE(asked_.empty());
  // The same answer for every prefix.
  EXPECT_FALSE(figure({text_arg("p", "bcdfg")}, 100));
  EXPECT_EQ(asked_.size(), 4u);
  // Too few answers.
  figure_script().answer = [](const ArgMap& a) {
    // Only the full length answers, so no other point exists.
    return arg_text(a, "p").size() == 5 ? outputs_of({number_output("y", 1)})
                                        : NativeOutcome::rejected("no");
  };
  EXPECT_FALSE(figure({text_arg("p", "audio")}, 100));
}

TEST_F(PrefixFigure, TheGridOverThePrefixesOfTwoWords) {
  EXPECT_FALSE(figure({text_arg("p", "audio"), text_arg("q", "equator")}, 8));  // 2 x 2 at most

  // floor(sqrt(50)) = 7 prefixes of p and of q; the third text r is ignored. That gives 49 cells,
  // of which the full-input cell is already known.
  const std::optional<FigureDraft> d =
      figure({text_arg("p", "abcdefghijkl"), text_arg("q", "ueoaieoauieoaie"), text_arg("r", "other")}, 50);
  ASSERT_TRUE(d);
  // floor(sqrt(50)) = 7 prefixes of each, the bottom-right cell not computed again.
  EXPECT_EQ(asked_.size(), 48u);
  EXPECT_EQ(asked_.front(), "a|u");
  EXPECT_EQ(d->title, "Vowel count for the prefixes of p and q");
  EXPECT_EQ(d->caption, "Each cell: vowel count for the first letters of p (row, its last letters "
                        "shown) and of q (column); the bottom-right cell is your full input.");
  EXPECT_TRUE(has(d->body, ">..ijkl</text>"));
  EXPECT_EQ(count(d->body, "fill-opacity"), 49u);

  // 400 points: at most 10 x 10.
  figure({text_arg("p", "abcdefghijkl"), text_arg("q", "ueoaieoauieoaie")}, 400);
  EXPECT_EQ(asked_.size(), 99u);
}

TEST_F(PrefixFigure, OnlyForAWholeOutput) {
  // Only the list output is returned and no primary number y, so there is nothing to plot.
  figure_script().answer = [](const ArgMap& a) {
    const double v = static_cast<double>(vowels(arg_text(a, "p")));
    return outputs_of({{"list", json_parse("[" + std::to_string(v) + ", 2]").value()}});
  };
  EXPECT_FALSE(figure({text_arg("p", "audio")}, 100));
}

TEST_F(PrefixFigure, MakeFiguresOffersItLate) {
  std::vector<FigureRecord> figures;
  // The user's result is the only other candidate, so exactly one figure comes back.
  make_figures(figures, pack_, "words", std::vector<EngineArg>{text_arg("p", "audio")}, std::nullopt,
               std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures.front().title, "Vowel count for growing prefixes of p");
  EXPECT_TRUE(figures.front().caption.ends_with(" Your inputs: p = audio."));
}

}  // namespace
}  // namespace zu
