// Reading the facts of a question once: its words, its request, the models and the equation it
// writes, its negation and what each of its tokens says as a value.
#include "ask/question_facts.h"

#include <algorithm>

#include "ask/index.h"
#include "ask/neighbours.h"
#include "ask/reader.h"
#include "ask/reader_state.h"
#include "ask/word_lists.h"
#include "ask/words.h"

namespace zu {

namespace {

// True when the token at i is a dash with blanks around it ("-", "\u2013", "\u2014"), a colon or a
// comma after a value: a mark that may hand over from the givens to what is asked.
bool hands_over(std::span<const Token> tokens, std::size_t i) {
  const Token& mark = tokens[i];
  if (mark.kind != TokenKind::Symbol) return false;
  if (std::none_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i), [](const Token& t) {
        return t.kind == TokenKind::Number || t.kind == TokenKind::List;
      })) {
    return false;
  }
  if (mark.text == ":") return true;
  // "old forecast 48, actual 52, alpha .3, new forecast?": a comma only before the question
  // that ends the text.
  if (mark.text == ",") return tokens.back().text == "?";
  const bool dash = mark.text == "-" || mark.text == "\u2013" || mark.text == "\u2014";
  return dash && mark.spaced && i + 1 < tokens.size() && tokens[i + 1].spaced;
}

// Where the question's last sentence starts, when it has several sentences ending in ".", "?" or
// "!" and the last holds a word.
std::optional<std::size_t> last_sentence(std::span<const Token> tokens) {
  for (std::size_t i = tokens.size(); i > 1; --i) {
    const Token& mark = tokens[i - 2];
    const auto rest = tokens.subspan(i - 1);
    // "... : 10 14 8 12 -> seasonal factors": an arrow hands over to what is asked, as a full
    // stop does; so do a spaced dash and a colon before words that write no value ("prev fcst
    // 200, actual 215, alpha .3 - new forecast?", "X_t = 1.1 X_{t-1} - 0.3 X_{t-2} + e_t:
    // stationary or not?").
    if (hands_over(tokens, i - 2)) {
      const bool words_only = std::none_of(rest.begin(), rest.end(), [](const Token& t) {
        return t.kind == TokenKind::Number || t.kind == TokenKind::List ||
               (t.kind == TokenKind::Symbol && !SENTENCE_END_MARKS.contains(t.text));
      });
      if (words_only && std::any_of(rest.begin(), rest.end(), [](const Token& t) { return t.kind == TokenKind::Word; })) {
        return i - 1;
      }
      continue;
    }
    const bool arrow = mark.kind == TokenKind::Symbol && (mark.text == ">" || mark.text == "\u2192") &&
                       (mark.text != ">" || (i >= 3 && (tokens[i - 3].text == "-" || tokens[i - 3].text == "=") &&
                                             !mark.spaced));
    if (!arrow &&
        (mark.kind != TokenKind::Symbol || (mark.text != "." && mark.text != "?" && mark.text != "!" && mark.text != ";"))) {
      continue;
    }
    if (std::any_of(rest.begin(), rest.end(), [](const Token& t) { return t.kind == TokenKind::Word; })) {
      return i - 1;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// "AR(3)": the labels of models written with one order, which is a sign, a number and a sign.
std::vector<std::string> one_order_labels(std::span<const Token> tokens) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && tokens[i + 1].text == "(" && !tokens[i + 1].spaced &&
        tokens[i + 2].kind == TokenKind::Number && tokens[i + 3].text == ")") {
      out.push_back(tokens[i].lower + "(" + tokens[i + 2].text + ")");
    }
  }
  return out;
}

// The model labels written with their orders ("ARMA(1,1)", "AR(2)"), lower-cased and without
// blanks: a word with a bracketed list of numbers right after it.
std::vector<std::string> model_labels(std::span<const Token> tokens) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Token& list = tokens[i + 1];
    if (tokens[i].kind != TokenKind::Word || list.kind != TokenKind::List || list.spaced ||
        !list.text.starts_with("(")) {
      continue;
    }
    std::string label = tokens[i].lower;
    for (char c : list.text) {
      if (c != ' ') label += c;
    }
    out.push_back(std::move(label));
  }
  return out;
}

