// Program entry: reads the command line and turns an unrecoverable error into exit 101.
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_shell.h"
#include "base/allocator.h"
#include "compute/error_report.h"
#include "data/program.h"
#include "selftest/selftest.h"

namespace kestov {

namespace {

// Whether any argument is exactly one of `names`: each option is looked for in the whole list,
// so the order of the arguments never decides which request wins.
bool any_argument(const std::vector<std::string_view>& args,
                  std::initializer_list<std::string_view> names) {
  for (std::string_view a : args)
    for (std::string_view n : names)
      if (a == n) return true;
  return false;
}

void print_line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int desktop_main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (any_argument(args, {"-V", "--version"})) {
    print_line(version_line());
    return 0;
  }
  if (any_argument(args, {"-h", "--help"})) {
    print_line(usage_line());
    return 0;
  }
  if (any_argument(args, {"--selftest"})) return run_selftest();
  if (const std::optional<std::string> error = run_window(start_options(args))) {
    const std::string line = "KESTOV could not open its window: " + *error + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  return 0;
}

}  // namespace kestov

int main(int argc, char** argv) {
  zu::configure_allocator();
  try {
    return kestov::desktop_main(argc, argv);
  } catch (const std::exception& e) {
    kestov::report_unrecoverable(e.what());
    return 101;
  } catch (...) {
    return 101;
  }
}
