// Reading a question in words for the window: the question reader's answer turned into the
// capability read with its values and alternatives, or into a notice with the closest
// capabilities.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/search.h"

namespace zu {
class JsonValue;
}

namespace kestov {

// One value read from the question.
struct ReadInput {
  std::string name;
  std::string value;
  std::string unit;  // possibly empty
};

// What the window keeps of a question that a capability read.
struct QuestionReading {
  SearchHit hit;                       // the capability read, with the question's search score
  std::vector<ReadInput> inputs_read;  // in the reader's order
  std::vector<SearchHit> alternatives;  // at most 6, without the capability read, no repeats
  std::string outcome;                 // the reader's outcome code, or empty
  std::string message;
  std::vector<std::string> needs;      // the inputs the reader found missing
  std::optional<std::string> target;
  bool has_answer = false;             // the reader computed an answer
};

// What the question box shows when no capability read the question.
struct AskNotice {
  std::string message;
  std::vector<SearchHit> closest;  // at most 6
};

using QuestionOutcome = std::variant<QuestionReading, AskNotice>;

inline constexpr std::string_view kEmptyQuestionMessage =
    "Type a question, e.g. one of the worked examples.";
inline constexpr std::string_view kUnreadQuestionMessage =
    "No model reads this question. Try other words, use a worked example's wording, or search "
    "on the left.";

// What read_question calls: the question reader (the answer record for a trimmed question),
// the engine's search (JSON text) and the cached search of the window.
struct QuestionServices {
  zu::JsonValue (*ask)(std::string_view question);
  EngineSearchFn engine_search;
  std::vector<SearchHit> (*search)(std::string_view query, std::size_t limit);
};

QuestionOutcome read_question_with(const QuestionServices& services, std::string_view question);

// Reads `question` with the time-series model's reader on the calling thread.
QuestionOutcome read_question(std::string_view question);

QuestionReading clone_question_reading(const QuestionReading& reading);

// The value and unit of a value read from a question: the JSON value of the reader's "inputs".
ReadInput read_input(std::string name, const zu::JsonValue& value);

// The reader's "needs" one text at a time: the first text element of the array at or after
// position `at`, with `at` moved past it; elements that are not texts are skipped. None when no
// text is left or `needs` is not an array.
const std::string* next_needs_text(const zu::JsonValue* needs, std::size_t& at);

}  // namespace kestov
