// Capability search for the window: engine hits titled from the catalogue, sorted, cut and cached.
#include "search/search.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ask/search.h"
#include "data/builtin_models.h"
#include "json/value.h"
#include "lib/registration.h"
#include "text/unicode.h"

namespace kestov {

namespace {

// The view points into `object`, so it lives only as long as that value; a missing or non-string
// member gives an empty view.
std::string_view string_member(const zu::JsonValue& object, std::string_view key) {
  const zu::JsonValue* v = object.member(key);
  return v && v->is_string() ? std::string_view(v->as_string()) : std::string_view();
}

}  // namespace

std::string engine_search_time_series(std::string_view query, std::size_t limit) {
  return zu::engine_search(ts::time_series_model(), query, limit);
}

SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name,
                          std::string_view topic, float score) {
  SearchHit hit;
  // When the catalogue places the key, its title and topic win over the engine's name and topic.
  if (const std::optional<CatalogPlace> place = catalog_place(model_id, key)) {
    hit.title = place->capability->title;
    hit.topic = place->topic->name;
  } else {
    hit.title = std::string(name.empty() ? key : name);
    hit.topic = std::string(topic);
  }
  const IndexModel* model = catalog_entry(model_id);
  // model_id keeps the caller's view, so it must stay valid for as long as the hit does.
  hit.model_display = model ? model->display : std::string(model_id);
  hit.key = std::string(key);
  hit.model_id = model_id;
  hit.score = score;
  return hit;
}

SearchHit clone_search_hit(const SearchHit& hit) { return hit; }

float hit_score(const zu::JsonValue* score) {
  if (!score || !score->is_number()) return 0.0f;
  const std::string_view text = score->number_text();
  double d = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  // The whole text must read as a double. Example: "0.75" gives 0.75f; "0.75x" and values
  // from_chars reports as out of range give 0.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return 0.0f;
  return static_cast<float>(d);
}

std::optional<std::vector<SearchHit>> SearchCache::find(std::string_view query,
                                                        std::size_t limit) {
  std::lock_guard lock(mutex_);
  // A hit needs both the query and the limit to match; the hits are returned as a copy made under
  // the lock.
  if (entry_ && entry_->query == query && entry_->limit == limit) return entry_->hits;
  return std::nullopt;
}

void SearchCache::store(std::string_view query, std::size_t limit,
                        const std::vector<SearchHit>& hits) {
  std::lock_guard lock(mutex_);
  // Each store replaces the single entry, so only the most recent query is remembered.
  entry_ = Entry{std::string(query), limit, hits};
}

SearchCache init_search_cache() { return SearchCache(); }

SearchCache& search_cache() {
  // A function-local static, so it is built once even when several threads reach it at once.
  static SearchCache cache = init_search_cache();
  return cache;
}

std::vector<SearchHit> hits_from_engine_text(std::string_view json_text, std::size_t limit) {
  std::vector<SearchHit> hits;
  const zu::JsonParseResult parsed = zu::json_parse(json_text);
  if (parsed && parsed.value().is_array()) {
    for (const zu::JsonValue& item : parsed.value().items()) {
      const zu::JsonValue* key = item.member("key");
      if (!key || !key->is_string()) continue;
      hits.push_back(make_search_hit(kTimeSeriesModelId, key->as_string(), string_member(item, "name"),
                                     string_member(item, "topic"),
                                     hit_score(item.member("score"))));
    }
  }
  // Scores that do not compare (a NaN cannot arise from hit_score, but keep the order total)
  // count as equal; ties go by model id and then key, byte by byte.
  std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
    // Example: scores 0.9, 0.5, 0.5 keep 0.9 first; the two 0.5 hits are then ordered by model id
    // and key.
    if (a.score > b.score) return true;
    if (b.score > a.score) return false;
    if (a.model_id != b.model_id) return a.model_id < b.model_id;
    return a.key < b.key;
  });
  // The cut comes after sorting, so the best hits are the ones kept.
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

std::vector<SearchHit> search_with(SearchCache& cache, EngineSearchFn engine,
                                   std::string_view query, std::size_t limit) {
  const std::string_view trimmed = zu::strip_white_space(query);
  if (trimmed.empty()) return {};
  // The cached hits come back as a copy; the engine is not called.
  if (std::optional<std::vector<SearchHit>> cached = cache.find(trimmed, limit)) return *cached;
  // No lock is held here, so two threads asking the same new query may both run the engine, and
  // the later store wins.
  std::vector<SearchHit> hits = hits_from_engine_text(engine(trimmed, limit), limit);
  cache.store(trimmed, limit, hits);
  return hits;
}

std::vector<SearchHit> search_capabilities(std::string_view query, std::size_t limit) {
  return search_with(search_cache(), engine_search_time_series, query, limit);
}

}  // namespace kestov
