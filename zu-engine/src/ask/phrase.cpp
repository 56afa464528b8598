// The request word, the asked phrase and the word sets of the question reader.
#include "ask/phrase.h"

#include <algorithm>
#include <utility>

#include "ask/neighbours.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "text/unicode.h"

namespace zu {

namespace {

bool is_word(const Token& t) { return t.kind == TokenKind::Word; }

}  // namespace

namespace {

// "estimate" and "state" are nouns as often as verbs: "the CUSUM change point estimate", "the
// steady state gain". They ask only where a verb stands: first in their clause or after a value,
// or after a word such as "to", "please", "and" or "you".
bool asks_here(std::span<const Token> tokens, std::size_t i) {
  const std::string& w = tokens[i].lower;
  if (w != "estimate" && w != "state") return true;
  if (i == 0) return true;
  const Token& before = tokens[i - 1];
  if (before.kind == TokenKind::Number || before.kind == TokenKind::List) return true;
  if (before.kind == TokenKind::Symbol) {
    return before.text == "," || before.text == ":" || SENTENCE_END_MARKS.contains(before.text);
  }
  static constexpr std::string_view kBeforeVerb[] = {
      "to", "please", "and", "then", "also", "now", "can", "could", "would", "will", "you",
      "i", "we", "me", "us", "lets", "must", "should", "just", "first", "so"};
  const std::string b = without_apostrophes(before.lower);
  return before.kind == TokenKind::Word &&
         std::find(std::begin(kBeforeVerb), std::end(kBeforeVerb), b) != std::end(kBeforeVerb);
}

// "I need the ACF", "we'd like a KPSS test", "tell me the forecast", "can you run a test": a
// wish or a plea asks as a request word does.
bool asks_by_wish(std::span<const Token> tokens, std::size_t i) {
  const std::string& w = tokens[i].lower;
  // "Could you fit a quadratic trend ...?": the verb after "can you" (or "could", "would",
  // "will", with "please" between or not) is the task asked for.
  std::size_t you = i;
  if (you >= 1 && tokens[you - 1].lower == "please") --you;
  if (you >= 2 && tokens[you - 1].lower == "you" && is_word(tokens[i]) &&
      !STOP_WORDS.contains(w) && !VERIFY_WORDS.contains(w)) {
    const std::string& modal = tokens[you - 2].lower;
    if (modal == "can" || modal == "could" || modal == "would" || modal == "will") return true;
  }
  // "My homework asks for the Ljung-Box Q ...", "I'm asked for the theoretical ACF of ...": what
  // someone asks for is the request, whoever asks.
  if (w == "for" && i >= 1) {
    const std::string& b = tokens[i - 1].lower;
    return b == "asks" || b == "asked" || b == "asking";
  }
  // "How uncertain is the forecast? I mean its error variance.": what the asker means is asked.
  if (w == "mean" && i >= 1 && tokens[i - 1].lower == "i" && i + 1 < tokens.size() && is_word(tokens[i + 1])) {
    return true;
  }
  // "so let's do the augmented Dickey-Fuller with 6 lagged differences": the verb after "let's"
  // is the task asked for, as after "can you"; not one that sets a given ("let's say", "let's
  // assume").
  if (i >= 1 && without_apostrophes(tokens[i - 1].lower) == "lets") {
    static constexpr std::string_view kGiven[] = {"say", "suppose", "assume", "consider", "imagine", "see", "call"};
    return std::find(std::begin(kGiven), std::end(kGiven), w) == std::end(kGiven);
  }
  // True when the word at i opens its clause: first, or after a comma, a semicolon or a
  // sentence's end.
  const auto opens_clause = [&] {
    return i == 0 || tokens[i - 1].text == "," || tokens[i - 1].text == ";" ||
           SENTENCE_END_MARKS.contains(tokens[i - 1].text);
  };
  // "List the psi weights ...", "..., list the innovations", "..., report the four final
  // seasonal factors", "..., extract the irregular component": "list", "report" or "extract"
  // opening its clause asks.
  if ((w == "list" || w == "report" || w == "extract") && i + 1 < tokens.size() &&
      (tokens[i + 1].lower == "the" || tokens[i + 1].lower == "all")) {
    const std::string& before = i > 0 ? tokens[i - 1].lower : w;
    return opens_clause() || before == "please" || before == "and" || before == "then";
  }
  if (w == "tell" || w == "show") {
    return i + 1 < tokens.size() && (tokens[i + 1].lower == "me" || tokens[i + 1].lower == "us");
  }
  if (w != "need" && w != "want" && w != "like" && w != "love") return false;
  // "..., want the innovations at each step", "Need the ACF of ...": a terse wish that opens its
  // clause ("like" there compares).
  if ((w == "want" || w == "need") && i + 1 < tokens.size() && tokens[i + 1].lower == "the" && opens_clause()) {
    return true;
  }
  if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return false;
  static constexpr std::string_view kWisher[] = {"i", "we", "id", "wed", "would", "really", "actually", "still"};
  std::string b = without_apostrophes(tokens[i - 1].lower);
  // "I'd just like ...": "just" between the one who wishes and the wish.
  if (b == "just" && i >= 2 && (without_apostrophes(tokens[i - 2].lower) == "id" ||
                                without_apostrophes(tokens[i - 2].lower) == "wed")) {
    b = without_apostrophes(tokens[i - 2].lower);
  }
  // "I'm prepping a slide and need the ACF of ...", "... and also want the forecast": the one
  // who asks said earlier, with a word between.
  static constexpr std::string_view kBetween[] = {"and", "also"};
  if (w != "like" && w != "love" && std::find(std::begin(kBetween), std::end(kBetween), b) != std::end(kBetween)) {
    return true;
  }
  return std::find(std::begin(kWisher), std::end(kWisher), b) != std::end(kWisher) &&
         ((w != "like" && w != "love") || b != "i");  // "I like" is no request; "I'd like", "I'd love" are
}

// True when the request word at i is joined by "and", "then" or "+" to one more word that ends
// its clause: "one Kalman filter step (predict and update)" names the steps of a method, and asks
// for nothing.
bool names_a_step(std::span<const Token> tokens, std::size_t i) {
  std::size_t k = i + 1;
  if (k >= tokens.size() || (tokens[k].lower != "and" && tokens[k].lower != "then" && tokens[k].text != "+")) {
    return false;
  }
  ++k;
  if (k < tokens.size() && tokens[k].lower == "then") ++k;
  if (k >= tokens.size() || !is_word(tokens[k])) return false;
  ++k;
  return k == tokens.size() || tokens[k].kind == TokenKind::Symbol;
}

// True when the word at i opens a request of the asker's own: a request word or a wish.
bool asks_itself(std::span<const Token> tokens, std::size_t i) {
  if (i >= tokens.size() || !is_word(tokens[i])) return false;
  // "measurement update only, no predict step": a denied verb asks for nothing.
  if (i >= 1 && (tokens[i - 1].lower == "no" || tokens[i - 1].lower == "not" || tokens[i - 1].lower == "without")) {
    return false;
  }
  if (REQUEST_WORDS.contains(tokens[i].lower)) return asks_here(tokens, i) && !names_a_step(tokens, i);
  return asks_by_wish(tokens, i);
}

bool acts_on_asked(std::span<const Token> tokens, std::size_t i);

// "Our accountant wants the seasonal effects ...", "She wants a plain Dickey-Fuller test on
// them.": a wish of someone else's, which the asker passes on. It is the request only where the
// asker asks nothing in words of their own ("my boss wants to know ... Could you run ...?"), or
// only what refers back to it ("... wants Kendall's tau for 7, 9, 8. What is it?").
bool asks_for_another(std::span<const Token> tokens, std::size_t i) {
  if (i == 0 || !is_word(tokens[i - 1])) return false;
  const std::string& w = tokens[i].lower;
  if (w != "wants") return false;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (asks_itself(tokens, k) && !acts_on_asked(tokens, k)) return false;
  }
  return true;
}

// True when the request at i is to do something to a thing named before: a wish with a verb
// ("I want to eyeball them", "I'd like to plot it.") or a request word ("Can you give them?",
// "compute it please") and a pronoun that end the sentence.
bool acts_on_asked(std::span<const Token> tokens, std::size_t i) {
  const std::string& w = tokens[i].lower;
  std::size_t from = i + 1;
  std::size_t reach = 0;  // words that may stand between the verb and the pronoun
  if (w == "want" || w == "need" || w == "like" || w == "love") {
    // "- need all of them", "I want them all": the wish is for what was named.
    std::size_t k = i + 1;
    if (k + 1 < tokens.size() && tokens[k].lower == "all" && tokens[k + 1].lower == "of") k += 2;
    if (k < tokens.size() && (tokens[k].lower == "them" || tokens[k].lower == "it")) {
      ++k;
      if (k < tokens.size() && tokens[k].lower == "all") ++k;
      return k == tokens.size() || (tokens[k].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(tokens[k].text));
    }
    if (i + 1 >= tokens.size() || tokens[i + 1].lower != "to") return false;
    from = i + 3;
    reach = 1;
  } else if (w == "how") {
    // "How do I get it?", "how can we compute them?"
    static constexpr std::string_view kAux[] = {"do", "can", "could", "would", "should", "will"};
    static constexpr std::string_view kWho[] = {"i", "we", "you"};
    if (from + 2 >= tokens.size() ||
        std::find(std::begin(kAux), std::end(kAux), tokens[from].lower) == std::end(kAux) ||
        std::find(std::begin(kWho), std::end(kWho), tokens[from + 1].lower) == std::end(kWho)) {
      return false;
    }
    from += 3;
  } else if (!REQUEST_WORDS.contains(w) && !asks_by_wish(tokens, i)) {
    return false;
  }
  if (from < tokens.size() && (tokens[from].lower == "me" || tokens[from].lower == "us")) ++from;
  // "What are they?", and "What is it?" after a statement: the request asks what the things
  // named are ("what is it?" after a question of yes or no asks for the result itself).
  const bool after_statement = i > 0 && tokens[i - 1].text == ".";
  if (reach == 0 && w == "what" && from < tokens.size() &&
      (tokens[from].lower == "are" || tokens[from].lower == "were" || (tokens[from].lower == "is" && after_statement))) {
    ++from;
  }
  static constexpr std::string_view kPronouns[] = {"them", "it", "those", "these", "that", "this", "they"};
  for (std::size_t k = from; k < tokens.size() && k <= from + reach; ++k) {
    if (std::find(std::begin(kPronouns), std::end(kPronouns), tokens[k].lower) == std::end(kPronouns)) continue;
    return k + 1 == tokens.size() ||
           (tokens[k + 1].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(tokens[k + 1].text));
  }
  return false;
}

}  // namespace

