// Reading a procedure's words once: those of its inputs, outputs and name, its vocabularies, and
// what the index knows of it.
#include "ask/procedure_facts.h"

#include <algorithm>
#include <cctype>

#include "ask/index.h"
#include "ask/token.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/pack.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

void add_words(WordSet& set, std::span<const std::string> words) {
  set.insert(words.begin(), words.end());
}

// The capability's own words: the content words of its name, topic and keywords (`keywords`
// those of all its keywords).
WordSet capability_vocabulary(const Procedure& proc, const ProcedureFacts& f,
                              std::span<const std::string> keywords) {
  WordSet set;
  add_words(set, f.name_words);
  add_words(set, content_words(proc.topic));
  add_words(set, keywords);
  return set;
}

// The words of everything the capability computes from and gives: the content words of its
// name, outputs (and their symbols), inputs and keywords.
WordSet result_vocabulary(const Procedure& proc, const ProcedureFacts& f,
                          std::span<const std::string> keywords) {
  WordSet set;
  add_words(set, f.name_words);
  // Reads f.outputs by the index of proc.outputs, so the output facts must be built first and stay
  // parallel to the outputs; procedure_facts fills them before it calls this. The symbol goes in
  // whole, lower-cased and normalised, not in pieces.
  for (std::size_t k = 0; k < proc.outputs.size(); ++k) {
    set.insert(f.outputs[k].content.begin(), f.outputs[k].content.end());
    set.insert(normalize_word(to_lower(proc.outputs[k].symbol)));
  }
  // Inputs add only their meaning's content words; their symbols are not part of this vocabulary.
  for (const InputFacts& in : f.inputs) add_words(set, in.meaning_words);
  add_words(set, keywords);
  return set;
}

bool says_nothing_particular(std::span<const std::string> meaning_words) {
  // Returns false at the first word that is neither a data noun nor a single character (utf8_count
  // counts characters, not bytes), so an empty meaning gives true.
  for (const std::string& w : meaning_words) {
    if (!DATA_NOUNS.contains(w) && utf8_count(w) != 1) return false;
  }
  return true;
}

// The name's words as written whole: a hyphenated word gives none of its pieces.
WordSet whole_name_words(std::string_view name) {
  WordSet set;
  for (const Token& t : tokenize_question(name)) {
    // A hyphenated token is dropped whole here, while content_words elsewhere may keep its pieces;
    // stop words are tested after normalising.
    if (t.kind != TokenKind::Word || t.lower.find('-') != std::string::npos) continue;
    std::string w = normalize_word(without_apostrophes(t.lower));
    if (!STOP_WORDS.contains(w)) set.insert(std::move(w));
  }
  return set;
}

// The abbreviations that a name spells out, each with the words it abbreviates: a word of the
// name that is the initials of a run of the name's other words, as MAE of "Mean absolute error
// (MAE)" or CAGR of "Compound average growth rate of a series (CAGR)".
std::vector<std::pair<std::string, std::vector<std::string>>> name_abbreviations(
    std::string_view name) {
  std::vector<std::string> words = content_words(name);
  // Hyphenated words are removed before the search, so they can neither be an abbreviation nor
  // part of the run it spells, and the words around them count as adjacent.
  std::erase_if(words, [](const std::string& w) { return w.find('-') != std::string::npos; });
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (std::size_t a = 0; a < words.size(); ++a) {
    const std::string& abbreviation = words[a];
    // An abbreviation of n letters needs exactly n consecutive other words, compared letter by
    // letter and case-sensitively with their first characters.
    const std::size_t n = abbreviation.size();
    if (n < 2) continue;
    for (std::size_t start = 0; start + n <= words.size(); ++start) {
      // Any window that contains the abbreviation itself is skipped. For words mean, absolute,
      // error, mae: at a = 3 and n = 3, the window at 0 gives m, a, e, so the pair is ("mae",
      // {mean, absolute, error}).
      if (a >= start && a < start + n) continue;
      bool spelt = true;
      for (std::size_t k = 0; k < n && spelt; ++k) {
        spelt = words[start + k].front() == abbreviation[k];
      }
      if (!spelt) continue;
      out.emplace_back(abbreviation, std::vector<std::string>(words.begin() + start,
                                                              words.begin() + start + n));
      // Only the first matching run is kept for each abbreviation.
      break;
    }
  }
  return out;
}

