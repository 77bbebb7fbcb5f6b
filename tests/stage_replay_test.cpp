// The stage as a player sees it through the replay program: a script's
// background, character and flash commands drawn frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// The lines of frame k that contain needle, without the frame number.
std::vector<std::string> Drawn(const ReplayResult& r, int k, const std::string& needle) {
  std::vector<std::string> out;
  for (const std::string& line : r.frame(k)) {
    if (line.find(needle) == std::string::npos) continue;
    out.push_back(line.substr(line.find(' ') + 1));
  }
  return out;
}

class StageReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteScript("text0", {"#b,1,01,30", "#c,A,0,2,0", "#E,3,1,flash,0", "#w"});
    folder.WritePng("resource/img/bg/bg01.png", 800, 640, 0x304050FF);
    folder.WritePng("resource/img/chara/chA.png", 260, 520, 0xC0A080FF);
    folder.WritePng("resource/img/bg/flash.png", 800, 640, 0xFFFFFFFF);
  }
  // Starts the story from the title's start button at frame 5.
  ReplayResult Run(const std::string& extra = "") {
    ReplayResult r = folder.Replay("5 click 500 300\n" + extra + "400 close\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r;
  }
  GameFolder folder;
};

std::string Background(int alpha) {
  return "DrawImage resource/img/bg/bg01.png -10 -20 t=1 blend=alpha:" + std::to_string(alpha);
}

TEST_F(StageReplay, CrossFadeThenSlideInThenFlash) {
  ReplayResult r = Run();
  const int loaded = FirstFrameWith(r, "LoadImage resource/img/bg/bg01.png");
  ASSERT_GT(loaded, 5);
  for (int k = 1; k <= 31; k++)
    ASSERT_EQ(Drawn(r, loaded + k, "bg01.png"), std::vector<std::string>{Background(8 * k)}) << k;
  EXPECT_EQ(Drawn(r, loaded + 32, "bg01.png"), std::vector<std::string>{Background(255)});

  // The script is held for the fade, then slides the character in.
  const int shown = FirstFrameWith(r, "LoadImage resource/img/chara/chA.png");
  ASSERT_GE(shown, loaded + 32);
  for (int k = 1; k <= 52; k++) {
    const std::string expected = "DrawImage resource/img/chara/chA.png " +
                                 std::to_string(-240 + 5 * k) + " 40 t=1 blend=alpha:255";
    ASSERT_EQ(Drawn(r, shown + k, "chA.png"), std::vector<std::string>{expected}) << k;
  }
  // The flash waits for the slide to end.
  const int flashed = FirstFrameWith(r, "LoadImage resource/img/bg/flash.png");
  ASSERT_GE(flashed, shown + 52);
  const int opacities[] = {25,  51,  76,  102, 127, 153, 178, 204, 229, 255,
                           229, 204, 178, 153, 127, 102, 76,  51,  25};
  for (int k = 1; k <= 19; k++) {
    const std::string expected = "DrawImage resource/img/bg/flash.png -10 -20 t=1 blend=alpha:" +
                                 std::to_string(opacities[k - 1]);
    ASSERT_EQ(Drawn(r, flashed + k, "flash.png -10"), std::vector<std::string>{expected}) << k;
  }
  EXPECT_TRUE(Drawn(r, flashed + 20, "flash.png -10").empty());
}

TEST_F(StageReplay, AClickDuringTheCrossFadeCompletesItInTheNextFrame) {
  const int loaded = FirstFrameWith(Run(), "LoadImage resource/img/bg/bg01.png");
  ASSERT_GT(loaded, 5);
  ReplayResult r = Run(std::to_string(loaded + 10) + " click 400 300\n");
  EXPECT_EQ(Drawn(r, loaded + 10, "bg01.png"), std::vector<std::string>{Background(80)});
  EXPECT_EQ(Drawn(r, loaded + 11, "bg01.png"), std::vector<std::string>{Background(255)});
  // Released early, the script loads the character sooner than without a click.
  const int shown = FirstFrameWith(r, "LoadImage resource/img/chara/chA.png");
  EXPECT_GT(shown, loaded + 10);
  EXPECT_LT(shown, loaded + 32);
}

}  // namespace
