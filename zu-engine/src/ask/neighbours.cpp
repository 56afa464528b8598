// Neighbour words of a value and the assignment of values to inputs.
#include "ask/neighbours.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ask/word_lists.h"
#include "ask/words.h"

namespace zu {

namespace {

constexpr std::array<float, 6> kBeforeWeights = {1.0f, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f};
constexpr std::array<float, 3> kAfterWeights = {1.5f, 0.5f, 0.5f};

enum class Step { Stop, Pass, Count };

Step classify(const Token& t) {
  if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return Step::Stop;
  if (t.lower == "and") return Step::Stop;
  if (t.kind == TokenKind::Symbol) {
    return CLAUSE_END_MARKS.contains(t.text) ? Step::Stop : Step::Pass;
  }
  return Step::Count;
}

// A span of time written right after a value ("a 4-week window", "in 3 months") counts periods,
// unless the question says its data come at another frequency.
void append_pieces(std::vector<WeightedWord>& out, std::span<const Token> tokens, const Token& t,
                   float weight, bool unit_place = false) {
  for (std::string_view piece : hyphen_pieces(t.lower)) {
    std::string n = normalize_word(without_apostrophes(piece));
    if (STOP_WORDS.contains(n)) continue;
    const bool period = unit_place && time_unit(n) && !other_frequency(tokens, n);
    // "a long-run average of 40", "supposed to average 500": an average is a mean; the
    // autoregressive and the moving-average parts (so written, as one word) are the AR and MA
    // ones.
    const std::string_view also = n == "average" ? "mean"
                                  : n == "autoregressive" ? "ar"
                                  : n == "moving" && t.lower.find("moving-average") != std::string::npos ? "ma"
                                                                                                    : "";
    out.push_back({std::move(n), weight});
    if (period) out.push_back({"period", weight});
    if (!also.empty()) out.push_back({std::string(also), weight});
  }
}

// True when the number at `index` is a least size of each part ("each segment at least 3 long",
// "at least three points on each side", "at least 2 values per segment"): "at least" right
// before it, and "each", "every" or "per" in its clause.
bool least_of_each_part(std::span<const Token> tokens, std::size_t index) {
  if (index < 2 || tokens[index - 1].lower != "least" || tokens[index - 2].lower != "at") return false;
  const auto each = [](const Token& t) { return t.lower == "each" || t.lower == "every" || t.lower == "per"; };
  for (std::size_t k = index; k > 0 && index - k < 8; --k) {
    if (tokens[k - 1].kind == TokenKind::Symbol && CLAUSE_END_MARKS.contains(tokens[k - 1].text)) break;
    if (each(tokens[k - 1])) return true;
  }
  for (std::size_t k = index + 1; k < tokens.size() && k - index < 8; ++k) {
    if (tokens[k].kind == TokenKind::Symbol && CLAUSE_END_MARKS.contains(tokens[k].text)) break;
    if (each(tokens[k])) return true;
  }
  return false;
}

bool is_variance_word(std::string_view word) {
  const std::string w = normalize_word(word);
  return w == "variance" || w == "var";
}

// True when the tokens from `after` (right after an earlier value) to the value at `index` are
// one word for a variance, with "with" or "has" before it or not: "3.0 var 0.5", "25 with variance
// 3".
bool variance_of_value_before(std::span<const Token> tokens, std::size_t after, std::size_t index) {
  std::size_t k = after;
  if (k < index && (tokens[k].lower == "with" || tokens[k].lower == "has")) ++k;
  return k + 1 == index && is_variance_word(tokens[k].lower);
}

}  // namespace

bool labels_next_value(std::span<const Token> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Word || i + 1 >= tokens.size()) return false;
  std::size_t next = i + 1;
  if (tokens[next].kind == TokenKind::Symbol && tokens[next].text == "=") ++next;
  return next < tokens.size() &&
         (tokens[next].kind == TokenKind::Number || tokens[next].kind == TokenKind::List);
}

bool time_unit(std::string_view w) {
  return w == "day" || w == "week" || w == "month" || w == "quarter" || w == "year";
}

bool period_word(std::string_view w) { return time_unit(w) || w == "period" || w == "step"; }

std::optional<std::string_view> frequency_unit(std::string_view w) {
  static constexpr std::pair<std::string_view, std::string_view> kFrequencies[] = {
      {"daily", "day"},         {"weekly", "week"},   {"monthly", "month"}, {"quarterly", "quarter"},
      {"yearly", "year"},       {"annual", "year"},   {"annually", "year"}, {"hourly", "hour"}};
  for (const auto& [word, of] : kFrequencies) {
    if (w == word) return of;
  }
  return std::nullopt;
}