// The model labels a capability's name writes ("ARIMA(p,1,0)", "ARMA(1,1)"), lower-cased and
// without blanks: a word with a bracketed list right after it.
std::vector<std::string> name_model_labels(std::string_view name) {
  std::vector<std::string> out;
  const std::string lower = to_lower(name);
  for (std::size_t open = lower.find('('); open != std::string::npos; open = lower.find('(', open + 1)) {
    std::size_t start = open;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(lower[start - 1]))) --start;
    const std::size_t close = lower.find(')', open);
    if (start == open || close == std::string::npos) continue;
    std::string label;
    // Copies from the first letter to the first ")" after the "(", dropping blanks: "arima(p, 1,
    // 0) model" gives "arima(p,1,0)".
    for (std::size_t k = start; k <= close; ++k) {
      if (lower[k] != ' ') label += lower[k];
    }
    out.push_back(std::move(label));
  }
  return out;
}

bool writes_orders(std::string_view name) {
  for (std::size_t i = name.find('('); i != std::string::npos; i = name.find('(', i + 1)) {
    // Any character other than a blank right before a "(" counts, so "AR(p)" gives true and "Mean
    // absolute error (MAE)" false; a "(" at the very start never counts.
    if (i > 0 && name[i - 1] != ' ') return true;
  }
  return false;
}

// A symbol as a whole and piece by piece ("phi" of the coefficients phi, "df" of model_df).
void add_symbol_words(WordSet& set, std::string_view symbol) {
  set.insert(normalize_word(to_lower(symbol)));
  for (std::string& piece : symbol_pieces(symbol)) set.insert(std::move(piece));
}

InputFacts input_facts(const InputSpec& in) {
  InputFacts f;
  f.lower_symbol = to_lower(in.symbol);
  f.meaning_words = content_words(in.meaning);
  f.words = described_word_set(f.meaning_words, in.symbol);
  f.says_nothing_particular = says_nothing_particular(f.meaning_words);
  f.choice = choice_ways(in);
  // One entry per choice, in the order of in.choices.
  for (const std::string& choice : in.choices) f.choice_texts.push_back(text_words(choice));
  return f;
}

OutputFacts output_facts(const OutputSpec& out) {
  OutputFacts f;
  const std::vector<std::string> meaning = content_words(out.meaning);
  const std::string symbol = normalize_word(to_lower(out.symbol));
  f.words = described_word_set(meaning, out.symbol);
  // symbol_words and meaning_words both add the whole normalised symbol, to words and to content
  // respectively; content alone leaves it out.
  WordSet symbol_words = f.words;
  symbol_words.insert(symbol);
  f.symbol_words = StemmedSet(std::move(symbol_words));
  f.content = WordSet(meaning.begin(), meaning.end());
  f.meaning_words = f.content;
  f.meaning_words.insert(symbol);
  f.pieces = symbol_pieces(out.symbol);
  f.head = text_phrase_head(out.meaning);
  static constexpr std::string_view kMany[] = {"series", "sequence", "each", "every", "all"};
  const std::vector<std::string> written = text_words(out.meaning);
  // ("the Q statistic of the series": a series it is computed from is no series it is.)
  for (std::size_t k = 0; k < written.size() && !f.series; ++k) {
    const bool of = (k >= 1 && written[k - 1] == "of") || (k >= 2 && written[k - 2] == "of" && written[k - 1] == "the");
    f.series = !of && std::find(std::begin(kMany), std::end(kMany), written[k]) != std::end(kMany);
  }
  for (const std::string& w : f.head) f.normal_head.push_back(normalize_word(w));
  std::string text = to_lower(out.meaning);
  // Cuts at the first "("; when there is none, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('('));
  // Only the first " of " is read.
  if (const std::size_t of = text.find(" of "); of != std::string::npos) {
    std::vector<std::string> after;
    std::string word;
    // Runs one past the end with a blank in its place, so the last word is flushed too; only a to
    // z and "-" make words, so digits and apostrophes split them.
    for (std::size_t c = of + 4; c <= text.size(); ++c) {
      const char ch = c < text.size() ? text[c] : ' ';
      if ((ch >= 'a' && ch <= 'z') || ch == '-') {
        word.push_back(ch);
      } else if (!word.empty()) {
        after.push_back(std::move(word));
        word.clear();
      }
    }
    // One leading article is skipped. For "the log-likelihood of the innovations", after is [the,
    // innovations] and at is 1, which is the last word, so of_object is "innovations" normalised.
    const std::size_t at = !after.empty() && (after[0] == "the" || after[0] == "a" || after[0] == "an") ? 1 : 0;
    if (at < after.size() && (at + 1 == after.size() || STOP_WORDS.contains(after[at + 1]))) {
      f.of_object = normalize_word(after[at]);
    }
  }
  return f;
}

}  // namespace

