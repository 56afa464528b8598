// Values written at their points: "2000 in 2010 and 3200 in 2020", "500 at hour 0, 900 at hour
// 3", "at t = 2 it's 10 and at t = 3 it's 16". For a capability that takes the points and the
// values as two lists and one point to find a value at, the pairs make the two lists and the one
// point left over is that point.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "ask/neighbours.h"
#include "ask/reader_state.h"
#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "json/value.h"

namespace zu {

namespace {

constexpr std::size_t kMinPairs = 2;
constexpr std::size_t kUnitWords = 2;  // "200 cells at hour 0", "14.2 degrees at hour 6"

bool is_number(std::span<const Token> t, std::size_t i) {
  return i < t.size() && t[i].kind == TokenKind::Number;
}

bool is_plain_word(std::span<const Token> t, std::size_t i) {
  return i < t.size() && t[i].kind == TokenKind::Word;
}

// A word of a scale of points: "day", "hours", "t".
bool is_scale(std::string_view w) {
  static constexpr std::string_view kScales[] = {"day",     "hour", "week", "month", "year",
                                                 "minute",  "quarter", "time", "t"};
  const std::string n = normalize_word(w);
  return std::find(std::begin(kScales), std::end(kScales), n) != std::end(kScales);
}

// "V [unit words] in|at [scale] T" starting at the number v.
std::optional<PointValue> value_then_point(std::span<const Token> t, std::size_t v) {
  std::size_t k = v + 1;
  // Unit words are content words: "14 if at t = 2 ..." is no value at a point.
  for (std::size_t n = 0; n < kUnitWords && is_plain_word(t, k) &&
                          !STOP_WORDS.contains(normalize_word(t[k].lower));
       ++n) {
    ++k;
  }
  if (!is_plain_word(t, k)) return std::nullopt;
  const std::optional<std::size_t> at = point_after(t, k);
  if (!at) return std::nullopt;
  return PointValue{t[*at].value, t[v].value, {v, *at}};
}

// After the point at `at`, the minutes of a clock time ("8:00") and "am" or "pm"; gives the
// first token after them and the hours to add (12 after "pm").
std::pair<std::size_t, double> after_clock(std::span<const Token> t, std::size_t at) {
  std::size_t k = at + 1;
  if (k + 1 < t.size() && t[k].text == ":" && !t[k].spaced && is_number(t, k + 1) && !t[k + 1].spaced &&
      t[k + 1].text.size() == 2) {
    k += 2;
  }
  double add = 0.0;
  if (is_plain_word(t, k) && (t[k].lower == "am" || t[k].lower == "pm")) {
    if (t[k].lower == "pm" && t[at].value < 12.0) add = 12.0;
    ++k;
  }
  return {k, add};
}

// "at [scale] [=] T [,] it's|it was|was|is|we had|values were V", "day T had V", "hour T (V m)",
// "day T V" starting at the word at i.
std::optional<PointValue> point_then_value(std::span<const Token> t, std::size_t i) {
  const std::optional<std::size_t> at = point_after(t, i);
  if (!at) return std::nullopt;
  static constexpr std::array<std::string_view, 11> kLinks = {"it's", "its", "it",   "was",    "is",   "were",
                                                              "had",  "we",  "they", "values", "value"};
  auto [k, add] = after_clock(t, *at);
  // "at t = 2 hours (count 400)": the point's unit, then the value in brackets after a word.
  const bool unit = is_plain_word(t, k) && is_scale(t[k].lower);
  if (unit) ++k;
  if (k < t.size() && t[k].text == ",") ++k;
  // "t=5 -> 18.4": an arrow to the value.
  const bool dash_arrow = k + 1 < t.size() && (t[k].text == "-" || t[k].text == "=") && t[k + 1].text == ">" &&
                          !t[k + 1].spaced;
  const std::size_t arrow_end = dash_arrow ? k + 2 : k + 1;
  if ((dash_arrow || (k < t.size() && t[k].text == "\u2192")) && is_number(t, arrow_end)) {
    return PointValue{t[*at].value + add, t[arrow_end].value, {arrow_end, *at}};
  }
  if (unit && k + 2 < t.size() && t[k].text == "(" && is_plain_word(t, k + 1) &&
      !STOP_WORDS.contains(normalize_word(t[k + 1].lower)) && is_number(t, k + 2)) {
    return PointValue{t[*at].value + add, t[k + 2].value, {k + 2, *at}};
  }
  const std::size_t links = k;
  while (k < links + 2 && k < t.size() &&
         ((is_plain_word(t, k) && std::find(kLinks.begin(), kLinks.end(), t[k].lower) != kLinks.end()) ||
          t[k].text == ":" || t[k].text == "=" || t[k].text == "(")) {
    ++k;
  }
  // "day 2 3.5", "at 9:00 -17.6": after a scale word or a clock time, the value may follow the
  // point right away.
  const bool scale_start = t[i].lower != "at" && t[i].lower != "in";
  const bool clock = links > *at + 1 && t[*at + 1].text == ":";
  if ((k == links && !(scale_start && k == *at + 1) && !clock) || !is_number(t, k)) return std::nullopt;
  return PointValue{t[*at].value + add, t[k].value, {k, *at}};
}

// "11 am: 14.2 degrees", "1 pm: 16.0": a clock time and the value at it.
std::optional<PointValue> clock_then_value(std::span<const Token> t, std::size_t i) {
  if (!is_number(t, i) || !is_plain_word(t, i + 1) || (t[i + 1].lower != "am" && t[i + 1].lower != "pm")) {
    return std::nullopt;
  }
  auto [k, add] = after_clock(t, i);
  if (k < t.size() && t[k].text == ":") ++k;
  if (!is_number(t, k)) return std::nullopt;
  return PointValue{t[i].value + add, t[k].value, {k, i}};
}

// The number at i as a single input's value; beyond the doubles, as written (number_json).
ArgValue number_value(const Token& t) {
  if (std::isinf(t.value)) return ArgValue{ArgValue::Json{number_json(t.value, t.text)}};
  return ArgValue{ArgValue::Float{t.value}};
}

bool is_free_number(const ReaderState& s, std::size_t i) {
  return is_number(s.tokens, i) && !s.used[i];
}

// The point written after the "in" or "at" at i, when this reading has its number free.
std::optional<std::size_t> free_point(const ReaderState& s, std::size_t i) {
  const std::optional<std::size_t>& at = s.question.at[i].point;
  if (!at || s.used[*at]) return std::nullopt;
  return at;
}

// The capability's inputs for this reading: two open lists (points first, then values) and one
// open number, or none.
struct PointInputs {
  const InputSpec* points = nullptr;
  const InputSpec* values = nullptr;
  const InputSpec* at = nullptr;
};

std::optional<PointInputs> point_inputs(const ReaderState& s) {
  PointInputs in;
  for (const InputSpec& spec : s.procedure.inputs) {
    if (!s.is_open(spec)) return std::nullopt;
    if (spec.type == "vector") {
      if (in.points == nullptr) in.points = &spec;
      else if (in.values == nullptr) in.values = &spec;
      else return std::nullopt;
    } else if (spec.type == "number" || spec.type.empty()) {
      if (in.at != nullptr) return std::nullopt;
      in.at = &spec;
    } else {
      return std::nullopt;
    }
  }
  if (in.points == nullptr || in.values == nullptr || in.at == nullptr) return std::nullopt;
  const std::string& m = in.points->meaning;
  if (m.find("point") == std::string::npos && m.find("time") == std::string::npos) return std::nullopt;
  return in;
}

// "what's the value at hour 5 if my readings at hours 2, 4, 6 were 30, 34, 31?": with the points
// and values written as lists, the one number written at a point ("at hour 5", "in 2016") that
// opens no list is the point asked about.
void place_lone_point(ReaderState& s, const PointInputs& in) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const std::optional<std::size_t> t = free_point(s, i);
    if (!t) continue;
    const std::size_t after = *t + 1;
    if (after + 1 < s.tokens.size() && s.tokens[after].text == "," && is_free_number(s, after + 1)) continue;
    if (starts_series(s.tokens, *t)) continue;  // "t = 3 1 2 4": the points themselves
    if (found) return;
    found = *t;
  }
  if (!found) return;
  s.assigned.insert_or_assign(in.at->symbol, number_value(s.tokens[*found]));
  s.used[*found] = true;
}

}  // namespace

