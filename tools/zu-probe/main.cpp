// zu-probe: a developer tool that calls runtime and engine entries by name and prints what they return.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::fprintf(stderr, "usage: zu-probe ENTRY ARGS...\n");
    return 2;
  }
  return 0;
}
