// The story as a player meets it, through the replay program: the title's
// start button opens "text0", whose text is typed, waits and sounds are
// checked frame by frame in the trace.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// A click on the title's start button at frame 10: the story runs from frame 11.
const char* const kStartClick = "10 click 500 300\n";

std::string Row0(const ReplayResult& r, int frame) {
  for (const std::string& line : r.frame(frame)) {
    const std::string prefix = "DrawText 80 468 size=18 color=255,255,255 ";
    const size_t at = line.find(prefix);
    if (at != std::string::npos) return line.substr(at + prefix.size());
  }
  return "<none>";
}

int LastFrame(const ReplayResult& r) {
  int last = -1;
  for (const std::string& line : r.lines()) last = std::max(last, atoi(line.c_str()));
  return last;
}

TEST(StoryReplay, TitleClickTypesTextZeroAndAClickGoesOn) {
  GameFolder folder;
  folder.WriteScript("text0", {"#W,0,0", "あいう", "#w", "えお", "#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "60 click 400 300\n90 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // Frames 11-13 count to the first step (the W line), 14, 17 and 20 type;
  // each frame draws the page as the previous one left it.
  struct Case {
    int frame;
    std::string row0;
  };
  const Case cases[] = {{14, "\"\""},       {15, "\"あ\""},     {17, "\"あ\""},
                        {18, "\"あい\""},   {20, "\"あい\""},   {21, "\"あいう\""},
                        {59, "\"あいう\""}, {61, "\"あいう\""}, {11, "\"\""}};
  for (const Case& c : cases) EXPECT_EQ(Row0(r, c.frame), c.row0) << "frame " << c.frame;
  // The click at frame 60 ends the wait; the next text starts on a new row.
  bool secondRow = false;
  for (const std::string& line : r.frame(61))
    if (line.find("DrawText 80 496 size=18 color=255,255,255 \"え\"") != std::string::npos)
      secondRow = true;
  EXPECT_TRUE(secondRow);
  for (int f = 1; f <= 10; ++f) EXPECT_EQ(Row0(r, f), "<none>") << f;
}

TEST(StoryReplay, EndCursorBlinksAtItsPlaceDuringAWait) {
  GameFolder folder;
  folder.WritePng("resource/img/system/end_cursor.png", 16, 16);
  folder.WriteScript("text0", {"#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "250 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The w runs at frame 13; the cursor is drawn from frame 15 for 49 frames,
  // then hidden for 41.
  std::vector<int> drawn;
  for (int f = 1; f <= 250; ++f) {
    for (const std::string& line : r.frame(f)) {
      if (line.find("DrawImage resource/img/system/end_cursor.png 695 551 t=1") !=
          std::string::npos) {
        drawn.push_back(f);
        break;
      }
    }
  }
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), 15);
  std::vector<std::pair<int, int>> runs;  // (first frame, length)
  for (int f : drawn) {
    if (runs.empty() || runs.back().first + runs.back().second != f) runs.push_back({f, 0});
    runs.back().second += 1;
  }
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[0], std::make_pair(15, 49));
  EXPECT_EQ(runs[1], std::make_pair(15 + 90, 49));
}

TEST(StoryReplay, SoundCommandsLoadOncePlayEachTimeAndScaleVolume) {
  GameFolder folder;
  folder.WriteSound("resource/se/SE_01.mp3", 200);
  folder.WriteSound("resource/bgm/BGM03.mp3", 2000);
  folder.WriteScript("text0",
                     {"#M,_01.mp3,0", "#M,_01.mp3,0", "#V,03.mp3,1,50", "#V,03.mp3,1,100", "#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "40 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.grep("LoadSound resource/se/SE_01.mp3 ok").size(), 1u);
  EXPECT_EQ(r.grep("PlaySound resource/se/SE_01.mp3 once").size(), 2u);
  EXPECT_EQ(r.grep("LoadSound resource/bgm/BGM03.mp3 ok").size(), 1u);
  const auto volumes = r.grep("SetSoundVolume resource/bgm/BGM03.mp3");
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NE(volumes[0].find(" 100"), std::string::npos) << volumes[0];
  EXPECT_NE(volumes[1].find(" 200"), std::string::npos) << volumes[1];
  EXPECT_EQ(r.grep("PlaySound resource/bgm/BGM03.mp3 loop").size(), 2u);
  // One command line a frame: frames 13 to 16.
  EXPECT_EQ(r.grep("PlaySound resource/se/SE_01.mp3 once").front().substr(0, 3), "13 ");
  EXPECT_EQ(r.grep("PlaySound resource/bgm/BGM03.mp3 loop").back().substr(0, 3), "16 ");
}

TEST(StoryReplay, AClickAtAWaitSilencesTheVoiceAndANewVoiceReplacesTheOld) {
  GameFolder folder;
  folder.WriteSound("resource/vo/VO1.mp3", 3000);
  folder.WriteSound("resource/vo/VO2.mp3", 3000);
  folder.WriteScript("text0", {"#M,1.mp3,4", "#M,2.mp3,4", "#w", "#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "40 click 400 300\n60 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.grep("StopSound resource/vo/VO1.mp3").size(), 1u);
  EXPECT_EQ(r.grep("StopSound resource/vo/VO1.mp3").front().substr(0, 3), "14 ");
  const auto stops = r.grep("StopSound resource/vo/VO2.mp3");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops.front().substr(0, 3), "40 ");
  EXPECT_EQ(r.grep("DeleteHandle resource/vo/VO2.mp3").size(), 1u);
}

// The story's quit asks first; yes ends the run with exit code zero.
TEST(StoryReplay, QuitCommandEndsTheRunOnceConfirmed) {
  GameFolder folder;
  folder.WriteScript("text0", {"#;", "never"});
  ReplayResult r =
      folder.Replay(std::string(kStartClick) + "30 press left\n40 press enter\n200 close\n");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 20, "\"ゲームを終了しますか？\""));
  EXPECT_EQ(LastFrame(r), 40);  // the answer's frame, whose picture is never shown
  EXPECT_TRUE(r.grep("\"n\"").empty());
}

TEST(StoryReplay, LoadCommandContinuesInTheNextScript) {
  GameFolder folder;
  folder.WriteScript("text0", {"#L,next"});
  folder.WriteScript("next", {"xy", "#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "40 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // L at frame 13, line 0 of the new script at 14 ('x'), then 17 ('y').
  EXPECT_EQ(Row0(r, 15), "\"x\"");
  EXPECT_EQ(Row0(r, 18), "\"xy\"");
}

}  // namespace
