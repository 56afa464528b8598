// Reading the asked quantity: the target output and its modifier, the asked phrase against the
// capability's words, and the bonus that ranks the reading.
#include <algorithm>
#include <cctype>
#include <optional>

#include "ask/index.h"
#include "ask/naming.h"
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

constexpr float kPrimaryBonus = 1.5f;

bool dropped(const std::string& w) { return asks_for_nothing(w); }


// True when the word, as written or normalised, is a word for data ("values", "series").
bool names_values(const std::string& w) { return DATA_NOUNS.contains(w) || DATA_NOUNS.contains(normalize_word(w)); }

// The word split at every "-" (empty pieces kept), each piece normalised.
std::vector<std::string> hyphen_parts(std::string_view word) {
  std::vector<std::string> out;
  for (std::string_view piece : hyphen_pieces(word)) out.push_back(normalize_word(piece));
  return out;
}

void add_asked_word(WordSet& set, std::string_view word) {
  std::string n = normalize_word(word);
  if (!dropped(n)) set.insert(std::move(n));
}

const OutputSpec* output_named(const Procedure& proc, const std::optional<std::string>& symbol) {
  if (!symbol) return nullptr;
  for (const OutputSpec& out : proc.outputs) {
    if (out.symbol == *symbol) return &out;
  }
  return nullptr;
}

// The words a reading holds as the capability's (with their other forms): its own words, and
// those of the asked output when it is known.
struct Vocabulary {
  const StemmedSet& own;
  const StemmedSet* output;
  bool holds(std::string_view word) const {
    return own.holds(word) || (output != nullptr && output->holds(word));
  }
};

// A hyphenated head word whose every main piece is a word of the capability.
bool pieces_known(std::string_view word, const Vocabulary& vocabulary) {
  if (word.find('-') == std::string_view::npos) return false;
  for (std::string_view piece : hyphen_pieces(word)) {
    const std::string p = normalize_word(piece);
    if (utf8_count(p) >= 3 && !dropped(p) && !vocabulary.holds(p)) return false;
  }
  return true;
}

// Verbs that, as the head of an asked phrase, ask for no quantity of their own: "what would the
// PACF look like?", "how do I check it?", "what can I expect?". Any other word no capability
// names anything with ("how persistent is ...", "the decay of ...") may name a quantity this
// capability does not give, and leaves the question without a result.
bool asks_no_quantity(std::string_view head);

}  // namespace

bool verb_asking_nothing(std::string_view word) {
  const std::vector<std::string_view> pieces = hyphen_pieces(word);
  return pieces.size() >= 2 && asks_no_quantity(normalize_word(pieces.back()));
}

