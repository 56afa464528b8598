// The list phases of the reader core: bracketed lists and runs of numbers ("3, 5, 4 and 6") are
// read into arrays, then placed on the list inputs by their words or in declared order.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>
#include <string_view>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader_state.h"
#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "runtime/messages.h"

namespace zu {

namespace {

constexpr std::array<std::string_view, 3> kListTypes = {"edges", "vector", "matrix"};
constexpr float kListDominance = 1.25f;

bool is_list_type(std::string_view type) {
  for (std::string_view t : kListTypes) {
    if (type == t) return true;
  }
  return false;
}

// 0 for a non-array; else 1 plus the depth of a first item that is an array.
std::size_t depth(const JsonValue& v) {
  if (!v.is_array()) return 0;
  if (v.items().empty() || !v.items()[0].is_array()) return 1;
  return 1 + depth(v.items()[0]);
}

bool fits(const JsonValue& list, const InputSpec& in) {
  const std::size_t d = depth(list);
  if (in.type != "vector") return d == 2;
  if (d != 1) return false;
  // Autocorrelations lie between -1 and 1: "Yule-Walker AR(2): 1.5 0.8 2.2 ..." gives a series.
  if (in.meaning.find("autocorrelations") != std::string::npos) {
    return std::all_of(list.items().begin(), list.items().end(), [](const JsonValue& v) {
      const std::optional<double> x = v.is_number() ? json_number_double(v.number_text()) : std::nullopt;
      return !x || (*x >= -1.0 && *x <= 1.0);
    });
  }
  return true;
}

// The part of a run (number_run, blank_run) that this reading has free: up to the first number
// an earlier phase took.
std::vector<std::size_t> free_run(const ReaderState& s, std::span<const std::size_t> run) {
  std::vector<std::size_t> out;
  for (std::size_t q : run) {
    if (!out.empty() && s.used[q]) break;
    out.push_back(q);
  }
  return out;
}

// True when the list at p is joined by "and" to the list right before it ("test values and
// history: [...] and [...]"): the words before the first may name either, in the order written.
bool joined_to_list(const ReaderState& s, std::size_t p) {
  return p >= 2 && s.tokens[p - 1].lower == "and" && s.tokens[p - 2].kind == TokenKind::List;
}

// True when the number at p follows the symbol of one of the capability's single-value inputs
// ("Holt alpha .5 beta .3 h 2 10 12 13"): it is that input's value, and starts no list.
bool follows_own_symbol(const ReaderState& s, std::size_t p) {
  if (p == 0 || s.tokens[p - 1].kind != TokenKind::Word) return false;
  const std::string& w = s.tokens[p - 1].lower;
  return std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(), [&](const InputSpec& in) {
    return !is_list_type(in.type) && s.facts_of(in).lower_symbol == w;
  });
}

// True when the number at p is written with "%".
bool percent_after(std::span<const Token> t, std::size_t p) { return p + 1 < t.size() && t[p + 1].text == "%"; }

// True when the number at p counts steps, lags or periods to come: "2 steps", "6 lags", "3
// months ahead" (a unit of time alone may be the data's own: "..., 6.5, 7.0 hours").
bool counts_periods(std::span<const Token> t, std::size_t p) {
  if (p + 1 >= t.size() || t[p + 1].kind != TokenKind::Word) return false;
  const auto among = [](std::string_view w, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), w) != words.end();
  };
  const std::string& w = t[p + 1].lower;
  if (among(w, {"step", "steps", "period", "periods", "lag", "lags"})) return true;
  return among(w, {"month", "months", "week", "weeks", "day", "days", "year", "years", "quarter",
                   "quarters", "hour", "hours"}) &&
         p + 2 < t.size() && among(t[p + 2].lower, {"ahead", "out", "forward", "later"});
}

// True when the capability weighs its values by a rule of its own ("Linearly weighted moving
// average") and takes no weights as an input: weights written out are then its rule, not data.
bool weighs_by_rule(const ReaderState& s) {
  if (!s.own.name_word_stems.contains("weight")) return false;
  return std::none_of(s.procedure.inputs.begin(), s.procedure.inputs.end(), [&](const InputSpec& in) {
    return is_list_type(in.type) && (s.facts_of(in).words.contains("weight") || s.facts_of(in).words.contains("weights"));
  });
}

