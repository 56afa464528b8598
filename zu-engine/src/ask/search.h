// Capability search: the best-matching capabilities of a pack for a query, as JSON text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zu {

struct ModelPack;

inline constexpr std::size_t kSearchQueryChars = 200;
inline constexpr std::size_t kSearchQueryWords = 12;
inline constexpr std::size_t kSnippetChars = 160;

// The JSON array (compact text) of at most `limit` hits, best first, each
// {"key", "name", "kind", "topic", "score", "snippet"}: the score to three decimals and the
// snippet the first of the capability's sentences that shares a word with the query's matches,
// else its method, cut to 160 characters and "…". A query that does not end in white space reads
// its last word as possibly unfinished. Builds the pack's reader index on first use; no failure.
std::string engine_search(const ModelPack& pack, std::string_view query, std::size_t limit);

}  // namespace zu
