// Which capabilities still wait for their content (texts, equation, worked example, explanation
// templates, documented questions, reader phrasings). This test reports and never fails: the
// content arrives capability by capability, and the list shows what is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "documents.h"
#include "lib/builtin_data.h"

namespace ts::testing {
namespace {

using zu::JsonValue;

TEST(BuiltinContent, ListsCapabilitiesStillWithoutContent) {
  JsonValue record = parse_document(builtin_model_record());
  const zu::ModelPack& pack = builtin_pack();
  std::map<std::string, int> answered;
  for (const JsonValue& form : pack.forms)
    if (const JsonValue* key = form.find_first("key")) ++answered[key->as_string()];

  std::vector<std::string> lines;
  for (const zu::Procedure& p : pack.procedures) {
    std::string missing;
    auto note = [&](bool absent, const char* what) {
      if (absent) missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    const JsonValue* cap = record.find_first("caps")->find_first(p.key);
    const JsonValue* explain = record.find_first("explain")->find_first(p.key);
    note(!cap || !cap->find_first("purpose"), "record");
    note(!explain || !explain->find_first("short"), "explain");
    note(answered[p.key] == 0, "forms");
    note(p.templates.empty() || p.questions.empty(), "templates/questions");
    if (!missing.empty()) lines.push_back(p.key + ": " + missing);
  }
  std::printf("content pending for %zu of %zu capabilities\n", lines.size(), pack.procedures.size());
  for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
  SUCCEED();
}

}  // namespace
}  // namespace ts::testing
