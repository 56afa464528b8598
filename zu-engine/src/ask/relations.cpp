// Readings of relations (formula capabilities): a label names the asked symbol, the stated
// quantities go to the other symbols by their units and words, implied values and defaults fill
// the rest.
#include <algorithm>
#include <limits>
#include <optional>

#include "ask/index.h"
#include "ask/rank.h"
#include "ask/terms.h"
#include "ask/word_lists.h"
#include "ask/words.h"
#include "engine/json_number.h"
#include "engine/pack.h"
#include "runtime/messages.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// Only the first 40 ranked capabilities are tried as relations.
constexpr std::size_t kRankedRelationsRead = 40;
constexpr float kRelationDominance = 1.25f;
// Added to a stated quantity's score for a symbol when that symbol is the only given one whose
// kind has the quantity's dimensions.
constexpr float kOnlyKindBonus = 1.0f;

// Points into the pack's label map (key as phrase, pair as kind and role), so a Label is valid
// only while the pack is alive and unchanged.
struct Label {
  const std::string* phrase = nullptr;
  const std::string* kind = nullptr;
  const std::string* role = nullptr;
};

// The labels in byte order of phrase, kind and role.
std::vector<Label> sorted_labels(const ModelPack& pack) {
  std::vector<Label> labels;
  for (const auto& [phrase, kr] : pack.labels) labels.push_back({&phrase, &kr.first, &kr.second});
  // Sorting fixes which label wins among equal lengths, whatever the map's own order.
  std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
    if (*a.phrase != *b.phrase) return *a.phrase < *b.phrase;
    if (*a.kind != *b.kind) return *a.kind < *b.kind;
    return *a.role < *b.role;
  });
  return labels;
}

// The longest label phrase among the asked words; none when none occurs or the longest ones name
// different quantities.
std::optional<Label> choose_label(const ModelPack& pack, const TermsReading& terms) {
  // Length is counted in words. Given "speed" and "average speed" in the asked words, the two-word
  // label wins; two labels of the same length count as a conflict only when their kind or role
  // differs, and a longer label later clears an earlier conflict.
  std::size_t best_len = 0;
  std::optional<Label> best;
  bool conflict = false;
  for (const Label& label : sorted_labels(pack)) {
    const std::size_t len = text_words(*label.phrase).size();
    // Shorter labels are skipped before the costlier test of whether the phrase occurs.
    if (len < best_len || !phrase_occurs(*label.phrase, terms.asked_word_list)) continue;
    if (len > best_len) {
      best = label;
      best_len = len;
      conflict = false;
    } else if (*label.kind != *best->kind || *label.role != *best->role) {
      conflict = true;
    }
  }
  if (conflict) return std::nullopt;
  return best;
}

// The asked content words that the chosen label does not account for, sorted and distinct.
std::vector<std::string> leftover_words(const TermsReading& terms, const std::optional<Label>& label) {
  WordSet label_words;
  if (label) {
    for (const std::string& w : text_words(*label->phrase)) label_words.insert(normalize_word(w));
  }
  std::vector<std::string> out;
  for (const std::string& w : terms.asked_content) {
    // "how" is never left over, so "how fast" leaves only "fast".
    if (w != "how" && !label_words.contains(w)) out.push_back(w);
  }
  std::sort(out.begin(), out.end());
  return out;
}

WordSet content_set(std::string_view text) {
  const std::vector<std::string> words = content_words(text);
  return word_set(words);
}

// Candidates are the symbols of the label's kind and, unless the label's role is "plain", its
// role. They are scored by the content words their descriptions share with the asked words. A
// single candidate wins whatever its score; among several, scores 3 and 1 pick the first, while 2
// and 2, or a best of 0, pick none.
const RelationSymbol* choose_target(const Relation& rel, const Label& label,
                                    const TermsReading& terms) {
  std::vector<std::pair<std::size_t, const RelationSymbol*>> candidates;
  for (const RelationSymbol& s : rel.symbols) {
    if (s.kind == *label.kind && (*label.role == "plain" || s.role == *label.role)) {
      candidates.emplace_back(shared_word_count(content_set(s.desc), terms.asked_content), &s);
    }
  }
  if (candidates.empty()) return nullptr;
  if (candidates.size() == 1) return candidates[0].second;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (candidates[0].first == 0 || candidates[0].first == candidates[1].first) return nullptr;
  return candidates[0].second;
}

