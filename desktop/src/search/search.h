// Capability search for the window: the engine's hits titled from the catalogue, in a fixed
// order, with the last answer kept in a process-wide one-entry cache.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu {
class JsonValue;
}

namespace kestov {

// The id of the one built-in model; a literal, so views of it stay valid for the whole run.
inline constexpr std::string_view kTimeSeriesModelId = "time_series";

// One search result as the window keeps and shows it.
struct SearchHit {
  std::string key;            // the capability id
  std::string title;          // the catalogue's title, else the engine's name, else the key
  std::string topic;          // the catalogue's topic, else the topic the caller passed
  std::string model_display;  // the catalogue's display name of the model, else the model id
  std::string_view model_id;  // static text
  float score = 0.0f;
};

// A hit titled from the catalogue: the first topic of the model's entry that lists `key` gives
// the title and the topic; without one the name (or the key when the name is empty) and the
// given topic stand.
SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name,
                          std::string_view topic, float score);

SearchHit clone_search_hit(const SearchHit& hit);

// An engine hit's "score": its decimal text read as a double and narrowed to a float; 0 when it
// is missing, not a number, does not read or is not finite.
float hit_score(const zu::JsonValue* score);

// The engine's search: the JSON text of at most `limit` capability hits for a trimmed query.
using EngineSearchFn = std::string (*)(std::string_view query, std::size_t limit);

// The engine's search of the time-series pack (built first when it does not exist yet).
std::string engine_search_time_series(std::string_view query, std::size_t limit);

// The one remembered answer: the trimmed query and limit it was asked with, and its hits.
// Each call takes the lock on its own, so the cache is never locked across an engine search.
class SearchCache {
 public:
  std::optional<std::vector<SearchHit>> find(std::string_view query, std::size_t limit);
  void store(std::string_view query, std::size_t limit, const std::vector<SearchHit>& hits);

 private:
  struct Entry {
    std::string query;
    std::size_t limit = 0;
    std::vector<SearchHit> hits;
  };
  std::mutex mutex_;
  std::optional<Entry> entry_;
};

// A cache in its starting state: unlocked and empty.
SearchCache init_search_cache();

// The process-wide cache behind search_capabilities, made by init_search_cache on first use and
// kept until the process ends.
SearchCache& search_cache();

// The hits of an engine answer (a JSON array of {"key", "name", "topic", "score", ...}) for the
// time-series model, sorted by score descending, then model id, then key, and cut to `limit`.
// Text that does not read as an array gives no hits.
std::vector<SearchHit> hits_from_engine_text(std::string_view json_text, std::size_t limit);

// The search behind search_capabilities, with its cache and engine given: a query that trims to
// nothing gives no hits and touches neither; a cached (trimmed query, limit) is copied; anything
// else runs the engine (the cache's lock is not held meanwhile) and replaces the entry.
std::vector<SearchHit> search_with(SearchCache& cache, EngineSearchFn engine,
                                   std::string_view query, std::size_t limit);

// At most `limit` hits for `query`, best first, through the process-wide cache and the engine's
// search of the time-series pack. Any thread may call it.
std::vector<SearchHit> search_capabilities(std::string_view query, std::size_t limit);

}  // namespace kestov