bool refers_back(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && acts_on_asked(tokens, i)) return true;
  }
  return false;
}

bool opens_request(std::span<const Token> tokens, std::size_t i) {
  return asks_itself(tokens, i) || (i < tokens.size() && asks_for_another(tokens, i));
}

bool opens_purpose(std::span<const Token> tokens, std::size_t i) {
  if (i == 0 || i + 1 >= tokens.size() || tokens[i].lower != "so") return false;
  if (tokens[i + 1].lower == "that") return true;
  static constexpr std::string_view kPronouns[] = {"i", "we", "they", "she", "he"};
  static constexpr std::string_view kModals[] = {"can", "could", "may", "might", "will", "know", "see"};
  return i + 2 < tokens.size() &&
         std::find(std::begin(kPronouns), std::end(kPronouns), tokens[i + 1].lower) != std::end(kPronouns) &&
         std::find(std::begin(kModals), std::end(kModals), tokens[i + 2].lower) != std::end(kModals);
}

namespace {

// True when "i.e." ("ie", "i.e"), or "that is" with a comma before, stands right before token i
// (a comma after it passed over).
bool restates(std::span<const Token> tokens, std::size_t i) {
  std::size_t k = i;
  if (k > 0 && tokens[k - 1].text == ",") --k;
  if (k >= 1 && (tokens[k - 1].lower == "ie" || tokens[k - 1].lower == "i.e." || tokens[k - 1].lower == "i.e")) return true;
  if (k >= 4 && tokens[k - 4].lower == "i" && tokens[k - 3].text == "." && tokens[k - 2].lower == "e" &&
      tokens[k - 1].text == ".") {
    return true;
  }
  if (k >= 3 && tokens[k - 3].lower == "i" && tokens[k - 2].text == "." && tokens[k - 1].lower == "e") return true;
  return k >= 3 && tokens[k - 3].text == "," && tokens[k - 2].lower == "that" && tokens[k - 1].lower == "is";
}

}  // namespace