// True when the numbers are the whole numbers 1 to n (n >= 2), in either order.
bool one_to_n(std::span<const double> v) {
  if (v.size() < 2) return false;
  const bool up = v.front() == 1.0;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] != static_cast<double>(up ? k + 1 : v.size() - k)) return false;
  }
  return true;
}

// True when a word for weights labels the value at p: within the three words before it ("weights
// 1, 2, 3", "the biggest weight (4, 3, 2, 1)", "weights of 1 and 2"), stop words passed over.
bool labelled_weights(const ReaderState& s, std::size_t p) {
  for (std::size_t k = p, seen = 0; k > 0 && seen < 3; --k) {
    const Token& t = s.tokens[k - 1];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return false;
    if (t.kind != TokenKind::Word) continue;
    const std::string w = normalize_word(t.lower);
    if (w == "weight" || w == "weights" || w == "weighted" || w == "weighting") return true;
    if (!STOP_WORDS.contains(w)) ++seen;
  }
  return false;
}

// "weights 1, 2, 3", "weights 1 to 4", "(4, 3, 2, 1)" after "weight": the linear weights of a
// capability that weighs by that rule, written out. They are no data; their count is the
// window's length. Gives the tokens they take, or none.
std::optional<std::pair<std::size_t, std::int64_t>> linear_weights_at(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  if (!labelled_weights(s, p)) return std::nullopt;
  std::vector<double> values;
  std::size_t last = p;
  if (t[p].kind == TokenKind::List) {
    const std::optional<JsonValue>& list = s.question.at[p].list;
    if (!list || !list->is_array()) return std::nullopt;
    for (const JsonValue& v : list->items()) {
      const std::optional<double> d = v.is_number() ? json_number_double(v.number_text()) : std::nullopt;
      if (!d) return std::nullopt;
      values.push_back(*d);
    }
  } else if (p + 2 < t.size() && t[p].value == 1.0 && t[p + 2].kind == TokenKind::Number &&
             (t[p + 1].lower == "to" || t[p + 1].lower == "through" || t[p + 1].text == "-")) {
    // "weights 1 to 4": the range written by its ends.
    const double n = t[p + 2].value;
    if (!(n >= 2.0 && n <= 100.0 && std::trunc(n) == n)) return std::nullopt;
    for (double k = 1.0; k <= n; k += 1.0) values.push_back(k);
    last = p + 2;
  } else {
    std::vector<std::size_t> run = s.question.at[p].number_run;
    if (run.size() < 2) run = s.question.at[p].blank_run;
    for (std::size_t q : run) values.push_back(t[q].value);
    last = run.back();
  }
  if (!one_to_n(values)) return std::nullopt;
  return std::make_pair(last, static_cast<std::int64_t>(values.size()));
}

// The numbers joined by ",", "and" or ", and" from the number at p (one or more).
std::vector<std::size_t> joined_numbers(std::span<const Token> t, std::size_t p) {
  std::vector<std::size_t> run = {p};
  std::size_t k = p + 1;
  while (k < t.size()) {
    std::size_t q = k;
    if (t[q].text == ",") ++q;
    if (q < t.size() && t[q].lower == "and") ++q;
    if (q == k || q >= t.size() || t[q].kind != TokenKind::Number) break;
    run.push_back(q);
    k = q + 1;
  }
  return run;
}

