// The program's names, built from the catalogue entry of the built-in model.
#include "data/program.h"

#include "data/builtin_models.h"
#include "lib/model.h"
#include "runtime/messages.h"

namespace kestov {

std::string window_title() {
  const IndexModel* entry = catalog_entry(ts::kModelId);
  if (!entry) return zu::msg(zu::Msg::ProgramName);
  return zu::msg(zu::Msg::ProgramTitle, entry->display);
}

std::string application_id() { return zu::msg(zu::Msg::ProgramApplicationId, "time-series"); }

std::string version_line() {
  return zu::msg(zu::Msg::ProgramVersionLine, window_title(), kProgramVersion, ts::kModelId);
}

std::string usage_line() { return zu::msg(zu::Msg::ProgramUsage, application_id()); }

}  // namespace kestov
