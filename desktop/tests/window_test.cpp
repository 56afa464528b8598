// The real program's window: the message when no window can be opened, and a few frames drawn
// under a virtual X server (skipped when none can be started).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ShellRun {
  std::string err;
  int exit_code = -1;
};

// Runs a shell command line with standard error collected into a file of this test's own: the
// tests of this file run in parallel processes, and a file they shared was emptied by the other.
ShellRun run_shell(const std::string& command) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string err_file = testing::TempDir() + "window_test_stderr_" + std::to_string(getpid()) + "_" +
                               (test != nullptr ? test->name() : "run") + ".txt";
  const int status = std::system((command + " 2>'" + err_file + "' >/dev/null").c_str());
  ShellRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(err_file.c_str());
  return run;
}

const std::string kProgram = std::string("'") + KESTOV_PROGRAM + "'";
// The program's window shell in a program that closes it after a number of frames.
const std::string kWindowProbe = std::string("'") + KESTOV_WINDOW_PROBE + "'";

// The window system's own libraries keep memory until the process ends; only the program's own
// faults count here.
const std::string kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";

TEST(Window, NoDisplayEndsWithTheWindowMessage) {
  const ShellRun run = run_shell("env -u DISPLAY -u WAYLAND_DISPLAY " + kNoLeakCheck + kProgram + " --theme light");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err.rfind("KESTOV could not open its window: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.back(), '\n');
}

TEST(Window, DrawsFramesUnderAVirtualServerAndCloses) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or Xvfb is not installed (scripts/setup installs them): no X server to draw in";
  // The run starts its own server and is stopped hard when it does not end in time.
  const ShellRun run = run_shell("timeout -k 10 240 xvfb-run -a -s '-screen 0 1400x900x24' env " + kNoLeakCheck +
                                 "LIBGL_ALWAYS_SOFTWARE=1 " + kWindowProbe +
                                 " 12 --open time_series/ar1_forecast --theme dark");
  if (run.err.find("Xvfb failed to start") != std::string::npos ||
      run.err.find("xvfb-run: error") != std::string::npos)
    GTEST_SKIP() << "no virtual X server could be started: " << run.err;
  if (run.exit_code == 1 && run.err.rfind("KESTOV could not open its window: ", 0) == 0)
    GTEST_SKIP() << "the virtual X server offers no OpenGL 3 context: " << run.err;
  ASSERT_TRUE(run.exit_code != 124 && run.exit_code != 137) << "the window did not close after its frames";
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
