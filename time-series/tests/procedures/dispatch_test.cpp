/*
 * Tests the dispatcher's key lookup and how it assembles a body's arguments. find_capability must
 * match a key byte for byte, so length, case, spaces and an embedded NUL all count, and a key it
 * misses makes dispatch_native decline. dispatch_capability is then run on copies of real table
 * rows whose body is swapped for a scripted one. That body records each argument list and rejects
 * with "stop", so each case shows the tuple the first run receives and that a rejection ends the
 * call without a replay.
 */
#include "procedures/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native_call.h"

namespace ts {
namespace {

using test::arg_map;
using test::BodyScript;
using test::describe;
using test::fails;
using test::integer;
using test::number;
using test::ScriptScope;
using test::text_input;
using test::vector;

TEST(FindCapability, ExactKeysOnly) {
  const std::string longest = "partial_autocorrelations_from_autocorrelations";
  // Pinning the length to 46 makes the case with "s" appended exactly one byte longer, just as
  // "kpss_tes" is one byte short of a real key.
  ASSERT_EQ(longest.size(), 46u);
  // The 13-byte string keeps a trailing NUL byte, so a lookup that compared only up to the first
  // NUL would match ar1_forecast; the expected false shows that every byte must match.
  const std::pair<std::string, bool> cases[] = {
      {"ar1_forecast", true},
      {"kpss_test", true},
      {longest, true},
      {longest + "s", false},        // 47 bytes
      {"kpss_tes", false},           // 8 bytes
      {"AR1_FORECAST", false},
      {"Ar1_forecast", false},
      {"ar1_forecast ", false},
      {" ar1_forecast", false},
      {"ar2_forecast", false},       // a length that exists, no such key
      {"", false},
      {std::string("ar1_forecast\0", 13), false},
  };
  for (const auto& [key, found] : cases) {
    const Capability* cap = find_capability(key);
    EXPECT_EQ(cap != nullptr, found) << '"' << key << '"';
    if (cap) {
      EXPECT_EQ(cap->key, key);
    } else {
      // The outcome starts out as a rejection, so the expected "declined" shows that
      // dispatch_native writes the outcome for an unknown key rather than leaving it as it was.
      zu::NativeOutcome out = zu::NativeOutcome::rejected("not filled");
      dispatch_native(out, key, arg_map({{"x", number(58)}}));
      EXPECT_EQ(describe(out), "declined") << '"' << key << '"';
    }
  }
}

// Every key of the table is found as itself.
TEST(FindCapability, EveryKeyOfTheTable) {
  // The count 77 ties the test to the table's size, so it must change with any row added or
  // removed. Comparing addresses also checks that each key finds its own row and not an earlier
  // row with the same key.
  ASSERT_EQ(capabilities().size(), 77u);
  for (const Capability& cap : capabilities()) EXPECT_EQ(find_capability(cap.key), &cap);
}

// The arguments the first run receives for a real row of the table: given inputs converted, the
// defaults of absent optional inputs, the hidden flag last. The stand-in body rejects, so the
// wrapper replays nothing.
struct ArgumentCase {
  const char* key;
  // Symbol and value pairs handed to arg_map; optional inputs left out here get their row's
  // defaults in the expected tuple.
  std::vector<std::pair<std::string, zu::InputValue>> given;
  const char* body_called_with;  // empty: the call declines before any body runs
};

TEST(DispatchCapability, ArgumentsDefaultsAndFlags) {
  const std::vector<double> x{1.0, 2.0};
  // Each expected text is the repr of the first run's argument list, with the key's flag last:
  // ljung_box_test and box_pierce_test get the same inputs and differ only in True and False.
  // ar1_forecast without phi declines with no body call.
  const ArgumentCase cases[] = {
      {"ar1_forecast", {{"x", number(58)}, {"phi", number(0.7)}, {"mu", number(50)}},
       "(58.0, 0.7, 50.0, 1, None)"},
      {"ar1_forecast",
       {{"x", number(58)}, {"phi", number(0.7)}, {"mu", number(50)}, {"h", integer(3)},
        {"sigma2", number(4)}},
       "(58.0, 0.7, 50.0, 3, 4.0)"},
      {"ma_theoretical_acf", {{"theta", vector({0.5})}}, "([0.5], None)"},
      {"ma_theoretical_acf", {{"theta", vector({0.5})}, {"K", integer(3)}}, "([0.5], 3)"},
      {"dickey_fuller_test", {{"x", vector(x)}}, "([1.0, 2.0], 'c')"},
      {"dickey_fuller_test", {{"x", vector(x)}, {"regression", text_input("ct")}},
       "([1.0, 2.0], 'ct')"},
      {"differencing", {{"x", vector(x)}}, "([1.0, 2.0], 1, 0, None)"},
      {"ar_forecast", {{"x", vector(x)}, {"phi", vector({0.5})}}, "([1.0, 2.0], [0.5], 0.0, 1)"},
      {"ljung_box_test", {{"x", vector(x)}, {"h", integer(2)}}, "([1.0, 2.0], 2, 0, True)"},
      {"box_pierce_test", {{"x", vector(x)}, {"h", integer(2)}}, "([1.0, 2.0], 2, 0, False)"},
      {"holt_winters_multiplicative",
       {{"x", vector(x)}, {"m", integer(4)}, {"alpha", number(0.5)}, {"beta", number(0.3)},
        {"gamma", number(0.2)}},
       "([1.0, 2.0], 4, 0.5, 0.3, 0.2, 1, True)"},
      {"holt_winters_additive",
       {{"x", vector(x)}, {"m", integer(4)}, {"alpha", number(0.5)}, {"beta", number(0.3)},
        {"gamma", number(0.2)}, {"h", integer(2)}},
       "([1.0, 2.0], 4, 0.5, 0.3, 0.2, 2, False)"},
      {"seasonal_indices_multiplicative", {{"x", vector(x)}, {"m", integer(4)}},
       "([1.0, 2.0], 4, True)"},
      {"seasonal_indices_additive", {{"x", vector(x)}, {"m", integer(4)}},
       "([1.0, 2.0], 4, False)"},
      {"seasonally_adjusted_multiplicative", {{"x", vector(x)}, {"m", integer(4)}},
       "([1.0, 2.0], 4, True)"},
      {"seasonally_adjusted_additive", {{"x", vector(x)}, {"m", integer(4)}},
       "([1.0, 2.0], 4, False)"},
      // A flag is never taken from the map, nor is any name the key does not take.
      {"seasonally_adjusted_additive",
       {{"x", vector(x)}, {"m", integer(4)}, {"_m", number(1)}, {"k", integer(9)}},
       "([1.0, 2.0], 4, False)"},
      {"holt_linear_trend", {{"x", vector(x)}, {"alpha", number(0.5)}, {"beta", number(0.3)}},
       "([1.0, 2.0], 0.5, 0.3, None, None, 1)"},
      {"kalman_step", {{"m", number(0)}, {"p", number(1)}, {"z", number(2)}, {"q", number(1)}},
       ""},
      {"ar1_forecast", {{"x", number(58)}, {"mu", number(50)}, {"h", integer(3)}}, ""},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.key);
    // The copy keeps the row's real input declarations and flag while the scripted body records
    // each call. The dereference has no null check, so every key listed must exist in the table.
    Capability cap = *find_capability(c.key);
    cap.body = &test::scripted_body;
    // The script has one step, a Value error, so a first run that rejects gives exactly one
    // recorded call and the outcome "rejected: stop".
    BodyScript script{{fails(PyError::value("stop"))}};
    ScriptScope scope(script);
    zu::NativeOutcome out;
    dispatch_capability(out, cap, arg_map(c.given));
    // An empty expected text means the call must decline before any body is called.
    if (*c.body_called_with) {
      ASSERT_EQ(script.calls.size(), 1u);
      EXPECT_EQ(script.calls[0], c.body_called_with);
      EXPECT_EQ(describe(out), "rejected: stop");
    } else {
      EXPECT_TRUE(script.calls.empty());
      EXPECT_EQ(describe(out), "declined");
    }
  }
}

// A key whose body is not built yet declines, whatever it is given.
TEST(DispatchCapability, PendingBodyDeclines) {
  constexpr InputDecl inputs[] = {req("x")};
  // A null body pointer makes the row pending; the pre-filled rejection shows the outcome is
  // overwritten with "declined".
  const Capability pending{"pending_capability", "Test", "pending", nullptr, inputs, no_flag};
  zu::NativeOutcome out = zu::NativeOutcome::rejected("not filled");
  dispatch_capability(out, pending, arg_map({{"x", vector({1.0})}}));
  EXPECT_EQ(describe(out), "declined");
}

}  // namespace
}  // namespace ts
