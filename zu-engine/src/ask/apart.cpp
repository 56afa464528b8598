// Telling capabilities apart: words of the question that this capability does not mention, and
// the words of its name that set it apart from capabilities taking the same inputs.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/own_words.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/target.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

constexpr std::size_t kSiblingLimit = 64;

// Words for a method of any kind: they name no method by themselves.
constexpr std::string_view kMethodWords[] = {"model", "method", "approach", "algorithm"};
bool method_word(std::string_view w) {
  return std::find(std::begin(kMethodWords), std::end(kMethodWords), w) != std::end(kMethodWords);
}

// True when the word is one of the capability's texts (any field of its index entry).
bool capability_has_word(const ReaderState& s, std::string_view word) {
  const std::vector<WordField>& fields = s.index.entries[*s.own.entry].fields;
  return std::any_of(fields.begin(), fields.end(),
                     [&](const WordField& f) { return f.words.contains(word); });
}

// True when the word is a symbol of one of the capability's inputs or outputs, or a piece of one
// ("phi" of the coefficients phi, "df" of model_df).
bool names_own_symbol(const ReaderState& s, std::string_view word) {
  return s.own.own_symbols.contains(word);
}


// True when the word names the capability, one of its settings or symbols ("constant plus trend"
// of a test whose deterministic terms are a choice, "coefs + sigma2").
bool own_or_setting_word(const ReaderState& s, const Token& t) {
  if (t.kind != TokenKind::Word) return false;
  const std::string w = normalize_word(without_apostrophes(t.lower));
  return capability_has_word(s, w) || names_a_setting(s.procedure, s.own, w) || names_own_symbol(s, w);
}

// True when the tokens before and after i are both words of the capability or its settings: a
// sign or "plus" between them joins parts of its own name or settings ("trend + seasonal
// dummies", "a constant plus trend"); between anything else it is arithmetic on results.
bool joins_own_words(const ReaderState& s, std::size_t i) {
  return i > 0 && i + 1 < s.tokens.size() && own_or_setting_word(s, s.tokens[i - 1]) &&
         own_or_setting_word(s, s.tokens[i + 1]);
}

// True when the sign at i is notation rather than arithmetic on results:
// - glued to the word before it with nothing to work on after it, it marks that word ("C+, C-"
//   are the upper and lower CUSUMs, "α* (min SSE)" the best alpha);
// - between a one-letter time index and 1, it says the next period ("F(n+1)", "F_t+1"), which a
//   one-step result gives; a longer reach ("x_hat(n+2)") asks for a horizon and stays a doubt;
// - before a percentage, it adds a level's interval to what was asked ("point + 95% PI"): a
//   level is nothing to add;
// - bars glued around one of the capability's own words or symbols take its size ("maximises
//   |ccf|", "|k| <= 2"), where the capability itself speaks of absolute values.
bool sign_is_notation(const ReaderState& s, std::size_t i) {
  const std::span<const Token> t = s.tokens;
  const Token& sign = t[i];
  const bool after_word = i > 0 && t[i - 1].kind == TokenKind::Word && !sign.spaced;
  if (sign.text == "+" || sign.text == "*") {
    static constexpr std::string_view kCloses[] = {",", ";", ")", "?", ".", "!", ":"};
    const bool nothing_after =
        i + 1 == t.size() || t[i + 1].spaced ||
        std::find(std::begin(kCloses), std::end(kCloses), t[i + 1].text) != std::end(kCloses);
    if (after_word && nothing_after) return true;
  }
  // "exp trend a*e^(bt)": a product of one-letter symbols raised to a power is the model's
  // formula.
  if (sign.text == "*" && after_word && i + 3 < t.size() && utf8_count(t[i - 1].lower) == 1 &&
      t[i + 1].kind == TokenKind::Word && !t[i + 1].spaced && utf8_count(t[i + 1].lower) == 1 && t[i + 2].text == "^") {
    return true;
  }
  // "within +-2", "+/- 3 lags": plus or minus, a range on both sides.
  if (sign.text == "+" && i + 1 < t.size() && !t[i + 1].spaced &&
      (t[i + 1].text == "-" || (t[i + 1].text == "/" && i + 2 < t.size() && t[i + 2].text == "-" && !t[i + 2].spaced))) {
    return true;
  }
  if (sign.text == "/" && i > 0 && t[i - 1].text == "+" && !sign.spaced && i + 1 < t.size() &&
      t[i + 1].text == "-" && !t[i + 1].spaced) {
    return true;
  }
  if (sign.text == "+" && i + 1 < t.size() && t[i + 1].kind == TokenKind::Number) {
    const Token& next = t[i + 1];
    if (after_word && !next.spaced && next.value == 1) {
      // The index is the word itself ("n") or its part after "_" ("F_t").
      const std::string_view before = t[i - 1].lower;
      const std::size_t bar = before.rfind('_');
      const std::string_view index = bar == std::string_view::npos ? before : before.substr(bar + 1);
      if (index == "n" || index == "t") return true;
    }
    if (s.question.at[i + 1].percent) return true;
  }
  if (sign.text == "|" && capability_has_word(s, "absolute")) {
    const auto own = [&](const Token& w) {
      if (w.kind != TokenKind::Word) return false;
      const std::string n = normalize_word(w.lower);
      return capability_has_word(s, n) || names_own_symbol(s, n);
    };
    // The opening bar of "|ccf|" or the closing one.
    if (i + 2 < t.size() && !t[i + 1].spaced && t[i + 2].text == "|" && !t[i + 2].spaced && own(t[i + 1])) {
      return true;
    }
    if (i >= 2 && !sign.spaced && t[i - 2].text == "|" && !t[i - 1].spaced && own(t[i - 1])) return true;
  }
  return false;
}

// True when the word at i is a model written with its orders, or a word right before "model",
// after a verb of fitting ("After fitting an AR(1) to my data, the residuals are ...", "I fitted
// an AR(1) to ...", "After fitting a simple model to ..."), in a question
// that gives residuals to a capability that takes them and whose name writes no model: the model
// made the data.
bool names_fitted_model(const ReaderState& s, std::size_t i) {
  const std::span<const Token> t = s.tokens;
  // A model with its orders ("AR(1)") or a word before "model" ("a simple model").
  const bool model = i + 1 < t.size() && (t[i + 1].text == "(" || (t[i + 1].kind == TokenKind::List && !t[i + 1].spaced) ||
                                          normalize_word(t[i + 1].lower) == "model");
  if (s.own.name_writes_orders || !s.own.model_labels.empty() || !model ||
      !s.question.word_set.contains("residual") ||
      std::none_of(s.own.inputs.begin(), s.own.inputs.end(),
                   [](const InputFacts& in) { return in.words.contains("residual"); })) {
    return false;
  }
  static constexpr std::string_view kFitting[] = {"fit", "fitted", "fitting", "estimated", "estimating"};
  for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) {
    if (std::find(std::begin(kFitting), std::end(kFitting), t[k].lower) != std::end(kFitting)) return true;
  }
  return false;
}

// True when the word at i, with the power written after it ("sigma^2", "σ̂²", a hat passed over),
// is one of the capability's symbols ("sigma2").
bool power_of_own_symbol(const ReaderState& s, std::size_t i, const std::string& word) {
  const std::span<const Token> t = s.tokens;
  std::size_t k = i + 1;
  if (k < t.size() && t[k].text == "\u0302") ++k;  // a combining hat: an estimate
  std::string power;
  if (k + 1 < t.size() && t[k].text == "^" && t[k + 1].kind == TokenKind::Number) power = t[k + 1].text;
  else if (k < t.size() && t[k].text == "\u00b2") power = "2";
  return !power.empty() && names_own_symbol(s, word + power);
}

// True when the word at i, after a comma and "in" and ending its sentence, says in what the
// answer is given ("What's A's mean absolute error, in units?", "..., in degrees?"): the data's
// own units, asked of any capability whose result is in them. Only words of units, not words
// of a transform ("in percent", "in logs"), which ask for another computation.
bool answer_unit(std::span<const Token> t, std::size_t i) {
  static constexpr std::string_view kUnits[] = {"unit", "units", "degree", "degrees"};
  if (i < 2 || t[i - 1].lower != "in" || t[i - 2].text != ",") return false;
  if (std::find(std::begin(kUnits), std::end(kUnits), t[i].lower) == std::end(kUnits)) return false;
  return i + 1 == t.size() || SENTENCE_END_MARKS.contains(t[i + 1].text);
}

// True when another form of the piece p of the word at i names the series where the question
// writes it ("So our defect rate per batch looked fine ... The rates were 2.1, 1.9, ..."): the
// word tells what the data are, wherever it stands.
bool names_series_elsewhere(const ReaderState& s, std::size_t i, const std::string& p) {
  const std::string stem = word_stem(p);
  for (std::size_t j = 0; j < s.tokens.size(); ++j) {
    if (j == i || s.tokens[j].kind != TokenKind::Word) continue;
    // A word written whole ("four-season pattern: ..." names a pattern).
    const std::vector<std::string>& pieces = s.question.at[j].pieces;
    if (pieces.size() != 1 || word_stem(pieces.front()) != stem) continue;
    if (describes_series(s.tokens, j)) return true;
  }
  return false;
}

