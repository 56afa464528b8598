// Trimming a question's tokens and matching them against a documented question.
#include "ask/documented.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "ask/values.h"
#include "ask/word_lists.h"
#include "engine/json_number.h"
#include "engine/units.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

using Phrase = std::array<std::string_view, 2>;  // one or two words; an empty second is none

// Tried in this order, from the first again after every phrase removed.
constexpr std::array<Phrase, 19> kLeadingPhrases = {{
    {"please", ""},  {"can", "you"},  {"could", "you"}, {"what", "is"},     {"what", "are"},
    {"what's", ""},  {"whats", ""},   {"find", ""},     {"compute", ""},    {"calculate", ""},
    {"determine", ""}, {"evaluate", ""}, {"give", ""},  {"get", ""},        {"obtain", ""},
    {"tell", "me"},  {"work", "out"}, {"me", ""},       {"the", ""},
}};

// Whole numbers up to this size are read as integers: a little below 2^53, where every whole
// double is still exact.
constexpr double kIntegerLimit = 9e15;

// True when the phrase's one or two words sit at `start`, compared on lower-case text and word
// kind only, and at least one token would still follow them. For example, "what is 2" matches
// {"what","is"}, but "what is" alone does not, so those tokens stay.
bool phrase_at(const Phrase& phrase, std::span<const Token> tokens, std::size_t start) {
  const std::size_t k = phrase[1].empty() ? 1 : 2;
  if (k >= tokens.size() - start) return false;
  for (std::size_t i = 0; i < k; ++i) {
    const Token& t = tokens[start + i];
    if (t.kind != TokenKind::Word || t.lower != phrase[i]) return false;
  }
  return true;
}

// Decodes UTF-8 and drops each valid white-space code point. Bytes that do not decode are copied
// through unchanged, `c.len` bytes at a time.
std::string remove_white_space(std::string_view s) {
  std::string out;
  for (std::size_t at = 0; at < s.size();) {
    const Utf8Char c = utf8_decode(s, at);
    if (!(c.valid && is_white_space(c.cp))) out.append(s.substr(at, c.len));
    at += c.len;
  }
  return out;
}

// The number of nested levels met by following first items; an empty list has depth 1.
std::size_t list_depth(const JsonValue& v) {
  // Counts nested arrays by following first items, so [[1,2],[3]] gives 2 and a number gives 0.
  // The break on an empty list stops the loop before it indexes items()[0], which is why [] gives
  // 1.
  std::size_t depth = 0;
  for (const JsonValue* p = &v; p->is_array(); p = &p->items()[0]) {
    ++depth;
    if (p->items().empty()) break;
  }
  return depth;
}

// Non-finite values never become arguments. An integer slot takes 3.0 as Int 3 but rejects 3.5 and
// anything larger than kIntegerLimit in size, so the cast to int64 stays exact.
std::optional<ArgValue> number_arg(double v, bool integer) {
  if (!std::isfinite(v)) return std::nullopt;
  if (!integer) return ArgValue{ArgValue::Float{v}};
  if (std::trunc(v) != v || std::fabs(v) > kIntegerLimit) return std::nullopt;
  return ArgValue{ArgValue::Int{static_cast<std::int64_t>(v)}};
}

// The number with its unit as one text for the engine; a negated value gets a "-" in front
// (a doubled sign cancels).
std::string unit_text_value(std::string_view number, const SlotReading::UnitText& r) {
  std::string text;
  // For a negated reading, leading '+' signs are dropped before the '-' is added. Any "--" made
  // this way is then erased, so "-5" with unit "m" gives "5 m".
  if (r.negated) {
    while (!number.empty() && number.front() == '+') number.remove_prefix(1);
    text = "-";
  }
  text += number;
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
    text.erase(at, 2);
  }
  if (!r.unit.empty()) text += " " + r.unit;
  return text;
}

// The question's list at a list slot, with the form's list there when they have equal depth.
std::optional<JsonValue> same_depth_list(const Token& form_token, const Token& q) {
  // The question's token must read as a list, the form's token must be a list token that reads
  // too, and both must have the same depth. A form [1,2] therefore rejects a question [[1],[2]].
  std::optional<JsonValue> ql = read_list_value(q.text);
  if (!ql || form_token.kind != TokenKind::List) return std::nullopt;
  std::optional<JsonValue> fl = read_list_value(form_token.text);
  if (!fl || list_depth(*fl) != list_depth(*ql)) return std::nullopt;
  return ql;
}