namespace {

bool asks_no_quantity(std::string_view head) {
  static constexpr std::string_view kVerbs[] = {
      "look",  "like",   "check",  "expect",  "happen", "happened", "seem",  "seems",
      "want",  "need",   "see",    "know",    "get",    "give",     "show",  "tell",
      "help",  "do",     "run",    "use",     "apply",  "try",      "work",  "come",
      "go",    "end",    "start",  "write",   "written", "say",     "said",  "mean",
      // "my homework asks for ...", "I'm asked for ...": what asks is no quantity.
      "ask",   "asked"};
  return std::find(std::begin(kVerbs), std::end(kVerbs), head) != std::end(kVerbs);
}

// Words that pick out a quantity of another kind than a capability's own words name: extremes
// ("the biggest cross-correlation" is the best lag's, not a lag's), order statistics and other
// summaries of a list, chances, the sizes "how" asks for ("how big is the variance ...?" asks
// for a variance, whatever else the question names), and words that make a quantity another
// version of itself ("the pessimistic forecast", "the adjusted variance"). A word ending in "est"
// is an extreme.
bool picks_other_quantity(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "best",     "worst",    "max",      "maximum",  "min",        "minimum",  "most",     "least",    "peak",
      "optimal",  "optimum",  "median",     "mode",     "percentile", "quartile", "quantile",
      "range",    "skewness", "kurtosis",   "deviation", "spread",  "iqr",      "drawdown",
      "probability", "odds",  "chance",     "interval", "confidence", "significance", "outlier",
      "spectrum", "frequency", "distribution", "histogram", "correlation", "covariance", "rank",
      "big",      "large",    "high",       "low",      "small",    "wide",     "long",
      "much",     "many",     "far",        "fast",     "often",    "strong",   "heavy",
      "pessimistic", "optimistic", "conservative", "aggressive", "upper", "lower", "bound",
      "variation", "conditional", "unconditional", "marginal", "relative", "expected", "adjusted", "corrected",
      "normalized", "normalised", "standardized", "standardised", "annualized", "annualised",
      "net",      "gross",    "nominal",    "logged",   "lagged",   "detrended", "worst-case",
      "best-case", "central", "tendency", "dispersion", "variability", "volatility"};
  if (w.size() > 4 && w.ends_with("est")) return true;
  return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// A word that no capability names anything with in any of its forms ("rolling", "bookings", not
// "interpolated" beside "interpolation") and that picks out no other kind of quantity.
bool says_nothing_asked(const ReaderState& s, const std::string& w) {
  return names_nothing(s, w) && !s.index.naming_stems.contains(word_stem(w)) && !picks_other_quantity(w);
}

// A word, of any length, that no capability names anything with in any of its forms and that
// picks out no other kind of quantity: a symbol of the asker's own ("ŷ", "x_hat") says nothing of
// which result is meant, as an unknown word does. Not a symbol that begins as one of the
// capability's outputs does and goes on otherwise ("K_acc" beside k_position and k_velocity): that
// is a result of the same kind which this capability does not give.
bool names_no_quantity(const ReaderState& s, const std::string& w) {
  if (ARITHMETIC_WORDS.contains(w) || s.index.naming_words.contains(w) ||
      s.index.naming_stems.contains(word_stem(w)) || picks_other_quantity(w)) {
    return false;
  }
  const std::size_t cut = w.find('_');
  if (cut == std::string::npos) return true;
  const std::string first = w.substr(0, cut + 1);
  bool kin = false;
  for (const OutputSpec& out : s.procedure.outputs) {
    if (shortens_symbol(w, out.symbol)) return true;
    kin = kin || to_lower(out.symbol).starts_with(first);
  }
  return !kin;
}

// True when the head word follows "how" ("how persistent is ...?"): it says what property is
// asked for, so it is no word to pass over.
bool asks_how(const AskedFacts& asked) {
  const std::size_t r = asked.request.request;
  return r + 1 < asked.tokens.size() && asked.tokens[r].lower == "how" &&
         normalize_word(asked.tokens[r + 1].lower) == asked.head;
}

// True when the asked word, where the asked phrase writes it, says one of the capability's own
// things otherwise (says_own_word_otherwise) or labels a value the reading placed.
bool said_otherwise_where_written(const ReaderState& s, const std::string& w) {
  const std::span<const Token> tokens = s.asked->tokens;
  std::size_t at = s.asked->request.request;
  while (at < tokens.size() && normalize_word(without_apostrophes(tokens[at].lower)) != w) ++at;
  if (at == tokens.size()) return says_own_word_otherwise(s, w, {});
  return says_own_word_otherwise(s, w, tokens.subspan(at + 1)) ||
         (tokens.data() == s.tokens.data() &&
          (labels_placed_value(s, at) || kind_of_own_method(s, at)));
}

// True when the qualifier, where the asked phrase writes it, names the series written after it
// ("the seasonal indices of the quarterly revenue 120, 95, ..."): it says what the data are. Not
// a data noun ("of my series 1.1, 1.4, ..."), which says nothing of what they are.
bool qualifier_names_series(const ReaderState& s, const std::string& w) {
  const std::span<const Token> tokens = s.asked->tokens;
  if (tokens.data() != s.tokens.data()) return false;
  for (std::size_t at = s.asked->request.request; at < tokens.size(); ++at) {
    if (normalize_word(without_apostrophes(tokens[at].lower)) != w) continue;
    const bool written_as_name = tokens[at].text != tokens[at].lower && s.index.name_vocabulary.contains(w);
    return !DATA_NOUNS.contains(tokens[at].lower) && !written_as_name && describes_series(tokens, at);
  }
  return false;
}

// True when the word is one of an optional input's words and the question gives that input
// ("MASE seasonal naive sp=4": "seasonal" of the seasonal period read): it says how the
// capability is set, not another result.
bool word_of_setting_given(const ReaderState& s, const std::string& w) {
  for (std::size_t k = 0; k < s.procedure.inputs.size(); ++k) {
    const InputSpec& in = s.procedure.inputs[k];
    if (in.required || !s.own.inputs[k].words.contains(w)) continue;
    if (std::any_of(s.reading.inputs.begin(), s.reading.inputs.end(),
                    [&](const EngineArg& a) { return a.name == in.symbol; })) {
      return true;
    }
  }
  return false;
}

// True when every head word of the phrase is a word of the capability's name (or a stop word or
// data noun): "Holt's linear trend", "the ADF test" name the capability, not one of its results.
bool head_names_capability(const ReaderState& s, const PhraseWords& phrase) {
  const std::vector<std::string>& name = s.own.name_words;
  return !phrase.head.empty() && std::all_of(phrase.head.begin(), phrase.head.end(), [&](const std::string& h) {
    const std::string w = normalize_word(h);
    return dropped(w) || std::find(name.begin(), name.end(), w) != name.end();
  });
}

// True when the normalised word says what the result `out` is: the main word of its meaning
// ("level" of "the level at the end of the series") or its whole symbol; not a word that only
// describes it ("level" of "the location of the change (break, level shift)").
bool says_what_result_is(const ReaderState& s, const OutputSpec& out, std::string_view word) {
  const std::vector<std::string>& main = s.facts_of(out).normal_head;
  return (!main.empty() && main.back() == word) || normalize_word(to_lower(out.symbol)) == word;
}


void check_head_words(ReaderState& s, const PhraseWords& phrase, const OutputSpec* target) {
  // "list the innovations" of a filter whose result is "the log-likelihood of the innovations":
  // an asked word that is only what the result is computed from names a quantity of its own.
  // The last word that is no stop word, with nothing before it but words that ask for nothing.
  std::size_t last = phrase.head.size();
  // (Nor a symbol after it: "-> residual series e_t".)
  while (last > 0 && (dropped(normalize_word(phrase.head[last - 1])) ||
                      (last > 1 && phrase.head[last - 1].find('_') != std::string::npos))) {
    --last;
  }
  const bool head_alone = last > 0 && std::all_of(phrase.head.begin(), phrase.head.begin() + static_cast<std::ptrdiff_t>(last - 1),
                                                  [&](const std::string& w) {
                                                    const std::string n = normalize_word(w);
                                                    return dropped(n) || (asks_no_quantity(n) && !s.own.vocabulary.holds(n));
                                                  });
  // (Without a request word, only a word in the plural: "residuals of the ar(1) least squares
  // fit", not the verb of "Split the series ...".)
  const bool plural = last > 0 && written_plural(phrase.head[last - 1]);
  const bool after_arrow = s.asked != &s.question.asked && s.question.last_after_arrow;
  if (target != nullptr && !s.target_unnamed && (s.asked->request_word || plural || after_arrow) && head_alone) {
    const std::string h = normalize_word(phrase.head[last - 1]);
    if (s.facts_of(*target).content.contains(h) && !says_what_result_is(s, *target, h) &&
        names_what_a_result_is_of(s, h)) {
      s.doubt(msg(Msg::DoubtAskedSource, h));
      return;
    }
  }
  // "the irregular component", "the cyclical part": a word no capability names anything with,
  // right before a word for a part of the series, names a part that no capability gives.
  if (last >= 2) {
    const std::string part = normalize_word(phrase.head[last - 1]);
    const std::string kind = normalize_word(phrase.head[last - 2]);
    if ((part == "component" || part == "part") && !dropped(kind) && utf8_count(kind) >= 4 &&
        names_nothing(s, kind) && !picks_other_quantity(kind)) {
      s.doubt(msg(Msg::DoubtAskedForeign, kind));
      return;
    }
  }
  const Vocabulary vocabulary{s.own.vocabulary,
                              target != nullptr ? &s.facts_of(*target).symbol_words : nullptr};
  // Without a request word the phrase is read from the question's first word, and the words
  // before the capability's own ones may be no part of what is asked ("quick one: ...", "boss
  // wants a Holt-Winters ..."). Only words that no capability's name uses are passed over there:
  // a word of another name ("prediction error variance") says which quantity is meant.
  bool leading = !s.asked->request_word;
  // An opening sentence that states values gives the data (states_givens).
  const bool givens = leading && s.asked == &s.question.asked && states_givens(s.asked->tokens, s.asked->request);
  // True when the words at i - 1 and i are words no capability names anything with, and the
  // head word after them is one of this capability's own: two such words name another method of
  // the same kind ("phillips perron unit root test", "zivot andrews test").
  const auto unknown = [&](std::size_t k) { return names_nothing(s, normalize_word(phrase.head[k])); };
  const auto qualifies_own = [&](std::size_t i) {
    if (i == 0 || i + 1 >= phrase.head.size() || !unknown(i) || !unknown(i - 1)) return false;
    const std::string& next = phrase.head[i + 1];
    return vocabulary.holds(normalize_word(next)) || pieces_known(next, vocabulary);
  };
  for (std::size_t i = 0; i < phrase.head.size(); ++i) {
    const std::string& head = phrase.head[i];
    const std::string w = normalize_word(head);
    const bool last = i + 1 == phrase.head.size();
    if (dropped(w)) continue;
    if (asks_no_quantity(w)) continue;
    if (givens && !s.index.name_vocabulary.contains(w)) continue;
    // "Not the augmented one - I mean the plain Dickey-Fuller test": what is denied is not asked.
    if (s.question.denied_only.contains(w)) continue;
    // "-> K_pos, K_vel": an output's symbol written short.
    if (std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(),
                    [&](const OutputSpec& out) { return shortens_symbol(to_lower(head), out.symbol); })) {
      continue;
    }
    // "What's next week?" asks for the forecast, which the target holds.
    if (s.asked->asks_forecast && target != nullptr && forecast_phrase_word(w)) continue;
    // But "the fitted values at each t", "-> residual series e_t" (a word for values in the plural
    // after a word for values a method makes) ask for those values at every time: no result of
    // any capability for "fitted", and of none whose results do not hold the word otherwise.
    // ("the fitted value at each of the seven time points": one value at every time is the values.)
    const std::size_t after = phrase.head_end;
    const bool at_every = after + 1 < s.tokens.size() && (s.tokens[after].lower == "at" || s.tokens[after].lower == "for") &&
                          (s.tokens[after + 1].lower == "each" || s.tokens[after + 1].lower == "every");
    if (made_values_word(w) && i + 2 == phrase.head.size() && (written_plural(phrase.head.back()) || at_every) &&
        names_values(phrase.head.back()) &&
        (head == "fitted" || std::none_of(s.own.outputs.begin(), s.own.outputs.end(), [&](const OutputFacts& out) {
           return out.symbol_words.holds(w);
         }))) {
      s.doubt(msg(Msg::DoubtAskedForeign, head + " " + phrase.head.back()));
      return;
    }
    // (Not a first word in the plural that names things some capability takes or gives:
    // "residuals frm the linear trend fit" asks for the residuals.)
    if (leading && !last && !vocabulary.holds(w) && !s.index.name_vocabulary.contains(w) &&
        !pieces_known(head, vocabulary) && !qualifies_own(i) &&
        (i > 0 || names_nothing(s, w) || head.size() < 5 || !written_plural(head) ||
         head.find('-') != std::string::npos)) {
      continue;
    }
    leading = false;
    // A word no capability names anything with ("take", "derive") says nothing of which result
    // is meant, except where it qualifies the head word or the capability's own words.
    if (names_nothing(s, w) && i + 2 < phrase.head.size() && !qualifies_own(i)) continue;
    // "the estimated innovation variance": what was done to the head word, not what is asked.
    static constexpr std::string_view kDone[] = {"estimated", "fitted", "computed", "calculated", "implied",
                                                 "resulting", "obtained", "updated"};
    if (!last && (std::find(std::begin(kDone), std::end(kDone), head) != std::end(kDone) || w == "estimate")) continue;
    // "the one-step forecast", "a 3-period moving average": how far or how many, before the head
    // word.
    if (!last && head.find('-') != std::string::npos) {
      const std::vector<std::string_view> pieces = hyphen_pieces(head);
      const std::string unit = normalize_word(pieces.back());
      const bool count = pieces.size() == 2 && (pieces[0] == "one" || pieces[0] == "two" || pieces[0] == "three" ||
                                                 std::all_of(pieces[0].begin(), pieces[0].end(),
                                                             [](char c) { return c >= '0' && c <= '9'; }));
      if (count && forecast_phrase_word(unit)) continue;
    }
    // "the first four psi weights", "the second differences": an ordinal before the head word
    // says which or how many, not what; so does a count ("one seasonal difference", "a single
    // Kalman step"), but not one of steps or periods ("for two weeks from now" asks for a
    // horizon), and "one" that ends the head stands for a thing said elsewhere ("which one fits
    // best?", "quick one: ...").
    if (!last && (w == "first" || w == "second" || w == "third" || w == "last" || w == "final" || w == "latest")) {
      continue;
    }
    // "the yearly growth rate", "the monthly forecast": how often the data come, not what is
    // asked.
    if (!last && frequency_unit(head)) continue;
    static constexpr std::string_view kCounts[] = {"one",  "two", "three", "four", "five",  "six",
                                                   "seven", "eight", "nine", "ten", "single", "both"};
    const bool counts_periods = !last && forecast_phrase_word(normalize_word(phrase.head[i + 1]));
    if ((!last || w == "one") && !counts_periods &&
        std::find(std::begin(kCounts), std::end(kCounts), w) != std::end(kCounts)) {
      continue;
    }
    // A word the capability's own texts use ("AR" of an AR model) names it, even a short one that
    // would otherwise read as a symbol; so do its settings ("DF regression ct", "ADF intercept
    // but not trend").
    // "MASE seasonal naive sp=4": a setting's word after a word of the capability's own says how
    // it is set ("the seasonal period of the MASE" asks for the setting).
    const auto after_own_word = [&](std::size_t k) {
      for (std::size_t j = 0; j < k; ++j) {
        if (vocabulary.holds(normalize_word(phrase.head[j]))) return true;
      }
      return false;
    };
    if (vocabulary.holds(w) || names_a_setting(s.procedure, s.own, w) || indexed_own_symbol(s, w) ||
        (after_own_word(i) && word_of_setting_given(s, w))) {
      continue;
    }
    // Where the asked phrase names no result (which its own doubt says, or the main result stands
    // in), a word of one of the results' meanings is still the capability's ("what log-likelihood
    // comes out?").
    const auto result_word = [&](const std::string& r) {
      return std::any_of(s.own.outputs.begin(), s.own.outputs.end(),
                         [&](const OutputFacts& out) { return out.symbol_words.holds(r); });
    };
    const std::vector<std::string_view> pieces = hyphen_pieces(head);
    const bool pieces_of_results = pieces.size() >= 2 && std::all_of(pieces.begin(), pieces.end(), [&](std::string_view p) {
      const std::string n = normalize_word(p);
      return dropped(n) || result_word(n);
    });
    if ((target == nullptr || s.target_unnamed) && (result_word(w) || pieces_of_results)) continue;
    if (other_indexed_symbol(s, w)) {
      s.doubt(msg(Msg::DoubtAskedForeign, w));
      return;
    }
    // "which gives the smallest sum of squares" of the best smoothing constant (whose result has
    // the "least" SSE), "the best two breakpoints" of an optimal segmentation.
    if (finds_extreme(s, w)) continue;
    // "KPSS trend-stationary null", "old forecast 75": the capability's own words said otherwise,
    // or the label of a value read.
    if (said_otherwise_where_written(s, w)) continue;
    // "drift method forecast next period", "whats next forecast": time to come, of a capability
    // that forecasts.
    if ((w == "next" || w == "ahead" || w == "coming") && s.own.results.holds("forecast")) continue;
    if (head.find('-') != std::string::npos) {
      bool settings = true;
      for (std::string_view piece : hyphen_pieces(head)) {
        const std::string p = normalize_word(piece);
        settings = settings && (dropped(p) || vocabulary.holds(p) || names_a_setting(s.procedure, s.own, p));
      }
      if (settings) continue;
    }
    const bool capitals =
        std::find(s.question.capitals.begin(), s.question.capitals.end(), w) != s.question.capitals.end();
    if (stands_for_own_words(s, w, capitals, vocabulary.output) || key_piece(s.procedure, w)) continue;
    // "trend plus seasonal dummy regression": "plus" between two of the capability's own words
    // joins parts of its name.
    const auto own_at = [&](std::size_t k) {
      const std::string o = normalize_word(phrase.head[k]);
      return vocabulary.holds(o) || names_a_setting(s.procedure, s.own, o);
    };
    if (w == "plus" && i > 0 && !last && own_at(i - 1) && own_at(i + 1)) continue;
    // "the average forecast error" of the mean forecast error.
    if (w == "average" && vocabulary.holds("mean")) continue;
    if (utf8_count(w) < 3) {
      s.doubt(msg(Msg::DoubtAskedSymbol, w));
      return;
    }
    if (pieces_known(head, vocabulary)) continue;
    // A word that no capability names anything with, that names no other method and that picks
    // out no other kind of quantity ("what's the EMA each day?", "how do I even check that")
    // says nothing of which result is meant: the capability's own words decide.
    // The head word itself only where nothing qualifies it: "the midpoint of the simple moving
    // averages" asks for a property of the result, which is no result of the capability.
    // Not a word right before the head word, where the head word is only a word of the asked
    // result's meaning and not what that result is: "the saturation level" is no change point
    // found as a "level shift".
    const bool names_other_kind =
        target != nullptr && !s.target_unnamed && i + 2 == phrase.head.size() && [&] {
          const std::string h = normalize_word(phrase.head.back());
          return s.facts_of(*target).symbol_words.holds(h) && !says_what_result_is(s, *target, h);
        }();
    if (!qualifies_own(i) && (!last || phrase.qualifiers.empty()) && !names_other_kind && says_nothing_asked(s, w)) continue;
    s.doubt(msg(Msg::DoubtAskedForeign, w));
    return;
  }
}

