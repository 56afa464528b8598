// The self-test's run and report over a scripted program: verdicts, capped lists, contained
// crashes, question counts, formulas, worker counts and an error outside a capability.
#include "selftest/selftest.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

#include "app/windowless_frame.h"
#include "base/fatal.h"
#include "compute/error_report.h"
#include "math/freetype_fonts.h"

namespace kestov {
namespace {

// A tree the typesetter lays out, used both as a capability's formula and as a condition's math.
const char* const kFormula = R"(["g", [["i", "x"], ["o", "="], ["n", "1"]]])";
const char* const kBrokenFormula = R"(["r", 5])";  // fails with "r: text"

// What one capability of the scripted program does.
struct CapScript {
  std::string id;
  bool has_form = true;
  bool crashes = false;  // its computation throws an unrecoverable error
  // The computation sleeps this long before throwing, so a crashing capability can still be the
  // slowest one.
  int crash_delay_ms = 0;
  bool solved = true;
  bool explained = true;
  int figures = 0;
  int undrawn = 0;  // the first `undrawn` figures come without an image
  std::string question;
  std::string math;                     // a math tree text; empty for none
  std::vector<std::string> conditions;  // math tree texts; "" for a condition without one
};

// Defaults: has a form, is solved and explained, with no figures, question, formula or conditions.
CapScript cap(std::string id) {
  CapScript c;
  c.id = std::move(id);
  return c;
}

// Applies a lambda to the defaults, as in cap("acf", [](CapScript& c) { c.figures = 1; }).
template <typename Tweak>
CapScript cap(std::string id, Tweak tweak) {
  CapScript c = cap(std::move(id));
  tweak(c);
  return c;
}

struct ModelScript {
  std::string id;
  bool listed = true;  // the catalogue has an entry for it
  std::vector<CapScript> caps;
};

// Texts written to a temporary file.
class Capture {
 public:
  // Copies are deleted, so the one file handle is closed exactly once, by the destructor.
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::FILE* file() const { return file_; }
  // Flushes and rewinds first, so everything the self-test wrote through file() is read from the
  // start.
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) s.append(buf, n);
    return s;
  }

 private:
  std::FILE* file_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The summary line with its clock readings (and the slowest capability they pick) as '#'.
std::string without_clock(std::string line) {
  // For example, "slowest=40ms (time_series/ar_yule_walker)" becomes "slowest=#ms (#)", and
  // "total=1.2s" becomes "total=#s". The total must have exactly one decimal digit to be replaced.
  line = std::regex_replace(line, std::regex(R"(slowest=\d+ms \([^)]*\))"), "slowest=#ms (#)");
  return std::regex_replace(line, std::regex(R"(total=\d+\.\ds)"), "total=#s");
}

// A program made of scripts; its services answer from them.
class ScriptedProgram {
 public:
  // models_ and records_ follow the order of scripts_, so the index i passed to record and
  // build_form is the script's index. An unlisted model still gets a record, but no catalogue
  // entry.
  explicit ScriptedProgram(std::vector<ModelScript> scripts) : scripts_(std::move(scripts)) {
    for (const ModelScript& m : scripts_) {
      models_.push_back({m.id, nullptr, nullptr});
      // Every model gets a single topic, "Topic", which lists each capability with the title "<id>
      // title".
      IndexModel entry{m.id, m.id + " display", "", "", "1", {{"Topic", {}}}};
      ModelRecord record;
      record.id = m.id;
      for (const CapScript& c : m.caps) {
        entry.topics[0].caps.push_back({c.id, c.id + " title", "procedure"});
        CapData data;
        data.question = c.question;
        // A capability with a formula gets one equation and the parsed tree.
        if (!c.math.empty()) {
          data.eq.push_back({"x = 1", 0});
          data.math = zu::json_parse(c.math).value();
        }
        // Every condition gets a text. Its math is left empty when the script gave "".
        for (const std::string& cond : c.conditions) {
          data.conditions.push_back(zu::JsonValue::string("a condition"));
          data.cond_math.push_back(cond.empty() ? std::nullopt
                                                : std::optional<zu::JsonValue>(zu::json_parse(cond).value()));
        }
        record.caps.emplace(c.id, std::move(data));
      }
      if (m.listed) catalog_.push_back(std::move(entry));
      records_.push_back(std::move(record));
    }
  }