// After "in" or "at" at i: an optional word naming the scale ("hour", "time", "year", "t"), an
// optional "=", then the point.
std::optional<std::size_t> point_after(std::span<const Token> t, std::size_t i) {
  const std::string& w = t[i].lower;
  std::size_t k = i + 1;
  if (w == "in" || w == "at") {
    if (is_plain_word(t, k) && t[k].lower != "and") ++k;
  } else {
    // "day 1 had 2.0 mm", "hour 9 (1.58 m)", "what is t = 4?": a word of a scale and its
    // point, where no "at" or "in" stands before (the point is read from there).
    if (t[i].kind != TokenKind::Word || !is_scale(w) ||
        (i > 0 && (t[i - 1].lower == "at" || t[i - 1].lower == "in"))) {
      return std::nullopt;
    }
  }
  if (k < t.size() && t[k].text == "=") ++k;
  if (!is_number(t, k)) return std::nullopt;
  return k;
}

// "2012=340": a point glued by "=" to its value.
std::optional<PointValue> point_equals_value(std::span<const Token> t, std::size_t i) {
  if (!is_number(t, i) || i + 2 >= t.size() || t[i + 1].text != "=" || t[i + 1].spaced || !is_number(t, i + 2) ||
      t[i + 2].spaced || (i > 0 && t[i - 1].text == "=")) {
    return std::nullopt;
  }
  return PointValue{t[i].value, t[i + 2].value, {i + 2, i}};
}

