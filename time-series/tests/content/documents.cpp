// Reading the embedded documents for the content tests.
#include "documents.h"

#include <gtest/gtest.h>

#include "lib/builtin_data.h"

namespace ts::testing {

zu::JsonValue parse_document(std::string_view text) {
  zu::JsonParseResult r = zu::json_parse(text);
  // error() is read only on a failed parse; a successful one streams nothing.
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  return r.ok() ? std::move(r).value() : zu::JsonValue();
}

const zu::ModelPack& builtin_pack() {
  // Loaded once per test process; every later call returns the same pack, which is empty if the
  // first load failed.
  static const zu::ModelPack pack = [] {
    zu::OrMessage<zu::ModelPack> r = zu::load_pack(builtin_distribution());
    return r.ok() ? std::move(r).value() : zu::ModelPack();
  }();
  return pack;
}

}  // namespace ts::testing
