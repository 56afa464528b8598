// The program's self-test: the built-in models with the program's own form building,
// computation, figures, question reader and window-less typesetting.
#include <sched.h>

#include <cstdlib>
#include <thread>

#include "app/windowless_frame.h"
#include "data/program.h"
#include "selftest/selftest.h"

namespace kestov {

namespace {

// The processors this process may run on; 0 when that cannot be told.
unsigned available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::thread::hardware_concurrency();
}

const SelftestServices& program_services() {
  static const SelftestServices services{
      .models = builtin_models(),
      .catalog_entry = [](std::string_view model_id) { return catalog_entry(model_id); },
      .record = [](std::size_t index) -> const ModelRecord& { return model_record_at(index); },
      .build_form =
          [](std::size_t index, std::string_view capability_id) {
            return build_input_form(builtin_models()[index].pack(), model_record_at(index), capability_id);
          },
      .compute = [](const BuiltinModel& model, const CapabilityForm& form) { return run_capability(model, form); },
      .figures =
          [](const BuiltinModel& model, std::string_view request_text) {
            return build_figures(model.pack, request_text, /*dark=*/false, /*scale=*/1.0f);
          },
      .read_question = [](std::string_view question) { return read_question(question); },
      .in_typesetting_frame = in_windowless_frame,
  };
  return services;
}

}  // namespace

int run_selftest() {
  SelftestSettings settings;
  settings.title = window_title();
  settings.workers = selftest_worker_count(available_processors());
  settings.verbose = std::getenv("KESTOV_SELFTEST_VERBOSE") != nullptr;
  return run_selftest_with(program_services(), settings);
}

}  // namespace kestov
