// The virtual clock and the random generator: the two sources of variation
// that the replay program must make repeatable.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/platform.h"
#include "platform/trace.h"

namespace {

// NowMillis is the frame times 1000/60, rounded down. Frame 1 gives 16, frame 59 gives 983
// (983.3), frame 61 gives 1016, and frame 216000 gives one hour.
TEST(PlatformClock, VirtualClockFollowsTheFrame) {
  const struct {
    int frame;
    int millis;
  } cases[] = {{0, 0},    {1, 16},    {2, 33},    {3, 50},
               {59, 983}, {60, 1000}, {61, 1016}, {216000, 3600000}};
  for (const auto& c : cases) {
    SetTraceFrame(c.frame);
    EXPECT_EQ(NowMillis(), c.millis) << "frame " << c.frame;
  }
  // Puts the clock back at frame 0 so later tests start from the beginning.
  SetTraceFrame(0);
}

// Reseeds on every call, so two calls with the same seed are compared from the same start.
std::vector<int> Draws(unsigned long long seed, int max, int n) {
  SeedRandom(seed);
  std::vector<int> out;
  for (int i = 0; i < n; i++) out.push_back(RandomInt(max));
  return out;
}

TEST(PlatformRandom, SeededSequencesRepeat) {
  EXPECT_EQ(Draws(42, 51, 100), Draws(42, 51, 100));
  EXPECT_NE(Draws(42, 51, 100), Draws(43, 51, 100));
}

TEST(PlatformRandom, CoversZeroToMaxInclusive) {
  for (int max : {1, 2, 12, 51}) {
    SCOPED_TRACE(max);
    std::set<int> seen;
    for (int v : Draws(7, max, 2000)) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, max);
      seen.insert(v);
    }
    // Over 2000 draws, every value from 0 to max must appear at least once, which shows both ends
    // are reachable.
    EXPECT_EQ((int)seen.size(), max + 1);
  }
}

TEST(PlatformRandom, NonPositiveMaxGivesZero) {
  SeedRandom(1);
  for (int max : {0, -1, -1000}) EXPECT_EQ(RandomInt(max), 0);
  SeedRandom(1);
  // Here max + 1 would overflow int, yet the result must still be non-negative.
  EXPECT_GE(RandomInt(0x7FFFFFFF), 0);  // the widest range stays in int
}

}  // namespace
