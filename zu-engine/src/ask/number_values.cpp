// The number phase of the reader core: the numbers no earlier phase consumed are placed on the
// number inputs by the words around them, their units and the inputs' kinds and types.
#include <algorithm>
#include <deque>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "text/utf8.h"
#include "runtime/messages.h"
#include "text/unicode.h"

namespace zu {

bool counts_a_series(const ReaderState& s, std::size_t p);

namespace {

// True when the word is a short name the capability's name spells out ("SMA", "LWMA", "ACVF") or
// the last word of its name's head ("average" of "Simple moving average"), and the name writes
// no model with its orders.
bool names_by_short_name_or_head(const ReaderState& s, const Token& word) {
  if (word.kind != TokenKind::Word || s.own.name_writes_orders) return false;
  const std::string w = normalize_word(word.lower);
  for (const auto& [short_name, words] : s.own.abbreviations) {
    if (short_name == w) return true;
  }
  return !s.own.name_head.empty() && s.own.name_head.back() == w;
}

// True when the word right before the value at `position` ("=" or ":" may stand between) is, or
// has a piece that is, a word of the input's set.
bool labelled_by_input(std::span<const Token> tokens, std::size_t position, const WordSet& input) {
  std::size_t i = position;
  while (i > 0 && tokens[i - 1].kind == TokenKind::Symbol &&
         (tokens[i - 1].text == "=" || tokens[i - 1].text == ":")) {
    --i;
  }
  if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return false;
  const std::string& word = tokens[i - 1].lower;
  if (input.contains(normalize_word(without_apostrophes(word)))) return true;
  for (std::string_view piece : hyphen_pieces(word)) {
    if (input.contains(normalize_word(without_apostrophes(piece)))) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 3> kNumberTypes = {"", "integer", "number"};
constexpr float kListDominance = 1.25f;  // as for the lists read by the list phase
constexpr float kNumberDominance = 1.5f;

// A number no earlier phase took, with what the question's facts say of it.
struct FreeNumber {
  std::size_t position;
  const std::optional<FoundUnit>& unit;
  bool plain;    // no unit, or a dimensionless one
  bool percent;  // "%" right after it
  const std::vector<WeightedWord>& words;
};

bool whole(double v) { return std::trunc(v) == v; }

// True when the whole number at i is written with an ordinal's ending ("2nd", "3rd", "4th"): an
// ordinal, no value.
bool ordinal_suffix(std::span<const Token> t, std::size_t i) {
  if (t[i].kind != TokenKind::Number || !whole(t[i].value) || i + 1 >= t.size() || t[i + 1].spaced) return false;
  const std::string& w = t[i + 1].lower;
  return t[i + 1].kind == TokenKind::Word && (w == "st" || w == "nd" || w == "rd" || w == "th");
}

// Pairs each free row with the free column `column_of` gives it, where no other free row is
// given that column too, until no more pairs are made.
template <typename ColumnOf>
void place_uncontested(ValueAssignment& a, const ColumnOf& column_of) {
  for (bool placed = true; placed;) {
    placed = false;
    for (std::size_t k = 0; k < a.free_rows.size() && !placed; ++k) {
      const std::size_t row = a.free_rows[k];
      const std::optional<std::size_t> column = column_of(row);
      if (!column) continue;
      const bool contested = std::any_of(a.free_rows.begin(), a.free_rows.end(), [&](std::size_t other) {
        return other != row && column_of(other) == column;
      });
      if (contested) continue;
      a.pairs.emplace_back(row, *column);
      a.free_rows.erase(a.free_rows.begin() + static_cast<std::ptrdiff_t>(k));
      std::erase(a.free_columns, *column);
      placed = true;
    }
  }
}

// "prior estimate 12, variance 4, process variance 0.5, measurement variance 2": a value that
// stayed free because its words fit several inputs equally, when all of them but one went to
// values that fit them better, is the one left (or the one required input left), provided no
// other free value has only that one left too.
void place_by_elimination(ValueAssignment& a, const std::vector<std::vector<float>>& scores,
                          const std::vector<const InputSpec*>& inputs) {
  // The one free column a free row scores on, or none (no column, or several); of several, the
  // one required input among them ("level 50" beside the optional horizon that "one step" fits).
  const auto sole_column = [&](std::size_t row) -> std::optional<std::size_t> {
    std::optional<std::size_t> only, required;
    std::size_t count = 0, required_count = 0;
    for (std::size_t c : a.free_columns) {
      if (!(scores[row][c] > 0.0f)) continue;
      ++count;
      only = c;
      if (inputs[c]->required) {
        ++required_count;
        required = c;
      }
    }
    if (count == 1) return only;
    if (required_count == 1) return required;
    return std::nullopt;
  };
  place_uncontested(a, sole_column);
}

// "an initial level of 38 and an initial trend of 5": a value left free because its words fit
// several inputs (both "initial") goes to the one input among them that the words right beside
// it, of those only that input has among them ("level", not "trend"), tie it to, provided no
// other free value is tied so to that input too.
void place_by_distinct_words(ValueAssignment& a, const std::vector<std::vector<float>>& scores,
                             const std::vector<const WordSet*>& sets, const std::vector<FreeNumber>& numbers,
                             const TextMap<float>& idf) {
  const auto distinct_column = [&](std::size_t row) -> std::optional<std::size_t> {
    std::vector<std::size_t> fits;
    for (std::size_t c : a.free_columns) {
      if (scores[row][c] > 0.0f) fits.push_back(c);
    }
    if (fits.size() < 2) return std::nullopt;
    // Only the words right beside it tell: those further off may speak of another value.
    std::vector<WeightedWord> near_words;
    for (const WeightedWord& w : numbers[row].words) {
      if (w.weight >= 1.0f) near_words.push_back(w);
    }
    std::optional<std::size_t> found;
    for (std::size_t c : fits) {
      WordSet own;
      for (const std::string& w : *sets[c]) {
        if (std::none_of(fits.begin(), fits.end(), [&](std::size_t o) { return o != c && sets[o]->contains(w); })) {
          own.insert(w);
        }
      }
      if (!(neighbour_score(near_words, own, idf) > 0.0f)) continue;
      if (found) return std::nullopt;
      found = c;
    }
    return found;
  };
  place_uncontested(a, distinct_column);
}

bool eligible(const ReaderState& s, const FreeNumber& n, const InputSpec& in);

// "and I measure 0.8" of "the new measurement z (..., what was measured or read)": a value that no
// word ties to any input goes to the one free input that another form of a word right beside it
// (the same stem) ties it to, where no other such value goes there too.
void place_by_word_forms(const ReaderState& s, ValueAssignment& a, const std::vector<std::vector<float>>& scores,
                         const std::vector<FreeNumber>& numbers, const std::vector<const InputSpec*>& open) {
  const auto form_column = [&](std::size_t row) -> std::optional<std::size_t> {
    if (std::any_of(scores[row].begin(), scores[row].end(), [](float v) { return v > 0.0f; })) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t c : a.free_columns) {
      if (!eligible(s, numbers[row], *open[c])) continue;
      StemmedSet forms(s.facts_of(*open[c]).words);
      const bool tied = std::any_of(numbers[row].words.begin(), numbers[row].words.end(), [&](const WeightedWord& w) {
        return w.weight >= 1.0f && utf8_count(w.word) >= 4 && forms.holds(w.word);
      });
      if (!tied) continue;
      if (found) return std::nullopt;
      found = c;
    }
    return found;
  };
  place_uncontested(a, form_column);
}

// True when the number is a count of a calendar unit at another frequency than the data's
// ("weekly demand ... in 3 months"): no count of the data's periods or steps.
bool counts_other_time(const ReaderState& s, const FreeNumber& n) {
  const std::size_t next = n.position + 1;
  if (next >= s.tokens.size() || s.tokens[next].kind != TokenKind::Word) return false;
  const std::string unit = normalize_word(s.tokens[next].lower);
  return time_unit(unit) && other_frequency(s.tokens, unit);
}

// True when the number is a lag written as a bound ("does it cut off after lag 3?", "beyond lag
// 2"): it says where to look, not how many lags to compute.
bool lag_bound(const ReaderState& s, const FreeNumber& n) {
  const std::size_t p = n.position;
  if (p < 2 || s.tokens[p - 1].lower != "lag") return false;
  const std::string& before = s.tokens[p - 2].lower;
  return before == "after" || before == "beyond" || before == "past";
}

// Words before (or after) a count that put what it counts in the future: "the next 3 days", "3
// more values", "for the coming year, 4 quarters".
bool to_come(std::string_view w) {
  static constexpr std::string_view kToCome[] = {"next",    "coming",     "future", "following", "upcoming",
                                                 "further", "more",       "another", "additional"};
  return std::find(std::begin(kToCome), std::end(kToCome), w) != std::end(kToCome);
}

// True when the number counts periods to come ("for the coming year, 4 quarters", "the next 3
// months", "4 steps ahead"): a horizon, never a season's length.
bool counts_periods_to_come(const ReaderState& s, const FreeNumber& n) {
  const std::span<const Token> t = s.tokens;
  const std::size_t p = n.position;
  for (std::size_t k = p >= 6 ? p - 6 : 0; k < p; ++k) {
    if (t[k].kind == TokenKind::Number || SENTENCE_END_MARKS.contains(t[k].text)) return false;
    if (to_come(t[k].lower)) return true;
  }
  return p + 2 < t.size() && t[p + 2].lower == "ahead";
}

// True when the question says a word of the capability's name: only then may a measure in a unit
// of the user's world ("around 220 kg") be one of its values; "convert 72 km/h to m/s" speaks of
// no capability.
bool says_name_word(const ReaderState& s) {
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    for (const std::string& piece : s.question.at[i].pieces) {
      if (s.own.name_set.contains(piece)) return true;
    }
  }
  return false;
}

bool eligible(const ReaderState& s, const FreeNumber& n, const InputSpec& in) {
  if (counts_other_time(s, n) || lag_bound(s, n)) return false;
  if (s.facts_of(in).words.contains("season") && counts_periods_to_come(s, n)) return false;
  // A count of periods to come, the periods named right after it, is a horizon, of no input that
  // is not one ("... carried forward 3 months" is no penalty).
  const std::size_t p = n.position;
  if (whole(s.tokens[p].value) && p + 1 < s.tokens.size() && period_word(normalize_word(s.tokens[p + 1].lower)) &&
      counts_periods_to_come(s, n)) {
    const WordSet& words = s.facts_of(in).words;
    if (!words.contains("horizon") && !words.contains("ahead") && !words.contains("step") && !words.contains("steps") &&
        !words.contains("period") && !words.contains("periods") && !words.contains("lag") && !words.contains("lags")) {
      return false;
    }
  }
  if (const std::optional<units::UnitDims> dims = s.unit_kind(in)) {
    if (!n.unit || n.unit->unit.dims != *dims) return false;
  } else if (!n.plain && !(n.unit && counts_time(in, n.unit->unit)) &&
             !(takes_data_units(in, s.facts_of(in)) && says_name_word(s))) {
    return false;
  }
  if (in.type == "integer") return whole(s.tokens[n.position].value) && !n.percent;
  return true;
}

// True when the input is a smoothing constant or weight, which lies between 0 and 1, and the
// number lies outside.
bool outside_smoothing_range(const ReaderState& s, const FreeNumber& n, const InputSpec& in) {
  if (n.percent || !smoothing_input(s.facts_of(in))) return false;
  const double v = s.tokens[n.position].value;
  return !(v >= 0.0 && v <= 1.0);
}

// "the trend at 5" beside a trend smoothing weight and a starting trend: a number outside the
// smoothing constants' range that its words also tie to another input is not the smoothing
// constant. (Alone, "alpha 1.5" stays alpha's, for the engine to refuse.)
void prefer_inputs_in_range(const ReaderState& s, const std::vector<FreeNumber>& numbers,
                            const std::vector<const InputSpec*>& open, std::vector<std::vector<float>>& scores) {
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    bool other = false;
    for (std::size_t c = 0; c < open.size(); ++c) {
      other |= scores[r][c] > 0.0f && !outside_smoothing_range(s, numbers[r], *open[c]);
    }
    if (!other) continue;
    for (std::size_t c = 0; c < open.size(); ++c) {
      // "alpha 1.4": written right after its own word, it stays the smoothing constant's.
      if (outside_smoothing_range(s, numbers[r], *open[c]) &&
          !labelled_by_input(s.tokens, numbers[r].position, s.facts_of(*open[c]).words)) {
        scores[r][c] = 0.0f;
      }
    }
  }
}

std::int64_t saturating_int(double v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(v);
  if (t >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (t <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(t);
}

// One stray number and one free required input that no word ties to anything else.
bool leftover_fits(const ReaderState& s, const FreeNumber& n, const std::vector<float>& row,
                   const InputSpec& in) {
  for (float score : row) {
    if (!(score == 0.0f)) return false;
  }
  if (s.unit_kind(in) || counts_other_time(s, n) || lag_bound(s, n)) return false;
  if (in.type == "integer" && !whole(s.tokens[n.position].value)) return false;
  if (n.unit && !dimensionless(n.unit->unit.dims)) return false;
  if (!s.facts_of(in).says_nothing_particular) return false;
  for (const OutputFacts& out : s.own.outputs) {
    if (neighbour_score(n.words, out.content, s.index.idf) > 0.0f) return false;
  }
  return true;
}

ArgValue placed_value(const ReaderState& s, const FreeNumber& n, const InputSpec& in) {
  const Token& t = s.tokens[n.position];
  if (s.unit_kind(in)) return ArgValue{ArgValue::Text{t.text + " " + n.unit->text}};
  if (n.percent && to_lower(in.meaning).find("percent") == std::string::npos) {
    return ArgValue{ArgValue::Float{t.value / 100.0}};
  }
  if (in.type == "integer") return ArgValue{ArgValue::Int{saturating_int(t.value)}};
  return ArgValue{ArgValue::Float{t.value}};
}

// True when the word is one the capability's name calls it by ("LWMA" of "Linearly weighted
// moving average (LWMA)"), and the name writes no model with its orders ("AR(p)"), whose numbers
// are orders rather than the method's one setting.
bool names_method(const ReaderState& s, const Token& word) {
  if (word.kind != TokenKind::Word || s.own.name_writes_orders) return false;
  const std::vector<std::string>& words = s.own.name_words;
  return std::find(words.begin(), words.end(), normalize_word(word.lower)) != words.end();
}

// The one open required whole-number input, or none.
const InputSpec* only_required_integer(const ReaderState& s) {
  const InputSpec* found = nullptr;
  for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
    if (!in->required) continue;
    if (found || in->type != "integer") return nullptr;
    found = in;
  }
  return found;
}

// The one open whole-number input whose words hold `word` ("order", "lag"): nullptr when there is
// none, no value when there are several.
std::optional<const InputSpec*> sole_open_integer(const ReaderState& s, std::string_view word) {
  const InputSpec* found = nullptr;
  for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
    if (in->type != "integer" || !s.facts_of(*in).words.contains(word)) continue;
    if (found) return std::nullopt;
    found = in;
  }
  return found;
}

// The number an input was given, or none for a value of another kind.
std::optional<double> number_of(const ArgValue& value) {
  if (const auto* f = std::get_if<ArgValue::Float>(&value.data)) return f->value;
  if (const auto* i = std::get_if<ArgValue::Int>(&value.data)) return static_cast<double>(i->value);
  return std::nullopt;
}

// The order written in a model's name ("fit an AR(2)") is the value of the one open whole-number
// input that is an order, and of nothing else; written after the name a method goes by ("SMA(5)")
// it is that method's one whole-number setting.
void place_model_order(ReaderState& s) {
  if (!s.model_order) return;
  const Token& t = s.tokens[*s.model_order];
  if (!(t.value == std::trunc(t.value))) return;
  // "Yule-Walker AR(12) (one lag per month)": an order read elsewhere that is not the model's
  // leaves the order in doubt.
  for (const InputSpec& in : s.procedure.inputs) {
    if (in.type != "integer" || !s.facts_of(in).words.contains("order")) continue;
    const auto given = s.assigned.find(in.symbol);
    if (given == s.assigned.end()) continue;
    const std::optional<double> n = number_of(given->second);
    if (n && *n != t.value) s.doubt(msg(Msg::DoubtGivenTwice, in.symbol));
  }
  const std::optional<const InputSpec*> sole = sole_open_integer(s, "order");
  if (!sole) return;
  const InputSpec* order = *sole;
  if (!order && *s.model_order >= 2 && names_method(s, s.tokens[*s.model_order - 2])) {
    order = only_required_integer(s);
  }
  if (order) s.assigned.insert_or_assign(order->symbol, ArgValue{ArgValue::Int{saturating_int(t.value)}});
}

// The one whole-number input of a capability that has one, or none.
const InputSpec* sole_integer(const Procedure& proc) {
  const InputSpec* found = nullptr;
  for (const InputSpec& in : proc.inputs) {
    if (in.type != "integer") continue;
    if (found != nullptr) return nullptr;
    found = &in;
  }
  return found;
}

// A window said by the form of what is written ("weights 1, 2, 3, 4", "the 2x4 MA") is the
// capability's one whole-number input; a window read otherwise that says another length is a
// value that cannot be placed.
void place_said_window(ReaderState& s) {
  if (!s.said_window) return;
  const InputSpec* window = sole_integer(s.procedure);
  if (window == nullptr) return;
  const auto it = s.assigned.find(window->symbol);
  if (it == s.assigned.end()) {
    s.assigned.insert_or_assign(window->symbol, ArgValue{ArgValue::Int{*s.said_window}});
  } else if (number_of(it->second) != static_cast<double>(*s.said_window)) {
    ++s.reading.unread;
  }
}

// The letters and the number of a symbol written with an index ("psi4", "rho_3"); none for a
// word of another shape.
std::optional<std::pair<std::string, std::int64_t>> indexed_symbol(const Token& t) {
  if (t.kind != TokenKind::Word) return std::nullopt;
  const std::string& w = t.lower;
  const std::size_t digits = w.find_first_of("0123456789");
  if (digits == 0 || digits == std::string::npos || w.size() - digits > 2 ||
      w.find_first_not_of("0123456789", digits) != std::string::npos) {
    return std::nullopt;
  }
  std::string letters = w.substr(0, digits);
  if (letters.ends_with('_')) letters.pop_back();
  if (letters.empty()) return std::nullopt;
  return std::make_pair(letters, static_cast<std::int64_t>(std::stoll(w.substr(digits))));
}

// True when the letters of an indexed symbol name the terms the capability gives: one of its
// results is written with those letters ("psi" of psi and psi1, "rho" of rho1, "pacf" of pacf1).
bool names_own_terms(const Procedure& proc, std::string_view letters) {
  for (const OutputSpec& out : proc.outputs) {
    std::string lower = to_lower(out.symbol);
    while (!lower.empty() && std::isdigit(static_cast<unsigned char>(lower.back()))) lower.pop_back();
    if (!lower.empty() && lower.back() == '_') lower.pop_back();
    if (lower == letters) return true;
  }
  return false;
}

// "psi1 to psi4", "rho1 through rho6", "psi_0 ... psi_7", and the last term alone after "through",
// "up to" or "until" ("the psi weights through psi_6"): the terms asked for end at n, the value
// of the one open whole-number input that counts terms or lags. A range must start at 0 or 1;
// the last term alone must be one of the capability's own terms.
void place_symbol_range(ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  // "phi_11..phi_44" of a capability whose name says "partial": the partial autocorrelation at
  // lag k written with its index twice.
  const bool partial = s.own.name_word_stems.contains(word_stem("partial"));
  const auto symbol_at = [&](const Token& token) {
    auto indexed = indexed_symbol(token);
    if (indexed && partial && indexed->first == "phi" && indexed->second >= 11 && indexed->second <= 99 &&
        indexed->second % 11 == 0) {
      indexed->second /= 11;
    }
    return indexed;
  };
  for (std::size_t end = 1; end < t.size(); ++end) {
    const auto to = symbol_at(t[end]);
    if (!to || to->second <= 1) continue;
    // Back over the link: "to", "through", "-", "up to", "..", "...", "\u2026".
    std::size_t k = end;
    bool linked = false;
    std::size_t stops = 0;
    // "phi_11, phi_22, ..., phi_66": commas around the dots.
    const bool comma_after_dots = k > 1 && t[k - 1].text == "," && (t[k - 2].text == "." || t[k - 2].text == "\u2026");
    if (comma_after_dots) --k;
    while (k > 0 && (t[k - 1].text == "." || t[k - 1].text == "\u2026")) {
      --k;
      stops += t[k].text == "." ? 1 : 2;
    }
    const bool dots = stops >= 2;
    if (comma_after_dots && !dots) continue;
    // ... and the terms listed before them from the first: the range starts at the first.
    if (dots && k > 1 && t[k - 1].text == ",") {
      std::size_t first = k - 1;
      while (first > 0 && symbol_at(t[first - 1]) && symbol_at(t[first - 1])->first == to->first) {
        if (first >= 2 && t[first - 2].text == ",") {
          first -= 2;
        } else {
          --first;
          break;
        }
      }
      if (first + 1 < k && t[first].text != ",") k = first + 1;
    }
    if (stops > 0 && !dots) continue;
    if (!dots && k > 0) {
      const std::string& link = t[k - 1].lower;
      if (link == "to" || link == "through" || link == "thru" || link == "until" || link == "till" ||
          link == "upto" || link == "-") {
        linked = true;
        --k;
      }
    }
    // "rho_1, rho_2 and rho_3": the terms listed one by one from the first, joined by commas and
    // a last "and", end at the last.
    bool listed = false;
    if (!dots && !linked && k > 0 && (t[k - 1].text == "," || t[k - 1].lower == "and")) {
      std::int64_t expected = to->second - 1;
      std::size_t at = k - 1;
      while (expected >= 1 && at > 0) {
        const auto item = indexed_symbol(t[at - 1]);
        if (!item || item->first != to->first || item->second != expected) break;
        --expected;
        if (at < 2 || (t[at - 2].text != "," && t[at - 2].lower != "and")) {
          --at;
          break;
        }
        at -= 2;
      }
      listed = expected == 0;
      // Not yet the last of the list.
      if (listed && end + 2 < t.size() && (t[end + 1].text == "," || t[end + 1].lower == "and")) {
        const auto next = indexed_symbol(t[end + 2]);
        if (next && next->first == to->first && next->second == to->second + 1) continue;
        // "psi_1, psi_2, ..., psi_5": the list goes on after dots.
        if (t[end + 2].text == "." || t[end + 2].text == "\u2026") continue;
      }
    }
    if (!dots && !linked && !listed) continue;
    const auto from = k > 0 ? symbol_at(t[k - 1]) : std::nullopt;
    const bool range = listed || (from && from->first == to->first && from->second <= 1);
    const bool up_to = linked && !dots && t[k].lower != "-" && names_own_terms(s.procedure, to->first);
    if (!range && !up_to) continue;
    std::optional<const InputSpec*> count = sole_open_integer(s, "term");
    if (!count || *count == nullptr) count = sole_open_integer(s, "lag");
    if (!count || *count == nullptr) return;
    s.assigned.insert_or_assign((*count)->symbol, ArgValue{ArgValue::Int{to->second}});
    return;
  }
}

// The lag that an indexed symbol written as what is asked names: "rho_3", "gamma_3", "acf3" (the
// autocorrelation or autocovariance at lag 3), and "phi_33", "φ22" (the partial autocorrelation at
// lag 3, 2) of a capability whose name says "partial". None for another word, a symbol a value
// is given to ("rho_1 = 0.6", "rho1 is 0.6") or one an earlier phase read.
std::optional<std::int64_t> asked_lag(const ReaderState& s, std::size_t i) {
  const std::span<const Token> t = s.tokens;
  if (s.used[i]) return std::nullopt;
  const auto indexed = indexed_symbol(t[i]);
  if (!indexed || indexed->second < 0) return std::nullopt;
  std::int64_t lag = indexed->second;
  const std::string& letters = indexed->first;
  if (letters == "phi") {
    // "phi_33": the index written twice.
    const std::string digits = std::to_string(lag);
    if (digits.size() != 2 || digits[0] != digits[1] || !s.own.name_word_stems.contains(word_stem("partial"))) {
      return std::nullopt;
    }
    lag = digits[0] - '0';
  } else if (letters != "rho" && letters != "gamma" && letters != "acf" && letters != "acvf") {
    return std::nullopt;
  }
  if (i + 1 < t.size()) {
    const Token& next = t[i + 1];
    if (next.kind == TokenKind::Number || next.kind == TokenKind::List || next.text == "=" ||
        next.lower == "is" || next.lower == "was" || next.lower == "are") {
      return std::nullopt;
    }
    // "rho_1: 0.6" gives a value; "PACF phi_33: 10 12 11 ..." asks of the data after it.
    if (next.text == ":" && i + 2 < t.size() && t[i + 2].kind == TokenKind::Number && !starts_series(t, i + 2)) {
      return std::nullopt;
    }
  }
  return lag;
}

// True when the whole-number input counts lags or terms ("the number of lags K", "the first K
// terms") rather than being one lag.
bool counts_lags(const ReaderState& s, const InputSpec& in) {
  const WordSet& words = s.facts_of(in).words;
  return words.contains("number") || words.contains("first") || words.contains("term");
}

// "rho(2)", "acf(3)", "r_xy(0)": the (cross-)autocorrelation at a lag, and "Q(6)" the portmanteau
// statistic over lags, for the one open whole-number lag. "mean, var, rho_3, gamma_3", "PACF phi_33: ...": the
// lag of the indexed symbols asked, when they all say one, for that lag; "rho_1, rho_2 and
// rho_3": the symbols 1 to n asked count n, for an input that counts lags or terms.
void place_lag_symbol(ReaderState& s) {
  const std::optional<const InputSpec*> sole = sole_open_integer(s, "lag");
  if (!sole || *sole == nullptr) return;
  const InputSpec* lag = *sole;
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 3 < t.size(); ++i) {
    const std::string& w = t[i].lower;
    if (t[i].kind != TokenKind::Word ||
        (w != "rho" && w != "acf" && w != "gamma" && w != "q" && w != "ccf" && w != "r_xy" && w != "rxy")) {
      continue;
    }
    // ("rho(1) = 0.5" gives a value.)
    if (t[i + 1].text != "(" || t[i + 1].spaced || t[i + 2].kind != TokenKind::Number || t[i + 3].text != ")" ||
        (i + 4 < t.size() && t[i + 4].text == "=")) {
      continue;
    }
    if (!whole(t[i + 2].value)) continue;
    s.assigned.insert_or_assign(lag->symbol, ArgValue{ArgValue::Int{saturating_int(t[i + 2].value)}});
    return;
  }
  std::vector<std::int64_t> lags;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (const std::optional<std::int64_t> k = asked_lag(s, i)) lags.push_back(*k);
  }
  if (lags.empty()) return;
  std::sort(lags.begin(), lags.end());
  lags.erase(std::unique(lags.begin(), lags.end()), lags.end());
  if (counts_lags(s, *lag)) {
    if (lags.size() < 2 || lags.front() != 1 || lags.back() != static_cast<std::int64_t>(lags.size())) return;
  } else if (lags.size() != 1 || lags.front() < 1) {
    return;
  }
  s.assigned.insert_or_assign(lag->symbol, ArgValue{ArgValue::Int{lags.back()}});
}

