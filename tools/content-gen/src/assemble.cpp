// Checks the content sources and writes the distribution, the model record and the catalogue.
#include "assemble.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "math_tree.h"
#include "source_node.h"

namespace content_gen {

using zu::Failure;
using zu::JsonArray;
using zu::JsonObject;
using zu::JsonValue;
using zu::OrMessage;

namespace {

// The label that the model source's Node carries and that prefixes faults about the model file, as
// in "model.json: ...".
const std::string kModelFile = "model.json";
// The label for the catalogue's other models; read_others reports its faults under this name.
const std::string kOthersFile = "catalogue_others.json";
constexpr std::string_view kKind = "number";  // the model's one quantity kind
// Written as the "kind" of every capability record entry and as the third item of each catalogue
// triple.
constexpr std::string_view kCapKind = "procedure";

// For key "trend" this gives "caps/trend.json". It labels a capability's Node and names the file
// in the missing and unlisted faults that assemble reports.
std::string cap_file(const std::string& key) { return "caps/" + key + ".json"; }

JsonValue str(std::string s) { return JsonValue::string(std::move(s)); }

// An object with these members, in this order.
JsonValue obj(std::initializer_list<std::pair<std::string_view, JsonValue>> members) {
  JsonValue o = JsonValue::object();
  for (const auto& [key, value] : members) o.append(std::string(key), value);
  return o;
}

// Keeps the order of the texts; an empty vector gives an empty array.
JsonValue str_list(const std::vector<std::string>& texts) {
  JsonArray a;
  for (const std::string& t : texts) a.push_back(str(t));
  return JsonValue::array(std::move(a));
}

// ---------------------------------------------------------------------------------------------
// Inputs and outputs

struct InputDecl {
  std::string symbol;
  std::string type;
  // Stays true when the source omits "required".
  bool required = true;
  // Empty unless the type is "choice"; read_input then makes sure the list is non-empty and has no
  // repeats.
  std::vector<std::string> choices;
};

// Filled by read_inputs and read_outputs, then consulted by the example, placeholder, form and
// primary-output checks, so those reads come after both lists are complete.
struct Declarations {
  std::vector<InputDecl> inputs;
  std::vector<std::string> outputs;

