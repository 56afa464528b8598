// The self-test: every capability of every built-in model is computed with its worked example
// and its figures drawn, on worker threads; then every documented question is read and every
// formula typeset on the calling thread. A report goes to standard output; the run passes when
// everything is solved, nothing crashed, every figure is drawn and every formula typeset.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compute/figures.h"
#include "compute/run_capability.h"
#include "data/builtin_models.h"
#include "data/input_form.h"
#include "math/math_fonts.h"
#include "search/question.h"

namespace kestov {

// What the self-test found for one model.
struct SelftestRecord {
  std::size_t model_index = 0;                 // position in the model list
  std::vector<std::string> not_answered;       // "<label>: <outcome> <message>" and the like
  std::vector<std::string> crashed;            // labels
  std::vector<std::string> figures_not_drawn;  // "<label>#<slug>"
  double slowest_ms = 0;                       // the longest capability, 0 when none
  std::string slowest_label;
  std::size_t capabilities = 0;
  std::size_t solved = 0;
  std::size_t figures = 0;
  std::size_t capabilities_with_figures = 0;
  std::size_t explained = 0;
  double model_ms = 0;
};

// The parts of the program the self-test drives. The program's own are behind run_selftest;
// tests hand in their own. Any of the first five may throw an unrecoverable error.
struct SelftestServices {
  std::span<const BuiltinModel> models;
  // The model's catalogue entry (its capabilities in topic order), or null.
  std::function<const IndexModel*(std::string_view model_id)> catalog_entry;
  std::function<const ModelRecord&(std::size_t model_index)> record;
  // The capability's form with the worked example, or none.
  std::function<std::optional<CapabilityForm>(std::size_t model_index, std::string_view capability_id)>
      build_form;
  std::function<ComputeResult(const BuiltinModel& model, const CapabilityForm& form)> compute;
  // The figures of a solved request, drawn in the light theme at scale 1.
  std::function<std::vector<FigureView>(const BuiltinModel& model, std::string_view request_text)>
      figures;
  std::function<QuestionOutcome(std::string_view question)> read_question;
  // Runs the body inside one frame of a window-less toolkit context with the program's fonts,
  // handing it the frame's fonts for formulas.
  std::function<void(const std::function<void(const MathFonts&)>& body)> in_typesetting_frame;
};

struct SelftestSettings {
  std::string title;     // the report's first word(s): the window title
  unsigned workers = 2;  // threads computing the models; at least one is started
  bool verbose = false;  // "start" lines, and caught errors reported instead of silenced
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// The state the workers share with the run: models are handed out by the counter and records
// appended under the lock.
struct SelftestShared {
  SelftestShared(const SelftestServices& services_in, bool verbose_in, std::FILE* err_in)
      : services(services_in), verbose(verbose_in), err(err_in) {}

  const SelftestServices& services;
  bool verbose = false;
  std::FILE* err = stderr;
  std::atomic<std::size_t> next_model{0};
  std::mutex mutex;
  std::vector<SelftestRecord> results;       // in the order the models finish
  std::optional<std::string> worker_failure;  // the first error that ended a worker
};

// A worker's body: takes models from the counter until none is left and appends one record per
// model. An unrecoverable error of one capability is contained to it; any other escapes.
void selftest_worker(SelftestShared& shared);

// The reporter of unrecoverable errors installed while the workers run, unless verbose.
void silent_error_reporter(std::string_view text);

// Workers for a processor count: at most 8, and 2 when the count is unknown (0).
unsigned selftest_worker_count(unsigned processors);

// Runs the self-test with the given parts and prints its report to `settings.out`; returns 0
// when it passes and 1 when it fails. A worker that cannot be started or that ends by an
// unrecoverable error outside a capability throws FatalError once every started worker has
// ended, with the silent reporter still installed when the run is not verbose.
int run_selftest_with(const SelftestServices& services, const SelftestSettings& settings);

// The program's self-test: the built-in models, `KESTOV_SELFTEST_VERBOSE` read from the
// environment, one worker per available processor (see selftest_worker_count), the report on
// standard output. Returns the process's exit code.
int run_selftest();

}  // namespace kestov
