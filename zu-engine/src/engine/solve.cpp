// The solve entry and its JSON exchange: finding the capability, reading a request and writing
// a response.
#include "engine/solve.h"

#include <cmath>
#include <cstdint>

#include "engine/formula_path.h"
#include "engine/pack.h"
#include "engine/solved_cache.h"
#include "runtime/budget.h"
#include "runtime/messages.h"

namespace zu {

namespace {

// One argument per member, in member order: a name given twice is two arguments, and binding
// them decides what the repetition means.
std::vector<EngineArg> args_of_object(const JsonObject& members) {
  std::vector<EngineArg> args;
  args.reserve(members.size());
  for (const JsonMember& m : members) args.push_back(EngineArg{m.key, json_to_arg_value(m.value)});
  return args;
}

// One argument per element: [name, value]; a name that is not a string is the empty name, and
// an element that is not a list of at least two items has the value null.
std::vector<EngineArg> args_of_pairs(const JsonArray& items) {
  std::vector<EngineArg> args;
  args.reserve(items.size());
  for (const JsonValue& item : items) {
    EngineArg arg{std::string(), json_to_arg_value(JsonValue::null())};
    if (item.is_array()) {
      const JsonArray& pair = item.items();
      if (!pair.empty() && pair[0].is_string()) arg.name = pair[0].as_string();
      if (pair.size() >= 2) arg.value = json_to_arg_value(pair[1]);
    }
    args.push_back(std::move(arg));
  }
  return args;
}

JsonValue optional_number(std::optional<double> v) {
  return v && std::isfinite(*v) ? JsonValue::number(*v) : JsonValue::null();
}

}  // namespace

SolveOutcome engine_solve(const ModelPack& pack, std::string_view key,
                          std::span<const EngineArg> args, std::optional<std::string_view> target) {
  // A procedure has nothing to solve for: the target is read only by the formula path.
  if (find_procedure(pack.procedures, key)) return run_procedure(pack, key, args);
  for (const Relation& relation : pack.relations) {
    if (relation.key == key) return run_formula(pack, relation, args, target);
  }
  return outcome_with_message(OutcomeCode::InvalidInput, msg(Msg::EngineUnknownCapability, key));
}

SolveRequest read_solve_request(const JsonValue& request) {
  SolveRequest out;
  if (const JsonValue* key = request.member("key"); key && key->is_string())
    out.key = key->as_string();
  if (const JsonValue* inputs = request.member("inputs")) {
    if (inputs->is_object()) out.args = args_of_object(inputs->members());
    if (inputs->is_array()) out.args = args_of_pairs(inputs->items());
  }
  if (const JsonValue* target = request.member("target"); target && target->is_string())
    out.target = target->as_string();
  return out;
}

namespace {

// The members of a response in their fixed order, each handed to `put(key, value)`, except the
// "values" list, handed to `put_values(o.values)`: a writer of the text writes its long lists in
// place rather than copying them into a tree.
template <typename Put, typename PutValues>
void response_members(const SolveOutcome& o, Put put, PutValues put_values) {
  put("outcome", JsonValue::string(o.outcome));
  put("message", JsonValue::string(o.message));
  put("value", optional_number(o.value));
  put("unit", o.unit ? JsonValue::string(*o.unit) : JsonValue::null());
  if (o.solved_for) put("solved_for", JsonValue::string(*o.solved_for));
  if (!o.si.empty()) {
    JsonValue si = JsonValue::array();
    for (const SiEntry& e : o.si)
      si.push(JsonValue::array({JsonValue::string(e.name), optional_number(e.value)}));
    put("si", std::move(si));
  }
  if (!o.values.empty()) put_values(o.values);
  if (o.target) put("target", JsonValue::string(*o.target));
  if (!o.phrase.empty()) put("phrase", JsonValue::string(o.phrase));
  if (!o.assumptions.empty()) {
    JsonValue list = JsonValue::array();
    for (const std::string& a : o.assumptions) list.push(JsonValue::string(a));
    put("assumptions", std::move(list));
  }
  if (!o.name.empty()) put("name", JsonValue::string(o.name));
  if (!o.equation.empty()) put("equation", JsonValue::string(o.equation));
}

// json_write(solve_response(o)), written straight from the outcome.
std::string solve_response_text(const SolveOutcome& o) {
  std::string out = "{";
  const auto key = [&out](std::string_view k) {
    if (out.size() > 1) out += ',';
    json_write_string_to(out, k);
    out += ':';
  };
  response_members(
      o,
      [&](std::string_view k, const JsonValue& v) {
        key(k);
        json_write_to(out, v);
      },
      [&](const std::vector<OutcomeValue>& values) {
        key("values");
        out += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
          if (i > 0) out += ',';
          out += '[';
          json_write_string_to(out, values[i].name);
          out += ',';
          json_write_to(out, values[i].value);
          out += ',';
          json_write_string_to(out, values[i].unit);
          out += ']';
        }
        out += ']';
      });
  out += '}';
  return out;
}

}  // namespace

JsonValue solve_response(const SolveOutcome& o) {
  JsonValue r = JsonValue::object();
  response_members(
      o, [&r](std::string_view k, JsonValue v) { r.append(std::string(k), std::move(v)); },
      [&r](const std::vector<OutcomeValue>& values) {
        JsonValue& list = r.append("values", JsonValue::array());
        for (const OutcomeValue& v : values)
          list.push(JsonValue::array(
              {JsonValue::string(v.name), v.value, JsonValue::string(v.unit)}));
      });
  return r;
}

std::string solve_json(const ModelPack& pack, std::string_view request) {
  JsonParseResult parsed = json_parse(request);
  if (!parsed) {
    JsonValue r = JsonValue::object();
    r.append("outcome", JsonValue::string(std::string(
                            outcome_code_text(OutcomeCode::UnrecognizedFormat))));
    r.append("message", JsonValue::string(msg(Msg::SolveNotJson, parsed.error().message())));
    return json_write(r);
  }
  const SolveRequest req = read_solve_request(parsed.value());

  const std::uint64_t steps_before = work_budget().steps;
  SolveOutcome outcome = engine_solve(pack, req.key, req.args, req.target);
  const std::uint64_t steps = work_budget().steps - steps_before;

  // The response is written before the outcome moves into the record, so its long lists are
  // neither copied for the record nor into a response tree.
  std::string response = solve_response_text(outcome);
  std::optional<SolvedRecord>& cache = solved_cache();
  if (outcome.outcome == outcome_code_text(OutcomeCode::Solved)) {
    cache = SolvedRecord{std::string(), std::move(outcome), steps, std::move(parsed).value()};
  } else {
    cache.reset();
  }
  return response;
}

std::string response_outcome(std::string_view response) {
  const JsonParseResult parsed = json_parse(response);
  if (parsed) {
    if (const JsonValue* code = parsed.value().member("outcome"); code && code->is_string())
      return code->as_string();
  }
  return std::string(outcome_code_text(OutcomeCode::InternalError));
}

}  // namespace zu
