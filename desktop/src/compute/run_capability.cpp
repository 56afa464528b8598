// One computation: the request written from the form, the engine's JSON entry timed, and the
// response read into the result view with its explanation.
#include "compute/run_capability.h"

#include <chrono>
#include <cmath>

#include "data/builtin_models.h"
#include "data/input_form.h"
#include "engine/explain.h"
#include "engine/float_literal.h"
#include "engine/solve.h"
#include "lib/model.h"
#include "runtime/repr.h"
#include "text/bytes.h"
#include "text/unicode.h"

namespace kestov {

namespace {

using zu::JsonValue;

// Only '0' to '9' count; no locale is consulted.
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool all_of_chars(std::string_view s, std::string_view allowed) {
  // This is true for an empty `s` as well, so callers check for emptiness first.
  return s.find_first_not_of(allowed) == std::string_view::npos;
}

// This is the {"value", "unit"} pair that both the inputs and the outputs of the explanation
// context use.
JsonValue entry(JsonValue value, std::string unit) {
  JsonValue e = JsonValue::object();
  e.append("value", std::move(value));
  e.append("unit", JsonValue::string(std::move(unit)));
  return e;
}

// One computed output as the response gives it.
struct OutputEntry {
  std::string name;
  JsonValue value;
  std::string unit;
};

const std::string* string_member(const JsonValue& doc, std::string_view key) {
  const JsonValue* m = doc.member(key);
  // Null when the member is missing or is not a string, so callers need not check the type
  // themselves.
  return m && m->is_string() ? &m->as_string() : nullptr;
}

std::string string_or_empty(const JsonValue& doc, std::string_view key) {
  const std::string* s = string_member(doc, key);
  return s ? *s : std::string();
}

// The outputs of a solved response: its "values" list, else its primary "value" alone.
std::vector<OutputEntry> output_entries(const JsonValue& doc, const CapabilityForm& form) {
  std::vector<OutputEntry> entries;
  const JsonValue* values = doc.member("values");
  // An empty "values" list falls through to the single "value", as if "values" were absent.
  if (values && values->is_array() && !values->items().empty()) {
    for (const JsonValue& el : values->items()) {
      OutputEntry e;
      // Each element is expected as [name, value, unit]. An element that is not a list, or is too
      // short, still gives an entry with the missing parts left empty, so every element keeps its
      // place.
      if (el.is_array()) {
        const zu::JsonArray& items = el.items();
        if (!items.empty() && items[0].is_string()) e.name = items[0].as_string();
        if (items.size() >= 2) e.value = items[1];
        if (items.size() >= 3 && items[2].is_string()) e.unit = items[2].as_string();
      }
      entries.push_back(std::move(e));
    }
    return entries;
  }
  const JsonValue* value = doc.member("value");
  // A missing or null "value" gives no outputs at all.
  if (value && !value->is_null()) {
    OutputEntry e;
    if (const std::string* target = string_member(doc, "target")) {
      e.name = *target;
    } else {
      // Without a string "target" in the response, the name falls back to the form's target, then
      // to "value". For example, a form targeting "v" names its output "v".
      e.name = form.target ? *form.target : "value";
    }
    e.value = *value;
    e.unit = string_or_empty(doc, "unit");
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string label_of(std::string_view name, const CapabilityForm& form, const CapData* cap) {
  // The form's own label for the input of that name comes first, then the capability's meaning for
  // an output with that symbol. A name found in neither gets an empty label.
  for (const InputRow& row : form.rows)
    if (row.name == name) return row.label;
  if (cap) {
    for (const Output& out : cap->outputs)
      if (out.symbol == name) return out.meaning;
  }
  return {};
}

OutputRow output_row(const OutputEntry& e, const CapabilityForm& form, const CapData* cap) {
  OutputRow row;
  row.name = e.name;
  row.label = label_of(e.name, form, cap);
  // The shown text: null is "none", a boolean is its word, and any other value uses value_text
  // when it gives one, else compact JSON.
  if (e.value.is_null()) {
    row.text = "none";
  } else if (e.value.is_bool()) {
    row.text = e.value.as_bool() ? "true" : "false";
  } else if (std::optional<std::string> t = zu::value_text(e.value)) {
    row.text = std::move(*t);
  } else {
    row.text = zu::json_write(e.value);
  }
  // The full text is built apart from the shown text. A number uses its number text and a string
  // its own characters, so copying gets every digit.
  if (e.value.is_string()) {
    row.full_text = e.value.as_string();
  } else if (e.value.is_number()) {
    row.full_text = e.value.number_text();
  } else {
    row.full_text = zu::json_write(e.value);
  }
  // A unit of "1" marks a dimensionless output and is shown as no unit.
  row.unit = e.unit == "1" ? std::string() : e.unit;
  return row;
}

std::optional<std::string> explanation(const Explain& explain,
                                       const std::vector<OutputEntry>& entries,
                                       JsonValue context_inputs) {
  JsonValue outputs = JsonValue::object();
  for (const OutputEntry& e : entries) outputs.append(e.name, entry(e.value, e.unit));
  zu::ExplanationContext context = JsonValue::object();
  context.append("inputs", std::move(context_inputs));
  context.append("outputs", std::move(outputs));
  // The short template is tried before the standard one. An absent or empty template is skipped,
  // and one that fails to render gives way to the next.
  for (const std::optional<std::string>* tmpl : {&explain.short_text, &explain.standard}) {
    if (!*tmpl || (*tmpl)->empty()) continue;
    if (std::optional<std::string> text = zu::render_explanation(**tmpl, context)) return text;
  }
  // When neither template renders, the result has no explanation.
  return std::nullopt;
}

}  // namespace

JsonValue typed_input_value(std::string_view text, std::string_view input_type) {
  if (input_type == "boolean") {
    // Case is ignored, so "TRUE" is also a boolean. Any other text of a boolean input goes through
    // the number and text checks below.
    if (zu::equals_ignoring_ascii_case(text, "true")) return JsonValue::boolean(true);
    if (zu::equals_ignoring_ascii_case(text, "false")) return JsonValue::boolean(false);
  }
  const bool signed_text = !text.empty() && (text[0] == '+' || text[0] == '-');
  // `rest` is the text after one leading sign, if there is one.
  const std::string_view rest = text.substr(signed_text ? 1 : 0);
  // An integer keeps every digit: +007 is 7, -00 is -0.
  if (!rest.empty() && all_of_chars(rest, "0123456789")) {
    // Leading zeros are dropped, but at least one digit stays. For "007", find_first_not_of gives
    // 2, leaving "7". For "00" it gives npos, which is clamped to size − 1 = 1, leaving "0".
    std::string_view digits = rest.substr(std::min(rest.find_first_not_of('0'), rest.size() - 1));
    // The sign is read from the whole text: a minus is kept and a plus is dropped.
    std::string number = text[0] == '-' ? "-" : "";
    number += digits;
    return JsonValue::number_text(std::move(number));
  }
  // A decimal number: the character set keeps out what the float reader would also accept
  // (inf, nan, underscores, white space).
  if (!rest.empty() && all_of_chars(rest, "0123456789+-.eE") &&
      (is_ascii_digit(rest[0]) || rest[0] == '.')) {
    // The whole text, sign included, goes to the float reader. A text the reader rejects, or one
    // whose value is not finite, falls through and stays a string.
    const std::optional<double> d = zu::parse_py_float(text);
    // The number is written back in float_repr form, so the explanation shows the reader's value
    // rather than the typed characters.
    if (d && std::isfinite(*d)) return JsonValue::number_text(zu::float_repr(*d));
  }
  // Anything that is neither a boolean, an integer nor a finite decimal stays as the text itself.
  return JsonValue::string(std::string(text));
}

PreparedRequest prepare_request(const CapabilityForm& form) {
  JsonValue inputs = JsonValue::object();
  JsonValue context_inputs = JsonValue::object();
  for (const InputRow& row : form.rows) {
    // The target row is never sent, even when it has been filled in.
    if (form.target && row.name == *form.target) continue;
    const std::string_view value = zu::strip_white_space(row.value);
    // A blank row is left out of both the request and the explanation inputs.
    if (value.empty()) continue;
    std::string text(value);
    std::string unit_sent;
    // A unit is appended only when the row has a dimension (its kind unit is neither empty nor
    // "1") and a non-blank unit text. For example, value "3" with unit "m" is sent as "3 m".
    if (!row.kind_unit.empty() && row.kind_unit != "1") {
      const std::string_view unit = zu::strip_white_space(row.unit);
      if (!unit.empty()) {
        text += ' ';
        text += unit;
        // The explanation records a unit only when one was actually sent; otherwise its unit is
        // empty.
        unit_sent = std::string(unit);
      }
    }
    inputs.append(row.name, JsonValue::string(std::move(text)));
    // The explanation gets the typed value of the trimmed text, without its unit.
    context_inputs.append(row.name,
                          entry(typed_input_value(value, row.input_type), std::move(unit_sent)));
  }
  JsonValue request = JsonValue::object();
  request.append("key", JsonValue::string(form.capability_id));
  request.append("inputs", std::move(inputs));
  // A form without a target sends JSON null as the target.
  request.append("target", form.target ? JsonValue::string(*form.target) : JsonValue::null());
  // The written request text is both what the engine receives and what the figures request is
  // later built from.
  return {zu::json_write(request), std::move(context_inputs)};
}

ResultView read_response(std::string_view response, const CapabilityForm& form,
                         const CapData* cap, const Explain* explain,
                         JsonValue context_inputs) {
  zu::JsonParseResult parsed = zu::json_parse_compact(response);
  // A response that does not parse is read as null. Null has no "outcome", so the result becomes
  // INTERNAL_ERROR with an empty message.
  const JsonValue doc = parsed ? std::move(parsed).value() : JsonValue::null();

  ResultView view;
  const std::string* outcome = string_member(doc, "outcome");
  view.outcome = outcome ? *outcome : "INTERNAL_ERROR";
  view.message = string_or_empty(doc, "message");
  view.solved = view.outcome == "SOLVED";
  // Only the exact outcome "SOLVED" goes on. Any other outcome returns with just its outcome and
  // message.
  if (!view.solved) return view;

  const std::vector<OutputEntry> entries = output_entries(doc, form);
  for (const OutputEntry& e : entries) view.rows.push_back(output_row(e, form, cap));

  const std::string name = string_or_empty(doc, "name");
  const std::string equation = string_or_empty(doc, "equation");
  // The name stands alone when the equation is empty or equal to the name. Otherwise the line is
  // "name: equation": name "Ohm" with equation "V = I R" gives "Ohm: V = I R".
  view.procedure_line = equation.empty() || equation == name ? name : name + ": " + equation;

  if (const JsonValue* assumptions = doc.member("assumptions");
      assumptions && assumptions->is_array()) {
    // Assumptions that are not strings are skipped.
    for (const JsonValue& a : assumptions->items())
      if (a.is_string()) view.assumptions.push_back(a.as_string());
  }

  // Without an explain record, there is no explanation. The explanation inputs are moved into the
  // context because they are not used again.
  if (explain) view.explanation = explanation(*explain, entries, std::move(context_inputs));
  return view;
}

ComputeResult run_capability(const BuiltinModel& model, const CapabilityForm& form) {
  // Building the pack on first use is not part of the computation's time.
  const zu::ModelPack& pack = model.pack();
  PreparedRequest request = prepare_request(form);

  // Only solve_json is timed. Preparing the request and reading the response fall outside the
  // measured span.
  const auto start = std::chrono::steady_clock::now();
  const std::string response = zu::solve_json(pack, request.text);
  const auto end = std::chrono::steady_clock::now();

  const CapData* cap = nullptr;
  const Explain* explain = nullptr;
  // Capability and explanation records are looked up only for the model whose id equals
  // ts::kModelId. Any other model gets output labels from the form alone and no explanation.
  if (model.id == ts::kModelId) {
    if (const ModelRecord* record = model_record_of(model.id)) {
      cap = find_cap(*record, form.capability_id);
      explain = find_explain(*record, form.capability_id);
    }
  }
  ComputeResult result;
  result.view = read_response(response, form, cap, explain, std::move(request.context_inputs));
  result.view.elapsed_ms =
      end < start ? 0.0 : std::chrono::duration<double, std::milli>(end - start).count();
  // The request text is kept for the figures entry, which compute_job asks next on this same
  // thread.
  result.request_text = std::move(request.text);
  return result;
}

}  // namespace kestov