// "second differences", "a first-order model": an ordinal before "order" or before a form of a
// word of the capability's name is the value of its one open whole-number order.
void place_ordinal_order(ReaderState& s) {
  // The one regular order among the inputs, and only while it is open.
  const InputSpec* order = nullptr;
  for (const InputSpec& in : s.procedure.inputs) {
    const WordSet& words = s.facts_of(in).words;
    if (in.type != "integer" || !words.contains("order") || words.contains("seasonal")) continue;
    if (order) return;
    order = &in;
  }
  if (order == nullptr || !s.is_open(*order)) return;
  const WordSet& name_stems = s.own.name_word_stems;
  static constexpr std::pair<std::string_view, std::int64_t> kOrdinals[] = {
      {"first", 1}, {"second", 2}, {"third", 3}, {"fourth", 4}, {"fifth", 5},
      {"1st", 1},   {"2nd", 2},    {"3rd", 3},   {"4th", 4},     {"5th", 5}};
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    std::int64_t value = 0;
    std::size_t next = i + 1;
    std::string w;
    if (ordinal_suffix(t, i)) {
      // "2nd diff": a figure with its ordinal's ending.
      value = saturating_int(t[i].value);
      next = i + 2;
    } else if (t[i].kind == TokenKind::Word) {
      // "second order", "second-order" written as one word.
      const std::string_view word = std::string_view(t[i].lower).substr(0, t[i].lower.find('-'));
      const auto ordinal = std::find_if(std::begin(kOrdinals), std::end(kOrdinals),
                                        [&](const auto& o) { return o.first == word; });
      if (ordinal == std::end(kOrdinals)) continue;
      value = ordinal->second;
      if (word.size() < t[i].lower.size()) {
        const std::string rest = t[i].lower.substr(word.size() + 1);
        w = normalize_word(rest.substr(0, rest.find('-')));
      }
    } else {
      continue;
    }
    if (w.empty()) {
      if (next < t.size() && t[next].text == "-" && next + 1 < t.size()) ++next;
      if (next >= t.size() || t[next].kind != TokenKind::Word) continue;
      w = normalize_word(t[next].lower);
    }
    if (w == "order" || name_stems.contains(word_stem(w))) {
      s.assigned.insert_or_assign(order->symbol, ArgValue{ArgValue::Int{value}});
      return;
    }
  }
}