// The word of the request span (or an all-capitals word anywhere) to report, if any.
std::optional<std::string> unmentioned_word(const ReaderState& s) {
  const TextMap<float>& idf = s.index.idf;
  for (const std::string& w : s.question.capitals) {
    // "MAPE (not sMAPE)": what the question denies is no word it asks about.
    if (s.question.denied_only.contains(w)) continue;
    // "After fitting an AR(1) to ...": a model fitted before, wherever it is written.
    bool fitted_only = true;
    for (std::size_t i = 0; i < s.tokens.size() && fitted_only; ++i) {
      if (s.tokens[i].kind == TokenKind::Word && normalize_word(s.tokens[i].lower) == w) {
        fitted_only = names_fitted_model(s, i);
      }
    }
    if (fitted_only) continue;
    if (idf.contains(w) && !capability_has_word(s, w) && !names_own_symbol(s, w) && !indexed_own_symbol(s, w) &&
        !stands_for_own_words(s, w, true) &&
        !says_own_word_otherwise(s, w, {})) {
      return w;
    }
  }
  const float threshold = s.index.mention_weight;
  const RequestSpan& span = s.question.asked.request;
  // The request's sentence, and every earlier sentence that asks too: each says what is asked.
  std::vector<RequestSpan> spans = s.question.earlier_requests;
  // "If I use a plain 3-month moving average, what's my forecast ...?": the method the request's
  // sentence says it uses, before the request word, names what is asked too.
  {
    std::size_t open = span.request;
    while (open > 0 && !SENTENCE_END_MARKS.contains(s.tokens[open - 1].text)) --open;
    for (std::size_t i = open; i < span.request; ++i) {
      const std::string& w = s.tokens[i].lower;
      if (w == "use" || w == "using" || w == "apply" || w == "applying") {
        std::size_t end = i + 1;
        while (end < span.request && !CLAUSE_END_MARKS.contains(s.tokens[end].text)) ++end;
        spans.push_back({i, end});
        break;
      }
    }
  }
  // "... 19.5, 20, 20.3. Where does the slope of the trend change?": a sentence that opens with
  // "where" or "when" and a verb that asks asks too, for the place or time of what it names.
  static constexpr std::string_view kAsking[] = {"does", "did", "do", "is", "was", "are", "were", "will", "would"};
  for (std::size_t i = 0; i + 1 < s.tokens.size(); ++i) {
    const bool opens = i == 0 || (s.tokens[i - 1].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(s.tokens[i - 1].text));
    if (!opens || (s.tokens[i].lower != "where" && s.tokens[i].lower != "when") ||
        std::find(std::begin(kAsking), std::end(kAsking), s.tokens[i + 1].lower) == std::end(kAsking) ||
        (i >= span.request && i < span.end)) {
      continue;
    }
    std::size_t end = i + 1;
    while (end < s.tokens.size() &&
           !(s.tokens[end].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(s.tokens[end].text))) {
      ++end;
    }
    spans.push_back({i, end});
  }
  spans.push_back(span);
  // Without a request word, an opening sentence that states values and ends with a full stop
  // ("Our factory's defect counts per shift were 3, 4, 3, .... Where's the best split?") gives the
  // data: of its words only those of a capability's name may name another.
  const bool givens = !s.question.asked.request_word && states_givens(s.tokens, span);
  for (const RequestSpan& asked : spans) {
    for (std::size_t i = asked.request; i < asked.end; ++i) {
      // "... so I can overlay them on the sample ACFs": what the asker will do with the answer.
      if (opens_purpose(s.tokens, i)) break;
      const Token& t = s.tokens[i];
      // The request word ("state", "predict") asks; it names nothing the capability must mention.
      const bool last = &asked == &spans.back();
      if (i == asked.request && (!last || s.question.asked.request_word)) {
        // But a verb asked for by "could you" that is another form of a word of some capability's
        // name and of none of this one's texts ("Could you deseasonalise ...?" of the seasonal
        // indices, beside "Seasonally adjusted, deseasonalised series") says which task is meant.
        const Token& verb = s.tokens[i];
        const std::string v = normalize_word(verb.lower);
        if (verb.kind == TokenKind::Word && !REQUEST_WORDS.contains(verb.lower) && utf8_count(v) >= 6 &&
            !s.own.field_stems.contains(word_stem(v)) && !capability_has_word(s, v) &&
            !says_own_word_otherwise(s, v, s.tokens.subspan(i + 1))) {
          const std::string stem = word_stem(v);
          if (std::any_of(s.index.name_vocabulary.begin(), s.index.name_vocabulary.end(),
                          [&](const std::string& n) { return word_stem(n) == stem; })) {
            return v;
          }
        }
        continue;
      }
      // The signs of a model written as an equation belong to the value read from it.
      if (s.used[i]) continue;
      if (t.kind == TokenKind::Symbol) {
        // "ADF | deterministic: none | p=2": a bar with blanks on both sides parts fields.
        // "actual 3 4 5 / forecast 3 4 6": a slash with blanks on both sides between a value and a
        // word parts two fields too ("12 / 4" stays a division).
        const bool spaced = t.spaced && i + 1 < s.tokens.size() && s.tokens[i + 1].spaced;
        // "no const/no trend", "and/or": a slash between two words joins them, as "or" would.
        const bool between_words = t.text == "/" && !t.spaced && i > 0 && i + 1 < s.tokens.size() &&
                                   s.tokens[i - 1].kind == TokenKind::Word &&
                                   s.tokens[i + 1].kind == TokenKind::Word && !s.tokens[i + 1].spaced &&
                                   utf8_count(s.tokens[i - 1].lower) >= 2 && utf8_count(s.tokens[i + 1].lower) >= 2;
        const bool separator =
            between_words || (spaced && (t.text == "|" ||
                                         (t.text == "/" && i > 0 &&
                                          (s.tokens[i - 1].kind == TokenKind::Number ||
                                           s.tokens[i - 1].kind == TokenKind::List) &&
                                          s.tokens[i + 1].kind == TokenKind::Word)));
        if ((t.text == "/" || t.text == "+" || t.text == "*" || t.text == "|") && !joins_own_words(s, i) &&
            !separator && !sign_is_notation(s, i)) {
          return t.text;
        }
        continue;
      }
      if (t.kind != TokenKind::Word || s.question.at[i].denied || names_fitted_model(s, i) ||
          answer_unit(s.tokens, i)) {
        continue;
      }
      const bool capitals = s.question.at[i].capitals;
      for (const std::string& p : s.question.at[i].pieces) {
        if (STOP_WORDS.contains(p) || utf8_count(p) < 2) continue;
        // "including both a constant and a trend", "either way": how many, not what.
        if (p == "both" || p == "either") continue;
        if (capability_has_word(s, p) || names_own_symbol(s, p) || indexed_own_symbol(s, p) ||
            power_of_own_symbol(s, i, p)) {
          continue;
        }
        if (capitals && stands_for_own_words(s, p, true)) continue;
        // Another form of a word the capability uses ("interpolate" beside "interpolation").
        if (s.own.field_stems.contains(word_stem(p))) continue;
        if (p == "plus" && joins_own_words(s, i)) continue;
        // "at the first time point": a time.
        if ((p == "point" || p == "points") && i > 0 && s.tokens[i - 1].lower == "time") continue;
        // "the number and locations of the mean shifts": where things are is an index among the results.
        if ((p == "location" || p == "locations" || p == "position" || p == "positions") &&
            std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(),
                        [](const OutputSpec& out) { return out.symbol.find("index") != std::string::npos ||
                                                           out.symbol.find("indices") != std::string::npos; })) {
          continue;
        }
        // "in thousands of units", "units per hour": units counted, not a unit root or circle.
        if ((p == "unit" || p == "units") &&
            (i + 1 >= s.tokens.size() || (s.tokens[i + 1].lower != "root" && s.tokens[i + 1].lower != "roots" &&
                                          s.tokens[i + 1].lower != "circle"))) {
          continue;
        }
        // "where recent days count more", "the bacteria count at hour 6": a weight or the value
        // measured, not a count asked for.
        if ((p == "count" || p == "counts") && i + 1 < s.tokens.size()) {
          const std::string& next = s.tokens[i + 1].lower;
          if (next == "more" || next == "most" || next == "less" || next == "double" || next == "twice" ||
              next == "at") {
            continue;
          }
        }
        if ((p == "more" || p == "most" || p == "less") && i > 0 &&
            (s.tokens[i - 1].lower == "count" || s.tokens[i - 1].lower == "counts")) {
          continue;
        }
        // "the total within-segment sum of squares": a sum is a total.
        if (p == "total" && std::any_of(s.tokens.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                        s.tokens.begin() + static_cast<std::ptrdiff_t>(std::min(i + 5, s.tokens.size())),
                                        [](const Token& n) { return n.lower == "sum"; })) {
          continue;
        }
        if (says_own_word_otherwise(s, p, s.tokens.subspan(i + 1)) || kind_of_own_method(s, i) ||
            verb_asking_nothing(t.lower)) {
          continue;
        }
        if (capitals) return p;
        // "the annual rainfall totals 812, 790, ...": an arithmetic noun in the plural right
        // before the series names its items ("the total of 3, 4, 5" asks for one).
        if (ARITHMETIC_WORDS.contains(p)) {
          const bool names_items = t.lower != p && i + 1 < s.tokens.size() &&
                                   (s.tokens[i + 1].kind == TokenKind::Number || s.tokens[i + 1].kind == TokenKind::List ||
                                    s.tokens[i + 1].text == ":") &&
                                   describes_series(s.tokens, i);
          if (names_items) continue;
          return p;
        }
        // A word that tells what the data are ("our subscriber counts are 100, 108, ...") or
        // names a value read ("of order 3") asks for nothing, unless it is a word of some
        // capability's name written as a name ("the Ljung-Box Q: 3, 5, ..."); nor does a rare
        // word of free text only ("figures" of a template), which names nothing another
        // capability computes.
        const bool written_as_name = t.text != t.lower && s.index.name_vocabulary.contains(p);
        if (((describes_series(s.tokens, i) || labels_placed_value(s, i) || names_series_elsewhere(s, i, p)) &&
             !written_as_name) ||
            !s.index.naming_words.contains(p)) {
          continue;
        }
        if (givens && last && !s.index.name_vocabulary.contains(p)) continue;
        // "the annual rainfall totals", "monthly data": how often the data were taken.
        if (frequency_unit(p)) continue;
        const auto weight = idf.find(p);
        if (weight != idf.end() && weight->second >= threshold) return p;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// The count a question writes as a number or a number word ("three", "3", "a single", "both"),
// if token i is one.
std::optional<long> count_at(std::span<const Token> t, std::size_t i) {
  if (t[i].kind == TokenKind::Number) {
    const double v = t[i].value;
    if (!(v >= 1 && v <= 50) || v != static_cast<double>(static_cast<long>(v))) return std::nullopt;
    return static_cast<long>(v);
  }
  if (t[i].kind != TokenKind::Word) return std::nullopt;
  static constexpr std::pair<std::string_view, long> kWords[] = {
      {"one", 1},  {"single", 1}, {"two", 2},   {"both", 2},   {"three", 3}, {"four", 4},
      {"five", 5}, {"six", 6},    {"seven", 7}, {"eight", 8},  {"nine", 9},  {"ten", 10}};
  for (const auto& [w, n] : kWords) {
    if (t[i].lower == w) return n;
  }
  return std::nullopt;
}

// What a count before a noun counts of a segmentation: its change points ("three break points",
// "two shifts") or its segments ("four flat pieces", "3 regimes"); nothing for another noun.
enum class Counted { Nothing, Points, Segments };

Counted counted_noun(std::span<const Token> t, std::size_t k) {
  if (k >= t.size() || t[k].kind != TokenKind::Word) return Counted::Nothing;
  const std::string w = normalize_word(t[k].lower);
  const std::string next = k + 1 < t.size() ? normalize_word(t[k + 1].lower) : std::string();
  static constexpr std::string_view kPoints[] = {"changepoint", "change-point", "breakpoint", "break-point",
                                                 "break", "shift", "jump", "split"};
  static constexpr std::string_view kSegments[] = {"segment", "piece", "regime", "section", "block",
                                                   "phase", "stretch"};
  if ((w == "change" || w == "break") && (next == "point" || next == "points")) return Counted::Points;
  if (w == "change" && next != "in") return Counted::Nothing;
  // (In the plural with "es" too: "two flat stretches".)
  const std::string& lower = t[k].lower;
  const std::string es = lower.ends_with("es") ? lower.substr(0, lower.size() - 2) : std::string();
  const auto among = [&](std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end() ||
           (!es.empty() && std::find(list.begin(), list.end(), es) != list.end());
  };
  if (among(kPoints)) return Counted::Points;
  if (among(kSegments)) return Counted::Segments;
  return Counted::Nothing;
}

// A count of change points or segments that this capability does not find: "the three break
// points that cut the series into four flat pieces" of the two change points, any count of the
// penalised search (the penalty decides how many), more than one of a single change point.
std::optional<std::string> count_not_found(const ReaderState& s) {
  const std::vector<std::string>& name = s.own.name_words;
  const auto has = [&](std::string_view w) { return std::find(name.begin(), name.end(), w) != name.end(); };
  if (!has("change") || !(has("point") || has("points"))) return std::nullopt;
  // The change points the name counts: "Two change points", "Single change point", "a change
  // point"; none for "Multiple change points", whose count the penalty decides.
  std::optional<long> points;
  if (has("two")) points = 2;
  else if (has("single") || has("one")) points = 1;
  else if (!has("multiple")) points = 1;
  const std::span<const Token> t = s.tokens;
  // "... and a second one after it", "another break": more than the one change point found.
  if (points == 1) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      const std::string& w = t[i].lower;
      if ((w != "second" && w != "2nd" && w != "another") || s.question.at[i].denied) continue;
      const std::string next = normalize_word(t[i + 1].lower);
      if (next == "one" || counted_noun(t, i + 1) == Counted::Points) return w + " " + t[i + 1].text;
    }
  }
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const std::optional<long> n = count_at(t, i);
    if (!n || s.question.at[i].denied) continue;
    // The noun right after the count, or after one word that describes it ("four flat pieces").
    Counted what = counted_noun(t, i + 1);
    if (what == Counted::Nothing && i + 2 < t.size() && t[i + 1].kind == TokenKind::Word &&
        !STOP_WORDS.contains(t[i + 1].lower)) {
      what = counted_noun(t, i + 2);
    }
    if (what == Counted::Nothing) continue;
    const long found = what == Counted::Points ? *n : *n - 1;
    if (!points || found != *points) return t[i].text + " " + t[i + 1].text;
  }
  return std::nullopt;
}

// A step after the capability's result that it does not take: the words after "then" ("...,
// then the mean of the differences") that are words of some capability's name and not of this
// one (no count, no word of time to come); the result "normalised", "standardised" or "scaled" by something its texts do not
// use ("RMSE ... normalised by the range").
std::optional<std::string> step_not_taken(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::string& w = t[i].lower;
    static constexpr std::string_view kRescaled[] = {"normalised", "normalized", "standardised", "standardized",
                                                     "rescaled"};
    if (std::find(std::begin(kRescaled), std::end(kRescaled), w) != std::end(kRescaled) && i + 1 < t.size() &&
        (t[i + 1].lower == "by" || t[i + 1].lower == "to") && !capability_has_word(s, normalize_word(w))) {
      return w;
    }
    if (w != "then") continue;
    // "if ... then": the consequence of a condition, not a step.
    bool condition = false;
    for (std::size_t k = i; k-- > 0 && !SENTENCE_END_MARKS.contains(t[k].text);) condition |= t[k].lower == "if";
    if (condition) continue;
    for (std::size_t k = i + 1; k < t.size() && !CLAUSE_END_MARKS.contains(t[k].text); ++k) {
      if (t[k].kind != TokenKind::Word || s.question.at[k].denied) continue;
      const std::string v = normalize_word(without_apostrophes(t[k].lower));
      if (utf8_count(v) < 3 || STOP_WORDS.contains(v) || DATA_NOUNS.contains(v) || !s.index.name_vocabulary.contains(v) ||
          forecast_phrase_word(v) || count_at(t, k)) {
        continue;
      }
      if (own_or_setting_word(s, t[k]) || s.own.results.holds(v) || s.own.vocabulary.holds(v)) continue;
      return v;
    }
  }
  return std::nullopt;
}

// "-> coefficient on the trend term t", "DF test with trend: coefficient on the trend term?", "the
// estimated intercept": the coefficient of a term the capability sets (a choice's word), where none
// of its results is the coefficient of that term.
std::optional<std::string> coefficient_of_setting(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  // The term's word, when it is a choice's word (not an input's symbol: "the coefficient of the
  // series x" names no term) and no result's meaning holds it.
  const auto unreported_term = [&](const std::string& w) {
    const bool symbol = std::any_of(s.own.inputs.begin(), s.own.inputs.end(),
                                    [&](const InputFacts& in) { return in.lower_symbol == w; });
    if (symbol || !names_a_setting(s.procedure, s.own, w)) return false;
    return std::none_of(s.own.outputs.begin(), s.own.outputs.end(),
                        [&](const OutputFacts& out) { return out.meaning_words.contains(w); });
  };
  // "what's the estimated intercept?", "the estimate of the constant": the estimate of such a
  // term ("estimated" may have been read as "estimate" by then).
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const std::string& e = t[i].lower;
    if ((e != "estimated" && e != "estimate" && e != "fitted") || s.question.at[i].denied) continue;
    std::size_t k = i + 1;
    if (k + 1 < t.size() && t[k].lower == "of") k += t[k + 1].lower == "the" ? 2 : 1;
    if (k >= t.size() || t[k].kind != TokenKind::Word) continue;
    const std::string w = normalize_word(t[k].lower);
    if (unreported_term(w)) return e + " " + w;
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || normalize_word(t[i].lower) != "coefficient" || s.question.at[i].denied) continue;
    // ("the t-stat on the trend coefficient": the term's word right before.)
    if (i > 0 && t[i - 1].kind == TokenKind::Word && unreported_term(normalize_word(t[i - 1].lower))) {
      return "coefficient of " + normalize_word(t[i - 1].lower);
    }
    if (i + 1 >= t.size() || (t[i + 1].lower != "on" && t[i + 1].lower != "of" && t[i + 1].lower != "for")) continue;
    for (std::size_t k = i + 1, taken = 0; ++k < t.size() && taken < 3 && t[k].kind == TokenKind::Word;) {
      const std::string w = normalize_word(t[k].lower);
      if (STOP_WORDS.contains(w)) continue;
      ++taken;
      if (unreported_term(w)) return "coefficient of " + w;
    }
  }
  return std::nullopt;
}

// "AR(1) fcst: x_n = 25, phi = 0.5, h = 2": an AR(1) forecast from one last value, its constant left
// at the default 0 when the question says none; the process's mean is then unknown, not 0 (the
// AR(1) forecast towards the mean asks for it).
std::optional<std::string> level_not_given(const ReaderState& s) {
  const std::optional<ModelOrders>& orders = s.question.model_orders;
  if (!orders || orders->ar.value_or(0) != 1 || orders->ma.value_or(0) != 0) return std::nullopt;
  const InputSpec* constant = nullptr;
  for (const InputSpec& in : s.procedure.inputs) {
    if (!in.required && in.type != "choice" && s.facts_of(in).words.contains("constant")) constant = &in;
  }
  if (constant == nullptr || s.assigned.contains(constant->symbol) || !s.own.results.holds("forecast")) {
    return std::nullopt;
  }
  // (A series of values gives the forecast its level to go from; one value does not.)
  bool one_value = false, longer = false;
  const auto look = [&](const ArgValue& value) {
    if (const auto* json = std::get_if<ArgValue::Json>(&value.data); json != nullptr && json->value.is_array()) {
      (json->value.items().size() == 1 ? one_value : longer) = true;
    }
  };
  for (const auto& entry : s.assigned) look(entry.second);
  for (const EngineArg& arg : s.reading.inputs) {
    if (arg.name == constant->symbol) return std::nullopt;
    look(arg.value);
  }
  if (!one_value || longer) return std::nullopt;
  static constexpr std::string_view kLevelWords[] = {"constant", "intercept", "mean", "zero-mean", "demeaned",
                                                     "centred", "centered", "deviation", "deviations"};
  for (const std::string& w : s.question.words) {
    if (std::find(std::begin(kLevelWords), std::end(kLevelWords), normalize_word(w)) != std::end(kLevelWords)) {
      return std::nullopt;
    }
  }
  return constant->symbol;
}

// True when a value is given right after the symbol at i ("rho_1 = 0.6", "phi_11: 0.5", "gamma1
// 2.3", "psi_2 is ..."): the symbol labels a value, it asks for nothing.
bool value_given_after(std::span<const Token> t, std::size_t i) {
  // ("gamma_3 = ?": the value is what is asked.)
  if (i + 2 < t.size() && (t[i + 1].text == "=" || t[i + 1].lower == "is") && t[i + 2].text == "?") return false;
  return i + 1 < t.size() && (t[i + 1].text == "=" || t[i + 1].text == ":" || t[i + 1].kind == TokenKind::Number ||
                              t[i + 1].lower == "is");
}