void check_qualifiers(ReaderState& s, const PhraseWords& phrase) {
  const Vocabulary vocabulary{s.own.results, nullptr};
  for (const std::string& q : phrase.qualifiers) {
    for (const std::string& text : hyphen_parts(q)) {
      // "the coefficient of variation of ...": a qualifier that picks out a quantity of another
      // kind says which quantity is meant, though no capability names it.
      const bool other_kind = picks_other_quantity(text) && !vocabulary.holds(text);
      if (dropped(text) || vocabulary.holds(text) ||
          (!other_kind && (names_nothing(s, text) || said_otherwise_where_written(s, text) ||
                           qualifier_names_series(s, text) || indexed_own_symbol(s, text) ||
                           names_a_setting(s.procedure, s.own, text) || key_piece(s.procedure, text) ||
                           word_of_method_worked_on(s, text)))) {
        continue;
      }
      // "the forecast for next month", "the PACF of an ARMA model": when, and of what kind of
      // thing, say nothing of which result is meant.
      if (forecast_phrase_word(text) || text == "model" || text == "process") continue;
      // "the R-squared of the fitted line": what was done to the thing named after it.
      if ((text == "fitted" || text == "estimated") && q != phrase.qualifiers.back()) continue;
      // "the autocorrelations for the first 4 lags": an ordinal says which or how many, not what.
      if (text == "first" || text == "second" || text == "third") continue;
      // "where does the gain settle in the long run?": when, as "in the end" says it.
      const auto said = [&](std::string_view o) {
        return std::find(phrase.qualifiers.begin(), phrase.qualifiers.end(), o) != phrase.qualifiers.end();
      };
      if ((text == "long" && (said("run") || said("term"))) || ((text == "run" || text == "term") && said("long"))) {
        continue;
      }
      s.doubt(msg(Msg::DoubtQualifierForeign, text));
      return;
    }
  }
}