  // A linear search that returns a pointer into inputs. A later push_back can move the vector, so
  // callers use the pointer at once and do not keep it.
  const InputDecl* input(std::string_view symbol) const {
    for (const InputDecl& d : inputs)
      if (d.symbol == symbol) return &d;
    return nullptr;
  }
  // Compares each stored output symbol with the given one in turn.
  bool has_output(std::string_view symbol) const {
    return std::find(outputs.begin(), outputs.end(), symbol) != outputs.end();
  }
};

// Accepts one to 19 ASCII digits, so any accepted text fits an unsigned 64-bit count. For example
// "12" passes, while "", "1.5", "-3" and "1e3" fail.
bool is_count_text(std::string_view t) {
  return !t.empty() && t.size() <= 19 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the "symbol" text and rejects it unless is_identifier accepts it; the message quotes the
// rejected text.
OrMessage<std::string> symbol_of(const Node& n) {
  std::string s = ZU_TRY_MSG(n.text_member("symbol"));
  if (!is_identifier(s)) return n.fail("\"" + s + "\" is not a symbol (letters, digits and _)");
  return s;
}

// One declared input: its record for the distribution, and what later checks need of it.
OrMessage<JsonValue> read_input(const Node& n, InputDecl& decl) {
  // The allowed member names. As with every ZU_TRY_MSG step here, a failure ends the read and
  // passes the message on.
  ZU_TRY_MSG(n.object_with({"symbol", "type", "required", "choices", "min", "max", "min_length",
                            "max_length", "meaning"}));
  // decl is filled while reading. If a later check fails, read_inputs returns that failure and
  // drops the partly filled decl.
  decl.symbol = ZU_TRY_MSG(symbol_of(n));
  decl.type = ZU_TRY_MSG(n.text_member("type"));
  const std::string& type = decl.type;
  if (type != "number" && type != "integer" && type != "vector" && type != "choice")
    return n.fail("type \"" + type + "\" is none of number, integer, vector, choice");
  if (std::optional<Node> r = n.member("required")) decl.required = ZU_TRY_MSG(r->boolean());

  // The record's members follow this append order: symbol, kind, meaning, type and required, then
  // any choices, bounds and lengths.
  JsonValue out = JsonValue::object();
  out.append("symbol", str(decl.symbol));
  out.append("kind", str(std::string(kKind)));
  out.append("meaning", str(ZU_TRY_MSG(n.text_member("meaning"))));
  out.append("type", str(type));
  out.append("required", JsonValue::boolean(decl.required));

  std::optional<Node> choices = n.member("choices");
  // Choices are present exactly when the type is "choice". A "number" input with choices fails,
  // and so does a "choice" input without them.
  if ((type == "choice") != choices.has_value())
    return n.fail(type == "choice" ? "a choice input needs its \"choices\"" : "only a choice input has \"choices\"");
  if (choices) {
    decl.choices = ZU_TRY_MSG(n.text_list_member("choices"));
    if (decl.choices.empty()) return choices->fail("a choice input needs at least one choice");
    // Repeats show up as a smaller set: ["a", "b", "a"] gives a set of 2 against a list of 3.
    std::set<std::string> seen(decl.choices.begin(), decl.choices.end());
    if (seen.size() != decl.choices.size()) return choices->fail("a choice is listed twice");
    out.append("choices", str_list(decl.choices));
  }
  // The bounds are copied as the source numbers; only number and integer inputs may carry them.
  for (std::string_view bound : {"min", "max"}) {
    std::optional<Node> b = n.member(bound);
    if (!b) continue;
    if (type != "number" && type != "integer") return b->fail("only number and integer inputs have bounds");
    if (!b->value().is_number()) return b->fail("expected a number");
    out.append(std::string(bound), b->value());
  }
  for (std::string_view bound : {"min_length", "max_length"}) {
    std::optional<Node> b = n.member(bound);
    if (!b) continue;
    if (type != "vector") return b->fail("only vector inputs have lengths");
    // The number's text must be a digit count. 3 passes, while 3.0 and -1 fail because of the '.'
    // and the '-'.
    if (!b->value().is_number() || !is_count_text(b->value().number_text()))
      return b->fail("expected a count (digits only)");
    out.append(std::string(bound), b->value());
  }
  return out;
}

// Keeps the declared order in both the distribution array and decls.inputs.
OrMessage<JsonValue> read_inputs(const Node& doc, Declarations& decls) {
  Node list = ZU_TRY_MSG(doc.required("inputs"));
  JsonArray out;
  for (const Node& n : ZU_TRY_MSG(list.items())) {
    InputDecl d;
    // read_input runs before the duplicate check, so a malformed repeat reports its own fault
    // first.
    out.push_back(ZU_TRY_MSG(read_input(n, d)));
    // This looks only at earlier inputs, because d is not yet in decls.
    if (decls.input(d.symbol)) return n.fail("the input \"" + d.symbol + "\" is declared twice");
    // The dispatcher passes the required inputs first; a later required input would break that.
    if (d.required && !decls.inputs.empty() && !decls.inputs.back().required)
      return n.fail("the required input \"" + d.symbol + "\" follows an optional one");
    decls.inputs.push_back(std::move(d));
  }
  return JsonValue::array(std::move(out));
}

// The outputs as the distribution writes them, and as the model record writes them.
struct Outputs {
  // Each item is symbol, kind, meaning and a null "expr".
  JsonValue distribution;
  // Each item is symbol, meaning and an empty "unit".
  JsonValue record;
};

// Output symbols are checked for repeats among the outputs only. An empty list fails.
OrMessage<Outputs> read_outputs(const Node& doc, Declarations& decls) {
  Node list = ZU_TRY_MSG(doc.required("outputs"));
  std::vector<Node> items = ZU_TRY_MSG(list.items());
  if (items.empty()) return list.fail("a capability has at least one output");
  JsonArray dist, record;
  for (const Node& n : items) {
    ZU_TRY_MSG(n.object_with({"symbol", "meaning"}));
    std::string symbol = ZU_TRY_MSG(symbol_of(n));
    std::string meaning = ZU_TRY_MSG(n.text_member("meaning"));
    if (decls.has_output(symbol)) return n.fail("the output \"" + symbol + "\" is declared twice");
    decls.outputs.push_back(symbol);
    dist.push_back(obj({{"symbol", str(symbol)}, {"kind", str(std::string(kKind))}, {"meaning", str(meaning)},
                        {"expr", JsonValue::null()}}));
    record.push_back(obj({{"symbol", str(symbol)}, {"meaning", str(meaning)}, {"unit", str("")}}));
  }
  return Outputs{JsonValue::array(std::move(dist)), JsonValue::array(std::move(record))};
}

// ---------------------------------------------------------------------------------------------
// Model record content

// The worked example: input symbol to its value text. Every required input is given, and a
// choice input holds one of its choices.
OrMessage<JsonValue> read_example(const Node& n, const Declarations& decls) {
  // The example's keys must be declared inputs and its values texts. Optional inputs may be left
  // out.
  JsonValue out = JsonValue::object();
  for (const auto& [symbol, value] : ZU_TRY_MSG(n.entries())) {
    const InputDecl* decl = decls.input(symbol);
    if (!decl) return value.fail("\"" + symbol + "\" is not an input of the capability");
    std::string text = ZU_TRY_MSG(value.text());
    // A choice value must equal one of the declared choices exactly.
    if (decl->type == "choice" && std::find(decl->choices.begin(), decl->choices.end(), text) == decl->choices.end())
      return value.fail("\"" + text + "\" is not one of the choices");
    // Each value is stored as a two-item list of its text and an empty string; structured_example
    // reads the first item.
    out.append(symbol, JsonValue::array({str(text), str("")}));
  }
  // After the given values are read, each required input is looked up in the result, and the first
  // one missing fails.
  for (const InputDecl& d : decls.inputs)
    if (d.required && !out.find_first(d.symbol)) return n.fail("the required input \"" + d.symbol + "\" is missing");
  return out;
}

// Each run must be a two-item list of a text and a style number. The style is compared by its
// source text, so 1.0 fails where 1 passes.
OrMessage<JsonValue> read_eq(const Node& n) {
  std::vector<Node> runs = ZU_TRY_MSG(n.items());
  if (runs.empty()) return n.fail("the equation needs at least one run");
  for (const Node& run : runs) {
    const JsonValue& v = run.value();
    if (!v.is_array() || v.items().size() != 2 || !v.items()[0].is_string() || !v.items()[1].is_number())
      return run.fail("a run is [text, style]");
    const std::string_view style = v.items()[1].number_text();
    if (style != "0" && style != "1" && style != "2")
      return run.fail("the style is 0 (normal), 1 (superscript) or 2 (subscript)");
  }
  // Returns the source list unchanged once every run has passed.
  return n.value();
}

// The record entry ("caps" of the model record) of a capability with content: the keys in the
// record's field order.
OrMessage<JsonValue> read_record(const Node& n, const std::string& name, const Declarations& decls,
                                 const JsonValue& outputs) {
  ZU_TRY_MSG(n.object_with({"purpose", "eq", "math", "conditions", "cond_math", "question", "example"}));
  // The members are appended in the record's field order: name, kind, purpose, eq, math,
  // conditions, optional cond_math, outputs, question, example.
  JsonValue out = JsonValue::object();
  out.append("name", str(name));
  out.append("kind", str(std::string(kCapKind)));
  out.append("purpose", str(ZU_TRY_MSG(n.text_member("purpose"))));
  out.append("eq", ZU_TRY_MSG(read_eq(ZU_TRY_MSG(n.required("eq")))));
  JsonValue math = ZU_TRY_MSG(expand_math(ZU_TRY_MSG(n.required("math"))));
  // The expanded tree's first item must be the tag "g". When it is not, the fault points at the
  // source "math" node.
  if (math.items()[0].as_string() != "g") return ZU_TRY_MSG(n.required("math")).fail("the equation tree is a group");
  out.append("math", std::move(math));

  std::vector<std::string> conditions = ZU_TRY_MSG(n.text_list_member("conditions"));
  // Zero conditions fail, and so do five.
  if (conditions.empty() || conditions.size() > 4) return n.fail("a capability has 1 to 4 conditions");
  out.append("conditions", str_list(conditions));
  if (std::optional<Node> cm = n.member("cond_math")) {
    std::vector<Node> trees = ZU_TRY_MSG(cm->items());
    // cond_math lines up with conditions by position. A null entry stays null and each other entry
    // is expanded.
    if (trees.size() != conditions.size()) return cm->fail("needs one entry (a tree or null) per condition");
    JsonArray expanded;
    for (const Node& t : trees)
      expanded.push_back(t.value().is_null() ? JsonValue::null() : ZU_TRY_MSG(expand_math(t)));
    out.append("cond_math", JsonValue::array(std::move(expanded)));
  }
  // The record form that read_outputs built: symbol, meaning and an empty unit.
  out.append("outputs", outputs);
  out.append("question", str(ZU_TRY_MSG(n.text_member("question"))));
  out.append("example", ZU_TRY_MSG(read_example(ZU_TRY_MSG(n.required("example")), decls)));
  return out;
}

// A template's placeholders {in:x}, {out:y}, {val:z} and {unit:z} must name the capability's
// inputs and outputs. Text that does not parse as a placeholder is plain text, as when the
// template is filled.
OrMessage<Done> check_placeholders(const Node& n, const std::string& text, const Declarations& decls) {
  // Trace of "Mean {in:x} {note} {out:y}". The first brace reads kind "in" and name "x". At
  // "{note}" the next colon is the one inside "{out:y}", so the kind is "note} {out", which is not
  // a placeholder kind and is skipped. The search then resumes after that brace and finds
  // "{out:y}".
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    std::size_t colon = text.find(':', open + 1);
    // Without a colon after this brace, no later brace can have one either, so the scan stops.
    if (colon == std::string::npos) break;
    std::string kind = text.substr(open + 1, colon - open - 1);
    if (kind != "in" && kind != "out" && kind != "val" && kind != "unit") continue;
    std::size_t close = text.find('}', colon + 1);
    if (close == std::string::npos) continue;
    std::string name = text.substr(colon + 1, close - colon - 1);
    if (!is_identifier(name)) continue;
    bool input = decls.input(name) != nullptr, output = decls.has_output(name);
    // "val" and "unit" accept either an input or an output; "in" and "out" accept only their own
    // side.
    bool found = kind == "in" ? input : kind == "out" ? output : input || output;
    if (!found) return n.fail("{" + kind + ":" + name + "} names no " + (kind == "in" ? "input" : kind == "out" ? "output" : "input or output"));
  }
  return Done{};
}

// Both templates are required. Each is checked against the declared symbols before it is stored.
OrMessage<JsonValue> read_explain(const Node& n, const Declarations& decls) {
  ZU_TRY_MSG(n.object_with({"short", "standard"}));
  JsonValue out = JsonValue::object();
  for (std::string_view which : {"short", "standard"}) {
    std::string text = ZU_TRY_MSG(n.text_member(which));
    ZU_TRY_MSG(check_placeholders(ZU_TRY_MSG(n.required(which)), text, decls));
    out.append(std::string(which), str(text));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Documented questions

const std::set<std::string, std::less<>> kOutcomes = {"SOLVED", "INVALID_INPUT", "NEEDS_INPUT", "OUT_OF_SCOPE"};

// A value as it stands in a question: a number, or a text (a list written as "[1, 2]").
OrMessage<Done> check_form_value(const Node& v) {
  // Accepts a number or a non-empty text. Booleans, null, lists, objects and "" fail, which is why
  // lists are written as text.
  if (v.value().is_number()) return Done{};
  if (v.value().is_string() && !v.value().as_string().empty()) return Done{};
  return v.fail("a question's value is a number or a text");
}

// A documented question that is not answered: only its question and outcome.
OrMessage<JsonValue> read_unanswered_form(const Node& n, const std::string& outcome) {
  // Only q and outcome are allowed. An INVALID_INPUT form that also gives "inputs" fails here. The
  // outcome comes from the caller and is not read again.
  ZU_TRY_MSG(n.object_with({"q", "outcome"}));
  JsonValue out = JsonValue::object();
  out.append("q", str(ZU_TRY_MSG(n.text_member("q"))));
  out.append("outcome", str(outcome));
  return out;
}

// A checked variant of an answered question: the source names only the values it changes; the
// distribution gets every input, the unchanged ones copied from the question.
OrMessage<JsonValue> read_check(const Node& n, const std::string& q, const JsonValue& inputs) {
  ZU_TRY_MSG(n.object_with({"q", "inputs"}));
  std::string check_q = ZU_TRY_MSG(n.text_member("q"));
  // A check must ask a different question text from the one it varies.
  if (check_q == q) return n.fail("a check asks the question with another value");
  // The check starts from a copy of the question's inputs, and overrides replace values in place,
  // so the member order stays the question's.
  JsonValue full = inputs;
  bool changed = false;
  for (const auto& [symbol, value] : ZU_TRY_MSG(ZU_TRY_MSG(n.required("inputs")).entries())) {
    // Only symbols that the question itself gives can be changed, so a check cannot add an input
    // the question left out.
    JsonValue* slot = full.find_first(symbol);
    if (!slot) return value.fail("\"" + symbol + "\" is not a value of the question");
    ZU_TRY_MSG(check_form_value(value));
    // The comparison happens before the overwrite. If question x is "[1, 2]" and the check also
    // gives "[1, 2]", nothing changes and the check fails below.
    changed = changed || !(*slot == value.value());
    *slot = value.value();
  }
  if (!changed) return n.fail("a check changes one of the question's values");
  JsonValue out = JsonValue::object();
  out.append("q", str(check_q));
  out.append("inputs", std::move(full));
  return out;
}

OrMessage<JsonValue> read_form(const Node& n, const std::string& key, const Declarations& decls) {
  ZU_TRY_MSG(n.entries());
  std::string outcome = ZU_TRY_MSG(n.text_member("outcome"));
  if (!kOutcomes.contains(outcome))
    return n.fail("outcome \"" + outcome + "\" is none of SOLVED, INVALID_INPUT, NEEDS_INPUT, OUT_OF_SCOPE");
  // An unanswered outcome goes to read_unanswered_form, which allows only q and outcome.
  if (outcome != "SOLVED") return read_unanswered_form(n, outcome);

  // Only a SOLVED form may carry inputs, checks and target.
  ZU_TRY_MSG(n.object_with({"q", "outcome", "inputs", "checks", "target"}));
  std::string q = ZU_TRY_MSG(n.text_member("q"));
  Node inputs_node = ZU_TRY_MSG(n.required("inputs"));
  JsonValue inputs = JsonValue::object();
  for (const auto& [symbol, value] : ZU_TRY_MSG(inputs_node.entries())) {
    // Symbols must be declared inputs. Unlike the example, this does not require every required
    // input.
    if (!decls.input(symbol)) return value.fail("\"" + symbol + "\" is not an input of the capability");
    ZU_TRY_MSG(check_form_value(value));
    inputs.append(symbol, value.value());
  }
  // An empty inputs object fails.
  if (inputs.members().empty()) return inputs_node.fail("an answered question gives its input values");
  JsonArray checks;
  if (std::optional<Node> list = n.member("checks"))
    for (const Node& c : ZU_TRY_MSG(list->items())) checks.push_back(ZU_TRY_MSG(read_check(c, q, inputs)));

  JsonValue out = JsonValue::object();
  out.append("q", str(q));
  out.append("outcome", str(outcome));
  // The capability key, so a documented answer can be traced to the capability that gives it.
  out.append("key", str(key));
  out.append("inputs", std::move(inputs));
  out.append("checks", JsonValue::array(std::move(checks)));
  // target is optional; when given, it must be a declared output.
  if (std::optional<Node> t = n.member("target")) {
    std::string target = ZU_TRY_MSG(t->text());
    if (!decls.has_output(target)) return t->fail("\"" + target + "\" is not an output of the capability");
    out.append("target", str(target));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// One capability

struct Capability {
  std::string key;
  std::string name;
  // The key, name, topic, method and primary, then the inputs and outputs. The conditions and
  // equations are empty. After them come the assumptions, the example call and native true, then
  // the keywords, templates and questions.
  JsonValue procedure;  // the distribution's record
  JsonValue record;     // the model record's "caps" entry
  JsonValue explain;    // the model record's "explain" entry ({} while it has no templates)
  // The capability's documented questions in source order. assemble appends them to the
  // distribution's forms in topic order.
  JsonArray forms;
};

// "solve('key', a=1, xs=[1, 2], regression='c')": the worked example as a call, inputs in
// declared order; a capability without an example gives the bare call.
std::string structured_example(const std::string& key, const Declarations& decls, const JsonValue* example) {
  // The call walks the inputs in declared order, not example order. A vector is wrapped in
  // brackets, a choice in single quotes, and a number is left bare. With x a vector and penalty a
  // number, the example {penalty: "5", x: "1, 2"} gives "solve('k', x=[1, 2], penalty=5)". Without
  // an example the result is "solve('k')".
  std::string call = "solve('" + key + "'";
  for (const InputDecl& d : decls.inputs) {
    const JsonValue* v = example ? example->find_first(d.symbol) : nullptr;
    if (!v) continue;
    const std::string& text = v->items()[0].as_string();
    call += ", " + d.symbol + "=";
    call += d.type == "vector" ? "[" + text + "]" : d.type == "choice" ? "'" + text + "'" : text;
  }
  return call + ")";
}

OrMessage<Capability> read_capability(const Node& doc, const std::string& key, const std::string& topic) {
  ZU_TRY_MSG(doc.object_with({"key", "topic", "name", "method", "primary", "assumptions", "inputs", "outputs",
                              "templates", "questions", "keywords", "record", "explain", "forms"}));
  Capability cap;
  cap.key = ZU_TRY_MSG(doc.text_member("key"));
  // The key inside the file must equal the key it was filed under.
  if (cap.key != key) return doc.fail("the key \"" + cap.key + "\" differs from the file name");
  std::string own_topic = ZU_TRY_MSG(doc.text_member("topic"));
  // The file's topic must match the topic that lists its key.
  if (own_topic != topic) return doc.fail("the topic \"" + own_topic + "\" differs from the topic \"" + topic + "\" that lists it");
  cap.name = ZU_TRY_MSG(doc.text_member("name"));
  std::string method = ZU_TRY_MSG(doc.text_member("method"));
  std::string primary = ZU_TRY_MSG(doc.text_member("primary"));
  std::vector<std::string> assumptions = ZU_TRY_MSG(doc.text_list_member("assumptions"));

  Declarations decls;
  // Inputs are read before outputs, and both before the primary output, record, explain and forms
  // checks, because those checks look symbols up in decls.
  JsonValue inputs = ZU_TRY_MSG(read_inputs(doc, decls));
  Outputs outputs = ZU_TRY_MSG(read_outputs(doc, decls));
  // The primary must be a declared output.
  if (!decls.has_output(primary)) return doc.fail("the primary output \"" + primary + "\" is not an output");

  cap.record = JsonValue::object();
  // Without a "record" member, the entry holds only name and kind, and it has no example for
  // structured_example.
  if (std::optional<Node> r = doc.member("record")) {
    cap.record = ZU_TRY_MSG(read_record(*r, cap.name, decls, outputs.record));
  } else {
    cap.record.append("name", str(cap.name));
    cap.record.append("kind", str(std::string(kCapKind)));
  }
  cap.explain = JsonValue::object();
  // Stays {} when the file has no explain templates.
  if (std::optional<Node> e = doc.member("explain")) cap.explain = ZU_TRY_MSG(read_explain(*e, decls));
  if (std::optional<Node> list = doc.member("forms"))
    for (const Node& f : ZU_TRY_MSG(list->items())) cap.forms.push_back(ZU_TRY_MSG(read_form(f, key, decls)));

  std::vector<std::string> templates = ZU_TRY_MSG(doc.text_list_member("templates"));
  std::vector<std::string> questions = ZU_TRY_MSG(doc.text_list_member("questions"));
  std::vector<std::string> keywords = ZU_TRY_MSG(doc.text_list_member("keywords"));
  cap.procedure = obj({{"key", str(key)},
                       {"name", str(cap.name)},
                       {"topic", str(topic)},
                       {"method", str(method)},
                       {"primary", str(primary)},
                       {"inputs", inputs},
                       {"outputs", outputs.distribution},
                       {"conditions", JsonValue::array()},
                       {"equations", JsonValue::array()},
                       {"assumptions", str_list(assumptions)},
                       {"structured_example", str(structured_example(key, decls, cap.record.find_first("example")))},
                       {"native", JsonValue::boolean(true)},
                       {"keywords", str_list(keywords)},
                       {"templates", str_list(templates)},
                       {"questions", str_list(questions)}});
  return cap;
}

// ---------------------------------------------------------------------------------------------
// The model and the catalogue

struct Topic {
  std::string name;
  std::vector<std::string> keys;
};

OrMessage<std::vector<Topic>> read_topics(const Node& model) {
  Node list = ZU_TRY_MSG(model.required("topics"));
  std::vector<Topic> topics;
  // Shared across all topics, so a key listed under two topics fails as a repeat.
  std::set<std::string> seen;
  for (const Node& t : ZU_TRY_MSG(list.items())) {
    ZU_TRY_MSG(t.object_with({"name", "caps"}));
    Topic topic{ZU_TRY_MSG(t.text_member("name")), ZU_TRY_MSG(t.text_list_member("caps"))};
    // An empty topic fails, and so does an empty topic list below.
    if (topic.keys.empty()) return t.fail("a topic lists at least one capability");
    for (const std::string& k : topic.keys)
      if (!seen.insert(k).second) return t.fail("the capability \"" + k + "\" is listed twice");
    topics.push_back(std::move(topic));
  }
  if (topics.empty()) return list.fail("the model has at least one topic");
  return topics;
}

// The other models of the catalogue, each in the catalogue's form: id, display, field, summary,
// version and topics of [id, title, kind] triples.
OrMessage<JsonArray> read_others(const Node& others) {
  JsonArray out;
  // Seeded with "time_series", so another model that uses that id fails as a repeat.
  std::set<std::string> ids{"time_series"};
  for (const Node& m : ZU_TRY_MSG(others.items())) {
    ZU_TRY_MSG(m.object_with({"id", "display", "field", "summary", "version", "topics"}));
    // These members must be texts. They are only checked here, because the whole source object is
    // copied below.
    for (std::string_view k : {"display", "field", "summary", "version"}) ZU_TRY_MSG(m.text_member(k));
    std::string id = ZU_TRY_MSG(m.text_member("id"));
    if (!ids.insert(id).second) return m.fail("the model id \"" + id + "\" is used twice");
    Node topics = ZU_TRY_MSG(m.required("topics"));
    for (const Node& t : ZU_TRY_MSG(topics.items())) {
      ZU_TRY_MSG(t.object_with({"name", "caps"}));
      ZU_TRY_MSG(t.text_member("name"));
      for (const Node& triple : ZU_TRY_MSG(ZU_TRY_MSG(t.required("caps")).items())) {
        const JsonValue& v = triple.value();
        // Each capability must be a list of exactly three texts.
        if (!v.is_array() || v.items().size() != 3 ||
            !std::all_of(v.items().begin(), v.items().end(), [](const JsonValue& e) { return e.is_string(); }))
          return triple.fail("a capability is [id, title, kind]");
      }
    }
    out.push_back(m.value());
  }
  return out;
}

// Builds the topic list that the model record and the catalogue share, in topic and key order.
JsonValue catalogue_topics(const std::vector<Topic>& topics, const std::map<std::string, Capability>& caps) {
  JsonArray out;
  for (const Topic& t : topics) {
    JsonArray triples;
    for (const std::string& k : t.keys)
      triples.push_back(JsonValue::array({str(k), str(caps.at(k).name), str(std::string(kCapKind))}));
    out.push_back(obj({{"name", str(t.name)}, {"caps", JsonValue::array(std::move(triples))}}));
  }
  return JsonValue::array(std::move(out));
}

}  // namespace

OrMessage<Documents> assemble(const Sources& sources) {
  // The node is labelled with the file name, so faults read "model.json: <path>: ...".
  Node model(sources.model, kModelFile);
  ZU_TRY_MSG(model.object_with({"id", "dist", "display", "version", "field", "summary", "topics", "kinds",
                                "relations", "labels", "skipped", "terms", "forms"}));
  std::string id = ZU_TRY_MSG(model.text_member("id"));
  std::string dist = ZU_TRY_MSG(model.text_member("dist"));
  std::string display = ZU_TRY_MSG(model.text_member("display"));
  std::string version = ZU_TRY_MSG(model.text_member("version"));
  std::string field = ZU_TRY_MSG(model.text_member("field"));
  std::string summary = ZU_TRY_MSG(model.text_member("summary"));
  std::vector<Topic> topics = ZU_TRY_MSG(read_topics(model));

  // Copied into the distribution as they stand; the engine reads their shapes.
  auto shaped = [&](std::string_view key, bool object) -> OrMessage<JsonValue> {
    Node n = ZU_TRY_MSG(model.required(key));
    // object true demands an object and false demands a list: kinds, labels and terms are objects,
    // while relations and skipped are lists.
    if (object ? !n.value().is_object() : !n.value().is_array())
      return n.fail(object ? "expected an object" : "expected a list");
    return n.value();
  };
  JsonValue kinds = ZU_TRY_MSG(shaped("kinds", true));
  JsonValue relations = ZU_TRY_MSG(shaped("relations", false));
  JsonValue labels = ZU_TRY_MSG(shaped("labels", true));
  JsonValue skipped = ZU_TRY_MSG(shaped("skipped", false));
  JsonValue terms = ZU_TRY_MSG(shaped("terms", true));

  // Keyed by capability key. The map's own order is by key, so the output loops below walk topics
  // instead.
  std::map<std::string, Capability> caps;
  for (const Topic& t : topics)
    for (const std::string& key : t.keys) {
      auto src = sources.caps.find(key);
      // Each listed key needs a capability file.
      if (src == sources.caps.end()) return Failure{kModelFile + ": the capability \"" + key + "\" has no file " + cap_file(key)};
      // read_capability is given the listing topic's name, which the file's own topic must match.
      caps.emplace(key, ZU_TRY_MSG(read_capability(Node(src->second, cap_file(key)), key, t.name)));
    }
  // The reverse check is that each file is listed. With read_topics ruling out repeats, listed
  // keys and files match one to one.
  for (const auto& [key, doc] : sources.caps)
    if (!caps.contains(key)) return Failure{cap_file(key) + ": no topic of " + kModelFile + " lists \"" + key + "\""};

  JsonArray procedures, forms;
  JsonValue record_caps = JsonValue::object(), explain = JsonValue::object();
  // The procedures, record caps, explain entries and forms follow topic order and then key order
  // within each topic.
  for (const Topic& t : topics)
    for (const std::string& key : t.keys) {
      const Capability& c = caps.at(key);
      procedures.push_back(c.procedure);
      record_caps.append(key, c.record);
      explain.append(key, c.explain);
      forms.insert(forms.end(), c.forms.begin(), c.forms.end());
    }
  // Questions about the model as a whole, none of them answered by a capability.
  if (std::optional<Node> list = model.member("forms"))
    for (const Node& f : ZU_TRY_MSG(list->items())) {
      ZU_TRY_MSG(f.entries());
      std::string outcome = ZU_TRY_MSG(f.text_member("outcome"));
      // A SOLVED form at model level fails, since answered questions need a capability's
      // declarations.
      if (outcome == "SOLVED") return f.fail("an answered question belongs in its capability's file");
      // SOLVED is left out of this message because it was rejected just above.
      if (!kOutcomes.contains(outcome)) return f.fail("outcome \"" + outcome + "\" is none of INVALID_INPUT, NEEDS_INPUT, OUT_OF_SCOPE");
      forms.push_back(ZU_TRY_MSG(read_unanswered_form(f, outcome)));
    }

  // The distribution's members in written order; kinds, relations, labels, terms and skipped are
  // copied as the model source gives them.
  JsonValue distribution = obj({{"distribution", str(dist)},
                                {"model", str(id)},
                                {"version", str(version)},
                                {"kinds", kinds},
                                {"relations", relations},
                                {"procedures", JsonValue::array(std::move(procedures))},
                                {"labels", labels},
                                {"terms", terms},
                                {"forms", JsonValue::array(std::move(forms))},
                                {"skipped", skipped}});
  JsonValue topic_list = catalogue_topics(topics, caps);
  JsonValue record = obj({{"id", str(id)},
                          {"dist", str(dist)},
                          {"display", str(display)},
                          {"version", str(version)},
                          {"field", str(field)},
                          {"summary", str(summary)},
                          {"topics", topic_list},
                          {"caps", record_caps},
                          {"explain", explain}});
  // The catalogue lists this model first, then the other models in their source order.
  JsonArray catalogue{obj({{"id", str(id)},
                           {"display", str(display)},
                           {"field", str(field)},
                           {"summary", str(summary)},
                           {"version", str(version)},
                           {"topics", topic_list}})};
  for (JsonValue& other : ZU_TRY_MSG(read_others(Node(sources.others, kOthersFile)))) catalogue.push_back(std::move(other));

  // The three documents are returned in the order distribution, model record, catalogue, matching
  // the Documents fields.
  return Documents{zu::json_write(distribution), zu::json_write(record), zu::json_write(JsonValue::array(std::move(catalogue)))};
}

}  // namespace content_gen
