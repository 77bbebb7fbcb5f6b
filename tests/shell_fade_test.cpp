// The fade overlay as drawn: the opacity of the black picture in each frame,
// read back from the kit-call trace.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/system_media.h"
#include "platform/trace.h"
#include "shell/main_loop.h"

namespace {

// The opacity the overlay drew in each of `frames` frames (-1: nothing drawn).
std::vector<int> RunOverlay(int frames) {
  std::vector<int> drawn;
  for (int k = 1; k <= frames; ++k) {
    // Each frame's trace is collected on its own, so the opacity read from it belongs to that
    // frame alone; a frame with no alpha-blended DrawImage stays at -1.
    std::string trace;
    SetTraceSink(&trace);
    SetTraceFrame(k);
    // The overlay is only run while a fade is active, so frames after a fade ends record -1
    // without calling it.
    if (shell.fadeState != FadeNone) RunFadeOverlay();
    SetTraceSink(nullptr);
    int alpha = -1;
    std::istringstream lines(trace);
    std::string line;
    const std::string blend = " blend=alpha:";
    while (std::getline(lines, line)) {
      const size_t at = line.find(blend);
      if (line.find(" DrawImage ") != std::string::npos && at != std::string::npos) {
        // stoi reads the digits after "blend=alpha:" and stops at the first non-digit; a later
        // matching line in the same frame overwrites an earlier one, so the last draw wins.
        alpha = std::stoi(line.substr(at + blend.size()));
      }
    }
    drawn.push_back(alpha);
  }
  return drawn;
}

std::vector<int> Repeat(int value, int times) {
  return std::vector<int>(times, value);
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Inclusive run from `from` toward `to`: Steps(8, 8, 248) gives 8, 16, …, 248 (31 values), and
// Steps(230, -25, 5) gives 230, 205, …, 5 (10 values).
std::vector<int> Steps(int from, int step, int to) {
  std::vector<int> v;
  for (int a = from; step > 0 ? a <= to : a >= to; a += step) v.push_back(a);
  return v;
}

// Only the length and state are set; the hold count and opacity stay as earlier runs left them,
// which the chained cases rely on.
void Start(int state, int frames) {
  shell.fadeFrames = frames;
  shell.fadeState = state;
}

struct FadeCase {
  const char* name;
  std::function<void()> before;  // runs on a fresh overlay
  int frames;
  std::vector<int> expectDrawn;
  int expectStateAfter;
};

TEST(ShellFade, OverlayOpacityFrameByFrame) {
  // First case worked through: 31 rising frames of 8 reach 248, then 255 is held for 9 frames, 40
  // in all, leaving the state at FadeHeldBlack.
  const FadeCase cases[] = {
      {"30 frames to black: 8, 16 .. 248, 255, then held", [] { Start(FadeToBlack, 30); }, 40,
       Join({Steps(8, 8, 248), Repeat(255, 9)}), FadeHeldBlack},
      {"10 frames from black after a full fade: 255 held 5 frames, 230 .. 5, 0, then over",
       [] {
         Start(FadeToBlack, 30);
         RunOverlay(40);
         Start(FadeFromBlack, 10);
       },
       20, Join({Repeat(255, 5), Steps(230, -25, 5), {0, 0}, Repeat(-1, 3)}), FadeNone},
      {"from black as the first fade starts at 255", [] { Start(FadeFromBlack, 20); }, 31,
       Join({Repeat(255, 5), Steps(243, -12, 3), {0, 0}, Repeat(-1, 3)}), FadeNone},
      {"from black after a cut-short fade to black starts where the screen is",
       [] {
         // Ten of thirty frames leave the screen at 80 (8 per frame), the level the fade from
         // black then holds for 5 frames and falls from by 25.
         Start(FadeToBlack, 30);
         RunOverlay(10);
         Start(FadeFromBlack, 10);
       },
       12, Join({Repeat(80, 5), {55, 30, 5, 0, 0}, Repeat(-1, 2)}), FadeNone},
      {"length 0 to black moves at once",
       [] { Start(FadeToBlack, 0); },
       4,
       {255, 255, 255, 255},
       FadeHeldBlack},
      {"length 0 from black falls at once after the hold", [] { Start(FadeFromBlack, 0); }, 8,
       Join({Repeat(255, 5), {0, 0}, Repeat(-1, 1)}), FadeNone},
      {"a negative length moves like length 1",
       [] { Start(FadeToBlack, -7); },
       3,
       {255, 255, 255},
       FadeHeldBlack},
      {"held black written directly keeps the opacity the screen had",
       [] { Start(FadeHeldBlack, 10); },
       3,
       {0, 0, 0},
       FadeHeldBlack},
  };
  // Shell and media are reset before each case, so only a case's own setup can carry state into
  // its run.
  for (const FadeCase& c : cases) {
    shell = ShellState{};
    media = SystemMedia{};
    c.before();
    EXPECT_EQ(RunOverlay(c.frames), c.expectDrawn) << c.name;
    EXPECT_EQ(shell.fadeState, c.expectStateAfter) << c.name;
  }
}

TEST(ShellFade, AnInterruptedFadeFromBlackLeavesItsRemainingHold) {
  shell = ShellState{};
  media = SystemMedia{};
  Start(FadeFromBlack, 10);
  RunOverlay(2);  // two of the five hold frames used
  // Stopping by hand skips the completion path, so the hold counter keeps what was left: 5 - 2 =
  // 3.
  shell.fadeState = FadeNone;
  EXPECT_EQ(shell.fadeHoldFrames, 3);
  Start(FadeFromBlack, 10);
  // Still started, so it resumes at 255 and holds only the 3 frames left.
  EXPECT_EQ(RunOverlay(5), (std::vector<int>{255, 255, 255, 230, 205}));
}

TEST(ShellFade, ACompletedFadeFromBlackRearmsTheNextOne) {
  shell = ShellState{};
  media = SystemMedia{};
  // 255 frames for a fall of 255 makes one step per frame.
  Start(FadeFromBlack, 255);  // step 1
  // Frames for the five-frame hold, the whole fall, and the closing frames at 0 that end the fade.
  RunOverlay(5 + 255 + 2);
  ASSERT_EQ(shell.fadeState, FadeNone);
  EXPECT_EQ(shell.fadeStarted, 0);
  EXPECT_EQ(shell.fadeHoldFrames, 5);
  EXPECT_EQ(shell.fadeAlpha, 0.0);
  // A fade to black now starts from 0, not from where the last one was.
  Start(FadeToBlack, 51);
  // 255 over 51 frames is 5 per frame, counted from 0 because the completed fade reset its
  // opacity.
  EXPECT_EQ(RunOverlay(2), (std::vector<int>{5, 10}));
}

}  // namespace