RequestSpan find_request(std::span<const Token> tokens) {
  if (tokens.empty()) return {0, 0};
  std::size_t request = 0;
  bool found = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!opens_request(tokens, i)) continue;
    // "what does it give?": a request word that ends its sentence asks nothing after it, so an
    // earlier one stays the request.
    const bool ends_sentence = i + 1 == tokens.size() ||
                               (tokens[i + 1].kind == TokenKind::Symbol &&
                                SENTENCE_END_MARKS.contains(tokens[i + 1].text));
    if (found && ends_sentence) continue;
    // "can you give me the irregular component, i.e. what's left after ...": a request after "i.e."
    // or "that is" says again what was asked, and the earlier request stays.
    if (found && restates(tokens, i)) continue;
    // "What I still need is the irregular component, what's left after dividing out ...": a
    // "what" right after a comma in the request's sentence says again what was asked.
    if (found && i > 0 && tokens[i - 1].text == "," && tokens[i].lower.starts_with("what") &&
        std::none_of(tokens.begin() + static_cast<std::ptrdiff_t>(request), tokens.begin() + static_cast<std::ptrdiff_t>(i),
                     [](const Token& t) { return t.kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(t.text); })) {
      continue;
    }
    // "What's the forecast ...? I'm not sure how the seasonal factors start.": after "sure" or
    // "unsure" a request word opens a doubt of the asker's, and an earlier request stays.
    if (found && i >= 1 && (tokens[i - 1].lower == "sure" || tokens[i - 1].lower == "unsure")) continue;
    // "..., could you list the innovations? I want to eyeball them.": a wish to do something to
    // what was asked before ("them", "it") tells what the answer is for.
    if (found && acts_on_asked(tokens, i)) continue;
    // "I'd like the additive seasonal effects so I know how far above or below trend each one
    // runs": a request word in a clause of purpose tells what the answer is for.
    if (found) {
      bool purpose = false;
      for (std::size_t k = request + 1; k < i && !purpose; ++k) {
        if (tokens[k].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(tokens[k].text)) break;
        purpose = opens_purpose(tokens, k);
      }
      if (purpose) continue;
    }
    request = i;
    found = true;
  }
  // The request's sentence ends at its end mark, or where a yes-or-no question about the method
  // begins ("... compute the autocovariance at lag 1 of 3, 7, 4 - do I divide by n or n - 1?",
  // "how do I find the PACF, and is it the same as the ACF?"): that asks nothing the capability
  // gives.
  static constexpr std::string_view kAuxiliaries[] = {"do", "does", "is", "are", "am", "should"};
  static constexpr std::string_view kPronouns[] = {"i", "we", "it", "that", "this", "you", "they"};
  std::size_t end = tokens.size();
  for (std::size_t i = request + 1; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(tokens[i].text)) {
      end = i;
      break;
    }
    const bool side_question =
        i > request + 2 && i + 1 < tokens.size() &&
        (tokens[i - 1].kind == TokenKind::Symbol || tokens[i - 1].lower == "and") &&
        std::find(std::begin(kAuxiliaries), std::end(kAuxiliaries), tokens[i].lower) != std::end(kAuxiliaries) &&
        std::find(std::begin(kPronouns), std::end(kPronouns), tokens[i + 1].lower) != std::end(kPronouns);
    if (side_question) {
      end = i;
      break;
    }
  }
  return {request, end};
}

