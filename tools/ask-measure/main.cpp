// Reads a set of questions (one JSON object a line) through the question reader against the
// built-in Time Series pack and prints how often the reader gets each part right: the outcome,
// the capability it opens, the input values it reads, and all three together, by style and by
// expected outcome.
//
//   kestov-ask-measure [--verbose] [--fail-list] [--explain] [set.jsonl]
//   (default: answerable-tune-1.jsonl; README.md says what each set is and which were tuned on)
//
// --explain adds, under each question of --verbose, the words as the reader mends them, the
// request word, the asked phrase and the output it names for the expected capability.
//
// A line: {"id", "style", "q", "outcome", "key", "inputs"}. "key" is null for a question the
// model should not answer; "inputs" maps each input symbol to the value the question states
// (a number, a list as a JSON array of numbers or as text "1, 2, 3", a choice as text).
// An expected OUT_OF_SCOPE is met by any answer that opens no capability and computes nothing
// (OUT_OF_SCOPE or UNRECOGNIZED_FORMAT). Inputs are right when every expected input is read with
// its value and no other input is read: a stray value in an optional input changes the answer.
// An expected input left unread, or an input read that the line does not list, still counts as
// right when solving what was read gives the same response as solving what the question states
// (an optional input at its default, stated or not).
//
// A confident wrong answer is one that ends SOLVED but is not the expected one: another
// capability, other values, or a question that should not be solved at all (expected
// OUT_OF_SCOPE, INVALID_INPUT or NEEDS_INPUT). The user trusts a solved number, so these are
// counted on their own line.
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ask/ask.h"
#include "ask/index.h"
#include "ask/phrase.h"
#include "ask/spelling.h"
#include "ask/target.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "json/value.h"
#include "lib/registration.h"
#include "measure.h"

namespace {

using ask_measure::inputs_fault;
using zu::JsonValue;

struct Question {
  std::string id, style, q, outcome, key;  // key empty: no capability expected
  JsonValue inputs;
};

struct Verdict {
  bool outcome = false, capability = false, inputs = false;
  bool all() const { return outcome && capability && inputs; }
};

bool not_answered(const std::string& outcome) {
  return outcome == "OUT_OF_SCOPE" || outcome == "UNRECOGNIZED_FORMAT";
}

std::optional<std::vector<Question>> read_set(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return std::nullopt;
  }
  std::vector<Question> set;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    zu::JsonParseResult parsed = zu::json_parse(line);
    if (!parsed.ok() || !parsed.value().is_object()) {
      std::fprintf(stderr, "%s:%d: not a JSON object%s%s\n", path.c_str(), number,
                   parsed.ok() ? "" : ": ", parsed.ok() ? "" : parsed.error().message().c_str());
      return std::nullopt;
    }
    const JsonValue& v = parsed.value();
    Question q{zu::json_string(v, "id"), zu::json_string(v, "style"), zu::json_string(v, "q"),
               zu::json_string(v, "outcome"), zu::json_string(v, "key"), JsonValue::object()};
    if (const JsonValue* inputs = v.find_last("inputs"); inputs != nullptr && inputs->is_object())
      q.inputs = *inputs;
    if (q.q.empty() || q.outcome.empty()) {
      std::fprintf(stderr, "%s:%d: a question needs \"q\" and \"outcome\"\n", path.c_str(), number);
      return std::nullopt;
    }
    set.push_back(std::move(q));
  }
  return set;
}

struct Tally {
  int n = 0, outcome = 0, capability = 0, inputs = 0, all = 0;
  void add(const Verdict& v) {
    ++n;
    outcome += v.outcome;
    capability += v.capability;
    inputs += v.inputs;
    all += v.all();
  }
};

std::string percent(int k, int n) {
  if (n == 0) return "    -";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5.1f", 100.0 * k / n);
  return buf;
}

void print_table(const char* title, const std::map<std::string, Tally>& rows) {
  std::printf("\n%-16s %5s %8s %11s %8s %8s\n", title, "n", "outcome", "capability", "inputs",
              "all");
  for (const auto& [name, t] : rows) {
    std::printf("%-16s %5d %7s%% %10s%% %7s%% %7s%%\n", name.c_str(), t.n,
                percent(t.outcome, t.n).c_str(), percent(t.capability, t.n).c_str(),
                percent(t.inputs, t.n).c_str(), percent(t.all, t.n).c_str());
  }
}

// True when the inputs read and the inputs the question states give the same response once
// solved: an optional input stated at its default ("with a constant") changes nothing.
bool same_answer(const zu::ModelPack& pack, const std::string& key, const JsonValue& read,
                 const JsonValue& stated) {
  const auto solve = [&](const JsonValue& inputs) {
    JsonValue request = JsonValue::object();
    request.append("key", JsonValue::string(key));
    request.append("inputs", inputs);
    zu::JsonParseResult r = zu::json_parse(zu::solve_json(pack, zu::json_write(request)));
    return r.ok() ? std::move(r).value() : JsonValue();
  };
  const JsonValue a = solve(read);
  const JsonValue b = solve(stated);
  const auto member = [](const JsonValue& v, const char* name) {
    const JsonValue* m = v.is_object() ? v.member(name) : nullptr;
    return m != nullptr ? zu::json_write(*m) : std::string();
  };
  return !member(a, "outcome").empty() && member(a, "outcome") == member(b, "outcome") &&
         member(a, "values") == member(b, "values") && member(a, "message") == member(b, "message");
}