// A context tag such as "low_speed" reads "low speed" in the doubt.
std::string blanks_for_underscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

bool holds_any(const WordSet& set, std::span<const std::string> tags) {
  return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return set.contains(t); });
}

// The words that describe a given symbol: its description and the phrases of the labels of
// exactly its kind and role.
WordSet given_symbol_words(const ModelPack& pack, const RelationSymbol& s) {
  WordSet set = content_set(s.desc);
  for (const auto& [phrase, kr] : pack.labels) {
    // Unlike choose_target, the role must match exactly here: "plain" is no wildcard.
    if (kr.first != s.kind || kr.second != s.role) continue;
    for (std::string& w : content_words(phrase)) set.insert(std::move(w));
  }
  return set;
}

std::string implied_value_text(const JsonValue& entry) {
  const JsonValue* value = entry.member("value");
  const JsonValue* unit = entry.member("unit");
  // A missing or non-numeric value gives NaN, and a missing unit leaves only the number followed
  // by a blank.
  double x = std::numeric_limits<double>::quiet_NaN();
  if (value != nullptr && value->is_number()) {
    x = json_number_double(value->number_text()).value_or(x);
  }
  return float_repr(x) + " " + (unit != nullptr && unit->is_string() ? unit->as_string() : std::string());
}

std::string entry_text(const JsonValue& entry, std::string_view key, std::string fallback = "") {
  const JsonValue* v = entry.member(key);
  return v != nullptr && v->is_string() ? v->as_string() : fallback;
}

