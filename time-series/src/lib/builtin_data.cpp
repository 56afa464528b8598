// Views of the embedded documents, which the build assembles from time-series/content.
#include "lib/builtin_data.h"

#include <span>

namespace embedded {
std::span<const unsigned char> ts_distribution();
std::span<const unsigned char> ts_model_record();
std::span<const unsigned char> ts_catalogue();
}  // namespace embedded

namespace ts {

namespace {
std::string_view as_text(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

std::string_view builtin_distribution() { return as_text(embedded::ts_distribution()); }
std::string_view builtin_model_record() { return as_text(embedded::ts_model_record()); }
std::string_view builtin_catalogue() { return as_text(embedded::ts_catalogue()); }

}  // namespace ts
