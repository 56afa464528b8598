// zu-probe's solve entry: one request in JSON on standard input, the engine's response on
// standard output, computed with the pack of a distribution file or the built-in Time Series
// pack.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/fatal.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "lib/registration.h"
#include "probe.h"

namespace probe {

namespace {

constexpr const char* kSolveUsage = "usage: zu-probe solve [--pack FILE] < request.json";

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = std::move(buf).str();
  return !in.bad();
}

}  // namespace

int solve_main(std::span<const std::string_view> args) {
  std::optional<std::string> pack_path;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pack" && i + 1 < args.size()) {
      pack_path = std::string(args[++i]);
    } else {
      std::cerr << kSolveUsage << "\n";
      return 2;
    }
  }

  zu::ModelPack loaded;
  const zu::ModelPack* pack = nullptr;
  if (pack_path) {
    std::string text;
    if (!read_file(*pack_path, text)) {
      std::cerr << "zu-probe solve: cannot read " << *pack_path << "\n";
      return 2;
    }
    zu::OrMessage<zu::ModelPack> r = zu::load_pack(text);
    if (!r) {
      std::cerr << "zu-probe solve: " << *pack_path << " does not load: " << r.message() << "\n";
      return 2;
    }
    loaded = std::move(r).value();
    pack = &loaded;
  }

  const std::string request{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
  try {
    if (!pack) pack = &ts::time_series_model();
    std::cout << zu::solve_json(*pack, request) << "\n";
  } catch (const zu::FatalError& f) {
    std::cout << "fatal: " << f.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace probe
