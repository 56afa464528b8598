// Reading a question for the window: the reader's answer record into a reading or a notice.
#include "search/question.h"

#include "ask/ask.h"
#include "json/value.h"
#include "lib/registration.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace kestov {

namespace {

// The cap applies to both a reading's alternatives and a notice's closest hits.
constexpr std::size_t kMaxOthers = 6;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns null for anything that is not an object, so callers can chain lookups on untyped JSON
// without checking the type first.
const zu::JsonValue* member(const zu::JsonValue& object, std::string_view key) {
  return object.is_object() ? object.member(key) : nullptr;
}

std::string string_member(const zu::JsonValue& object, std::string_view key) {
  const zu::JsonValue* v = member(object, key);
  return v && v->is_string() ? v->as_string() : std::string();
}

// Length of the number at the start of `text`: a sign, a run of digits and points holding a
// digit, and an exponent when one with digits follows; 0 when there is no number.
std::size_t number_prefix(std::string_view text) {
  // Examples: "-1.5e3 m" gives 6; "1e" gives 1, because an exponent without digits is left off;
  // "." and "+" give 0. Points are not counted, so "1.2.3" gives 5.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digit = false;
  for (; i < text.size() && (is_digit(text[i]) || text[i] == '.'); ++i) digit = digit || is_digit(text[i]);
  if (!digit) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// "12 kg" -> ("12", "kg"); anything but a number, white space and a unit stays whole.
std::pair<std::string, std::string> split_value_unit(std::string_view raw) {
  const std::string_view text = zu::strip_white_space(raw);
  const std::size_t n = number_prefix(text);
  // White space must follow the number directly, decoded as a UTF-8 code point so that non-ASCII
  // spaces count. "12kg" stays whole, and so does "12", since stripping leaves n equal to the
  // size.
  if (n > 0 && n < text.size() && zu::is_white_space(zu::utf8_decode(text, n).cp)) {
    const std::string_view unit = zu::strip_white_space(text.substr(n));
    if (!unit.empty()) return {std::string(text.substr(0, n)), std::string(unit)};
  }
  return {std::string(text), std::string()};
}

bool is_scalar(const zu::JsonValue& v) {
  return v.is_null() || v.is_bool() || v.is_number() || v.is_string();
}

// The hits of an answer's "alternatives" whose "capability" is a text, in order.
std::vector<SearchHit> alternative_hits(const zu::JsonValue& outcome) {
  // A missing "name" is passed as empty, so make_search_hit falls back to the catalogue title or
  // the key.
  std::vector<SearchHit> hits;
  const zu::JsonValue* alternatives = member(outcome, "alternatives");
  if (!alternatives || !alternatives->is_array()) return hits;
  for (const zu::JsonValue& alt : alternatives->items()) {
    const zu::JsonValue* cap = member(alt, "capability");
    if (!cap || !cap->is_string()) continue;
    hits.push_back(make_search_hit(kTimeSeriesModelId, cap->as_string(), string_member(alt, "name"), "", 0.0f));
  }
  return hits;
}

// The engine's score of `capability` for the question: the first hit with that key among the
// top 20, 0 when there is none or its score does not read as a finite number.
float reading_score(EngineSearchFn engine_search, std::string_view question,
                    std::string_view capability) {
  // Asks the engine for 20 hits. Text that does not parse as an array scores 0; otherwise the
  // first hit whose key matches decides the score, even when that score reads as 0.
  const zu::JsonParseResult parsed = zu::json_parse(engine_search(question, 20));
  if (!parsed || !parsed.value().is_array()) return 0.0f;
  for (const zu::JsonValue& hit : parsed.value().items()) {
    const zu::JsonValue* key = member(hit, "key");
    if (key && key->is_string() && key->as_string() == capability) return hit_score(member(hit, "score"));
  }
  return 0.0f;
}

// The reader's message is shown only for an AMBIGUOUS outcome with a non-empty message; otherwise
// the fixed text is used. The closest hits come from the answer's alternatives, else from the
// window's search, and are cut to 6 either way.
AskNotice notice_of(const QuestionServices& services, const zu::JsonValue& outcome,
                    std::string_view question) {
  AskNotice notice;
  notice.closest = alternative_hits(outcome);
  const zu::JsonValue* code = member(outcome, "outcome");
  const std::string message = string_member(outcome, "message");
  notice.message = code && code->is_string() && code->as_string() == "AMBIGUOUS" && !message.empty()
                       ? message
                       : std::string(kUnreadQuestionMessage);
  if (notice.closest.empty()) notice.closest = services.search(question, kMaxOthers);
  if (notice.closest.size() > kMaxOthers) notice.closest.resize(kMaxOthers);
  return notice;
}

QuestionReading reading_of(const QuestionServices& services, const zu::JsonValue& outcome,
                           std::string_view question, const std::string& capability) {
  QuestionReading reading;
  // The inputs come from "request"."inputs" when that is an object, else from the top-level
  // "inputs". Anything else leaves inputs_read empty.
  const zu::JsonValue* request = member(outcome, "request");
  const zu::JsonValue* values = request ? member(*request, "inputs") : nullptr;
  if (!values || !values->is_object()) values = member(outcome, "inputs");
  if (values && values->is_object())
    for (const zu::JsonMember& m : values->members()) reading.inputs_read.push_back(read_input(m.key, m.value));

  if (const zu::JsonValue* target = request ? member(*request, "target") : nullptr;
      target && target->is_string())
    reading.target = target->as_string();

  // An alternative is dropped when it is the capability that was read or repeats one already
  // taken; collecting stops at 6.
  for (SearchHit& alt : alternative_hits(outcome)) {
    if (reading.alternatives.size() == kMaxOthers) break;
    bool repeat = alt.model_id == kTimeSeriesModelId && alt.key == capability;
    for (const SearchHit& taken : reading.alternatives)
      repeat = repeat || (taken.model_id == alt.model_id && taken.key == alt.key);
    if (!repeat) reading.alternatives.push_back(std::move(alt));
  }

  reading.outcome = string_member(outcome, "outcome");
  const zu::JsonValue* answer = member(outcome, "answer");
  // An AMBIGUOUS outcome never counts as answered, even when it carries an answer.
  reading.has_answer = reading.outcome != "AMBIGUOUS" && answer && !answer->is_null();
  reading.hit = make_search_hit(kTimeSeriesModelId, capability, string_member(outcome, "name"), "",
                                reading_score(services.engine_search, question, capability));
  reading.message = string_member(outcome, "message");
  const zu::JsonValue* needs = member(outcome, "needs");
  std::size_t at = 0;
  while (const std::string* need = next_needs_text(needs, at)) reading.needs.push_back(*need);
  return reading;
}

zu::JsonValue ask_time_series(std::string_view question) {
  return zu::ask(ts::time_series_model(), question);
}

}  // namespace

ReadInput read_input(std::string name, const zu::JsonValue& value) {
  ReadInput in;
  in.name = std::move(name);
  // Null leaves the value empty. A number keeps its exact text, and a string is split into value
  // and unit. A flat array is joined with ", " with its strings unquoted; a nested array or an
  // object becomes JSON text.
  switch (value.kind()) {
    case zu::JsonKind::Null:
      break;
    case zu::JsonKind::Bool:
      in.value = value.as_bool() ? "true" : "false";
      break;
    case zu::JsonKind::Number:
      in.value = value.number_text();
      break;
    case zu::JsonKind::String:
      std::tie(in.value, in.unit) = split_value_unit(value.as_string());
      break;
    case zu::JsonKind::Array: {
      bool flat = true;
      for (const zu::JsonValue& item : value.items()) flat = flat && is_scalar(item);
      if (!flat) {
        in.value = zu::json_write(value);
        break;
      }
      for (std::size_t i = 0; i < value.items().size(); ++i) {
        const zu::JsonValue& item = value.items()[i];
        if (i > 0) in.value += ", ";
        in.value += item.is_string() ? item.as_string() : zu::json_write(item);
      }
      break;
    }
    case zu::JsonKind::Object:
      in.value = zu::json_write(value);
      break;
  }
  return in;
}

const std::string* next_needs_text(const zu::JsonValue* needs, std::size_t& at) {
  if (!needs || !needs->is_array()) return nullptr;
  const auto& items = needs->items();
  // `at` is left past the returned element, so the next call resumes after it; at the end it
  // equals the size.
  for (; at < items.size(); ++at) {
    if (!items[at].is_string()) continue;
    const std::string* text = &items[at].as_string();
    ++at;
    return text;
  }
  return nullptr;
}

QuestionOutcome read_question_with(const QuestionServices& services, std::string_view question) {
  const std::string_view trimmed = zu::strip_white_space(question);
  // A blank question returns a notice without calling the reader or the search.
  if (trimmed.empty()) return AskNotice{std::string(kEmptyQuestionMessage), {}};
  const zu::JsonValue outcome = services.ask(trimmed);
  const zu::JsonValue* capability = member(outcome, "capability");
  // The answer's "capability" decides the branch: a string gives a reading, anything else a
  // notice.
  if (!capability || !capability->is_string()) return notice_of(services, outcome, trimmed);
  return reading_of(services, outcome, trimmed, capability->as_string());
}

QuestionOutcome read_question(std::string_view question) {
  // A function-local static, built once on first call even when several threads call at once.
  static const QuestionServices services{ask_time_series, engine_search_time_series,
                                         search_capabilities};
  return read_question_with(services, question);
}

QuestionReading clone_question_reading(const QuestionReading& reading) { return reading; }

}  // namespace kestov
