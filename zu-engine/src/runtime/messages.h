// Message ids for the texts of messages.inc and the hole filler that builds them.
#pragma once

#include <string>
#include <string_view>

namespace zu {

enum class Msg {
#define ZU_MSG(name, text) name,
#include "runtime/messages.inc"
#undef ZU_MSG
};

// The fixed text of a message, holes left as "{}".
std::string_view msg_text(Msg id);

// Fills the "{}" holes of a text in order; surplus holes stay as written.
std::string fill_holes(std::string_view text, std::initializer_list<std::string_view> args);

inline std::string msg(Msg id) { return std::string(msg_text(id)); }
template <typename... A>
std::string msg(Msg id, const A&... args) {
  return fill_holes(msg_text(id), {std::string_view(args)...});
}

}  // namespace zu
