// The choice phase of the reader core (a choice's words written anywhere in the question) and
// the closing pass that turns the placed values into the reading's inputs and needs.
#include <array>
#include <string_view>

#include "ask/index.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "runtime/messages.h"

namespace zu {

namespace {

constexpr std::array<std::string_view, 1> kChoiceTypes = {"choice"};

}  // namespace

void read_choices(ReaderState& s) {
  const std::vector<std::string> words = word_parts(s.tokens);
  for (const InputSpec* in : s.open_inputs(kChoiceTypes)) {
    const std::string* written = nullptr;
    std::size_t count = 0;
    for (const std::string& choice : in->choices) {
      if (run_occurs(text_words(choice), words)) {
        ++count;
        if (written == nullptr) written = &choice;
      }
    }
    if (count == 1) {
      s.assigned.insert_or_assign(in->symbol, ArgValue{ArgValue::Text{*written}});
    } else if (count > 1) {
      s.doubt(msg(Msg::DoubtSeveralChoices, in->symbol));
    }
  }
}

void close_inputs(ReaderState& s) {
  const WordSet question = question_word_set(s.tokens);
  const float threshold = mention_threshold(s.index);
  for (const InputSpec& in : s.procedure.inputs) {
    if (auto it = s.assigned.find(in.symbol); it != s.assigned.end()) {
      s.reading.inputs.push_back(EngineArg{in.symbol, std::move(it->second)});
      s.assigned.erase(it);
      continue;
    }
    if (in.required) {
      s.reading.needs.push_back(in.symbol);
      continue;
    }
    if (in.type == "choice") continue;
    // An optional input that the question seems to talk about although no value was read.
    for (const std::string& w : content_words(in.meaning)) {
      if (DATA_NOUNS.contains(w) || !question.contains(w)) continue;
      const auto weight = s.index.idf.find(w);
      if (weight == s.index.idf.end() || !(weight->second >= threshold)) continue;
      s.doubt(msg(Msg::DoubtOptionalMentioned, w, in.symbol));
      break;
    }
  }
  s.assigned.clear();
}

}  // namespace zu
