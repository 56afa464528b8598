// The figures' JSON entry: request reading, the hand-over of the thread's solved result, and the
// figure list written as JSON and read back.
#include "figures/figures_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/solve.h"
#include "engine/solved_cache.h"
#include "figure_test_pack.h"
#include "json/value.h"

namespace zu {
namespace {

using test::figure_script;
using test::FigurePackTest;
using test::number_output;
using test::outputs_of;

// Parses the text and reads a request from it; the `.value()` call means every text passed here
// must be valid JSON, including texts that are not request objects, such as "[1]".
FigureRequest request_of(const std::string& text) {
  return read_figure_request(json_parse(text).value());
}

// Entries that are not [name, value] pairs, here [3] and the bare "x", still yield an argument
// each, with an empty name and a null JSON value, so three arguments come from three entries.
TEST(FigureRequestReading, InputsAsObjectOrPairs) {
  FigureRequest r = request_of(R"({"key": "calc", "inputs": [["n", 5], [3], "x"], "target": "y"})");
  EXPECT_EQ(r.key, "calc");
  EXPECT_EQ(r.target, "y");
  ASSERT_EQ(r.args.size(), 3u);
  EXPECT_EQ(r.args[0].name, "n");
  EXPECT_EQ(std::get<ArgValue::Int>(r.args[0].value.data).value, 5);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(r.args[i].name, "");
    EXPECT_TRUE(std::get<ArgValue::Json>(r.args[i].value.data).value.is_null());
  }

  // Builds seventy pairs "i0" to "i69". Only the first 64 are kept, so the last one read is "i63",
  // and a request with no "key" member reads with an empty key.
  std::string pairs;
  for (int i = 0; i < 70; ++i) pairs += (i ? ",[\"i" : "[\"i") + std::to_string(i) + "\", 1]";
  r = request_of("{\"inputs\": [" + pairs + "]}");
  ASSERT_EQ(r.args.size(), 64u);
  EXPECT_EQ(r.args.back().name, "i63");
  EXPECT_EQ(r.key, "");

  // A key that is not text reads as empty. Object members keep their order, so x comes second, and
  // 2.5 becomes a Float argument. A request that is not an object gives no arguments.
  r = request_of(R"({"key": 3, "inputs": {"a": "1 m", "x": 2.5}})");
  EXPECT_EQ(r.key, "");
  ASSERT_EQ(r.args.size(), 2u);
  EXPECT_EQ(std::get<ArgValue::Float>(r.args[1].value.data).value, 2.5);
  EXPECT_TRUE(request_of("[1]").args.empty());
}

// The budget is taken only from a non-negative integer literal that fits in 64 bits:
// 18446744073709551615 is UINT64_MAX, and one more is refused, as are 2.5, -3, 1e3 and text. ms is
// taken from any positive finite number, even 5e-324, but 0, -1, 1e999 and text are refused.
TEST(FigureRequestReading, BudgetAndTime) {
  struct Case {
    const char* member;
    std::optional<std::uint64_t> budget;
    std::optional<double> ms;
  };
  const Case cases[] = {
      {R"("budget": 0)", 0, std::nullopt},
      {R"("budget": 1000)", 1000, std::nullopt},
      {R"("budget": 18446744073709551615)", UINT64_MAX, std::nullopt},
      {R"("budget": 18446744073709551616)", std::nullopt, std::nullopt},
      {R"("budget": 2.5)", std::nullopt, std::nullopt},
      {R"("budget": -3)", std::nullopt, std::nullopt},
      {R"("budget": 1e3)", std::nullopt, std::nullopt},
      {R"("budget": "12")", std::nullopt, std::nullopt},
      {R"("ms": 5e-324)", std::nullopt, 5e-324},
      {R"("ms": 9)", std::nullopt, 9.0},
      {R"("ms": 0)", std::nullopt, std::nullopt},
      {R"("ms": -1)", std::nullopt, std::nullopt},
      {R"("ms": 1e999)", std::nullopt, std::nullopt},
      {R"("ms": "5")", std::nullopt, std::nullopt},
  };
  // Each case's member is wrapped in braces to make a one-member request, and the member text is
  // printed beside a failure to name the case.
  for (const Case& c : cases) {
    const FigureRequest r = request_of(std::string("{") + c.member + "}");
    EXPECT_EQ(r.point_budget, c.budget) << c.member;
    EXPECT_EQ(r.ms, c.ms) << c.member;
  }
}

// Members are written in slug, title, svg, caption order with no blanks, and quotes and the
// newline are escaped. Reading back allows white space around the array, and an empty list writes
// "[]".
TEST(FigureRecordsJson, WrittenCompactlyInMemberOrderAndReadBack) {
  const std::vector<FigureRecord> records = {
      {"k-live-1", "A \"title\"", "<svg/>", "Line\nbreak."},
      {"k-live-2", "B", "<svg a=\"1\"/>", ""},
      {"k-live-3", "C", "", "é"},
  };
  const std::string text = figure_records_json(records);
  EXPECT_EQ(text,
            R"([{"slug":"k-live-1","title":"A \"title\"","svg":"<svg/>","caption":"Line\nbreak."},)"
            R"({"slug":"k-live-2","title":"B","svg":"<svg a=\"1\"/>","caption":""},)"
            R"({"slug":"k-live-3","title":"C","svg":"","caption":"é"}])");
  const std::optional<std::vector<FigureRecord>> back = read_figure_records(" \n" + text + "\r\n");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[0].caption, "Line\nbreak.");
  EXPECT_EQ((*back)[1].svg, "<svg a=\"1\"/>");
  EXPECT_EQ(figure_records_json({}), "[]");
}

