// Frame pacing against a simulated clock: each frame does some work, then
// sleeps the wait the pacing asks for, and the clock moves by both.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "shell/main_loop.h"

namespace {

struct PacingRun {
  std::vector<int> clockAfter;  // clockAfter[k]: the clock when frame k has slept
  std::vector<int> waits;       // waits[k]: the wait frame k asked for
};

// Runs frames 1..frames starting with the clock at start; work[k] is the
// milliseconds frame k spends before presenting.
PacingRun Simulate(int frames, int start, const std::map<int, int>& work) {
  PacingRun run;
  run.clockAfter.assign(frames + 1, 0);
  run.waits.assign(frames + 1, 0);
  FramePacing pacing;
  int clock = start;
  for (int k = 1; k <= frames; ++k) {
    const int before = clock;
    const auto slow = work.find(k);
    if (slow != work.end()) clock += slow->second;
    const int wait = PaceFrame(pacing, before, clock);
    run.waits[k] = wait;
    if (wait > 0) clock += wait;
    run.clockAfter[k] = clock;
  }
  return run;
}

struct PacingCase {
  const char* name;
  int start;
  std::map<int, int> work;              // frame -> milliseconds of work
  std::map<int, int> expectClockAfter;  // frame -> clock after its sleep
};

TEST(ShellPacing, FramesMeetTheirTargetsWithinEachGroupOfSixty) {
  const PacingCase cases[] = {
      {"steady frames end on the 1000/60 grid",
       0,
       {},
       {{1, 16}, {2, 33}, {3, 50}, {4, 66}, {30, 500}, {59, 983}, {60, 1000}}},
      {"the grid is measured from the group's first frame",
       5000,
       {},
       {{1, 5016}, {2, 5033}, {3, 5050}, {60, 6000}}},
      {"a slow frame is made up by the frames after it",
       0,
       {{3, 40}},
       {{2, 33}, {3, 73}, {4, 73}, {5, 83}, {6, 100}, {60, 1000}}},
      {"a very slow frame is made up over several frames",
       0,
       {{2, 100}},
       {{2, 116}, {3, 116}, {7, 116}, {8, 133}, {60, 1000}}},
      {"a group that starts a little late keeps the grid of the one before",
       0,
       {{60, 30}},
       {{60, 1013}, {61, 1016}, {62, 1033}, {120, 2000}, {121, 2016}}},
      {"a group that starts far late takes a new grid, so a long stall does not carry over",
       0,
       {{60, 100}},
       {{59, 983}, {60, 1083}, {61, 1099}, {62, 1116}, {120, 2083}, {121, 2099}}},
      {"every group starts afresh", 0, {}, {{61, 1016}, {120, 2000}, {121, 2016}, {180, 3000}}},
  };
  for (const PacingCase& c : cases) {
    const PacingRun run = Simulate(200, c.start, c.work);
    for (const auto& [frame, clock] : c.expectClockAfter) {
      EXPECT_EQ(run.clockAfter[frame], clock) << c.name << ", frame " << frame;
    }
  }
}

TEST(ShellPacing, LateFramesAskForNoSleep) {
  const PacingRun run = Simulate(10, 0, {{3, 40}});
  EXPECT_EQ(run.waits[1], 16);
  EXPECT_LT(run.waits[3], 0);  // finished 23 ms after its 50 ms target
  EXPECT_LE(run.waits[4], 0);  // its 66 ms target has passed as well
  EXPECT_EQ(run.waits[5], 10);
}

TEST(ShellPacing, AClockThatWrapsNeverStallsTheLoop) {
  FramePacing pacing;
  const int nearTop = 0x7FFFFFF0;
  EXPECT_EQ(PaceFrame(pacing, nearTop, nearTop), 16);
  // The 31-bit counter wrapped to 0 during the frame.
  const int wait = PaceFrame(pacing, 5, 5);
  EXPECT_LE(wait, 100);
}

}  // namespace