// The asked phrase's head word, or where the question denies it ("holt winters but
// multiplicative seasonality not additive"), the last word before it that is not denied: what is
// denied is not asked.
const std::string& undenied_head(const QuestionFacts& q, const AskedFacts& asked) {
  if (asked.head.empty() || !q.denied_only.contains(asked.head)) return asked.head;
  for (auto it = asked.target_words.rbegin(); it != asked.target_words.rend(); ++it) {
    if (utf8_count(*it) >= 2 && !q.denied_only.contains(*it)) return *it;
  }
  return asked.head;
}

// True when the question writes an abbreviation that some capability's name spells out ("KF" of
// "Kalman filter") whose words name this capability by themselves ("Kalman" of the Kalman
// measurement update, whose own name writes no abbreviation).
bool names_by_abbreviation(const ReaderState& s, const NamingTerms& naming) {
  for (const MainWord& said : s.question.main_words) {
    for (const ProcedureFacts& other : s.index.procedures) {
      for (const auto& [abbreviation, words] : other.abbreviations) {
        if (abbreviation != said.normal) continue;
        std::vector<MainWord> spelt;
        for (const StemmedWord& w : words) spelt.push_back({w.word, w.stem, false});
        if (names_capability_itself(naming, spelt)) return true;
      }
    }
  }
  return false;
}

