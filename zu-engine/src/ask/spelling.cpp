// Mending slips of typing against the reader index's vocabulary.
#include "ask/spelling.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/phrase.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "text/utf8.h"

namespace zu {

namespace {

std::u32string chars_of(std::string_view word) {
  std::u32string out;
  for (char32_t c : code_points(word)) out += c;
  return out;
}

// True when b is a one-letter insertion, deletion or substitution of a, or a with two
// neighbouring letters swapped. Equal words are not one slip apart.
// True when b is a with two neighbouring letters swapped.
bool swapped_pair(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

bool one_slip_apart(std::u32string_view a, std::u32string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() != b.size()) return a.substr(i + 1) == b.substr(i);
  if (i == a.size()) return false;
  return a.substr(i + 1) == b.substr(i + 1) || swapped_pair(a, b);
}

bool in_reader_lists(std::string_view w) {
  return STOP_WORDS.contains(w) || REQUEST_WORDS.contains(w) || VERIFY_WORDS.contains(w) ||
         CONNECTIVE_WORDS.contains(w) || PHRASE_FILLER_WORDS.contains(w) ||
         LINKING_WORDS.contains(w) || QUALIFIER_SKIP_WORDS.contains(w) || DATA_NOUNS.contains(w) ||
         NEGATION_WORDS.contains(w) || REMOVING_VERBS.contains(w) || TAKEN_AWAY_WORDS.contains(w);
}

bool plain_letters(std::string_view w) {
  return std::none_of(w.begin(), w.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '\'' || c == '_';
  });
}

// "three steps ahead", "two years ahead", "two lags": a number word before lags, or before steps,
// periods, days, weeks, months, quarters or years that are ahead, is that number; so is one after
// "next" or "at least", or before "times". Elsewhere ("two change points", "one step of the filter",
// "over four years", "in one hour") it stays a word.
std::optional<int> counted_steps(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::string_view kNumbers[] = {"one", "two",   "three", "four", "five",
                                                  "six", "seven", "eight", "nine", "ten",
                                                  "eleven", "twelve"};
  static constexpr std::string_view kUnits[] = {"step", "period", "lag",     "day",
                                                "week", "month",  "quarter", "year", "lagged"};
  if (tokens[i].kind != TokenKind::Word || i + 1 >= tokens.size() ||
      tokens[i + 1].kind != TokenKind::Word) {
    return std::nullopt;
  }
  // "zero lags", "zero lagged differences", "zero augmentation lags": no lags at all.
  if (tokens[i].lower == "zero") {
    const auto lags = [&](std::size_t k) {
      if (k >= tokens.size()) return false;
      const std::string w = normalize_word(tokens[k].lower);
      return w == "lag" || w == "lagged";
    };
    if (lags(i + 1) || (tokens[i + 1].lower == "augmentation" && lags(i + 2))) return 0;
    return std::nullopt;
  }
  const auto number = std::find(std::begin(kNumbers), std::end(kNumbers), tokens[i].lower);
  if (number == std::end(kNumbers)) return std::nullopt;
  const int value = static_cast<int>(number - std::begin(kNumbers)) + 1;
  // "the next three values", "difference it two times": a count of the values asked for, or of
  // times.
  if (i > 0 && tokens[i - 1].lower == "next" && value > 1) return value;
  // "Find the first four psi weights": after a request in the same sentence, "first" counts
  // values asked for ("The first three autocorrelations are ..." counts values given).
  if (i > 0 && tokens[i - 1].lower == "first" && value > 1) {
    for (std::size_t k = i - 1; k > 0; --k) {
      const Token& before = tokens[k - 1];
      if (before.kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(before.text)) break;
      if (opens_request(tokens, k - 1)) return value;
    }
  }
  if (tokens[i + 1].lower == "times") return value;
  // "at least three points on each side": a least size.
  if (i >= 2 && tokens[i - 1].lower == "least" && tokens[i - 2].lower == "at") return value;
  // "in three months", "in two weeks": a time from now.
  if (i > 0 && tokens[i - 1].lower == "in" && value > 1) {
    const std::string later = normalize_word(tokens[i + 1].lower);
    if ((time_unit(later) && !other_frequency(tokens, later)) || later == "period") return value;
  }
  // "two more periods": more of the units, ahead of the data ("just one more week" is no count).
  if (tokens[i + 1].lower == "more" && i + 2 < tokens.size() && value > 1) {
    const std::string more = normalize_word(tokens[i + 2].lower);
    if (std::find(std::begin(kUnits), std::end(kUnits), more) != std::end(kUnits) &&
        !(time_unit(more) && other_frequency(tokens, more))) {
      return value;
    }
  }
  const std::string unit = normalize_word(tokens[i + 1].lower);
  if (std::find(std::begin(kUnits), std::end(kUnits), unit) == std::end(kUnits)) return std::nullopt;
  if (time_unit(unit) && other_frequency(tokens, unit)) return std::nullopt;
  // Steps, periods and times count only ahead: "one step of the filter" or "over four years"
  // is no horizon.
  static constexpr std::string_view kAhead[] = {"ahead", "out", "forward", "later", "into"};
  if (unit != "lag" && unit != "lagged" && (i + 2 >= tokens.size() ||
                        std::find(std::begin(kAhead), std::end(kAhead), tokens[i + 2].lower) ==
                            std::end(kAhead))) {
    return std::nullopt;
  }
  return value;
}

// The text with its superscript and subscript digits written as plain ones: "σ²" is sigma2.
std::string plain_digits(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = utf8_decode(text, i);
    char32_t digit = 0;
    if (c.cp == U'\u00B2') digit = U'2';
    else if (c.cp == U'\u00B3') digit = U'3';
    else if (c.cp == U'\u00B9') digit = U'1';
    else if (c.cp == U'\u2070') digit = U'0';
    else if (c.cp >= U'\u2074' && c.cp <= U'\u2079') digit = U'4' + (c.cp - U'\u2074');
    else if (c.cp >= U'\u2080' && c.cp <= U'\u2089') digit = U'0' + (c.cp - U'\u2080');
    if (digit != 0) {
      out += static_cast<char>(digit);
    } else {
      out.append(text.substr(i, c.valid ? c.len : 1));
    }
    i += c.valid ? c.len : 1;
  }
  return out;
}