void explain(const zu::ModelPack& pack, const Question& q) {
  std::vector<zu::Token> tokens = zu::tokenize_question(q.q);
  zu::mend_question_words(*zu::reader_index(pack), tokens);
  std::string words;
  for (const zu::Token& t : tokens) words += (words.empty() ? "" : " ") + t.lower;
  const zu::RequestSpan span = zu::find_request(tokens);
  const bool request = zu::opens_request(tokens, span.request);
  std::string phrase;
  for (const std::string& w : zu::asked_phrase(tokens)) phrase += w + " ";
  std::printf("  words    %s\n  request  %s (tokens %zu..%zu)  asked [%s]", words.c_str(),
              request ? tokens[span.request].lower.c_str() : "-", span.request, span.end,
              phrase.c_str());
  if (const zu::Procedure* proc = zu::find_procedure(pack.procedures, q.key)) {
    const std::optional<std::string> target = zu::read_target(*proc, tokens);
    std::printf("  target %s", target ? target->c_str() : "-");
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool verbose = false, fail_list = false, explaining = false;
  std::string path = KESTOV_ASK_SET;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--verbose" || a == "-v") verbose = true;
    else if (a == "--fail-list") fail_list = true;
    else if (a == "--explain") verbose = explaining = true;
    else if (a == "--help" || a == "-h") {
      std::printf("usage: kestov-ask-measure [--verbose] [--fail-list] [--explain] [set.jsonl]\n");
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    } else path = a;
  }
  const std::optional<std::vector<Question>> set = read_set(path);
  if (!set) return 2;

  const zu::ModelPack& pack = ts::time_series_model();
  std::map<std::string, Tally> by_style, by_outcome;
  Tally total;
  std::map<std::string, std::vector<std::string>> failures;  // cause -> lines
  int answerable = 0, answerable_right = 0, answerable_opened = 0, off_topic_solved = 0;
  int confident_wrong = 0;

  for (const Question& q : *set) {
    const JsonValue answer = zu::ask(pack, q.q);
    const std::string outcome = zu::json_string(answer, "outcome");
    const std::string capability = zu::json_string(answer, "capability");
    const JsonValue* got_inputs = answer.find_last("inputs");
    const JsonValue empty = JsonValue::object();
    const JsonValue& inputs = got_inputs != nullptr ? *got_inputs : empty;

    Verdict v;
    v.outcome = q.outcome == "OUT_OF_SCOPE" ? not_answered(outcome) : outcome == q.outcome;
    v.capability = capability == q.key;
    std::string fault = inputs_fault(inputs, q.inputs);
    // Only inputs left unread or read beyond those stated, and the answer is the same.
    if (!fault.empty() && v.capability && fault.find('=') == std::string::npos && !q.key.empty() &&
        same_answer(pack, q.key, inputs, q.inputs)) {
      fault.clear();
    }
    v.inputs = fault.empty();
    by_style[q.style].add(v);
    by_outcome[q.outcome].add(v);
    total.add(v);
    if (q.outcome == "SOLVED") {
      ++answerable;
      answerable_right += v.all();
      answerable_opened += v.capability;
    }
    if (q.key.empty() && outcome == "SOLVED") ++off_topic_solved;
    const bool wrong_solved = outcome == "SOLVED" && !(q.outcome == "SOLVED" && v.all());
    confident_wrong += wrong_solved;

    const std::string message = zu::json_string(answer, "message");
    if (verbose) {
      std::printf("%s [%s] %s\n  expected %s %s %s\n  got      %s %s %s\n  %s%s\n", q.id.c_str(),
                  q.style.c_str(), q.q.c_str(), q.outcome.c_str(),
                  q.key.empty() ? "-" : q.key.c_str(), zu::json_write(q.inputs).c_str(),
                  outcome.c_str(), capability.empty() ? "-" : capability.c_str(),
                  zu::json_write(inputs).c_str(), v.all() ? "ok" : "WRONG:",
                  v.all() ? "" : (" " + message).c_str());
      if (explaining) explain(pack, q);
    }
    const std::string line = q.id + " (" + q.outcome + " " + (q.key.empty() ? "-" : q.key) +
                             " -> " + outcome + " " + (capability.empty() ? "-" : capability) +
                             ") " + message;
    if (!v.outcome) failures["outcome"].push_back(line);
    if (!v.capability) failures["capability"].push_back(line);
    if (!v.inputs) failures["inputs"].push_back(line + " |" + fault);
    if (wrong_solved) failures["confident wrong"].push_back(line + " |" + fault);
  }

  std::printf("%s: %d questions\n", path.c_str(), total.n);
  print_table("style", by_style);
  print_table("expected", by_outcome);
  print_table("", {{"all", total}});
  std::printf("\nanswerable questions SOLVED with the right capability and values: %d of %d (%s%%)\n",
              answerable_right, answerable, percent(answerable_right, answerable).c_str());
  std::printf("questions opening the right capability: %d of %d (%s%%)\n", total.capability,
              total.n, percent(total.capability, total.n).c_str());
  std::printf("answerable questions opening the right capability: %d of %d (%s%%)\n",
              answerable_opened, answerable, percent(answerable_opened, answerable).c_str());
  std::printf("off-topic questions answered SOLVED: %d\n", off_topic_solved);
  std::printf("confident wrong answers (SOLVED, but not the expected answer): %d of %d\n",
              confident_wrong, total.n);

  if (fail_list) {
    for (const char* cause : {"outcome", "capability", "inputs", "confident wrong"}) {
      const auto& lines = failures[cause];
      std::printf("\nwrong %s (%zu):\n", cause, lines.size());
      for (const std::string& l : lines) std::printf("  %s\n", l.c_str());
    }
  }
  return 0;
}