// "list rho_1 up to rho_6 for an AR(2) ...": an indexed symbol that another capability's results
// or inputs are written with, and this one's are not, written with no value after it, anywhere.
std::optional<std::string> other_symbol_asked(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied || s.used[i]) continue;
    // (An index in figures: "x_t" of an equation indexes time. Without "_", a Greek letter's
    // name and its index: "gamma0, gamma1".)
    std::size_t cut = t[i].lower.find('_');
    if (cut == std::string::npos) {
      const std::size_t digit = t[i].lower.find_first_of("0123456789");
      // (Not a term of a ratio: "sigma2/gamma0" of the noise variance to the total.)
      const bool ratio = (i > 0 && t[i - 1].text == "/") || (i + 1 < t.size() && t[i + 1].text == "/");
      if (!ratio && digit != std::string::npos && digit >= 3 &&
          greek_letter_name(std::string_view(t[i].lower).substr(0, digit))) {
        cut = digit - 1;
      }
    }
    if (cut == std::string::npos || cut + 1 >= t[i].lower.size() ||
        t[i].lower.find_first_not_of("0123456789", cut + 1) != std::string::npos ||
        !other_indexed_symbol(s, t[i].lower)) {
      continue;
    }
    const bool given = value_given_after(t, i);
    if (!given) return t[i].lower;
  }
  return std::nullopt;
}

// A place in a ranking other than the first, or several places, of a capability that finds one
// extreme: "the second largest cross-correlation", "the top three alphas by SSE", "the 2 best
// lags", "ranked", "rank the alphas from best to worst", "the two constants with the smallest
// SSE". A capability of change points counts its
// points itself (count_not_found); of other things it finds one ("the two biggest peaks of
// |S_k|").
std::optional<std::string> rank_not_found(const ReaderState& s) {
  const std::vector<std::string>& name = s.own.name_words;
  const bool change_points = std::find(name.begin(), name.end(), "change") != name.end();
  const auto point_word = [](std::string_view w) {
    static constexpr std::string_view kPoints[] = {"point", "change", "break", "split", "shift", "changepoint",
                                                   "breakpoint", "jump", "location"};
    const std::string n = normalize_word(w);
    return std::find(std::begin(kPoints), std::end(kPoints), n) != std::end(kPoints);
  };
  static constexpr std::string_view kExtremes[] = {"largest", "biggest", "highest", "greatest", "strongest",
                                                   "best",    "smallest", "lowest", "worst"};
  static constexpr std::string_view kPlaces[] = {"second", "third", "fourth", "fifth", "2nd", "3rd", "4th", "5th"};
  const auto among = [](std::span<const std::string_view> list, std::string_view w) {
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::string& w = t[i].lower;
    const bool next_extreme = i + 1 < t.size() && among(kExtremes, t[i + 1].lower);
    const auto several = [&](std::size_t k) {
      const std::optional<long> n = k < t.size() ? count_at(t, k) : std::nullopt;
      return n && *n >= 2 && t[k].lower != "both";
    };
    // A place other than the first ("the second-best split") ranks whatever a capability finds.
    if (among(kPlaces, w) && next_extreme) return w + " " + t[i + 1].lower;
    // "second-strongest", "2nd-best": the place and the extreme written as one word.
    if (const std::vector<std::string_view> ps = hyphen_pieces(w);
        ps.size() == 2 && among(kPlaces, ps[0]) && among(kExtremes, ps[1])) {
      return w;
    }
    if (change_points) {
      if (among(kExtremes, w) && i > 0 && several(i - 1) && i + 1 < t.size() && t[i + 1].kind == TokenKind::Word &&
          !point_word(t[i + 1].lower)) {
        return t[i - 1].text + " " + w;
      }
      continue;
    }
    if (w == "runner-up" || w == "ranked" || w == "ranking") return w;
    // "rank all of the alphas", "from best to worst".
    if (w == "rank" && i + 1 < t.size() && t[i + 1].kind == TokenKind::Word) return w;
    if ((w == "best" || w == "worst") && i + 2 < t.size() && t[i + 1].lower == "to" &&
        (t[i + 2].lower == "worst" || t[i + 2].lower == "best")) {
      return w + " to " + t[i + 2].lower;
    }
    // "top three", "top 3", "three best", "best 2".
    if ((w == "top" || w == "best") && several(i + 1)) return w + " " + t[i + 1].text;
    if (among(kExtremes, w) && i > 0 && several(i - 1)) return t[i - 1].text + " " + w;
    // "the two constants with the smallest SSE": a count of things, then the extreme they share.
    if (among(kExtremes, w) && i >= 4 && t[i - 1].lower == "the" &&
        (t[i - 2].lower == "with" || t[i - 2].lower == "having") && t[i - 3].kind == TokenKind::Word && several(i - 4)) {
      return t[i - 4].text + " " + t[i - 3].text;
    }
  }
  return std::nullopt;
}

// "cross-correlations for lags -2 to 2", "the cross-covariance at lags 1 to 6" (read as "lags 2",
// "lags 6"): several lags, of a capability that computes at one lag ("the lag k of ..."). One that
// also lists every value up to its lag (the correlogram, "all values up to k") gives them all.
std::optional<std::string> lags_for_one_lag(const ReaderState& s) {
  const bool one_lag = std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(), [](const InputSpec& in) {
    return in.type == "integer" && in.meaning.starts_with("the lag ");
  });
  const bool lists_lags = std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(),
                                      [](const OutputSpec& out) { return out.meaning.find(" up to ") != std::string::npos; });
  if (!one_lag) return std::nullopt;
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].lower == "lags" && !s.question.at[i].denied && t[i + 1].kind == TokenKind::Number) {
      // ("0.6, 0.3, 0.1 at lags 1 to 3": the lags of values given, which no correlogram lists.)
      const bool labels_values = i >= 2 && (t[i - 1].lower == "at" || t[i - 1].lower == "for") &&
                                 t[i - 2].kind == TokenKind::Number;
      if (lists_lags && !labels_values) continue;
      return "lags " + t[i + 1].text;
    }
  }
  return std::nullopt;
}

// "-> theoretical phi_11 ... phi_44": "phi" with its index written twice, given no value, is the
// partial autocorrelation at that lag, which a capability whose name does not say "partial" does
// not give (its own phi are coefficients).
std::optional<std::string> partial_symbol_asked(const ReaderState& s) {
  if (s.own.name_word_stems.contains(word_stem("partial"))) return std::nullopt;
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.used[i]) continue;
    std::string w = t[i].lower;
    std::erase(w, '_');
    if (w.size() != 5 || !w.starts_with("phi") || w[3] < '1' || w[3] > '9' || w[3] != w[4]) continue;
    const bool given = value_given_after(t, i);
    if (!given) return t[i].lower;
  }
  return std::nullopt;
}

// "HW multiplicative, m=4, a=.3 b=.1 g=.2: final seasonal factors? 30 22 35 ...": words alone
// before a question mark, after a field's end, ask for what their last word names; where some
// capability names that and none of this one's results does, the question asks for another
// thing than this capability gives.
std::optional<std::string> question_phrase_foreign(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t q = 1; q <= t.size(); ++q) {
    // (Or words alone after a colon that end the question: "...: the error bound".)
    const bool mark = q < t.size() && t[q].text == "?";
    const bool closing = q == t.size() || (q + 1 == t.size() && t[q].text == ".");
    if (!mark && !closing) continue;
    // "-> final seasonal factors s_(n-3)..s_n?": the symbols written after the words name them.
    const auto plain_word = [&](std::size_t j) {
      return t[j].kind == TokenKind::Word && utf8_count(t[j].lower) >= 3 &&
             t[j].lower.find_first_of("0123456789_") == std::string::npos;
    };
    std::size_t end = q;
    if (!plain_word(q - 1)) {
      std::size_t j = q;
      bool symbol = false;
      // (The dots of a range, "s_{n-3..n}", are no sentence's end.)
      const auto parts = [&](const std::string& m) {
        return m == "," || m == ";" || m == ":" || m == ">" || m == "->" || m == "|" || m == "?" || m == "!";
      };
      while (j > 0 && q - j < 16 && !plain_word(j - 1) && !parts(t[j - 1].text)) {
        symbol = symbol || t[j - 1].lower.find('_') != std::string::npos;
        --j;
      }
      if (symbol && j > 0 && plain_word(j - 1)) end = j;
    }
    std::size_t k = end;
    while (k > 0 && t[k - 1].kind == TokenKind::Word) --k;
    if (k == end || k == 0) continue;
    const std::string& before = t[k - 1].text;
    if ((before != ":" && before != "," && before != ";" && before != "|" && before != ">" && before != "->" &&
         before != "\u2192") ||
        (!mark && before != ":" && before != "->" && before != ">" && before != "\u2192")) {
      continue;
    }
    // (Nor in a sentence that asks in words of its own: "What's the full Kalman step, predict and
    // then update?")
    bool asks = false;
    std::size_t open = k;
    while (open > 0 && !SENTENCE_END_MARKS.contains(t[open - 1].text)) --open;
    for (std::size_t j = open; j < end; ++j) {
      asks = asks || opens_request(t, j) || (j >= k && (VERIFY_WORDS.contains(t[j].lower) || s.question.at[j].denied));
    }
    if (asks) continue;
    // The word asks for something else where some capability names it and none of this one's
    // results, inputs, name words or settings does.
    const auto foreign = [&](const std::string& w) {
      // (Nor a symbol: "-> phi1, phi2?")
      if (w.find_first_of("0123456789_") != std::string::npos) return false;
      // (What the capability's texts only describe is none of its results: "final seasonal
      // factors" of Holt-Winters, whose texts speak of the factors it updates.)
      const bool result = std::any_of(s.own.outputs.begin(), s.own.outputs.end(),
                                      [&](const OutputFacts& out) { return out.symbol_words.holds(w); }) ||
                          std::any_of(s.own.inputs.begin(), s.own.inputs.end(),
                                      [&](const InputFacts& in) { return in.words.contains(w); });
      return !asks_for_nothing(w) && utf8_count(w) >= 3 && !forecast_phrase_word(w) && !result &&
             !s.own.name_set.contains(w) && !s.own.name_stems.holds(w) && !names_a_setting(s.procedure, s.own, w) &&
             (s.index.naming_words.contains(w) || made_values_word(w));
    };
    const std::string head = normalize_word(without_apostrophes(t[end - 1].lower));
    if (foreign(head)) return head;
    // "...: the error bound" ending the question: any word of the phrase but one that says which
    // of the results ("the final level.").
    static constexpr std::string_view kWhich[] = {"first", "last", "final", "next", "latest", "previous", "initial",
                                                  "current", "new", "old", "end", "start", "each", "every"};
    if (!mark) {
      for (std::size_t j = k; j + 1 < end; ++j) {
        const std::string w = normalize_word(without_apostrophes(t[j].lower));
        if (std::find(std::begin(kWhich), std::end(kWhich), w) == std::end(kWhich) && foreign(w)) return w;
      }
    }
  }
  return std::nullopt;
}

// "Holt-Winters additive m=4 a=.4 b=.1 g=.3, fitted values: 30 42 ...", "final seasonal
// components: 10 16 ...": a label before the values that names what some capability computes
// (or values so made: "fitted", "smoothed") and no result, input or name word of this one asks
// for that, not for what the values are.
std::optional<std::string> result_label_foreign(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t c = 2; c + 1 < t.size(); ++c) {
    if (t[c].text != ":" || (t[c + 1].kind != TokenKind::Number && t[c + 1].kind != TokenKind::List)) continue;
    std::size_t k = c;
    while (k > 0 && t[k - 1].kind == TokenKind::Word) --k;
    // (After a field's end, or after a model written with its orders: "AR(1) OLS residuals: ...".)
    if (k == c || k == 0 || (t[k - 1].text != "," && t[k - 1].text != ";" && t[k - 1].text != ")")) continue;
    std::string w = normalize_word(without_apostrophes(t[c - 1].lower));
    if (DATA_NOUNS.contains(w) && c - 1 > k) w = normalize_word(without_apostrophes(t[c - 2].lower));
    // (Only words for values a method makes from the data; a label says what the data are.)
    if (!made_values_word(w) || s.question.at[c - 1].denied) continue;
    if (names_what_a_result_is_of(s, w)) return w;
    const bool own = s.own.results.holds(w) || s.own.name_set.contains(w) || s.own.name_stems.holds(w) ||
                     names_a_setting(s.procedure, s.own, w) ||
                     std::any_of(s.own.inputs.begin(), s.own.inputs.end(),
                                 [&](const InputFacts& in) { return in.words.contains(w); });
    if (!own) return w;
  }
  return std::nullopt;
}

// "ARMA(1,1) ... : gamma_3" of a capability whose results are gamma0 and gamma1 (and no input
// counts terms): a term of its own results' letters at an index none of them has.
std::optional<std::string> own_term_beyond(const ReaderState& s) {
  if (std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(),
                  [](const InputSpec& in) { return in.type == "integer"; })) {
    return std::nullopt;
  }
  // The letters and the index in figures of an indexed symbol ("gamma_3", "gamma3").
  const auto split = [](std::string_view w) -> std::optional<std::pair<std::string_view, std::string_view>> {
    const std::optional<std::string_view> letters = symbol_letters(w);
    if (!letters) return std::nullopt;
    std::string_view index = w.substr(letters->size());
    if (index.front() == '_') index.remove_prefix(1);
    if (index.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return std::make_pair(*letters, index);
  };
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.used[i] || s.question.at[i].denied || value_given_after(t, i)) continue;
    const auto asked = split(t[i].lower);
    if (!asked || asked->first.size() < 2) continue;
    bool kin = false, same = false;
    for (const OutputSpec& out : s.procedure.outputs) {
      const std::string o = to_lower(out.symbol);
      // (A result of the letters alone, "phi" of the coefficients, holds every term.)
      if (o == asked->first) same = true;
      const auto theirs = split(o);
      if (!theirs || theirs->first != asked->first) continue;
      kin = true;
      same = same || theirs->second == asked->second;
    }
    if (kin && !same) return t[i].lower;
  }
  return std::nullopt;
}

// "how many of the sample autocorrelations ... lie outside their bands?", "how many times does
// ...": a count, which a capability none of whose results is a number of things does not give.
std::optional<std::string> count_asked(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  const bool counts = std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(), [](const OutputSpec& out) {
    const std::string m = to_lower(out.meaning);
    return m.find("number") != std::string::npos || m.find("count") != std::string::npos;
  });
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    // "count the concordant pairs ...", "please count all the ...": "count" that opens a request.
    const bool opens = i == 0 || SENTENCE_END_MARKS.contains(t[i - 1].text) || t[i - 1].text == "," ||
                       t[i - 1].lower == "please" || t[i - 1].lower == "you" || t[i - 1].lower == "to";
    if (t[i].lower == "count" && opens && !s.question.at[i].denied &&
        (t[i + 1].lower == "the" || t[i + 1].lower == "all" || t[i + 1].lower == "how") && !counts) {
      return std::string("count");
    }
  }
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    // (Of a part of something, or of times: "how many lunches ..." may well ask for a forecast.)
    if (t[i].lower != "how" || t[i + 1].lower != "many" || s.question.at[i].denied || i + 2 >= t.size() ||
        (t[i + 2].lower != "of" && t[i + 2].lower != "times")) {
      continue;
    }
    if (!counts) return std::string("how many");
  }
  return std::nullopt;
}

