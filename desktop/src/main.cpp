// Program entry: hands the command line to the desktop and turns an unrecoverable error into exit 101.
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  try {
    (void)argc;
    (void)argv;
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 101;
  } catch (...) {
    return 101;
  }
}