  // Questions and what the reader makes of them; a question without an entry gives a notice.
  std::map<std::string, QuestionOutcome> readings;
  // The model whose catalogue look-up fails with an unrecoverable error, when set.
  std::optional<std::string> broken_catalogue;

  // The functions capture this, so the program must outlive any use of the returned services.
  SelftestServices services() {
    SelftestServices s;
    s.models = models_;
    s.catalog_entry = [this](std::string_view id) -> const IndexModel* {
      // An unrecoverable error is raised only for the model named in broken_catalogue.
      if (broken_catalogue && *broken_catalogue == id) zu::fatal("the catalogue reads");
      for (const IndexModel& m : catalog_)
        if (m.id == id) return &m;
      return nullptr;
    };
    s.record = [this](std::size_t i) -> const ModelRecord& { return records_[i]; };
    s.build_form = [this](std::size_t i, std::string_view cap_id) -> std::optional<CapabilityForm> {
      if (!cap(scripts_[i].id, cap_id).has_form) return std::nullopt;
      CapabilityForm form;
      form.capability_id = std::string(cap_id);
      return form;
    };
    // A crash sleeps, then raises the error. Otherwise the result is SOLVED, or INVALID_INPUT with
    // a message, and its request text "<model> <capability>" lets figures find the capability
    // again.
    s.compute = [this](const BuiltinModel& model, const CapabilityForm& form) {
      const CapScript& c = cap(model.id, form.capability_id);
      if (c.crashes) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.crash_delay_ms));
        zu::fatal("the scripted computation holds: " + c.id);
      }
      ComputeResult r;
      r.view.solved = c.solved;
      r.view.outcome = c.solved ? "SOLVED" : "INVALID_INPUT";
      r.view.message = c.solved ? "" : "x must be positive";
      if (c.explained) r.view.explanation = "because";
      r.request_text = std::string(model.id) + " " + c.id;
      return r;
    };
    s.figures = [this](const BuiltinModel& model, std::string_view request) {
      // Skips the model id and the following space of the request text, so "time_series acf" gives
      // "acf".
      const CapScript& c = cap(model.id, request.substr(model.id.size() + 1));
      std::vector<FigureView> figures(static_cast<std::size_t>(c.figures));
      for (int k = 0; k < c.figures; ++k) {
        figures[k].slug = "fig" + std::to_string(k + 1);
        // Figures with an index below undrawn get no image. With undrawn = 1, fig1 has none and is
        // reported as "time_series/acf#fig1".
        if (k >= c.undrawn) figures[k].image = std::make_shared<FigureImage>();
      }
      return figures;
    };
    s.read_question = [this](std::string_view question) -> QuestionOutcome {
      const auto it = readings.find(std::string(question));
      // A question with no entry in readings reads as the notice "none" with no closest hits.
      return it != readings.end() ? it->second : QuestionOutcome(AskNotice{"none", {}});
    };
    // The embedded faces measure as the toolkit's fonts would; the real frame has its own test.
    s.in_typesetting_frame = [](const std::function<void(const MathFonts&)>& body) {
      // The fonts are built on the first call and shared by every later run in the process.
      static const FreeTypeMathFonts fonts;
      body(fonts);
    };
    return s;
  }

 private:
  // Raises an unrecoverable error when no script has the model and capability, so a mismatched id
  // stops the test.
  const CapScript& cap(std::string_view model_id, std::string_view cap_id) const {
    for (const ModelScript& m : scripts_)
      if (m.id == model_id)
        for (const CapScript& c : m.caps)
          if (c.id == cap_id) return c;
    zu::fatal("the script has the capability");
  }

  std::vector<ModelScript> scripts_;
  std::vector<BuiltinModel> models_;
  std::vector<IndexModel> catalog_;
  std::vector<ModelRecord> records_;
};

struct Report {
  int code = -1;
  std::vector<std::string> out;
  std::string err;
};