bool other_frequency(std::span<const Token> tokens, std::string_view unit) {
  // "daily active users ... weekly averages": a frequency of the unit's own said too leaves it
  // the data's.
  bool other = false;
  for (const Token& t : tokens) {
    if (t.kind != TokenKind::Word) continue;
    const std::optional<std::string_view> of = frequency_unit(t.lower);
    if (of && *of == unit) return false;
    other |= of && *of != unit;
  }
  return other;
}

bool opens_label(std::span<const Token> tokens, std::size_t i) {
  for (std::size_t k = i; k < tokens.size() && k < i + 3; ++k) {
    if (tokens[k].kind != TokenKind::Word) return false;
    if (k > i && STOP_WORDS.contains(normalize_word(tokens[k].lower))) return false;
    if (!labels_next_value(tokens, k)) continue;
    std::size_t v = k + 1;
    if (tokens[v].text == "=") ++v;
    if (tokens[v].kind != TokenKind::Number) return true;  // a bracketed list is one value
    // A series is the data, not a value named ("adjust 6, 10, 8").
    return !starts_data_series(tokens, v);
  }
  return false;
}

bool starts_data_series(std::span<const Token> tokens, std::size_t v) {
  std::size_t run = 1;
  for (std::size_t n = v; run < kDataSeriesMin && starts_series(tokens, n); ++run) {
    n += tokens[n + 1].kind == TokenKind::Number ? 1 : 2;
  }
  return run >= kDataSeriesMin;
}

bool starts_series(std::span<const Token> tokens, std::size_t v) {
  if (tokens[v].kind != TokenKind::Number || v + 1 >= tokens.size()) return false;
  if (tokens[v + 1].kind == TokenKind::Number) return tokens[v + 1].spaced;
  return tokens[v + 1].text == "," && v + 2 < tokens.size() && tokens[v + 2].kind == TokenKind::Number;
}

std::vector<WeightedWord> neighbour_words(std::span<const Token> tokens, std::size_t index,
                                          std::size_t skip) {
  std::vector<WeightedWord> out;
  // "at least 3 points in each segment" says a minimum; "up to 2 in either direction", "at most
  // 3", the largest.
  if (least_of_each_part(tokens, index)) out.push_back({"minimum", kBeforeWeights[0]});
  // So does a bound written with a sign, "|k| <= 3", "k ≤ 3", or plus or minus, "within ±3",
  // "+-2", "+/- 3".
  const bool at_most_sign =
      index >= 1 && (tokens[index - 1].text == "≤" || tokens[index - 1].text == "<=" || tokens[index - 1].text == "±" ||
                     (index >= 2 && tokens[index - 2].text == "<" && tokens[index - 1].text == "=" &&
                      !tokens[index - 1].spaced) ||
                     (index >= 2 && tokens[index - 2].text == "+" && tokens[index - 1].text == "-" &&
                      !tokens[index - 1].spaced) ||
                     (index >= 3 && tokens[index - 3].text == "+" && tokens[index - 2].text == "/" &&
                      tokens[index - 1].text == "-"));
  if (at_most_sign || (index >= 2 && ((tokens[index - 2].lower == "up" && tokens[index - 1].lower == "to") ||
                                      (tokens[index - 2].lower == "at" && tokens[index - 1].lower == "most")))) {
    out.push_back({"largest", kBeforeWeights[0]});
  }
  // "a random walk with variance 0.1 per step", "the level wanders with variance 0.02": the
  // variance of the walk is that of the process.
  if (index >= 2 && is_variance_word(tokens[index - 1].lower)) {
    std::size_t k = index - 2;
    if (k > 0 && (tokens[k].lower == "with" || tokens[k].lower == "of")) --k;
    const std::string w = normalize_word(tokens[k].lower);
    if (w == "walk" || w == "drift" || w == "drifts" || w == "wander" || w == "wanders") {
      out.push_back({"process", kBeforeWeights[0]});
    }
  }
  std::size_t counted = 0;
  bool crossed = false;
  for (std::size_t i = index; i > 0 && counted < kBeforeWeights.size(); --i) {
    const Token& t = tokens[i - 1];
    // "AR(1) 0.5", "MA(1) 0.4": a value right after a model written with its orders is labelled
    // by the model's name alone.
    if (i == index) {
      std::optional<std::size_t> name;
      if (i >= 2 && t.kind == TokenKind::List && t.text.starts_with("(") && !t.spaced) name = i - 2;
      if (i >= 4 && t.text == ")" && tokens[i - 2].kind == TokenKind::Number && tokens[i - 3].text == "(" &&
          !tokens[i - 3].spaced) {
        name = i - 4;
      }
      if (name && tokens[*name].kind == TokenKind::Word) {
        append_pieces(out, tokens, tokens[*name], kBeforeWeights[counted++]);
        break;
      }
    }
    // "prior 3.0 var 0.5", "previous estimate 25 with variance 3": a variance named by that one
    // word right after another value is the variance of the thing named before that value, whose
    // words it takes too.
    if (t.kind == TokenKind::Number && !crossed && i >= 2 && tokens[i - 2].kind == TokenKind::Word &&
        variance_of_value_before(tokens, i, index)) {
      crossed = true;
      continue;
    }
    // "KF measurement update: prior 10 var 4": a colon before the words that label the value
    // ends them; the words before it name the method.
    if (t.text == ":" && counted > 0) break;
    const Step s = classify(t);
    if (s == Step::Stop) break;
    if (s == Step::Pass) continue;
    append_pieces(out, tokens, t, kBeforeWeights[counted++]);
  }
  counted = 0;
  for (std::size_t i = index + skip + 1; i < tokens.size() && counted < kAfterWeights.size(); ++i) {
    const Token& t = tokens[i];
    // "0.3 for the level, 0.1 for the trend": the word after "for" (and its article) names the
    // value as a word right after it does.
    if (counted == 0 && i == index + skip + 1 && t.lower == "for") {
      if (i + 1 < tokens.size() && (tokens[i + 1].lower == "the" || tokens[i + 1].lower == "a" || tokens[i + 1].lower == "an")) ++i;
      continue;
    }
    const Step s = classify(t);
    if (s == Step::Stop || opens_label(tokens, i)) break;
    if (s == Step::Pass) continue;
    append_pieces(out, tokens, t, kAfterWeights[counted], counted == 0);
    ++counted;
  }
  // "naive lag 1", "the lag-4 naive forecast": the lag of a naive forecast is the period it
  // repeats, a seasonal period; the words say which naive forecast, not that of a result.
  const auto said = [&](std::string_view w) {
    return std::any_of(out.begin(), out.end(), [&](const WeightedWord& x) { return x.word == w; });
  };
  if (said("naive") && said("lag")) {
    float weight = 0.0f;
    for (const WeightedWord& x : out) {
      if (x.word == "lag") weight = std::max(weight, x.weight);
    }
    std::erase_if(out, [](const WeightedWord& x) { return x.word == "naive" || x.word == "forecast"; });
    out.push_back({"seasonal", weight});
    out.push_back({"period", weight});
  }
  return out;
}

