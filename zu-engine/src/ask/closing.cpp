// The choice phase of the reader core (a choice's words written anywhere in the question) and
// the closing pass that turns the placed values into the reading's inputs and needs.
#include <algorithm>
#include <array>
#include <optional>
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

std::vector<std::string> choice_words(const InputSpec& in) {
  const std::size_t open = in.meaning.rfind('(');
  const std::size_t close = in.meaning.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::vector<std::string> words;
  std::string_view inside = std::string_view(in.meaning).substr(open + 1, close - open - 1);
  while (!inside.empty()) {
    const std::size_t comma = inside.find(',');
    const std::vector<std::string> piece = content_words(inside.substr(0, comma));
    if (piece.size() != 1) return {};
    words.push_back(piece.front());
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  if (words.size() != in.choices.size()) return {};
  return words;
}

std::optional<std::string> negated_word(std::span<const std::string> words, std::size_t i) {
  if (i + 1 >= words.size() || (words[i] != "no" && words[i] != "without")) return std::nullopt;
  return normalize_word(words[i + 1]);
}

void read_choices(ReaderState& s) {
  const std::vector<std::string> words = word_parts(s.tokens);
  const WordSet question = question_word_set(s.tokens);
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
    } else {
      // "a KPSS test for trend stationarity": the choice written as its word. Of several words,
      // the later choice is the fuller one ("constant plus trend" is ct).
      // "no constant", "without a trend" say the choice is not that one: with no choice said
      // otherwise, the one named "none" is meant ("DF test, no constant": n).
      const std::vector<std::string> named = choice_words(*in);
      WordSet negated;
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (std::optional<std::string> w = negated_word(words, i)) negated.insert(std::move(*w));
      }
      std::optional<std::size_t> chosen;
      for (std::size_t k = named.size(); k-- > 0;) {
        if (!question.contains(named[k]) || negated.contains(named[k])) continue;
        chosen = k;
        break;
      }
      const auto none = std::find(named.begin(), named.end(), "none");
      if (!chosen && none != named.end() &&
          std::any_of(named.begin(), named.end(), [&](const std::string& w) { return negated.contains(w); })) {
        chosen = static_cast<std::size_t>(none - named.begin());
      }
      if (chosen) s.assigned.insert_or_assign(in->symbol, ArgValue{ArgValue::Text{in->choices[*chosen]}});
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
