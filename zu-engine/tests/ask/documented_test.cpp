// Trimming a question, key words, and matching a question against a documented question.
#include "ask/documented.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_test_util.h"

namespace zu {
namespace {

using test::shown;
using test::trimmed;
using Strings = std::vector<std::string>;

// Joins token texts with single spaces, so an empty token list gives "" and each case can be
// written as one plain string; a separate comma token shows up as "x ,".
std::string joined(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) out += (out.empty() ? "" : " ") + t.text;
  return out;
}

// Each case pairs a question with the tokens left after trimming: leading request phrases and
// trailing ".", "?" and "!" go, but never the last token, so "compute" stays and "can you" is kept
// whole.
TEST(TrimQuestionTokens, LeadingRequestPhrasesAndEndMarks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Please can you compute the mean?!", "mean"},
      {"What is the mean of [1, 2]?", "mean of [1, 2]"},
      {"what's the lag", "lag"},
      {"Tell me the trend.", "trend"},
      {"Work out the trend...", "trend"},
      {"me the x", "x"},
      {"compute", "compute"},         // the last word always stays
      {"please compute", "compute"},
      {"can you", "can you"},         // a phrase must leave a token after it
      {"the the the", "the"},
      {"tell us the mean", "tell us the mean"},
      {"Compute x,", "x ,"},          // only ".", "?" and "!" go at the end
      {"?", ""},
      {"", ""},
  };
  // The question is streamed only when a case fails, naming the case in the failure output.
  for (const auto& [question, rest] : cases) EXPECT_EQ(joined(trimmed(question)), rest) << question;
}

// From these cases: short words, words with an inner capital and single Greek or accented letters
// are key words, while capitalised ordinary words, numbers, lists and marks are not.
TEST(IsKeyWord, ShortOrInnerCapitals) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"AR", true},     {"ar", true},   {"x", true},        {"ARIMA", true},
      {"iPhone", true}, {"h\u00C9", true}, {"\u03C3", true}, {"Forecast", false},
      {"phi", false},   {"of", false},  {"IS", false},      {"5", false},
      {"[1]", false},   {"?", false},
  };
  for (const auto& [text, key] : cases) {
    const std::vector<Token> t = tokenize_question(text);
    // ASSERT ends the test here, because t[0] below needs exactly one token.
    ASSERT_EQ(t.size(), 1u) << text;
    EXPECT_EQ(is_key_word(t[0]), key) << text;
  }
}

// A SOLVED documented question with the given slots.
DocumentedQuestion form_of(const std::string& question, std::vector<FormSlot> slots) {
  // The form is trimmed the same way as the asked question, so a slot position counts trimmed
  // tokens: in the first MatchForm form "AR(1)" is four tokens, "AR", "(", "1" and ")", which puts
  // "50" at position 13.
  DocumentedQuestion dq;
  dq.tokens = trimmed(question);
  // One unit flag per token, all off; a test turns on the flags it needs by position.
  dq.unit_mask.assign(dq.tokens.size(), false);
  dq.outcome = "SOLVED";
  dq.key = "k";
  dq.slots = std::move(slots);
  return dq;
}

// A slot that reads its value from the asked question's token at `position`, in the way `reading`
// gives.
FormSlot bound(std::string name, SlotReading reading, std::size_t position) {
  return FormSlot{std::move(name), FormSlot::Bound{std::move(reading), position}};
}

struct MatchCase {
  std::string question;
  // Each expected argument is written as "name=JSON text", in the form that shown() gives.
  Strings args;  // empty with `matches` false: no match
  bool matches = true;
};

void expect_matches(const DocumentedQuestion& form, const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    const std::optional<std::vector<EngineArg>> got = match_form(form, trimmed(c.question));
    if (!c.matches) {
      // googletest evaluates the streamed message only on failure, which here means `got` holds a
      // value, so the dereference is always of a present optional.
      EXPECT_FALSE(got.has_value())
          << c.question << " gave " << testing::PrintToString(shown(*got));
      continue;
    }
    // ASSERT stops this case before `*got` is read from an empty optional.
    ASSERT_TRUE(got.has_value()) << c.question;
    EXPECT_EQ(shown(*got), c.args) << c.question;
  }
}

// These cases show that Plain{true} takes only whole numbers (9e15 passes, 2.5 and 1e16 do not),
// while Plain{false} writes any finite number as a double, so 1e3 gives 1000.0. Fixed slots come
// out unchanged whatever the question says. Non-slot tokens must match in order and count, and
// "STEPS" and "ar" fail while "forecast" passes, so case counts for some words and not for others.
TEST(MatchForm, NumbersInValuePlacesAndFixedValues) {
  const DocumentedQuestion form = form_of(
      "Forecast 3 steps ahead for an AR(1) process with mean 50.",
      {bound("h", {SlotReading::Plain{true}}, 1), bound("mu", {SlotReading::Plain{false}}, 13),
       FormSlot{"x", FormSlot::Fixed{test::json("58.0")}},
       FormSlot{"n", FormSlot::Fixed{test::json("[1, 2]")}}});
  expect_matches(form, {
      {"Forecast 7 steps ahead for an AR(1) process with mean -2.5.",
       {"h=7", "mu=-2.5", "x=58.0", "n=[1,2]"}},
      {"forecast 7 steps ahead for an AR(1) process with mean 1e3",
       {"h=7", "mu=1000.0", "x=58.0", "n=[1,2]"}},
      {"Forecast 7 STEPS ahead for an AR(1) process with mean 1.", {}, false},  // a key word
      {"Forecast 9e15 steps ahead for an AR(1) process with mean 0.",
       {"h=9000000000000000", "mu=0.0", "x=58.0", "n=[1,2]"}},
      {"Forecast 2.5 steps ahead for an AR(1) process with mean 50.", {}, false},
      {"Forecast 1e16 steps ahead for an AR(1) process with mean 50.", {}, false},
      {"Forecast 3 steps ahead for an AR(1) process with mean 1e999.", {}, false},
      {"Forecast 3 steps ahead for an ar(1) process with mean 50.", {}, false},
      {"Forecast 3 steps ahead for an AR(2) process with mean 50.", {}, false},
      {"Forecast 3 steps ahead for the AR(1) process with mean 50.", {}, false},
      {"Forecast 3 steps ahead for an AR(1) process with the mean 50.", {}, false},
      {"Forecast 3 steps ahead for an AR(1) process with mean [50].", {}, false},
  });
}