// A word that begins with a Greek letter, the letter spelt out: "φ1" reads "phi1", "γ" "gamma",
// so that it meets the inputs named phi1 and gamma.
std::optional<std::string> greek_spelt_out(std::string_view word) {
  static constexpr std::pair<char32_t, std::string_view> kLetters[] = {
      {U'\u03B1', "alpha"}, {U'\u03B2', "beta"},    {U'\u03B3', "gamma"}, {U'\u03B4', "delta"},
      {U'\u03B5', "epsilon"}, {U'\u03B7', "eta"},   {U'\u03B8', "theta"}, {U'\u03BB', "lambda"},
      {U'\u03BC', "mu"},    {U'\u00B5', "mu"},      {U'\u03C0', "pi"},    {U'\u03C1', "rho"},
      {U'\u03C3', "sigma"}, {U'\u03C4', "tau"},     {U'\u03C6', "phi"},   {U'\u03D5', "phi"},
      {U'\u03C8', "psi"},   {U'\u03C9', "omega"}};
  if (word.empty()) return std::nullopt;
  const Utf8Char first = utf8_decode(word, 0);
  if (!first.valid) return std::nullopt;
  for (const auto& [letter, name] : kLetters) {
    if (first.cp == letter) return std::string(name) + plain_digits(word.substr(first.len));
  }
  return std::nullopt;
}

// "1..5", which reads as the numbers 1 and .5 with a full stop between: the whole numbers from
// 1 to 5, written "1 to 5".
void join_dotted_ranges(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    Token& from = tokens[i];
    Token& to = tokens[i + 2];
    if (from.kind != TokenKind::Number || tokens[i + 1].text != "." || tokens[i + 1].spaced ||
        to.kind != TokenKind::Number || to.spaced || !to.text.starts_with(".") ||
        from.text.find_first_not_of("-0123456789") != std::string::npos ||
        to.text.find_first_not_of("0123456789", 1) != std::string::npos || to.text.size() < 2) {
      continue;
    }
    tokens[i + 1].kind = TokenKind::Word;
    tokens[i + 1].lower = tokens[i + 1].text = "to";
    tokens[i + 1].spaced = true;
    to.text = to.lower = to.text.substr(1);
    to.value = static_cast<double>(std::stoll(to.text));
    to.spaced = true;
  }
}

// "lags 1 to 6", "lags 1 through 5", "k = 1 to 5": the lags counted up to 6; the range's start is
// no value of its own. "the lag between -2 and 2", "lags -3 to 3": the lags from -2 to 2, counted
// up to 2 either way.
void drop_lag_range_starts(std::vector<Token>& tokens) {
  for (std::size_t i = 1; i + 2 < tokens.size(); ++i) {
    const std::string lag = normalize_word(tokens[i - 1].lower);
    const bool between = (lag == "between" || lag == "from") && i >= 2 &&
                         normalize_word(tokens[i - 2].lower) == "lag";
    // "k = 1 to 5", "k=1..5": a symbol given the range in words (not "x_t = 1 - 0.5 x_{t-1}",
    // nor the index of a sum, "sum_{k=1..5}").
    const bool assigned = tokens[i - 1].text == "=" && i >= 2 && tokens[i - 2].kind == TokenKind::Word &&
                          (i < 3 || tokens[i - 3].text != "{") &&
                          (tokens[i + 1].lower == "to" || tokens[i + 1].lower == "through");
    // "from lag 1 to lag 4", "lag 1 up to lag 6", "lags 1 through lag 5": the lags counted up to
    // the last, "lags 4".
    if (lag == "lag" && tokens[i - 1].kind == TokenKind::Word && tokens[i].kind == TokenKind::Number &&
        tokens[i].value == 1.0) {
      std::size_t end = i + 1;
      if (tokens[end].lower == "up" && end + 1 < tokens.size() && tokens[end + 1].lower == "to") ++end;
      const std::string& link = tokens[end].lower;
      const bool linked = link == "to" || link == "through" || link == "thru" || link == "until";
      if (linked && end + 1 < tokens.size() && normalize_word(tokens[end + 1].lower) == "lag") ++end;
      if (linked && end > i + 1 && end + 1 < tokens.size() && tokens[end + 1].kind == TokenKind::Number) {
        tokens[i - 1].text = tokens[i - 1].lower = "lags";
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                     tokens.begin() + static_cast<std::ptrdiff_t>(end + 1));
        tokens[i].spaced = true;
        continue;
      }
    }
    if ((tokens[i - 1].kind != TokenKind::Word && !assigned) || (lag != "lag" && !between && !assigned) ||
        tokens[i].kind != TokenKind::Number || tokens[i + 2].kind != TokenKind::Number) {
      continue;
    }
    const std::string& joint = tokens[i + 1].lower;
    const bool counted = !between && tokens[i].value == 1.0 &&
                         (joint == "to" || joint == "-" || joint == "through" || joint == "thru");
    const bool symmetric = !assigned && tokens[i].value < 0.0 && tokens[i].value == -tokens[i + 2].value &&
                           (between ? joint == "and" || joint == "to" : joint == "to");
    if (!counted && !symmetric) continue;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                 tokens.begin() + static_cast<std::ptrdiff_t>(i + 2));
    tokens[i].spaced = true;
  }
}

