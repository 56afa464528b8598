// The self-test's workers, its report and its question-reading and typesetting phase.
#include "selftest/selftest.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <system_error>
#include <utility>
#include <variant>

#include "base/fatal.h"
#include "compute/error_report.h"
#include "compute/stack_thread.h"
#include "data/program.h"
#include "math/measure.h"
#include "runtime/messages.h"

namespace kestov {

namespace {

using Clock = std::chrono::steady_clock;

// selftest_worker_count returns the smaller of the processor count and this value, so 12
// processors give 8 workers and 4 processors give 4.
constexpr unsigned kMaxWorkers = 8;
constexpr unsigned kWorkersWhenUnknown = 2;
// The report lists are cut to these many lines; the summary's counts stay complete.
constexpr std::size_t kNotAnsweredLines = 40;
constexpr std::size_t kFigureLines = 40;
constexpr std::size_t kFormulaLines = 20;
// The size handed to measure_formula for a capability's own formula; each condition's tree is
// measured at kConditionSize instead.
constexpr float kFormulaSize = 21.0f;
constexpr float kConditionSize = 15.5f;

// Milliseconds since `start`, never negative.
double ms_since(Clock::time_point start) {
  // Converting to a double-based millisecond duration keeps fractions, so 1.5 ms is reported as
  // 1.5 and not truncated to 1.
  const std::chrono::duration<double, std::milli> d = Clock::now() - start;
  return std::max(d.count(), 0.0);
}

// Takes the line by value so the newline can be appended without touching the caller's string, and
// writes it in one fwrite.
void put_line(std::FILE* f, std::string line) {
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), f);
}

std::string count_text(std::size_t n) { return std::to_string(n); }