// Worked numbers: Scaled{"km/h"} turns 72 into 20.0, which is 72 / 3.6. Percent turns 50 into 0.5.
// UnitText{"m", true} gives the value with its unit as text, with the sign flipped: "3" and "+3"
// give "-3 m", and "-3" gives "3 m".
TEST(MatchForm, UnitsAndPercents) {
  DocumentedQuestion form = form_of(
      "Speed 36 km/h at 5 % and 20 m offset",
      {bound("v", {SlotReading::Scaled{"km/h"}}, 1),
       bound("p", {SlotReading::Percent{}}, 6),
       bound("d", {SlotReading::UnitText{"m", true}}, 9)});
  // Tokens 2 to 4 are "km", "/" and "h", and token 10 is "m"; these flags mark them as unit
  // tokens, which the question must repeat exactly.
  form.unit_mask[2] = form.unit_mask[3] = form.unit_mask[4] = true;
  form.unit_mask[10] = true;
  expect_matches(form, {
      {"Speed 72 km/h at 50 % and 3 m offset", {"v=20.0", "p=0.5", "d=\"-3 m\""}},
      {"Speed 72 km/h at 50 % and -3 m offset", {"v=20.0", "p=0.5", "d=\"3 m\""}},
      {"Speed 72 km/h at 50 % and +3 m offset", {"v=20.0", "p=0.5", "d=\"-3 m\""}},
      {"Speed 72 KM/h at 50 % and 3 m offset", {}, false},  // unit tokens must repeat exactly
      {"Speed 72 m/s at 50 % and 3 m offset", {}, false},
      {"Speed 72 km/h at 50 % and 3 M offset", {}, false},
  });
}

// A bracketed list is one token, so "[1, 2, 3]" sits at position 1. ListElement{i, whole} reads
// element i, and its flag requires a whole value (7.5 fails, 8.5 passes where the flag is off).
// Elements that no slot names must keep their value, with 1.0 equal to 1, and the same length and
// depth.
TEST(MatchForm, ListPlaces) {
  const DocumentedQuestion items = form_of(
      "lags [1, 2, 3] in [4, 5]",
      {bound("a", {SlotReading::ListElement{1, true}}, 1),
       bound("b", {SlotReading::ListElement{2, false}}, 1),
       bound("c", {SlotReading::WholeList{}}, 3)});
  expect_matches(items, {
      {"lags [1, 7, 8.5] in [[1], [2]]", {}, false},  // another depth at a whole list
      {"lags [1, 7, 8.5] in [9]", {"a=7", "b=8.5", "c=[9]"}},
      {"lags [1.0, 7, 8.5] in []", {"a=7", "b=8.5", "c=[]"}},
      {"lags [2, 7, 8] in [9]", {}, false},         // an item no slot names changed
      {"lags [1, 7] in [9]", {}, false},
      {"lags [1, 7.5, 8] in [9]", {}, false},       // not whole
      {"lags [1, [7], 8] in [9]", {}, false},
      {"lags 1 in [9]", {}, false},
  });

  // ListText{true} gives the list as text inside square brackets, turning "(3, 4)" into "[3, 4]".
  // ListText{false} gives the inner text exactly as written, spaces included.
  const DocumentedQuestion text =
      form_of("mean of [10, 11] and (1, 2)", {bound("x", {SlotReading::ListText{true}}, 2),
                                              bound("y", {SlotReading::ListText{false}}, 4)});
  expect_matches(text, {
      {"mean of [3,4,5] and (7, 8, 9)", {"x=\"[3,4,5]\"", "y=\"7, 8, 9\""}},
      {"mean of (3, 4) and [ 7 ]", {"x=\"[3, 4]\"", "y=\" 7 \""}},
      {"mean of [[3]] and [7]", {}, false},
  });
}

// With no slots, a match gives an empty argument list. Outcome and key play no part here: the form
// still matches with NEEDS_INPUT and no key.
TEST(MatchForm, FixedTokensAndFormsWithoutSlots) {
  DocumentedQuestion form = form_of("Is x [1,2] stationary?", {});
  form.outcome = "NEEDS_INPUT";
  form.key.clear();
  expect_matches(form, {
      {"IS x [1, 2] stationary", {}},  // white space inside a list does not count
      {"Is X [1,2] stationary?", {}, false},
      {"Is x [1,3] stationary?", {}, false},
      {"Is x [1,2] stationary now?", {}, false},
      {"Is x [1,2]", {}, false},
  });
}

}  // namespace
}  // namespace zu