// Both streams go to temporary files, and the report keeps the exit code, the output split into
// lines and the error text.
Report run(ScriptedProgram& program, bool verbose = false, unsigned workers = 2) {
  Capture out, err;
  SelftestSettings settings;
  settings.title = "KESTOV Time Series";
  settings.workers = workers;
  settings.verbose = verbose;
  settings.out = out.file();
  settings.err = err.file();
  Report r;
  r.code = run_selftest_with(program.services(), settings);
  r.out = lines_of(out.text());
  r.err = err.text();
  return r;
}

bool has_line(const Report& r, const std::string& line) {
  return std::find(r.out.begin(), r.out.end(), line) != r.out.end();
}

std::size_t lines_starting(const Report& r, const std::string& prefix) {
  return std::count_if(r.out.begin(), r.out.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Records what reaches the process's reporter of unrecoverable errors, and puts the standing
// reporter back at the end.
class RecordingReporter {
 public:
  // Installs record and keeps the reporter it replaced, which the destructor puts back. texts() is
  // static and shared, so tests clear it before a run.
  RecordingReporter() { previous_ = set_error_reporter(record); }
  ~RecordingReporter() { set_error_reporter(previous_); }
  static std::vector<std::string>& texts() {
    static std::vector<std::string> t;
    return t;
  }

 private:
  static void record(std::string_view text) { texts().emplace_back(text); }
  ErrorReporter previous_;
};

// Totals: three capabilities and 2+0+1 = 3 figures on two capabilities. Two are explained, since
// ar_yule_walker is not. Two have questions and two have formulas. There are three conditions, two
// of them with math, because ar1_forecast's second condition has none.
ModelScript healthy_model() {
  return {"time_series",
          true,
          {cap("ar1_forecast",
               [](CapScript& c) {
                 c.figures = 2;
                 c.question = "q1";
                 c.math = kFormula;
                 c.conditions = {kFormula, ""};
               }),
           cap("ar_yule_walker",
               [](CapScript& c) {
                 c.explained = false;
                 c.question = "q2";
                 c.math = kFormula;
               }),
           cap("acf", [](CapScript& c) {
             c.figures = 1;
             c.conditions = {kFormula};
           })}};
}

SearchHit hit(std::string key, std::string_view model_id = "time_series") {
  SearchHit h;
  h.key = std::move(key);
  h.model_id = model_id;
  return h;
}

QuestionReading reading(SearchHit own, std::vector<SearchHit> alternatives = {}) {
  QuestionReading r;
  r.hit = std::move(own);
  r.alternatives = std::move(alternatives);
  return r;
}

// Only q1 has a reading, so q2 gets the notice. That makes 1 of 2 questions read as their own
// capability, 50.0% for both counts.
TEST(Selftest, PassingRunReportsEveryCount) {
  ScriptedProgram program({healthy_model()});
  program.readings["q1"] = reading(hit("ar1_forecast"));
  const Report r = run(program);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.size(), 6u);
  EXPECT_EQ(r.out[0], "KESTOV Time Series 1.2.0 self-test: 1 models");
  EXPECT_EQ(r.out[1], "model                       caps  solved  figures  explain        ms");
  // The first 58 characters stop before the ms column, which depends on the clock.
  EXPECT_EQ(r.out[2].substr(0, 58), "time_series                    3       3        3        2");
  EXPECT_EQ(r.out[3], "ASK example_questions=2 read_as_own_capability=1 (50.0%) own_in_top6=1 (50.0%)");
  EXPECT_EQ(r.out[4],
            "MATH formulas=2 typeset=2 (100.00%) shown_as_text=0 conditions=3 conditions_with_typeset_math=2 failed=0");
  EXPECT_EQ(without_clock(r.out[5]),
            "SUMMARY models=1 capabilities=3 solved=3 not_answered=0 crashed=0 figures=3 (capabilities with "
            "figures 2) figures_not_drawn=0 explained=2 slowest=#ms (#) total=#s threads=2 => PASS");
}

TEST(Selftest, EachKindOfFaultFailsTheRun) {
  struct Row {
    const char* what;
    void (*spoil)(CapScript&);
    const char* line;
  };
  const Row rows[] = {
      {"unsolved", [](CapScript& c) { c.solved = false; },
       "  not answered: time_series/acf: INVALID_INPUT x must be positive"},
      {"no form", [](CapScript& c) { c.has_form = false; }, "  not answered: time_series/acf: not in the model's data"},
      {"crash", [](CapScript& c) { c.crashes = true; }, "  crashed: time_series/acf"},
      {"undrawn figure", [](CapScript& c) { c.undrawn = 1; }, "  figure not drawn: time_series/acf#fig1"},
      {"formula", [](CapScript& c) { c.math = kBrokenFormula; }, "  formula not typeset: time_series/acf: r: text"},
      {"condition", [](CapScript& c) { c.conditions = {kBrokenFormula}; },
       "  formula not typeset: time_series/acf (condition): r: text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ModelScript model = healthy_model();
    // Each row spoils acf, the third capability, in one way, and every row must turn the verdict
    // to FAIL.
    row.spoil(model.caps[2]);
    ScriptedProgram program({model});
    const Report r = run(program);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has_line(r, row.line));
    ASSERT_FALSE(r.out.empty());
    EXPECT_TRUE(r.out.back().ends_with("=> FAIL")) << r.out.back();
  }
}

TEST(Selftest, ACrashStaysWithItsCapabilityAndIsSilentUnlessVerbose) {
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    ModelScript model = healthy_model();
    model.caps[1].crashes = true;
    model.caps[1].crash_delay_ms = 40;  // the slowest, though it crashed
    ScriptedProgram program({model});
    // Installed before the run. The texts are cleared here because the static list still holds the
    // previous iteration's entries.
    const RecordingReporter reporter;
    RecordingReporter::texts().clear();
    const Report r = run(program, verbose);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has_line(r, "  crashed: time_series/ar_yule_walker"));
    EXPECT_NE(r.out.back().find("capabilities=3 solved=2 not_answered=0 crashed=1 figures=3"), std::string::npos);
    EXPECT_NE(r.out.back().find("ms (time_series/ar_yule_walker)"), std::string::npos) << r.out.back();
    if (verbose) {
      // A verbose run writes "start <model>" for each model to the error stream and passes the
      // crash text to the reporter. A quiet run does neither.
      EXPECT_EQ(r.err, "start time_series\n");
      EXPECT_EQ(RecordingReporter::texts(),
                std::vector<std::string>{"the scripted computation holds: ar_yule_walker"});
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(RecordingReporter::texts().empty());
    }
    // The standing reporter is back once the workers have ended.
    report_unrecoverable("after");
    // The recording reporter is still installed inside the loop body, so "after" must land at the
    // end of its texts.
    EXPECT_EQ(RecordingReporter::texts().back(), "after");
  }
}

