// The figures of every built capability's worked example, made the way the desktop makes them
// (solve, then the figures of the same request on the same thread): each a complete document of
// the figure size, at most four, within the step budget the solved result calibrates,
// and titled with a sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../content/documents.h"
#include "engine/solve.h"
#include "engine/solved_cache.h"
#include "figures/figures_json.h"
#include "figures/point_eval.h"
#include "lib/builtin_data.h"
#include "lib/registration.h"
#include "procedures/capability.h"
#include "runtime/budget.h"

namespace ts::testing {
namespace {

struct Example {
  std::string key;
  std::string request;
};

// Test names carry the key; the request would only repeat it.
void PrintTo(const Example& e, std::ostream* os) { *os << e.key; }

// The request of a worked example: its inputs as the texts a user types (a list value of the
// record is [text, unit]).
std::string example_request(const std::string& key, const zu::JsonValue& example) {
  zu::JsonValue inputs = zu::JsonValue::object();
  for (const zu::JsonMember& m : example.members()) {
    const zu::JsonValue& v = m.value;
    inputs.append(m.key, v.is_string()  ? v
                         : v.is_array() ? v.items().at(0)
                                        : zu::JsonValue::string(std::string(v.number_text())));
  }
  zu::JsonValue request = zu::JsonValue::object();
  request.append("key", zu::JsonValue::string(key));
  request.append("inputs", std::move(inputs));
  request.append("target", zu::JsonValue::null());
  return zu::json_write(request);
}

std::vector<Example> built_examples() {
  std::vector<Example> out;
  const zu::JsonValue record = parse_document(builtin_model_record());
  const zu::JsonValue* caps = record.find_first("caps");
  if (!caps) return out;
  for (const zu::JsonMember& cap : caps->members()) {
    const zu::JsonValue* example = cap.value.find_first("example");
    const Capability* c = find_capability(cap.key);
    if (example && c && c->body) out.push_back({cap.key, example_request(cap.key, *example)});
  }
  return out;
}

// Why a figure title does not read as a sentence, or empty when it does: it opens with a capital
// letter, is not cut short, and its first word is a word, not a formula ("Mu + phi^h as ...") or a
// lone symbol ("C / as ...").
std::string title_fault(const std::string& title) {
  if (title.empty() || title[0] < 'A' || title[0] > 'Z') return "does not open with a capital letter";
  if (title.find("...") != std::string::npos || title.find("\u2026") != std::string::npos)
    return "is cut short";
  const std::size_t blank = title.find(' ');
  const std::string first = title.substr(0, blank);
  const std::string second =
      blank == std::string::npos ? "" : title.substr(blank + 1, title.find(' ', blank + 1) - blank - 1);
  if (first.find_first_of("^/=+*|<>") != std::string::npos) return "opens with a formula";
  if (first.size() == 1 && first != "A") return "opens with a lone symbol";
  if (second.size() == 1 && std::string("^/=+*|<>-").find(second[0]) != std::string::npos)
    return "opens with a formula";
  return "";
}

class WorkedExampleFigures : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExampleFigures, CompleteDocumentsWithinTheBudget) {
  const zu::ScopedFigureTimeLimit real(zu::kFigureTimeLimitMicros);
  const Example& ex = GetParam();
  ASSERT_EQ(zu::response_outcome(zu::solve_json(time_series_model(), ex.request)), "SOLVED");
  const zu::SolvedRecord* solved = zu::find_solved(zu::figure_cache_key(zu::json_parse(ex.request).value()));
  ASSERT_NE(solved, nullptr);
  // Every evaluation of the figures is charged against 600 computations of the solved result.
  const std::uint64_t step_budget = 600 * std::max<std::uint64_t>(solved->steps, 2000);

  const std::uint64_t steps_before = zu::work_budget().steps;
  const auto start = std::chrono::steady_clock::now();
  const std::string json = zu::figures_json(time_series_model(), ex.request);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LE(zu::work_budget().steps - steps_before, step_budget);
  // The clock stops new evaluations after 250 ms; this bound only catches a build that ignores it.
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(zu::work_budget().limit, zu::WorkBudget::kNoLimit);

  const std::optional<std::vector<zu::FigureRecord>> figures = zu::read_figure_records(json);
  ASSERT_TRUE(figures);
  EXPECT_FALSE(figures->empty());
  EXPECT_LE(figures->size(), 4u);
  std::string base = ex.key;
  std::replace(base.begin(), base.end(), '_', '-');
  for (std::size_t i = 0; i < figures->size(); ++i) {
    const zu::FigureRecord& f = (*figures)[i];
    SCOPED_TRACE(f.title);
    EXPECT_EQ(title_fault(f.title), "");  // reads as a sentence
    EXPECT_EQ(f.slug, base + "-live-" + std::to_string(i + 1));
    EXPECT_TRUE(f.svg.starts_with("<svg class=\"zup\" viewBox=\"0 0 520 340\" role=\"img\""));
    EXPECT_TRUE(f.svg.ends_with("</svg>"));
    EXPECT_EQ(f.svg.find("</svg>"), f.svg.size() - 6);  // one document, closed once
    EXPECT_EQ(f.svg.find("CLIPID"), std::string::npos);
    for (const char* bad : {"\"nan", "\"-nan", "\"inf", "\"-inf", ",nan", ",inf", ",-inf"})
      EXPECT_EQ(f.svg.find(bad), std::string::npos) << bad;
    EXPECT_EQ(f.svg.find('\n'), std::string::npos);
    EXPECT_FALSE(f.title.empty());
    EXPECT_FALSE(f.caption.empty());
  }
}

TEST(FigureTitles, FaultsOfATitle) {
  const struct {
    const char* title;
    const char* fault;
  } cases[] = {
      {"The forecast at h steps ahead as the long-run mean mu varies", ""},
      {"AR coefficients as the order p varies", ""},
      {"A smoothed level as alpha varies", ""},
      {"the forecast as mu varies", "does not open with a capital letter"},
      {"The forecast at h steps ahead (next value, pr... as mu varies", "is cut short"},
      {"The forecast at h steps ahead (next value, pr\u2026 as mu varies", "is cut short"},
      {"Mu + phi^h as mu varies", "opens with a formula"},
      {"C / as x varies", "opens with a lone symbol"},
      {"Phi^h as h varies", "opens with a formula"},
      {"Mu / sigma as mu varies", "opens with a formula"},
  };
  for (const auto& c : cases) EXPECT_EQ(title_fault(c.title), c.fault) << c.title;
}

INSTANTIATE_TEST_SUITE_P(BuiltCapabilities, WorkedExampleFigures, ::testing::ValuesIn(built_examples()),
                         [](const ::testing::TestParamInfo<Example>& info) { return info.param.key; });

}  // namespace
}  // namespace ts::testing