// "the autocorrelations at lags 1, 2 and 3 are 0.5, 0.1 and -0.05", "at lags 1 and 2 are 0.5 and
// 0.1": whole numbers counting up by one after "lag" or "lags", then "are", "were", "=" or ":"
// and as many numbers again, only say which lag each of those is. Gives the lags' tokens.
std::vector<std::size_t> lag_indices(const ReaderState& s, std::size_t p) {
  const std::span<const Token> t = s.tokens;
  if (p == 0 || t[p - 1].kind != TokenKind::Word || normalize_word(t[p - 1].lower) != "lag") return {};
  const std::vector<std::size_t> lags = joined_numbers(t, p);
  if (lags.size() < 2) return {};
  for (std::size_t k = 0; k < lags.size(); ++k) {
    if (t[lags[k]].value != t[p].value + static_cast<double>(k) || std::trunc(t[p].value) != t[p].value) return {};
  }
  const std::size_t link = lags.back() + 1;
  if (link + 1 >= t.size()) return {};
  const std::string& w = t[link].lower;
  if (w != "are" && w != "were" && w != "=" && w != ":") return {};
  if (t[link + 1].kind != TokenKind::Number || joined_numbers(t, link + 1).size() != lags.size()) return {};
  return lags;
}

// "0.5 at lag 1 and 0.2 at lag 2", "0.6 at lag 1, 0.3 at lag 2 and 0.1 at lag 3": values each
// written at its lag, the lags counting up by one from 1, are the list of values at lags 1 to n.
// Gives the values' tokens and the lags' tokens, or nothing.
std::pair<std::vector<std::size_t>, std::vector<std::size_t>> values_at_lags(std::span<const Token> t, std::size_t p) {
  std::vector<std::size_t> values, lags;
  std::size_t k = p;
  while (k + 3 < t.size() && t[k].kind == TokenKind::Number && t[k + 1].lower == "at" &&
         normalize_word(t[k + 2].lower) == "lag" && t[k + 3].kind == TokenKind::Number &&
         t[k + 3].value == static_cast<double>(lags.size() + 1)) {
    values.push_back(k);
    lags.push_back(k + 3);
    k += 4;
    if (k < t.size() && t[k].text == ",") ++k;
    if (k < t.size() && t[k].lower == "and") ++k;
  }
  if (values.size() < 2) return {};
  return {values, lags};
}

// A whole number from 1800 to 2100 written without a point after "in", "for", "during", "of",
// "by" or "to": a year that dates what is written beside it.
bool dating_year(std::span<const Token> t, std::size_t k) {
  if (k == 0 || k >= t.size() || t[k].kind != TokenKind::Number || t[k].value < 1800.0 || t[k].value > 2100.0 ||
      std::trunc(t[k].value) != t[k].value || t[k].text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const std::string& w = t[k - 1].lower;
  return w == "in" || w == "for" || w == "during" || w == "of" || w == "by" || w == "to";
}

// "8200 in 2019, 8450 in 2020, 8700 in 2021 and 9100 in 2022" (each value dated by a year), and
// "5000 users in 2019, then 6200, 7100, 8800 and finally 10400 in 2023" (a run between a first
// and a last value dated around it): one series in time order, the years no values of their own.
// Gives the values' tokens and the years' tokens from the value at p, or nothing.
std::pair<std::vector<std::size_t>, std::vector<std::size_t>> dated_series(std::span<const Token> t, std::size_t p) {
  std::vector<std::size_t> values, years;
  const auto number = [&](std::size_t k) { return k < t.size() && t[k].kind == TokenKind::Number; };
  const auto joiner = [&](std::size_t k) {
    while (k < t.size() && (t[k].text == "," || t[k].lower == "and" || t[k].lower == "then" ||
                            t[k].lower == "finally" || t[k].lower == "lastly")) {
      ++k;
    }
    return k;
  };
  // Each value dated.
  for (std::size_t k = p; number(k) && k + 2 < t.size() && dating_year(t, k + 2) && t[k + 1].lower != "of" &&
                          t[k + 1].lower != "to" && t[k + 1].lower != "by";) {
    if (!years.empty() && t[k + 2].value <= t[years.back()].value) break;
    values.push_back(k);
    years.push_back(k + 2);
    const std::size_t next = joiner(k + 3);
    if (next == k + 3) break;
    k = next;
  }
  if (values.size() >= 3) return {values, years};
  values.clear();
  years.clear();
  // A first value dated within a few words, then "then" and a run, then a last value.
  if (!number(p)) return {};
  std::size_t k = p + 1;
  while (k < t.size() && k <= p + 6 && t[k].kind == TokenKind::Word) ++k;
  // ("310 in January, then 318, ...": a month dates it as well.)
  static constexpr std::string_view kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                                 "july",    "august",   "september", "october", "november", "december"};
  const bool month = k >= p + 3 && t[k - 2].lower == "in" &&
                     std::find(std::begin(kMonths), std::end(kMonths), t[k - 1].lower) != std::end(kMonths);
  if (!month && !dating_year(t, k)) return {};
  if (!month) years.push_back(k++);
  if (k < t.size() && t[k].text == ",") ++k;
  if (k >= t.size() || t[k].lower != "then" || !number(k + 1)) return {};
  values.push_back(p);
  const std::vector<std::size_t> run = number_run(t, k + 1);
  values.insert(values.end(), run.begin(), run.end());
  k = run.back() + 1;
  // "... and finally 10400 in 2023": the last value after a word that says it is the last.
  if (const std::size_t next = joiner(k); next > k && number(next) &&
      (t[next - 1].lower == "finally" || t[next - 1].lower == "lastly")) {
    values.push_back(next);
    k = next + 1;
  }
  if (k + 1 < t.size() && t[k].lower == "in" && dating_year(t, k + 1)) years.push_back(k + 1);
  if (values.size() < 3) return {};
  return {values, years};
}
}  // namespace

