// The shell through the replay program: the real frame loop, input from a log,
// and the kit-call trace read back frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// A game folder with the title and menu pictures and sounds, and a first
// script that starts music and an effect, types a line and waits for a click.
class ShellReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    folder.WritePng("resource/img/bg/bg01.png", 4, 4);
    folder.WritePng("resource/img/chara/ch01.png", 4, 4);
    folder.WriteSound("resource/bgm/BGM01.mp3", 10000);
    folder.WriteSound("resource/se/SE_01.mp3", 10000);
    folder.WriteScript("text0", {"#M,01.mp3,1", "#M,_01.mp3,0", "#b,0,01,0", "#c,01,1,0,1",
                                 "あいうえおかきくけこ", "#w", "さしすせそ", "#w"});
  }
  GameFolder folder;
};

// Frame 1 clicks the start button; the page waits for its click well before
// frame 60.
constexpr const char* kStart = "1 click 500 300\n";

TEST_F(ShellReplay, EscapeOpensTheMenuOneFrameAfterThePressAtAnyMoment) {
  const ReplayResult run =
      folder.Replay(std::string(kStart) + "8 press esc\n20 press esc\n60 press esc\n70 press esc\n",
                    {"--frames", "80"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(FirstFrameWith(run, "CaptureScreen"), 9) << "also while the text is being typed";
  EXPECT_TRUE(Has(run.frame(21), "StopSound resource/bgm/system.mp3"));

  const auto opened = run.frame(61);
  EXPECT_TRUE(Has(opened, "SetSoundVolume resource/bgm/BGM01.mp3 0"));
  EXPECT_TRUE(Has(opened, "SetSoundVolume resource/se/SE_01.mp3 0"));
  EXPECT_TRUE(Has(opened, "PlaySound resource/bgm/system.mp3 loop"));
  EXPECT_TRUE(Has(opened, "PlaySound resource/se/alert.mp3 once"));
  EXPECT_TRUE(Has(opened, "DrawImage resource/img/system/menu.png 40 20"));

  const auto closed = run.frame(71);
  EXPECT_TRUE(Has(closed, "StopSound resource/bgm/system.mp3"));
  EXPECT_TRUE(Has(closed, "SetSoundVolume resource/bgm/BGM01.mp3 200"));
  EXPECT_TRUE(Has(closed, "SetSoundVolume resource/se/SE_01.mp3 255"));
  EXPECT_FALSE(Has(run.frame(72), "resource/img/system/menu.png")) << "the menu is gone";
}

// The menu's rows answer the pointer from x 40 to 380, 38 pixels each from
// y 96: the first opens the save screen, the second the load screen.
TEST_F(ShellReplay, AClickOnTheSaveOrLoadRowOpensItsScreen) {
  const struct {
    int x, y;
    const char* banner;  // nullptr: neither screen opens
  } cases[] = {
      {100, 110, "save.png"}, {40, 96, "save.png"},   {380, 133, "save.png"},
      {100, 134, "load.png"}, {379, 171, "load.png"}, {39, 110, nullptr},
      {381, 110, nullptr},    {100, 95, nullptr},     {100, 300, nullptr},  // the settings row
  };
  for (const auto& c : cases) {
    const std::string log = std::string(kStart) + "60 press esc\n63 click " + std::to_string(c.x) +
                            " " + std::to_string(c.y) + "\n";
    const ReplayResult run = folder.Replay(log, {"--frames", "66"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto after = run.frame(64);
    for (const char* banner : {"save.png", "load.png"}) {
      const bool expect = c.banner && std::string(c.banner) == banner;
      EXPECT_EQ(Has(after, std::string("DrawImage resource/img/system/") + banner + " 40 20"),
                expect)
          << "click at " << c.x << "," << c.y << ", banner " << banner;
    }
  }
}

TEST_F(ShellReplay, ReturnToTitleReleasesTheStageAndTheNextGameStartsClean) {
  const ReplayResult run = folder.Replay(
      std::string(kStart) +
          "60 press esc\n61 press up\n63 press up\n64 press enter\n70 click 500 300\n",
      {"--frames", "75"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto back = run.frame(64);
  EXPECT_TRUE(Has(back, "StopSound resource/bgm/system.mp3"));
  EXPECT_TRUE(Has(back, "DeleteHandle resource/bgm/BGM01.mp3"));
  EXPECT_TRUE(Has(back, "DeleteHandle resource/img/bg/bg01.png"));
  EXPECT_TRUE(Has(back, "DeleteHandle resource/img/chara/ch01.png"));
  EXPECT_TRUE(Has(back, "LoadImage resource/img/system/titlebg.png"));
  EXPECT_TRUE(Has(back, "PlaySound resource/bgm/system.mp3 loop"));
  for (int k = 65; k <= 69; ++k) {
    EXPECT_TRUE(Has(run.frame(k), "DrawImage resource/img/system/titlebg.png 0 0")) << k;
  }
  // The new game's first frame shows no picture of the game left behind.
  EXPECT_FALSE(Has(run.frame(71), "bg01.png"));
  EXPECT_FALSE(Has(run.frame(71), "ch01.png"));
}

// A pointer that moves onto a button picks it; resting there it leaves the
// arrow keys' choice alone, and Enter takes the keys' choice.
TEST_F(ShellReplay, AMovedPointerPicksAButtonAndARestingOneLeavesTheKeysChoice) {
  const ReplayResult run =
      folder.Replay("1 move 700 400\n5 press up\n6 press enter\n", {"--frames", "8"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string dimmer = "DrawImage resource/img/system/graydown.png ";
  EXPECT_TRUE(Has(run.frame(4), dimmer + "440 210")) << "the pointer selects the load button";
  EXPECT_TRUE(Has(run.frame(5), dimmer + "620 355")) << "Up selects start";
  EXPECT_EQ(FirstFrameWith(run, "LoadImage resource/img/system/load.png"), -1);
  EXPECT_TRUE(Has(run.frame(6), "DeleteHandle resource/img/system/titlebg.png"))
      << "Enter starts the story";
}

TEST_F(ShellReplay, TheStaffRollFromAScriptReturnsToTheTitle) {
  folder.WriteScript("text0", {"#M,01.mp3,1", "#m,3"});
  // A late event keeps the run going past the roll (a run ends 600 frames
  // after its log's last event).
  const ReplayResult run =
      folder.Replay(std::string(kStart) + "1600 move 0 0\n", {"--frames", "1600"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int begin = FirstFrameWith(run, "LoadImage resource/img/system/roll1.png");
  ASSERT_GT(begin, 0);
  EXPECT_TRUE(Has(run.frame(begin + 619), "DrawImage resource/img/system/roll1.png 60 180"));
  const int end = begin + 1451;
  EXPECT_TRUE(Has(run.frame(end - 1), "blend=alpha:248"));
  const auto last = run.frame(end);
  EXPECT_TRUE(Has(last, "DeleteHandle resource/img/system/roll1.png"));
  EXPECT_TRUE(Has(last, "DeleteHandle resource/bgm/BGM01.mp3")) << "the music ends with the roll";
  EXPECT_TRUE(Has(last, "LoadImage resource/img/system/titlebg.png"));
  EXPECT_TRUE(Has(last, "DrawImage resource/img/bg/bg_black.png 0 0 t=1 blend=alpha:248"));
  EXPECT_FALSE(Has(last, "DrawImage resource/img/system/roll1.png"));
  EXPECT_FALSE(Has(last, "DrawImage resource/img/system/titlebg.png"));
  EXPECT_TRUE(Has(run.frame(end + 1), "DrawImage resource/img/system/titlebg.png 0 0"));
  EXPECT_TRUE(Has(run.frame(end + 5), "blend=alpha:223"));
}

}  // namespace
