// The message table and its hole filler.
#include "runtime/messages.h"

#include <initializer_list>

namespace zu {

namespace {
// Listed in ZU_MSG order, the same order that numbers the Msg enumerators, so an id's integer
// value indexes its text.
constexpr std::string_view kTexts[] = {
#define ZU_MSG(name, text) text,
#include "runtime/messages.inc"
#undef ZU_MSG
};
}  // namespace

std::string_view msg_text(Msg id) { return kTexts[static_cast<int>(id)]; }

std::string fill_holes(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size() + 32);
  auto arg = args.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Once the arguments run out, holes stay as "{}" and extra arguments are ignored: "a{}b{}"
    // with "x" gives "axb{}".
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace zu