// A run of at least three numbers joined by commas and a final "and" from the number at p, or
// fewer than three numbers when there is no such run.
std::vector<std::size_t> number_run(std::span<const Token> t, std::size_t p) {
  std::vector<std::size_t> run = {p};
  std::size_t last = p;
  while (run.size() < kListItemLimit) {
    std::size_t q = last + 1;
    bool stepped = false;
    bool and_seen = false;
    // "..., 5.9 (that was the flood year), 2.6, ...": an aside of words in brackets between two
    // items.
    if (q < t.size() && t[q].text == "(") {
      std::size_t close = q + 1;
      while (close < t.size() && close < q + 12 && t[close].kind == TokenKind::Word) ++close;
      if (close > q + 1 && close < t.size() && t[close].text == ")") q = close + 1;
    }
    if (q < t.size() && t[q].text == ",") {
      ++q;
      stepped = true;
    }
    // "82,000 then 95,000 then 101,000": "then" joins the items as a comma does; not after a
    // year that dates the value before it ("4800 subscribers at the end of 2019, then 5300, ...").
    const bool dated_year = run.size() == 1 && p > 0 && t[p].value >= 1800.0 && t[p].value <= 2100.0 &&
                            std::trunc(t[p].value) == t[p].value && t[p].text.find('.') == std::string::npos &&
                            (t[p - 1].lower == "of" || t[p - 1].lower == "in" || t[p - 1].lower == "since" ||
                             t[p - 1].lower == "by" || t[p - 1].lower == "during");
    if (q < t.size() && t[q].lower == "then" && !dated_year) {
      ++q;
      stepped = true;
    }
    // "0.2, 0.4 or 0.6": candidates joined by a last "or" as by "and".
    if (q < t.size() && (t[q].lower == "and" || (t[q].lower == "or" && run.size() >= 2))) {
      ++q;
      stepped = true;
      and_seen = true;
      // "1, 2 and 3, 4": the "and" joins two other lists; "..., 329 and 336, compute ..." ends
      // one list.
      if (q + 2 < t.size() && t[q + 1].text == "," && t[q + 2].kind == TokenKind::Number) break;
    }
    if (!stepped) break;
    if (q >= t.size() || t[q].kind != TokenKind::Number) break;
    // "..., 14, 13, 95% confidence": a percentage after numbers without "%" is no item of theirs;
    // nor is a count of steps or periods ("..., 15, 16, two steps ahead").
    if (percent_after(t, q) && !percent_after(t, p)) break;
    if (counts_periods(t, q)) break;
    run.push_back(q);
    last = q;
    if (and_seen) break;
  }
  return run;
}