// True when the tokens read as a task set without a request word and without a yes-or-no
// question: "Use the cumulative sum ... to locate the change point in ...".
bool sets_task(const AskedFacts& asked) {
  if (asked.request_word || asked.tokens.empty()) return false;
  static constexpr std::string_view kAuxiliaries[] = {"is", "are", "does", "do", "did", "can", "could",
                                                      "will", "would", "should", "was", "were", "has", "have"};
  for (const Token& t : asked.tokens) {
    if (t.kind != TokenKind::Word) continue;
    return std::find(std::begin(kAuxiliaries), std::end(kAuxiliaries), t.lower) == std::end(kAuxiliaries);
  }
  return false;
}

// True when the question says one of the capability's keywords of two words or more, its words
// in a row ("double exponential smoothing" of Holt's linear trend method), or a rare keyword of
// one word: another name users give the method, which names it as its own name's words do.
bool names_by_keyword(const ReaderState& s) {
  const std::vector<MainWord>& said = s.question.main_words;
  for (const std::string& keyword : s.procedure.keywords) {
    const std::vector<std::string> words = content_words(keyword);
    std::vector<std::string> stems;
    for (const std::string& w : words) stems.push_back(word_stem(w));
    // "fit a parabola": a keyword of one word that at most two capabilities use, as a rare word
    // of the name does.
    if (words.size() == 1 && document_count(s.index, words[0]) <= 2 &&
        std::any_of(said.begin(), said.end(), [&](const MainWord& m) { return m.normal == words[0]; })) {
      return true;
    }
    if (stems.size() < 2 || stems.size() > said.size()) continue;
    for (std::size_t start = 0; start + stems.size() <= said.size(); ++start) {
      bool run = true;
      for (std::size_t k = 0; k < stems.size() && run; ++k) run = said[start + k].stem == stems[k];
      if (run) return true;
    }
  }
  return false;
}