std::optional<std::string> first_negation(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // "stationary or not", "whether or not": the other half of a yes-or-no question negates
    // nothing.
    if (words[i] == "not" && i > 0 && words[i - 1] == "or") continue;
    if (negation_at(words, i)) return words[i];
  }
  return std::nullopt;
}

// Words that may stand between a denial and what it denies: "not the partial one", "not its
// square root", "I don't want the Ljung-Box".
bool denial_filler(std::string_view w) {
  static constexpr std::string_view kFiller[] = {
      "a",   "an",  "the", "its", "their", "this", "that", "my",   "our", "any", "use",
      "using", "want", "need", "apply", "run", "do", "be", "is", "it", "about", "care"};
  return std::find(std::begin(kFiller), std::end(kFiller), w) != std::end(kFiller);
}

// The token after which a denial begins at word token i, if it is one: "not" (but not "or
// not", "not only", "not sure"), "no", "nor", "never", "without", "dont", "doesnt", "isnt",
// "arent", and the second word of "rather than", "instead of" and "nothing about".
std::optional<std::size_t> denial_start(std::span<const Token> tokens, std::size_t i) {
  const std::string w = without_apostrophes(tokens[i].lower);
  const auto next_is = [&](std::string_view n) {
    return i + 1 < tokens.size() && tokens[i + 1].lower == n;
  };
  if (w == "rather" && next_is("than")) return i + 1;
  if (w == "instead" && next_is("of")) return i + 1;
  if (w == "nothing" && next_is("about")) return i + 1;
  // "I was going to use Ljung-Box, but my supervisor insists on ...": a method meant at first and
  // given up after "but" in the same sentence.
  if ((w == "going" || w == "planned" || w == "meant" || w == "wanted" || w == "intended") && next_is("to") &&
      i + 2 < tokens.size()) {
    static constexpr std::string_view kChoosing[] = {"use", "run", "apply", "do", "try", "compute"};
    if (std::find(std::begin(kChoosing), std::end(kChoosing), tokens[i + 2].lower) == std::end(kChoosing)) {
      return std::nullopt;
    }
    for (std::size_t k = i + 3; k < tokens.size(); ++k) {
      if (tokens[k].kind == TokenKind::Symbol && SENTENCE_END_MARKS.contains(tokens[k].text)) break;
      if (tokens[k].lower == "but") return i + 2;
    }
    return std::nullopt;
  }
  static constexpr std::string_view kDenials[] = {"not",  "no",    "nor",  "never", "without",
                                                  "dont", "doesnt", "isnt", "arent", "neither"};
  if (std::find(std::begin(kDenials), std::end(kDenials), w) == std::end(kDenials)) return std::nullopt;
  // "don't want the Ljung-Box", "never use ...": these deny what a verb of choosing takes; "my
  // notes don't say what the mean is" denies the saying, not the mean.
  if (w == "dont" || w == "doesnt" || w == "never") {
    static constexpr std::string_view kChoosing[] = {"want", "need", "use", "mean", "like", "care", "apply", "run"};
    std::size_t k = i + 1;
    if (k < tokens.size() && tokens[k].lower == "really") ++k;
    if (k >= tokens.size() ||
        std::find(std::begin(kChoosing), std::end(kChoosing), tokens[k].lower) == std::end(kChoosing)) {
      return std::nullopt;
    }
    return k;
  }
  if (w == "not" && i > 0 && tokens[i - 1].lower == "or") return std::nullopt;
  static constexpr std::string_view kNotDenying[] = {"only", "just", "sure", "quite", "too",
                                                     "so",   "very", "much", "exactly"};
  if (i + 1 < tokens.size() &&
      std::find(std::begin(kNotDenying), std::end(kNotDenying), tokens[i + 1].lower) != std::end(kNotDenying)) {
    return std::nullopt;
  }
  return i;
}

