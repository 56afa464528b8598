// The reader core: a question read as one procedure of the test pack.
#include "ask/reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ask/index.h"
#include "engine/pack.h"
#include "reader_test_pack.h"

namespace zu {
namespace {

using Strings = std::vector<std::string>;

const ModelPack& pack() { return test::shared_reader_pack(); }

CandidateReading read(std::string_view key, std::string_view question) {
  const Procedure* proc = find_procedure(pack().procedures, key);
  EXPECT_NE(proc, nullptr) << key;
  return read_values(*reader_index(pack()), pack(), *proc, tokenize_question(question));
}

bool has_doubt(const CandidateReading& r, std::string_view doubt) {
  return std::find(r.doubts.begin(), r.doubts.end(), doubt) != r.doubts.end();
}

std::string all_doubts(const CandidateReading& r) {
  std::string out;
  for (const std::string& d : r.doubts) out += "\n  " + d;
  return out;
}

struct Case {
  const char* key;
  const char* question;
  Strings inputs;      // name=value as JSON
  Strings needs;
  std::size_t unread;
  const char* doubt;   // a doubt the reading must hold; "" for a complete reading; null for
                       // a reading whose doubts do not matter here
};

void check(const Case& c) {
  const CandidateReading r = read(c.key, c.question);
  EXPECT_EQ(test::shown(r.inputs), c.inputs) << c.question;
  EXPECT_EQ(r.needs, c.needs) << c.question;
  EXPECT_EQ(r.unread, c.unread) << c.question;
  if (c.doubt == nullptr) return;
  if (std::string_view(c.doubt).empty()) {
    EXPECT_TRUE(r.doubts.empty()) << c.question << all_doubts(r);
  } else {
    EXPECT_TRUE(has_doubt(r, c.doubt)) << c.question << all_doubts(r);
  }
}

TEST(ReadValues, ExplicitAssignments) {
  const Case cases[] = {
      {"ses_step", "What is the new forecast with previous = 10, actual: 14 and Alpha = 0.5?",
       {"previous=10.0", "actual=14.0", "alpha=0.5"}, {}, 0, ""},
      {"ses_step", "What is the new forecast with previous = 10, actual = 14 and alpha = 30 %?",
       {"previous=10.0", "actual=14.0", "alpha=0.3"}, {}, 0, ""},
      {"ses_step", "What is the new forecast with alpha = 0.5, alpha = 0.25, previous = 1, actual = 2?",
       {"previous=1.0", "actual=2.0", "alpha=0.25"}, {}, 0, "alpha is given twice"},
      {"ses_step", "What is the new forecast with previous = 10, actual = 14 and alpha = 0.5 kg?",
       {"previous=10.0", "actual=14.0"}, {"alpha"}, 1,
       "alpha is a pure number, but a unit is written after it"},
      // A forecast is in the data's units, which a measure may carry.
      {"ses_step", "What is the new forecast with previous = 10 kg, actual = 14 and alpha = 0.5?",
       {"previous=10.0", "actual=14.0", "alpha=0.5"}, {}, 0, ""},
      {"drop_time", "Find the fall time with h = 5 m.", {"h=\"5 m\""}, {}, 0, ""},
      {"drop_time", "Find the fall time with h = 5.", {}, {"h"}, 1, "h needs a unit of its kind"},
      {"unit_root", "Find the test statistic with x = [1, 2, 3, 4] and regression = ct.",
       {"x=[1,2,3,4]", "regression=\"ct\""}, {}, 0, ""},
      // The choice phase still finds the choice's word.
      {"unit_root", "Find the test statistic with x = [1, 2, 3, 4] and regression = ct seasonal",
       {"x=[1,2,3,4]", "regression=\"ct\""}, {}, 0,
       "regression is written as an expression this reader does not read"},
      // The value of another capability's input is read and counted as not placed.
      {"series_mean", "What is the mean of x = [1, 2, 3] with alpha = 0.5?", {"x=[1,2,3]"}, {}, 1,
       "the question asks about 'alpha', which this capability does not mention"},
      // A symbol written with its exponent names the input with the digit; another exponent
      // names no input, and its value stays unplaced.
      {"ar_fit", "Fit an AR(2) to 3, 5, 4 and 6 with sigma^2 = 1.5.",
       {"x=[3,5,4,6]", "p=2", "sigma2=1.5"}, {}, 0, nullptr},
      {"ar_fit", "Fit the model of order 2 to 3, 5, 4 and 6 with sigma^3 = 1.5.",
       {"x=[3,5,4,6]", "p=2"}, {}, 1, nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST(ReadValues, ListsByWordsAndInOrder) {
  const Case cases[] = {
      {"series_mean", "What is the mean of the values 3, 5, 4 and 6?", {"x=[3,5,4,6]"}, {}, 0, nullptr},
      {"series_mean", "What is the mean of 3, 5, and 4?", {"x=[3,5,4]"}, {}, 0, nullptr},
      // Two numbers are no list; they stay for the number phase, and no word names the input.
      {"series_mean", "What is the mean of 3, 5?", {}, {"x"}, 2, nullptr},
      {"accuracy", "What is the mean absolute error of the forecasts [1, 2, 4] and the actual "
       "values [1, 2, 3]?", {"actual=[1,2,3]", "forecast=[1,2,4]"}, {}, 0, nullptr},
      {"accuracy", "What is the mean absolute error of [1, 2, 3] and [1, 2, 4]?",
       {"actual=[1,2,3]", "forecast=[1,2,4]"}, {}, 0, nullptr},
      {"series_mean", "What is the mean of [[1, 2], [3, 4]]?", {}, {"x"}, 1, nullptr},
      {"series_mean", "What is the mean of [1, 2] and [3, 4]?", {"x=[1,2]"}, {}, 1, nullptr},
      {"series_mean", "What is the mean of [a, b]?", {}, {"x"}, 0,
       "a list that is not a list of numbers"},
      {"series_mean", "What is the mean of (1, 2) and (3, 4)?", {"x=[1,2]"}, {}, 1,
       "points written as pairs are read only by a documented form"},
      // Two numbers joined by "," or "and" go to the list input their words name; one number
      // is no series of data...
      {"accuracy", "What is the mean absolute error of the actual values 3, 4 and the forecasts 5?",
       {"actual=[3,4]"}, {"forecast"}, 1, nullptr},
      {"series_mean", "What is the mean of the observations 3 and 5?", {"x=[3,5]"}, {}, 0, nullptr},
      // A number glued to a word by "-" that no input takes is a value left over.
      {"series_mean", "What is the lag-1 mean of 3, 5, 4 and 6?", {"x=[3,5,4,6]"}, {}, 1, nullptr},
      // ... but not one written as "x = 3", which asks a capability that takes a number.
      {"series_mean", "What is the mean for x = 3?", {}, {"x"}, 1, nullptr},
  };
  for (const Case& c : cases) check(c);
  // The pairs doubt stands once for each pair.
  const CandidateReading pairs = read("series_mean", "What is the mean of (1, 2) and (3, 4)?");
  EXPECT_EQ(std::count(pairs.doubts.begin(), pairs.doubts.end(),
                       "points written as pairs are read only by a documented form"),
            2);
}

TEST(ReadValues, NumbersByTheirWordsUnitsAndTypes) {
  const Case cases[] = {
      {"ses_step", "The previous forecast was 100, the actual value was 110 and alpha is 0.2. "
       "What is the new forecast?", {"previous=100.0", "actual=110.0", "alpha=0.2"}, {}, 0, nullptr},
      {"ses_step", "What is the new forecast when the previous forecast was 100, the actual was "
       "110 and alpha 20 %?", {"previous=100.0", "actual=110.0", "alpha=0.2"}, {}, 0, nullptr},
      {"drop_time", "Find the fall time for a drop of 12 m with 3 bounces.", {"h=\"12 m\"", "n=3"},
       {}, 0, nullptr},
      {"drop_time", "Find the fall time for a drop of 12 m with 2.5 bounces.", {"h=\"12 m\""}, {},
       1, nullptr},
      // Without a unit the height cannot be placed, however well its words match.
      {"drop_time", "Find the fall time for a height of 12.", {}, {"h"}, 1, nullptr},
      // One stray number goes to the one required input that names nothing in particular...
      {"square_of", "Take 7 and square it.", {"v=7.0"}, {}, 0, nullptr},
      // ... unless its words describe a result.
      {"square_of", "What is the square of 7?", {}, {"v"}, 1, nullptr},
      {"ses_step", "What is the new forecast if the forecast was 10, actual = 14 and alpha = 0.5?",
       {"previous=10.0", "actual=14.0", "alpha=0.5"}, {}, 0,
       "the words before 10 describe a result, not previous"},
  };
  for (const Case& c : cases) check(c);
}

TEST(ReadValues, ModelOrdersAreNoValues) {
  const Case cases[] = {
      // The order glued to a model's name names the model; the values are the others.
      {"series_mean", "What is the mean of the ARMA(1,1) residuals 3, 5, 4 and 6?", {"x=[3,5,4,6]"},
       {}, 0, nullptr},
      {"ses_step", "For an AR(1) model the previous forecast was 100, the actual value was 110 and "
       "alpha is 0.2. What is the new forecast?", {"previous=100.0", "actual=110.0", "alpha=0.2"},
       {}, 0, nullptr},
      {"series_mean", "What is the mean of the ARIMA(p,1,0) residuals 3, 5, 4 and 6?",
       {"x=[3,5,4,6]"}, {}, 0, nullptr},
      // The order in a model's name is the value of an order input, and of no other input.
      {"ar_fit", "Fit an AR(2) to 3, 5, 4 and 6.", {"x=[3,5,4,6]", "p=2"}, {}, 0, nullptr},
      {"ar_fit", "Fit an AR(2) of order 3 to 3, 5, 4 and 6.", {"x=[3,5,4,6]", "p=3"}, {}, 0,
       nullptr},
      {"drop_time", "Find the fall time of a B(2) drop of 12 m.", {"h=\"12 m\""}, {}, 0, nullptr},
      // A letter names no order: the number of a later model name still does.
      {"ar_fit", "Fit an AR(p) model, here an AR(2), to 3, 5, 4 and 6.", {"x=[3,5,4,6]", "p=2"},
       {}, 0, nullptr},
      // A model's order is no point written as a pair beside the question's own list.
      {"series_mean", "What is the mean of the ARMA(1,1) residuals (3, 5, 4, 6)?", {"x=[3,5,4,6]"},
       {}, 0, nullptr},
      // A list that stands apart from a word is a value.
      {"series_mean", "What is the mean of (1, 2, 3)?", {"x=[1,2,3]"}, {}, 0, nullptr},
      {"series_mean", "What is the mean of AR (1, 2, 3)?", {"x=[1,2,3]"}, {}, 0, nullptr},
  };
  for (const Case& c : cases) check(c);
  // Nor is it counted among the bracketed lists that make the question's own lists pairs.
  const CandidateReading order =
      read("series_mean", "What is the mean of the ARMA(1,1) residuals (3, 5, 4, 6)?");
  EXPECT_FALSE(has_doubt(order, "points written as pairs are read only by a documented form"))
      << all_doubts(order);
}

TEST(ReadValues, ChoicesAndOptionalInputsMentioned) {
  const Case cases[] = {
      {"unit_root", "Find the test statistic of [1, 2, 3, 4] with regression ct.",
       {"x=[1,2,3,4]", "regression=\"ct\""}, {}, 0, ""},
      {"unit_root", "Find the test statistic of [1, 2, 3, 4] with regression ct and n = 50.",
       {"x=[1,2,3,4]"}, {}, 1, "several values of regression are written"},
      {"unit_root", "Find the test statistic of [1, 2, 3, 4] with lagged differences.",
       {"x=[1,2,3,4]"}, {}, 0,
       "the question mentions 'lagged' of the optional input lags, which is not read"},
  };
  for (const Case& c : cases) check(c);
}

TEST(ReadValues, AskedQuantityAndOtherCapabilities) {
  const char* ses = "with previous = 10, actual = 14 and alpha = 0.5?";
  struct AskedCase {
    const char* key;
    std::string question;
    Strings doubts;
  };
  const AskedCase cases[] = {
      // "new" is a filler word, so "the new forecast" has one head word; the error's modifier
      // "forecast" must be said.
      {"ses_step", std::string("What is the forecast ") + ses, {}},
      {"ses_step", std::string("What is the error ") + ses,
       {"the result is the 'forecast' one, which the question does not say"}},
      // "for" opens qualifiers, which name an input more than the result.
      {"ses_step", "What is the forecast for previous = 10, actual = 14 and alpha = 0.5?",
       {"the asked quantity is the input previous"}},
      {"ses_step", std::string("Is it right ") + ses,
       {"the question does not name a result this capability gives",
        "the question does not say which quantity it asks for"}},
      {"ses_step", std::string("What is r ") + ses,
       {"the question does not name a result this capability gives",
        "the asked quantity is written as the symbol 'r'"}},
      // A short word of the capability's own name names the model, not a symbol.
      {"ar_fit", "What are the AR coefficients of 3, 5, 4 and 6 with order 2?", {}},
      {"ar_fit", "What are the MA coefficients of 3, 5, 4 and 6 with order 2?",
       {"the question asks about 'ma', which this capability does not mention",
        "the asked quantity is written as the symbol 'ma'"}},
      {"ses_step", std::string("What is the new forecast of the mean ") + ses,
       {"the question asks about 'mean', which this capability does not mention",
        "the question asks about a result of 'mean', which this capability does not name"}},
      // Words that no capability names anything with tell nothing against this one.
      {"ses_step", std::string("What is the new forecast of the sales ") + ses, {}},
      {"series_mean", "What is the SES mean of [1, 2, 3]?",
       {"the question asks about 'ses', which this capability does not mention",
        "the asked 'ses' is not a word of this capability"}},
      {"series_mean", "What is the mean ratio of [1, 2, 3]?",
       {"the question does not name a result this capability gives",
        "the question asks about 'ratio', which this capability does not mention",
        "the asked 'ratio' is not a word of this capability"}},
      // A question that names neither a result nor the capability itself has no result of it.
      {"series_mean", "What is the central tendency of [1, 2, 3]?",
       {"the question does not name a result this capability gives",
        "the question does not say 'mean', which tells this capability from Unit root test",
        "the asked 'central' is not a word of this capability"}},
  };
  for (const AskedCase& c : cases) {
    const CandidateReading r = read(c.key, c.question);
    EXPECT_EQ(r.doubts, c.doubts) << c.question;
  }
  const CandidateReading best = read("ses_step", std::string("What is the new forecast ") + ses);
  EXPECT_EQ(best.target, "forecast");
  EXPECT_FLOAT_EQ(best.bonus, 1.0f + 1.5f);  // "forecast" asked, and the primary output
  EXPECT_EQ(best.score, 0.0f);
  EXPECT_TRUE(best.complete()) << all_doubts(best);
}

}  // namespace
}  // namespace zu