// "the cumulative sum of 2, 4, 6, 8": running totals of the values, where the question says
// nothing of the deviations from the mean or of a change that a CUSUM method sums for.
std::optional<std::string> running_total_asked(const ReaderState& s) {
  const std::string name = to_lower(s.procedure.name);
  if (name.find("cumulative") == std::string::npos && name.find("cusum") == std::string::npos) return std::nullopt;
  const WordSet& words = s.question.word_set;
  static constexpr std::string_view kCusum[] = {"deviation", "mean", "average", "change", "shift", "break",
                                                "cusum", "point", "split", "jump", "level", "target", "chart",
                                                "alarm", "drift", "control"};
  for (std::string_view w : kCusum) {
    if (words.contains(std::string(w))) return std::nullopt;
  }
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].lower != "cumulative") continue;
    const std::string next = normalize_word(t[i + 1].lower);
    if (next == "sum" || next == "total") return "cumulative " + t[i + 1].lower;
  }
  return std::nullopt;
}

// A variant of this capability's method, named beside its name: a hyphenated word that joins a
// word of its name to a piece no capability names anything with ("DF-GLS", "KPSS-type"); a
// bracket of capitalised names no capability uses right before or after its name's words
// ("Dickey-Fuller (Elliott-Rothenberg-Stock)", "Mann-Kendall (Hamed-Rao) trend test"); or a word
// that makes a method another version of itself right before its name's words ("modified
// Mann-Kendall", "extended Kalman filter").
namespace {

// The words of a text that hold a "-" between letters, lower-cased ("constant-velocity").
std::vector<std::string> hyphenated_words(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  const auto flush = [&] {
    if (word.find('-') != std::string::npos && word.front() != '-' && word.back() != '-') out.push_back(word);
    word.clear();
  };
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (letter) word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    else flush();
  }
  flush();
  return out;
}

}  // namespace

std::optional<std::string> variant_named(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  const WordSet& name = s.own.name_set;
  const auto own_piece = [&](std::string_view piece) {
    const std::string p = normalize_word(without_apostrophes(piece));
    if (name.contains(p) || s.own.distinct_name.contains(p)) return true;
    return std::any_of(s.own.abbreviations.begin(), s.own.abbreviations.end(),
                       [&](const auto& a) { return a.first == p; });
  };
  const auto unknown_piece = [&](std::string_view piece) {
    const std::string p = normalize_word(without_apostrophes(piece));
    if (utf8_count(p) < 2 || STOP_WORDS.contains(p) || DATA_NOUNS.contains(p)) return false;
    if (std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // "PELT-style", "KPSS-type": the method itself, as it is.
    static constexpr std::string_view kAlike[] = {"style", "type", "like", "based", "ish", "kind", "flavour", "flavor"};
    if (std::find(std::begin(kAlike), std::end(kAlike), p) != std::end(kAlike)) return false;
    return !s.index.naming_words.contains(p) && !s.index.naming_stems.contains(word_stem(p)) &&
           !ARITHMETIC_WORDS.contains(p);
  };
  // True when the word token at k is a word of the name (every piece of it).
  const auto names_own = [&](std::size_t k) {
    if (k >= t.size() || t[k].kind != TokenKind::Word) return false;
    const std::vector<std::string_view> pieces = hyphen_pieces(t[k].lower);
    return std::all_of(pieces.begin(), pieces.end(), [&](std::string_view p) { return own_piece(p); });
  };
  // True when the name's words come next or one word later, passing over a bracketed aside of
  // at most three tokens ("Brown's triple (quadratic) exponential smoothing").
  const auto name_follows = [&](std::size_t i) {
    const auto past_aside = [&](std::size_t k) {
      if (k >= t.size() || t[k].text != "(") return k;
      for (std::size_t c = k + 1; c < t.size() && c <= k + 4; ++c) {
        if (t[c].text == ")") return c + 1;
      }
      return k;
    };
    const std::size_t first = past_aside(i + 1);
    return names_own(first) || names_own(past_aside(first + 1));
  };
  static constexpr std::string_view kVersions[] = {
      "modified",  "generalized", "generalised", "extended",   "unscented", "fractional",
      "fractionally", "bootstrap", "bootstrapped", "multivariate", "vector", "nonlinear",
      "non-linear", "threshold",  "bayesian",    "adaptive",   "quantile",  "panel",
      // another shape of a fitted curve ("a cubic trend")
      "cubic",     "quartic",     "polynomial",  "logistic",   "piecewise", "gompertz",
      "lowess",    "loess",       "corrected",
      // another kind of the same family ("seasonal Mann-Kendall", "median absolute error"), where
      // the capability's own words do not use it
      "weighted",  "seasonal",    "median",      "geometric",  "harmonic",  "trimmed",   "robust",
      "double",    "triple",      "quadruple",
      // another way of searching ("binary segmentation")
      "binary",    "hierarchical"};
  // The words of the family kinds above, kept from a capability whose own words or texts use
  // them (Sen's slope is the robust trend).
  static constexpr std::string_view kFamily[] = {"weighted", "seasonal", "median", "geometric", "harmonic",
                                                 "trimmed", "robust", "double", "triple", "quadruple",
                                                 "binary", "hierarchical"};
  const auto texts_use = [&](const std::string& w) {
    if (s.own.vocabulary.holds(w) || s.own.all_name_stems.holds(w)) return true;
    if (to_lower(s.procedure.method).find(w) != std::string::npos) return true;
    return std::any_of(s.procedure.templates.begin(), s.procedure.templates.end(),
                       [&](const std::string& text) { return to_lower(text).find(w) != std::string::npos; });
  };
  // A name's piece: three letters or more; one no capability uses and no text knows.
  const auto letters = [](std::string_view p) {
    return utf8_count(p) >= 3 && std::all_of(p.begin(), p.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  };
  const auto unknown_name = [&](std::string_view p) {
    return unknown_piece(p) && !s.index.idf.contains(normalize_word(p));
  };
  // Days and months written short ("Fri-Sun", "Jan-Mar") are no names.
  static constexpr std::string_view kCalendarShort[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun",
                                                        "jan", "feb", "mar", "apr", "may", "jun",
                                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  const auto calendar = [&](std::string_view p) {
    return std::find(std::begin(kCalendarShort), std::end(kCalendarShort), p) != std::end(kCalendarShort);
  };
  // (A word of the name that says more than a count: not "one" of "One Kalman filter step".)
  const auto names_own_content = [&](std::size_t k) {
    return k < t.size() && names_own(k) && !STOP_WORDS.contains(normalize_word(t[k].lower)) &&
           !count_at(t, k).has_value();
  };
  // A name some capability's texts write with a capital, not where a text opens ("Phillips").
  const auto proper_name = [&](std::string_view p) {
    const auto capitalised_in = [&](const std::string& text) {
      const std::string lower = to_lower(text);
      for (std::size_t at = lower.find(p); at != std::string::npos; at = lower.find(p, at + 1)) {
        const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        const bool ends = at + p.size() >= lower.size() || !std::isalpha(static_cast<unsigned char>(lower[at + p.size()]));
        if (starts && ends && at > 0 && text[at] >= 'A' && text[at] <= 'Z') return true;
      }
      return false;
    };
    return std::any_of(s.pack.procedures.begin(), s.pack.procedures.end(), [&](const Procedure& other) {
      return capitalised_in(other.name) || std::any_of(other.keywords.begin(), other.keywords.end(), capitalised_in) ||
             std::any_of(other.templates.begin(), other.templates.end(), capitalised_in);
    });
  };
  // A word no text knows that looks like a name: four letters or more, no "-ing" form.
  const auto plain_unknown = [&](std::string_view p) {
    return unknown_name(p) && utf8_count(p) >= 4 && !p.ends_with("ing");
  };
  // The compounds the name writes ("constant-velocity").
  const std::vector<std::string> compounds = hyphenated_words(s.procedure.name);
  const std::string method = to_lower(s.procedure.method);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (s.question.at[i].denied) continue;
    const std::vector<std::string_view> pieces =
        t[i].kind == TokenKind::Word ? hyphen_pieces(t[i].lower) : std::vector<std::string_view>{};
    // "(Durbin-Levinson)" of a capability whose method is the Durbin-Levinson recursion: the
    // method itself.
    if (pieces.size() >= 2 && method.find(t[i].lower) != std::string::npos) continue;
    if (pieces.size() >= 2 && std::any_of(pieces.begin(), pieces.end(), own_piece)) {
      for (std::string_view p : pieces) {
        if (!own_piece(p) && unknown_piece(p)) return t[i].lower;
      }
    }
    // "a constant-acceleration model" beside "a constant-velocity model": a compound of the name
    // written with another second word (not another form of it: "cross-correlated").
    if (pieces.size() == 2) {
      const std::string second = normalize_word(without_apostrophes(pieces[1]));
      for (const std::string& compound : compounds) {
        const std::vector<std::string_view> own = hyphen_pieces(compound);
        if (own.size() == 2 && own[0] == pieces[0] && word_stem(normalize_word(own[1])) != word_stem(second) &&
            utf8_count(second) >= 4 &&
            !STOP_WORDS.contains(second)) {
          return t[i].lower;
        }
      }
    }
    // "lindqvist-corrected ljung box": a name no capability uses joined to a version word, right
    // before the name's words.
    if (pieces.size() == 2 && name_follows(i)) {
      const auto version = [&](std::string_view p) {
        return std::find(std::begin(kVersions), std::end(kVersions), normalize_word(p)) != std::end(kVersions);
      };
      if ((version(pieces[1]) && unknown_piece(pieces[0]) && utf8_count(pieces[0]) >= 4) ||
          (version(pieces[0]) && unknown_piece(pieces[1]) && utf8_count(pieces[1]) >= 4)) {
        return t[i].lower;
      }
    }
    // "ljung box w/ the hjorth-strand small sample correction": names joined by "-", each known to
    // no text, before a word for a version or a method within three words.
    const bool unknown_names = pieces.size() == 2 && std::all_of(pieces.begin(), pieces.end(), [&](std::string_view p) {
                                 return letters(p) && unknown_name(p);
                               });
    if (unknown_names) {
      static constexpr std::string_view kVersionKinds[] = {
          "correction", "corrected", "modification", "modified", "adjustment", "adjusted", "version", "variant",
          "method", "test", "estimator", "statistic", "filter", "smoother", "procedure", "approach"};
      for (std::size_t k = i + 1; k < t.size() && k <= i + 3; ++k) {
        if (std::find(std::begin(kVersionKinds), std::end(kVersionKinds), t[k].lower) != std::end(kVersionKinds)) {
          return t[i].lower;
        }
      }
    }
    // "dfgls unit root test": a word known to no text that begins with one of the capability's
    // abbreviations and goes on with letters of another abbreviation (no vowel: not "manager" or
    // "made" after "ma") names another version of it.
    if (t[i].kind == TokenKind::Word && pieces.size() == 1 && letters(t[i].lower) && unknown_name(t[i].lower)) {
      for (const auto& [abbreviation, words] : s.own.abbreviations) {
        if (abbreviation.size() < 2 || t[i].lower.size() < abbreviation.size() + 2 ||
            !t[i].lower.starts_with(abbreviation)) {
          continue;
        }
        const std::string_view rest = std::string_view(t[i].lower).substr(abbreviation.size());
        if (rest.find_first_of("aeiouy") == std::string_view::npos) return t[i].lower;
      }
    }
    // "Bai-Perron breaks on ...": two capitalised names joined by "-", each used by no capability
    // and known to no text, name a method wherever they stand, a sentence's opening included.
    if (pieces.size() == 2 && t[i].text.size() > pieces[0].size() + 1 && t[i].text[0] >= 'A' && t[i].text[0] <= 'Z' &&
        !calendar(pieces[0]) && !calendar(pieces[1]) &&
        t[i].text[pieces[0].size() + 1] >= 'A' && t[i].text[pieces[0].size() + 1] <= 'Z' && unknown_names) {
      return t[i].lower;
    }
    // "does x Granger-cause y?", "the McLeod-Li statistic": a capitalised name no capability uses
    // joined by "-" to another word, anywhere but where a sentence opens, names another method.
    if (pieces.size() >= 2 && i > 0 && !SENTENCE_END_MARKS.contains(t[i - 1].text) && t[i].text[0] >= 'A' &&
        t[i].text[0] <= 'Z' && utf8_count(pieces[0]) >= 4 && unknown_piece(pieces[0]) &&
        !s.index.idf.contains(normalize_word(t[i].lower)) && !texts_use(normalize_word(t[i].lower)) &&
        std::all_of(pieces[0].begin(), pieces[0].end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      return t[i].lower;
    }
    // "mann kendall hamed-rao modified version": names joined by "-", in any case, each known to no
    // text, right after the name's words; "phillips-perron unit root": before them, each a name
    // some capability's name writes with a capital ("Phillips") or known to no text (four letters
    // or more, no "-ing" form), one at least of the first kind.
    if (pieces.size() == 2 && std::all_of(pieces.begin(), pieces.end(), letters) &&
        std::none_of(pieces.begin(), pieces.end(), [&](std::string_view p) {
          return own_piece(p) || s.own.vocabulary.holds(normalize_word(p));
        }) &&
        ((i > 0 && (names_own_content(i - 1) || (i > 1 && t[i - 1].text == "(" && names_own_content(i - 2))) &&
          std::all_of(pieces.begin(), pieces.end(), unknown_name)) ||
         (names_own_content(i + 1) &&
          std::all_of(pieces.begin(), pieces.end(), [&](std::string_view p) { return proper_name(p) || plain_unknown(p); }) &&
          std::any_of(pieces.begin(), pieces.end(), proper_name)))) {
      return t[i].lower;
    }
    // "Kessler-Varga corrected Ljung-Box": names joined by "-", each capitalised and used by no
    // capability, right before the name's words or one word before them.
    if (pieces.size() >= 2 && name_follows(i)) {
      bool names = true;
      std::size_t at = 0;
      for (std::string_view p : pieces) {
        const char first = at < t[i].text.size() ? t[i].text[at] : 'a';
        names = names && first >= 'A' && first <= 'Z' && utf8_count(p) >= 3 && unknown_piece(p);
        at += p.size() + 1;
      }
      if (names) return t[i].lower;
    }
    const std::string w = t[i].kind == TokenKind::Word ? normalize_word(t[i].lower) : std::string();
    // (Before the name's words, or before a word of a result's meaning that the name does not
    // use: "binary segmentation" of the penalised search, whose result is the cost of the
    // segmentation; not "Bayesian updating" of the Kalman measurement update.)
    const auto own_word_follows = [&] {
      if (i + 1 >= t.size() || t[i + 1].kind != TokenKind::Word) return false;
      const std::string next = normalize_word(without_apostrophes(t[i + 1].lower));
      return !STOP_WORDS.contains(next) && !s.own.name_stems.holds(next) && !s.own.all_name_stems.holds(next) &&
             std::any_of(s.own.outputs.begin(), s.own.outputs.end(),
                         [&](const OutputFacts& out) { return out.symbol_words.holds(next); });
    };
    // (Or, of a word of no family kind, before "one" that stands for the method named: "now I'd
    // like a cubic one".)
    const bool one_follows = i + 1 < t.size() && (t[i + 1].lower == "one" || t[i + 1].lower == "version") &&
                             std::find(std::begin(kFamily), std::end(kFamily), w) == std::end(kFamily);
    if (std::find(std::begin(kVersions), std::end(kVersions), w) != std::end(kVersions) &&
        !s.own.computed_words.contains(t[i].lower) && (name_follows(i) || own_word_follows() || one_follows) &&
        (std::find(std::begin(kFamily), std::end(kFamily), w) == std::end(kFamily) || !texts_use(w))) {
      return t[i].lower;
    }
    // "linear interpolation with a cubic spline": a curve's shape that a linear method is not.
    static constexpr std::string_view kCurves[] = {"spline", "cubic", "quadratic", "polynomial"};
    if (std::find(std::begin(kCurves), std::end(kCurves), w) != std::end(kCurves) &&
        std::find(s.own.name_words.begin(), s.own.name_words.end(), "linear") != s.own.name_words.end() &&
        !s.own.vocabulary.holds(w)) {
      return t[i].lower;
    }
    // A bracket of names: "(" Name-Name ")" or "(" Name ")".
    if (t[i].text != "(") continue;
    std::size_t close = i + 1;
    bool names = close < t.size();
    while (close < t.size() && t[close].text != ")" && close <= i + 3) {
      const Token& n = t[close];
      const bool capital = n.kind == TokenKind::Word && !n.text.empty() && n.text[0] >= 'A' && n.text[0] <= 'Z';
      const std::vector<std::string_view> ps = hyphen_pieces(n.lower);
      names = names && capital && utf8_count(n.lower) >= 3 && method.find(n.lower) == std::string::npos &&
              std::all_of(ps.begin(), ps.end(), [&](std::string_view p) { return unknown_piece(p); });
      ++close;
    }
    if (!names || close >= t.size() || t[close].text != ")" || close == i + 1) continue;
    if ((i > 0 && names_own(i - 1)) || names_own(close + 1)) return t[i + 1].lower;
    // Names joined by "-" ("(McLeod-Li)") name a method wherever the bracket stands.
    if (close == i + 2 && hyphen_pieces(t[i + 1].lower).size() >= 2) return t[i + 1].lower;
  }
  // "crostons method", "Burg's method": a person's name no capability's texts use, written with
  // "'s" or "s", right before the kind of thing a method is.
  static constexpr std::string_view kKinds[] = {"method", "test", "model", "approach", "technique",
                                                "procedure", "algorithm", "estimator", "filter", "smoother"};
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::string& w = t[i].lower;
    // "Croston forecast: 0 0 3 0 ...": the question's first word, capitalised, that no capability's
    // texts use, right before "forecast" or a kind of method, names the method of a terse question;
    // not a word that says how the asker wants it ("Quick forecast: ...").
    static constexpr std::string_view kHow[] = {"quick", "rough", "simple", "basic", "easy", "fast", "short",
                                                "brief", "next", "final", "good", "plain", "baseline", "default",
                                                "standard", "usual", "normal", "classic", "classical", "typical",
                                                "sample", "proper", "full", "complete", "overall", "naive",
                                                // a numbered exercise ("Problem 5: test ...")
                                                "problem", "question", "exercise", "task", "part", "item",
                                                "step", "example", "homework", "assignment", "case", "number"};
    // ... or before the name's words, a count of points between or not ("Spencer 15-point moving
    // average: ...").
    const auto name_soon = [&] {
      if (t.size() < 3 || t[1].kind != TokenKind::Number) return false;
      for (std::size_t k = 2; k < t.size() && k <= 4; ++k) {
        if (names_own(k)) return true;
      }
      return false;
    };
    // (Written in lower case too, where it is the question's first word: "croston method forcast
    // ...", "spencer 15 point moving avrage ...".)
    if (i == 0 && std::find(std::begin(kHow), std::end(kHow), w) == std::end(kHow) && utf8_count(w) >= 4 && w.find('-') == std::string::npos &&
        std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
        (((t[1].lower == "forecast" || t[1].lower == "forecasting") && t[0].text != w) ||
         std::find(std::begin(kKinds), std::end(kKinds), t[1].lower) != std::end(kKinds) || name_soon()) &&
        !s.index.idf.contains(normalize_word(w)) && !STOP_WORDS.contains(normalize_word(w)) &&
        !DATA_NOUNS.contains(normalize_word(w)) && !frequency_unit(w) && !time_unit(normalize_word(w))) {
      return w;
    }
    // "the Theta method", "the Hurst statistic": a capitalised name, not the first word of a
    // sentence, that is no word of this capability, before a kind of method or of result; not a
    // month's or a day's name ("the January forecast").
    static constexpr std::string_view kResultKinds[] = {"statistic", "criterion", "correction", "causality",
                                                        "smoothing", "decomposition", "forecast", "interpolation",
                                                        "estimate", "regression", "index", "coefficient", "ratio",
                                                        "score", "transform", "transformation", "exponent"};
    static constexpr std::string_view kCalendar[] = {
        "january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
        "november", "december", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    const bool result_kind =
        std::find(std::begin(kResultKinds), std::end(kResultKinds), t[i + 1].lower) != std::end(kResultKinds);
    const bool method_kind = std::find(std::begin(kKinds), std::end(kKinds), t[i + 1].lower) != std::end(kKinds);
    // "the Henderson 13-term moving average": a capitalised name no text uses, then a count of
    // terms, then the name's words, anywhere in the question.
    if (i > 0 && !t[i].text.empty() && t[i].text[0] >= 'A' && t[i].text[0] <= 'Z' && utf8_count(w) >= 4 &&
        i + 4 < t.size() && t[i + 1].kind == TokenKind::Number && t[i + 2].text == "-" && !t[i + 2].spaced &&
        t[i + 3].kind == TokenKind::Word && (names_own(i + 4) || (i + 5 < t.size() && names_own(i + 5))) &&
        !texts_use(normalize_word(w)) && !s.index.idf.contains(normalize_word(w)) && !STOP_WORDS.contains(normalize_word(w))) {
      return w;
    }
    if (!method_kind && !result_kind) continue;
    const bool capital = !t[i].text.empty() && t[i].text[0] >= 'A' && t[i].text[0] <= 'Z' && i > 0 &&
                         !SENTENCE_END_MARKS.contains(t[i - 1].text) && t[i - 1].text != ":";
    if (capital && utf8_count(w) >= 3 && w.find('-') == std::string::npos && !STOP_WORDS.contains(normalize_word(w)) &&
        !texts_use(normalize_word(without_apostrophes(w))) && !names_own(i) &&
        std::find(std::begin(kCalendar), std::end(kCalendar), w) == std::end(kCalendar) &&
        (method_kind || std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))) {
      return w;
    }
    if (!method_kind) continue;
    std::string bare;
    if (w.ends_with("'s")) bare = w.substr(0, w.size() - 2);
    else if (w.ends_with("s") && !w.ends_with("ss") && utf8_count(w) >= 5) bare = w.substr(0, w.size() - 1);
    if (utf8_count(bare) < 3 || !std::all_of(bare.begin(), bare.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
    if (s.index.idf.contains(normalize_word(bare)) || s.index.idf.contains(normalize_word(w)) ||
        s.index.naming_words.contains(bare) || STOP_WORDS.contains(normalize_word(w)) || DATA_NOUNS.contains(normalize_word(w))) {
      continue;
    }
    return w;
  }
  // "Brown's double exponential smoothing": a name no capability's texts use, written with "'s"
  // right before the words of this one's name.
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || !t[i].lower.ends_with("'s") || s.question.at[i].denied) continue;
    // Written as a name: a capital, not merely the first word of a sentence.
    if (t[i].text.empty() || t[i].text[0] < 'A' || t[i].text[0] > 'Z' ||
        SENTENCE_END_MARKS.contains(t[i - 1].text)) {
      continue;
    }
    const std::string name_word = t[i].lower.substr(0, t[i].lower.size() - 2);
    if (utf8_count(name_word) < 3 || s.index.idf.contains(normalize_word(name_word))) continue;
    if (name_follows(i)) return t[i].lower;
    // ("Brown's one-parameter linear exponential smoothing": up to three words later.)
    for (std::size_t k = i + 3; k < t.size() && k <= i + 4; ++k) {
      if (names_own_content(k) && !STOP_WORDS.contains(normalize_word(t[k - 1].lower))) return t[i].lower;
    }
  }
  // "Hull moving average": a word no capability's texts use, right before the rest of a name
  // that begins with the plain kind ("Simple moving average") says another kind; not another
  // word for the plain kind ("plain exponential smoothing").
  if (!s.own.name_head.empty()) {
    const std::string& kind = s.own.name_head.front();
    if (kind == "simple" || kind == "single" || kind == "plain" || kind == "regular") {
      for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
        const std::string w = normalize_word(without_apostrophes(t[i].lower));
        // Not the end of a compound with a number ("4-week", "3-point") or a word of time.
        const bool compound = i > 0 && t[i - 1].text == "-" && !t[i].spaced;
        const std::vector<std::string_view> pieces = hyphen_pieces(t[i].lower);
        const bool known_piece = std::any_of(pieces.begin(), pieces.end(), [&](std::string_view p) {
          return s.index.idf.contains(normalize_word(p));
        });
        if (plain_kind_word(w) || w == "single" || w == "normal") continue;
        if (utf8_count(w) < 3 || known_piece || STOP_WORDS.contains(w) || DATA_NOUNS.contains(w) ||
            compound || frequency_unit(w) || time_unit(w) ||
            std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          continue;
        }
        std::size_t k = i + 1;
        std::size_t matched = 1;
        while (matched < s.own.name_head.size() && k < t.size() && t[k].kind == TokenKind::Word &&
               normalize_word(t[k].lower) == s.own.name_head[matched]) {
          ++matched;
          ++k;
        }
        if (matched == s.own.name_head.size() && matched > 1) return t[i].lower;
      }
    }
  }
  // "a Siegel repeated-medians variant": a capitalised name no capability uses, in the three
  // words before "variant" or "version", names another method.
  for (std::size_t i = 1; i < t.size(); ++i) {
    const std::string& w = t[i].lower;
    if (w != "variant" && w != "version" && w != "variation" && w != "modification" && w != "extension") continue;
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) {
      const Token& n = t[k];
      const bool capital = n.kind == TokenKind::Word && !n.text.empty() && n.text[0] >= 'A' && n.text[0] <= 'Z';
      const std::vector<std::string_view> ps = hyphen_pieces(n.lower);
      if (capital && utf8_count(n.lower) >= 3 && k > 0 &&
          std::all_of(ps.begin(), ps.end(), [&](std::string_view p) { return unknown_piece(p); })) {
        return n.lower;
      }
    }
  }
  return std::nullopt;
}