// Shorthand of forecasting notes, written out.
const std::string_view* written_out(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kShorthand[] = {
      {"avg", "average"},        {"coeff", "coefficient"},  {"coeffs", "coefficients"},
      {"const", "constant"},     {"stat", "statistic"},     {"est", "estimate"},
      {"meas", "measurement"},   {"wts", "weights"},
      {"coef", "coefficient"},   {"coefs", "coefficients"}, {"diff", "difference"},
      {"diffs", "differences"},  {"fcast", "forecast"},     {"fcst", "forecast"},
      {"fcsts", "forecasts"},    {"interp", "interpolation"}, {"lin", "linear"},
      {"mult", "multiplicative"}, {"pred", "prediction"},   {"preds", "predictions"},
      {"resid", "residual"},     {"resids", "residuals"},   {"var", "variance"},
      {"adj", "adjusted"},       {"seas", "seasonal"},      {"exp", "exponential"},
      {"idx", "indices"},        {"thru", "through"},        {"autocov", "autocovariance"}, {"autocorr", "autocorrelation"},
      {"obs", "observation"},    {"pos", "position"},       {"vel", "velocity"},
      {"init", "initial"},       {"quad", "quadratic"},     {"err", "error"},
      {"pt", "point"},           {"pts", "points"},         {"expo", "exponential"},
      {"det", "deterministic"},  {"seg", "segment"},         {"abs", "absolute"},        {"lft", "left"},
      // Misspellings common enough to be written as words of their own.
      {"indeces", "indices"},    {"indecies", "indices"}};
  for (const auto& [short_form, full] : kShorthand) {
    if (word == short_form) return &full;
  }
  return nullptr;
}

// The names' spelling of an American one ("centered" for the centred moving average). Read as
// the names write it even where some text has the American word.
const std::string_view* names_spelling(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
      {"centered", "centred"}, {"center", "centre"}};
  for (const auto& [american, names] : kSpellings) {
    if (word == american) return &names;
  }
  return nullptr;
}

// The vocabulary's words one slip of typing away from `typed`, and the one of them that puts a
// dropped letter back.
void find_slips(std::span<const std::string> vocabulary, const std::u32string& typed,
                std::vector<const std::string*>& slips, const std::string*& dropped) {
  for (const std::string& v : vocabulary) {
    const std::size_t vn = utf8_count(v);
    if (vn + 1 < typed.size() || vn > typed.size() + 1) continue;
    const std::u32string candidate = chars_of(v);
    // A first letter is seldom the one left out ("eight" is no "weight"); a "d" or "s" after the
    // whole word makes another form of it ("place", "placed"), not a slip ("bartlet", "bartlett").
    // ("proces" of "process" is a letter short, not "process" an inflection of it.)
    const bool doubled_s = !typed.empty() && typed.back() == U's' && candidate.ends_with(U"ss");
    const bool inflected =
        candidate.starts_with(typed) && (candidate.back() == U'd' || candidate.back() == U's') && !doubled_s;
    const bool letter_dropped = vn == typed.size() + 1 && candidate.front() == typed.front() &&
                                !inflected && one_slip_apart(typed, candidate);
    bool slip = false;
    if (typed.size() >= kFreeSlipMinChars) {
      slip = one_slip_apart(typed, candidate) && (vn != typed.size() + 1 || letter_dropped);
    } else if (typed.size() >= kMendedWordMinChars) {
      slip = letter_dropped || swapped_pair(typed, candidate);
    } else {
      slip = letter_dropped || swapped_pair(typed, candidate);
    }
    if (!slip) continue;
    slips.push_back(&v);
    if (letter_dropped) dropped = &v;
  }
}

// The word the index knows that `word` was meant to be, or none: shorthand written out, or the
// one index word a slip away (see below when there are several).
std::optional<std::string> mended_word(const ReaderIndex& index, std::string_view word) {
  const std::span<const std::string> vocabulary = index.vocabulary;
  const auto known = [&](std::string_view w) {
    return std::binary_search(vocabulary.begin(), vocabulary.end(), w);
  };
  if (word.empty() || !plain_letters(word)) return std::nullopt;
  if (const std::string_view* spelt = names_spelling(word)) return std::string(*spelt);
  if (const std::string_view* full = written_out(word); full != nullptr && !known(word)) {
    return std::string(*full);
  }
  const std::size_t chars = utf8_count(word);
  if (chars < kSwappedWordMinChars) return std::nullopt;
  const std::string n = normalize_word(word);
  if (known(word) || known(n) || in_reader_lists(word) || in_reader_lists(n) ||
      index.input_symbols.contains(std::string(word))) {
    return std::nullopt;
  }
  // The slip is looked for in the word's normal form, then as typed ("tets", whose normal form
  // "tet" has lost the letters that show the slip).
  std::vector<const std::string*> slips;
  const std::string* dropped = nullptr;
  find_slips(vocabulary, chars_of(n), slips, dropped);
  if (slips.empty() && n != word) find_slips(vocabulary, chars_of(word), slips, dropped);
  // A short word with a letter left out ("trnd", "eror") is mended only into a word that names a
  // capability or a quantity: too many short words are a letter short of some word of a text.
  if (chars < kMendedWordMinChars) {
    std::erase_if(slips, [&](const std::string* v) {
      return utf8_count(*v) > chars && !index.naming_words.contains(*v);
    });
    if (dropped != nullptr && !index.naming_words.contains(*dropped)) dropped = nullptr;
  }
  if (slips.size() == 1) return *slips.front();
  if (slips.empty()) return std::nullopt;
  // Several words a slip away: forms of one word ("seasonaly": seasonal, seasonally) give the
  // one with the letter put back; otherwise the one word that names a capability or a quantity
  // ("trned": trend, not the "turned" of a template).
  const std::string stem = word_stem(*slips.front());
  if (std::all_of(slips.begin(), slips.end(), [&](const std::string* v) { return word_stem(*v) == stem; })) {
    return dropped != nullptr ? *dropped : *slips.front();
  }
  const std::string* naming = nullptr;
  for (const std::string* v : slips) {
    if (!index.naming_words.contains(*v)) continue;
    if (naming != nullptr) return std::nullopt;
    naming = v;
  }
  if (naming != nullptr) return *naming;
  return std::nullopt;
}

}  // namespace