// The regular and the seasonal order of a capability that takes both ("the order d", "the
// seasonal order D"): the whole-number inputs whose words say "order", without and with
// "seasonal".
std::optional<std::pair<std::size_t, std::size_t>> order_twins(const Procedure& proc,
                                                               const ProcedureFacts& facts) {
  std::optional<std::size_t> regular, seasonal;
  for (std::size_t k = 0; k < proc.inputs.size(); ++k) {
    const WordSet& words = facts.inputs[k].words;
    if (proc.inputs[k].type != "integer" || !words.contains("order")) continue;
    std::optional<std::size_t>& slot = words.contains("seasonal") ? seasonal : regular;
    if (slot) return std::nullopt;
    slot = k;
  }
  if (!regular || !seasonal) return std::nullopt;
  return std::make_pair(*regular, *seasonal);
}

}  // namespace

std::optional<std::size_t> denied_terms(const Procedure& proc, const ProcedureFacts& facts,
                                        std::span<const std::string> words, std::size_t i) {
  if (i + 1 >= words.size() || (words[i] != "no" && words[i] != "without" && words[i] != "zero")) {
    return std::nullopt;
  }
  std::size_t k = i + 1;
  if (words[k] == "the" || words[k] == "any" || words[k] == "an" || words[k] == "a") ++k;
  if (k >= words.size()) return std::nullopt;
  for (std::size_t c = 0; c < proc.inputs.size(); ++c) {
    const InputSpec& in = proc.inputs[c];
    const std::vector<std::string>& meaning = facts.inputs[c].meaning_words;
    const auto says = [&](std::string_view w) { return std::find(meaning.begin(), meaning.end(), w) != meaning.end(); };
    if (in.type == "vector" && says("coefficient") && (words[k] == "ar" || words[k] == "ma") && says(words[k])) return c;
    // "no intercept" of "the constant c (intercept, default 0)": a number that is 0 unless given.
    if ((in.type == "number" || in.type == "integer") && in.meaning.find("default 0)") != std::string::npos &&
        words[k].size() >= 3 && facts.inputs[c].words.contains(normalize_word(words[k]))) {
      return c;
    }
  }
  return std::nullopt;
}

