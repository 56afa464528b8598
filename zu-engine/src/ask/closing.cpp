// The choice phase of the reader core (a choice's words written anywhere in the question) and
// the closing pass that turns the placed values into the reading's inputs and needs.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/word_lists.h"
#include "ask/token.h"
#include "ask/words.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "text/unicode.h"

namespace zu {

namespace {

constexpr std::array<std::string_view, 1> kChoiceTypes = {"choice"};

}  // namespace

std::vector<std::vector<std::string>> choice_words(const InputSpec& in) {
  const std::size_t open = in.meaning.rfind('(');
  const std::size_t close = in.meaning.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::vector<std::vector<std::string>> ways;
  std::string_view inside = std::string_view(in.meaning).substr(open + 1, close - open - 1);
  while (!inside.empty()) {
    const std::size_t comma = inside.find(',');
    std::vector<std::string> piece = content_words(inside.substr(0, comma));
    if (piece.empty()) return {};
    ways.push_back(std::move(piece));
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  if (ways.size() != in.choices.size()) return {};
  return ways;
}

namespace {

// Words that may stand between a negation and the choice word it denies: "no linear time
// trend", "not around a trend", "no intercept or trend", "leave out both constant and trend".
// So may words that say how plain the denied thing is: "no obvious trend", "no clear trend".
constexpr std::array<std::string_view, 36> kDenialBridge = {
    "a",    "an",      "the",       "any",  "linear", "time", "deterministic",
    "around", "with",  "about",     "or",   "nor",    "be",   "have",
    "include", "including", "use",  "want", "need",   "put",  "add",  "care", "both",
    "obvious", "clear", "real",     "visible", "significant", "strong", "apparent", "evident",
    "noticeable", "discernible", "systematic", "upward", "downward"};

bool bridges(std::string_view w) {
  return std::find(kDenialBridge.begin(), kDenialBridge.end(), w) != kDenialBridge.end();
}

// Negations that deny what follows them; the others ("instead", "except") the reader does not
// follow for choices.
bool denies(std::string_view w) {
  static constexpr std::string_view kDenials[] = {
      "no",    "not",    "without", "excluding", "nor",    "neither", "never",
      "dont",  "doesnt", "shouldnt", "isnt",     "arent",  "wont",    "cant",  "cannot"};
  return std::find(std::begin(kDenials), std::end(kDenials), w) != std::end(kDenials);
}

// Other words people use for a choice's word: a model "with an intercept" or "with drift" has
// its constant, and a series "stationary around a constant" or "an intercept" its level; "nc",
// the older code of "no constant", is none; a line's "slope" ("intercept plus slope") is its trend.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kChoiceSynonyms = {{
    {"intercept", "constant"}, {"drift", "constant"}, {"constant", "level"}, {"intercept", "level"},
    {"nc", "none"}, {"slope", "trend"}}};

// The choice that word `w` says, if any: one of its ways, or a word used for one of them.
std::optional<std::size_t> choice_of(const std::vector<std::vector<std::string>>& ways,
                                     const std::string& w) {
  for (std::size_t k = 0; k < ways.size(); ++k) {
    for (const std::string& way : ways[k]) {
      if (way == w) return k;
      for (const auto& [said, meant] : kChoiceSynonyms) {
        if (said == w && meant == way) return k;
      }
    }
  }
  return std::nullopt;
}

// Verbs that deny the choice word they take: "drop the constant", "omitting the trend", "skip
// the trend term", "leave out the trend" (the "out" after "leave").
bool denies_as_verb(std::span<const std::string> words, std::size_t j) {
  const std::string& w = words[j];
  if (w == "out") return j > 0 && (words[j - 1] == "leave" || words[j - 1] == "leaving" || words[j - 1] == "left");
  if (w == "leave" || w == "leaving") return false;  // the "out" says it
  return REMOVING_VERBS.contains(w) || w == "omit" || w == "omitting" || w == "excluding" || w == "lose" ||
         w == "losing" || w == "forget";
}

// The position of the negation that denies the choice word at i: walking back over bridge
// words, and over another choice word only when "or" or "nor" joins the two ("no intercept or
// trend"), or "and" where a verb denies both ("drop the constant and the trend"). A word of
// another thing joined by "or" is passed over too ("no lags or trend"), and "nothing about"
// denies as "no" does ("they said nothing about lags or trends").
std::optional<std::size_t> denial_before(const std::vector<std::vector<std::string>>& ways,
                                         std::span<const std::string> words, std::size_t i) {
  bool joined = false, and_joined = false, or_joined = false;
  for (std::size_t j = i; j-- > 0;) {
    const std::string& w = words[j];
    if (denies(w) || (w == "nothing" && j + 1 < words.size() && words[j + 1] == "about")) {
      return and_joined ? std::nullopt : std::optional<std::size_t>(j);
    }
    // "leave out the trend": the negation is the "leave".
    if (denies_as_verb(words, j)) return words[j] == "out" ? j - 1 : j;
    if (w == "out" && j > 0 && words[j - 1] == "with") return j;  // "with out trend", as typed
    if (bridges(w) || w == "and") {
      joined = w == "or" || w == "nor" || w == "and";
      or_joined = w == "or" || w == "nor";
      and_joined = and_joined || w == "and";
      continue;
    }
    if ((joined && choice_of(ways, normalize_word(w))) || or_joined) {
      joined = or_joined = false;
      continue;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The position of the words after the choice word at i that deny it: "the trend left out",
// "trend term excluded", "leave the trend out" (with "leave" in the three words before it).
std::optional<std::size_t> denial_after(std::span<const std::string> words, std::size_t i) {
  std::size_t k = i + 1;
  while (k < words.size() && (words[k] == "term" || words[k] == "terms" || words[k] == "component")) ++k;
  // "the trend term can stay out", "the trend should be left out", "trend stays out".
  static constexpr std::string_view kModal[] = {"can", "could", "should", "must", "will", "may", "is", "be"};
  std::size_t v = k;
  while (v < words.size() && v < k + 2 && std::find(std::begin(kModal), std::end(kModal), words[v]) != std::end(kModal)) ++v;
  if (v + 1 < words.size() && words[v + 1] == "out" &&
      (words[v] == "stay" || words[v] == "stays" || words[v] == "kept" || words[v] == "left" || words[v] == "leave")) {
    return v;
  }
  if (k >= words.size()) return std::nullopt;
  const std::string& w = words[k];
  if (TAKEN_AWAY_WORDS.contains(w)) return k;
  if ((w == "left" || w == "leave") && k + 1 < words.size() && words[k + 1] == "out") return k;
  if (w == "out") {
    // "leave the trend out", "keep the trend out of it"
    for (std::size_t j = i >= 3 ? i - 3 : 0; j < i; ++j) {
      if (words[j] == "leave" || words[j] == "leaving" || words[j] == "left" || words[j] == "keep" ||
          words[j] == "keeping") {
        return j;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> denial_of(const std::vector<std::vector<std::string>>& ways,
                                     std::span<const std::string> words, std::size_t i) {
  if (std::optional<std::size_t> before = denial_before(ways, words, i)) return before;
  return denial_after(words, i);
}

}  // namespace

ChoiceWays choice_ways(const InputSpec& in) {
  ChoiceWays c;
  c.ways = choice_words(in);
  for (std::size_t k = 0; k < c.ways.size(); ++k) {
    if (std::find(c.ways[k].begin(), c.ways[k].end(), "none") != c.ways[k].end()) c.none = k;
  }
  const std::size_t open = in.meaning.rfind('(');
  c.kind = content_words(std::string_view(in.meaning).substr(0, open));
  std::erase_if(c.kind, [](const std::string& w) { return DATA_NOUNS.contains(w); });
  return c;
}

ChoiceByWords choice_by_words(const InputSpec& in, std::span<const std::string> words) {
  return choice_by_words(choice_ways(in), words);
}

namespace {
bool denial_filler(std::string_view w);
}  // namespace

ChoiceByWords choice_by_words(const ChoiceWays& c, std::span<const std::string> words) {
  ChoiceByWords out;
  const std::vector<std::vector<std::string>>& ways = c.ways;
  if (ways.empty()) return out;
  const std::optional<std::size_t>& none = c.none;
  // "no deterministic terms": the words of what the choices are, denied, deny them all.
  const std::vector<std::string>& kind = c.kind;
  std::vector<bool> said(ways.size(), false), denied(ways.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string w = normalize_word(words[i]);
    // "remove the deterministic trend": a kind word before a choice's word qualifies that word.
    const bool qualifies = i + 1 < words.size() && choice_of(ways, normalize_word(words[i + 1]));
    // "the trend term can stay out": a kind word after a choice's word is that choice's, whose
    // denial is read at the choice's word.
    if (std::find(kind.begin(), kind.end(), w) != kind.end() && i > 0 && choice_of(ways, normalize_word(words[i - 1]))) {
      continue;
    }
    if (std::find(kind.begin(), kind.end(), w) != kind.end() && !qualifies) {
      if (const std::optional<std::size_t> neg = denial_of(ways, words, i)) {
        if (none) {
          said[*none] = true;
        } else {
          out.contradictory = true;
        }
        out.negations.push_back(*neg);
      }
      continue;
    }
    const std::optional<std::size_t> k = choice_of(ways, w);
    if (!k) continue;
    // "level or trend": another choice's word after "or", with only filler words between ("without
    // constant or trend" denies both, and is read as such).
    for (std::size_t j = i + 1; j < words.size() && j <= i + 4 && !denial_of(ways, words, i); ++j) {
      if (words[j] == "or") {
        for (std::size_t m = j + 1; m < words.size() && m <= j + 3; ++m) {
          const std::optional<std::size_t> other = choice_of(ways, normalize_word(words[m]));
          if (other && *other != *k) out.alternatives = true;
          if (other || !denial_filler(words[m])) break;
        }
        break;
      }
      if (!denial_filler(words[j])) break;
    }
    if (const std::optional<std::size_t> neg = denial_of(ways, words, i)) {
      denied[*k] = true;
      out.negations.push_back(*neg);
    } else {
      said[*k] = true;
    }
  }
  std::sort(out.negations.begin(), out.negations.end());
  out.negations.erase(std::unique(out.negations.begin(), out.negations.end()), out.negations.end());

  std::optional<std::size_t> latest;
  std::size_t said_count = 0;
  for (std::size_t k = 0; k < ways.size(); ++k) {
    if (!said[k]) continue;
    ++said_count;
    if (k != none) latest = k;
    if (denied[k]) out.contradictory = true;
  }
  if (none && said[*none]) {
    if (said_count > 1) out.contradictory = true;
    latest = none;
  }
  if (latest) {
    // A choice other than none holds the first choice: its word may not be denied beside it.
    if (*latest != none && denied[0]) out.contradictory = true;
  } else if (denied[0]) {
    if (none) latest = none;
    else out.contradictory = true;
  } else if (std::find(denied.begin(), denied.end(), true) != denied.end()) {
    latest = 0;
  }
  if (!out.contradictory && !out.alternatives) out.choice = latest;
  return out;
}

namespace {

// True when the words from k on, stop words passed over, begin with the default an optional
// input's meaning gives ("(default: the first value)"): any word for data, or a period of the data
// after "first" or "last" ("the first week"), stands for "value".
bool default_said_at(const InputSpec& in, std::span<const std::string> words, std::size_t k) {
  const std::size_t at = in.meaning.find("(default: ");
  if (at == std::string::npos) return false;
  const std::size_t end = in.meaning.find(')', at);
  const std::vector<std::string> wanted =
      content_words(std::string_view(in.meaning).substr(at + 10, end == std::string::npos ? std::string::npos : end - at - 10));
  if (wanted.empty()) return false;
  std::size_t w = 0;
  std::string before;
  for (; k < words.size() && w < wanted.size(); ++k) {
    const std::string n = normalize_word(words[k]);
    if (STOP_WORDS.contains(n)) continue;
    const bool data = DATA_NOUNS.contains(wanted[w]) &&
                      (DATA_NOUNS.contains(n) || ((before == "first" || before == "last") && time_unit(n)));
    if (n != wanted[w] && !data) return false;
    before = n;
    ++w;
  }
  return w == wanted.size();
}

// Negations that act on the data ("ignoring", "excluding", "except"): never followed.
bool acts_on_data(std::string_view w) {
  return REMOVING_VERBS.contains(w) || w == "ignore" || w == "ignoring" || w == "except" || w == "excluding" || w == "omit" ||
         w == "omitting" || w == "neglect" || w == "neglecting";
}

// Words that may stand between a negation and the word it denies: "don't have the whole
// history", "rather than regression", "not around a trend".
bool denial_filler(std::string_view w) {
  static constexpr std::string_view kFiller[] = {
      "a",    "an",   "the",  "any",  "some", "my",      "our",       "their", "its",
      "this", "that", "these", "those", "to",  "be",     "do",        "have",  "want",
      "need", "use",  "using", "include", "including", "with", "than", "really", "even",
      "just", "around", "about", "more", "much", "put", "add", "care"};
  return std::find(std::begin(kFiller), std::end(kFiller), w) != std::end(kFiller);
}

// Words that pick values out of the data or say how they are taken ("without the first value",
// "not the last month", "not on the logs", "not the levels but the differences"): a negation of
// one changes the data read, which the reader does not follow.
bool picks_values(const std::string& w) {
  static constexpr std::string_view kPicks[] = {
      "log",     "logs",     "logarithm", "level",  "difference", "differenced", "raw",
      "return",  "square",   "squared",  "percentage", "percent", "change",   "growth",
      "deviation", "residual", "cumulative", "sum", "total",    "average",     "mean",
      "scale",   "scaled",   "adjusted", "normalised", "normalized", "detrended", "smoothed",
      "first",   "last",     "outlier", "extreme", "largest", "smallest", "biggest", "highest",
      "lowest",  "zero",     "negative", "missing", "final",  "initial",  "earliest", "latest",
      "recent",  "oldest",   "newest",  "end",     "start",   "beginning", "middle", "half",
      "part",    "row",      "column",  "day",     "week",    "month",    "quarter",  "year",
      "season",  "weekend",  "holiday", "peak",    "spike",   "jump"};
  return DATA_NOUNS.contains(w) || std::find(std::begin(kPicks), std::end(kPicks), w) != std::end(kPicks);
}

// True when the word names one of the capability's results other than the asked one (`target`,
// its symbol) and not the asked one.
bool denies_other_result(const Procedure& proc, const ProcedureFacts& facts, const std::string& w,
                         std::string_view target) {
  bool other = false;
  for (std::size_t k = 0; k < proc.outputs.size(); ++k) {
    if (!facts.outputs[k].symbol_words.holds(w)) continue;
    if (proc.outputs[k].symbol == target) return false;
    other = true;
  }
  return other;
}

// True when the negation at j denies a word that this capability neither names nor computes
// with ("see the trend without the noise", "they don't cut off", "the bias, not the size of the
// misses", "rather than regression"): the negation then says nothing about this reading.
bool denies_nothing_of(const Procedure& proc, const ProcedureFacts& facts,
                       std::span<const std::string> words, std::size_t j, std::optional<std::string_view> target,
                       std::span<const std::string> given) {
  if (acts_on_data(words[j])) return false;
  // "start the level at 30, not the first value", "rather than the first week": the default of
  // an optional input that a value given replaces.
  std::size_t from = j + 1;
  while (from < words.size() && (denial_filler(words[from]) || words[from] == "of")) ++from;
  for (const InputSpec& in : proc.inputs) {
    if (in.required || std::find(given.begin(), given.end(), in.symbol) == given.end()) continue;
    if (default_said_at(in, words, from)) return true;
  }
  // "that's not what the assignment wants", said after "the partial autocorrelation": a "not"
  // after "that", "it" or "is" looks back, and may deny a word of this capability's name said
  // just before.
  static constexpr std::string_view kBack[] = {"that", "thats", "it", "its", "this", "is", "was"};
  const bool looks_back = words[j] == "not" && j > 0 &&
                          std::find(std::begin(kBack), std::end(kBack), words[j - 1]) != std::end(kBack);
  if (looks_back) {
    for (std::size_t k = j >= 8 ? j - 8 : 0; k < j; ++k) {
      const std::string w = normalize_word(words[k]);
      if (!STOP_WORDS.contains(w) && facts.distinct_name.contains(w)) return false;
    }
  }
  // "MSE, not its square root", "Box-Pierce, not Ljung-Box": the denial says which sibling is
  // not meant, which leaves this one.
  for (std::size_t k = j + 1, taken = 0; k < words.size() && taken < 4; ++k) {
    if (words[k] == "but" || words[k] == "and") break;
    if (denial_filler(words[k])) continue;
    if (facts.sibling_words.contains(normalize_word(words[k]))) return true;
    ++taken;
  }
  for (std::size_t k = j + 1; k < words.size(); ++k) {
    if (denial_filler(words[k])) continue;
    const std::string w = normalize_word(words[k]);
    if (STOP_WORDS.contains(w)) continue;
    if (negation_at(words, k) || picks_values(w)) return false;
    // A choice's word is the choice reader's to follow ("shouldn't be any intercept").
    for (std::size_t c = 0; c < proc.inputs.size(); ++c) {
      if (proc.inputs[c].type == "choice" && choice_of(facts.inputs[c].choice.ways, w)) return false;
    }
    // "ARIMA(1,1,0) without drift" of the forecast "with zero drift": the denial says what the
    // capability's name says.
    if (name_denies(proc, w)) return true;
    // "Fit an exponential curve and tell me the growth rate; I don't need a forecast yet": another
    // of its results than the one asked is not wanted, which changes nothing computed.
    // Only a want denied: "don't use the trend" changes the method.
    const bool wanting = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                     words.begin() + static_cast<std::ptrdiff_t>(k), [](const std::string& v) {
                                       return v == "need" || v == "want" || v == "care" || v == "require";
                                     });
    if (target && wanting && denies_other_result(proc, facts, w, *target)) return true;
    return !facts.results.holds(w) && !facts.vocabulary.holds(w);
  }
  return false;
}

}  // namespace

bool name_denies(const Procedure& proc, std::string_view word) {
  const std::vector<Token> name = tokenize_question(proc.name);
  for (std::size_t k = 0; k + 1 < name.size(); ++k) {
    const std::string& w = name[k].lower;
    if ((w == "zero" || w == "no" || w == "without") && normalize_word(name[k + 1].lower) == word) return true;
  }
  return false;
}

bool names_a_setting(const Procedure& proc, const ProcedureFacts& facts, std::string_view word) {
  const std::string w(word);
  for (std::size_t k = 0; k < proc.inputs.size(); ++k) {
    const InputSpec& in = proc.inputs[k];
    if (facts.inputs[k].lower_symbol == w) return true;
    if (in.type != "choice") continue;
    if (std::find(in.choices.begin(), in.choices.end(), w) != in.choices.end()) return true;
    if (choice_of(facts.inputs[k].choice.ways, w)) return true;
  }
  return false;
}

bool negations_followed(const Procedure& proc, const ProcedureFacts& facts,
                        std::span<const std::string> words, std::optional<std::string_view> target,
                        std::span<const std::string> given) {
  std::vector<std::size_t> read;
  for (std::size_t k = 0; k < proc.inputs.size(); ++k) {
    if (proc.inputs[k].type != "choice") continue;
    const ChoiceByWords c = choice_by_words(facts.inputs[k].choice, words);
    if (c.contradictory) return false;
    read.insert(read.end(), c.negations.begin(), c.negations.end());
  }
  bool any = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!negation_at(words, i)) continue;
    // "stationary or not", "whether or not": the other half of a yes-or-no question negates
    // nothing.
    if (words[i] == "not" && i > 0 && words[i - 1] == "or") continue;
    // "no ordinary difference", "no MA terms": a count of none, or no coefficients, which the
    // number phase reads.
    if (counted_difference(proc, facts, words, i) || denied_terms(proc, facts, words, i)) {
      any = true;
      continue;
    }
    if (std::find(read.begin(), read.end(), i) == read.end() &&
        !denies_nothing_of(proc, facts, words, i, target, given)) {
      return false;
    }
    any = true;
  }
  return any;
}

void read_choices(ReaderState& s) {
  const std::vector<std::string>& words = s.question.words;
  for (const InputSpec* in : s.open_inputs(kChoiceTypes)) {
    const InputFacts& facts = s.facts_of(*in);
    const std::string* written = nullptr;
    std::size_t count = 0;
    for (std::size_t k = 0; k < in->choices.size(); ++k) {
      if (run_occurs(facts.choice_texts[k], words)) {
        ++count;
        if (written == nullptr) written = &in->choices[k];
      }
    }
    // "a KPSS test for trend stationarity", "DF test without a trend": the choice said in words.
    const ChoiceByWords by_words = choice_by_words(facts.choice, words);
    if (by_words.contradictory) {
      s.doubt(msg(Msg::DoubtChoiceWords, in->symbol));
    } else if (count > 1) {
      s.doubt(msg(Msg::DoubtSeveralChoices, in->symbol));
    } else if (count == 1) {
      // The choice's own text is read as the question writes it, unless its words say another
      // ("n = 20 values, with trend"): then the reader cannot tell which is meant.
      if (by_words.choice && in->choices[*by_words.choice] != *written) {
        s.doubt(msg(Msg::DoubtSeveralChoices, in->symbol));
      } else {
        s.assigned.insert_or_assign(in->symbol, ArgValue{ArgValue::Text{*written}});
      }
    } else if (by_words.choice) {
      s.assigned.insert_or_assign(in->symbol, ArgValue{ArgValue::Text{in->choices[*by_words.choice]}});
    }
  }
}

namespace {

// The order that the model written gives a coefficient list input: the AR order for the AR
// coefficients, the MA order for the MA ones.
std::optional<std::int64_t> written_order(const InputFacts& in, const ModelOrders& orders) {
  const std::vector<std::string>& words = in.meaning_words;
  const auto says = [&](std::string_view w) { return std::find(words.begin(), words.end(), w) != words.end(); };
  if (!says("coefficient")) return std::nullopt;
  if (says("ar")) return orders.ar;
  if (says("ma")) return orders.ma;
  return std::nullopt;
}

}  // namespace

// "psi weights of an ARMA(2,1) with phi1 = 0.5 and theta1 = 0.4", "an MA(2) with theta 0.6": a
// coefficient list of another length than the order of the model written is asked back.
void check_model_orders(ReaderState& s) {
  const std::optional<ModelOrders>& orders = s.question.model_orders;
  if (!orders) return;
  for (const EngineArg& arg : s.reading.inputs) {
    const auto* json = std::get_if<ArgValue::Json>(&arg.value.data);
    if (json == nullptr || !json->value.is_array()) continue;
    for (const InputSpec& in : s.procedure.inputs) {
      if (in.symbol != arg.name || in.type != "vector") continue;
      const std::optional<std::int64_t> order = written_order(s.facts_of(in), *orders);
      const std::size_t n = json->value.items().size();
      // "theta = [0]" of an ARMA(2,0): no terms, written as one zero.
      const bool none = n == 1 && json->value.items()[0].is_number() &&
                        json_number_double(json->value.items()[0].number_text()) == 0.0;
      if (order && static_cast<std::size_t>(*order) != n && !(*order == 0 && none)) {
        s.doubt(msg(Msg::DoubtModelOrder, in.symbol, std::to_string(n), std::to_string(*order)));
        return;
      }
    }
  }
}

// True when the question writes the default its meaning gives ("(default: the first value)").
bool says_default(const InputSpec& in, std::span<const std::string> words) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (default_said_at(in, words, k)) return true;
  }
  return false;
}

void close_inputs(ReaderState& s) {
  const WordSet& question = s.question.word_set;
  const float threshold = s.index.mention_weight;
  for (const InputSpec& in : s.procedure.inputs) {
    if (auto it = s.assigned.find(in.symbol); it != s.assigned.end()) {
      s.reading.inputs.push_back(EngineArg{in.symbol, std::move(it->second)});
      s.assigned.erase(it);
      continue;
    }
    if (in.required) {
      s.reading.needs.push_back(in.symbol);
      continue;
    }
    if (in.type == "choice") continue;
    // "starting from the first value" of the starting level whose default is the first value: the
    // question states the default.
    if (says_default(in, s.question.words)) continue;
    // An optional input that the question seems to talk about although no value was read. The
    // words it shares with an input read whose symbol differs from its own only in case ("d =
    // 2", "second order" of d beside the seasonal order D) speak of that one.
    const InputSpec* twin = nullptr;
    for (const InputSpec& other : s.procedure.inputs) {
      if (&other != &in && other.symbol != in.symbol && to_lower(other.symbol) == to_lower(in.symbol) &&
          (s.assigned.contains(other.symbol) ||
           std::any_of(s.reading.inputs.begin(), s.reading.inputs.end(),
                       [&](const EngineArg& a) { return a.name == other.symbol; }))) {
        twin = &other;
      }
    }
    for (const std::string& w : s.facts_of(in).meaning_words) {
      if (DATA_NOUNS.contains(w) || !question.contains(w)) continue;
      if (twin != nullptr && s.facts_of(*twin).words.contains(w)) continue;
      const auto weight = s.index.idf.find(w);
      if (weight == s.index.idf.end() || !(weight->second >= threshold)) continue;
      s.doubt(msg(Msg::DoubtOptionalMentioned, w, in.symbol));
      break;
    }
  }
  s.assigned.clear();
}

}  // namespace zu
