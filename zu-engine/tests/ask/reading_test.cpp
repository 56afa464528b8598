// Candidate readings: their order, completeness and debug line.
#include "ask/reading.h"

#include <gtest/gtest.h>

namespace zu {
namespace {

// Builds a reading with only the key and score set. The complete() test at 29 expects this to be
// complete, so the other fields must default to empty and zero.
CandidateReading reading(std::string key, float score) {
  CandidateReading r;
  r.key = std::move(key);
  r.score = score;
  return r;
}

// Readings with a higher score come first ("z" at 3.0). Equal scores go by key ascending, so "a"
// sorts before "ab" and "ab" before "b". Equal readings keep their input order.
TEST(CandidateReading, OrderByScoreThenKeyKeepingEqualOnes) {
  std::vector<CandidateReading> rs = {reading("b", 2.5f), reading("a", 2.5f), reading("z", 3.0f),
                                      reading("ab", 2.5f), reading("a", 2.5f)};
  rs[1].unread = 1;  // marks the first of the two equal readings
  sort_readings(rs);
  std::vector<std::string> keys;
  for (const CandidateReading& r : rs) keys.push_back(r.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "a", "ab", "b"}));
  // The marked "a" from input index 1 stays ahead of the identical one from index 4, so the sort
  // must be stable.
  EXPECT_EQ(rs[1].unread, 1u);
}

TEST(CandidateReading, CompleteOnlyWithoutNeedsUnreadAndDoubts) {
  CandidateReading r = reading("k", 0.0f);
  EXPECT_TRUE(r.complete());
  r.unread = 1;
  EXPECT_FALSE(r.complete());
  r.unread = 0;
  r.needs = {"x"};
  EXPECT_FALSE(r.complete());
  r.needs.clear();
  r.doubts = {"d"};
  EXPECT_FALSE(r.complete());
}

// Expected layout: the key is padded to 40 characters ("ar1_forecast" is 12 plus 28 spaces). The
// score is right-aligned in 7 places with 3 decimals. The lists are bracketed and the target is
// shown as Some("...") or None.
TEST(CandidateReading, DebugLine) {
  CandidateReading r = reading("ar1_forecast", 3.25f);
  r.target = "forecast";
  EXPECT_EQ(reading_debug_line(r),
            "ar1_forecast" + std::string(28, ' ') +
                " score   3.250 complete true needs [] unread 0 doubt [] target "
                "Some(\"forecast\")\n");
  CandidateReading q = reading(std::string(45, 'k'), 123.4567f);
  q.needs = {"phi", "mu"};
  q.unread = 2;
  q.doubts = {"the word 'x' says \"y\"\\\t\x01"};
  EXPECT_EQ(reading_debug_line(q),
            std::string(45, 'k') +
                " score 123.457 complete false needs [\"phi\", \"mu\"] unread 2 doubt "
                "[\"the word 'x' says \\\"y\\\"\\\\\\t\\u{1}\"] target None\n");
}

}  // namespace
}  // namespace zu