// A run of at least three numbers written one after another with only blanks between them
// ("2.1 1.7 2.6 2.0", as pasted from a table) from the number at p.
std::vector<std::size_t> blank_run(std::span<const Token> t, std::size_t p) {
  std::vector<std::size_t> run = {p};
  for (std::size_t q = p + 1; q < t.size() && run.size() < kListItemLimit; ++q) {
    if (t[q].kind != TokenKind::Number || !t[q].spaced) break;
    if (percent_after(t, q) && !percent_after(t, p)) break;
    // ("... 9.8 10.4 two periods ahead": a count of steps ahead ends the data.)
    if (q + 2 < t.size() && counts_periods(t, q) && t[q + 2].lower == "ahead") break;
    run.push_back(q);
  }
  return run;
}

namespace {

// Takes the numbers at `values` as one list of the question's, written where the first stands.
void take_list(ReaderState& s, std::span<const std::size_t> values) {
  JsonValue items = JsonValue::array();
  for (std::size_t v : values) {
    items.push(number_json(s.tokens[v].value, s.tokens[v].text));
    s.used[v] = true;
  }
  s.lists.push_back({values.front(), std::move(items)});
}

}  // namespace

void read_list_values(ReaderState& s) {
  bool has_list_input = false;
  for (const InputSpec& in : s.procedure.inputs) has_list_input |= is_list_type(in.type);
  std::size_t pairs = 0;
  // Lists already taken (a model's order, an assignment) are no pairs of the question's own.
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind == TokenKind::List && t.text.starts_with("(") && !s.used[i]) ++pairs;
  }
  const bool weighs = weighs_by_rule(s);
  for (std::size_t q = 0; q < s.tokens.size(); ++q) {
    if (s.tokens[q].kind != TokenKind::Number || s.used[q]) continue;
    const std::vector<std::size_t> lags = lag_indices(s, q);
    if (lags.empty()) continue;
    for (std::size_t lag : lags) s.used[lag] = true;
    // The values at those lags are a list however few they are ("... are 0.5 and 0.1").
    take_list(s, joined_numbers(s.tokens, lags.back() + 2));
  }
  for (std::size_t q = 0; q < s.tokens.size(); ++q) {
    if (s.used[q]) continue;
    const auto [values, lags] = values_at_lags(s.tokens, q);
    if (values.empty() || std::any_of(lags.begin(), lags.end(), [&](std::size_t l) { return s.used[l]; })) continue;
    take_list(s, values);
    for (std::size_t lag : lags) s.used[lag] = true;
    q = lags.back();
  }
  // (Not where the years are the time points of values to interpolate between.)
  const bool timed = std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(),
                                 [](const InputSpec& in) { return in.symbol == "t"; });
  for (std::size_t q = 0; has_list_input && !timed && q < s.tokens.size(); ++q) {
    if (s.used[q]) continue;
    const auto [values, years] = dated_series(s.tokens, q);
    if (values.empty() || std::any_of(values.begin(), values.end(), [&](std::size_t v) { return s.used[v]; })) continue;
    take_list(s, values);
    for (std::size_t y : years) s.used[y] = true;
    q = years.empty() ? values.back() : std::max(values.back(), years.back());
  }
  std::size_t p = 0;
  while (p < s.tokens.size()) {
    const Token& t = s.tokens[p];
    if (weighs && !s.used[p] && (t.kind == TokenKind::List || t.kind == TokenKind::Number)) {
      if (const auto weights = linear_weights_at(s, p)) {
        for (std::size_t q = p; q <= weights->first; ++q) s.used[q] = s.used[q] || s.tokens[q].kind != TokenKind::Word;
        s.said_window = weights->second;
        p = weights->first + 1;
        continue;
      }
    }
    if (t.kind == TokenKind::List && !s.used[p]) {
      if (t.text.starts_with("(") && pairs >= 2) s.doubt(msg(Msg::DoubtPairs));
      if (const std::optional<JsonValue>& list = s.question.at[p].list) {
        s.lists.push_back({p, *list});
      } else {
        s.doubt(msg(Msg::DoubtNotNumberList));
      }
      s.used[p] = true;
      ++p;
      continue;
    }
    if (t.kind == TokenKind::Number && !s.used[p] && has_list_input && !follows_own_symbol(s, p)) {
      std::vector<std::size_t> run = free_run(s, s.question.at[p].number_run);
      if (run.size() < kDataSeriesMin) run = free_run(s, s.question.at[p].blank_run);
      if (run.size() >= kDataSeriesMin) {
        take_list(s, run);
        p = run.back() + 1;
        continue;
      }
    }
    ++p;
  }
}

