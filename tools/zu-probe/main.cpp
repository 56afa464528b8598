// zu-probe: a developer tool that calls runtime entries by name on values written in the value
// notation (runtime/notation.h) and prints the result's text, or the error as "Kind: message".
//
//   zu-probe ENTRY ARG...     one call; each ARG is one value in the notation
//   zu-probe [-]              one call per line of standard input, each a JSON array
//                             ["ENTRY", ARG...]; one output line per input line
//   zu-probe --list           the entries
//   zu-probe solve [--pack FILE]  one engine request (JSON) from standard input, the response
//                             out; the built-in Time Series pack without --pack
//   zu-probe ask [--pack FILE]    one question in words from standard input, the reader's
//                             answer out (JSON)
#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "json/value.h"
#include "probe.h"
#include "runtime/error.h"
#include "runtime/notation.h"
#include "runtime/repr.h"

namespace {

const probe::Entry* find_entry(std::string_view name) {
  for (const probe::Entry& e : probe::entries()) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

std::string error_text(const zu::PyError& e) {
  std::string out = zu::err_kind_name(e.kind);
  if (e.has_message()) out += ": " + e.message;
  else if (e.kind == zu::ErrKind::Index) out += ": " + zu::int_repr(e.index);
  return out;
}

// Runs one call and prints its line. Returns 0 for a value, 1 for a runtime error, 2 for a
// call that could not be made (unknown entry, wrong count, bad notation).
int run(std::string_view name, const std::vector<zu::PyValue>& args) {
  const probe::Entry* e = find_entry(name);
  if (!e) {
    std::cout << "probe error: unknown entry " << name << " (see --list)\n";
    return 2;
  }
  if (e->arity == probe::kOneOrMore ? args.empty() : static_cast<int>(args.size()) != e->arity) {
    std::cout << "probe error: " << name << " takes "
              << (e->arity == probe::kOneOrMore ? std::string("1 or more")
                                                 : std::to_string(e->arity))
              << " argument(s)\n";
    return 2;
  }
  try {
    zu::Result<std::string> r = e->fn(args);
    if (!r) {
      std::cout << error_text(r.error()) << "\n";
      return 1;
    }
    std::cout << *r << "\n";
    return 0;
  } catch (const zu::FatalError& f) {
    std::cout << "fatal: " << f.what() << "\n";
    return 2;
  }
}

// Reads the arguments from their notation and runs the call.
int run_call(std::string_view name, std::span<const zu::JsonValue> notations) {
  std::vector<zu::PyValue> args;
  for (std::size_t i = 0; i < notations.size(); ++i) {
    zu::NotationResult v = zu::value_from_notation(notations[i]);
    if (!v.ok()) {
      std::cout << "probe error: argument " << i + 1 << ": " << v.error() << "\n";
      return 2;
    }
    args.push_back(v.value());
  }
  return run(name, args);
}

int run_line(const std::string& line) {
  zu::JsonParseResult j = zu::json_parse(line);
  if (!j || !j.value().is_array() || j.value().items().empty() ||
      !j.value().items()[0].is_string()) {
    std::cout << "probe error: expected [\"ENTRY\", ARG...]\n";
    return 2;
  }
  const auto& items = j.value().items();
  return run_call(items[0].as_string(), std::span(items).subspan(1));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> argl(argv + 1, argv + argc);
  if (!argl.empty() && (argl[0] == "--list" || argl[0] == "-h" || argl[0] == "--help")) {
    std::cout << "usage: zu-probe ENTRY ARG... | zu-probe < lines of [\"ENTRY\", ARG...]"
                 " | zu-probe solve [--pack FILE] < request.json"
                 " | zu-probe ask [--pack FILE] < question.txt\n";
    for (const probe::Entry& e : probe::entries()) {
      std::cout << "  " << e.name << "\t" << e.help << "\n";
    }
    return 0;
  }
  if (!argl.empty() && argl[0] == "solve") {
    return probe::solve_main(std::span(argl).subspan(1));
  }
  if (!argl.empty() && argl[0] == "ask") {
    return probe::ask_main(std::span(argl).subspan(1));
  }
  if (argl.empty() || (argl.size() == 1 && argl[0] == "-")) {
    int worst = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      worst = std::max(worst, run_line(line));
    }
    return worst;
  }
  std::vector<zu::JsonValue> notations;
  for (std::size_t i = 1; i < argl.size(); ++i) {
    zu::JsonParseResult j = zu::json_parse(argl[i]);
    if (!j) {
      std::cout << "probe error: argument " << i << ": not JSON: " << j.error().message() << "\n";
      return 2;
    }
    notations.push_back(std::move(j).value());
  }
  return run_call(argl[0], notations);
}