// Builds one argument from the question token `q`, with the form token `f` used only by the list
// readings. Any nullopt here makes match_form reject the whole question.
std::optional<ArgValue> read_slot(const SlotReading& reading, const Token& f, const Token& q) {
  const double v = q.value;
  return std::visit(
      [&](const auto& r) -> std::optional<ArgValue> {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, SlotReading::Plain>) {
          return number_arg(v, r.integer);
        } else if constexpr (std::is_same_v<R, SlotReading::Percent>) {
          if (!std::isfinite(v)) return std::nullopt;
          // A percent slot divides the number by 100, so 5 becomes 0.05.
          return ArgValue{ArgValue::Float{v / 100}};
        } else if constexpr (std::is_same_v<R, SlotReading::Scaled>) {
          if (!std::isfinite(v)) return std::nullopt;
          Result<units::Unit> unit = units::parse_unit(r.unit);
          if (!unit.ok()) return std::nullopt;
          // The number is converted to base units, for example v·scale + offset for a unit that
          // has an offset.
          return ArgValue{ArgValue::Float{v * unit->scale + unit->offset}};
        } else if constexpr (std::is_same_v<R, SlotReading::UnitText>) {
          return ArgValue{ArgValue::Text{unit_text_value(q.text, r)}};
        } else if constexpr (std::is_same_v<R, SlotReading::ListElement>) {
          std::optional<JsonValue> list = read_list_value(q.text);
          // An index past the question list's end makes this slot unreadable.
          if (!list || r.index >= list->items().size()) return std::nullopt;
          const std::optional<double> d = json_finite_number(list->items()[r.index]);
          if (!d) return std::nullopt;
          return number_arg(*d, r.integer);
        } else if constexpr (std::is_same_v<R, SlotReading::WholeList>) {
          std::optional<JsonValue> list = same_depth_list(f, q);
          if (!list) return std::nullopt;
          return ArgValue{ArgValue::Json{std::move(*list)}};
        } else {
          static_assert(std::is_same_v<R, SlotReading::ListText>);
          if (!same_depth_list(f, q)) return std::nullopt;
          // The list has just been read, so after trimming the surrounding white space the first
          // and last characters are its enclosing pair. `bracketed` decides whether "[" and "]"
          // are put back around the inner text.
          std::string_view inner = strip_white_space(q.text);
          inner = inner.substr(1, inner.size() - 2);
          return ArgValue{ArgValue::Text{r.bracketed ? "[" + std::string(inner) + "]"
                                                     : std::string(inner)}};
        }
      },
      reading.data);
}

// At a position with list-item slots: both lists read with the same length, the items no slot
// names agree, and the question's items are all numbers.
bool list_items_agree(const Token& f, const Token& q, const std::vector<const FormSlot*>& slots) {
  // Slots may change only the items their ListElement index names; every other item must be close
  // to the form's. For example, with the form [1,2,3] and a slot at index 1, the question [1,9,3]
  // agrees but [1,9,4] does not.
  const std::optional<JsonValue> fl = read_list_value(f.text);
  const std::optional<JsonValue> ql = read_list_value(q.text);
  if (!fl || !ql || fl->items().size() != ql->items().size()) return false;
  std::vector<bool> named(ql->items().size(), false);
  for (const FormSlot* s : slots) {
    // Only Bound slots are grouped by position, so this std::get does not throw.
    const auto* r = std::get_if<SlotReading::ListElement>(
        &std::get<FormSlot::Bound>(s->source).reading.data);
    // An out-of-range index is skipped here; read_slot then rejects it.
    if (r && r->index < named.size()) named[r->index] = true;
  }
  for (std::size_t k = 0; k < named.size(); ++k) {
    if (!ql->items()[k].is_number()) return false;
    if (!named[k] && !values_close(fl->items()[k], ql->items()[k])) return false;
  }
  return true;
}

// Unit tokens and key words on either side must match in exact text; other tokens must match in
// kind and lower-case text. As a last resort, two list tokens agree when their text is equal once
// white space is removed, so "[1, 2]" agrees with "[1,2]".
bool fixed_tokens_agree(const Token& f, const Token& q, bool unit_token) {
  const bool exact = unit_token || is_key_word(f) || is_key_word(q);
  const bool agree = exact ? f.text == q.text : (f.kind == q.kind && f.lower == q.lower);
  if (agree) return true;
  return f.kind == TokenKind::List && q.kind == TokenKind::List &&
         remove_white_space(f.lower) == remove_white_space(q.lower);
}

}  // namespace

