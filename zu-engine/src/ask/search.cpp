// Capability search: query words to match lists, ranking, the name and key bonuses, and hits.
#include "ask/search.h"

#include <algorithm>
#include <cmath>

#include "ask/index.h"
#include "ask/rank.h"
#include "ask/token.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "json/value.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Coverage bonus scale: the mean, over an entry's name words, of each word's best match weight is
// multiplied by this. With name words "moving" (1.0) and "average" (0.5), the bonus is 1.5 * 3 / 2
// = 2.25.
constexpr float kNameCoverageFactor = 3.0f;
// Added when the lower-cased key equals the query with spaces written as underscores.
constexpr float kKeyBonus = 10.0f;
// Added only when the key bonus was not, and the query of at least kNameBonusMinChars characters
// occurs inside the lower-cased name.
constexpr float kNameBonus = 3.0f;
constexpr std::size_t kNameBonusMinChars = 3;

// The first `chars` characters of a text.
std::string_view first_chars(std::string_view text, std::size_t chars) {
  return text.substr(0, utf8_advance(text, 0, chars));
}

struct QueryWord {
  std::string word;
  bool open = false;
};

// The last word is marked open only when the query does not end in white space. At most
// kSearchQueryWords words are kept, and apostrophes are dropped ("what's" becomes "whats").
std::vector<QueryWord> query_words(std::string_view q200) {
  bool ends_open = true;
  if (!q200.empty()) {
    // Steps back to the start of the final character; an invalid final sequence counts as not
    // white space, so the last word stays open.
    const Utf8Char last = utf8_decode(q200, utf8_prev(q200, q200.size()));
    ends_open = !(last.valid && is_white_space(last.cp));
  }
  std::vector<QueryWord> words;
  for (const Token& t : tokenize_question(q200)) {
    if (t.kind != TokenKind::Word) continue;
    std::string w;
    for (char c : t.lower) {
      if (c != '\'') w += c;
    }
    words.push_back({std::move(w), false});
    if (words.size() == kSearchQueryWords) break;
  }
  if (!words.empty()) words.back().open = ends_open;
  return words;
}

std::vector<MatchList> match_lists(const ReaderIndex& index, const std::vector<QueryWord>& words) {
  std::vector<MatchList> lists;
  for (const QueryWord& q : words) {
    // A stop word is kept only when it is the open last word, since it may be the start of a
    // longer word.
    if (STOP_WORDS.contains(q.word) && !q.open) continue;
    lists.push_back(expand_word(index.vocabulary, normalize_word(q.word), q.open));
    // A hyphenated word also gets one closed list per piece of at least two bytes.
    if (q.word.find('-') == std::string::npos) continue;
    for (std::string_view piece : hyphen_pieces(q.word)) {
      if (piece.size() < 2) continue;
      lists.push_back(expand_word(index.vocabulary, normalize_word(piece), false));
    }
  }
  return lists;
}

// The largest weight with which any list matched `word`; 0 when none did.
float best_match_weight(const std::vector<MatchList>& lists, const std::string& word) {
  float best = 0.0f;
  for (const MatchList& list : lists) {
    for (const WordMatch& m : list) {
      if (m.word == word) best = std::max(best, m.weight);
    }
  }
  return best;
}

// Falls back to the method text when nothing matched or no sentence shares a content word with the
// matches.
std::string snippet(const IndexEntry& e, const TextSet& matched) {
  std::string_view text = e.method;
  if (!matched.empty()) {
    for (const std::string& t : e.texts) {
      const std::vector<std::string> words = content_words(t);
      if (std::any_of(words.begin(), words.end(),
                      [&](const std::string& w) { return matched.contains(w); })) {
        text = t;
        break;
      }
    }
  }
  std::string out(first_chars(text, kSnippetChars));
  // The ellipsis is added only when the cut dropped something: the byte lengths differ then.
  if (out.size() < text.size()) out += "\u2026";
  return out;
}

// The score widened and rounded to three decimals, halves away from zero.
double score_to_three_decimals(float score) {
  // For example, 1.23456f becomes 1234.56 after scaling, rounds to 1235, and gives 1.235.
  return std::round(static_cast<double>(score) * 1000.0) / 1000.0;
}

}  // namespace

std::string engine_search(const ModelPack& pack, std::string_view query, std::size_t limit) {
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  // The query is cut to kSearchQueryChars characters before it is split into words.
  const std::string_view q200 = first_chars(query, kSearchQueryChars);
  const std::vector<MatchList> lists = match_lists(*index, query_words(q200));
  const std::string qlower = to_lower(strip_white_space(q200));
  // For example, "moving average" becomes "moving_average" for comparison with keys.
  std::string qkey = qlower;
  std::replace(qkey.begin(), qkey.end(), ' ', '_');

  std::vector<RankedCapability> ranked = rank_capabilities(*index, lists);
  for (RankedCapability& r : ranked) {
    const IndexEntry& e = index->entries[r.index];
    const NameWords& nw = index->name_words[r.index];
    if (!nw.words.empty()) {
      float sum = 0.0f;
      for (const std::string& w : nw.words) sum += best_match_weight(lists, w);
      r.score += sum * kNameCoverageFactor / static_cast<float>(nw.words.size());
    }
    // An empty or all-white-space query still gets the coverage bonus, but no key or name bonus.
    if (qlower.empty()) continue;
    if (to_lower(e.key) == qkey) {
      r.score += kKeyBonus;
    } else if (utf8_count(qlower) >= kNameBonusMinChars &&
               to_lower(e.name).find(qlower) != std::string::npos) {
      r.score += kNameBonus;
    }
  }
  // Sorting comes after the bonuses so that they change the order.
  sort_ranked(*index, ranked);

  // Every word in any match list, used to pick each hit's snippet sentence.
  TextSet matched;
  for (const MatchList& list : lists) {
    for (const WordMatch& m : list) matched.insert(m.word);
  }
  JsonValue hits = JsonValue::array();
  // A limit of zero, or no ranked capabilities, gives an array with no hits.
  for (std::size_t k = 0; k < std::min(limit, ranked.size()); ++k) {
    const IndexEntry& e = index->entries[ranked[k].index];
    JsonValue hit = JsonValue::object();
    hit.append("key", JsonValue::string(e.key));
    hit.append("name", JsonValue::string(e.name));
    hit.append("kind", JsonValue::string(e.kind));
    hit.append("topic", JsonValue::string(e.topic));
    hit.append("score", JsonValue::number(score_to_three_decimals(ranked[k].score)));
    hit.append("snippet", JsonValue::string(snippet(e, matched)));
    hits.push(std::move(hit));
  }
  return json_write(hits);
}

}  // namespace zu