// True when the question writes an abbreviation that some capability's name writes in capitals
// and that is a piece of this capability's key ("best SES fit" of ses_best_alpha): the key, a
// short name of the capability's own, holds the method's short name.
bool names_by_key_abbreviation(const ReaderState& s) {
  for (std::string_view key = s.procedure.key; !key.empty();) {
    const std::size_t end = std::min(key.find('_'), key.size());
    const std::string_view piece = key.substr(0, end);
    key.remove_prefix(std::min(end + 1, key.size()));
    if (std::none_of(s.question.main_words.begin(), s.question.main_words.end(),
                     [&](const MainWord& m) { return m.normal == piece; })) {
      continue;
    }
    for (const NamingTerms& terms : s.index.naming) {
      if (terms.exact.contains(piece)) return true;
    }
  }
  return false;
}

}  // namespace

// True when the asked head word is, of the capability's words, only what one of its results is
// computed from: "list the innovations" of a filter that gives "the log-likelihood of the
// innovations", "the residuals themselves" of a fit that gives "the variance of the residuals".
// The word names a quantity of its own, which no result is, so the main result may not stand in.
bool names_what_a_result_is_of(const ReaderState& s, const std::string& head) {
  if (s.own.name_set.contains(head) || s.own.name_stems.holds(head)) return false;
  // "give me the fit": the fitted thing as a whole, which the capability gives.
  static constexpr std::string_view kWhole[] = {"fit", "model", "line", "curve", "equation"};
  if (std::find(std::begin(kWhole), std::end(kWhole), head) != std::end(kWhole)) return false;
  for (const InputFacts& in : s.own.inputs) {
    if (in.words.contains(head)) return false;
  }
  bool of_result = false;
  for (std::size_t k = 0; k < s.procedure.outputs.size(); ++k) {
    const OutputFacts& out = s.own.outputs[k];
    if (std::find(out.normal_head.begin(), out.normal_head.end(), head) != out.normal_head.end() ||
        normalize_word(to_lower(s.procedure.outputs[k].symbol)) == head) {
      return false;
    }
    of_result = of_result || out.of_object == head;
  }
  return of_result;
}

bool names_nothing(const ReaderState& s, const std::string& word) {
  return utf8_count(word) >= 3 && !ARITHMETIC_WORDS.contains(word) &&
         !s.index.naming_words.contains(word);
}