namespace {

// A sample autocorrelation or autocovariance at lag k written as its symbol: the words it stands
// for and the lag.
struct LagSymbol {
  std::string_view word;
  int lag = 0;
};

// True when the word is the letters of `letters` with an index ("r_1", "r4").
bool indexed_like(const Token& t, char letter) {
  const std::string& w = t.lower;
  if (t.kind != TokenKind::Word || w.size() < 2 || w[0] != letter) return false;
  const std::size_t k = w[1] == '_' ? 2 : 1;
  return k < w.size() && w.find_first_not_of("0123456789", k) == std::string::npos;
}

// "r1 of 7, 9, 8, ...", "the Bartlett SE of r_2", "ACF r_3: 4, 7, 5, ...", "ACVF c_1, x = ...": the
// sample autocorrelation (r) or autocovariance (c, with "_") at lag k written as its symbol, read
// as the words it stands for. Not when a value follows ("r1 = 0.6", "r1 is 0.6"): then it names a
// value given; nor in a range of such symbols ("r_1..r_4"), which counts them.
std::optional<LagSymbol> lag_symbol(std::span<const Token> tokens, std::size_t i) {
  const std::string& w = tokens[i].lower;
  if (tokens[i].kind != TokenKind::Word || w.size() < 2 || w.size() > 4) return std::nullopt;
  std::string_view word;
  if (w[0] == 'r') word = "autocorrelation";
  if (w[0] == 'c' && w[1] == '_') word = "autocovariance";
  if (word.empty()) return std::nullopt;
  const std::size_t k = w[1] == '_' ? 2 : 1;
  if (k >= w.size() || w.find_first_not_of("0123456789", k) != std::string::npos) return std::nullopt;
  const int lag = std::stoi(w.substr(k));
  if (lag < 1) return std::nullopt;
  const auto range_link = [&](std::size_t a) {
    return a < tokens.size() && (tokens[a].text == "." || tokens[a].lower == "to" || tokens[a].lower == "through" ||
                                 tokens[a].lower == "-");
  };
  for (std::size_t a = i + 1; a < tokens.size() && a <= i + 3 && range_link(a); ++a) {
    if (a + 1 < tokens.size() && indexed_like(tokens[a + 1], w[0])) return std::nullopt;
  }
  for (std::size_t a = i; a > 0 && a + 3 >= i && range_link(a - 1); --a) {
    if (a >= 2 && indexed_like(tokens[a - 2], w[0])) return std::nullopt;
  }
  if (i + 1 < tokens.size()) {
    const Token& next = tokens[i + 1];
    static constexpr std::string_view kGiven[] = {"=", ":", "is", "was", "are", "of", "("};
    if (next.kind == TokenKind::Number ||
        std::find(std::begin(kGiven), std::end(kGiven), next.lower) != std::end(kGiven)) {
      // "r1 of 7, 9, 8", "r_3: 4, 7, 5": of a series, or before one, it is asked for; of
      // anything else given.
      if ((next.lower != "of" && next.lower != ":") || i + 2 >= tokens.size() || !starts_series(tokens, i + 2)) {
        return std::nullopt;
      }
    }
  }
  return LagSymbol{word, lag};
}

}  // namespace

constexpr std::string_view kNumbers[] = {"one", "two",   "three", "four", "five",  "six",
                                         "seven", "eight", "nine", "ten", "eleven", "twelve"};

// The value of a number word from one to twelve, or none.
std::optional<int> number_word(std::string_view w) {
  const auto at = std::find(std::begin(kNumbers), std::end(kNumbers), w);
  if (at == std::end(kNumbers)) return std::nullopt;
  return static_cast<int>(at - std::begin(kNumbers)) + 1;
}

// True when the token is a count, in figures or as a number word.
bool count_token(const Token& t) {
  if (t.kind == TokenKind::Number) return t.value >= 1.0 && std::trunc(t.value) == t.value;
  return t.kind == TokenKind::Word && number_word(t.lower);
}

// "with the seasonal effect taken out", "seasonality removed", "the seasonal component stripped
// out": the series seasonally adjusted, and written so; not the seasonal effects themselves.
void mend_seasonality_removed(std::vector<Token>& tokens) {
  static constexpr std::string_view kParts[] = {"effect", "effects", "component", "components", "pattern",
                                                "patterns", "factor", "factors", "variation", "swings", "part"};
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower != "seasonal" && tokens[i].lower != "seasonality") continue;
    std::size_t k = i + 1;
    if (tokens[i].lower == "seasonal") {
      if (std::find(std::begin(kParts), std::end(kParts), tokens[k].lower) == std::end(kParts)) continue;
      ++k;
    }
    if (k >= tokens.size()) continue;
    const std::string& w = tokens[k].lower;
    std::size_t end = k + 1;
    const bool away = end < tokens.size() && (tokens[end].lower == "out" || tokens[end].lower == "away" ||
                                              tokens[end].lower == "off");
    if ((w == "taken" || w == "stripped" || w == "filtered") && away) {
      ++end;
    } else if (w != "removed" && w != "stripped" && w != "eliminated") {
      continue;
    }
    tokens[i].lower = tokens[i].text = "seasonally";
    tokens[i + 1] = tokens[end - 1];
    tokens[i + 1].lower = tokens[i + 1].text = "adjusted";
    tokens[i + 1].kind = TokenKind::Word;
    tokens[i + 1].spaced = true;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 2, tokens.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

namespace {

// The `count` tokens from i written as the one word `word`.
void write_as_one_word(std::vector<Token>& tokens, std::size_t i, std::size_t count, std::string_view word) {
  tokens[i].lower = tokens[i].text = std::string(word);
  tokens[i].kind = TokenKind::Word;
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
               tokens.begin() + static_cast<std::ptrdiff_t>(i + count));
}

// "equal weights", "equally weighted", "equal-weighted": the plain kind of an average, written as
// "simple".
void mend_equal_weights(std::vector<Token>& tokens) {
  const auto weight = [](const std::string& w) {
    return w == "weight" || w == "weights" || w == "weighted" || w == "weighting";
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::size_t words = 0;
    if (tokens[i].lower == "equal-weighted" || tokens[i].lower == "equally-weighted" || tokens[i].lower == "equal-weight" ||
        tokens[i].lower == "equal-weights") {
      words = 1;
    } else if (i + 1 < tokens.size() && (tokens[i].lower == "equal" || tokens[i].lower == "equally") &&
               weight(tokens[i + 1].lower)) {
      words = 2;
    }
    if (words > 0) write_as_one_word(tokens, i, words, "simple");
  }
}

// The sign "-" glued between a count and its period ("10-day"), made from the token it stands
// before.
Token glued_dash(const Token& like) {
  Token sign = like;
  sign.kind = TokenKind::Symbol;
  sign.lower = sign.text = "-";
  sign.spaced = false;
  return sign;
}