std::optional<PointValue> value_at_point(std::span<const Token> t, std::size_t i) {
  if (is_number(t, i)) {
    if (std::optional<PointValue> equals = point_equals_value(t, i)) return equals;
    if (std::optional<PointValue> clock = clock_then_value(t, i)) return clock;
    return value_then_point(t, i);
  }
  if (is_plain_word(t, i)) return point_then_value(t, i);
  return std::nullopt;
}

void read_point_values(ReaderState& s) {
  const std::optional<PointInputs> in = point_inputs(s);
  if (!in) return;
  std::vector<PointValue> pairs;
  // "between the points (2, 10) and (6, 18)": pairs written in brackets, point first.
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const std::optional<JsonValue>& list = s.question.at[i].list;
    if (s.used[i] || s.tokens[i].kind != TokenKind::List || !s.tokens[i].text.starts_with("(") || !list ||
        list->items().size() != 2 || !list->items()[0].is_number() || !list->items()[1].is_number()) {
      continue;
    }
    const std::optional<double> point = json_number_double(list->items()[0].number_text());
    const std::optional<double> value = json_number_double(list->items()[1].number_text());
    if (point && value) pairs.push_back(PointValue{*point, *value, {i, i}});
  }
  if (pairs.size() < kMinPairs) pairs.clear();
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    // A value at a point whose numbers an earlier phase took is none.
    const std::optional<PointValue>& p = s.question.at[i].point_value;
    if (!p || s.used[p->numbers[0]] || s.used[p->numbers[1]]) continue;
    i = std::max(p->numbers[0], p->numbers[1]);
    pairs.push_back(*p);
  }
  if (pairs.size() < kMinPairs) {
    place_lone_point(s, *in);
    return;
  }
  // The points must be told apart: two values at one point are no pairs of this kind.
  for (std::size_t a = 0; a < pairs.size(); ++a) {
    for (std::size_t b = a + 1; b < pairs.size(); ++b) {
      if (pairs[a].point == pairs[b].point) return;
    }
  }
  JsonValue points = JsonValue::array();
  JsonValue values = JsonValue::array();
  for (const PointValue& p : pairs) {
    const Token& value = s.tokens[p.numbers[0]];
    const Token& point = s.tokens[p.numbers[1]];
    // A clock time after noon is read on the 24-hour clock ("1 pm" is 13); a bracketed pair is
    // one token.
    points.push(p.point == point.value ? number_json(point.value, point.text) : JsonValue::number(p.point));
    values.push(p.value == value.value ? number_json(value.value, value.text) : JsonValue::number(p.value));
    for (std::size_t n : p.numbers) s.used[n] = true;
    // The minutes of a clock time ("8:00") go with its hour.
    if (const std::size_t h = p.numbers[1]; h + 2 < s.tokens.size() && s.tokens[h + 1].text == ":" &&
                                            is_number(s.tokens, h + 2)) {
      s.used[h + 2] = true;
    }
  }
  s.assigned.insert_or_assign(in->points->symbol, ArgValue{ArgValue::Json{std::move(points)}});
  s.assigned.insert_or_assign(in->values->symbol, ArgValue{ArgValue::Json{std::move(values)}});
  // The number left is the point asked about ("estimate it in 2016"), written once or more.
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    // (Numbers of a list, "hours 8, 9 and 11", are the list phase's; the minutes of "10:00" go
    // with its hour.)
    const bool in_list = starts_series(s.tokens, i) ||
                         (i >= 2 && (s.tokens[i - 1].text == "," || s.tokens[i - 1].lower == "and") &&
                          s.tokens[i - 2].kind == TokenKind::Number);
    const bool minutes = i >= 2 && s.tokens[i - 1].text == ":" && !s.tokens[i].spaced && is_number(s.tokens, i - 2);
    if (is_free_number(s, i) && !in_list && !minutes) left.push_back(i);
  }
  if (left.empty()) return;
  if (std::any_of(left.begin(), left.end(), [&](std::size_t i) { return s.tokens[i].value != s.tokens[left[0]].value; })) {
    // Other numbers beside it ("... for hour 11 for the report that goes to about 30
    // households"): the one written at a point.
    place_lone_point(s, *in);
    return;
  }
  s.assigned.insert_or_assign(in->at->symbol, number_value(s.tokens[left[0]]));
  for (std::size_t i : left) s.used[i] = true;
}

}  // namespace zu