std::optional<CountedDifference> counted_difference(const Procedure& proc, const ProcedureFacts& facts,
                                                    std::span<const std::string> words, std::size_t i) {
  const std::optional<std::pair<std::size_t, std::size_t>> twins = order_twins(proc, facts);
  if (!twins || i >= words.size()) return std::nullopt;
  static constexpr std::pair<std::string_view, std::int64_t> kCounts[] = {
      {"no", 0},  {"zero", 0},   {"without", 0}, {"0", 0},   {"one", 1}, {"a", 1},     {"an", 1},
      {"single", 1}, {"1", 1},   {"two", 2},     {"2", 2},   {"three", 3}, {"3", 3}};
  // Words that say the differences are the regular ones ("ordinary", "non-seasonal").
  static constexpr std::string_view kRegular[] = {"regular", "ordinary", "nonseasonal", "non-seasonal",
                                                  "plain",   "simple",   "usual",       "normal", "first"};
  const auto count = std::find_if(std::begin(kCounts), std::end(kCounts),
                                  [&](const auto& c) { return c.first == words[i]; });
  // Without a count, only the seasonal differences are counted: "seasonal diff lag 4" takes one.
  const bool counted = count != std::end(kCounts);
  const WordSet& seasonal_words = facts.inputs[twins->second].words;
  const WordSet& regular_words = facts.inputs[twins->first].words;
  bool seasonal = false, regular = false;
  for (std::size_t k = counted ? i + 1 : i; k < words.size() && k <= i + 3; ++k) {
    const std::string& w = words[k];
    if (w == "non" && k + 1 < words.size() && words[k + 1] == "seasonal") {
      regular = true;
      ++k;
      continue;
    }
    if (std::find(std::begin(kRegular), std::end(kRegular), w) != std::end(kRegular)) {
      regular = true;
      continue;
    }
    if (seasonal_words.contains(w) && !regular_words.contains(w)) {
      seasonal = true;
      continue;
    }
    // The counted noun: a form of a word of the name that no input's words hold ("difference",
    // "differences" of "differencing").
    bool input_word = false;
    for (const InputFacts& in : facts.inputs) input_word |= in.words.contains(w);
    if (input_word || !facts.name_word_stems.contains(word_stem(w)) || (seasonal && regular) ||
        (!counted && !seasonal)) {
      return std::nullopt;
    }
    return CountedDifference{seasonal ? twins->second : twins->first, counted ? count->second : 1};
  }
  return std::nullopt;
}

namespace {

// "the 2x4 MA", "2×4 CMA": a centred average of even order k written as the 2-term average of
// k-term averages. For a capability whose name says "centred" and that takes one whole number,
// k is said as its window; the 2 is no value.
void read_centred_order(ReaderState& s) {
  if (!s.own.name_word_stems.contains(word_stem("centred")) || sole_integer(s.procedure) == nullptr) return;
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Number || t[i].value != 2.0 || s.used[i] || t[i + 1].spaced) continue;
    std::optional<std::int64_t> k;
    std::size_t last = i + 1;
    const std::string& next = t[i + 1].lower;
    if (t[i + 1].kind == TokenKind::Word && next.size() >= 2 && next.size() <= 4 && next[0] == 'x' &&
        next.find_first_not_of("0123456789", 1) == std::string::npos) {
      k = std::stoll(next.substr(1));
    } else if (t[i + 1].kind == TokenKind::Symbol && next == "*" && i + 2 < t.size() &&
               t[i + 2].kind == TokenKind::Number && !t[i + 2].spaced && !s.used[i + 2] && whole(t[i + 2].value)) {
      k = saturating_int(t[i + 2].value);
      last = i + 2;
    }
    if (!k || *k < 2) continue;
    for (std::size_t q = i; q <= last; ++q) s.used[q] = true;
    s.said_window = *k;
    return;
  }
}

// "no MA terms", "(no AR part)": the coefficients of the part denied are none, written [0], where
// no value gave them; "no intercept" of a number that is 0 unless given is 0.
void place_denied_terms(ReaderState& s) {
  const std::vector<std::string>& words = s.question.words;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::optional<std::size_t> c = denied_terms(s.procedure, s.own, words, i);
    if (!c || !s.is_open(s.procedure.inputs[*c])) continue;
    const InputSpec& in = s.procedure.inputs[*c];
    if (in.type == "number") {
      s.assigned.insert_or_assign(in.symbol, ArgValue{ArgValue::Float{0.0}});
    } else if (in.type == "integer") {
      s.assigned.insert_or_assign(in.symbol, ArgValue{ArgValue::Int{0}});
    } else {
      JsonValue none = JsonValue::array();
      none.push(JsonValue::number(0.0));
      s.assigned.insert_or_assign(in.symbol, ArgValue{ArgValue::Json{std::move(none)}});
    }
  }
}

// The capability's open whole-number input of steps ahead, or none.
const InputSpec* open_horizon(const ReaderState& s) {
  const InputSpec* horizon = nullptr;
  for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
    const WordSet& words = s.facts_of(*in).words;
    if (in->type == "integer" && (words.contains("horizon") || words.contains("ahead"))) horizon = in;
  }
  return horizon;
}

// "F_{t+1}", "x_hat(n+2)", "F(n+1)", "fcst t+2": a count after the time index of the latest
// period, the "+" between, counts periods ahead. It is the open horizon of a capability that has
// one; of a capability that gives one step ahead and has none, "+1" says that step and is no
// value. Several such steps ("xhat_{n+1}..xhat_{n+5}", "F_{t+1}, F_{t+2}, F_{t+3}") ask for the
// forecasts up to the furthest of them.
void read_time_index_steps(ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  const InputSpec* horizon = open_horizon(s);
  std::int64_t furthest = 0;
  for (std::size_t p = 2; p < t.size(); ++p) {
    if (t[p].kind != TokenKind::Number || s.used[p] || t[p - 1].text != "+" || !whole(t[p].value)) continue;
    const std::string& index = t[p - 2].lower;
    if (t[p - 2].kind != TokenKind::Word ||
        !(index == "t" || index == "n" || index.ends_with("_t") || index.ends_with("_n"))) {
      continue;
    }
    if (horizon != nullptr) {
      furthest = std::max(furthest, saturating_int(t[p].value));
    } else if (t[p].value != 1.0) {
      continue;
    }
    s.used[p] = true;
    s.used[p - 1] = true;
  }
  if (horizon != nullptr && furthest > 0) {
    s.assigned.insert_or_assign(horizon->symbol, ArgValue{ArgValue::Int{furthest}});
  }
}

// "... the weekly demand 20, 24, 22, 25, 23, 27, what's the forecast for week 7?": a period
// numbered past the n values of the series read, after "for" or "in" and its period word, is the
// period h = N - n steps ahead. It is the open horizon of a capability that has one; of one that
// gives one step ahead and has none, period n + 1 is that step and no value.
void read_period_past_data(ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  std::size_t n = 0;
  for (const InputSpec& in : s.procedure.inputs) {
    const auto it = s.assigned.find(in.symbol);
    const auto* json = it == s.assigned.end() ? nullptr : std::get_if<ArgValue::Json>(&it->second.data);
    if (json != nullptr && json->value.is_array() && in.type == "vector") n = std::max(n, json->value.items().size());
  }
  if (n < kDataSeriesMin) return;
  const InputSpec* horizon = open_horizon(s);
  for (std::size_t p = 2; p < t.size(); ++p) {
    if (t[p].kind != TokenKind::Number || s.used[p] || !whole(t[p].value) || t[p - 1].kind != TokenKind::Word ||
        (t[p - 2].lower != "for" && t[p - 2].lower != "in")) {
      continue;
    }
    const std::string unit = normalize_word(t[p - 1].lower);
    if (!time_unit(unit) && unit != "period") continue;
    const double ahead = t[p].value - static_cast<double>(n);
    if (ahead < 1.0 || ahead > 24.0) continue;
    if (horizon != nullptr) {
      s.assigned.insert_or_assign(horizon->symbol, ArgValue{ArgValue::Int{static_cast<std::int64_t>(ahead)}});
      horizon = nullptr;
    } else if (ahead != 1.0) {
      continue;
    }
    s.used[p] = true;
  }
}

// "SMA 3 of 4 8 6 10 12", "CMA 3: 5 7 6 8 9", "LWMA 3: 10,12,11,14,15", "simple moving average of
// 3 for 101 104 ...": a whole number right after the capability's own name or short name, "of"
// between or not, is its one required whole-number setting while that is open; not a number
// that begins the data or counts them ("the moving average of 5 values: ...").
void place_setting_after_name(ReaderState& s) {
  const InputSpec* setting = only_required_integer(s);
  if (setting == nullptr) return;
  const std::span<const Token> t = s.tokens;
  for (std::size_t p = 1; p < t.size(); ++p) {
    if (t[p].kind != TokenKind::Number || s.used[p] || !whole(t[p].value) || !(t[p].value >= 1.0)) continue;
    const std::size_t k = t[p - 1].lower == "of" ? p - 1 : p;
    if (k == 0 || !names_by_short_name_or_head(s, t[k - 1]) || starts_series(t, p) || counts_a_series(s, p)) {
      continue;
    }
    if (p + 1 < t.size() && t[p + 1].kind == TokenKind::Word && DATA_NOUNS.contains(normalize_word(t[p + 1].lower))) {
      continue;
    }
    s.assigned.insert_or_assign(setting->symbol, ArgValue{ArgValue::Int{saturating_int(t[p].value)}});
    s.used[p] = true;
    return;
  }
  // "the 4-period EMA", "a 4-quarter centred moving average": a count of periods or points glued
  // before the capability's short name or the head of its name, up to two of its name's words
  // between.
  static constexpr std::string_view kSpans[] = {"period", "point", "day",  "week",
                                                "month",  "quarter", "year", "hour"};
  for (std::size_t p = 0; p + 3 < t.size(); ++p) {
    if (t[p].kind != TokenKind::Number || s.used[p] || !whole(t[p].value) || !(t[p].value >= 1.0) ||
        t[p + 1].text != "-" || t[p + 1].spaced || t[p + 2].spaced ||
        std::find(std::begin(kSpans), std::end(kSpans), normalize_word(t[p + 2].lower)) == std::end(kSpans)) {
      continue;
    }
    std::size_t k = p + 3;
    while (k + 1 < t.size() && k < p + 5 && t[k].kind == TokenKind::Word && !names_by_short_name_or_head(s, t[k]) &&
           s.own.name_word_stems.contains(word_stem(normalize_word(t[k].lower)))) {
      ++k;
    }
    if (!names_by_short_name_or_head(s, t[k])) continue;
    s.assigned.insert_or_assign(setting->symbol, ArgValue{ArgValue::Int{saturating_int(t[p].value)}});
    s.used[p] = true;
    return;
  }
}

// "one seasonal difference at lag 4 followed by one regular difference", "seasonal diff lag 4
// then 1 regular diff": the counts of differences of each kind are the open orders; a figure
// counted so is no other value.
void place_counted_differences(ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  std::vector<std::string> words;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k].kind == TokenKind::Word) words.push_back(normalize_word(without_apostrophes(t[k].lower)));
    else if (t[k].kind == TokenKind::Number && !s.used[k]) words.push_back(t[k].text);
    else words.push_back(t[k].text == "-" ? std::string("-") : std::string());
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    // A count already said ("one seasonal ...") is not said again by the word after it.
    if (i > 0 && counted_difference(s.procedure, s.own, words, i - 1)) continue;
    const std::optional<CountedDifference> c = counted_difference(s.procedure, s.own, words, i);
    if (!c) continue;
    const InputSpec& in = s.procedure.inputs[c->input];
    if (!s.is_open(in)) continue;
    s.assigned.insert_or_assign(in.symbol, ArgValue{ArgValue::Int{c->count}});
    if (t[i].kind == TokenKind::Number) s.used[i] = true;
  }
}