// The first of two words that no capability names anything with, written right before the word
// that says what kind of method the capability is: "by natural cubic spline interpolation", "the
// Phillips-Perron unit-root test" name another method of that kind. A hyphenated word of two such pieces counts as two.
std::optional<std::string> other_method_word(const ReaderState& s) {
  // (Nor a word for the plain kind, "I'd like plain exponential smoothing", nor a wish's verb.)
  const auto unknown = [&](std::string_view piece) {
    const std::string w = normalize_word(without_apostrophes(piece));
    return !STOP_WORDS.contains(w) && !DATA_NOUNS.contains(w) && names_nothing(s, w) && !plain_kind_word(w) &&
           w != "like" && w != "want" && w != "need";
  };
  const auto unknown_pieces = [&](const Token& t) {
    if (t.kind != TokenKind::Word) return std::size_t{0};
    std::size_t n = 0;
    for (std::string_view piece : hyphen_pieces(t.lower)) {
      if (!unknown(piece)) return std::size_t{0};
      ++n;
    }
    return n;
  };
  const std::vector<std::string>& name = s.own.name_words;
  const auto name_words_only = [&](const Token& w) {
    if (w.kind != TokenKind::Word) return false;
    for (std::string_view piece : hyphen_pieces(w.lower)) {
      const std::string p = normalize_word(without_apostrophes(piece));
      if (std::find(name.begin(), name.end(), p) == name.end()) return false;
    }
    return true;
  };
  const std::span<const Token> t = s.tokens;
  // "Croston's method", "a Prophet model", "fit a prophet model": a word no capability names
  // anything with, right before a word for a method of any kind, names that method where it is
  // written as a name (a capital, "'s") or after "fit a" ("a little model of my shop" is no name).
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word) continue;
    const std::string w = normalize_word(t[i].lower);
    if (!method_word(w)) continue;
    const Token& before = t[i - 1];
    if (unknown_pieces(before) == 0 || utf8_count(before.lower) < 4) continue;
    const bool capital = before.text != before.lower;
    const bool possessive = before.lower.ends_with("'s");
    const bool fitted = i >= 3 && t[i - 2].lower == "a" && t[i - 3].lower == "fit";
    if (capital || possessive || fitted) return before.lower;
  }
  // The word that says what kind of method the name is: the last of its head ("interpolation",
  // "test"), said alone or as the last piece of a hyphenated word.
  if (s.own.name_head.empty()) return std::nullopt;
  const std::string& kind = s.own.name_head.back();
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word) continue;
    const std::vector<std::string_view> pieces = hyphen_pieces(t[i].lower);
    if (normalize_word(without_apostrophes(pieces.back())) != kind) continue;
    // Back over the name's own words before it ("unit-root test").
    std::size_t k = i;
    while (k > 1 && name_words_only(t[k - 1])) --k;
    const std::size_t last = unknown_pieces(t[k - 1]);
    if (last >= 2) return t[k - 1].lower;
    if (last == 1 && k >= 2 && unknown_pieces(t[k - 2]) >= 1) return t[k - 2].lower;
  }
  return std::nullopt;
}

// The first word the question says that the capability's name leaves out ("ARIMA(1,1,0) with
// drift" of the forecast "with zero drift"), unless a denial ("no", "without", "zero") comes
// within the two words before it.
std::optional<std::string> denied_word_said(const ReaderState& s) {
  const std::vector<std::string>& words = s.question.words;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string w = normalize_word(words[i]);
    if (!name_denies(s.procedure, w)) continue;
    bool denied = false;
    for (std::size_t k = i >= 2 ? i - 2 : 0; k < i; ++k) {
      denied = denied || negation_at(words, k) || words[k] == "zero";
    }
    if (!denied) return w;
  }
  return std::nullopt;
}

// True when the question's word i is said as what is not meant ("not the mean absolute scaled
// error") or as the asker's notion of how the method works ("I know it uses the psi weights"):
// another method named there is no other question.
bool aside_word(const ReaderState& s, std::size_t i) {
  return (i < s.question.word_denied.size() && s.question.word_denied[i]) ||
         (i < s.question.word_believed.size() && s.question.word_believed[i]);
}