// Marks the words each denial denies: up to four words after it (fillers passed over), to the
// end of the clause (a sign, "but", "and", "just", "only", "instead", "rather").
void mark_denials(QuestionFacts& q) {
  const std::span<const Token> t = q.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word) continue;
    const std::optional<std::size_t> start = denial_start(t, i);
    if (!start) continue;
    std::size_t taken = 0;
    std::vector<std::string>& denial = q.denials.emplace_back();
    for (std::size_t k = *start + 1; k < t.size() && taken < 4; ++k) {
      if (t[k].kind != TokenKind::Word) break;
      const std::string w = without_apostrophes(t[k].lower);
      if (w == "but" || w == "and" || w == "just" || w == "only" || w == "instead" || w == "rather" ||
          w == "please") {
        break;
      }
      if (denial_filler(w)) continue;
      q.at[k].denied = true;
      denial.insert(denial.end(), q.at[k].pieces.begin(), q.at[k].pieces.end());
      ++taken;
    }
  }
  // "Holt-Winters multiplicative? no, additive": a word taken back by "? no," right after it.
  for (std::size_t i = 2; i + 1 < t.size(); ++i) {
    if (t[i].lower != "no" || t[i - 1].text != "?" || t[i - 2].kind != TokenKind::Word) continue;
    if (t[i + 1].text != "," && t[i + 1].lower != "wait" && t[i + 1].lower != "sorry") continue;
    q.at[i - 2].denied = true;
    q.denials.emplace_back(q.at[i - 2].pieces.begin(), q.at[i - 2].pieces.end());
  }
  WordSet said, denied;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word) continue;
    for (const std::string& p : q.at[i].pieces) (q.at[i].denied ? denied : said).insert(p);
    for (std::string_view piece : hyphen_pieces(t[i].lower)) {
      if (!piece.empty()) q.word_denied.push_back(q.at[i].denied);
    }
  }
  WordSet said_stems;
  for (const std::string& w : said) said_stems.insert(word_stem(w));
  for (const std::string& w : denied) {
    if (said.contains(w)) continue;
    q.denied_only.insert(w);
    if (!said_stems.contains(word_stem(w))) q.denied_only_stems.insert(word_stem(w));
  }
}

// Marks the words of each sentence after the request's that opens with "I" and a verb of knowing
// or believing ("I know it uses the psi weights somehow.", "I think the trend is some kind of
// centred moving average first?"): the asker's notion of how the method works, not a question.
void mark_beliefs(QuestionFacts& q) {
  const std::span<const Token> t = q.tokens;
  static constexpr std::string_view kKnowing[] = {"know", "think", "believe", "remember", "recall", "guess"};
  static constexpr std::string_view kAdverbs[] = {"already", "just", "also", "kind", "sort", "of"};
  std::vector<bool> believed(t.size(), false);
  for (std::size_t i = q.asked.request.end; i < t.size(); ++i) {
    if (i > 0 && !SENTENCE_END_MARKS.contains(t[i - 1].text)) continue;
    if (t[i].lower != "i") continue;
    std::size_t k = i + 1;
    while (k < t.size() && std::find(std::begin(kAdverbs), std::end(kAdverbs), t[k].lower) != std::end(kAdverbs)) ++k;
    if (k >= t.size() || std::find(std::begin(kKnowing), std::end(kKnowing), t[k].lower) == std::end(kKnowing)) {
      continue;
    }
    std::size_t end = i;
    while (end < t.size() && !SENTENCE_END_MARKS.contains(t[end].text)) ++end;
    // "I think I need the MASE", "I think it should be the scaled one": what the asker wants or
    // what ought to be done is asked, whatever verb opens it.
    static constexpr std::string_view kWanting[] = {"need", "needs", "want", "wants", "wanted", "should",
                                                   "supposed", "meant", "prefer", "rather", "instead",
                                                   "actually", "ask", "asks", "asked", "correct", "right"};
    const bool wants = std::any_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end),
                                   [](const Token& w) {
                                     return std::find(std::begin(kWanting), std::end(kWanting), w.lower) !=
                                            std::end(kWanting);
                                   });
    if (!wants) std::fill(believed.begin() + static_cast<std::ptrdiff_t>(i), believed.begin() + static_cast<std::ptrdiff_t>(end), true);
    i = end;
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word) continue;
    for (std::string_view piece : hyphen_pieces(t[i].lower)) {
      if (!piece.empty()) q.word_believed.push_back(believed[i]);
    }
  }
}