// The number of coefficients of the one model the question writes with its orders ("AR(1)" 1,
// "ARMA(1,1)" 2, "ARIMA(2,1,1)" 3), or none.
std::optional<std::int64_t> model_parameter_count(const QuestionFacts& q) {
  if (!q.model_orders) return std::nullopt;
  return q.model_orders->ar.value_or(0) + q.model_orders->ma.value_or(0);
}

// "the residuals of an AR(1) fit", "after fitting an ARMA(1,1)", "my ARIMA(2,0,0) converged":
// the number of fitted parameters is that of the model written, for the open input that counts
// them.
void place_fitted_parameters(ReaderState& s) {
  const InputSpec* fitted = nullptr;
  for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
    const WordSet& words = s.facts_of(*in).words;
    if (in->type == "integer" && words.contains("fitted") && words.contains("parameter")) fitted = in;
  }
  if (fitted == nullptr) return;
  const bool fit = std::any_of(s.tokens.begin(), s.tokens.end(), [](const Token& t) {
    static constexpr std::string_view kFitted[] = {"fit",       "fitted",   "fitting",  "estimated",
                                                   "converge",  "converged", "residual", "residuals",
                                                   "resid",     "resids"};
    return t.kind == TokenKind::Word && std::find(std::begin(kFitted), std::end(kFitted), t.lower) != std::end(kFitted);
  });
  if (!fit) return;
  if (const std::optional<std::int64_t> n = model_parameter_count(s.question)) {
    s.assigned.insert_or_assign(fitted->symbol, ArgValue{ArgValue::Int{*n}});
  }
}

// "quarterly sales", "the four quarters", "monthly data": the season length that the data's
// period says, for the open required whole-number input that is a seasonal period, when no
// number gave it.
void place_season_word(ReaderState& s) {
  const InputSpec* season = nullptr;
  for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
    if (in->type == "integer" && in->required && s.facts_of(*in).words.contains("season")) season = in;
  }
  if (season == nullptr) return;
  // "three seasons a year", "six per year", "three blocks a year": a count of the periods in a
  // year says the season's length outright, whatever else the question says.
  static constexpr std::pair<std::string_view, std::int64_t> kCounts[] = {
      {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5}, {"six", 6}, {"seven", 7}, {"twelve", 12}};
  const std::span<const Token> tokens = s.tokens;
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    std::int64_t n = 0;
    for (const auto& [word, count] : kCounts) {
      if (tokens[i].lower == word) n = count;
    }
    if (tokens[i].kind == TokenKind::Number && whole(tokens[i].value) && tokens[i].value >= 2.0 && tokens[i].value <= 12.0) {
      n = static_cast<std::int64_t>(tokens[i].value);
    }
    if (n == 0) continue;
    std::size_t k = i + 1;
    if (tokens[k].kind == TokenKind::Word && tokens[k].lower != "per" && tokens[k].lower != "a") ++k;
    if (k + 1 < tokens.size() && (tokens[k].lower == "per" || tokens[k].lower == "a" || tokens[k].lower == "each") &&
        tokens[k + 1].lower == "year") {
      s.assigned.insert_or_assign(season->symbol, ArgValue{ArgValue::Int{n}});
      if (tokens[i].kind == TokenKind::Number) s.used[i] = true;
      return;
    }
  }
  std::int64_t length = 0;
  for (const Token& t : s.tokens) {
    if (t.kind != TokenKind::Word) continue;
    std::int64_t said = 0;
    if (t.lower == "quarterly" || t.lower == "quarter" || t.lower == "quarters") said = 4;
    if (t.lower == "monthly") said = 12;
    if (said == 0) continue;
    if (length != 0 && length != said) return;
    length = said;
  }
  if (length != 0) s.assigned.insert_or_assign(season->symbol, ArgValue{ArgValue::Int{length}});
}

// Short lists written as plain numbers ("AR coefficient 0.5 and MA coefficients 0.6, 0.1", "ar 0.3
// 0.2"): the list phase reads runs of three numbers or more, so one number, or two joined by ",",
// "and" or a blank, that no number input took go to the open vector input that their words
// clearly name.
bool joined(std::span<const Token> tokens, std::size_t a, std::size_t b) {
  if (b == a + 1) return tokens[b].spaced;  // "ar 0.3 0.2": a blank between two numbers
  if (b == a + 2) return tokens[a + 1].text == "," || tokens[a + 1].lower == "and";
  return b == a + 3 && tokens[a + 1].text == "," && tokens[a + 2].lower == "and";
}

// "an AR(2) with coefficients 0.5 and 0.3", "thetas 1.5/0.8": two numbers written together
// whose words fit two numbered inputs of one name (phi1 and phi2) alike are those inputs, in order.
void place_numbered_pairs(ReaderState& s, const std::vector<FreeNumber>& numbers,
                          std::vector<std::size_t>& free_rows) {
  for (std::size_t i = 0; i + 1 < free_rows.size(); ++i) {
    const FreeNumber& a = numbers[free_rows[i]];
    const FreeNumber& b = numbers[free_rows[i + 1]];
    const bool together = joined(s.tokens, a.position, b.position) ||
                          (b.position == a.position + 2 && s.tokens[a.position + 1].text == "/");
    if (!together || !a.plain || !b.plain || a.percent || b.percent) continue;
    for (const InputSpec* first : s.open_inputs(kNumberTypes)) {
      const std::string& sym = first->symbol;
      if (sym.size() < 2 || sym.back() != '1') continue;
      const std::string base = sym.substr(0, sym.size() - 1);
      const InputSpec* second = nullptr;
      bool third = false;
      for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
        if (in->symbol == base + "2") second = in;
        if (in->symbol == base + "3") third = true;
      }
      if (second == nullptr || third) continue;
      const float one = neighbour_score(a.words, s.facts_of(*first).words, s.index.idf);
      const float two = neighbour_score(a.words, s.facts_of(*second).words, s.index.idf);
      // "MA(2) 0.5, 0.2": right after the model written with its order, the pair is its two
      // coefficients.
      // "AR(2), 0.3 / 0.4", "MA(2): 0.5, 0.2": a comma or colon may stand between.
      const std::size_t at = a.position >= 1 && (s.tokens[a.position - 1].text == "," ||
                                                 s.tokens[a.position - 1].text == ":")
                                 ? a.position - 1
                                 : a.position;
      const bool after_model = at >= 4 && s.tokens[at - 1].text == ")" && s.tokens[at - 3].text == "(" &&
                               ((s.tokens[at - 4].lower == "ma" && base == "theta") ||
                                (s.tokens[at - 4].lower == "ar" && base == "phi"));
      if (!after_model && (!(one > 0.0f) || one != two)) continue;
      s.assigned.insert_or_assign(first->symbol, ArgValue{ArgValue::Float{s.tokens[a.position].value}});
      s.assigned.insert_or_assign(second->symbol, ArgValue{ArgValue::Float{s.tokens[b.position].value}});
      // The "/" of "1.5/0.8" joins the pair, and is no arithmetic.
      if (b.position == a.position + 2 && s.tokens[a.position + 1].text == "/") s.used[a.position + 1] = true;
      free_rows.erase(free_rows.begin() + static_cast<std::ptrdiff_t>(i),
                      free_rows.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return;
    }
  }
}

// A list of a model's parameters (its coefficients, autocorrelations or candidate constants),
// which one or two numbers may fill; a data series never is.
bool parameter_list(const InputFacts& in) {
  for (const std::string& w : in.meaning_words) {
    if (w == "coefficient" || w == "autocorrelation" || w == "candidate") return true;
  }
  return false;
}

void place_short_lists(ReaderState& s, const std::vector<FreeNumber>& numbers,
                       std::vector<std::size_t>& free_rows) {
  constexpr std::array<std::string_view, 1> kVectorType = {"vector"};
  const std::vector<const InputSpec*> open = s.open_inputs(kVectorType);
  if (open.empty()) return;
  std::vector<const WordSet*> sets;
  for (const InputSpec* in : open) sets.push_back(&s.facts_of(*in).words);
  std::vector<bool> taken(open.size(), false);
  // Once a list input is taken, the values that its words made ambiguous are read again ("an
  // AR(1) with coefficient 0.9 and an MA term of 0.2": the MA term's value takes theta, then 0.9
  // is phi's).
  for (bool placed = true; placed;) {
  placed = false;
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < free_rows.size();) {
    std::size_t end = i + 1;
    if (end < free_rows.size() &&
        joined(s.tokens, numbers[free_rows[i]].position, numbers[free_rows[end]].position)) {
      ++end;
    }
    const FreeNumber& first = numbers[free_rows[i]];
    // A pair inside a longer run of numbers is no short list.
    const std::size_t last = numbers[free_rows[end - 1]].position;
    const bool blank_run =
        (first.position > 0 && s.tokens[first.position - 1].kind == TokenKind::Number) ||
        (last + 1 < s.tokens.size() && s.tokens[last + 1].kind == TokenKind::Number);
    bool all_plain = !blank_run;
    for (std::size_t k = i; k < end; ++k) all_plain &= numbers[free_rows[k]].plain && !numbers[free_rows[k]].percent;
    std::size_t best = open.size();
    float best_score = 0.0f;
    float rival = 0.0f;
    // "phi = 0.5" gives a list input one number on purpose: a capability that takes a number
    // there reads it, this one does not.
    const std::size_t at = first.position;
    const bool assigned_form = at >= 2 && (s.tokens[at - 1].text == "=" || s.tokens[at - 1].text == ":") &&
                               s.tokens[at - 2].kind == TokenKind::Word;
    for (std::size_t c = 0; all_plain && c < open.size(); ++c) {
      if (taken[c]) continue;
      if (assigned_form && end == i + 1 && s.facts_of(*open[c]).lower_symbol == s.tokens[at - 2].lower) {
        continue;
      }
      // One number is a series of one only where the question says so; "a new measurement of 12"
      // is no data series.
      if (end == i + 1 && !parameter_list(s.facts_of(*open[c]))) continue;
      const float score = neighbour_score(first.words, *sets[c], s.index.idf);
      if (score > best_score) {
        rival = best_score;
        best_score = score;
        best = c;
      } else {
        rival = std::max(rival, score);
      }
    }
    if (best < open.size() && !taken[best] && rival * kListDominance <= best_score) {
      JsonValue items = JsonValue::array();
      for (std::size_t k = i; k < end; ++k) {
        const Token& t = s.tokens[numbers[free_rows[k]].position];
        items.push(number_json(t.value, t.text));
      }
      s.assigned.insert_or_assign(open[best]->symbol, ArgValue{ArgValue::Json{std::move(items)}});
      taken[best] = true;
      placed = true;
    } else {
      for (std::size_t k = i; k < end; ++k) left.push_back(free_rows[k]);
    }
    i = end;
  }
  free_rows = std::move(left);
  }
}

}  // namespace