// The first word that this capability's name lacks of another capability's name (its words
// before any bracket, three or more) that the question writes whole, in order: "... insists on
// the mean absolute scaled error ..." names that method, not the mean absolute error.
std::optional<std::string> other_name_written(const ReaderState& s) {
  std::vector<std::string> q;
  for (const std::string& w : s.question.words) q.push_back(normalize_word(w));
  const std::vector<std::string>& own = s.own.name_words;
  for (const ProcedureFacts& other : s.index.procedures) {
    const std::vector<std::string>& head = other.name_head;
    if (head.size() < 3 || head.size() > q.size()) continue;
    const auto missing = std::find_if(head.begin(), head.end(), [&](const std::string& w) {
      return std::find(own.begin(), own.end(), w) == own.end();
    });
    if (missing == head.end()) continue;
    // "the best smoothing constant for simple exponential smoothing": a method whose short name
    // is a piece of this one's key ("ses" of "ses_best_alpha") is what this one works on.
    if (works_on(s, other)) continue;
    const auto at = std::search(q.begin(), q.end(), head.begin(), head.end());
    if (at == q.end()) continue;
    // "... the MAE, not the mean absolute scaled error": a name written as what is not meant.
    const std::size_t from = static_cast<std::size_t>(at - q.begin());
    if (aside_word(s, from)) continue;
    return *missing;
  }
  // The first two words of another capability's name, neither of them a word or a setting of this
  // one ("an exponential trend" beside a compound growth rate), name that method too. 
  for (const ProcedureFacts& other : s.index.procedures) {
    const std::vector<std::string>& head = other.name_head;
    if (head.size() < 2 || works_on(s, other)) continue;
    const auto own_word = [&](const std::string& w) {
      return s.own.vocabulary.holds(w) || std::find(own.begin(), own.end(), w) != own.end() ||
             names_a_setting(s.procedure, s.own, w);
    };
    if (own_word(head[0]) || own_word(head[1]) || STOP_WORDS.contains(head[0]) || STOP_WORDS.contains(head[1])) {
      continue;
    }
    // (In any of their forms: "seasonally adjust" of "Seasonally adjusted ...".)
    const std::string first = word_stem(head[0]), second = word_stem(head[1]);
    for (std::size_t i = 0; i + 1 < q.size(); ++i) {
      if (word_stem(q[i]) != first || word_stem(q[i + 1]) != second) continue;
      if (aside_word(s, i)) continue;
      return head[0];
    }
  }
  // Another name a capability is known by, of three words or more, names it too: "Brown's double
  // exponential smoothing" is not simple exponential smoothing.
  for (const Procedure& other : s.pack.procedures) {
    if (other.key == s.procedure.key) continue;
    for (const std::string& keyword : other.keywords) {
      const std::vector<std::string> words = content_words(keyword);
      if (words.size() < 3) continue;
      const auto missing = std::find_if(words.begin(), words.end(),
                                        [&](const std::string& w) { return !s.own.vocabulary.holds(w); });
      if (missing == words.end()) continue;
      const auto at = std::search(q.begin(), q.end(), words.begin(), words.end());
      if (at == q.end()) continue;
      const std::size_t from = static_cast<std::size_t>(at - q.begin());
      if (aside_word(s, from)) continue;
      return *missing;
    }
  }
  return std::nullopt;
}

// A quantity that people ask about in words of its own (a test's significance, a p-value, an
// interval, a standard error, a variance, a likelihood), said at token i of the question, and the
// words of a capability's results, inputs, name or keywords any one of which gives it. None when
// the token says none.
struct AskedQuantity {
  std::string said;
  std::vector<std::string_view> given;
};

std::optional<AskedQuantity> quantity_said(std::span<const Token> t, std::size_t i) {
  const auto is = [&](std::size_t k, std::initializer_list<std::string_view> words) {
    if (k >= t.size()) return false;
    const std::string w = without_apostrophes(t[k].lower);
    return std::find(words.begin(), words.end(), w) != words.end();
  };
  const std::string& w = t[i].lower;
  const bool after_prev = i > 0;
  if (is(i, {"significant", "significance", "significantly", "insignificant", "statistically"})) {
    // "at the 5% significance level", "a 10% significance", "level of significance": the level a
    // test is read at, which asks for nothing.
    const bool level = (w == "significance" && is(i + 1, {"level", "levels"})) ||
                       (after_prev && t[i - 1].text == "%") ||
                       (i >= 2 && t[i - 1].lower == "of" && t[i - 2].lower == "level");
    if (!level) return AskedQuantity{w, {"p-value", "p_value", "band"}};
  }
  if (is(i, {"p-value", "p-values", "pvalue", "pvalues", "p-val", "pval", "pvals"}) || (w == "p" && is(i + 1, {"value", "values"}))) {
    return AskedQuantity{"p-value", {"p-value", "p_value"}};
  }
  if (is(i, {"t-value", "t-values", "t-stat", "t-stats", "t-statistic", "t-statistics", "t-ratio", "t-test",
             "tstat"}) ||
      (w == "t" && is(i + 1, {"value", "stat", "statistic", "ratio", "test"}))) {
    return AskedQuantity{w == "t" ? "t " + t[i + 1].lower : w, {"tau", "t-ratio", "t-statistic", "t-value"}};
  }
  if (w == "critical" && is(i + 1, {"value", "values", "region"})) return AskedQuantity{"critical value", {"critical"}};
  if (w == "confidence" ||
      (is(i, {"interval", "intervals", "band", "bands", "bounds", "limits"}) && after_prev &&
       is(i - 1, {"prediction", "forecast", "confidence", "%", "error"}))) {
    return AskedQuantity{w, {"interval", "band", "limit"}};
  }
  if (w == "standard" && is(i + 1, {"error", "errors"})) return AskedQuantity{"standard error", {"standard"}};
  if ((w == "standard" && is(i + 1, {"deviation", "deviations"})) || is(i, {"stdev", "stddev"})) {
    return AskedQuantity{"standard deviation", {"deviation", "sd"}};
  }
  if (is(i, {"variance", "variances", "volatility"})) return AskedQuantity{w, {"variance"}};
  // Other means than the arithmetic one ("the geometric mean of 4, 9, 16").
  if (is(i, {"geometric", "harmonic", "quadratic", "weighted", "trimmed"}) && is(i + 1, {"mean", "average"})) {
    return AskedQuantity{w + " " + t[i + 1].lower, {w}};
  }
  // Order statistics and shape of a list's distribution ("the median of ...", "its skewness").
  if (is(i, {"median", "medians", "quartile", "quartiles", "percentile", "percentiles", "quantile", "quantiles",
             "iqr", "skewness", "skew", "kurtosis", "heteroskedasticity", "heteroscedasticity"})) {
    return AskedQuantity{w, {"median", "quantile", "skewness"}};
  }
  if (is(i, {"aic", "bic", "hqic", "akaike", "likelihood", "log-likelihood", "loglikelihood"})) {
    return AskedQuantity{w, {"likelihood", "log-likelihood", "aic"}};
  }
  if (is(i, {"r-squared", "rsquared", "determination", "r\u00b2"}) || (w == "r" && is(i + 1, {"squared", "square", "\u00b2"})) ||
      (w == "r" && i + 2 < t.size() && t[i + 1].text == "^" && t[i + 2].text == "2")) {
    return AskedQuantity{w == "r" ? "r squared" : w, {"r-squared", "determination"}};
  }
  // "the mean of each segment", "segment means": the mean of every piece a segmentation cuts.
  const auto segment = [&](std::size_t k) { return is(k, {"segment", "segments", "regime", "regimes", "piece", "pieces"}); };
  if (is(i, {"mean", "means", "average", "averages"})) {
    for (std::size_t k = i + 1; k < t.size() && k <= i + 4; ++k) {
      if (is(k, {"each", "every", "per"}) && segment(k + 1)) return AskedQuantity{"segment means", {"means", "before"}};
    }
  }
  if ((is(i, {"segment", "regime"})) && is(i + 1, {"mean", "means", "average", "averages"})) {
    return AskedQuantity{"segment means", {"means", "before"}};
  }
  // "Kendall's tau": the rank correlation, which a trend test's statistic S is not.
  if ((w == "kendall's" || w == "kendalls" || w == "kendall") && is(i + 1, {"tau"})) {
    return AskedQuantity{"kendall's tau", {"kendall's tau"}};
  }
  // "the normalised RMSE", "a standardised statistic": a result rescaled.
  if (is(i, {"normalised", "normalized", "standardised", "standardized"})) {
    return AskedQuantity{w, {"normalised", "normalized", "standardised", "standardized"}};
  }
  // "the annualised growth rate", "continuous compounding": a rate converted to another period
  // or to continuous growth.
  if (is(i, {"annualised", "annualized", "annualise", "annualize", "annualising", "annualizing"})) {
    return AskedQuantity{w, {"annualised", "annualized"}};
  }
  if (is(i, {"continuous", "continuously"}) && is(i + 1, {"compounding", "compounded", "growth", "rate"})) {
    return AskedQuantity{w + " " + t[i + 1].lower, {"continuous", "continuously"}};
  }
  // "on the squared values of ...", "the absolute values of the series", "the logs of ...": the
  // test or method applied to a transform of the data.
  if (is(i, {"squared", "absolute", "logged", "log", "logarithms", "logs", "squares"}) &&
      is(i + 1, {"of", "values", "series", "data", "observations", "returns"}) &&
      (w != "squares" || (after_prev && t[i - 1].lower == "the")) &&
      (w != "log" || is(i + 1, {"values", "series", "data", "returns"}))) {
    return AskedQuantity{w + " " + t[i + 1].lower, {w}};
  }
  // "year-over-year growth", "YoY", "month-over-month": each period against the one a year, a
  // month before.
  if (is(i, {"year-over-year", "yoy", "month-over-month", "mom", "quarter-over-quarter", "qoq",
             "week-over-week", "wow", "period-over-period"}) ||
      (is(i, {"year", "month", "quarter", "week"}) && is(i + 1, {"over"}) && is(i + 2, {"year", "month", "quarter", "week"}))) {
    return AskedQuantity{w, {"year-over-year"}};
  }
  // "the doubling time", "the half-life of a shock": a time until a growth or a decay reaches a
  // size.
  if ((is(i, {"doubling", "halving"}) && is(i + 1, {"time", "period"})) || is(i, {"half-life", "halflife"}) ||
      (w == "half" && is(i + 1, {"life"}))) {
    return AskedQuantity{w, {"doubling", "half-life"}};
  }
  return std::nullopt;
}

// The first quantity the question speaks of, anywhere but where it denies it, that none of the
// capability's words gives: "is the upward trend significant? ... the t-value and p-value of the
// slope" of the linear trend, "when did the variance change?" of a change in the mean, "ADF ...
// - is it significant at 5%?" (a side question after a sign asks too).
std::optional<std::string> quantity_not_computed(const ReaderState& s) {
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    if (s.tokens[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::optional<AskedQuantity> q = quantity_said(s.tokens, i);
    if (!q) continue;
    // Given by a result's words, or by the method that computes the main result ("the median of
    // the pairwise slopes" of Sen's slope).
    const std::string method = to_lower(s.procedure.method);
    const bool given = std::any_of(q->given.begin(), q->given.end(), [&](std::string_view g) {
      return s.own.computed_words.contains(g) || method.find(g) != std::string::npos;
    });
    if (!given) return q->said;
  }
  return std::nullopt;
}

// The first word the question denies ("not Ljung-Box", "not the symmetric one", "(not sMAPE)")
// that sets this capability apart from a sibling, or is one of its abbreviations: the question
// says this capability is not meant.
// A denial that holds a word of one of the capability's settings (an optional input's words, a
// choice's words: "no constant", "no regular differencing", "don't care about trend
// stationarity") says how to set it, and denies nothing of the capability; nor does one of a
// word that its name leaves out itself ("without drift" of "... with zero drift").
std::optional<std::string> own_word_denied(const ReaderState& s) {
  for (const std::vector<std::string>& denial : s.question.denials) {
    const bool sets = std::any_of(denial.begin(), denial.end(), [&](const std::string& w) {
      if (names_a_setting(s.procedure, s.own, w)) return true;
      for (std::size_t k = 0; k < s.procedure.inputs.size(); ++k) {
        if (!s.procedure.inputs[k].required && s.own.inputs[k].words.contains(w)) return true;
      }
      return false;
    });
    if (sets) continue;
    for (const std::string& w : denial) {
      // "not the symmetric MAPE": a sibling's word before this one's says which is denied, and
      // this one's is only the kind of thing.
      if (s.own.sibling_words.contains(w) && !s.own.apart_words.contains(w)) break;
      if (s.own.apart_words.contains(w) && s.question.denied_only.contains(w) &&
          !name_denies(s.procedure, w)) {
        return w;
      }
    }
  }
  return std::nullopt;
}

// A word the question uses for an extreme ("which lag gives the biggest cross-correlation")
// that the capability does not find (finds_extreme): none of its results is that end.
std::optional<std::string> extreme_not_found(const ReaderState& s) {
  static constexpr std::string_view kExtremes[] = {"biggest", "largest", "highest", "greatest", "strongest",
                                                   "maximum", "peak", "smallest", "lowest", "minimum", "weakest"};
  // Only an extreme of what the capability computes ("the biggest cross-correlation"), not one
  // that describes the data ("yearly minimum levels", "seasonal peaks").
  const std::vector<std::string>& words = s.question.words;
  // "argmax over |k| <= 3 of |r_xy(k)|", "the lag that maximises ...": a search for the largest
  // wherever it is written.
  static constexpr std::string_view kSearches[] = {"argmax", "maximise", "maximize", "maximises", "maximizes",
                                                   "maximising", "maximizing"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    // ("argmax_k ACF(k)": the search's index written after it.)
    const std::string_view search = std::string_view(words[i]).substr(0, words[i].find('_'));
    if (std::find(std::begin(kSearches), std::end(kSearches), search) != std::end(kSearches) &&
        !finds_extreme(s, "maximum") && !finds_extreme(s, "largest") && !finds_extreme(s, "strongest")) {
      return words[i];
    }
  }
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (std::find(std::begin(kExtremes), std::end(kExtremes), words[i]) == std::end(kExtremes) ||
        finds_extreme(s, words[i])) {
      continue;
    }
    const std::string next = normalize_word(words[i + 1]);
    if (std::find(s.own.name_words.begin(), s.own.name_words.end(), next) != s.own.name_words.end()) {
      return words[i];
    }
    // "ccf peak": after the name's word or short name too (not "CP, min segment 3", a setting).
    if (i > 0 && words[i] != "minimum") {
      const std::string before = normalize_word(words[i - 1]);
      const bool own = std::find(s.own.name_words.begin(), s.own.name_words.end(), before) != s.own.name_words.end() ||
                       std::any_of(s.own.abbreviations.begin(), s.own.abbreviations.end(),
                                   [&](const auto& a) { return a.first == before; }) ||
                       s.own.results.holds(before);
      if (own) return words[i];
    }
  }
  return std::nullopt;
}

// "with 2 seasonal periods at once (4 and 5)": several seasons, of a capability that takes one
// season length.
std::optional<std::string> several_seasons(const ReaderState& s) {
  std::size_t lengths = 0;
  for (std::size_t k = 0; k < s.procedure.inputs.size(); ++k) {
    const WordSet& words = s.own.inputs[k].words;
    if (s.procedure.inputs[k].type == "integer" && (words.contains("season") || words.contains("seasonal"))) ++lengths;
  }
  if (lengths != 1) return std::nullopt;
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    const std::optional<long> n = count_at(t, i);
    if (!n || *n < 2 || s.question.at[i].denied) continue;
    const std::string next = normalize_word(t[i + 1].lower);
    const std::string after = normalize_word(t[i + 2].lower);
    // (Not "with 4 seasons", the season's length.)
    const bool seasons = next == "seasonality" || t[i + 1].lower == "seasonalities" ||
                         (next == "seasonal" && (after == "period" || after == "cycle" || after == "pattern" ||
                                                 after == "component" || after == "length"));
    if (seasons) return t[i].text + " " + t[i + 1].text;
  }
  return std::nullopt;
}