// Other names of what a capability computes or takes, written as its own: "mean absolute
// deviation" and "MAD" of forecasts are the mean absolute error, "impulse response (weights)" the
// psi weights, what "actually happened" the actuals.
void mend_other_names(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // "what actually happened was 118, 131, ...": the actual values.
    if (i + 1 < tokens.size() && (tokens[i].lower == "actually" || tokens[i].lower == "really") &&
        (tokens[i + 1].lower == "happened" || tokens[i + 1].lower == "occurred" || tokens[i + 1].lower == "came")) {
      write_as_one_word(tokens, i, 2, "actuals");
      continue;
    }
    if (i + 2 < tokens.size() && tokens[i].lower == "mean" && tokens[i + 1].lower == "absolute" &&
        tokens[i + 2].lower == "deviation") {
      tokens[i + 2].lower = tokens[i + 2].text = "error";
    } else if (tokens[i].kind == TokenKind::Word && tokens[i].lower == "mad") {
      tokens[i].lower = tokens[i].text = "mae";
    } else if (i + 1 < tokens.size() && tokens[i].lower == "impulse" &&
               (tokens[i + 1].lower == "response" || tokens[i + 1].lower == "responses")) {
      const bool weights = i + 2 < tokens.size() && (tokens[i + 2].lower == "weights" || tokens[i + 2].lower == "weight");
      tokens[i].lower = tokens[i].text = "psi";
      if (weights) {
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      } else {
        tokens[i + 1].lower = tokens[i + 1].text = "weights";
      }
    }
  }
}

// "10 day ema", "3 month moving average": a count of periods before a moving average's name is its
// window, as "10-day" is.
void mend_window_counts(std::vector<Token>& tokens) {
  static constexpr std::string_view kAverages[] = {"ema", "sma", "wma", "lwma", "cma", "ma", "moving"};
  for (std::size_t i = 0; i + 2 < tokens.size() && tokens.size() + 1 <= kQuestionTokenLimit; ++i) {
    const std::string& period = tokens[i + 1].lower;
    if (tokens[i].kind != TokenKind::Number || !tokens[i + 1].spaced ||
        (!period_word(period) && period != "point" && period != "term") ||
        std::find(std::begin(kAverages), std::end(kAverages), tokens[i + 2].lower) == std::end(kAverages)) {
      continue;
    }
    tokens[i + 1].spaced = false;
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, glued_dash(tokens[i + 1]));
    i += 2;
  }
}

// "the coefficient of determination", "R²", "R^2": other names of the R-squared, written as that
// name ("the coefficient of determination R²" once).
void mend_determination(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::size_t words = 0;
    if (i + 2 < tokens.size() && tokens[i].lower == "coefficient" && tokens[i + 1].lower == "of" &&
        tokens[i + 2].lower == "determination") {
      words = 3;
    } else if (tokens[i].kind == TokenKind::Word && tokens[i].lower == "r\u00b2") {
      words = 1;
    } else if (i + 2 < tokens.size() && tokens[i].text == "R" && tokens[i + 1].text == "^" && tokens[i + 2].text == "2") {
      words = 3;
    }
    if (words == 0) continue;
    write_as_one_word(tokens, i, words, "r-squared");
    if (i > 0 && tokens[i - 1].lower == "r-squared") {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
    }
  }
}

}  // namespace

// "5 days from now", "2 terms from now", "three periods after the end of the series", "two years
// beyond the last year", "two periods beyond the series", "two months after the last one", "4 terms out", "3 days later": a count
// of periods after the data is a count ahead, and is written so.
void mend_horizon_phrases(std::vector<Token>& tokens) {
  // "the one-step-ahead forecast": the count written as a word is read as "1-step-ahead" is
  // ("one-step errors" and a "two-step method" count no steps ahead).
  for (std::size_t i = 0; i < tokens.size() && tokens.size() + 2 <= kQuestionTokenLimit; ++i) {
    const std::size_t dash = tokens[i].lower.find('-');
    if (tokens[i].kind != TokenKind::Word || dash == std::string::npos) continue;
    Token count = tokens[i];
    count.lower = count.text = tokens[i].lower.substr(0, dash);
    const std::string rest = tokens[i].lower.substr(dash + 1);
    const std::string unit = normalize_word(rest.substr(0, rest.find('-')));
    const std::optional<int> value = number_word(count.lower);
    if (!value || (unit != "step" && unit != "period") || !rest.ends_with("-ahead")) continue;
    count.kind = TokenKind::Number;
    count.value = *value;
    count.lower = count.text = std::to_string(*value);
    Token sign = tokens[i];
    sign.kind = TokenKind::Symbol;
    sign.lower = sign.text = "-";
    sign.spaced = false;
    tokens[i].lower = tokens[i].text = rest;
    tokens[i].spaced = false;
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), {count, sign});
    i += 2;
  }
  // "carried forward three months", "project ahead 2 quarters": the same count, the word of
  // time to come written first.
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    const std::string& w = tokens[i].lower;
    if ((w != "forward" && w != "ahead") || !count_token(tokens[i + 1]) || tokens[i + 2].kind != TokenKind::Word) continue;
    const std::string unit = normalize_word(tokens[i + 2].lower);
    if (!time_unit(unit) && unit != "period" && unit != "step") continue;
    if (i + 3 < tokens.size() && tokens[i + 3].lower == "ahead") continue;
    Token ahead = tokens[i];
    ahead.lower = ahead.text = "ahead";
    ahead.spaced = true;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 2, ahead);
    i += 2;
  }
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    if (!count_token(tokens[i - 2]) || tokens[i - 1].kind != TokenKind::Word) continue;
    const std::string unit = normalize_word(tokens[i - 1].lower);
    const std::string& w = tokens[i].lower;
    // "three sessions from now", "3 readings out": a count of any things from now, or out or
    // ahead (not "out of"), counts what comes.
    const bool now_after = ((w == "from" && i + 1 < tokens.size() && tokens[i + 1].lower == "now") ||
                            ((w == "out" || w == "ahead") && (i + 1 >= tokens.size() || tokens[i + 1].lower != "of"))) &&
                           !STOP_WORDS.contains(unit);
    const bool own_unit = time_unit(unit) || unit == "period" || unit == "step" || unit == "term" || unit == "season";
    if (!own_unit && !now_after) continue;
    // (Things of the user's own counted so are steps: "3 readings out" is "3 steps ahead".)
    if (!own_unit) tokens[i - 1].lower = tokens[i - 1].text = "steps";
    // "4 terms out", "3 days forward", "two weeks later"; "three periods on?" where "on" ends
    // the clause ("two periods on the chart" says where).
    const bool on_ends = w == "on" && own_unit &&
                         (i + 1 >= tokens.size() || CLAUSE_END_MARKS.contains(tokens[i + 1].text));
    if (w == "out" || w == "forward" || w == "later" || w == "hence" || on_ends) {
      tokens[i].lower = tokens[i].text = "ahead";
      continue;
    }
    const bool from_now = w == "from" && i + 1 < tokens.size() && tokens[i + 1].lower == "now";
    const bool after_last = (w == "after" || w == "beyond" || w == "past") && i + 2 < tokens.size() &&
                            (tokens[i + 1].lower == "the" || tokens[i + 1].lower == "this" || tokens[i + 1].lower == "that") &&
                            (tokens[i + 2].lower == "last" || tokens[i + 2].lower == "latest" ||
                             tokens[i + 2].lower == "end" || tokens[i + 2].lower == "final" ||
                             // "two periods after this (that) observation"
                             ((tokens[i + 1].lower == "this" || tokens[i + 1].lower == "that") &&
                              DATA_NOUNS.contains(normalize_word(tokens[i + 2].lower))) ||
                             // "two periods after the observation": one value, in the singular
                             (tokens[i + 2].lower == "observation" || tokens[i + 2].lower == "reading" ||
                              tokens[i + 2].lower == "measurement" || tokens[i + 2].lower == "update") ||
                             // "two periods beyond the series 52, 55, ...", "past the data"
                             (w != "after" && (DATA_NOUNS.contains(tokens[i + 2].lower) ||
                                               DATA_NOUNS.contains(normalize_word(tokens[i + 2].lower)))));
    if (!from_now && !after_last) continue;
    tokens[i].lower = tokens[i].text = "ahead";
    // The words that say where the count starts go with it: "now", "the end of", "the last
    // one".
    std::size_t end = i + 2;
    if (after_last) {
      end = i + 3;
      if (end < tokens.size() && (tokens[end].lower == "of" || tokens[end].lower == "one")) ++end;
      // "six months after the latest figure": the thing the count starts from.
      if (end < tokens.size() && tokens[end - 1].lower == "latest" && DATA_NOUNS.contains(normalize_word(tokens[end].lower))) ++end;
    }
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