std::optional<ModelOrders> written_model_orders(std::span<const Token> t) {
  std::optional<ModelOrders> found;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || t[i + 1].spaced) continue;
    const std::string& w = t[i].lower;
    if (w != "ar" && w != "ma" && w != "arma" && w != "arima") continue;
    std::vector<double> orders;
    if (t[i + 1].kind == TokenKind::List && t[i + 1].text.starts_with("(")) {
      const std::optional<JsonValue> list = read_list_value(t[i + 1].text);
      if (!list) continue;
      for (const JsonValue& v : list->items()) {
        const std::optional<double> d = v.is_number() ? json_number_double(v.number_text()) : std::nullopt;
        if (!d) return std::nullopt;
        orders.push_back(*d);
      }
    } else if (i + 3 < t.size() && t[i + 1].text == "(" && t[i + 2].kind == TokenKind::Number &&
               t[i + 3].text == ")") {
      orders.push_back(t[i + 2].value);
    }
    const std::size_t expected = w == "arma" ? 2 : w == "arima" ? 3 : 1;
    if (orders.size() != expected) continue;
    for (const double o : orders) {
      if (!(o >= 0 && o <= 100 && std::trunc(o) == o)) return std::nullopt;
    }
    ModelOrders m;
    if (w == "ar") m.ar = static_cast<std::int64_t>(orders[0]);
    if (w == "ma") m.ma = static_cast<std::int64_t>(orders[0]);
    if (w == "arma") m = {static_cast<std::int64_t>(orders[0]), static_cast<std::int64_t>(orders[1])};
    if (w == "arima") m = {static_cast<std::int64_t>(orders[0]), static_cast<std::int64_t>(orders[2])};
    // Two models written with other orders: none is the question's.
    if (found && (found->ar.value_or(0) != m.ar.value_or(0) || found->ma.value_or(0) != m.ma.value_or(0))) {
      return std::nullopt;
    }
    found = m;
  }
  return found;
}

// True when the number at p, written with "%", is the percentage an output's meaning writes ("the
// 95% prediction interval" of "the lower 95 % limit (prediction interval)"): it names that
// output, and is no stated value.
bool names_percent_output(const ReaderState& s, std::size_t p) {
  if (p + 1 >= s.tokens.size() || s.tokens[p + 1].text != "%") return false;
  const std::string written = s.tokens[p].text + " %";
  return std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(), [&](const OutputSpec& out) {
    return out.meaning.find(written) != std::string::npos;
  });
}

// True when the number at p is a lag that an output's meaning writes ("its lag-1 autocovariance" of
// "the autocovariance at lag 1 (gamma_1)") and no input takes a lag: it names that output.
bool names_lag_output(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  std::size_t k = p;
  if (k > 0 && t[k - 1].text == "-" && !t[k - 1].spaced) --k;
  if (k == 0 || normalize_word(t[k - 1].lower) != "lag") return false;
  const auto names = [&](const std::string& written) {
    return std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(), [&](const OutputSpec& out) {
      const std::size_t at = out.meaning.find(written);
      return at != std::string::npos && (at + written.size() == out.meaning.size() ||
                                         !std::isdigit(static_cast<unsigned char>(out.meaning[at + written.size()])));
    });
  };
  // "the theoretical lag-1 autocorrelation", "the autocorrelation at lag 1" of a capability with a
  // result "rho1 (the lag-1 autocorrelation)": that result, written with its lag, even where an
  // input counts lags (the count keeps its default).
  if (t[p].text == "1" && names("lag-1")) return true;
  for (const InputSpec& in : s.procedure.inputs) {
    if (s.facts_of(in).words.contains("lag")) return false;
  }
  return names("lag " + t[p].text);
}

// True when the number at p stands in the index of a symbol ("x_{t-1}", "e_{t-2}"): no value.
bool subscript_index(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t k = p; k > 0 && p - k < 4; --k) {
    const Token& before = t[k - 1];
    if (before.text == "{") return k >= 2 && t[k - 2].kind == TokenKind::Word && t[k - 2].lower.ends_with("_");
    if (before.spaced && before.text != "-" && before.text != "+") return false;
  }
  return false;
}

// True when the number at p is the minutes of a clock time ("10:00"): no value of its own.
bool clock_minutes(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  return p >= 2 && t[p].text.size() == 2 && !t[p].spaced && t[p - 1].text == ":" && !t[p - 1].spaced &&
         t[p - 2].kind == TokenKind::Number && whole(t[p - 2].value) && t[p].value < 60.0;
}

// True when the number at p labels an exercise ("Problem 5: test ...", "Question 3(b): ..."): no
// value of the computation.
bool exercise_label(const ReaderState& s, std::size_t p) {
  static constexpr std::string_view kLabels[] = {"problem", "question", "exercise", "homework",
                                                 "example", "task", "part"};
  return p > 0 && whole(s.tokens[p].value) &&
         std::find(std::begin(kLabels), std::end(kLabels), s.tokens[p - 1].lower) != std::end(kLabels);
}

// True when the number at p stands inside a formula written in words ("it's level + 3 x trend",
// "mean - 2 * sd"): a coefficient of the formula, no value given.
bool in_word_formula(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  const auto sign = [&](std::size_t k) {
    return k < t.size() && ((t[k].kind == TokenKind::Symbol && (t[k].text == "+" || t[k].text == "-" ||
                                                                t[k].text == "*" || t[k].text == "\u00d7")) ||
                            t[k].lower == "x" || t[k].lower == "times");
  };
  const auto word = [&](std::size_t k) {
    return k < t.size() && t[k].kind == TokenKind::Word && t[k].lower != "x" && utf8_count(t[k].lower) >= 3;
  };
  return p >= 2 && sign(p - 1) && word(p - 2) && sign(p + 1) && word(p + 2);
}

// True when the number at p names one quarter of the year or the first season ("quarter 1 as the
// baseline", "starts in season 1") for a capability that takes no time point: a label, no value.
bool season_label(const ReaderState& s, std::size_t p) {
  const bool timed = std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(),
                                 [](const InputSpec& in) { return in.symbol == "t" || in.symbol == "t0"; });
  const double v = s.tokens[p].value;
  // (Not "season 4" of a season's length: only the first season names one.)
  return !timed && p > 0 && whole(v) &&
         ((s.tokens[p - 1].lower == "quarter" && v >= 1.0 && v <= 4.0) || (s.tokens[p - 1].lower == "season" && v == 1.0));
}

// "with a cycle of 3", "a three-period seasonal cycle", "a 4-quarter cycle": the length of the
// cycle is the seasonal period, for the capability's whole-number input of that name; said again
// where the period was given, it is no other value.
void place_cycle_length(ReaderState& s) {
  const InputSpec* season = nullptr;
  for (const InputSpec& in : s.procedure.inputs) {
    if (in.type == "integer" && in.meaning.find("season length") != std::string::npos) season = &in;
  }
  if (season == nullptr) return;
  static constexpr std::pair<std::string_view, std::int64_t> kCounts[] = {
      {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5}, {"six", 6}, {"seven", 7}, {"twelve", 12}};
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (normalize_word(t[i].lower) != "cycle") continue;
    std::optional<std::int64_t> n;
    std::optional<std::size_t> number;  // the token of the length, where written in figures
    if (i + 2 < t.size() && t[i + 1].lower == "of" && t[i + 2].kind == TokenKind::Number && !s.used[i + 2] &&
        whole(t[i + 2].value) && t[i + 2].value >= 2.0 && t[i + 2].value <= 52.0) {
      n = static_cast<std::int64_t>(t[i + 2].value);
      number = i + 2;
    }
    std::size_t b = i;
    if (b > 0 && t[b - 1].lower == "seasonal") --b;
    // "three-period", or "4-quarter" read as 4, "-", "quarter".
    if (!n && b > 0 && t[b - 1].kind == TokenKind::Word) {
      const std::vector<std::string_view> pieces = hyphen_pieces(t[b - 1].lower);
      if (pieces.size() == 2) {
        for (const auto& [word, count] : kCounts) {
          if (pieces[0] == word) n = count;
        }
      }
      if (!n && b >= 3 && t[b - 2].text == "-" && t[b - 3].kind == TokenKind::Number && !s.used[b - 3] &&
          whole(t[b - 3].value) && t[b - 3].value >= 2.0 && t[b - 3].value <= 52.0) {
        n = static_cast<std::int64_t>(t[b - 3].value);
        number = b - 3;
      }
    }
    if (!n) continue;
    const auto given = s.assigned.find(season->symbol);
    if (given == s.assigned.end()) {
      s.assigned.insert_or_assign(season->symbol, ArgValue{ArgValue::Int{*n}});
    } else if (number_of(given->second) != static_cast<double>(*n)) {
      continue;
    }
    if (number) s.used[*number] = true;
  }
}

// True when the number at p is a year after "since" ("annual values since 2005: ..."): when the
// data begin, no stated value.
bool year_since(const ReaderState& s, std::size_t p) {
  const double v = s.tokens[p].value;
  return p > 0 && s.tokens[p - 1].lower == "since" && whole(v) && v >= 1800.0 && v <= 2200.0;
}