WordSet name_word_set(std::string_view name) {
  WordSet set;
  for (std::string& w : content_words(name)) {
    // The same data-noun and hyphen test as for the words of a name; the length is counted in
    // characters.
    if (utf8_count(w) >= 3 && w.find('-') == std::string::npos && !DATA_NOUNS.contains(w)) {
      set.insert(std::move(w));
    }
  }
  return set;
}

ProcedureFacts procedure_facts(const Procedure& proc, const ReaderIndex* index) {
  ProcedureFacts f;
  // The input and output facts and name_words must be filled before the vocabularies, which read
  // them.
  for (const InputSpec& in : proc.inputs) f.inputs.push_back(input_facts(in));
  for (const OutputSpec& out : proc.outputs) f.outputs.push_back(output_facts(out));

  f.name_words = content_words(proc.name);
  for (const std::string& w : text_phrase_head(proc.name)) f.name_head.push_back(normalize_word(w));
  f.name_set = name_word_set(proc.name);
  f.name_stems = StemmedSet(f.name_set);
  f.name_set_words = stemmed_words(f.name_set);
  // distinct_name starts as name_set and loses each abbreviation found in the name; an
  // abbreviation not in name_set (too short, say) leaves it unchanged.
  f.distinct_name = f.name_set;
  for (auto& [abbreviation, words] : name_abbreviations(proc.name)) {
    f.distinct_name.erase(abbreviation);
    std::vector<StemmedWord> stemmed;
    for (std::string& w : words) stemmed.push_back({w, word_stem(w)});
    f.abbreviations.emplace_back(std::move(abbreviation), std::move(stemmed));
  }
  f.distinct_stems = StemmedSet(f.distinct_name);
  f.distinct_words = stemmed_words(f.distinct_name);
  const WordSet whole = whole_name_words(proc.name);
  f.whole_name_stems = StemmedSet(whole);
  f.whole_name_words = stemmed_words(whole);
  // Built from every content word of the name, including the short, hyphenated and data-noun words
  // that name_set drops.
  f.all_name_stems = StemmedSet(WordSet(f.name_words.begin(), f.name_words.end()));
  for (const std::string& w : f.name_words) f.name_word_stems.insert(word_stem(w));
  f.model_labels = name_model_labels(proc.name);
  f.name_writes_orders = writes_orders(proc.name);

  std::vector<std::string> keywords;
  for (const std::string& k : proc.keywords) {
    for (std::string& w : content_words(k)) keywords.push_back(std::move(w));
  }
  f.vocabulary = StemmedSet(capability_vocabulary(proc, f, keywords));
  f.results = StemmedSet(result_vocabulary(proc, f, keywords));
  for (const InputSpec& in : proc.inputs) add_symbol_words(f.own_symbols, in.symbol);
  for (const OutputSpec& out : proc.outputs) add_symbol_words(f.own_symbols, out.symbol);
  // Adds each lowered word with its apostrophes removed, and also its hyphen pieces taken from the
  // lowered text.
  const auto add_computed = [&](std::string_view text) {
    for (const Token& t : tokenize_question(to_lower(text))) {
      if (t.kind != TokenKind::Word) continue;
      f.computed_words.insert(without_apostrophes(t.lower));
      for (std::string_view piece : hyphen_pieces(t.lower)) f.computed_words.insert(std::string(piece));
    }
  };
  add_computed(proc.name);
  for (const std::string& k : proc.keywords) add_computed(k);
  for (const InputSpec& in : proc.inputs) {
    add_computed(in.meaning);
    add_symbol_words(f.computed_words, in.symbol);
  }
  for (const OutputSpec& out : proc.outputs) {
    add_computed(out.meaning);
    add_symbol_words(f.computed_words, out.symbol);
  }

  // Without an index, entry, field_stems and siblings stay empty.
  if (index == nullptr) return f;
  if (const auto at = index->entry_at.find(proc.key); at != index->entry_at.end()) {
    f.entry = at->second;
    for (const WordField& field : index->entries[at->second].fields) {
      for (const std::string& w : field.words) f.field_stems.insert(word_stem(w));
    }
  }
  // Two signatures are looked up: the one built with false plus a ("*", "all") element, and the
  // one built with true. Keys from both are merged in the order found, without repeats.
  InputSignature all = input_signature(proc.inputs, false);
  all.emplace_back("*", "all");
  for (const InputSignature& sig : {all, input_signature(proc.inputs, true)}) {
    const auto found = index->signatures.find(sig);
    if (found == index->signatures.end()) continue;
    for (const std::string& k : found->second) {
      if (std::find(f.siblings.begin(), f.siblings.end(), k) == f.siblings.end()) f.siblings.push_back(k);
    }
  }
  return f;
}