namespace {

// True when some capability's name spells out `short_name` for the two words a count of names
// counts ("CP" of "change point").
bool abbreviates(const ReaderIndex& index, std::string_view short_name, const NameCount& c) {
  // "CPs": the short name's plural.
  const std::string_view single =
      short_name.size() > 2 && short_name.back() == 's' ? short_name.substr(0, short_name.size() - 1) : short_name;
  for (const ProcedureFacts& f : index.procedures) {
    for (const auto& [abbreviation, words] : f.abbreviations) {
      if ((abbreviation == short_name || abbreviation == single) && words.size() == 2 && words[0].stem == c.first &&
          words[1].stem == c.second) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

namespace {

// "the two change points (3 segments)": a count in figures of segments one more than the change
// points counted before it says that count again, and is written in words as the points' count is.
void spell_segment_counts(std::vector<Token>& tokens) {
  std::optional<int> points;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::optional<int> n = tokens[i].kind == TokenKind::Number && tokens[i].value >= 1 && tokens[i].value <= 11 &&
                                         std::trunc(tokens[i].value) == tokens[i].value
                                     ? std::optional<int>(static_cast<int>(tokens[i].value))
                                     : number_word(tokens[i].lower);
    if (!n) continue;
    const std::string w = normalize_word(tokens[i + 1].lower);
    const std::string next = i + 2 < tokens.size() ? normalize_word(tokens[i + 2].lower) : std::string();
    if (w == "changepoint" || w == "breakpoint" || w == "cp" || ((w == "change" || w == "break") && next == "point")) {
      points = *n;
      continue;
    }
    const bool segments = w == "segment" || w == "piece" || w == "regime";
    if (points && segments && tokens[i].kind == TokenKind::Number && *n == *points + 1) {
      tokens[i].kind = TokenKind::Word;
      tokens[i].lower = tokens[i].text = std::string(kNumbers[*n - 1]);
      tokens[i].value = std::numeric_limits<double>::quiet_NaN();
    }
  }
}

}  // namespace

// "2 change points", "1 Kalman filter step", "2 CPs": a count in figures right before the words
// that a capability's name counts in words (or the short name it spells out for them) is that
// name's count, not a stated value.
void spell_name_counts(const ReaderIndex& index, std::vector<Token>& tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind != TokenKind::Number || t.text.find_first_not_of("0123456789") != std::string::npos ||
        tokens[i + 1].kind != TokenKind::Word) {
      continue;
    }
    const bool two_words = i + 2 < tokens.size() && tokens[i + 2].kind == TokenKind::Word;
    const std::string first = word_stem(normalize_word(without_apostrophes(tokens[i + 1].lower)));
    const std::string second =
        two_words ? word_stem(normalize_word(without_apostrophes(tokens[i + 2].lower))) : std::string();
    // "2 CPs": the short name a name spells out for the counted words ("CP" of "change point").
    const std::string short_name = normalize_word(without_apostrophes(tokens[i + 1].lower));
    for (const NameCount& c : index.name_counts) {
      if (t.value != c.count) continue;
      if ((first != c.first || second != c.second) && !abbreviates(index, short_name, c)) continue;
      t.kind = TokenKind::Word;
      t.lower = t.text = c.word;
      t.value = std::numeric_limits<double>::quiet_NaN();
      break;
    }
  }
  spell_segment_counts(tokens);
}

namespace {

// "ar1", "MA2": a model's order glued to its short name, written as "AR(1)" is. Not a symbol
// given a value ("ar1 = 0.5", "ma1: 0.3", "ar1 0.5"), which names a coefficient.
bool glued_model_order(std::span<const Token> tokens, std::size_t i) {
  const std::string& w = tokens[i].lower;
  if (tokens[i].kind != TokenKind::Word || w.size() != 3 || (!w.starts_with("ar") && !w.starts_with("ma")) ||
      w[2] < '1' || w[2] > '9') {
    return false;
  }
  if (i + 1 < tokens.size()) {
    const Token& next = tokens[i + 1];
    if (next.kind == TokenKind::Number || next.text == "=" || next.text == ":" || next.text == "(") return false;
  }
  return true;
}

void split_glued_model_orders(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!glued_model_order(tokens, i) || tokens.size() + 3 > kQuestionTokenLimit) continue;
    Token word = tokens[i];
    Token open = word;
    open.kind = TokenKind::Symbol;
    open.lower = open.text = "(";
    open.spaced = false;
    Token number = open;
    number.kind = TokenKind::Number;
    number.value = word.lower[2] - '0';
    number.lower = number.text = std::string(1, word.lower[2]);
    Token close = open;
    close.lower = close.text = ")";
    word.text.pop_back();
    word.lower.pop_back();
    tokens[i] = std::move(word);
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  {std::move(open), std::move(number), std::move(close)});
    i += 3;
  }
}

}  // namespace