// True when the number at p counts the values of a series read ("the 12 values 7, 9, ...", "my 4
// numbers: 3, 5, 4, 6", "6 months of revenue so far, 12, 15, ..."): a whole number as large as a
// list placed, right before a word for data, or for a calendar period with "of" after it or
// "last", "past" or "over" before it. It says how long the data are, and is no stated value.
bool counts_a_series(const ReaderState& s, std::size_t p) {
  const Token& t = s.tokens[p];
  if (p + 1 >= s.tokens.size() || s.tokens[p + 1].kind != TokenKind::Word) return false;
  // "the 20 annual observations": how often they were taken, then the data word.
  std::size_t at = p + 1;
  if (frequency_unit(s.tokens[at].lower) && at + 1 < s.tokens.size() &&
      s.tokens[at + 1].kind == TokenKind::Word && DATA_NOUNS.contains(normalize_word(s.tokens[at + 1].lower))) {
    ++at;
  }
  const std::string next = normalize_word(s.tokens[at].lower);
  const std::string before = p > 0 ? s.tokens[p - 1].lower : std::string();
  // "the next 3 days", "3 more values" are to come, not the data.

  if (to_come(before)) return false;
  if (p + 2 < s.tokens.size() &&
      to_come(s.tokens[p + 2].lower)) {
    return false;
  }
  // A count of periods (or hours, minutes) counts the data only as "12 months of prices", "over
  // the last 6 weeks" or "in four weeks were ...".
  static constexpr std::string_view kPast[] = {"last", "past", "over", "previous", "first"};
  const std::string after = at + 1 < s.tokens.size() ? s.tokens[at + 1].lower : std::string();
  // "quarterly sales for the last 2 years: 40, 90, ...": how long the data run, right before them.
  if (time_unit(next) && (before == "last" || before == "past") && after == ":" && at + 2 < s.tokens.size() &&
      (s.tokens[at + 2].kind == TokenKind::Number || s.tokens[at + 2].kind == TokenKind::List)) {
    return true;
  }
  const bool spans = time_unit(next) || next == "period" || next == "hour" || next == "minute";
  const bool past = std::find(std::begin(kPast), std::end(kPast), before) != std::end(kPast);
  const bool period = spans && (after == "of" || after == "was" || after == "were" || past);
  // "the last 10 checks were 499.5, ...": any plural noun after "last" or "past" before the data.
  const bool counted_things = (before == "last" || before == "past") && s.tokens[at].lower != next &&
                              (after == "were" || after == ":");
  if (!(t.value >= 2.0) || !whole(t.value)) return false;
  // "I've got 12 residuals from a model: 0.5, -0.3, ...": as many values right after its words, the
  // first a plural noun of things (not steps, periods, lags or points, which count other things).
  const bool things = s.tokens[p + 1].lower != next && !time_unit(next) && next != "period" && next != "step" &&
                      next != "lag" && next != "point" && next != "time";
  for (std::size_t q = p + 1; things && q < s.tokens.size() && q <= p + 7; ++q) {
    const Token& u = s.tokens[q];
    if (u.kind == TokenKind::Word || u.text == ":" || u.text == "'") continue;
    const TokenFacts& f = s.question.at[q];
    const std::size_t items = u.kind == TokenKind::List && f.list ? f.list->items().size()
                              : u.kind == TokenKind::Number ? std::max(f.number_run.size(), f.blank_run.size())
                                                            : 0;
    if (items >= kDataSeriesMin && static_cast<double>(items) == t.value) return true;
    break;
  }
  for (const InputSpec& in : s.procedure.inputs) {
    const auto it = s.assigned.find(in.symbol);
    const auto* json = it == s.assigned.end() ? nullptr : std::get_if<ArgValue::Json>(&it->second.data);
    if (json == nullptr || !json->value.is_array() || static_cast<double>(json->value.items().size()) != t.value) {
      continue;
    }
    // "12 residuals from a model: ..." of "the series or residuals": the list input's own word.
    if (DATA_NOUNS.contains(next) || period || counted_things || s.facts_of(in).words.contains(next)) return true;
  }
  return false;
}

// True when the number at p, written with "%", is a test's significance or confidence level
// ("is the null rejected at 5%?", "at the 10 % level", "95% confidence") and no input of the
// capability is a percentage: no capability takes a level, so it is no stated value.
bool significance_level(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  if (p + 1 >= t.size() || t[p + 1].text != "%") return false;
  for (const InputSpec& in : s.procedure.inputs) {
    if (to_lower(in.meaning).find("percent") != std::string::npos) return false;
  }
  const bool after_at = (p >= 1 && t[p - 1].lower == "at") ||
                        (p >= 2 && t[p - 1].lower == "the" && t[p - 2].lower == "at");
  static constexpr std::string_view kLevels[] = {"level", "significance", "confidence", "critical"};
  const bool before_level =
      p + 2 < t.size() && std::find(std::begin(kLevels), std::end(kLevels), t[p + 2].lower) != std::end(kLevels);
  return after_at || before_level;
}

// True when the number is a measure in a physical unit that no input of the capability takes and
// that no word ties to any input ("the pump is rated for 15 kW", "a 1 km time trial"): it tells
// of the user's world, not of the computation. A measure beside an input's words ("starting
// level 205 kg") stays a value that cannot be placed, and so a doubt.
bool context_measure(const ReaderState& s, const TokenFacts& f) {
  if (!f.unit || dimensionless(f.unit->unit.dims)) return false;
  for (const InputSpec& in : s.procedure.inputs) {
    if (s.unit_kind(in) || counts_time(in, f.unit->unit)) return false;
    if (neighbour_score(f.words, s.facts_of(in).words, s.index.idf) > 0.0f) return false;
  }
  return true;
}


// True when the number stands alone in a sentence, or a bracketed aside, that says nothing of the
// computation: no other number, no list, no "=", no symbol before it, and no word of the
// capability's own, of its inputs (nor the start of one, "param") or of its results ("We're
// thinking of adding a wall that would cost about 15,000.", "(there was a concert nearby with
// maybe 5,000 people)"). Such a number tells of the user's world; a number in a sentence that
// speaks of the capability, or of another method's parameter ("a filter with lambda 1600"), and
// that places nowhere stays a doubt.
// The sentence around the token at p, [first, end): "." ends a sentence only before a blank or
// the end ("lags 1..4" is one phrase).
std::pair<std::size_t, std::size_t> sentence_around(std::span<const Token> t, std::size_t p) {
  const auto ends = [&](std::size_t k) {
    return SENTENCE_END_MARKS.contains(t[k].text) && (t[k].text != "." || k + 1 >= t.size() || t[k + 1].spaced);
  };
  std::size_t from = p, to = p + 1;
  while (from > 0 && !ends(from - 1)) --from;
  while (to < t.size() && !ends(to)) ++to;
  return {from, to};
}

bool in_aside(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  // The brackets around it, where both are there (an aside may end in "!"); else its sentence.
  std::size_t from = p, to = p + 1;
  while (from > 0 && t[from - 1].text != "(" && t[from - 1].text != ")") --from;
  while (to < t.size() && t[to].text != ")" && t[to].text != "(") ++to;
  const bool bracketed = from > 0 && t[from - 1].text == "(" && to < t.size() && t[to].text == ")";
  if (!bracketed) std::tie(from, to) = sentence_around(t, p);
  if (p > 0 && (t[p - 1].text == "=" || greek_letter_name(t[p - 1].lower) ||
                s.index.input_symbols.contains(t[p - 1].lower))) {
    return false;
  }
  // A single value's input, by its words; a list input by its symbol only (its words, such as
  // "the series, oldest first", say nothing that a number could be).
  const auto names_input = [&](const std::string& w) {
    for (const InputSpec& in : s.procedure.inputs) {
      const InputFacts& f = s.facts_of(in);
      if (f.lower_symbol == w) return true;
      if (std::find(kNumberTypes.begin(), kNumberTypes.end(), in.type) == kNumberTypes.end()) continue;
      if (f.words.contains(w)) return true;
      if (utf8_count(w) < 4) continue;
      for (const std::string& iw : f.words) {
        if (iw.starts_with(w)) return true;
      }
    }
    return false;
  };
  for (std::size_t k = from; k < to; ++k) {
    // A bracketed aside may tell of several things ("(3 generations, 22 staff in spring!)"), each
    // number with its word; a sentence only of one.
    const bool counted = bracketed && t[k].kind == TokenKind::Number && k + 1 < to &&
                         t[k + 1].kind == TokenKind::Word;
    if (k != p && !counted && (t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List)) return false;
    if (t[k].text == "=") return false;
    if (t[k].kind != TokenKind::Word) continue;
    const std::string w = normalize_word(without_apostrophes(t[k].lower));
    if (STOP_WORDS.contains(w)) continue;
    if (s.own.vocabulary.holds(w) || names_input(w)) return false;
    for (const OutputFacts& out : s.own.outputs) {
      if (out.words.contains(w)) return false;
    }
  }
  return true;
}

// True when the number at p is part of what the user believes or asks to have checked: in a
// clause with a verb of believing before it ("I think the mean is 4 but I'm not sure", "my
// accountant reckons about 8 percent", "I expect lags 4 and 5 to be zero"), or in a yes-or-no
// question of its own ("is alpha 2/(k+1)?", "do we divide by n or n-1?"). Such a number is a
// result guessed, or arithmetic on symbols, not a value to compute from.
bool in_guess(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  const auto [from, to] = sentence_around(t, p);
  // The clauses of the sentence part at a "," (not one between the numbers of a list), ";", ":",
  // a spaced dash or "but".
  const auto parts = [&](std::size_t k) {
    if (t[k].text == ",") return !(k > 0 && t[k - 1].kind == TokenKind::Number && k + 1 < t.size() && t[k + 1].kind == TokenKind::Number);
    return t[k].text == ";" || t[k].text == ":" || (t[k].text == "-" && t[k].spaced) || t[k].lower == "but";
  };
  std::size_t clause = p;
  while (clause > from && !parts(clause - 1)) --clause;
  // A verb of believing in the number's clause, before it ("I think the mean is 4 but ...").
  static constexpr std::string_view kBelieving[] = {
      "think", "thinks", "thought", "believe", "believes", "expect", "expects", "suspect",
      "suspects", "assume", "assumes", "reckon", "reckons", "reckoned", "claims", "getting"};
  for (std::size_t k = clause; k < p; ++k) {
    if (std::find(std::begin(kBelieving), std::end(kBelieving), t[k].lower) != std::end(kBelieving)) return true;
  }
  // ("Could you ..." and "can you ..." ask for the computation itself.)
  static constexpr std::string_view kAuxiliaries[] = {"is", "are", "am", "was", "were", "do", "does", "did"};
  return to < t.size() && t[to].text == "?" && clause < p &&
         std::find(std::begin(kAuxiliaries), std::end(kAuxiliaries), t[clause].lower) != std::end(kAuxiliaries);
}

// True for a sign of arithmetic or a bracket of it ("/", "*", "+", "-", "^", "(", ")").
bool arithmetic_sign(const Token& t) {
  return t.kind == TokenKind::Symbol && (t.text == "/" || t.text == "*" || t.text == "+" || t.text == "-" ||
                                         t.text == "^" || t.text == "(" || t.text == ")");
}

// "Find the sample autocorrelation at lag 2 of ... Is r_2 supposed to be smaller than r_1?": a
// number in what the user believes or asks to have checked does not compete for an input that a
// number stated elsewhere is tied to.
void prefer_stated_to_guessed(const ReaderState& s, const std::vector<FreeNumber>& numbers,
                              std::vector<std::vector<float>>& scores) {
  std::vector<bool> guessed(numbers.size());
  for (std::size_t r = 0; r < numbers.size(); ++r) guessed[r] = in_guess(s, numbers[r].position);
  if (std::none_of(guessed.begin(), guessed.end(), [](bool g) { return g; })) return;
  const std::size_t columns = scores.empty() ? 0 : scores[0].size();
  for (std::size_t c = 0; c < columns; ++c) {
    bool stated = false;
    for (std::size_t r = 0; r < numbers.size(); ++r) stated |= !guessed[r] && scores[r][c] > 0.0f;
    if (!stated) continue;
    for (std::size_t r = 0; r < numbers.size(); ++r) {
      if (guessed[r]) scores[r][c] = 0.0f;
    }
  }
}

// True when every input the number's words tie it to has a value by now: no input is left for it.
bool no_input_left(const ReaderState& s, const std::vector<float>& row, const std::vector<const InputSpec*>& open) {
  for (std::size_t c = 0; c < open.size(); ++c) {
    if (row[c] > 0.0f && s.is_open(*open[c])) return false;
  }
  return true;
}