// The not-answered and undrawn-figure lists stop at 40 lines and the formula list stops at 20,
// while all 43 crashes are listed. The summary and MATH lines count every case.
TEST(Selftest, ListsAreCutWhileTheSummaryCountsAll) {
  ModelScript model{"time_series", true, {}};
  for (int i = 0; i < 45; ++i) model.caps.push_back(cap("u" + std::to_string(i), [](CapScript& c) { c.solved = false; }));
  for (int i = 0; i < 43; ++i) model.caps.push_back(cap("c" + std::to_string(i), [](CapScript& c) { c.crashes = true; }));
  // One capability with 45 figures, none of them drawn.
  model.caps.push_back(cap("figs", [](CapScript& c) { c.figures = c.undrawn = 45; }));
  for (int i = 0; i < 22; ++i)
    model.caps.push_back(cap("m" + std::to_string(i), [](CapScript& c) { c.math = kBrokenFormula; }));
  ScriptedProgram program({model});
  const Report r = run(program);
  EXPECT_EQ(lines_starting(r, "  not answered: "), 40u);
  EXPECT_EQ(lines_starting(r, "  crashed: "), 43u);
  EXPECT_EQ(lines_starting(r, "  figure not drawn: "), 40u);
  EXPECT_EQ(lines_starting(r, "  formula not typeset: "), 20u);
  EXPECT_NE(r.out.back().find("not_answered=45 crashed=43 figures=45 (capabilities with figures 1) "
                              "figures_not_drawn=45"),
            std::string::npos)
      << r.out.back();
  EXPECT_TRUE(has_line(r, "MATH formulas=22 typeset=0 (0.00%) shown_as_text=22 conditions=0 "
                          "conditions_with_typeset_math=0 failed=22"));
}