void add_sibling_words(std::vector<ProcedureFacts>& procedures, std::span<const Procedure> specs) {
  // Only siblings that take every input alike, required or not: "regular" of differencing sets
  // it apart from no capability that takes one series and nothing else.
  const auto same_inputs = [&](std::size_t a, std::size_t b) {
    // Siblings must match on the signature built with false, which is stricter than the index
    // lookup.
    return input_signature(specs[a].inputs, false) == input_signature(specs[b].inputs, false);
  };
  const auto at = [&](const std::string& key) -> std::optional<std::size_t> {
    // A linear scan that returns the first procedure with the key, within the shorter of the two
    // lists.
    for (std::size_t k = 0; k < specs.size() && k < procedures.size(); ++k) {
      if (specs[k].key == key) return k;
    }
    return std::nullopt;
  };
  // The words of `a`'s name that `b`'s lacks in every form, and `a`'s abbreviations.
  const auto apart = [](const ProcedureFacts& a, const ProcedureFacts& b, WordSet& into) {
    for (const StemmedWord& w : a.distinct_words) {
      // holds tests the word against the sibling's name stems, so a word counts only if the
      // sibling lacks it in every form.
      if (!b.name_stems.holds(w)) into.insert(w.word);
    }
    for (const auto& [abbreviation, words] : a.abbreviations) {
      // Abbreviations are compared by their text alone.
      if (std::none_of(b.abbreviations.begin(), b.abbreviations.end(),
                       [&](const auto& theirs) { return theirs.first == abbreviation; })) {
        into.insert(abbreviation);
      }
    }
  };
  // Must run after every procedure's facts exist, since it reads other procedures' facts; the
  // words add up over all the siblings.
  for (std::size_t i = 0; i < procedures.size() && i < specs.size(); ++i) {
    ProcedureFacts& f = procedures[i];
    for (const std::string& key : f.siblings) {
      const std::optional<std::size_t> k = at(key);
      // Skips itself, which the index lists among its own siblings.
      if (!k || *k == i || !same_inputs(i, *k)) continue;
      // The first call gives this name's words that the sibling lacks; the second gives the
      // sibling's words that this name lacks. Both go into this procedure's facts.
      apart(f, procedures[*k], f.apart_words);
      apart(procedures[*k], f, f.sibling_words);
    }
  }
}

bool key_piece(const Procedure& procedure, std::string_view word) {
  std::string_view key = procedure.key;
  while (!key.empty()) {
    // When no "_" remains, find gives npos and min takes the rest of the key as the last piece.
    // For "ses_best_alpha" it checks "ses", then "best", then "alpha"; an empty key gives false.
    const std::size_t end = std::min(key.find('_'), key.size());
    if (key.substr(0, end) == word) return true;
    key.remove_prefix(std::min(end + 1, key.size()));
  }
  return false;
}

}  // namespace zu