// `x` with exactly `decimals` digits after the point.
std::string fixed_text(double x, int decimals) {
  char buf[64];
  // fixed_text(3.14159, 2) gives "3.14"; the text ends where to_chars stopped, so nothing after it
  // is copied.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// The value is rounded half away from zero before printing, so 12.5 ms prints as "13".
std::string whole_text(double ms) { return fixed_text(std::round(ms), 0); }

// 100 x part / whole, a whole of 0 counting as 1.
std::string share_text(std::size_t part, std::size_t whole, int decimals) {
  // For 3 of 8 with one decimal this gives "37.5"; a whole of 0 divides by 1, so 0 of 0 prints
  // "0.0" rather than dividing by zero.
  return fixed_text(100.0 * static_cast<double>(part) / static_cast<double>(std::max<std::size_t>(whole, 1)),
                    decimals);
}

// A text longer than the width is kept whole, so a long model id pushes the number columns to the
// right instead of being cut.
std::string padded_right(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string padded_left(std::string_view text, std::size_t width) {
  std::string s;
  if (text.size() < width) s.assign(width - text.size(), ' ');
  s.append(text);
  return s;
}

// One table line: the model column and the five right-aligned number columns.
std::string table_line(std::string_view model, const std::string (&cells)[5]) {
  // Each header word fits its column ("caps" in 5, "solved" in 7), so a line with no overflowing
  // cell is 26 + 5 spaces + 37 = 68 characters wide.
  static constexpr std::size_t kWidths[5] = {5, 7, 8, 8, 9};
  std::string line = padded_right(model, 26);
  for (std::size_t i = 0; i < 5; ++i) {
    line.push_back(' ');
    line += padded_left(cells[i], kWidths[i]);
  }
  return line;
}

// A record's capabilities in key order, so that the phases after the workers visit them the same
// way on every run.
std::vector<std::pair<std::string_view, const CapData*>> caps_in_key_order(const ModelRecord& record) {
  std::vector<std::pair<std::string_view, const CapData*>> caps;
  caps.reserve(record.caps.size());
  for (const auto& [id, cap] : record.caps) caps.emplace_back(id, &cap);
  // The ids are compared bytewise as string_views, which gives the same order on every run
  // whatever order the record's container holds them in.
  std::sort(caps.begin(), caps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return caps;
}

// The result of one capability's work when it did not crash: none for a capability without a form.
struct CapabilityOutcome {
  ComputeResult result;
  std::vector<FigureView> figures;
};

void work_capability(SelftestShared& shared, std::size_t model_index, std::string_view capability_id,
                     SelftestRecord& record) {
  const SelftestServices& services = shared.services;
  const BuiltinModel& model = services.models[model_index];
  // Counted before any work, so a capability that crashes or has no form still counts; solved then
  // falls short of capabilities and the run fails.
  ++record.capabilities;
  std::string label = zu::msg(zu::Msg::SelftestLabel, model.id, capability_id);
  const Clock::time_point start = Clock::now();

  bool crashed = false;
  std::optional<CapabilityOutcome> outcome;
  try {
    // An empty form leaves outcome unset, which is reported below as a "no form" line rather than
    // a crash.
    if (std::optional<CapabilityForm> form = services.build_form(model_index, capability_id)) {
      CapabilityOutcome done{services.compute(model, *form), {}};
      // Figures are drawn only for a solved result, from the request text that the computation
      // returned.
      if (done.result.view.solved) done.figures = services.figures(model, done.result.request_text);
      outcome = std::move(done);
    }
  } catch (const std::exception& e) {
    report_unrecoverable(e.what());
    crashed = true;
  } catch (...) {
    crashed = true;
  }

  // The time covers form building, computing and drawing, and is taken for crashed capabilities
  // too; the strict comparison keeps the first of equal times.
  const double ms = ms_since(start);
  if (ms > record.slowest_ms) {
    record.slowest_ms = ms;
    record.slowest_label = label;
  }

  if (crashed) {
    record.crashed.push_back(std::move(label));
    return;
  }
  if (!outcome) {
    record.not_answered.push_back(zu::msg(zu::Msg::SelftestNoForm, label));
    return;
  }
  const ResultView& view = outcome->result.view;
  if (view.solved) {
    ++record.solved;
    if (view.explanation) ++record.explained;
  } else {
    record.not_answered.push_back(zu::msg(zu::Msg::SelftestUnsolved, label, view.outcome, view.message));
  }
  // capabilities_with_figures counts a capability once however many figures it has, while figures
  // counts each one, drawn or not.
  if (!outcome->figures.empty()) ++record.capabilities_with_figures;
  for (const FigureView& figure : outcome->figures) {
    ++record.figures;
    if (!figure.image) record.figures_not_drawn.push_back(zu::msg(zu::Msg::SelftestFigure, label, figure.slug));
  }
}

// Starts the workers and waits for all of them; throws after they have all ended when one could
// not be started or one ended by an error outside a capability.
void run_workers(SelftestShared& shared, unsigned count) {
  // The lambdas capture shared by reference; every started thread is joined below before this
  // function returns or throws.
  std::vector<StackThread> threads;
  threads.reserve(count);
  std::optional<int> start_error;
  for (unsigned i = 0; i < count; ++i) {
    int error = 0;
    std::optional<StackThread> thread = StackThread::start(
        [&shared] {
          std::optional<std::string> failure;
          try {
            selftest_worker(shared);
          } catch (const std::exception& e) {
            failure = e.what();
          } catch (...) {
            failure = zu::msg(zu::Msg::SelftestWorkerEnds);
          }
          // Only the first failure is stored under the mutex; failures of workers ending later are
          // dropped.
          if (failure) {
            const std::lock_guard lock(shared.mutex);
            if (!shared.worker_failure) shared.worker_failure = std::move(failure);
          }
        },
        &error);
    if (!thread) {
      start_error = error;
      // No further workers are started after a failure, but those already running keep taking
      // models from the counter until the list is used up.
      break;
    }
    threads.push_back(std::move(*thread));
  }
  for (StackThread& t : threads) t.join();
  // A start error is reported ahead of a worker failure when both happened; both are read only
  // after every join, when no worker can still write them.
  if (start_error) zu::fatal(zu::msg(zu::Msg::SelftestThreadStart, std::generic_category().message(*start_error)));
  if (shared.worker_failure) zu::fatal(*shared.worker_failure);
}

struct Totals {
  std::size_t capabilities = 0, solved = 0, figures = 0, capabilities_with_figures = 0, explained = 0;
  std::vector<std::string> not_answered, crashed, figures_not_drawn;
  double slowest_ms = 0;
  std::string slowest_label;
};

template <typename T>
void append_all(std::vector<T>& to, std::vector<T>& from) {
  std::move(from.begin(), from.end(), std::back_inserter(to));
}

// The table of models, adding the records up on the way.
Totals print_table(const SelftestServices& services, std::vector<SelftestRecord>& records, std::FILE* out) {
  put_line(out, table_line("model", {"caps", "solved", "figures", "explain", "ms"}));
  Totals t;
  for (SelftestRecord& r : records) {
    put_line(out, table_line(services.models[r.model_index].id,
                             {count_text(r.capabilities), count_text(r.solved), count_text(r.figures),
                              count_text(r.explained), whole_text(r.model_ms)}));
    t.capabilities += r.capabilities;
    t.solved += r.solved;
    t.figures += r.figures;
    t.capabilities_with_figures += r.capabilities_with_figures;
    t.explained += r.explained;
    append_all(t.not_answered, r.not_answered);
    append_all(t.crashed, r.crashed);
    append_all(t.figures_not_drawn, r.figures_not_drawn);
    // Records are sorted by model index beforehand, so among equal times the earlier model's
    // slowest capability is kept.
    if (r.slowest_ms > t.slowest_ms) {
      t.slowest_ms = r.slowest_ms;
      t.slowest_label = r.slowest_label;
    }
  }
  return t;
}

void print_list(std::FILE* out, zu::Msg line, const std::vector<std::string>& entries, std::size_t at_most) {
  // Prints the first at_most entries in order; passing the list's own size, as done for crashes,
  // prints every entry.
  for (std::size_t i = 0; i < entries.size() && i < at_most; ++i) put_line(out, zu::msg(line, entries[i]));
}

// Calls `visit(model_id, capability_id, cap)` for every capability of the record of each model
// that the catalogue lists.
template <typename Visit>
void for_each_listed_cap(const SelftestServices& services, Visit visit) {
  for (std::size_t i = 0; i < services.models.size(); ++i) {
    const std::string_view model_id = services.models[i].id;
    // Models without a catalogue entry are skipped here, just as selftest_worker computes nothing
    // for them.
    if (services.catalog_entry(model_id) == nullptr) continue;
    for (const auto& [cap_id, cap] : caps_in_key_order(services.record(i))) visit(model_id, cap_id, *cap);
  }
}

bool is_capability(const SearchHit& hit, std::string_view model_id, std::string_view capability_id) {
  return hit.model_id == model_id && hit.key == capability_id;
}

void print_ask_line(const SelftestServices& services, std::FILE* out) {
  // own counts questions whose top hit is their own capability; own_in_top6 also counts those
  // found among the alternatives, so 10 questions with 7 and 9 print "70.0" and "90.0".
  std::size_t questions = 0, own = 0, own_in_top6 = 0;
  for_each_listed_cap(services, [&](std::string_view model_id, std::string_view cap_id, const CapData& cap) {
    if (cap.question.empty()) return;
    ++questions;
    const QuestionOutcome outcome = services.read_question(cap.question);
    const QuestionReading* reading = std::get_if<QuestionReading>(&outcome);
    // An outcome that is not a reading still counts as a question but adds to neither share.
    if (reading == nullptr) return;
    const bool read_as_own = is_capability(reading->hit, model_id, cap_id);
    if (read_as_own) ++own;
    if (read_as_own || std::any_of(reading->alternatives.begin(), reading->alternatives.end(),
                                   [&](const SearchHit& h) { return is_capability(h, model_id, cap_id); }))
      ++own_in_top6;
  });
  put_line(out, zu::msg(zu::Msg::SelftestAskLine, count_text(questions), count_text(own),
                        share_text(own, questions, 1), count_text(own_in_top6),
                        share_text(own_in_top6, questions, 1)));
}

// Typesets every formula and condition; returns the number of formula failures.
std::size_t print_math_line(const SelftestServices& services, std::FILE* out) {
  // formulas counts capabilities with equation text or a math tree, but only trees are measured,
  // so with 5 formulas, 3 trees and 1 failure the line shows 2 typeset and 3 not typeset.
  std::size_t formulas = 0, typeset = 0, conditions = 0, conditions_typeset = 0;
  std::vector<std::string> failures;
  // All measuring runs inside the one frame, on the calling thread, with the fonts that frame
  // hands in.
  services.in_typesetting_frame([&](const MathFonts& fonts) {
    for_each_listed_cap(services, [&](std::string_view model_id, std::string_view cap_id, const CapData& cap) {
      if (!cap.eq.empty() || cap.math) ++formulas;
      if (cap.math) {
        const auto size = measure_formula(fonts, *cap.math, kFormulaSize);
        if (size) ++typeset;
        else failures.push_back(zu::msg(zu::Msg::SelftestFormulaFailure, model_id, cap_id, size.message()));
      }
      conditions += cap.conditions.size();
      // An empty tree is skipped: its condition is counted in conditions but is neither typeset
      // nor a failure.
      for (const std::optional<zu::JsonValue>& tree : cap.cond_math) {
        if (!tree) continue;
        const auto size = measure_formula(fonts, *tree, kConditionSize);
        if (size) ++conditions_typeset;
        else failures.push_back(zu::msg(zu::Msg::SelftestConditionFailure, model_id, cap_id, size.message()));
      }
    });
  });
  print_list(out, zu::Msg::SelftestFormulaNotTypesetLine, failures, kFormulaLines);
  put_line(out, zu::msg(zu::Msg::SelftestMathLine, count_text(formulas), count_text(typeset),
                        share_text(typeset, formulas, 2), count_text(formulas - typeset),
                        count_text(conditions), count_text(conditions_typeset), count_text(failures.size())));
  // Both formula and condition failures are counted here, and any of them fails the run.
  return failures.size();
}

}  // namespace

void silent_error_reporter(std::string_view) {}

// A count of 0 means the processor count could not be told, and gives 2 workers.
unsigned selftest_worker_count(unsigned processors) {
  if (processors == 0) return kWorkersWhenUnknown;
  return std::min(processors, kMaxWorkers);
}

void selftest_worker(SelftestShared& shared) {
  const SelftestServices& services = shared.services;
  for (;;) {
    // fetch_add gives each index to exactly one worker: with 3 models and 2 workers, indices 0, 1
    // and 2 are taken once and the values 3 and 4 end both loops.
    const std::size_t index = shared.next_model.fetch_add(1);
    if (index >= services.models.size()) return;
    const BuiltinModel& model = services.models[index];
    if (shared.verbose) put_line(shared.err, zu::msg(zu::Msg::SelftestStart, model.id));
    SelftestRecord record;
    record.model_index = index;
    const Clock::time_point start = Clock::now();
    // A model without a catalogue entry still gets a record with all counts at zero, so it appears
    // in the table.
    if (const IndexModel* entry = services.catalog_entry(model.id)) {
      for (const IndexTopic& topic : entry->topics)
        for (const IndexCapability& cap : topic.caps) work_capability(shared, index, cap.id, record);
    }
    record.model_ms = ms_since(start);
    // The lock guards only the append, so records arrive in finishing order and are sorted by the
    // caller.
    const std::lock_guard lock(shared.mutex);
    shared.results.push_back(std::move(record));
  }
}

int run_selftest_with(const SelftestServices& services, const SelftestSettings& settings) {
  // This start also covers the question and typesetting phases, whose time goes into the summary's
  // total seconds.
  const Clock::time_point start = Clock::now();
  std::FILE* out = settings.out;
  put_line(out, zu::msg(zu::Msg::SelftestHeader, settings.title, kProgramVersion,
                        count_text(services.models.size())));
  // Flushing puts the header out before the workers begin their long run.
  std::fflush(out);

  // Not restored when the workers end in an error: the program then ends silently.
  ErrorReporter standing = nullptr;
  if (!settings.verbose) standing = set_error_reporter(silent_error_reporter);
  SelftestShared shared(services, settings.verbose, settings.err);
  // A setting of 0 still starts one worker.
  const unsigned workers = std::max(settings.workers, 1u);
  run_workers(shared, workers);
  if (!settings.verbose) set_error_reporter(standing);

  // The results are taken only after run_workers has joined every worker, so no thread can still
  // append to them.
  std::vector<SelftestRecord> records = std::move(shared.results);
  // Sorting by model index puts the table back into the model list's order.
  std::stable_sort(records.begin(), records.end(),
                   [](const SelftestRecord& a, const SelftestRecord& b) { return a.model_index < b.model_index; });
  const Totals t = print_table(services, records, out);
  print_list(out, zu::Msg::SelftestNotAnsweredLine, t.not_answered, kNotAnsweredLines);
  // Crashes are never cut from the list.
  print_list(out, zu::Msg::SelftestCrashedLine, t.crashed, t.crashed.size());
  print_list(out, zu::Msg::SelftestFigureNotDrawnLine, t.figures_not_drawn, kFigureLines);

  print_ask_line(services, out);
  const std::size_t formula_failures = print_math_line(services, out);

  // solved == capabilities already excludes every not-answered capability, so one capability
  // without a form fails the run; how questions were read has no effect on the result.
  const bool pass = t.solved == t.capabilities && t.crashed.empty() && t.figures_not_drawn.empty() &&
                    formula_failures == 0;
  put_line(out, zu::msg(zu::Msg::SelftestSummary, count_text(services.models.size()),
                        count_text(t.capabilities), count_text(t.solved), count_text(t.not_answered.size()),
                        count_text(t.crashed.size()), count_text(t.figures),
                        count_text(t.capabilities_with_figures), count_text(t.figures_not_drawn.size()),
                        count_text(t.explained), whole_text(t.slowest_ms), t.slowest_label,
                        fixed_text(ms_since(start) / 1000.0, 1), count_text(workers), pass ? "PASS" : "FAIL"));
  std::fflush(out);
  return pass ? 0 : 1;
}

}  // namespace kestov