// "lstm neural net forecast next 5 values ...", "a random forest": a kind of model that learns
// from data (a neural network, boosted trees), which no capability of these texts is.
std::optional<std::string> learned_model_named(const ReaderState& s) {
  static constexpr std::string_view kLearned[] = {"neural", "lstm", "rnn", "gru", "xgboost", "lightgbm",
                                                  "transformer", "svm", "svr", "knn", "catboost"};
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::string& w = t[i].lower;
    const bool learned = std::find(std::begin(kLearned), std::end(kLearned), w) != std::end(kLearned) ||
                         (i + 1 < t.size() && ((w == "random" && t[i + 1].lower == "forest") ||
                                               ((w == "machine" || w == "deep") && t[i + 1].lower == "learning")));
    if (learned && !s.own.vocabulary.holds(w) && !s.own.field_stems.contains(word_stem(w))) return w;
  }
  return std::nullopt;
}

bool texts_write_compound(const Procedure& p, std::string_view compound);

// "...: irregular/remainder component (x - trend - seasonal) | x = [...]": the irregular or
// remainder component, written anywhere, of a capability whose texts never speak of it; none of
// its results is that component.
std::optional<std::string> component_not_given(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::string& w = t[i].lower;
    if (w != "irregular" && w != "remainder") continue;
    std::size_t k = i + 1;
    if (k + 1 < t.size() && t[k].text == "/" && t[k + 1].kind == TokenKind::Word) k += 2;
    if (normalize_word(t[k].lower) != "component") continue;
    if (!s.own.vocabulary.holds(w) && !s.own.results.holds(w) && !s.own.field_stems.contains(word_stem(w))) return w;
  }
  return std::nullopt;
}


// "ar(2) coeffs by burg method", "the whittle estimator": a word no capability's texts use, right
// before "method", "algorithm", "estimator" or "approach", names a method of its own (a word of
// which method, "usual", "standard", "textbook", is none).
std::optional<std::string> unknown_method_named(const ReaderState& s) {
  static constexpr std::string_view kMethod[] = {"method", "algorithm", "estimator", "approach"};
  static constexpr std::string_view kWhich[] = {
      "usual", "standard", "same", "simple", "simplest", "easiest", "easy", "quick", "classic", "classical",
      "textbook", "normal", "common", "basic", "plain", "ordinary", "regular", "default", "traditional",
      "conventional", "naive", "right", "correct", "proper", "above", "following", "other", "another", "best",
      "exact", "numerical", "iterative", "recursive", "general", "whole", "entire", "old", "new", "familiar",
      "manual", "official", "preferred", "recommended", "suggested", "specific", "particular", "full", "complete",
      "direct", "fancy", "wrong", "different", "similar", "cheap", "fast", "slow", "robust", "better"};
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (std::find(std::begin(kMethod), std::end(kMethod), normalize_word(t[i + 1].lower)) == std::end(kMethod)) continue;
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    std::string w = without_apostrophes(t[i].lower);
    // "the theta method": a Greek letter's name that is none of this capability's symbols names a
    // method of that name.
    if (greek_letter_name(w) && std::none_of(s.own.inputs.begin(), s.own.inputs.end(),
                                             [&](const InputFacts& in) { return in.lower_symbol == w; })) {
      return w;
    }
    if (w.size() > 2 && w.ends_with("s") && t[i].lower.find('\'') != std::string::npos) w.pop_back();  // "burg's"
    if (utf8_count(w) < 4 || w.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos ||
        STOP_WORDS.contains(w) || std::find(std::begin(kWhich), std::end(kWhich), w) != std::end(kWhich) ||
        s.index.idf.contains(w) || s.index.idf.contains(normalize_word(w)) || s.index.naming_words.contains(w)) {
      continue;
    }
    return w;
  }
  return std::nullopt;
}

// "Holt-Winters with a multiplicative trend", "a damped trend" of a method whose texts never
// write that kind of trend: another version of the method (the plain trend of a method, additive
// or linear, is no other kind).
std::optional<std::string> trend_kind_other(const ReaderState& s) {
  static constexpr std::string_view kKinds[] = {"multiplicative", "exponential", "damped",   "quadratic",
                                                "cubic",          "polynomial",  "logistic", "logarithmic"};
  const std::span<const Token> t = s.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied || (t[i + 1].lower != "trend" && t[i + 1].lower != "trends") ||
        std::find(std::begin(kKinds), std::end(kKinds), t[i].lower) == std::end(kKinds)) {
      continue;
    }
    const std::string kind = t[i].lower + " trend";
    if (!texts_write_compound(s.procedure, kind)) return kind;
  }
  return std::nullopt;
}

// "the SSE for each of alpha = 0.2, 0.4, ...", "all four SSEs": a result that is one number asked
// once for each of several things.
std::optional<std::string> result_for_each(const ReaderState& s) {
  const std::span<const Token> t = s.tokens;
  // The output a word names, where that output is one number (its meaning says no series,
  // sequence, each, every or all).
  const auto single_result = [&](const std::string& w) {
    bool named = false;
    for (const OutputFacts& out : s.own.outputs) {
      if (!out.symbol_words.holds(w)) continue;
      if (out.series) return false;
      named = true;
    }
    return named;
  };
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || s.question.at[i].denied) continue;
    const std::string w = normalize_word(without_apostrophes(t[i].lower));
    if (w == "all") {
      const std::optional<long> n = count_at(t, i + 1);
      if (n && *n >= 2 && t[i + 2].kind == TokenKind::Word && written_plural(t[i + 2].lower) &&
          single_result(normalize_word(t[i + 2].lower))) {
        return "all " + t[i + 1].text + " " + t[i + 2].text;
      }
      continue;
    }
    // (For each of the items of a list input: "for each of alpha = 0.2, 0.4, ...", "for every
    // candidate"; not "the seasonal effects for each quarter".)
    if ((t[i + 1].lower == "for" || t[i + 1].lower == "of") && (t[i + 2].lower == "each" || t[i + 2].lower == "every") &&
        !forecast_phrase_word(w) && single_result(w)) {
      std::size_t k = i + 3;
      if (k < t.size() && t[k].lower == "of") ++k;
      if (k < t.size() && (t[k].lower == "the" || t[k].lower == "these" || t[k].lower == "those")) ++k;
      const std::string item = k < t.size() ? normalize_word(without_apostrophes(t[k].lower)) : std::string();
      // (Or for each value of a whole-number input: "Ljung-Box Q for each h = 1..5".)
      const bool each_count =
          !item.empty() && std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(), [&](const InputSpec& in) {
            return in.type == "integer" && s.facts_of(in).lower_symbol == item;
          });
      if (each_count) return t[i].lower + " " + t[i + 1].lower + " " + t[i + 2].lower;
      const bool list_item =
          !item.empty() && std::any_of(s.procedure.inputs.begin(), s.procedure.inputs.end(), [&](const InputSpec& in) {
            if (in.type != "vector") return false;
            const InputFacts& facts = s.facts_of(in);
            return facts.lower_symbol == item || normalize_word(facts.lower_symbol) == item ||
                   (facts.words.contains(item) && !DATA_NOUNS.contains(item));
          });
      if (list_item) return t[i].lower + " " + t[i + 1].lower + " " + t[i + 2].lower;
    }
  }
  return std::nullopt;
}

// "Fit an MA(1) to 5.1, 5.3, ...": a model written with its orders after a verb of fitting is the
// model, which a moving average of that window is not.
std::optional<std::string> fitted_model_not_average(const ReaderState& s) {
  const std::vector<std::string>& name = s.own.name_words;
  if (std::find(name.begin(), name.end(), "moving") == name.end() ||
      std::find(name.begin(), name.end(), "average") == name.end()) {
    return std::nullopt;
  }
  const std::span<const Token> t = s.tokens;
  static constexpr std::string_view kFitting[] = {"fit", "fits", "fitting", "fitted", "estimate", "estimating",
                                                  "estimated"};
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || t[i + 1].text != "(" || s.question.at[i].denied) continue;
    const std::string& label = t[i].lower;
    if (label != "ma" && label != "arma" && label != "arima") continue;
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) {
      if (std::find(std::begin(kFitting), std::end(kFitting), t[k].lower) != std::end(kFitting)) return label;
    }
  }
  return std::nullopt;
}

// "I need the filtered variance at every step", "at each t": the asked result at every time,
// where that result is one number (its meaning says no series, sequence, each or every) and no
// series among the results is of it.
std::optional<std::string> every_time_not_given(const ReaderState& s) {
  if (!s.reading.target || s.target_unnamed) return std::nullopt;
  const std::span<const Token> t = s.tokens;
  static constexpr std::string_view kTimes[] = {"step", "steps", "time", "times", "t", "period", "periods",
                                                "point", "observation", "stage"};
  std::optional<std::string> said;
  std::string word_before;  // the word right before "at every ...": what is asked at every time
  for (std::size_t i = 0; i + 2 < t.size() && !said; ++i) {
    if ((t[i].lower != "at" && t[i].lower != "for") || (t[i + 1].lower != "every" && t[i + 1].lower != "each") ||
        s.question.at[i].denied) {
      continue;
    }
    // "at each of the seven time points", "for each of the 8 periods".
    std::size_t k = i + 2;
    if (t[i + 1].lower == "each" && k + 1 < t.size() && t[k].lower == "of" && t[k + 1].lower == "the") {
      k += 2;
      if (k < t.size() && count_at(t, k)) ++k;
      if (k + 1 < t.size() && t[k].lower == "time") ++k;
    }
    if (k >= t.size() || std::find(std::begin(kTimes), std::end(kTimes), t[k].lower) == std::end(kTimes)) continue;
    said = t[i].lower + " " + t[i + 1].lower + " " + t[k].lower;
    if (i > 0 && t[i - 1].kind == TokenKind::Word) word_before = normalize_word(without_apostrophes(t[i - 1].lower));
  }
  if (!said) return std::nullopt;
  // A series among the results of what is asked, or of the asked result's main word, gives it.
  const auto series_of = [&](const std::string& w) {
    return std::any_of(s.own.outputs.begin(), s.own.outputs.end(), [&](const OutputFacts& other) {
      return other.series && (other.content.contains(w) || other.symbol_words.holds(w));
    });
  };
  if (!word_before.empty() && !STOP_WORDS.contains(word_before)) return series_of(word_before) ? std::nullopt : said;
  for (std::size_t k = 0; k < s.procedure.outputs.size(); ++k) {
    if (s.procedure.outputs[k].symbol != *s.reading.target) continue;
    const OutputFacts& asked = s.own.outputs[k];
    if (asked.series || asked.normal_head.empty()) return std::nullopt;
    return series_of(asked.normal_head.back()) ? std::nullopt : said;
  }
  return std::nullopt;
}

// "kalman step prev est 4.0 var 0.5 new reading 4.6 meas noise r 0.4" read as the measurement
// update: a capability that takes every input of this one and more, whose name the question
// writes by two words side by side, a word of both names and one of that name only ("kalman
// step"), is what was asked, though the question leaves out what it takes besides. (Not by a word
// for a method of any kind: "the multiplicative method", "the local level model".)
std::optional<std::string> wider_capability_named(const ReaderState& s) {
  const auto takes = [](const Procedure& p, const InputSpec& in) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [&](const InputSpec& theirs) { return theirs.symbol == in.symbol && theirs.type == in.type; });
  };
  const std::span<const Token> t = s.tokens;
  for (std::size_t k = 0; k < s.pack.procedures.size() && k < s.index.procedures.size(); ++k) {
    const Procedure& other = s.pack.procedures[k];
    if (other.key == s.procedure.key || other.inputs.size() <= s.procedure.inputs.size() ||
        !std::all_of(s.procedure.inputs.begin(), s.procedure.inputs.end(),
                     [&](const InputSpec& in) { return takes(other, in); })) {
      continue;
    }
    const ProcedureFacts& theirs = s.index.procedures[k];
    // (A word of a hyphenated name counts by its pieces: "augmented Dickey-Fuller".)
    const auto shared = [&](const Token& w) {
      if (w.kind != TokenKind::Word) return false;
      const std::vector<std::string_view> pieces = hyphen_pieces(w.lower);
      return std::any_of(pieces.begin(), pieces.end(), [&](std::string_view piece) {
        const std::string n = normalize_word(without_apostrophes(piece));
        return !STOP_WORDS.contains(n) && !method_word(n) && s.own.name_set.contains(n) && theirs.name_set.contains(n);
      });
    };
    // A word of that name only, which none of this one's words is.
    const auto theirs_only = [&](std::size_t i) {
      if (t[i].kind != TokenKind::Word || s.question.at[i].denied) return false;
      const std::string w = normalize_word(without_apostrophes(t[i].lower));
      const bool distinct = std::any_of(theirs.distinct_words.begin(), theirs.distinct_words.end(),
                                        [&](const StemmedWord& d) { return d.word == w; });
      return distinct && !STOP_WORDS.contains(w) && !method_word(w) && !s.own.vocabulary.holds(w) &&
             !s.own.results.holds(w) && !s.own.field_stems.contains(word_stem(w));
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!theirs_only(i)) continue;
      // (Or two such words side by side: "a quadratic trend plus seasonal dummies"; or after a word of
      // the seasons: "plus quarterly dummies".)
      const bool seasons = i > 0 && (t[i - 1].lower == "quarterly" || t[i - 1].lower == "monthly" ||
                                     t[i - 1].lower == "quarter" || t[i - 1].lower == "month");
      if (seasons || (i > 0 && shared(t[i - 1])) || (i + 1 < t.size() && (shared(t[i + 1]) || theirs_only(i + 1)))) {
        return normalize_word(without_apostrophes(t[i].lower));
      }
    }
  }
  return std::nullopt;
}

