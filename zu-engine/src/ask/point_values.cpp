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

#include "ask/reader_state.h"
#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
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

// "at [scale] [=] T [,] it's|it was|was|is V" starting at the word at i.
std::optional<PointValue> point_then_value(std::span<const Token> t, std::size_t i) {
  const std::optional<std::size_t> at = point_after(t, i);
  if (!at) return std::nullopt;
  static constexpr std::array<std::string_view, 6> kLinks = {"it's", "its", "it", "was", "is", "were"};
  std::size_t k = *at + 1;
  if (k < t.size() && t[k].text == ",") ++k;
  const std::size_t links = k;
  while (is_plain_word(t, k) && k < links + 2 &&
         std::find(kLinks.begin(), kLinks.end(), t[k].lower) != kLinks.end()) {
    ++k;
  }
  if (k == links || !is_number(t, k)) return std::nullopt;
  return PointValue{t[*at].value, t[k].value, {k, *at}};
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
  if (w != "in" && w != "at") return std::nullopt;
  std::size_t k = i + 1;
  if (is_plain_word(t, k) && t[k].lower != "and") ++k;
  if (k < t.size() && t[k].text == "=") ++k;
  if (!is_number(t, k)) return std::nullopt;
  return k;
}

std::optional<PointValue> value_at_point(std::span<const Token> t, std::size_t i) {
  if (is_number(t, i)) return value_then_point(t, i);
  if (is_plain_word(t, i)) return point_then_value(t, i);
  return std::nullopt;
}

void read_point_values(ReaderState& s) {
  const std::optional<PointInputs> in = point_inputs(s);
  if (!in) return;
  std::vector<PointValue> pairs;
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
    points.push(number_json(point.value, point.text));
    values.push(number_json(value.value, value.text));
    for (std::size_t n : p.numbers) s.used[n] = true;
  }
  s.assigned.insert_or_assign(in->points->symbol, ArgValue{ArgValue::Json{std::move(points)}});
  s.assigned.insert_or_assign(in->values->symbol, ArgValue{ArgValue::Json{std::move(values)}});
  // The number left is the point asked about ("estimate it in 2016"), written once or more.
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    if (is_free_number(s, i)) left.push_back(i);
  }
  if (left.empty() || std::any_of(left.begin(), left.end(), [&](std::size_t i) {
        return s.tokens[i].value != s.tokens[left[0]].value;
      })) {
    return;
  }
  s.assigned.insert_or_assign(in->at->symbol, number_value(s.tokens[left[0]]));
  for (std::size_t i : left) s.used[i] = true;
}

}  // namespace zu
