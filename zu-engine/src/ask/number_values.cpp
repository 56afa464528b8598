// The number phase of the reader core: the numbers no earlier phase consumed are placed on the
// number inputs by the words around them, their units and the inputs' kinds and types.
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader_state.h"
#include "ask/values.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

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

struct FreeNumber {
  std::size_t position = 0;
  std::optional<FoundUnit> unit;
  bool plain = true;    // no unit, or a dimensionless one
  bool percent = false; // "%" right after it
  std::vector<WeightedWord> words;
};

bool whole(double v) { return std::trunc(v) == v; }

bool eligible(const ReaderState& s, const FreeNumber& n, const InputSpec& in) {
  if (const std::optional<units::UnitDims> dims = s.unit_kind(in)) {
    if (!n.unit || n.unit->unit.dims != *dims) return false;
  } else if (!n.plain && !(n.unit && counts_time(in, n.unit->unit))) {
    return false;
  }
  if (in.type == "integer") return whole(s.tokens[n.position].value) && !n.percent;
  return true;
}

std::int64_t saturating_int(double v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(v);
  if (t >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (t <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(t);
}

// The output word sets, built like input_word_set from each output's meaning and symbol.
std::vector<WordSet> output_word_sets(const Procedure& proc) {
  std::vector<WordSet> sets;
  for (const OutputSpec& out : proc.outputs) {
    sets.push_back(described_word_set(out.meaning, out.symbol));
  }
  return sets;
}

// A meaning that names nothing in particular: only data nouns and one-letter words.
bool says_nothing_particular(std::string_view meaning) {
  for (const std::string& w : content_words(meaning)) {
    if (!DATA_NOUNS.contains(w) && utf8_count(w) != 1) return false;
  }
  return true;
}

// One stray number and one free required input that no word ties to anything else.
bool leftover_fits(const ReaderState& s, const FreeNumber& n, const std::vector<float>& row,
                   const InputSpec& in) {
  for (float score : row) {
    if (!(score == 0.0f)) return false;
  }
  if (s.unit_kind(in)) return false;
  if (in.type == "integer" && !whole(s.tokens[n.position].value)) return false;
  if (n.unit && !dimensionless(n.unit->unit.dims)) return false;
  if (!says_nothing_particular(in.meaning)) return false;
  for (const OutputSpec& out : s.procedure.outputs) {
    const std::vector<std::string> words = content_words(out.meaning);
    if (neighbour_score(n.words, word_set(words), s.index.idf) > 0.0f) return false;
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

// The order written in a model's name ("fit an AR(2)") is the value of the one open whole-number
// input that is an order, and of nothing else.
void place_model_order(ReaderState& s) {
  if (!s.model_order) return;
  const Token& t = s.tokens[*s.model_order];
  if (!(t.value == std::trunc(t.value))) return;
  const InputSpec* order = nullptr;
  for (const InputSpec* in : s.open_inputs(kNumberTypes)) {
    if (in->type != "integer" || !input_word_set(*in).contains("order")) continue;
    if (order) return;
    order = in;
  }
  if (order) s.assigned.insert_or_assign(order->symbol, ArgValue{ArgValue::Int{saturating_int(t.value)}});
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

void place_short_lists(ReaderState& s, const std::vector<FreeNumber>& numbers,
                       std::vector<std::size_t>& free_rows) {
  constexpr std::array<std::string_view, 1> kVectorType = {"vector"};
  const std::vector<const InputSpec*> open = s.open_inputs(kVectorType);
  if (open.empty()) return;
  std::vector<WordSet> sets;
  for (const InputSpec* in : open) sets.push_back(input_word_set(*in));
  std::vector<bool> taken(open.size(), false);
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
      if (assigned_form && end == i + 1 && to_lower(open[c]->symbol) == s.tokens[at - 2].lower) continue;
      const float score = neighbour_score(first.words, sets[c], s.index.idf);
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
      for (std::size_t k = i; k < end; ++k) items.push(JsonValue::number(s.tokens[numbers[free_rows[k]].position].value));
      s.assigned.insert_or_assign(open[best]->symbol, ArgValue{ArgValue::Json{std::move(items)}});
      taken[best] = true;
    } else {
      for (std::size_t k = i; k < end; ++k) left.push_back(free_rows[k]);
    }
    i = end;
  }
  free_rows = std::move(left);
}

}  // namespace

void read_number_values(ReaderState& s) {
  const std::span<const Token> tokens = s.tokens;
  std::vector<FreeNumber> numbers;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || s.used[p]) continue;
    if (p > 0 && tokens[p - 1].text == "^") continue;  // an exponent is no value
    FreeNumber& n = numbers.emplace_back();
    n.position = p;
    n.unit = value_unit(tokens, p);
    n.plain = !n.unit || dimensionless(n.unit->unit.dims);
    n.percent = p + 1 < tokens.size() && tokens[p + 1].text == "%";
    const std::size_t span = n.percent ? 1 : n.unit ? n.unit->tokens : 0;
    n.words = neighbour_words(tokens, p, span);
  }
  const std::vector<const InputSpec*> open = s.open_inputs(kNumberTypes);
  std::vector<WordSet> input_sets;
  for (const InputSpec* in : open) input_sets.push_back(input_word_set(*in));

  std::vector<std::vector<float>> scores(numbers.size(), std::vector<float>(open.size(), 0.0f));
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    for (std::size_t c = 0; c < open.size(); ++c) {
      if (eligible(s, numbers[r], *open[c])) {
        scores[r][c] = neighbour_score(numbers[r].words, input_sets[c], s.index.idf);
      }
    }
  }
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

  const std::vector<WordSet> output_sets = output_word_sets(s.procedure);
  for (const auto& [row, col] : a.pairs) {
    const FreeNumber& n = numbers[row];
    const InputSpec& in = *open[col];
    const float own = neighbour_score(n.words, input_sets[col], s.index.idf);
    // "damped Holt alpha 0.7": a value written right after its input's own word is that input,
    // whatever the words further back describe.
    const bool labelled = labelled_by_input(tokens, n.position, input_sets[col]);
    for (const WordSet& out : output_sets) {
      if (labelled) break;
      if (neighbour_score(n.words, out, s.index.idf) > own) {
        s.doubt(msg(Msg::DoubtDescribesResult, tokens[n.position].text, in.symbol));
        break;
      }
    }
    s.assigned.insert_or_assign(in.symbol, placed_value(s, n, in));
  }
  place_short_lists(s, numbers, a.free_rows);
  // "the lag-1 autocovariance": a number glued to a word by "-" that no input took is part of a
  // name, not a stated value left over.
  std::erase_if(a.free_rows, [&](std::size_t row) {
    const std::size_t p = numbers[row].position;
    return p >= 2 && !tokens[p].spaced && tokens[p - 1].text == "-" && !tokens[p - 1].spaced &&
           tokens[p - 2].kind == TokenKind::Word;
  });
  s.reading.unread += a.free_rows.size();
  place_model_order(s);
}

}  // namespace zu