// The four questions are own, other, other_with_own and notice, because cap_silent has none. Only
// own is read as its own capability (1 of 4, 25.0%). own_in_top6 counts own, and other_with_own
// through its alternative, giving 2. The other question's match lies in another model, and a
// notice's closest hits do not count.
TEST(Selftest, QuestionsCountOwnReadingsAndOwnAmongTheTopSix) {
  ModelScript model{"time_series", true, {}};
  for (const std::string q : {"own", "other", "other_with_own", "notice", ""})
    model.caps.push_back(cap("cap_" + (q.empty() ? std::string("silent") : q), [&](CapScript& c) { c.question = q; }));
  ScriptedProgram program({model});
  program.readings["own"] = reading(hit("cap_own"));
  // Its own key, but in another model.
  program.readings["other"] = reading(hit("cap_own"), {hit("cap_other", "elsewhere")});
  program.readings["other_with_own"] = reading(hit("cap_own"), {hit("cap_notice"), hit("cap_other_with_own")});
  program.readings["notice"] = AskNotice{"none", {hit("cap_notice")}};
  const Report r = run(program);
  EXPECT_TRUE(has_line(r, "ASK example_questions=4 read_as_own_capability=1 (25.0%) own_in_top6=2 (50.0%)"));
  EXPECT_EQ(r.code, 0);  // the questions do not enter the verdict
}

// Without a catalogue entry, none of the record's capabilities, questions or formulas are counted,
// and the run still passes.
TEST(Selftest, ModelsWithoutCatalogueEntryCountNothing) {
  ScriptedProgram program({{"time_series", false, {cap("acf", [](CapScript& c) {
                                                      c.question = "q";
                                                      c.math = kFormula;
                                                    })}}});
  const Report r = run(program);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out[2].substr(0, 32), "time_series                    0");
  EXPECT_TRUE(has_line(r, "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)"));
  EXPECT_TRUE(has_line(r, "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 "
                          "conditions_with_typeset_math=0 failed=0"));
  EXPECT_NE(r.out.back().find("capabilities=0 solved=0"), std::string::npos);
}

// Models 0 to 4 have 1 to 5 capabilities, 15 in all, so every row shows a different count.
TEST(Selftest, RowsComeInModelOrderWhateverWorkerTookThem) {
  std::vector<ModelScript> models;
  for (int m = 0; m < 5; ++m) {
    ModelScript model{"model_" + std::to_string(m), true, {}};
    for (int c = 0; c <= m; ++c) model.caps.push_back(cap("cap" + std::to_string(c)));
    models.push_back(std::move(model));
  }
  ScriptedProgram program(models);
  // Verbose, so that each model's start line shows which models the three workers took.
  const Report r = run(program, /*verbose=*/true, /*workers=*/3);
  ASSERT_GE(r.out.size(), 7u);
  EXPECT_EQ(r.out[0], "KESTOV Time Series 1.2.0 self-test: 5 models");
  for (int m = 0; m < 5; ++m)
    EXPECT_EQ(r.out[2 + m].substr(0, 32), "model_" + std::to_string(m) + std::string(24, ' ') + std::to_string(m + 1));
  // Each model is taken by exactly one worker.
  for (int m = 0; m < 5; ++m) EXPECT_NE(r.err.find("start model_" + std::to_string(m) + "\n"), std::string::npos);
  // Five start lines in all means no model was taken twice.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 5);
  EXPECT_NE(r.out.back().find("capabilities=15 solved=15"), std::string::npos);
  EXPECT_NE(r.out.back().find("threads=3 => PASS"), std::string::npos);
}

