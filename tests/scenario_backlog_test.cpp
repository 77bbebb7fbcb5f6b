// The backlog and auto-advance through the replay program: pages passed at
// click waits are read back with their speaker, names and voice; the view
// scrolls and closes by wheel and keys without opening the system menu; Tab
// lets click waits end by themselves but never a choice.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// The title's start button at frame 10: the story runs from frame 11.
const char* const kStartClick = "10 click 500 300\n";
const char* const kGold = "color=255,220,140 ";
const char* const kWhite = "color=255,255,255 ";

// The row drawn at the bottom line of the backlog (a page of one row with
// no speaker ends there).
std::string BottomRow(const ReplayResult& r, int frame) {
  const std::string prefix = std::string("DrawText 80 528 size=18 ") + kWhite;
  for (const std::string& line : r.frame(frame)) {
    const size_t at = line.find(prefix);
    if (at != std::string::npos) return line.substr(at + prefix.size());
  }
  return "<none>";
}

// Pictures and sounds of the system menu, so that its opening shows by name.
void WriteMenuFiles(GameFolder& folder) {
  folder.WritePng("resource/img/system/system_base.png", 8, 8);
  folder.WritePng("resource/img/bg/bg_black.png", 800, 600, 0x000000FF);
  folder.WriteSound("resource/se/alert.mp3", 200);
}

TEST(Backlog, APassedPageShowsItsSpeakerNamesAndVoiceAndReplaysOnAClick) {
  GameFolder folder;
  WriteMenuFiles(folder);
  folder.WriteSound("resource/vo/VO01.mp3", 500);
  folder.WriteScript("text0", {"#P,0,ミナ", "#N,0,%2", "#M,01.mp3,4", "ようこそ%2さん", "#w", "#e",
                               "#N,1", "つぎ", "#w"});
  // Page one waits from about frame 60; the click at 100 passes it; the
  // wheel at 200 opens the backlog over page two; the click at 230 lands on
  // the entry; the click at 260 would end the wait if the story were not held.
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                 "100 click 400 300\n200 wheel 1\n230 click 400 530\n"
                                 "260 click 400 300\n300 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(FrameHas(r, 199, std::string("DrawText 64 500 size=18 ") + kGold));
  // One entry of a name line and one row, ending at the bottom of the view.
  EXPECT_TRUE(FrameHas(r, 200, std::string("DrawText 64 500 size=18 ") + kGold + "\"ミナ\""));
  EXPECT_TRUE(
      FrameHas(r, 200, std::string("DrawText 80 528 size=18 ") + kWhite + "\"ようこそミナさん\""));
  EXPECT_TRUE(FrameHas(r, 200, std::string("DrawText 40 500 size=18 ") + kGold + "\"♪\""));
  // An opaque page of its own: nothing of the live page shows through.
  EXPECT_TRUE(FrameHas(r, 200, "DrawImage resource/img/bg/bg_black.png 0 0 t=0 blend=none"));
  // The voice plays again on a handle of its own at the click, once.
  const std::vector<std::string> loads = r.grep("LoadSound resource/vo/VO01.mp3 ok");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(FrameOf(loads.back()), 230);
  EXPECT_TRUE(FrameHas(r, 230, "PlaySound resource/vo/VO01.mp3 once"));
  // Held: page two stays and the backlog is still drawn after the clicks.
  EXPECT_TRUE(FrameHas(r, 290, std::string("DrawText 80 528 size=18 ") + kWhite));
  EXPECT_TRUE(FrameHas(r, 290, std::string("DrawText 80 468 size=18 ") + kWhite + "\"つぎ\""));
}