float neighbour_score(std::span<const WeightedWord> words, const WordSet& set,
                      const TextMap<float>& weights) {
  if (words.empty() || set.empty()) return 0.0f;
  float score = 0.0f;
  WordSet seen;
  for (const WeightedWord& w : words) {
    if (!set.contains(w.word) || !seen.insert(w.word).second) continue;
    float factor = 1.0f;
    if (auto it = weights.find(w.word); it != weights.end()) factor = std::max(it->second, 0.5f);
    score += w.weight * factor;
  }
  return score;
}

ValueAssignment assign_values(const std::vector<std::vector<float>>& scores, float factor) {
  ValueAssignment out;
  const std::size_t rows = scores.size();
  const std::size_t cols = rows == 0 ? 0 : scores[0].size();
  std::vector<bool> row_done(rows, false), row_closed(rows, false);
  std::vector<bool> col_done(cols, false), col_closed(cols, false);
  if (cols > 0) {
    for (std::size_t round = 0; round < rows + cols; ++round) {
      float best = 0.0f;
      std::size_t br = rows, bc = cols;
      for (std::size_t r = 0; r < rows; ++r) {
        if (row_done[r] || row_closed[r]) continue;
        for (std::size_t c = 0; c < cols; ++c) {
          if (col_done[c] || col_closed[c]) continue;
          if (scores[r][c] > best) {
            best = scores[r][c];
            br = r;
            bc = c;
          }
        }
      }
      if (br == rows) break;
      float row_rival = 0.0f, col_rival = 0.0f;
      for (std::size_t c = 0; c < cols; ++c) {
        if (c != bc && scores[br][c] > row_rival) {
          row_rival = scores[br][c];
        }
      }
      for (std::size_t r = 0; r < rows; ++r) {
        if (r != br && scores[r][bc] > col_rival) {
          col_rival = scores[r][bc];
        }
      }
      if (row_rival * factor > best) {
        row_closed[br] = true;
      } else if (col_rival * factor > best) {
        col_closed[bc] = true;
      } else {
        row_done[br] = true;
        col_done[bc] = true;
        out.pairs.emplace_back(br, bc);
      }
    }
  }
  for (std::size_t r = 0; r < rows; ++r) {
    if (!row_done[r]) out.free_rows.push_back(r);
  }
  for (std::size_t c = 0; c < cols; ++c) {
    if (!col_done[c]) out.free_columns.push_back(c);
  }
  return out;
}

}  // namespace zu
