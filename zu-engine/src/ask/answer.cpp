// Building the question reader's answer records.
#include "ask/answer.h"

#include <algorithm>
#include <optional>

#include "ask/arg_values.h"
#include "engine/pack.h"
#include "engine/solve.h"
#include "runtime/messages.h"

namespace zu {

namespace {

// Puts `sep` only between items, so an empty span gives "" and {"a", "b"} with ", " gives "a, b".
std::string join(std::span<const std::string> items, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += sep;
    out += items[i];
  }
  return out;
}

// An absent text becomes JSON null, not an empty string.
JsonValue optional_string(const std::optional<std::string>& s) {
  return s ? JsonValue::string(*s) : JsonValue::null();
}

// Why a reading was not computed: what it needs, how many values found no input, its doubts.
std::string incomplete_pieces(const CandidateReading& r) {
  std::vector<std::string> pieces;
  // The pieces keep this order (what is needed, then the count of values with no input, then each
  // doubt), and each part is left out when it has nothing to say.
  if (!r.needs.empty()) pieces.push_back(msg(Msg::AskPieceNeeds, join(r.needs, ", ")));
  if (r.unread > 0) pieces.push_back(msg(Msg::AskPieceUnplaced, std::to_string(r.unread)));
  pieces.insert(pieces.end(), r.doubts.begin(), r.doubts.end());
  return join(pieces, "; ");
}

}  // namespace

// Replacing in place keeps the object's member order; only a key not found is appended at the end.
void set_member(JsonValue& object, std::string_view key, JsonValue value) {
  if (JsonValue* existing = object.member(key)) {
    *existing = std::move(value);
    return;
  }
  object.append(std::string(key), std::move(value));
}

void remove_member(JsonValue& object, std::string_view key) {
  JsonObject& members = object.members();
  // Erases every member with this key, not just the first one; a key that is absent leaves the
  // object unchanged.
  std::erase_if(members, [&](const JsonMember& m) { return m.key == key; });
}

JsonValue make_outcome(std::string_view outcome, std::string message) {
  JsonValue out = JsonValue::object();
  out.append("outcome", JsonValue::string(std::string(outcome)));
  out.append("capability", JsonValue::null());
  out.append("inputs", JsonValue::object());
  out.append("target", JsonValue::null());
  out.append("message", JsonValue::string(std::move(message)));
  return out;
}

// Relations are searched before procedures, so a key found in both is reported as a "formula". A
// key found in neither gives two empty texts.
std::pair<std::string, std::string> lookup_capability(const ModelPack& pack,
                                                      std::string_view key) {
  for (const Relation& r : pack.relations) {
    if (r.key == key) return {r.name, "formula"};
  }
  if (const Procedure* p = find_procedure(pack.procedures, key)) return {p->name, "procedure"};
  return {};
}

JsonValue alternatives_list(const ModelPack& pack, std::span<const std::string> keys) {
  JsonValue list = JsonValue::array();
  for (const std::string& key : keys) {
    JsonValue alt = JsonValue::object();
    alt.append("capability", JsonValue::string(key));
    // A key with no capability still gets an entry, with an empty name.
    alt.append("name", JsonValue::string(lookup_capability(pack, key).first));
    list.push(std::move(alt));
  }
  return list;
}

JsonValue build_answer(const ModelPack& pack, const CandidateReading& r, std::string_view label,
                       JsonValue alternatives) {
  const auto [name, kind] = lookup_capability(pack, r.key);
  // Only a formula takes a target in the request. A procedure's request has a null target, though
  // the answer's own "target" still shows what the reading found.
  const bool formula = kind == "formula";

  JsonValue inputs = JsonValue::object();
  for (const EngineArg& a : r.inputs) set_member(inputs, a.name, arg_value_to_json(a.value));
  JsonValue request = JsonValue::object();
  request.append("key", JsonValue::string(r.key));
  // This copies `inputs`; the copy must be made here, before `inputs` is moved into `out` below.
  request.append("inputs", inputs);
  request.append("target", formula ? optional_string(r.target) : JsonValue::null());

  JsonValue out = JsonValue::object();
  out.append("capability", JsonValue::string(r.key));
  out.append("name", JsonValue::string(name));
  out.append("kind", JsonValue::string(kind));
  out.append("inputs", std::move(inputs));
  out.append("target", optional_string(r.target));
  out.append("request", std::move(request));
  out.append("reading", JsonValue::string(std::string(label)));
  // A null or empty `alternatives` adds no member at all.
  if (alternatives.is_array() && !alternatives.items().empty()) {
    out.append("alternatives", std::move(alternatives));
  }

  // An incomplete reading returns here without any engine call, so its answer has no "answer"
  // member.
  if (!r.complete()) {
    out.append("outcome", JsonValue::string("NEEDS_INPUT"));
    JsonValue needs = JsonValue::array();
    for (const std::string& n : r.needs) needs.push(JsonValue::string(n));
    out.append("needs", std::move(needs));
    out.append("message", JsonValue::string(msg(Msg::AskNotComplete, name, incomplete_pieces(r))));
    return out;
  }

  std::optional<std::string_view> target;
  if (formula && r.target) target = *r.target;
  const SolveOutcome solved = engine_solve(pack, r.key, r.inputs, target);
  // Any outcome other than "SOLVED" passes the engine's own message through unchanged.
  const bool ok = solved.outcome == "SOLVED";
  out.append("outcome", JsonValue::string(solved.outcome));
  out.append("message", JsonValue::string(ok ? msg(Msg::AskSolved, name) : solved.message));
  out.append("answer", solve_response(solved));
  return out;
}

}  // namespace zu