void check_unmentioned_words(ReaderState& s) {
  if (std::optional<std::string> w = quantity_not_computed(s)) s.doubt(msg(Msg::DoubtNotComputed, *w));
  if (std::optional<std::string> w = own_word_denied(s)) {
    s.doubt(msg(Msg::DoubtDenied, *w));
    s.reading.denied = true;
  }
  if (std::optional<std::string> w = extreme_not_found(s)) s.doubt(msg(Msg::DoubtNotMentioned, *w));
  if (std::optional<std::string> w = denied_word_said(s)) s.doubt(msg(Msg::DoubtNameDenies, *w));
  if (std::optional<std::string> w = other_name_written(s)) s.doubt(msg(Msg::DoubtNotMentioned, *w));
  if (std::optional<std::string> w = wider_capability_named(s)) s.doubt(msg(Msg::DoubtNotMentioned, *w));
  if (std::optional<std::string> w = every_time_not_given(s)) s.doubt(msg(Msg::DoubtNotComputed, *w));
  if (std::optional<std::string> m = fitted_model_not_average(s)) s.doubt(msg(Msg::DoubtOtherOrders, *m));
  if (std::optional<std::string> n = several_seasons(s)) s.doubt(msg(Msg::DoubtCount, *n));
  if (std::optional<std::string> each = result_for_each(s)) s.doubt(msg(Msg::DoubtNotComputed, *each));
  if (std::optional<std::string> learned = learned_model_named(s)) s.doubt(msg(Msg::DoubtVariant, *learned));
  if (std::optional<std::string> kind = trend_kind_other(s)) s.doubt(msg(Msg::DoubtVariant, *kind));
  if (std::optional<std::string> method = unknown_method_named(s)) s.doubt(msg(Msg::DoubtVariant, *method));
  if (std::optional<std::string> part = component_not_given(s)) s.doubt(msg(Msg::DoubtNotComputed, *part));
  if (!s.own.entry) return;
  if (std::optional<std::string> w = unmentioned_word(s)) {
    s.doubt(msg(Msg::DoubtNotMentioned, *w));
  } else if (std::optional<std::string> other = other_method_word(s)) {
    s.doubt(msg(Msg::DoubtNotMentioned, *other));
  }
  if (std::optional<std::string> variant = variant_named(s)) s.doubt(msg(Msg::DoubtVariant, *variant));
  if (std::optional<std::string> count = count_not_found(s)) s.doubt(msg(Msg::DoubtCount, *count));
  if (std::optional<std::string> rank = rank_not_found(s)) s.doubt(msg(Msg::DoubtRank, *rank));
  if (std::optional<std::string> lags = lags_for_one_lag(s)) s.doubt(msg(Msg::DoubtCount, *lags));
  if (std::optional<std::string> pacf = partial_symbol_asked(s)) s.doubt(msg(Msg::DoubtNotMentioned, *pacf));
  if (std::optional<std::string> total = running_total_asked(s)) s.doubt(msg(Msg::DoubtNotComputed, *total));
  if (std::optional<std::string> count = count_asked(s)) s.doubt(msg(Msg::DoubtNotComputed, *count));
  if (std::optional<std::string> asked = question_phrase_foreign(s)) s.doubt(msg(Msg::DoubtAskedForeign, *asked));
  if (std::optional<std::string> label = result_label_foreign(s)) s.doubt(msg(Msg::DoubtAskedForeign, *label));
  if (std::optional<std::string> term = own_term_beyond(s)) s.doubt(msg(Msg::DoubtNotComputed, *term));
  if (std::optional<std::string> step = step_not_taken(s)) s.doubt(msg(Msg::DoubtNotComputed, *step));
  if (std::optional<std::string> c = coefficient_of_setting(s)) s.doubt(msg(Msg::DoubtNotComputed, *c));
  if (std::optional<std::string> level = level_not_given(s)) s.doubt(msg(Msg::DoubtLevelNotGiven, *level));
  if (std::optional<std::string> symbol = other_symbol_asked(s)) s.doubt(msg(Msg::DoubtNotMentioned, *symbol));
}

// True when one of the procedure's texts (name, keywords, templates) writes the words of the
// compound, hyphens or blanks between them ("ratio-to-moving-average" of "(ratio to moving
// average)").
bool texts_write_compound(const Procedure& p, std::string_view compound) {
  const auto spaced = [](std::string_view text) {
    std::string out = " ";
    for (char c : text) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      const char l = letter ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : ' ';
      if (l != ' ' || out.back() != ' ') out += l;
    }
    if (out.back() != ' ') out += ' ';
    return out;
  };
  const std::string wanted = spaced(compound);
  const auto writes = [&](const std::string& text) { return spaced(text).find(wanted) != std::string::npos; };
  return writes(p.name) || std::any_of(p.keywords.begin(), p.keywords.end(), writes) ||
         std::any_of(p.templates.begin(), p.templates.end(), writes);
}

// The first compound of three words or more joined by "-" that the question writes
// ("ratio-to-moving-average"), that this capability's texts write and the sibling's do not: it
// names this method.
bool own_compound_written(const ReaderState& s, const Procedure& sibling) {
  for (const Token& t : s.tokens) {
    if (t.kind != TokenKind::Word || hyphen_pieces(t.lower).size() < 3) continue;
    if (texts_write_compound(s.procedure, t.lower) && !texts_write_compound(sibling, t.lower)) return true;
  }
  return false;
}

void check_siblings(ReaderState& s) {
  const std::vector<std::string>& keys = s.own.siblings;
  if (keys.size() < 2) return;

  // An abbreviation of the name sets nothing apart by itself; written in the question, it says
  // the words it stands for. Otherwise a word is said only as written: another form of a name
  // word ("segment" beside "segmentation") may describe a value rather than the method.
  // Words said only where the question denies them ("not the partial one") are not said.
  const WordSet& denied = s.question.denied_only;
  const WordSet& question = s.question.word_set;
  WordSet spelt_out;  // the words that the abbreviations the question writes stand for
  const auto in_question = [&](const std::string& w) {
    return (question.contains(w) && !denied.contains(w)) || spelt_out.contains(w);
  };
  for (const auto& [abbreviation, words] : s.own.abbreviations) {
    if (!in_question(abbreviation)) continue;
    for (const StemmedWord& w : words) spelt_out.insert(w.word);
  }
  // Another form of a name word says it too ("stationary" of "stationarity", "differences" of
  // "differencing"), unless it names the value written right after it ("min segment 3" beside
  // "segmentation").
  // "the best lag", "the lag that maximises the cross-correlation": words people use for the
  // strongest one.
  const auto said_otherwise = [&](const std::string& w) {
    static constexpr std::string_view kStrongest[] = {
        "best", "largest", "highest", "maximum", "max", "maximise", "maximize", "maximises",
        "maximizes", "maximising", "maximizing", "argmax", "peak"};
    if (w != "strongest") return false;
    return std::any_of(std::begin(kStrongest), std::end(kStrongest),
                       [&](std::string_view k) { return question.contains(k); });
  };
  // "a plain 3-period moving average": another word for the plain kind says "simple".
  const auto plain_said = [&](const std::string& w) {
    return plain_kind_word(w) && std::any_of(question.begin(), question.end(), [&](const std::string& q) {
             return plain_kind_word(q) && !denied.contains(q);
           });
  };
  const auto said = [&](const StemmedWord& w) {
    return in_question(w.word) ||
           (s.question.stems.contains(w.stem) && !s.question.denied_only_stems.contains(w.stem)) ||
           said_otherwise(w.word) || plain_said(w.word);
  };
  // True when the question writes, as the label of a value read, the symbol of one of this
  // capability's inputs that the sibling does not have ("mu 0, phi -0.6, last 3.2" is the AR(1)
  // forecast, not the smoothing update; "F=48, A=52, alpha .3" the other way round).
  const auto writes_own_symbol = [&](const ProcedureFacts& sibling) {
    for (const InputSpec& in : s.procedure.inputs) {
      if (std::none_of(s.reading.inputs.begin(), s.reading.inputs.end(),
                       [&](const EngineArg& a) { return a.name == in.symbol; })) {
        continue;
      }
      const std::string& lower = s.facts_of(in).lower_symbol;
      if (std::any_of(sibling.inputs.begin(), sibling.inputs.end(),
                      [&](const InputFacts& theirs) { return theirs.lower_symbol == lower; })) {
        continue;
      }
      // "the AR(2) model x_t = 3 + 0.5 x_{t-1} + 0.2 x_{t-2} + e_t": a model written with its
      // orders and right after as an equation writes its constant by its place, as a label would.
      const std::optional<WrittenEquation>& equation = s.question.equation;
      if (equation && !equation->constants.empty() && equation->start >= 2 &&
          normalize_word(s.tokens[equation->start - 1].lower) == "model" && s.tokens[equation->start - 2].text == ")" &&
          s.facts_of(in).words.contains("constant")) {
        return true;
      }
      for (std::size_t i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        if (t.kind != TokenKind::Word || t.lower != lower) continue;
        const bool assigned = i + 1 < s.tokens.size() && s.tokens[i + 1].text == "=";
        if (utf8_count(lower) >= 2 || assigned) return true;
      }
    }
    return false;
  };
  const WordSet& whole_question = s.question.whole_words;
  const StemmedSet& mine = s.own.distinct_stems;
  const StemmedSet& own_all = s.own.all_name_stems;
  // True when the question says a word of the sibling's name that this name lacks, or all the
  // words of an initialism of it ("cumulative sums" the CUSUM) that this name does not have.
  // A keyword's word said: "parabola" of the quadratic trend, "biggest" of the strongest lag.
  const auto keyword_said = [&](const Procedure& p) {
    for (const std::string& k : p.keywords) {
      for (const std::string& w : content_words(k)) {
        if (in_question(w) && !s.own.all_name_stems.holds(w)) return true;
      }
    }
    return false;
  };
  // "the AR(2) model x_t = ...": "model" after a model written with its orders says what the
  // model written is, not the name of a sibling ("... of an ARMA model").
  bool model_of_orders = false, other_model = false;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    if (s.tokens[i].kind != TokenKind::Word || normalize_word(s.tokens[i].lower) != "model") continue;
    (i > 0 && s.tokens[i - 1].text == ")" ? model_of_orders : other_model) = true;
  }
  model_of_orders = model_of_orders && !other_model;
  const auto sibling_said = [&](const ProcedureFacts& sibling, const Procedure& procedure) {
    if (keyword_said(procedure) && !keyword_said(s.procedure)) return true;
    if (std::any_of(sibling.name_set_words.begin(), sibling.name_set_words.end(),
                    [&](const StemmedWord& w) { return !mine.holds(w) && said(w) && !(w.word == "model" && model_of_orders); })) {
      return true;
    }
    for (const auto& [abbreviation, words] : sibling.abbreviations) {
      if (!words.empty() && std::all_of(words.begin(), words.end(), said) &&
          !std::all_of(words.begin(), words.end(),
                       [&](const StemmedWord& w) { return own_all.holds(w); })) {
        return true;
      }
    }
    return false;
  };
  std::optional<std::string> task_verb;
  {
    const std::size_t at = s.question.asked.request_word ? s.question.asked.request.request : 0;
    if (at < s.tokens.size() && s.tokens[at].kind == TokenKind::Word && !REQUEST_WORDS.contains(s.tokens[at].lower) &&
        !s.question.at[at].denied && utf8_count(s.tokens[at].lower) >= 6) {
      task_verb = normalize_word(without_apostrophes(s.tokens[at].lower));
    }
  }
  // "→ ρ_1..ρ_6", "rho_k, k = 1..5": the letters of indexed symbols the question writes that are
  // the letters of one of this capability's results; one that none of a sibling's results has
  // tells this one from it.
  const auto letters = [](std::string v) {
    std::erase(v, '_');
    while (!v.empty() && (std::isdigit(static_cast<unsigned char>(v.back())) || v.back() == 'k')) v.pop_back();
    return v;
  };
  const auto result_letters = [&](const Procedure& p, const std::string& l) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const OutputSpec& out) {
      const std::string mine = letters(to_lower(out.symbol));
      return mine.size() >= 2 && mine == l && mine != to_lower(out.symbol);
    });
  };
  std::vector<std::string> own_indexed;
  for (const Token& t : s.tokens) {
    if (t.kind != TokenKind::Word || t.lower.find_first_of("0123456789_") == std::string::npos) continue;
    std::string l = letters(t.lower);
    if (l.size() >= 2 && l != t.lower && result_letters(s.procedure, l)) own_indexed.push_back(std::move(l));
  }
  std::size_t examined = 0;
  for (const std::string& key : keys) {
    if (key == s.procedure.key) continue;
    if (examined++ == kSiblingLimit) break;
    const Procedure* sibling = indexed_procedure(s.index, s.pack, key);
    if (sibling == nullptr) continue;
    std::optional<ProcedureFacts> built;
    const ProcedureFacts& theirs = facts_of_procedure(s.index, s.pack, *sibling, built);
    std::vector<const StemmedWord*> distinguishing;
    for (const StemmedWord& w : s.own.distinct_words) {
      if (!theirs.name_stems.holds(w)) distinguishing.push_back(&w);
    }
    if (distinguishing.empty()) continue;
    // "deseasonalize w additive seasonal indices, period 4: ...": the verb that sets the task (the
    // first word of a question without a request word, or the verb after "could you") in a form of
    // a word of the sibling's name that this name lacks names the sibling's task.
    if (task_verb) {
      // (Spelt with "z" or "s" alike: "deseasonalize" of "deseasonalised".)
      const auto spelt_s = [](std::string w) {
        if (const std::size_t z = w.rfind("iz"); z != std::string::npos) w[z + 1] = 's';
        return word_stem(w);
      };
      const std::string stem = spelt_s(*task_verb);
      if (!mine.holds(*task_verb) && !s.own.all_name_stems.holds(*task_verb) && !s.own.results.holds(*task_verb) &&
          std::any_of(theirs.distinct_words.begin(), theirs.distinct_words.end(),
                      [&](const StemmedWord& w) { return spelt_s(w.word) == stem; })) {
        s.doubt(msg(Msg::DoubtNotMentioned, *task_verb));
        return;
      }
    }
    // "proportional, not additive": the sibling denied by a word of its name that this name lacks
    // is told apart by the question itself.
    if (std::any_of(theirs.distinct_words.begin(), theirs.distinct_words.end(), [&](const StemmedWord& w) {
          return !mine.holds(w) && !s.own.all_name_stems.holds(w) && denied.contains(w.word);
        })) {
      continue;
    }
    if (std::any_of(distinguishing.begin(), distinguishing.end(),
                    [&](const StemmedWord* w) { return said(*w); }) ||
        (keyword_said(s.procedure) && !keyword_said(*sibling))) {
      continue;
    }
    if (!sibling_said(theirs, *sibling) && writes_own_symbol(theirs)) continue;
    if (!sibling_said(theirs, *sibling) && own_compound_written(s, *sibling)) continue;
    if (!sibling_said(theirs, *sibling) &&
        std::any_of(own_indexed.begin(), own_indexed.end(),
                    [&](const std::string& l) { return !result_letters(*sibling, l); })) {
      continue;
    }
    // "linear interpolation" beside "Exponential (log-linear) interpolation": a word of this
    // name that the sibling has only inside a hyphenated word, written whole, says this one.
    const std::vector<StemmedWord>& own_whole = s.own.whole_name_words;
    // Its adverb written whole says it too ("linearly interpolate").
    const auto said_whole = [&](const StemmedWord& w) {
      return (whole_question.contains(w.word) && !denied.contains(w.word)) ||
             whole_question.contains(w.word + "ly");
    };
    if (std::any_of(own_whole.begin(), own_whole.end(), [&](const StemmedWord& w) {
          return s.own.distinct_name.contains(w.word) && !theirs.whole_name_stems.holds(w) &&
                 said_whole(w);
        })) {
      continue;
    }
    // "a 3-period moving average", "fit a trend line": when what sets this one apart is only
    // that it is the plain kind (simple, single, linear, regular), a question that says nothing
    // of the sibling's own kind means this one.
    // (Also a plain word of this name that the sibling has only inside a hyphenated word:
    // "Linear interpolation" beside "Exponential (log-linear) interpolation".)
    const auto plain = [](const std::string& k) {
      return k == "simple" || k == "single" || k == "linear" || k == "regular" || k == "plain";
    };
    const bool plain_kind =
        std::any_of(distinguishing.begin(), distinguishing.end(), [&](const StemmedWord* w) { return plain(w->word); }) ||
        std::any_of(own_whole.begin(), own_whole.end(), [&](const StemmedWord& w) {
          return plain(w.word) && s.own.distinct_name.contains(w.word) && !theirs.whole_name_stems.holds(w);
        });
    if (plain_kind && !sibling_said(theirs, *sibling)) continue;
    const auto first = std::min_element(
        distinguishing.begin(), distinguishing.end(),
        [](const StemmedWord* a, const StemmedWord* b) { return a->word < b->word; });
    s.doubt(msg(Msg::DoubtSibling, (*first)->word, sibling->name));
    return;
  }
}

}  // namespace zu