namespace {

// "φ̂1": a combining hat between a symbol and the index glued after it marks an estimate; the
// index stays the symbol's ("phi1"), no number of its own.
void join_hatted_indices(std::vector<Token>& tokens) {
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    Token& number = tokens[i + 1];
    if (tokens[i].text != "\u0302" || tokens[i].spaced || tokens[i - 1].kind != TokenKind::Word ||
        number.kind != TokenKind::Number || number.spaced || number.text.find_first_not_of("0123456789") != std::string::npos ||
        number.text.size() > 2) {
      continue;
    }
    tokens[i - 1].text += number.text;
    tokens[i - 1].lower += number.text;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
}

}  // namespace

// "1.2m 1.5m 1.9m 2.4m", "40k, 44k, 47k": numbers that each carry the same scale glued after
// them are the numbers of one series in that scale; the scale is no word of its own.
void drop_shared_scales(std::vector<Token>& tokens) {
  static constexpr std::string_view kScales[] = {"k", "m", "mn", "bn"};
  const auto scaled = [&](std::size_t i) {
    return i + 1 < tokens.size() && tokens[i].kind == TokenKind::Number && tokens[i + 1].kind == TokenKind::Word &&
           !tokens[i + 1].spaced &&
           std::find(std::begin(kScales), std::end(kScales), tokens[i + 1].lower) != std::end(kScales);
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!scaled(i)) continue;
    std::vector<std::size_t> run = {i};
    std::size_t k = i + 2;
    while (true) {
      std::size_t q = k;
      if (q < tokens.size() && tokens[q].text == ",") ++q;
      if (q < tokens.size() && tokens[q].lower == "and") ++q;
      if (!scaled(q) || tokens[q + 1].lower != tokens[i + 1].lower) break;
      run.push_back(q);
      k = q + 2;
    }
    if (run.size() < 3) continue;
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(*it + 1));
    }
    i = run.back() - (run.size() - 1);
  }
}

// "changepoints" is "change points"; "five-month", "four-quarter" before a moving average are
// "5-month", "4-quarter", as the figures would be written.
void split_joined_counts(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size() && tokens.size() + 2 <= kQuestionTokenLimit; ++i) {
    Token& t = tokens[i];
    if (t.kind != TokenKind::Word) continue;
    if (t.lower == "changepoint" || t.lower == "changepoints" || t.lower == "breakpoint" || t.lower == "breakpoints") {
      const std::size_t cut = t.lower.starts_with("change") ? 6 : 5;
      // (Written as its lower case: the text may hold letters whose lower case is shorter.)
      Token point = t;
      point.lower = point.text = t.lower.substr(cut);
      point.spaced = true;
      t.lower.resize(cut);
      t.text = t.lower;
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(point));
      ++i;
      continue;
    }
    const std::size_t dash = t.lower.find('-');
    if (dash == std::string::npos || t.lower.find('-', dash + 1) != std::string::npos) continue;
    const std::optional<int> n = number_word(std::string_view(t.lower).substr(0, dash));
    const std::string period = normalize_word(t.lower.substr(dash + 1));
    if (!n || *n < 2 ||
        (!period_word(period) && period != "point" && period != "term" && period != "lag" && period != "season")) {
      continue;
    }
    // (Only the window of an average: "a four-month block" is a length of time.)
    bool average = false;
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k) {
      const std::string& w = tokens[k].lower;
      average = average || w == "moving" || w == "average" || w == "ma" || w == "window";
    }
    if (!average) continue;
    Token number = t;
    number.kind = TokenKind::Number;
    number.value = *n;
    number.lower = number.text = std::to_string(*n);
    Token sign = glued_dash(t);
    Token word = t;
    word.lower = word.text = t.lower.substr(dash + 1);
    word.spaced = false;
    tokens[i] = std::move(number);
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, {std::move(sign), std::move(word)});
    i += 2;
  }
}