// One relation read with the chosen label, or none when it cannot be read so.
std::optional<CandidateReading> read_relation(const ReaderIndex& index, const ModelPack& pack,
                                              const Relation& rel, const Label& label,
                                              const TermsReading& terms,
                                              std::span<const std::string> leftovers,
                                              float score) {
  const RelationSymbol* target = choose_target(rel, label, terms);
  if (target == nullptr) return std::nullopt;
  CandidateReading r;
  r.key = rel.key;
  // A missing required tag only adds a doubt; an excluded tag present drops the relation.
  for (const std::string& tag : rel.requires_) {
    if (!terms.context_tags.contains(tag)) {
      r.doubts.push_back(msg(Msg::DoubtSituation, blanks_for_underscores(tag)));
    }
  }
  if (holds_any(terms.context_tags, rel.excludes)) return std::nullopt;

  std::vector<const RelationSymbol*> given;
  for (const RelationSymbol& s : rel.symbols) {
    // Matched by name, so every symbol sharing the target's name is left out of the given ones.
    if (s.name != target->name) given.push_back(&s);
  }
  std::vector<WordSet> given_words;
  for (const RelationSymbol* s : given) given_words.push_back(given_symbol_words(pack, *s));
  std::vector<const units::UnitDims*> given_dims;
  for (const RelationSymbol* s : given) {
    const auto kind = pack.kinds.find(s->kind);
    // A symbol whose kind the pack does not know has no dimensions, so no stated quantity can go
    // to it; only an implied value or its default can fill it.
    given_dims.push_back(kind == pack.kinds.end() ? nullptr : &kind->second.dims);
  }

  // One row per stated quantity and one column per given symbol. A cell scores the quantity's
  // neighbouring words against the symbol's words, weighted by the index's idf, and stays 0 where
  // the dimensions differ.
  std::vector<std::vector<float>> scores;
  for (const StatedQuantity& q : terms.stated_quantities) {
    std::vector<float>& row = scores.emplace_back(given.size(), 0.0f);
    std::size_t same_dims = 0;
    for (const units::UnitDims* d : given_dims) same_dims += d != nullptr && *d == q.dims ? 1 : 0;
    for (std::size_t c = 0; c < given.size(); ++c) {
      if (given_dims[c] == nullptr || *given_dims[c] != q.dims) continue;
      row[c] = neighbour_score(q.neighbours, given_words[c], index.idf);
      if (same_dims == 1) row[c] += kOnlyKindBonus;
    }
  }
  const ValueAssignment a = assign_values(scores, kRelationDominance);
  // A stated quantity that lands on no symbol means the relation cannot account for the question,
  // so it is not read at all.
  if (!a.free_rows.empty()) return std::nullopt;
  std::vector<std::optional<ArgValue>> values(given.size());
  for (const auto& [row, col] : a.pairs) {
    values[col] = ArgValue{ArgValue::Text{terms.stated_quantities[row].text}};
  }

  // Each implied entry whose phrase occurs in the question fills the first still-empty symbol of
  // its kind and role. An entry without a role matches only symbols whose role is "plain".
  if (const JsonValue* implied = pack.terms.is_object() ? pack.terms.member("implied") : nullptr;
      implied != nullptr && implied->is_array()) {
    for (const JsonValue& entry : implied->items()) {
      if (!entry.is_object()) continue;
      if (!phrase_occurs(entry_text(entry, "phrase"), terms.question_word_list)) continue;
      const std::string kind = entry_text(entry, "kind");
      const std::string role = entry_text(entry, "role", "plain");
      for (std::size_t c = 0; c < given.size(); ++c) {
        if (values[c] || given[c]->kind != kind || given[c]->role != role) continue;
        values[c] = ArgValue{ArgValue::Text{implied_value_text(entry)}};
        break;
      }
    }
  }

  for (std::size_t c = 0; c < given.size(); ++c) {
    if (values[c]) continue;
    const auto& def = given[c]->default_value;
    // An empty symbol is needed unless it has a default that no present context tag switches off.
    // A default in force adds nothing to the inputs.
    if (!def || holds_any(terms.context_tags, def->unless)) r.needs.push_back(given[c]->name);
  }
  // Inputs follow the relation's own symbol order, one for each symbol that received a value.
  for (const RelationSymbol& s : rel.symbols) {
    for (std::size_t c = 0; c < given.size(); ++c) {
      if (given[c] == &s && values[c]) r.inputs.push_back(EngineArg{s.name, *values[c]});
    }
  }
  r.doubts.insert(r.doubts.end(), terms.general_doubts.begin(), terms.general_doubts.end());

  WordSet target_words = content_set(target->desc);
  // The kind and role add their underscore-separated parts, normalised, so a kind "wave_speed"
  // lets "wave" and "speed" be asked without doubt.
  for (const std::string* field : {&target->kind, &target->role}) {
    std::size_t start = 0;
    while (start <= field->size()) {
      std::size_t cut = field->find('_', start);
      if (cut == std::string::npos) cut = field->size();
      target_words.insert(normalize_word(std::string_view(*field).substr(start, cut - start)));
      start = cut + 1;
    }
  }
  // Only the first asked word that is neither about the target nor a data noun is reported, so a
  // reading gets at most one such doubt.
  for (const std::string& w : leftovers) {
    if (target_words.contains(w) || DATA_NOUNS.contains(w)) continue;
    r.doubts.push_back(msg(Msg::DoubtAskedNotPart, w, target->desc));
    break;
  }
  r.target = target->name;
  r.score = score;
  return r;
}

}  // namespace

std::vector<CandidateReading> read_relations(const ReaderIndex& index,
                                             std::span<const RankedCapability> ranked,
                                             const ModelPack& pack, TermsReading& terms) {
  // The label and leftovers come from the question alone, so they are found once for all
  // relations.
  const std::optional<Label> label = choose_label(pack, terms);
  const std::vector<std::string> leftovers = leftover_words(terms, label);
  std::vector<CandidateReading> readings;
  for (std::size_t i = 0; i < ranked.size() && i < kRankedRelationsRead; ++i) {
    const std::string& key = index.entries[ranked[i].index].key;
    const auto rel = std::find_if(pack.relations.begin(), pack.relations.end(),
                                  [&](const Relation& r) { return r.key == key; });
    // Keys the pack holds no relation for are skipped, and without a label no relation is read.
    if (rel == pack.relations.end() || !label) continue;
    if (std::optional<CandidateReading> r =
            read_relation(index, pack, *rel, *label, terms, leftovers, ranked[i].score)) {
      readings.push_back(std::move(*r));
    }
  }
  // The doubt goes to the shared terms rather than to a reading, since there are none.
  if (!label) terms.general_doubts.push_back(msg(Msg::DoubtQuantityNotNamed));
  return readings;
}

}  // namespace zu
