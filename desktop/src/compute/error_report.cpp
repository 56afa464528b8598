// The process-wide reporter of unrecoverable errors.
#include "compute/error_report.h"

#include <atomic>
#include <cstdio>

namespace kestov {

namespace {

// The reporter lives in an atomic function pointer, so a thread can replace it while another
// thread reports, without a lock. It starts as the standard reporter.
std::atomic<ErrorReporter> current_reporter{standard_error_reporter};

}  // namespace

void standard_error_reporter(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

ErrorReporter set_error_reporter(ErrorReporter reporter) {
  // A null reporter puts the standard one back, so report_unrecoverable never loads a null
  // pointer.
  return current_reporter.exchange(reporter != nullptr ? reporter : standard_error_reporter);
}

void report_unrecoverable(std::string_view text) { current_reporter.load()(text); }

}  // namespace kestov