// A page keeps what it was read with: a voice or a speaker set up after its
// click wait, for the page that follows its emptying, is the next page's. A
// sound effect on the page (a bird's call) is never a voice.
TEST(Backlog, WhatComesAfterAPagesWaitBelongsToTheNextPage) {
  struct Case {
    std::string name;
    std::vector<std::string> between;  // after the first page's wait, before its emptying
  };
  const Case cases[] = {
      {"a voice", {"#M,k01.mp3,4"}},
      {"a speaker", {"#N,0,カラス"}},
      {"a voice and a speaker", {"#M,k01.mp3,4", "#N,0,カラス"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    WriteMenuFiles(folder);
    folder.WriteSound("resource/se/SE06.mp3", 300);
    folder.WriteSound("resource/vo/VOk01.mp3", 300);
    std::vector<std::string> script = {"#N,1", "#V,06.mp3,0,50", "からすがないた", "#w"};
    script.insert(script.end(), c.between.begin(), c.between.end());
    for (const char* line : {"#e", "#N,0,カラス", "ようこそ", "#w", "#e", "おわり", "#w"})
      script.push_back(line);
    folder.WriteScript("text0", script);
    ReplayResult r = folder.Replay(std::string(kStartClick) +
                                   "60 click 400 300\n120 click 400 300\n200 wheel 1\n220 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The newest entry, its name and row at the bottom; the first page above it.
    ASSERT_TRUE(FrameHas(r, 200, std::string("DrawText 64 500 size=18 ") + kGold + "\"カラス\""));
    ASSERT_TRUE(
        FrameHas(r, 200, std::string("DrawText 80 456 size=18 ") + kWhite + "\"からすがないた\""));
    const bool voiced = c.between[0] == "#M,k01.mp3,4";
    EXPECT_EQ(FrameHas(r, 200, std::string("DrawText 40 500 size=18 ") + kGold + "\"♪\""), voiced);
    // The first page: no voice mark, no name line above its row.
    EXPECT_FALSE(FrameHas(r, 200, std::string("DrawText 40 456 size=18 ") + kGold + "\"♪\""));
    EXPECT_FALSE(FrameHas(r, 200, "DrawText 40 428 size=18 "));
    EXPECT_FALSE(FrameHas(r, 200, "DrawText 64 428 size=18 "));
  }
}

TEST(Backlog, ScrollsByWheelAndKeysAndClosesWithoutOpeningTheMenu) {
  GameFolder folder;
  WriteMenuFiles(folder);
  folder.WriteScript("text0", {"いち", "#w", "#e", "に", "#w", "#e", "さん", "#w", "#e", "よん",
                               "#w", "#e", "おわり"});
  // Three pages passed by clicks; the backlog opens at frame 200 at "よん".
  const std::string passed =
      std::string(kStartClick) + "50 click 400 300\n80 click 400 300\n110 click 400 300\n";
  struct Case {
    std::string name;
    std::string log;        // from frame 200 on
    int checkFrame;         // a frame after the last event
    std::string bottomRow;  // "<none>" once closed
    bool closed;
  };
  const Case cases[] = {
      {"wheel up opens at the newest", "200 wheel 1\n", 210, "\"さん\"", false},
      {"page up opens too", "200 press pgup\n", 210, "\"さん\"", false},
      {"up scrolls to older", "200 wheel 1\n205 press up\n", 210, "\"に\"", false},
      {"wheel scrolls to older, no further than the oldest", "200 wheel 1\n205 wheel 5\n", 210,
       "\"いち\"", false},
      {"down scrolls back, never past the newest",
       "200 wheel 1\n203 press up\n205 press down\n207 press down\n", 210, "\"さん\"", false},
      {"wheel down past the newest closes", "200 wheel 1\n203 wheel 1\n205 wheel -2\n", 210,
       "<none>", true},
      {"wheel down within the pages only scrolls", "200 wheel 1\n203 wheel 2\n205 wheel -1\n", 210,
       "\"に\"", false},
      {"page down closes", "200 wheel 1\n205 press pgdn\n", 210, "<none>", true},
      {"escape closes", "200 wheel 1\n205 press esc\n", 210, "<none>", true},
      {"the right button closes", "200 wheel 1\n205 click 400 300 right\n", 210, "<none>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayResult r = folder.Replay(passed + c.log + "240 click 400 300\n260 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(BottomRow(r, 199), "<none>");
    EXPECT_EQ(BottomRow(r, c.checkFrame), c.bottomRow);
    // The menu never opens, and once closed the story takes clicks again.
    EXPECT_EQ(FirstFrameWith(r, "DrawImage resource/img/system/system_base.png"), -1);
    EXPECT_TRUE(r.grep("PlaySound resource/se/alert.mp3").empty());
    const bool advanced = FrameHas(r, 250, "\"おわり\"");
    EXPECT_EQ(advanced, c.closed);
  }
}

TEST(Backlog, EscapeOutsideTheBacklogStillOpensTheMenu) {
  GameFolder folder;
  WriteMenuFiles(folder);
  folder.WriteScript("text0", {"いち", "#w", "#e", "に", "#w"});
  ReplayResult r =
      folder.Replay(std::string(kStartClick) + "50 click 400 300\n100 press esc\n130 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(FirstFrameWith(r, "DrawImage resource/img/system/system_base.png"), 101);
}

TEST(Backlog, NothingToReadBackKeepsItShutAndANewGameEmptiesIt) {
  GameFolder folder;
  WriteMenuFiles(folder);
  folder.WriteScript("text0", {"いち", "#w", "#m,0"});
  // The first wheel turns at the first page (nothing passed yet); after the
  // return to the title and a new game, the page of the old game is gone.
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                 "40 wheel 1\n50 click 400 300\n100 click 500 300\n140 wheel 1\n"
                                 "160 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(r.grep("bg_black.png 0 0 t=0 blend=none").empty());
}

const char* const kAutoScript[] = {"あいう", "#w",       "#e",   "えお", "#w",   "#e",  "#S,2",
                                   "@1はい", "@1いいえ", "#s,0", "まだ", "#s,1", "まだ"};

// Frames of one run: when the first click wait began, when its voice played,
// and when the next page's first row was first drawn.
struct AutoRun {
  int waitStart = -1;
  int voicePlayed = -1;
  int next = -1;
};

AutoRun RunAuto(int voiceMillis, const std::string& log) {
  GameFolder folder;
  std::vector<std::string> script;
  if (voiceMillis > 0) {
    folder.WriteSound("resource/vo/VO01.mp3", voiceMillis);
    script.push_back("#M,01.mp3,4");
  }
  for (const char* line : kAutoScript) script.push_back(line);
  folder.WriteScript("text0", script);
  ReplayResult r = folder.Replay(std::string(kStartClick) + log + "700 close\n");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // The choice is never answered by itself.
  EXPECT_TRUE(r.grep("\"まだ\"").empty());
  AutoRun run;
  // The end cursor is first drawn the frame after the wait's first frame.
  run.waitStart = FirstFrameWith(r, " 695 551 t=1") - 1;
  run.voicePlayed = FirstFrameWith(r, "PlaySound resource/vo/VO01.mp3 once");
  run.next = FirstFrameWith(r, std::string("DrawText 80 468 size=18 ") + kWhite + "\"え");
  return run;
}

TEST(AutoAdvance, EndsAClickWaitAfterTheVoiceAndAReadingDelayButNeverAChoice) {
  // A click at frame 200 gives how long the story takes from the wait's end
  // to the next page's first row.
  const AutoRun clicked = RunAuto(0, "200 click 400 300\n");
  const int afterEnd = clicked.next - 200;
  ASSERT_GT(afterEnd, 0);
  // Three characters: the wait ends on its 90 + 4 * 3 th frame.
  const AutoRun silent = RunAuto(0, "12 press tab\n");
  ASSERT_GT(silent.waitStart, 0);
  EXPECT_EQ(silent.next - afterEnd, silent.waitStart + 102 - 1);
  // A voice of two seconds (120 frames) that outlasts the typing holds the
  // wait: the delay is counted from the frame after it ends.
  const AutoRun voiced = RunAuto(2000, "12 press tab\n");
  ASSERT_GT(voiced.voicePlayed, 0);
  ASSERT_GT(voiced.voicePlayed + 120, voiced.waitStart);
  EXPECT_EQ(voiced.next - afterEnd, voiced.voicePlayed + 120 + 102 - 1);
}

TEST(AutoAdvance, TabTogglesTheIndicatorAndAChoiceStillWaits) {
  GameFolder folder;
  std::vector<std::string> script(std::begin(kAutoScript), std::end(kAutoScript));
  folder.WriteScript("text0", script);
  ReplayResult r =
      folder.Replay(std::string(kStartClick) + "12 press tab\n500 press tab\n520 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string indicator = "DrawText 716 8 size=18 color=255,220,140 \"AUTO\"";
  struct Case {
    int frame;
    bool shown;
  };
  const Case cases[] = {{11, false}, {12, true},   {300, true},
                        {499, true}, {500, false}, {510, false}};
  for (const Case& c : cases) EXPECT_EQ(FrameHas(r, c.frame, indicator), c.shown) << c.frame;
  EXPECT_FALSE(r.grep("selectwindow0.png").empty());
  EXPECT_TRUE(r.grep("\"まだ\"").empty());
}

TEST(AutoAdvance, WithoutTabAClickWaitWaits) {
  GameFolder folder;
  folder.WriteScript("text0", {"あいう", "#w", "#e", "えお", "#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "400 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(r.grep("\"え").empty());
  EXPECT_TRUE(r.grep("\"AUTO\"").empty());
}

}  // namespace
