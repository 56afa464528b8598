// The process's reporter of unrecoverable errors: the three places that catch one (a computation
// job, the self-test's per-capability guard and main) hand its text to the reporter in force.
#pragma once

#include <string_view>

namespace kestov {

using ErrorReporter = void (*)(std::string_view text);

// Writes the text and a line break to standard error.
void standard_error_reporter(std::string_view text);

// Installs `reporter` for the whole process and returns the one it replaces. Any thread may call
// it; a report that is under way finishes with the reporter it started with.
ErrorReporter set_error_reporter(ErrorReporter reporter);

// Reports an unrecoverable error's text through the reporter in force.
void report_unrecoverable(std::string_view text);

}  // namespace kestov