// True when the number counts things of the user's world that no capability speaks of: a whole
// number before a span of time lived through ("for 3 years", "teaching for 30 years") or
// before a plural noun that names nothing any capability computes ("14 kayaks", "8 servers", "3
// extra people"), whose words tie it to no input. (A count of data, "12 values", is no such.)
bool counts_worldly_things(const ReaderState& s, const FreeNumber& n, const std::vector<float>& row) {
  const std::span<const Token> t = s.tokens;
  const std::size_t p = n.position;
  if (!whole(t[p].value) || n.percent || n.unit) return false;
  for (float score : row) {
    if (score > 0.0f) return false;
  }
  // A word that names nothing any capability computes and is no word for data.
  const auto names_nothing = [&](const std::string& lower) {
    const std::string w = normalize_word(without_apostrophes(lower));
    return !DATA_NOUNS.contains(w) && !s.index.naming_words.contains(w) && !s.index.naming_words.contains(lower);
  };
  std::size_t k = p + 1;
  const bool glued = k + 1 < t.size() && t[k].text == "-" && !t[k].spaced && !t[k + 1].spaced;
  if (glued) ++k;  // "5-minute", "a 12-room guesthouse"
  if (k >= t.size() || t[k].kind != TokenKind::Word) return false;
  std::string w = normalize_word(without_apostrophes(t[k].lower));
  if (time_unit(w) || w == "hour" || w == "minute" || w == "second") {
    // A span the user has lived through ("for 3 years", "for about 18 months", "over 2 hours",
    // "4 months old"); "in 2 months", "every 1 second" and the next months count time to come or
    // the sampling.
    std::size_t b = p;
    if (b > 0 && (t[b - 1].lower == "about" || t[b - 1].lower == "roughly" || t[b - 1].lower == "around" ||
                  t[b - 1].lower == "nearly" || t[b - 1].lower == "almost")) {
      --b;
    }
    const std::string& before = b > 0 ? t[b - 1].lower : std::string();
    const std::string after = k + 1 < t.size() ? t[k + 1].lower : std::string();
    return before == "for" || before == "over" || after == "old" || after == "ago";
  }
  // "a 40-hectare farm": a measure glued to a thing of the user's world.
  if (glued) return names_nothing(t[k].lower);
  // "3 extra people", "3 regional directors": one word may describe the things counted.
  if (t[k].lower == w && k + 1 < t.size() && t[k + 1].kind == TokenKind::Word && names_nothing(t[k].lower)) {
    ++k;
    w = normalize_word(without_apostrophes(t[k].lower));
  }
  return t[k].lower != w && names_nothing(t[k].lower);
}

// True when the number says again a value already read into an input whose words it is tied to
// ("average the last 4 days ... those 4-day moving averages"): the same value, said twice.
bool restates_value(const ReaderState& s, const FreeNumber& n) {
  const double v = s.tokens[n.position].value;
  for (const InputSpec& in : s.procedure.inputs) {
    const auto it = s.assigned.find(in.symbol);
    if (it == s.assigned.end() || number_of(it->second) != v) continue;
    if (neighbour_score(n.words, s.facts_of(in).words, s.index.idf) > 0.0f) return true;
  }
  return false;
}

// "rho_1 = 0.7, rho_2 = 0.4 and rho_3 = 0.2 ... at lags 1 to 3" (read as "lags 3"): the count of
// lags after "lags" that is the length of a list placed says again how many items it has.
bool counts_placed_list(const ReaderState& s, const FreeNumber& n) {
  const std::size_t p = n.position;
  if (p == 0 || s.tokens[p - 1].lower != "lags") return false;
  const double v = s.tokens[p].value;
  return std::any_of(s.assigned.begin(), s.assigned.end(), [&](const auto& entry) {
    const auto* json = std::get_if<ArgValue::Json>(&entry.second.data);
    return json != nullptr && json->value.is_array() && static_cast<double>(json->value.items().size()) == v;
  });
}

namespace {

// "a cell labelled 'autocov lag 1' ... the autocovariance at lag 1": the same value written twice,
// its words tying both to the same input first, is one value said twice; the later one gives way
// (and, once the first is placed, says it again).
void leave_restated_values(const ReaderState& s, std::span<const FreeNumber> numbers,
                           std::vector<std::vector<float>>& scores) {
  const auto best = [&](std::size_t r) -> std::optional<std::size_t> {
    std::optional<std::size_t> at;
    for (std::size_t c = 0; c < scores[r].size(); ++c) {
      if (scores[r][c] > 0.0f && (!at || scores[r][c] > scores[r][*at])) at = c;
    }
    return at;
  };
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    const std::optional<std::size_t> c = best(r);
    if (!c) continue;
    for (std::size_t later = r + 1; later < numbers.size(); ++later) {
      if (s.tokens[numbers[later].position].value != s.tokens[numbers[r].position].value || best(later) != c) continue;
      std::fill(scores[later].begin(), scores[later].end(), 0.0f);
    }
  }
}

}  // namespace

void read_number_values(ReaderState& s) {
  const std::span<const Token> tokens = s.tokens;
  place_counted_differences(s);
  read_centred_order(s);
  place_setting_after_name(s);
  read_time_index_steps(s);
  read_period_past_data(s);
  place_cycle_length(s);
  std::vector<FreeNumber> numbers;
  std::deque<std::vector<WeightedWord>> present_words;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || s.used[p]) continue;
    if (p > 0 && tokens[p - 1].text == "^") continue;  // an exponent is no value
    const TokenFacts& f = s.question.at[p];
    if (names_percent_output(s, p) || names_lag_output(s, p) || clock_minutes(s, p) || ordinal_suffix(tokens, p) ||
        subscript_index(s, p) ||
        counts_a_series(s, p) || year_since(s, p) || exercise_label(s, p) || season_label(s, p) || in_word_formula(s, p) ||
        significance_level(s, p) ||
        context_measure(s, f)) {
      s.used[p] = true;
      continue;
    }
    // "today we had 26", "we're at 260 units this week", "currently 8.2": a value of the present
    // is the latest one, whatever other words are about it.
    bool present = false;
    for (std::size_t k = p > 6 ? p - 6 : 0; k < tokens.size() && k <= p + 4 && !present; ++k) {
      if (k != p && CLAUSE_END_MARKS.contains(tokens[k].text)) {
        if (k > p) break;
        present = false;
        continue;
      }
      const std::string& w = tokens[k].lower;
      const std::string& next = k + 1 < tokens.size() ? tokens[k + 1].lower : w;
      present = w == "today" || w == "now" || w == "currently" || w == "presently" ||
                (w == "this" && (next == "week" || next == "month" || next == "quarter" || next == "year" ||
                                 next == "period" || next == "morning"));
    }
    // (Not a value labelled by an input's word: "currently sits at level 1200".)
    const bool labelled = std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(), [&](const InputSpec& in) {
      return labelled_by_input(tokens, p, s.facts_of(in).words);
    });
    const std::vector<WeightedWord>* words = &f.words;
    if (present && !labelled) {
      std::vector<WeightedWord>& with_latest = present_words.emplace_back(f.words);
      float weight = 1.0f;
      for (const WeightedWord& w : f.words) weight = std::max(weight, w.weight);
      with_latest.push_back({"latest", weight});
      words = &with_latest;
    }
    numbers.push_back({p, f.unit, !f.unit || dimensionless(f.unit->unit.dims), f.percent, *words});
  }
  const std::vector<const InputSpec*> open = s.open_inputs(kNumberTypes);
  std::vector<const WordSet*> input_sets;
  for (const InputSpec* in : open) input_sets.push_back(&s.facts_of(*in).words);

  std::vector<std::vector<float>> scores(numbers.size(), std::vector<float>(open.size(), 0.0f));
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    for (std::size_t c = 0; c < open.size(); ++c) {
      if (eligible(s, numbers[r], *open[c])) {
        scores[r][c] = neighbour_score(numbers[r].words, *input_sets[c], s.index.idf);
      }
    }
  }
  prefer_inputs_in_range(s, numbers, open, scores);
  prefer_stated_to_guessed(s, numbers, scores);
  leave_restated_values(s, numbers, scores);
  ValueAssignment a = assign_values(scores, kNumberDominance);

  if (a.free_rows.size() == 1) {
    const InputSpec* required = nullptr;
    std::size_t required_count = 0;
    std::size_t column = 0;
    for (std::size_t c : a.free_columns) {
      if (!open[c]->required) continue;
      ++required_count;
      required = open[c];
      column = c;
    }
    const std::size_t row = a.free_rows[0];
    if (required_count == 1 && leftover_fits(s, numbers[row], scores[row], *required)) {
      a.pairs.emplace_back(row, column);
      a.free_rows.clear();
    }
  }

  for (std::size_t left = a.free_rows.size() + 1; a.free_rows.size() < left;) {
    left = a.free_rows.size();
    place_by_elimination(a, scores, open);
    place_by_distinct_words(a, scores, input_sets, numbers, s.index.idf);
  }
  place_by_word_forms(s, a, scores, numbers, open);

  for (const auto& [row, col] : a.pairs) {
    const FreeNumber& n = numbers[row];
    const InputSpec& in = *open[col];
    const float own = neighbour_score(n.words, *input_sets[col], s.index.idf);
    // "damped Holt alpha 0.7": a value written right after its input's own word is that input,
    // whatever the words further back describe.
    const bool labelled = labelled_by_input(tokens, n.position, *input_sets[col]);
    // The capability's own name words ("ADF with 2 lags") name it, not one of its results.
    std::vector<WeightedWord> result_words;
    for (const WeightedWord& w : n.words) {
      if (std::find(s.own.name_words.begin(), s.own.name_words.end(), w.word) == s.own.name_words.end()) {
        result_words.push_back(w);
      }
    }
    for (const OutputFacts& out : s.own.outputs) {
      if (labelled) break;
      if (neighbour_score(result_words, out.words, s.index.idf) > own) {
        s.doubt(msg(Msg::DoubtDescribesResult, tokens[n.position].text, in.symbol));
        break;
      }
    }
    s.assigned.insert_or_assign(in.symbol, placed_value(s, n, in));
  }
  place_numbered_pairs(s, numbers, a.free_rows);
  place_short_lists(s, numbers, a.free_rows);
  std::erase_if(a.free_rows, [&](std::size_t row) {
    const std::size_t p = numbers[row].position;
    if (in_guess(s, p) && no_input_left(s, scores[row], open)) {
      // "2/(k+1)": the signs of the arithmetic guessed go with its numbers.
      for (std::size_t k = p; k > 0 && arithmetic_sign(tokens[k - 1]); --k) s.used[k - 1] = true;
      for (std::size_t k = p + 1; k < tokens.size() && arithmetic_sign(tokens[k]); ++k) s.used[k] = true;
      return true;
    }
    return in_aside(s, p) || restates_value(s, numbers[row]) || counts_placed_list(s, numbers[row]) ||
           counts_worldly_things(s, numbers[row], scores[row]);
  });
  s.reading.unread += a.free_rows.size();
  place_model_order(s);
  place_said_window(s);
  place_denied_terms(s);
  place_lag_symbol(s);
  place_symbol_range(s);
  place_ordinal_order(s);
  place_season_word(s);
  place_fitted_parameters(s);
}

}  // namespace zu