TokenRange trim_question_tokens(std::span<const Token> tokens) {
  std::size_t start = 0;
  // After each removal the scan starts again from the first phrase, so "please can you compute
  // the" is removed in full.
  for (bool removed = true; removed;) {
    removed = false;
    for (const Phrase& phrase : kLeadingPhrases) {
      if (phrase_at(phrase, tokens, start)) {
        start += phrase[1].empty() ? 1 : 2;
        removed = true;
        break;
      }
    }
  }
  std::size_t end = tokens.size();
  // Trailing ".", "?" and "!" symbols are dropped, but never past `start`.
  while (end > start && tokens[end - 1].kind == TokenKind::Symbol &&
         (tokens[end - 1].text == "." || tokens[end - 1].text == "?" ||
          tokens[end - 1].text == "!")) {
    --end;
  }
  return TokenRange{start, end};
}

std::vector<Token> trimmed_question_tokens(std::string_view text) {
  std::vector<Token> tokens = tokenize_question(text);
  const TokenRange r = trim_question_tokens(tokens);
  // The tail is erased first so that the offset r.start still points at the same tokens for the
  // second erase.
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(r.end), tokens.end());
  tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(r.start));
  return tokens;
}

bool is_key_word(const Token& token) {
  if (token.kind != TokenKind::Word || STOP_WORDS.contains(token.lower)) return false;
  // Words of fewer than three code points count as key words.
  if (utf8_count(token.text) < 3) return true;
  bool first = true;
  for (char32_t c : code_points(token.text)) {
    // An ASCII capital or any Unicode upper-case letter after the first character makes the word a
    // key word, so "ARIMA" is one and "Mean" is not.
    if (!first && ((c >= U'A' && c <= U'Z') || (is_uppercase(c) && is_letter(c)))) return true;
    first = false;
  }
  return false;
}

std::optional<std::vector<EngineArg>> match_form(const DocumentedQuestion& form,
                                                 std::span<const Token> question) {
  const std::size_t n = form.tokens.size();
  // The comparison is position by position with no skipping, so the token counts must be equal.
  if (question.size() != n) return std::nullopt;

  // Several slots can share a position, for example items of one list.
  std::unordered_map<std::size_t, std::vector<const FormSlot*>> slots_at;
  for (const FormSlot& slot : form.slots) {
    if (const auto* b = std::get_if<FormSlot::Bound>(&slot.source)) {
      if (b->position >= n) return std::nullopt;
      slots_at[b->position].push_back(&slot);
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    const Token& f = form.tokens[i];
    const Token& q = question[i];
    const auto it = slots_at.find(i);
    if (it == slots_at.end()) {
      // Positions past the end of unit_mask count as not part of a unit.
      const bool unit_token = i < form.unit_mask.size() && form.unit_mask[i];
      if (!fixed_tokens_agree(f, q, unit_token)) return std::nullopt;
      continue;
    }
    // At a value position only the token kind must agree; the values themselves are read later,
    // per slot.
    if (f.kind != q.kind) return std::nullopt;
    const bool has_element = std::any_of(it->second.begin(), it->second.end(), [](auto* s) {
      return std::holds_alternative<SlotReading::ListElement>(
          std::get<FormSlot::Bound>(s->source).reading.data);
    });
    if (has_element && !list_items_agree(f, q, it->second)) return std::nullopt;
  }

  std::vector<EngineArg> args;
  args.reserve(form.slots.size());
  // Arguments follow slot order, Fixed slots take the form's own JSON value, and a single slot
  // that cannot be read rejects the whole match.
  for (const FormSlot& slot : form.slots) {
    std::optional<ArgValue> value;
    if (const auto* fixed = std::get_if<FormSlot::Fixed>(&slot.source)) {
      value = json_to_arg_value(fixed->value);
    } else {
      const auto& bound = std::get<FormSlot::Bound>(slot.source);
      value = read_slot(bound.reading, form.tokens[bound.position], question[bound.position]);
    }
    if (!value) return std::nullopt;
    args.push_back(EngineArg{slot.name, std::move(*value)});
  }
  return args;
}

}  // namespace zu
