// Checked access to the JSON values of the content sources.
#include "source_node.h"

#include <algorithm>

namespace content_gen {

using zu::Failure;
using zu::JsonValue;
using zu::OrMessage;

// Prefixes the fault with where(), for example "caps/fc.json: inputs[0].min: expected a number".
Failure Node::fail(std::string_view what) const { return Failure{where() + ": " + std::string(what)}; }

// A top-level key stands alone ("record"), while a nested key is joined with a dot ("record.eq").
Node Node::at(std::string_view key, const JsonValue& member) const {
  return Node(member, file_, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

// The index is appended in brackets with no dot. i must be below the number of items, which is not
// checked here.
Node Node::at(std::size_t i) const {
  return Node(value_->items()[i], file_, path_ + "[" + std::to_string(i) + "]");
}

// Each key is compared with those already kept. The first repeat fails, reported at this object's
// path.
OrMessage<std::vector<std::pair<std::string, Node>>> Node::entries() const {
  if (!value_->is_object()) return fail("expected an object");
  std::vector<std::pair<std::string, Node>> out;
  for (const zu::JsonMember& m : value_->members()) {
    for (const auto& [key, node] : out)
      if (key == m.key) return fail("key \"" + key + "\" written twice");
    out.emplace_back(m.key, at(m.key, m.value));
  }
  return out;
}

// An unknown key is reported at the object's own path, not the member's: "caps/fc.json: unknown
// key "colour"".
OrMessage<Done> Node::object_with(std::initializer_list<std::string_view> known) const {
  for (const auto& [key, node] : ZU_TRY_MSG(entries()))
    if (std::find(known.begin(), known.end(), key) == known.end()) return fail("unknown key \"" + key + "\"");
  return Done{};
}

// Takes the first match. Repeats can only slip through here if entries or object_with was skipped.
std::optional<Node> Node::member(std::string_view key) const {
  const JsonValue* v = value_->find_first(key);
  if (!v) return std::nullopt;
  return at(key, *v);
}

OrMessage<Node> Node::required(std::string_view key) const {
  std::optional<Node> m = member(key);
  if (!m) return fail("missing key \"" + std::string(key) + "\"");
  return *m;
}

OrMessage<std::string> Node::text() const {
  if (!value_->is_string()) return fail("expected a string");
  // An empty string fails, as the test case "name: must not be empty" shows.
  if (value_->as_string().empty()) return fail("must not be empty");
  return value_->as_string();
}

OrMessage<std::vector<Node>> Node::items() const {
  if (!value_->is_array()) return fail("expected a list");
  std::vector<Node> out;
  for (std::size_t i = 0; i < value_->items().size(); ++i) out.push_back(at(i));
  return out;
}

OrMessage<bool> Node::boolean() const {
  if (!value_->is_bool()) return fail("expected true or false");
  return value_->as_bool();
}

OrMessage<std::string> Node::text_member(std::string_view key) const {
  Node m = ZU_TRY_MSG(required(key));
  return m.text();
}

// Absent gives an empty list. A present member must be a list whose items are all non-empty
// strings, and the first bad item fails at its own path.
OrMessage<std::vector<std::string>> Node::text_list_member(std::string_view key) const {
  std::vector<std::string> out;
  std::optional<Node> m = member(key);
  if (!m) return out;
  for (const Node& item : ZU_TRY_MSG(m->items())) out.push_back(ZU_TRY_MSG(item.text()));
  return out;
}

// ASCII only. "2s" fails on its leading digit, while "_" alone passes.
bool is_identifier(std::string_view s) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace content_gen