void read_asked_output(ReaderState& s) {
  const QuestionFacts& q = s.question;
  s.asked = &q.asked;
  s.reading.target = read_target(s.procedure, s.own, q.asked);
  // "An AR(1) has mean 15 ... The last value is 20. Forecast three periods ahead.": without a
  // request word the opening words may only state givens; the last sentence may set the task.
  if (!s.reading.target && q.last) {
    if ((s.reading.target = read_target(s.procedure, s.own, *q.last))) s.asked = &*q.last;
  }
  // "Holt's linear trend with alpha 0.5 ... on 10, 12, 15: only the final level.": an opening
  // phrase that is the capability's name names the capability, and a last sentence that names one
  // of its results asks for that one.
  // (Only where the last sentence's words say what its result is: "three more periods" asks
  // for no result.)
  if (s.reading.target && q.last && s.asked == &q.asked && head_names_capability(s, q.asked.phrase)) {
    const std::optional<std::string> last = read_target(s.procedure, s.own, *q.last);
    const OutputSpec* out = last ? output_named(s.procedure, last) : nullptr;
    const std::vector<std::string>& said = q.last->target_words;
    if (out != nullptr && *last != *s.reading.target &&
        std::any_of(said.begin(), said.end(), [&](const std::string& w) { return says_what_result_is(s, *out, w); })) {
      s.reading.target = last;
      s.asked = &*q.last;
    }
  }
  // The fallbacks below take the capability's main result for a question that does not name
  // one: only where the question names the capability itself ("damped Holt on ...", "HW
  // additive ..."). A word its name merely contains ("the mean of 4, 8, 6", "the sum of ...")
  // leaves the question without a result of this capability, and so incomplete.
  const NamingTerms* naming = naming_terms_of(s.index, s.procedure.key);
  const bool named = naming != nullptr && (names_capability_itself(*naming, q.main_words) ||
                                           names_by_abbreviation(s, *naming) || names_by_keyword(s) || names_by_key_abbreviation(s));
  // "What's the number?", "what does it give?": an asked phrase of nothing but stop words and
  // data nouns asks for the capability's main result.
  if (!s.reading.target && named && q.asked.asks_for_anything) {
    for (const OutputSpec& out : s.procedure.outputs) {
      if (out.symbol == s.procedure.primary) s.reading.target = out.symbol;
    }
  }
  // "Mann-Kendall on 4.2, 5.6, 3.9", "damped Holt ...": a head word of the capability's own
  // words names the capability, whose main result is meant. "What would the PACF look like?": a
  // head word that no capability names a quantity with asks for no other result; the request's
  // sentence decides, failing that the main result is meant. "Is the MA(2) ... invertible?": a
  // question without an asked phrase means the main result when it is among the outputs its
  // request sentence speaks of most. Without a request word the last sentence may be the one
  // that asks ("... Mann-Kendall please."). A reading that placed no value is left without a
  // result: it shares no more than a word.
  // "HW mult m=4 ...: 10 14 8 12 -> seasonal factors": a last sentence that asks for a quantity
  // the capability's own words do not name leaves no result to stand in for.
  // "-> phi1, phi2": an indexed symbol of the capability's own results is one of them.
  const auto own_term = [&](const std::string& w) {
    const auto letters = [](std::string v) {
      while (!v.empty() && (std::isdigit(static_cast<unsigned char>(v.back())) || v.back() == '_')) v.pop_back();
      return v;
    };
    const std::string mine = letters(w);
    if (mine.empty() || mine == w) return false;
    return std::any_of(s.procedure.outputs.begin(), s.procedure.outputs.end(),
                       [&](const OutputSpec& out) { return letters(to_lower(out.symbol)) == mine; });
  };
  const bool last_asks_other =
      q.last && q.last_after_arrow &&
      std::any_of(q.last->target_words.begin(), q.last->target_words.end(), [&](const std::string& w) {
        return w != "please" && w != "pls" && w != "plz" && !s.own.vocabulary.holds(w) &&
               !s.own.results.holds(w) && !asks_no_quantity(w) && !names_a_setting(s.procedure, s.own, w) &&
               !forecast_phrase_word(w) && !names_no_quantity(s, w) && !own_term(w);
      });
  if (!s.reading.target && named && !s.reading.inputs.empty() && !last_asks_other &&
      output_named(s.procedure, s.procedure.primary) != nullptr) {
    const StemmedSet& own = s.own.vocabulary;
    std::vector<const AskedFacts*> spans = {&q.asked};
    if (q.last) spans.push_back(&*q.last);
    for (const AskedFacts* span : spans) {
      const std::string& head = undenied_head(q, *span);
      if (head.empty()) {
        if (span->phrase.head.empty() && (primary_shares_most(s.procedure, s.own, *span) || sets_task(*span))) {
          s.reading.target = s.procedure.primary;
        }
      } else if ((own.holds(head) || s.own.results.holds(head) || key_piece(s.procedure, head) ||
                  asks_no_quantity(head) || names_a_setting(s.procedure, s.own, head) ||
                  (says_nothing_asked(s, head) && !asks_how(*span) && span->phrase.qualifiers.empty())) &&
                 !names_what_a_result_is_of(s, head)) {
        s.reading.target = s.procedure.primary;
      }
      if (s.reading.target) {
        s.target_unnamed = true;
        s.asked = span;
        break;
      }
    }
  }
  if (!s.reading.target) {
    s.doubt(msg(Msg::DoubtNoResult));
    return;
  }
  const OutputSpec* out = output_named(s.procedure, s.reading.target);
  if (out == nullptr) return;
  const std::vector<std::string>& head = s.facts_of(*out).head;
  // "-> K_pos, K_vel": the output's symbol, written short, says all of it.
  if (head.size() < 2 || shortens_symbol(s.asked->head, out->symbol)) return;
  const WordSet& question = q.word_set;
  // The output's modifiers ("new" of "the new forecast") must be said; its last word need not.
  // "best", "largest", "maximum" and the like say "strongest" ("best-lag CCF").
  const auto said = [&](const std::string& w) {
    static constexpr std::string_view kStrongest[] = {
        "best", "largest", "highest", "maximum", "max", "maximise", "maximize", "maximises",
        "maximizes", "maximising", "maximizing", "argmax"};
    if (question.contains(w)) return true;
    return w == "strongest" && std::any_of(std::begin(kStrongest), std::end(kStrongest),
                                            [&](std::string_view k) { return question.contains(k); });
  };
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    for (const std::string& t : hyphen_parts(head[i])) {
      if (utf8_count(t) < 3 || dropped(t) || said(t)) continue;
      s.doubt(msg(Msg::DoubtUnsaidModifier, t));
      return;
    }
  }
}

