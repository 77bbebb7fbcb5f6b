// The staff roll's timeline, frame by frame: the scene and the fade overlay
// run as the frame loop runs them, and the trace shows what each frame drew.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/system_media.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "shell/main_loop.h"
#include "shell/staff_roll.h"
#include "shell/title.h"

namespace {

struct RollFrame {
  int scene = -1;       // the scene after the frame
  int topY = -9999;     // where the top picture was drawn (-9999: not drawn)
  int bottomY = -9999;  // where the bottom picture was drawn
  int fadeAlpha = -1;   // the overlay's opacity (-1: no overlay)
  bool titleOpened = false;
};

// Runs the roll for `frames` frames from a fresh start; result[k] is frame k.
std::vector<RollFrame> Roll(int frames, int fadeStateAtStart = FadeNone) {
  shell = ShellState{};
  media = SystemMedia{};
  interp = Interpreter{};
  staffRoll = StaffRollState{};
  title = TitleScreen{};
  shell.currentScene = SceneStaffRoll;
  shell.fadeState = fadeStateAtStart;
  std::vector<RollFrame> result(frames + 1);
  for (int k = 1; k <= frames; ++k) {
    std::string trace;
    SetTraceSink(&trace);
    SetTraceFrame(k);
    if (shell.currentScene == SceneStaffRoll) RunStaffRoll();
    if (shell.fadeState != FadeNone) RunFadeOverlay();
    SetTraceSink(nullptr);
    RollFrame& f = result[k];
    f.scene = shell.currentScene;
    f.titleOpened = trace.find("titlebg.png") != std::string::npos;
    std::istringstream lines(trace);
    std::string line;
    int rollDraws = 0;
    while (std::getline(lines, line)) {
      // "<frame> DrawImage <image> <x> <y> t=<t> blend=<mode>"
      std::istringstream fields(line);
      std::string frame, op, image, blend;
      int x = 0, y = 0;
      fields >> frame >> op >> image >> x >> y;
      if (op != "DrawImage") continue;
      const std::string alpha = "blend=alpha:";
      const size_t at = line.find(alpha);
      if (x == 60) {
        (rollDraws++ == 0 ? f.topY : f.bottomY) = y;
      } else if (x == 0 && y == 0 && at != std::string::npos) {
        f.fadeAlpha = std::stoi(line.substr(at + alpha.size()));
      }
    }
  }
  return result;
}

TEST(ShellStaffRoll, Timeline) {
  const std::vector<RollFrame> roll = Roll(1470);
  const struct {
    const char* name;
    int frame;
    int scene, topY, bottomY, fadeAlpha;
  } cases[] = {
      {"the first frame shows both pictures at the bottom edge", 1, SceneStaffRoll, 799, 800, -1},
      {"only the top picture moves", 2, SceneStaffRoll, 798, 800, -1},
      {"the top picture reaches 180 after 619 frames", 620, SceneStaffRoll, 180, 800, -1},
      {"then both move", 621, SceneStaffRoll, 179, 799, -1},
      {"the bottom picture stops at 140", 1281, SceneStaffRoll, -481, 140, -1},
      {"and stays there", 1300, SceneStaffRoll, -500, 140, -1},
      {"the top picture ends at -620", 1420, SceneStaffRoll, -620, 140, -1},
      {"the end phase starts the fade to black", 1421, SceneStaffRoll, -620, 140, 8},
      {"the fade runs 31 frames", 1451, SceneStaffRoll, -620, 140, 248},
      {"the roll ends the frame after: only the overlay, still at 248", 1452, SceneTitle, -9999,
       -9999, 248},
      {"the title holds 248 for 5 frames", 1456, SceneTitle, -9999, -9999, 248},
      {"then fades in by 25 a frame", 1457, SceneTitle, -9999, -9999, 223},
      {"down to 0", 1466, SceneTitle, -9999, -9999, 0},
      {"and the overlay is gone", 1468, SceneTitle, -9999, -9999, -1},
  };
  for (const auto& c : cases) {
    const RollFrame& f = roll[c.frame];
    EXPECT_EQ(f.scene, c.scene) << c.name;
    EXPECT_EQ(f.topY, c.topY) << c.name;
    EXPECT_EQ(f.bottomY, c.bottomY) << c.name;
    EXPECT_EQ(f.fadeAlpha, c.fadeAlpha) << c.name;
  }
  for (int k = 1; k <= 1470; ++k) {
    EXPECT_EQ(roll[k].titleOpened, k == 1452) << "frame " << k;
    if (roll[k].titleOpened) break;
  }
  EXPECT_EQ(staffRoll.rollTopY, 800) << "a later roll starts from the beginning";
  EXPECT_EQ(staffRoll.rollBottomY, 800);
  EXPECT_EQ(staffRoll.rollShown, 0);
}

TEST(ShellStaffRoll, ARunningFadeHoldsTheEndPhaseUntilItIsOver) {
  const struct {
    int fadeState;
    bool ends;
  } cases[] = {{FadeHeldBlack, false}, {FadeFromBlack, true}};
  for (const auto& c : cases) {
    // The fade is set just as the end phase begins.
    Roll(1420);
    shell.fadeFrames = 10;
    shell.fadeState = c.fadeState;
    for (int k = 0; k < 200 && shell.currentScene == SceneStaffRoll; ++k) {
      RunStaffRoll();
      if (shell.fadeState != FadeNone) RunFadeOverlay();
    }
    EXPECT_EQ(shell.currentScene == SceneTitle, c.ends) << "fade state " << c.fadeState;
  }
}

}  // namespace