TEST(Selftest, AnErrorOutsideACapabilityEndsTheRunAfterTheWorkers) {
  // Installs the standard reporter so the test can see afterwards what replaced it.
  ErrorReporter before = set_error_reporter(standard_error_reporter);
  ScriptedProgram program({healthy_model(), {"broken", true, {cap("acf")}}});
  program.broken_catalogue = "broken";
  try {
    run(program);
    ADD_FAILURE() << "the run went on";
  } catch (const zu::FatalError& e) {
    // The catalogue's error leaves the run as the same FatalError, rather than being counted as a
    // crash.
    EXPECT_STREQ(e.what(), "the catalogue reads");
  }
  // The program ends on this error; while it does, nothing is reported.
  EXPECT_EQ(set_error_reporter(before), &silent_error_reporter);
}

TEST(Selftest, WorkersPerProcessorCount) {
  // Zero processors gives 2 workers. Otherwise the count follows the processors, up to a limit of
  // 8.
  const std::pair<unsigned, unsigned> rows[] = {{0, 2}, {1, 1}, {3, 3}, {8, 8}, {9, 8}, {64, 8}};
  for (const auto& [processors, workers] : rows) EXPECT_EQ(selftest_worker_count(processors), workers) << processors;
}

TEST(WindowlessFrame, MeasuresWithTheProgramsFontsAndRestoresTheContext) {
  ImGuiContext* mine = ImGui::CreateContext();
  float width = 0;
  // The body runs in a context of its own, and the test's context is current again after it.
  in_windowless_frame([&](const MathFonts& fonts) {
    EXPECT_NE(ImGui::GetCurrentContext(), mine);
    width = fonts.measure_run(kMathItalicFamily, "x", 21).width;
  });
  EXPECT_EQ(ImGui::GetCurrentContext(), mine);
  ImGui::DestroyContext(mine);
  // The width of one "x" at size 21 must lie between 8.4 and 16.8.
  EXPECT_GT(width, 0.4f * 21);
  EXPECT_LT(width, 0.8f * 21);
}

// The program's own self-test over the built-in data: everything is solved, drawn and typeset,
// and an empty KESTOV_SELFTEST_VERBOSE makes the run verbose.
TEST(SelftestProgram, BuiltInDataPasses) {
  const std::string err_file = testing::TempDir() + "selftest_program_stderr.txt";
  // The variable is set but empty, which must still make the run verbose. timeout stops the
  // program after 900 s and kills it 10 s later if it is still running.
  const std::string command = "KESTOV_SELFTEST_VERBOSE= timeout -k 10 900 '" + std::string(KESTOV_PROGRAM) +
                              "' --selftest 2>'" + err_file + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int status = pclose(pipe);
  std::FILE* err_in = std::fopen(err_file.c_str(), "rb");
  std::string err;
  if (err_in) {
    while ((n = std::fread(buf, 1, sizeof buf, err_in)) > 0) err.append(buf, n);
    std::fclose(err_in);
  }
  std::remove(err_file.c_str());

  // Fails here if the program ended through a signal, for example from timeout, rather than
  // exiting.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out << err;
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_GE(lines.size(), 5u) << out;
  EXPECT_EQ(lines[0], "KESTOV Time Series 1.2.0 self-test: 1 models");
  EXPECT_EQ(err, "start time_series\n");
  const std::string& summary = lines.back();
  EXPECT_EQ(summary.rfind("SUMMARY models=1 capabilities=77 solved=77 not_answered=0 crashed=0 figures=", 0), 0u)
      << summary;
  EXPECT_TRUE(summary.ends_with("=> PASS")) << summary;
  // The summary is the last line, with MATH just above it and ASK above that.
  EXPECT_EQ(lines[lines.size() - 3].rfind("ASK example_questions=77 ", 0), 0u) << out;
  const std::string& math = lines[lines.size() - 2];
  EXPECT_EQ(math.rfind("MATH formulas=77 typeset=77 (100.00%) shown_as_text=0 conditions=", 0), 0u) << out;
  EXPECT_TRUE(math.ends_with(" failed=0")) << out;
}

}  // namespace
}  // namespace kestov