namespace {

// The label of the list at p: the last word before it, stop words and signs passed over, within
// four tokens and no number between.
std::string list_label(const ReaderState& s, std::size_t p) {
  for (std::size_t k = p, seen = 0; k > 0 && seen < 4; --k, ++seen) {
    const Token& t = s.tokens[k - 1];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List) break;
    if (t.kind != TokenKind::Word) continue;
    const std::string w = normalize_word(without_apostrophes(t.lower));
    if (!STOP_WORDS.contains(w)) return w;
  }
  return {};
}

// True when the question writes `word` within the two words right before the input symbol
// `symbol` in brackets ("river level (x)").
bool names_symbol_in_brackets(const ReaderState& s, const std::string& word, const std::string& symbol) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t k = 1; k + 2 < t.size(); ++k) {
    if (t[k].text != "(" || t[k + 1].kind != TokenKind::Word || t[k + 1].lower != symbol || t[k + 2].text != ")") continue;
    for (std::size_t j = k; j > 0 && j + 2 >= k; --j) {
      if (t[j - 1].kind == TokenKind::Word && normalize_word(without_apostrophes(t[j - 1].lower)) == word) return true;
    }
  }
  return false;
}

}  // namespace

void place_list_values(ReaderState& s) {
  // "... at 8:00, 9:00 and 11:00 ... (hours 8, 9 and 11)": a list that says again the items a
  // list input was given is that value, said twice.
  std::erase_if(s.lists, [&](const ListValue& list) {
    return std::any_of(s.assigned.begin(), s.assigned.end(), [&](const auto& entry) {
      const auto* json = std::get_if<ArgValue::Json>(&entry.second.data);
      return json != nullptr && json->value.is_array() && values_close(json->value, list.items);
    });
  });
  const std::vector<const InputSpec*> open = s.open_inputs(kListTypes);
  if (s.lists.size() >= 2 && open.size() >= 2) {
    std::vector<std::vector<float>> scores;
    bool any = false;
    // "a smoothing constant for my weekly demand 40, 44, ... - which of 0.2, 0.4 or 0.6": smoothing
    // constants lie between 0 and 1, so a list beyond that range is not theirs while another list
    // lies within it.
    const auto in_unit_range = [](const JsonValue& items) {
      return std::all_of(items.items().begin(), items.items().end(), [](const JsonValue& v) {
        const std::optional<double> d = v.is_number() ? json_number_double(v.number_text()) : std::nullopt;
        return d && *d >= 0.0 && *d <= 1.0;
      });
    };
    const bool some_in_range = std::any_of(s.lists.begin(), s.lists.end(),
                                           [&](const ListValue& l) { return in_unit_range(l.items); });
    for (const ListValue& list : s.lists) {
      const std::vector<WeightedWord>& words = s.question.at[list.position].list_words;
      std::vector<float>& row = scores.emplace_back();
      for (const InputSpec* in : open) {
        const bool out_of_range = smoothing_input(s.facts_of(*in)) && some_in_range && !in_unit_range(list.items);
        const float score = fits(list.items, *in) && !out_of_range
                                ? neighbour_score(words, s.facts_of(*in).words, s.index.idf)
                                : 0.0f;
        any |= score > 0.0f;
        row.push_back(score);
      }
    }
    // Where no word ties any list to the smoothing constants, the one list within their range is
    // theirs ("which smoothing constant, 0.2, 0.4 or 0.6, ... smoothing of 50, 48, ...").
    for (std::size_t c = 0; c < open.size(); ++c) {
      if (!smoothing_input(s.facts_of(*open[c]))) continue;
      std::optional<std::size_t> only;
      std::size_t in_range = 0;
      bool tied = false;
      for (std::size_t r = 0; r < s.lists.size(); ++r) {
        tied |= scores[r][c] > 0.0f;
        if (in_unit_range(s.lists[r].items) && fits(s.lists[r].items, *open[c])) {
          ++in_range;
          only = r;
        }
      }
      if (!tied && in_range == 1) {
        scores[*only][c] = 1.0f;
        any = true;
      }
    }
    // "rainfall (y) and river level (x). rainfall: 12, 30, ... river: 1.1, 1.3, ...": a word the
    // question names an input's symbol by, in brackets after it, labels the list it stands before.
    for (std::size_t r = 0; r < s.lists.size(); ++r) {
      const std::string label = list_label(s, s.lists[r].position);
      if (label.empty()) continue;
      for (std::size_t c = 0; c < open.size(); ++c) {
        if (!fits(s.lists[r].items, *open[c]) || !names_symbol_in_brackets(s, label, s.facts_of(*open[c]).lower_symbol)) {
          continue;
        }
        for (std::size_t other = 0; other < open.size(); ++other) scores[r][other] = 0.0f;
        scores[r][c] = 1.0f;
        any = true;
        break;
      }
    }
    ValueAssignment a = assign_values(scores, kListDominance);
    // "times 0, 10, 20 and values 800, 1300, 1900": the words place the times only; the one list
    // left over goes to the one input left over when it fits it. Two or more left over are not
    // paired by their order: which is which stays for the question to say.
    const bool leftovers_fit =
        !a.pairs.empty() && a.free_rows.size() == 1 && a.free_columns.size() == 1 &&
        !joined_to_list(s, s.lists[a.free_rows[0]].position) &&
        std::equal(a.free_rows.begin(), a.free_rows.end(), a.free_columns.begin(),
                   [&](std::size_t row, std::size_t col) { return fits(s.lists[row].items, *open[col]); });
    if (leftovers_fit) {
      for (std::size_t k = 0; k < a.free_rows.size(); ++k) {
        a.pairs.emplace_back(a.free_rows[k], a.free_columns[k]);
      }
      a.free_rows.clear();
      a.free_columns.clear();
    }
    if (a.free_rows.empty() && a.pairs.size() == s.lists.size()) {
      for (const auto& [row, col] : a.pairs) {
        s.assigned.insert_or_assign(open[col]->symbol, ArgValue{ArgValue::Json{s.lists[row].items}});
      }
      s.lists.clear();
    } else if (any) {
      s.doubt(msg(Msg::DoubtWhichList));
    }
  }
  // "the MSE when my forecasts are 10, 12, 14": one list whose label (the last word before it,
  // stop words and signs passed over) names exactly one of the inputs it fits goes there, not to
  // the first input in declared order.
  if (s.lists.size() == 1 && open.size() >= 2) {
    const ListValue& list = s.lists.front();
    std::string label = list_label(s, list.position);
    // The capability's own name ("SES alpha for 12, 14, ...") describes no input.
    const std::vector<std::string>& name = s.own.name_words;
    if (std::find(name.begin(), name.end(), label) != name.end() || key_piece(s.procedure, label)) {
      label.clear();
    }
    const InputSpec* named = nullptr;
    std::size_t count = 0;
    for (const InputSpec* in : open) {
      if (!label.empty() && fits(list.items, *in) && s.facts_of(*in).words.contains(label)) {
        named = in;
        ++count;
      }
    }
    if (count == 1) {
      s.assigned.insert_or_assign(named->symbol, ArgValue{ArgValue::Json{s.lists.front().items}});
      s.lists.clear();
      return;
    }
  }
  // In declared order: an optional input that a list does not fit is passed over for good; a
  // required one holds the place for the next list.
  std::size_t pos = 0;
  for (ListValue& list : s.lists) {
    bool placed = false;
    while (pos < open.size()) {
      const InputSpec& in = *open[pos];
      if (fits(list.items, in)) {
        s.assigned.insert_or_assign(in.symbol, ArgValue{ArgValue::Json{std::move(list.items)}});
        ++pos;
        placed = true;
        break;
      }
      if (in.required) break;
      ++pos;
    }
    if (!placed) ++s.reading.unread;
  }
  s.lists.clear();
}

}  // namespace zu
