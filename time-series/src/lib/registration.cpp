// The Time Series model pack and its one-time construction.
#include "lib/registration.h"

#include <string>
#include <utility>

#include "base/fatal.h"
#include "lib/builtin_data.h"
#include "procedures/dispatch.h"
#include "runtime/value.h"

namespace ts {

zu::ModelPack load_time_series_pack(std::string_view distribution) {
  zu::OrMessage<zu::ModelPack> loaded = zu::load_pack(distribution);
  if (!loaded) {
    zu::fatal("the bundled model data is valid: " + zu::debug_quote(loaded.message()));
  }
  zu::ModelPack pack = std::move(loaded).value();
  pack.native = &dispatch_native;
  return pack;
}

const zu::ModelPack& time_series_model() {
  // A build that throws leaves the static unbuilt, so the next caller tries again and meets the
  // same fatal error.
  static const zu::ModelPack pack = load_time_series_pack(builtin_distribution());
  return pack;
}

}  // namespace ts
