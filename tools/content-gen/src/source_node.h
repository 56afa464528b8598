// A JSON value of a content source together with where it stands, so that every complaint
// about it names the file and the path inside it ("caps/ar1_forecast.json: inputs[3].min: ...").
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/or_message.h"
#include "json/value.h"

namespace content_gen {

// The success of a check that yields nothing.
struct Done {};

class Node {
 public:
  // The whole of `file`.
  Node(const zu::JsonValue& value, std::string file) : value_(&value), file_(std::move(file)) {}

  const zu::JsonValue& value() const { return *value_; }
  // "file" for the whole document, else "file: path" ("file[2].path" below a top-level list).
  std::string where() const {
    return path_.empty() ? file_ : file_ + (path_[0] == '[' ? "" : ": ") + path_;
  }

  zu::Failure fail(std::string_view what) const;

  // The member `key` or the item `i`, with the path extended.
  Node at(std::string_view key, const zu::JsonValue& member) const;
  Node at(std::size_t i) const;

  // The members of an object in order, no key written twice.
  zu::OrMessage<std::vector<std::pair<std::string, Node>>> entries() const;
  // An object whose keys are all among `known`, none written twice.
  zu::OrMessage<Done> object_with(std::initializer_list<std::string_view> known) const;
  // A member of this object (which object_with has accepted), or nothing when absent.
  std::optional<Node> member(std::string_view key) const;
  zu::OrMessage<Node> required(std::string_view key) const;

  // This value as a non-empty string, an array, a boolean.
  zu::OrMessage<std::string> text() const;
  zu::OrMessage<std::vector<Node>> items() const;
  zu::OrMessage<bool> boolean() const;

  // The member `key` as a non-empty string; absent fails.
  zu::OrMessage<std::string> text_member(std::string_view key) const;
  // The member `key` as a list of non-empty strings; absent gives the empty list.
  zu::OrMessage<std::vector<std::string>> text_list_member(std::string_view key) const;

 private:
  Node(const zu::JsonValue& value, std::string file, std::string path)
      : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

  const zu::JsonValue* value_;
  std::string file_;
  std::string path_;  // "inputs[3].min"; empty for the whole document
};

// An input or output symbol: an ASCII letter or "_", then letters, digits and "_".
bool is_identifier(std::string_view s);

}  // namespace content_gen