// Trailing text, a non-array and an empty text are refused. Inside the array, a non-object element
// or a member of the wrong type reads as empty strings and does not make the read fail.
TEST(FigureRecordsJson, ReadingBackRefusesOtherTexts) {
  EXPECT_FALSE(read_figure_records("[] x"));
  EXPECT_FALSE(read_figure_records("{}"));
  EXPECT_FALSE(read_figure_records(""));
  const auto lenient = read_figure_records(R"([{"slug": 1, "title": "t"}, 3])");
  ASSERT_TRUE(lenient);
  ASSERT_EQ(lenient->size(), 2u);
  EXPECT_EQ((*lenient)[0].slug, "");
  EXPECT_EQ((*lenient)[0].title, "t");
  EXPECT_EQ((*lenient)[1].title, "");
}

// Clears the solved cache before and after each test, so a result stored by one test is never
// handed to the next.
class FiguresJson : public FigurePackTest {
 protected:
  void SetUp() override {
    FigurePackTest::SetUp();
    solved_cache().reset();
    own_calls_ = 0;
    // The figures recompute the answer at other inputs (the sweeps screen x and a); the calls
    // at the user's own inputs are the ones the solved result spares.
    figure_script().answer = [this](const ArgMap& args) {
      // Counts only the calls at the inputs of kRequest; calls at the swept values of x and a do
      // not change own_calls_.
      if (test::arg_number(args, "x") == 2 && test::arg_number(args, "a") == 1) ++own_calls_;
      return outputs_of({number_output("y", 1.5), number_output("z", 2)});
    };
  }
  void TearDown() override {
    solved_cache().reset();
    FigurePackTest::TearDown();
  }
  int own_calls_ = 0;
};

// The request text given to both solve_json and figures_json; the figures look up the solved
// result by a key derived from it.
constexpr const char* kRequest = R"({"key": "calc", "inputs": {"x": "2", "a": "1 m"}, "target": null})";

// solve_json makes the single own call. figures_json then finds the stored result and makes none,
// which leaves one figure, listing every output, under slug "calc-live-1".
TEST_F(FiguresJson, SolvedResultOfTheSameRequestIsHandedOver) {
  ASSERT_EQ(response_outcome(solve_json(pack_, kRequest)), "SOLVED");
  EXPECT_EQ(own_calls_, 1);
  const std::optional<std::vector<FigureRecord>> figures =
      read_figure_records(figures_json(pack_, kRequest));
  EXPECT_EQ(own_calls_, 1);  // the figures needed no computation of their own
  ASSERT_TRUE(figures);
  ASSERT_EQ(figures->size(), 1u);
  EXPECT_EQ((*figures)[0].slug, "calc-live-1");
  EXPECT_EQ((*figures)[0].caption,
            "Every answer of one unit for your inputs: y (the answer) = 1.5; "
            "z (the other length) = 2. Your inputs: x = 2, a = 1 m.");
  // The record stays for a second request of the same figures.
  ASSERT_NE(find_solved(figure_cache_key(json_parse(kRequest).value())), nullptr);
  (void)figures_json(pack_, kRequest);
  EXPECT_EQ(own_calls_, 1);
}

// Reordering the inputs changes the key, so the own inputs are computed a second time. Adding
// budget and ms leaves the key unchanged, so the third request adds no call.
TEST_F(FiguresJson, AnotherRequestIsComputedAgain) {
  ASSERT_EQ(response_outcome(solve_json(pack_, kRequest)), "SOLVED");
  // The same inputs in another order make another request.
  const std::string text =
      figures_json(pack_, R"({"key": "calc", "inputs": {"a": "1 m", "x": "2"}, "target": null})");
  EXPECT_EQ(own_calls_, 2);
  EXPECT_EQ(read_figure_records(text)->size(), 1u);
  // Tuning members are not part of the key.
  (void)figures_json(pack_, R"({"key": "calc", "inputs": {"x": "2", "a": "1 m"}, "target": null,)"
                            R"( "budget": 5, "ms": 3})");
  EXPECT_EQ(own_calls_, 2);
}

// Each request here gives "[]" before the native dispatcher is ever called: one has trailing text,
// one is not JSON, one lacks a key, and one names an unknown key.
TEST_F(FiguresJson, UnreadableOrUnknownRequestsGiveNoFigures) {
  EXPECT_EQ(figures_json(pack_, "{\"key\": \"calc\"} trailing"), "[]");
  EXPECT_EQ(figures_json(pack_, "not json"), "[]");
  EXPECT_EQ(figures_json(pack_, R"({"inputs": {"x": "2"}})"), "[]");
  EXPECT_EQ(figures_json(pack_, R"({"key": "nope"})"), "[]");
  EXPECT_EQ(figure_script().calls, 0);
}

}  // namespace
}  // namespace zu