PhraseWords phrase_words(std::span<const Token> tokens, std::size_t start, std::size_t end, bool asides) {
  PhraseWords out;
  end = std::min(end, tokens.size());
  std::size_t pos = start;
  // The first head word: numbers, "'", "%" and filler words before it are passed over.
  while (out.head.empty() && pos < end) {
    const Token& t = tokens[pos];
    if (!is_word(t)) {
      // "the 3-step forecast": the word glued to a number by "-" goes with the number.
      if (t.kind == TokenKind::Number && pos + 2 < end && tokens[pos + 1].text == "-" &&
          !tokens[pos + 1].spaced && is_word(tokens[pos + 2]) && !tokens[pos + 2].spaced) {
        pos += 3;
        continue;
      }
      if (t.kind == TokenKind::Number || t.text == "'" || t.text == "%") {
        ++pos;
        continue;
      }
      break;
    }
    std::string w = without_apostrophes(t.lower);
    ++pos;
    // "What does the ACF look like", "Run a tabular CUSUM on ...", "how do I run a test": an
    // auxiliary verb, the verb of a task or the one who asks names nothing.
    if (w == "do" || w == "does" || w == "did" || w == "run" || w == "apply" || w == "perform" ||
        w == "carry" || w == "conduct" || w == "i" || w == "we" || w == "you" || w == "me" ||
        w == "us" || w == "can" || w == "should") {
      continue;
    }
    if (!PHRASE_FILLER_WORDS.contains(w)) out.head.push_back(std::move(w));
  }
  // The rest of the head, up to a connective or a non-word. "SES alpha 0.2": a last word that
  // names the value right after it is a given, not part of what is asked.
  while (!out.head.empty() && pos < end && out.head.size() < kPhraseHeadLimit) {
    // "the first 6 autocorrelations": a count after "first" is how many of
    // what the words after it name.
    if (out.head.size() == 1 && out.head[0] == "first" &&
        tokens[pos].kind == TokenKind::Number && pos + 1 < end && is_word(tokens[pos + 1])) {
      ++pos;
      continue;
    }
    // "the irregular (remainder) component": a bracket of a word or two, another name for the
    // word before it, is passed over where the head goes on after it.
    if (asides && tokens[pos].text == "(") {
      std::size_t close = pos + 1;
      // (Words in lower case: "pi wts (AR-inf form) MA(1)" writes a model after it.)
      const auto plain_word = [&](std::size_t k) { return is_word(tokens[k]) && tokens[k].text == tokens[k].lower; };
      while (close < end && close <= pos + 2 && plain_word(close)) ++close;
      if (close > pos + 1 && close + 1 < end && tokens[close].text == ")" && plain_word(close + 1) &&
          !CONNECTIVE_WORDS.contains(tokens[close + 1].lower)) {
        pos = close + 1;
        continue;
      }
    }
    if (!is_word(tokens[pos])) break;
    if (labels_next_value(tokens, pos)) break;
    std::string w = without_apostrophes(tokens[pos].lower);
    // "DF test no constant": what a negation denies is a setting, not part of what is asked.
    if (CONNECTIVE_WORDS.contains(w) || w == "no" || w == "without") break;
    // "the MASE relative to the naive forecast", "the season effects compared to season 1": a
    // preposition of two words ends the head as a connective does.
    if ((w == "relative" || w == "compared") && pos + 1 < end &&
        (tokens[pos + 1].lower == "to" || tokens[pos + 1].lower == "with")) {
      break;
    }
    out.head.push_back(std::move(w));
    ++pos;
  }
  out.head_end = pos;
  if (pos < end && LINKING_WORDS.contains(tokens[pos].lower)) {
    ++pos;
    while (pos < end && out.qualifiers.size() < kPhraseQualifierLimit) {
      if (!is_word(tokens[pos]) || opens_purpose(tokens, pos)) break;
      std::string w = without_apostrophes(tokens[pos].lower);
      ++pos;
      if (QUALIFIER_SKIP_WORDS.contains(w)) continue;
      if (CONNECTIVE_WORDS.contains(w)) {
        --pos;
        break;
      }
      out.qualifiers.push_back(std::move(w));
    }
  }
  out.end = pos;
  return out;
}

