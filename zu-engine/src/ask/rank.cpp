// Matching query words to index words (exact, prefix, edit distance) and ranking capabilities.
#include "ask/rank.h"

#include <algorithm>
#include <numeric>

#include "ask/index.h"
#include "text/utf8.h"

namespace zu {

namespace {

// Collects at most `limit` code points of `word`, so the edit distance below works on characters
// rather than on bytes.
std::u32string first_chars(std::string_view word, std::size_t limit) {
  std::u32string out;
  for (char32_t c : code_points(word)) {
    if (out.size() == limit) break;
    out += c;
  }
  return out;
}

// The Levenshtein distance of a and b when it is at most `limit`, else limit + 1. Rows stop as
// soon as every entry of one exceeds the limit.
std::size_t bounded_edit_distance(std::u32string_view a, std::u32string_view b,
                                  std::size_t limit) {
  // The difference in length is a lower bound on the distance, so a gap above the limit needs no
  // table at all.
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  // Two rolling rows of the table. `prev` starts as 0..|b|, the cost of building each prefix of b
  // from the empty string.
  std::vector<std::size_t> prev(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(prev.begin(), prev.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t smallest = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitute = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({prev[j] + 1, row[j - 1] + 1, substitute});
      smallest = std::min(smallest, row[j]);
    }
    // Along any path through the table the values never decrease, so once a whole row exceeds the
    // limit the final distance must exceed it too.
    if (smallest > limit) return limit + 1;
    std::swap(prev, row);
  }
  // Clamped so that a distance just over the limit reads as limit + 1, the same value the early
  // exits return.
  return std::min(prev[b.size()], limit + 1);
}

bool starts_with(std::string_view s, std::string_view head) {
  return s.size() >= head.size() && s.substr(0, head.size()) == head;
}

}  // namespace

MatchList expand_word(std::span<const std::string> vocabulary, std::string_view word,
                      bool open_word) {
  // n counts code points, not bytes, so the length thresholds below hold for non-ASCII words.
  const std::size_t n = utf8_count(word);
  const float prefix = open_word ? kOpenPrefixWeight : kPrefixWeight;
  const bool prefixes = n >= 3 || (n == 2 && open_word);
  const std::size_t limit = n <= 6 ? 1 : 2;
  // Edit distance compares only the first kEditCompareChars characters of each word.
  const std::u32string head = n >= 4 ? first_chars(word, kEditCompareChars) : std::u32string();

  MatchList out;
  for (const std::string& v : vocabulary) {
    // The checks run exact, then prefix, then edit distance, so each vocabulary word gets one
    // match at its best class.
    if (v == word) {
      out.push_back({v, kExactMatchWeight});
    } else if (prefixes && starts_with(v, word)) {
      out.push_back({v, prefix});
    } else if (n >= 4) {
      const std::size_t d = bounded_edit_distance(head, first_chars(v, kEditCompareChars), limit);
      // For example, "arima" (5 characters, limit 1) against "arma" gives distance 1, so
      // kNearMissWeight.
      if (d <= limit) out.push_back({v, d <= 1 ? kNearMissWeight : kFarMissWeight});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const WordMatch& a, const WordMatch& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.word < b.word;
  });
  // The list is cut only after sorting, so the best matches are the ones kept.
  if (out.size() > kMatchListLimit) out.resize(kMatchListLimit);
  return out;
}

std::vector<RankedCapability> rank_capabilities(const ReaderIndex& index,
                                                std::span<const MatchList> match_lists) {
  std::vector<RankedCapability> ranked;
  if (index.entries.empty() || match_lists.empty()) return ranked;
  auto idf_of = [&](const std::string& w) {
    const auto it = index.idf.find(w);
    return it == index.idf.end() ? 0.0f : it->second;
  };

  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    float total = 0.0f;
    for (const MatchList& list : match_lists) {
      float best = 0.0f;
      for (const WordMatch& m : list) {
        const float w = idf_of(m.word);
        for (const WordField& f : index.entries[i].fields) {
          // Each query word adds its single best product of field weight, match weight and idf.
          // For example, 2 × 0.7 × 1.5 = 2.1. Words missing from the idf table add 0.
          if (f.words.contains(m.word)) best = std::max(best, (f.weight * m.weight) * w);
        }
      }
      total = total + best;
    }
    if (total > 0.0f) ranked.push_back({i, total});
  }

  TextSet exact;
  for (const MatchList& list : match_lists) {
    for (const WordMatch& m : list) {
      if (m.weight >= kExactMatchWeight) exact.insert(m.word);
    }
  }
  for (RankedCapability& r : ranked) {
    const NameWords& nw = index.name_words[r.index];
    // Names whose weight is not above zero are skipped, so the division below never divides by
    // zero.
    if (!(nw.weight > 0.0f)) continue;
    float s = 0.0f;
    for (const std::string& w : nw.words) {
      if (exact.contains(w)) s += idf_of(w);
    }
    // For example, two exact name words with idf 1 and 2 and a name weight of 3 give (3 × 4) / 3 =
    // 4.
    r.score += (s * kNameBonusFactor) / nw.weight;
  }

  // Sorting comes after the name bonus, because the bonus can change the order.
  sort_ranked(index, ranked);
  return ranked;
}

void sort_ranked(const ReaderIndex& index, std::vector<RankedCapability>& ranked) {
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](const RankedCapability& a, const RankedCapability& b) {
                     if (a.score != b.score) return a.score > b.score;
                     return index.entries[a.index].key < index.entries[b.index].key;
                   });
}

}  // namespace zu
