// The program's names and its one-shot command-line requests, run as the real program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/program.h"

namespace {

struct ProgramRun {
  std::string out;
  int exit_code = -1;
};

// Runs the program with `args` (single-quoted for the shell) and collects its standard output.
ProgramRun run_program(const std::vector<std::string>& args) {
  std::string command = std::string("'") + KESTOV_PROGRAM + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string kVersion = "KESTOV Time Series 1.2.0 (model time_series)\n";
const std::string kUsage =
    "usage: kestov-time-series [--open <model>/<capability>] [--theme dark|light] "
    "[--ask \"question\"] | --selftest | --version\n";

TEST(Program, Names) {
  EXPECT_EQ(kestov::window_title(), "KESTOV Time Series");
  EXPECT_EQ(kestov::application_id(), "kestov-time-series");
  EXPECT_EQ(kestov::version_line() + "\n", kVersion);
  EXPECT_EQ(kestov::usage_line() + "\n", kUsage);
}

TEST(Program, VersionAndHelpWinWhereverTheyStand) {
  struct Row {
    std::vector<std::string> args;
    const std::string& out;
  };
  const Row rows[] = {
      {{"--version"}, kVersion},
      {{"-V"}, kVersion},
      {{"--help"}, kUsage},
      {{"-h"}, kUsage},
      {{"--help", "--version"}, kVersion},
      {{"--version", "--help"}, kVersion},
      {{"--selftest", "--help"}, kUsage},  // help is checked before the self-test
      {{"--ask", "-V"}, kVersion},         // an option's value is an argument too
      {{"--open", "time_series/ar1_forecast", "-h"}, kUsage},
      // Near misses are not the options.
      {{"-v", "--Version", "--version=1", "--help"}, kUsage},
      {{"--HELP", "-H", "--version"}, kVersion},
  };
  for (const Row& row : rows) {
    std::string joined;
    for (const std::string& a : row.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const ProgramRun run = run_program(row.args);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.exit_code, 0);
  }
}

}  // namespace