void read_asked_phrase(ReaderState& s) {
  const PhraseWords& phrase = s.asked->phrase;
  if (phrase.head.empty() && !s.reading.target) s.doubt(msg(Msg::DoubtNoAskedQuantity));
  WordSet asked;
  for (const std::string& w : phrase.head) add_asked_word(asked, w);
  for (const std::string& w : phrase.qualifiers) add_asked_word(asked, w);

  const OutputSpec* target = output_named(s.procedure, s.reading.target);
  if (s.reading.target) {
    const std::size_t target_count =
        target != nullptr ? shared_word_count(asked, s.facts_of(*target).meaning_words) : 0;
    s.reading.bonus = static_cast<float>(target_count);
    if (*s.reading.target == s.procedure.primary) s.reading.bonus += kPrimaryBonus;
    // The words of the capability's own name say which capability is asked, not which of its
    // quantities: "the ADF test with 2 lags" does not ask for the lags, and when the head names
    // the capability itself ("an AR model of order 2"), its qualifiers describe it; nor does a
    // phrase that names no result at all ("Holt's exponential smoothing").
    const std::vector<std::string>& name_words = s.own.name_words;
    WordSet asked_beyond_name = asked;
    for (const std::string& w : name_words) asked_beyond_name.erase(w);
    const bool names_capability = head_names_capability(s, phrase);
    for (const InputSpec& in : s.procedure.inputs) {
      if (names_capability || s.target_unnamed || s.asked->asks_forecast) break;
      if (shared_word_count(asked_beyond_name, s.facts_of(in).words) > target_count) {
        s.doubt(msg(Msg::DoubtAskedInput, in.symbol));
        break;
      }
    }
  }
  if (!phrase.head.empty()) check_head_words(s, phrase, target);
  if (!phrase.qualifiers.empty()) check_qualifiers(s, phrase);
  // "AR(2) fit by OLS, x = [...] -> residual series e_t": what an arrow asks for, where it is only
  // what a result is computed from, whatever the phrase before it named.
  const std::optional<AskedFacts>& after = s.question.last;
  const bool arrow = after && s.question.last_after_arrow && s.asked != &*after;
  // "-> period of the pseudo-cycle", "...; period of the pseudo-cycle (in periods)?": a word of
  // time with an "of" after it is a quantity, which no result of the capability may be ("the
  // length of the cycle" too).
  const auto time_of = [&](const AskedFacts& asked, bool any_time_word) {
    if (asked.phrase.head.empty() || asked.phrase.qualifiers.empty()) return false;
    const std::string h = normalize_word(asked.phrase.head.back());
    const bool time = any_time_word ? forecast_phrase_word(h) && h != "forecast" && h != "prediction"
                                    : h == "period" || h == "length" || h == "duration";
    if (!time || std::any_of(s.own.outputs.begin(), s.own.outputs.end(),
                             [&](const OutputFacts& out) { return out.symbol_words.holds(h); })) {
      return false;
    }
    s.doubt(msg(Msg::DoubtAskedForeign, h));
    return true;
  };
  if (after && time_of(*after, s.question.last_after_arrow)) return;
  if ((!after || s.asked != &*after) && time_of(*s.asked, false)) return;
  if (arrow) {
    for (std::size_t k = 0; k < after->phrase.head.size(); ++k) {
      const std::string& w = after->phrase.head[k];
      const std::string n = normalize_word(w);
      if (dropped(n) || w.find('_') != std::string::npos) continue;
      if (names_what_a_result_is_of(s, n)) {
        s.doubt(msg(Msg::DoubtAskedSource, n));
        break;
      }
      // "linear trend fit -> residuals e_t | x = ...": things in the plural that some capability
      // names and this one's words do not hold; "-> residual series e_t": values a method makes,
      // with a word for values after them.
      const bool made = made_values_word(n) && k + 1 < after->phrase.head.size() &&
                        names_values(after->phrase.head[k + 1]) &&
                        std::none_of(s.own.outputs.begin(), s.own.outputs.end(),
                                     [&](const OutputFacts& out) { return out.symbol_words.holds(n); });
      if (made || (utf8_count(n) >= 4 && written_plural(w) && s.index.naming_words.contains(n) &&
                   !s.own.vocabulary.holds(n) && !s.own.results.holds(n) && !names_a_setting(s.procedure, s.own, n) &&
                   !asks_no_quantity(n) && !forecast_phrase_word(n))) {
        s.doubt(msg(Msg::DoubtAskedForeign, n));
        break;
      }
    }
  }
}

}  // namespace zu
