// zu-probe's solve and ask entries: one request in JSON (or one question in words) on standard
// input, the engine's response (or the reader's answer) on standard output, computed with the
// pack of a distribution file or the built-in Time Series pack.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "ask/ask.h"
#include "base/fatal.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "json/value.h"
#include "lib/registration.h"
#include "probe.h"

namespace probe {

namespace {

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = std::move(buf).str();
  return !in.bad();
}

// Reads the pack option and standard input, and prints the response to the request (solve) or
// the answer to the question (ask).
int answer_main(std::span<const std::string_view> args, bool question) {
  const char* usage = question ? "usage: zu-probe ask [--pack FILE] < question.txt"
                               : "usage: zu-probe solve [--pack FILE] < request.json";
  const char* entry = question ? "zu-probe ask: " : "zu-probe solve: ";
  std::optional<std::string> pack_path;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pack" && i + 1 < args.size()) {
      pack_path = std::string(args[++i]);
    } else {
      std::cerr << usage << "\n";
      return 2;
    }
  }

  zu::ModelPack loaded;
  const zu::ModelPack* pack = nullptr;
  if (pack_path) {
    std::string text;
    if (!read_file(*pack_path, text)) {
      std::cerr << entry << "cannot read " << *pack_path << "\n";
      return 2;
    }
    zu::OrMessage<zu::ModelPack> r = zu::load_pack(text);
    if (!r) {
      std::cerr << entry << *pack_path << " does not load: " << r.message() << "\n";
      return 2;
    }
    loaded = std::move(r).value();
    pack = &loaded;
  }

  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  try {
    if (!pack) pack = &ts::time_series_model();
    std::cout << (question ? zu::json_write(zu::ask(*pack, input)) : zu::solve_json(*pack, input))
              << "\n";
  } catch (const zu::FatalError& f) {
    std::cout << "fatal: " << f.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int solve_main(std::span<const std::string_view> args) { return answer_main(args, false); }

int ask_main(std::span<const std::string_view> args) { return answer_main(args, true); }

}  // namespace probe
