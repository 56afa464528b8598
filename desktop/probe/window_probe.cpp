// The window test's program: the real window shell, drawing a given number of frames and then
// closing. Usage: kestov-window-probe FRAMES [the program's own arguments...]
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_shell.h"

int main(int argc, char** argv) {
  int frames = 0;
  const std::string_view count = argc > 1 ? argv[1] : "";
  const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), frames);
  if (ec != std::errc() || end != count.data() + count.size() || frames <= 0) {
    std::fputs("usage: kestov-window-probe FRAMES [program arguments]\n", stderr);
    return 2;
  }
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  if (const auto error = kestov::run_window(kestov::start_options(args), kestov::WindowRun{frames})) {
    const std::string line = "KESTOV could not open its window: " + *error + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  return 0;
}
