// Every formula of the built-in model record passes the typesetter's check and lays out.
#include <gtest/gtest.h>

#include <cmath>

#include "data/builtin_models.h"
#include "math/freetype_fonts.h"
#include "math/math_check.h"
#include "math/measure.h"

namespace kestov {
namespace {

// "<capability>: <fault> at <node>" for a tree that fails the check.
std::string fault_text(const std::string& where, const zu::JsonValue& tree) {
  // Returns empty text when the check passes, so a failure in the test prints the capability, the
  // message and the offending node.
  const std::optional<MathTreeFault> f = find_math_tree_fault(tree);
  if (!f) return {};
  return where + ": " + f->message + " at " + zu::json_write(*f->node);
}

TEST(BuiltinFormulas, EveryMathTreePassesTheCheckAndMeasures) {
  // A null result means the built-in data has no record for this id.
  const ModelRecord* record = model_record_of("time_series");
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->caps.empty());
  const FreeTypeMathFonts fonts;
  std::size_t trees = 0;
  for (const auto& [id, cap] : record->caps) {
    // Counts each tree, and skips measuring when the check fails. A measured formula must stand
    // more than half the size tall, for example ascent plus depth above 10.5 at size 21.
    auto check = [&](const std::string& where, const zu::JsonValue& tree, float size) {
      ++trees;
      const std::string fault = fault_text(where, tree);
      EXPECT_EQ(fault, "") << "a formula of the model record fails the typesetter's check";
      if (!fault.empty()) return;
      const auto m = measure_formula(fonts, tree, size);
      ASSERT_TRUE(m.ok()) << where << ": " << m.message();
      EXPECT_GT(m->ascent + m->depth, 0.5f * size) << where;
    };
    // The main equation must be an array whose first item is "g", and it is measured at size 21.
    if (cap.math) {
      EXPECT_EQ(cap.math->is_array() && !cap.math->items().empty() ? zu::json_write(cap.math->items()[0]) : "",
                "\"g\"")
          << id << ": the equation is a group";
      check(id, *cap.math, 21.0f);
    }
    // cond_math may be shorter than conditions. Absent or null entries are skipped, and condition
    // numbers in messages count from 1; each is measured at size 15.5.
    EXPECT_LE(cap.cond_math.size(), cap.conditions.size()) << id << ": more condition formulas than conditions";
    for (std::size_t i = 0; i < cap.cond_math.size(); ++i)
      if (cap.cond_math[i] && !cap.cond_math[i]->is_null())
        check(id + " (condition " + std::to_string(i + 1) + ")", *cap.cond_math[i], 15.5f);
  }
  // Guards against passing when no tree was checked at all.
  EXPECT_GT(trees, 0u);
}

}  // namespace
}  // namespace kestov