std::vector<std::string> text_phrase_head(std::string_view text) {
  const std::vector<Token> tokens = tokenize_question(text);
  return phrase_words(tokens, 0, tokens.size()).head;
}

PhraseWords asked_phrase_words(std::span<const Token> tokens, const RequestSpan& span) {
  std::size_t start = span.request;
  if (opens_request(tokens, span.request) && span.end == span.request + 1 && span.request > 0 &&
      tokens[span.request - 1].kind == TokenKind::Word) {
    // "..., a 2-week moving average would be what?": a request word that ends its sentence asks
    // about the phrase that opens its clause.
    std::size_t clause = span.request;
    while (clause > 0 && !CLAUSE_END_MARKS.contains(tokens[clause - 1].text)) --clause;
    PhraseWords phrase = phrase_words(tokens, clause, span.request);
    if (phrase.head.empty()) return {};
    return phrase;
  }
  if (opens_request(tokens, span.request)) {
    start = span.request + 1;
    // "what I actually need for planning are the final seasonal factors": a wish after "what"
    // asks for what follows the "is" or "are" of its sentence.
    const std::string& wish = tokens[span.request].lower;
    const bool after_what = (wish == "need" || wish == "want" || wish == "like") &&
                            std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(span.request >= 4 ? span.request - 4 : 0),
                                        tokens.begin() + static_cast<std::ptrdiff_t>(span.request),
                                        [](const Token& t) { return t.lower == "what"; });
    for (std::size_t k = start; after_what && k < span.end && k <= start + 6; ++k) {
      if (tokens[k].lower == "is" || tokens[k].lower == "are") {
        start = k + 1;
        break;
      }
    }
  } else if (tokens.empty() || !is_word(tokens[0]) || VERIFY_WORDS.contains(tokens[0].lower)) {
    return {};
  }
  PhraseWords phrase = phrase_words(tokens, start, span.end, true);
  if (phrase.head.empty()) return {};
  // "The previous estimate is 25 with variance 4. ...", "The previous estimate of a temperature
  // is 20.0 ...": without a request word, an opening phrase with its article or possessive that a
  // value follows after "is" or "was" states a given, and asks nothing.
  static constexpr std::string_view kDeterminers[] = {"the", "a", "an", "my", "our", "your", "their", "its", "this"};
  const auto states_value = [&](std::size_t at) {
    if (at + 1 >= tokens.size()) return false;
    const std::string& verb = tokens[at].lower;
    return (verb == "is" || verb == "was" || verb == "are" || verb == "were") &&
           tokens[at + 1].kind == TokenKind::Number;
  };
  if (start == 0 && !opens_request(tokens, span.request) &&
      std::find(std::begin(kDeterminers), std::end(kDeterminers), tokens[0].lower) != std::end(kDeterminers) &&
      (states_value(phrase.head_end) || states_value(phrase.end))) {
    return {};
  }
  return phrase;
}