void mend_question_words(const ReaderIndex& index, std::vector<Token>& tokens) {
  split_joined_counts(tokens);
  drop_shared_scales(tokens);
  join_dotted_ranges(tokens);
  drop_lag_range_starts(tokens);
  split_glued_model_orders(tokens);
  join_hatted_indices(tokens);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const std::optional<LagSymbol> symbol = lag_symbol(tokens, i); symbol && tokens.size() + 2 <= kQuestionTokenLimit) {
      const int lag = symbol->lag;
      Token word = tokens[i];
      word.lower = word.text = std::string(symbol->word);
      Token at = word;
      at.lower = at.text = "lag";
      at.spaced = true;
      Token number = at;
      number.kind = TokenKind::Number;
      number.value = lag;
      number.lower = number.text = std::to_string(lag);
      tokens[i] = std::move(word);
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, {std::move(at), std::move(number)});
      i += 2;
      continue;
    }
    Token& t = tokens[i];
    if (t.kind != TokenKind::Word) continue;
    if (std::optional<std::string> spelt = greek_spelt_out(t.lower)) {
      t.lower = *spelt;
      t.text = *spelt;
    }
    // "linearly weighted MA, window 3", "3-term centred MA": after a word that says which
    // average, "MA" is short for "moving average", not the model of that name ("MA(2)").
    if (t.lower == "ma" && i > 0 && tokens.size() + 1 <= kQuestionTokenLimit &&
        (i + 1 == tokens.size() || (tokens[i + 1].text != "(" && tokens[i + 1].kind != TokenKind::Number))) {
      static constexpr std::string_view kWhich[] = {"weighted", "centred", "centered", "simple",
                                                    "trailing", "rolling", "running",  "term"};
      if (std::find(std::begin(kWhich), std::end(kWhich), tokens[i - 1].lower) != std::end(kWhich)) {
        t.lower = t.text = "moving";
        Token average = t;
        average.lower = average.text = "average";
        average.spaced = true;
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(average));
        ++i;
        continue;
      }
    }
    // "KPSS w/o trend": the shorthand for "without".
    if (t.lower == "w" && i + 2 < tokens.size() && tokens[i + 1].text == "/" && !tokens[i + 1].spaced &&
        tokens[i + 2].lower == "o" && !tokens[i + 2].spaced) {
      t.lower = "without";
      t.text = "without";
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   tokens.begin() + static_cast<std::ptrdiff_t>(i) + 3);
      continue;
    }
    // "ADF w/ 1 lag": the shorthand for "with".
    if (t.lower == "w" && i + 1 < tokens.size() && tokens[i + 1].text == "/" && !tokens[i + 1].spaced) {
      t.lower = "with";
      t.text = "with";
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      continue;
    }
    // "HW add m=4", "add. seasonal idx": "add" is short for "additive" right after a name in
    // capitals or with a full stop glued to it; elsewhere it is the verb ("they add up to zero").
    if (t.lower == "add") {
      const bool after_capitals = i > 0 && tokens[i - 1].kind == TokenKind::Word &&
                                  utf8_count(tokens[i - 1].text) >= 2 &&
                                  std::all_of(tokens[i - 1].text.begin(), tokens[i - 1].text.end(),
                                              [](char c) { return c >= 'A' && c <= 'Z'; });
      const bool stopped = i + 1 < tokens.size() && tokens[i + 1].text == "." && !tokens[i + 1].spaced;
      if (after_capitals || stopped) {
        t.lower = "additive";
        t.text = "additive";
        continue;
      }
    }
    // "a straight-line trend": a linear one. ("A straight line between the readings" may be
    // said of other methods as well, and is left as written.)
    if (t.lower == "straight-line") {
      t.lower = "linear";
      t.text = "linear";
      continue;
    }
    // "the partial autocorrelation function": the function is the partial autocorrelations
    // themselves. ("The autocorrelation function", said of the sample and the theoretical ones
    // alike, is left as written: its words tell them from an MA(2)'s invertibility.)
    if (t.lower == "function" && i > 1 && tokens[i - 1].lower == "autocorrelation" &&
        tokens[i - 2].lower == "partial") {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      continue;
    }
    // "min segment 3", "min seg length 2": the shorthand of a minimum before the words of the
    // value it bounds. (After a number, "5 min" is minutes; "min SSE" is said of a result.)
    if (t.lower == "min" && (i == 0 || tokens[i - 1].kind != TokenKind::Number) &&
        [&] {
          for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k) {
            if (tokens[k].kind == TokenKind::Number) return k > i + 1;
            if (tokens[k].kind != TokenKind::Word) return false;
          }
          return false;
        }()) {
      t.lower = "minimum";
      t.text = t.lower;
      continue;
    }
    if (t.lower == "what's" || t.lower == "whats") {
      t.lower = "what";
      t.text = "what";
      continue;
    }
    // "cross-corelation": each piece of a hyphenated word is mended on its own.
    std::string mended;
    bool changed = false;
    const std::vector<std::string_view> pieces = hyphen_pieces(t.lower);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      std::optional<std::string> m = mended_word(index, pieces[k]);
      changed |= m.has_value();
      if (k > 0) mended += '-';
      mended += m ? *m : std::string(pieces[k]);
    }
    if (changed) {
      t.lower = mended;
      t.text = mended;
    }
  }
  mend_horizon_phrases(tokens);
  mend_seasonality_removed(tokens);
  mend_determination(tokens);
  mend_equal_weights(tokens);
  mend_other_names(tokens);
  mend_window_counts(tokens);
  // "the first five autocorrelations", "the first three psi weights": a count of two to twelve
  // in words after "first", before a word or ending its sentence ("I'd like the first five."),
  // is read as the figures are ("the first 5 ...").
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::optional<int> n = number_word(tokens[i].lower);
    const bool ends = i + 1 == tokens.size() || SENTENCE_END_MARKS.contains(tokens[i + 1].text);
    if (!n || *n < 2 || tokens[i - 1].lower != "first" || (!ends && tokens[i + 1].kind != TokenKind::Word)) continue;
    // Not a count of values given right after it ("the first two autocorrelations are 0.6 and
    // 0.2").
    bool given = false;
    for (std::size_t k = i + 2; k < tokens.size() && k <= i + 7 && !CLAUSE_END_MARKS.contains(tokens[k].text); ++k) {
      const std::string& w = tokens[k].lower;
      given |= (k == i + 2 && tokens[k].kind == TokenKind::Number) || w == "are" || w == "were" || w == "is" ||
               w == "was" || w == ":" || w == "=";
    }
    if (given) continue;
    tokens[i].kind = TokenKind::Number;
    tokens[i].value = *n;
    tokens[i].lower = tokens[i].text = std::to_string(*n);
  }
  // After the slips are mended: "two periods ahaed" counts once "ahead" is read.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const std::optional<int> n = counted_steps(tokens, i)) {
      Token& t = tokens[i];
      t.kind = TokenKind::Number;
      t.value = *n;
      t.text = std::to_string(*n);
      t.lower = t.text;
    }
  }
  spell_name_counts(index, tokens);
}

}  // namespace zu
