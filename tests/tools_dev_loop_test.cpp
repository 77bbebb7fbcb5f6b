// The author's quick loop: hollowmere-replay --start SCRIPT:LINE begins a story at a line,
// and with HOLLOWMERE_DEV=1 the story reloads a rebuilt script and goes on where it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

bool Shows(const ReplayResult& r, const std::string& text) {
  return !r.grep("DrawText").empty() && !r.grep("\"" + text + "\"").empty();
}

TEST(ReplayStart, StartsTheStoryAtTheGivenLine) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "一行目。#w", "二行目。#w", "三行目。#w", "#m,0"});
  folder.WriteScript("lake", {"#W,0,0", "湖。#w", "#m,0"});
  struct Case {
    const char* start;
    std::string shown;
    std::vector<std::string> notShown;
  } cases[] = {
      {"text0:4", "三行目。", {"一行目。", "二行目。"}},
      {"text0:1", "一行目。", {}},
      {"lake:2", "湖。", {"一行目。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const ReplayResult r = folder.Replay("200 close\n", {"--start", c.start});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(Shows(r, c.shown)) << r.trace.substr(0, 2000);
    for (const std::string& t : c.notShown) EXPECT_FALSE(Shows(r, t)) << t;
  }
  // Refused before any frame: a missing script, a line below 1, no line at all.
  for (const char* bad : {"nothere:1", "text0:0", "text0", ":3", "../x:1"}) {
    const ReplayResult r = folder.Replay("10 close\n", {"--start", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_TRUE(r.trace.empty()) << bad;
  }
}

// --start shows the stage a player would see at the line: the lines before it are read in
// order, and what they leave (the background, characters and overlays, the music, the
// snow, the window and the speaker) is put up at once. A label line starts after itself;
// a line past the end is refused, naming the last line.
TEST(ReplayStart, RebuildsTheStageTheLinesBeforeItLeave) {
  GameFolder folder;
  folder.WriteSystemResources();
  for (const char* picture :
       {"resource/img/bg/bgstation.png", "resource/img/bg/bglake.png", "resource/img/chara/cha.png",
        "resource/img/chara/chb.png", "resource/img/chara2/chface.png"})
    folder.WritePng(picture, 64, 64);
  folder.WriteSound("resource/bgm/BGM04.mp3");
  folder.WriteScript("text0", {"#W,0,0", "#b,0,station,0", "#c,a,0,0", "#M,04.mp3,1", "#N,0,ミオ",
                               "一行目。#w", "#b,1,lake,30", "#c,a,0,6", "#c,b,1,0", "#f,face,1,0",
                               "#E,7,2", "#M,04.mp3,3", "#s,1", "湖。#w", "#m,0"});
  struct Case {
    const char* start;
    std::string shown;
    std::vector<std::string> drawn, notDrawn;
  } cases[] = {
      {"text0:6",
       "一行目。",
       {"DrawImage resource/img/bg/bgstation.png", "DrawImage resource/img/chara/cha.png",
        "PlaySound resource/bgm/BGM04.mp3 loop", "\"ミオ\""},
       {"bglake", "chb.png"}},
      // The label line (13) starts at 14: the lake faded in, a left, b in with its face,
      // snow, the music stopped.
      {"text0:13",
       "湖。",
       {"DrawImage resource/img/bg/bglake.png", "DrawImage resource/img/chara/chb.png",
        "DrawImage resource/img/chara2/chface.png", "LoadImage resource/img/effect/snow.png"},
       {"DrawImage resource/img/chara/cha.png", "PlaySound resource/bgm/BGM04.mp3", "一行目。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const ReplayResult r = folder.Replay("60 close\n", {"--start", c.start});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(Shows(r, c.shown)) << r.trace.substr(0, 3000);
    for (const std::string& d : c.drawn) EXPECT_FALSE(r.grep(d).empty()) << d;
    for (const std::string& d : c.notDrawn) EXPECT_TRUE(r.grep(d).empty()) << d;
  }
  const ReplayResult past = folder.Replay("10 close\n", {"--start", "text0:16"});
  EXPECT_EQ(past.exitCode, 2);
  EXPECT_TRUE(past.trace.empty());
  EXPECT_NE(past.stderrText.find("text0 has 15 lines; the last is line 15"), std::string::npos)
      << past.stderrText;
}

// The frames at which a trace line holding `needle` was written.
std::vector<int> FramesOf(const ReplayResult& r, const std::string& needle) {
  std::vector<int> frames;
  for (const std::string& line : r.grep(needle)) frames.push_back(atoi(line.c_str()));
  return frames;
}

TEST(DevReload, ARebuiltScriptReloadsAtTheSameLineOnlyInDevMode) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "一頁目。#w", "#e", "古い文。#w", "終わり。#w", "#m,0"});
  // The rebuilt script: the page on screen (line 4) reads differently; and a shorter one.
  folder.WriteFile("edited.txt", ToSjis("#W,0,0\r\n一頁目。#w\r\n#e\r\n新しい文。#w\r\n#m,0\r\n"));
  folder.WriteFile("short.txt", ToSjis("#W,0,0\r\n短い。#w\r\n残り。#w\r\n"));
  // Start, pass the first page, wait on the second; the editor saves at frame 300.
  const std::string log =
      "20 click 500 300\n150 press enter\n300 copy edited.txt "
      "resource/text/text0.txt\n500 close\n";
  struct Case {
    bool dev;
    std::string log;
    std::string shownAfter;  // drawn after the save
    int reloadedLine;        // in the message on standard error; 0: no reload
  } cases[] = {
      {true, log, "新しい文。", 4},
      {false, log, "", 0},
      // A script that lost the line: the story goes on at its last line.
      {true,
       "20 click 500 300\n150 press enter\n300 copy short.txt resource/text/text0.txt\n500 close\n",
       "残り。", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownAfter + (c.dev ? " dev" : " normal"));
    folder.WriteScript("text0", {"#W,0,0", "一頁目。#w", "#e", "古い文。#w", "終わり。#w", "#m,0"});
    if (c.dev) setenv("HOLLOWMERE_DEV", "1", 1);
    const ReplayResult r = folder.Replay(c.log);
    unsetenv("HOLLOWMERE_DEV");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_FALSE(FramesOf(r, "\"古い文。\"").empty());
    EXPECT_FALSE(FramesOf(r, "CopyFile").empty());
    // The first page is never typed again: the story did not start over.
    for (int f : FramesOf(r, "\"一頁目。\"")) EXPECT_LT(f, 300);
    if (c.reloadedLine == 0) {
      EXPECT_EQ(r.stderrText.find("reloaded"), std::string::npos) << r.stderrText;
      EXPECT_TRUE(FramesOf(r, "新しい文").empty());
      continue;
    }
    EXPECT_NE(r.stderrText.find("reloaded text0 at line " + std::to_string(c.reloadedLine)),
              std::string::npos)
        << r.stderrText;
    const std::vector<int> shown = FramesOf(r, "\"" + c.shownAfter + "\"");
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.front(), 300);
    EXPECT_LE(shown.front(), 300 + 15 + 40);  // checked four times a second, then typed
  }
}

// An editor that writes the script in two steps leaves it empty, or cut inside a line,
// for a moment: the story neither reloads that nor loses its place, and takes the script
// once it reads whole.
TEST(DevReload, AHalfWrittenScriptWaitsUntilItReadsWhole) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteFile("edited.txt", ToSjis("#W,0,0\r\n一頁目。#w\r\n#e\r\n新しい文。#w\r\n#m,0\r\n"));
  const struct {
    const char* name;
    std::string partial;
  } cases[] = {
      {"emptied", ""},
      {"cut inside a line", ToSjis("#W,0,0\r\n一頁目。#w\r\n#e\r\n新し")},
      {"cut before its line break", ToSjis("#W,0,0\r\n一頁目。#w\r\n#e\r\n新しい文。#w\r")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteScript("text0", {"#W,0,0", "一頁目。#w", "#e", "古い文。#w", "終わり。#w", "#m,0"});
    folder.WriteFile("partial.txt", c.partial);
    // Half-written at frame 300 for three checks, whole at frame 350.
    setenv("HOLLOWMERE_DEV", "1", 1);
    const ReplayResult r = folder.Replay(
        "20 click 500 300\n150 press enter\n300 copy partial.txt resource/text/text0.txt\n"
        "350 copy edited.txt resource/text/text0.txt\n500 close\n");
    unsetenv("HOLLOWMERE_DEV");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(FramesOf(r, "CopyFile").size(), 2u);
    // The story never went back to the title or to the first page.
    for (int f : FramesOf(r, "titlebg")) EXPECT_LT(f, 300);
    for (int f : FramesOf(r, "\"一頁目。\"")) EXPECT_LT(f, 300);
    // Reloaded once, from the whole file, at the page it stood on.
    const std::string reloaded = "reloaded text0 at line ";
    const size_t at = r.stderrText.find(reloaded);
    ASSERT_NE(at, std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find(reloaded, at + 1), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.compare(at + reloaded.size(), 1, "4"), 0) << r.stderrText;
    const std::vector<int> shown = FramesOf(r, "\"新しい文。\"");
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.front(), 350);
  }
}

}  // namespace