std::vector<std::string> asked_phrase(std::span<const Token> tokens) {
  return asked_phrase_words(tokens, find_request(tokens)).head;
}

std::vector<std::string> word_parts(std::span<const Token> tokens) {
  std::vector<std::string> out;
  for (const Token& t : tokens) {
    if (!is_word(t)) continue;
    for (std::string_view piece : hyphen_pieces(t.lower)) {
      if (!piece.empty()) out.push_back(without_apostrophes(piece));
    }
  }
  return out;
}

std::vector<std::string> text_words(std::string_view text) {
  std::string lower = to_lower(text);
  std::replace(lower.begin(), lower.end(), '-', ' ');
  std::replace(lower.begin(), lower.end(), '_', ' ');
  return word_parts(tokenize_question(lower));
}

std::vector<std::string> symbol_pieces(std::string_view symbol) {
  const std::string lower = to_lower(symbol);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= lower.size()) {
    std::size_t cut = lower.find('_', start);
    if (cut == std::string::npos) cut = lower.size();
    if (cut > start) out.push_back(normalize_word(std::string_view(lower).substr(start, cut - start)));
    start = cut + 1;
  }
  return out;
}

WordSet described_word_set(std::string_view meaning, std::string_view symbol) {
  return described_word_set(content_words(meaning), symbol);
}

WordSet described_word_set(std::span<const std::string> meaning_words, std::string_view symbol) {
  WordSet set(meaning_words.begin(), meaning_words.end());
  for (std::string& piece : symbol_pieces(symbol)) set.insert(std::move(piece));
  return set;
}

WordSet input_word_set(const InputSpec& input) {
  return described_word_set(input.meaning, input.symbol);
}

WordSet word_set(std::span<const std::string> words) {
  return WordSet(words.begin(), words.end());
}

bool run_occurs(std::span<const std::string> run, std::span<const std::string> words) {
  if (run.empty() || run.size() > words.size()) return false;
  for (std::size_t start = 0; start + run.size() <= words.size(); ++start) {
    if (std::equal(run.begin(), run.end(), words.begin() + static_cast<std::ptrdiff_t>(start))) {
      return true;
    }
  }
  return false;
}

std::size_t shared_word_count(const WordSet& a, const WordSet& b) {
  const WordSet& small = a.size() <= b.size() ? a : b;
  const WordSet& large = a.size() <= b.size() ? b : a;
  return static_cast<std::size_t>(std::count_if(
      small.begin(), small.end(), [&](const std::string& w) { return large.contains(w); }));
}

std::vector<StemmedWord> stemmed_words(const WordSet& words) {
  std::vector<StemmedWord> out;
  for (const std::string& w : words) out.push_back({w, word_stem(w)});
  return out;
}

StemmedSet::StemmedSet(WordSet words) : words_(std::move(words)) {
  for (const std::string& w : words_) stems_.insert(word_stem(w));
}

bool StemmedSet::holds(std::string_view word) const {
  return words_.contains(word) || stems_.contains(word_stem(word));
}

}  // namespace zu