void read_token_facts(std::span<const Token> tokens, std::size_t i, QuestionFacts& q) {
  const Token& t = tokens[i];
  TokenFacts& f = q.at[i];
  switch (t.kind) {
    case TokenKind::Word:
      for (std::string_view piece : hyphen_pieces(t.lower)) {
        f.pieces.push_back(normalize_word(without_apostrophes(piece)));
      }
      if (!opens_label(tokens, i)) {
        for (const std::string& p : f.pieces) q.stems.insert(word_stem(p));
      }
      if (t.lower.find('-') == std::string::npos) {
        q.whole_words.insert(normalize_word(without_apostrophes(t.lower)));
      }
      f.capitals = written_in_capitals(t.text);
      if (f.capitals) q.capitals.push_back(normalize_word(t.lower));
      break;
    case TokenKind::Number: {
      f.unit = value_unit(tokens, i);
      f.percent = i + 1 < tokens.size() && tokens[i + 1].text == "%";
      const std::size_t span = f.percent ? 1 : f.unit ? f.unit->tokens : 0;
      f.words = neighbour_words(tokens, i, span);
      f.list_words = span == 0 ? f.words : neighbour_words(tokens, i, 0);
      f.number_run = number_run(tokens, i);
      f.blank_run = blank_run(tokens, i);
      break;
    }
    case TokenKind::List:
      f.list = read_list_value(t.text);
      f.list_words = neighbour_words(tokens, i, 0);
      break;
    case TokenKind::Symbol:
      break;
  }
  f.point = point_after(tokens, i);
  f.point_value = value_at_point(tokens, i);
}

}  // namespace

QuestionFacts question_facts(const ReaderIndex& index, std::span<const Token> tokens) {
  QuestionFacts q;
  q.tokens = tokens;
  q.words = word_parts(tokens);
  q.word_set = question_word_set(q.words);
  q.at.resize(tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    read_token_facts(tokens, i, q);
  }
  q.asked = read_asked(tokens);
  for (std::size_t i = 0; i < q.asked.request.request; ++i) {
    if (!opens_request(tokens, i)) continue;
    std::size_t end = i + 1;
    while (end < q.asked.request.request && !SENTENCE_END_MARKS.contains(tokens[end].text)) ++end;
    q.earlier_requests.push_back({i, end});
    i = end;
  }
  if (!q.asked.request_word) {
    // (Not a last sentence that only refers back: "... fit of 5 7 8 12 - need all of them".)
    if (const std::optional<std::size_t> last = last_sentence(tokens); last && !refers_back(tokens.subspan(*last))) {
      q.last = read_asked(tokens.subspan(*last));
      q.last_after_arrow = tokens[*last - 1].text == ">" || tokens[*last - 1].text == "\u2192" ||
                           hands_over(tokens, *last - 1);
    }
  }
  q.main_words = main_words(std::span<const std::string>(q.words),
                            [&](const std::string& w) { return document_count(index, w); });
  q.model_labels = model_labels(tokens);
  q.all_model_labels = q.model_labels;
  for (std::string& label : one_order_labels(tokens)) q.all_model_labels.push_back(std::move(label));
  q.model_orders = written_model_orders(tokens);
  q.negation = first_negation(q.words);
  mark_denials(q);
  mark_beliefs(q);
  read_model_order_tokens(q);
  q.equation = first_equation(tokens);
  return q;
}

}  // namespace zu
