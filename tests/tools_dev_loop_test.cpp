// The author's quick loop: hollowmere-replay --start SCRIPT:LINE begins a story at a line,
// and with HOLLOWMERE_DEV=1 the story reloads a rebuilt script and goes on where it was, and
// the pictures and sounds whose files are saved over.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdio.h>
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

// The colour (0xRRGGBB) at (x, y) of a picture the replay saved, or 0 when it cannot be read.
unsigned ShotColourAt(const GameFolder& folder, const std::string& file, int x, int y) {
  SDL_Surface* loaded = IMG_Load((folder.path() + "/" + file).c_str());
  if (loaded == nullptr) return 0;
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (shot == nullptr) return 0;
  const unsigned colour = static_cast<const Uint32*>(shot->pixels)[y * shot->w + x] & 0xFFFFFFu;
  SDL_FreeSurface(shot);
  return colour;
}

// In dev mode, a background or character picture saved over its file (as a paint program
// saves) is drawn from the new file at once; a copy caught half-written is left alone, the old
// picture kept, until the file reads whole. Without dev mode nothing is looked at.
TEST(DevReload, APictureSavedOverIsDrawnFromTheNewFile) {
  GameFolder folder;
  folder.WriteSystemResources();
  constexpr unsigned kRed = 0xC02020, kBlue = 0x2040C0;
  folder.WritePng("blue.png", 820, 640, kBlue << 8 | 0xFF);
  folder.WritePng("green.png", 64, 64, 0x20C020FF);
  const std::string blue = folder.ReadFile("blue.png");
  folder.WriteFile("half.png", blue.substr(0, blue.size() / 2));
  folder.WriteScript("text0",
                     {"#W,0,0", "#b,0,station,0", "#c,a,0,0", "一行目。#w", "二行目。#w", "#m,0"});
  const std::string bg = "resource/img/bg/bgstation.png", chara = "resource/img/chara/cha.png";
  struct Case {
    const char* name;
    bool dev;
    std::string copies;  // the editor's saves
    int reloadedAfter;   // the frame after which the new picture is drawn; 0: never
    int refusedAt;       // a frame at which the old picture still shows, after a refusal
  } cases[] = {
      {"saved whole", true, "200 copy blue.png " + bg + "\n200 copy green.png " + chara + "\n", 200,
       0},
      {"half-written, then whole", true,
       "200 copy half.png " + bg + "\n260 copy blue.png " + bg + "\n", 260, 250},
      {"not in dev mode", false, "200 copy blue.png " + bg + "\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WritePng(bg, 820, 640, kRed << 8 | 0xFF);
    folder.WritePng(chara, 64, 64, 0xFFFFFFFF);
    for (const char* shot : {"before.png", "during.png", "after.png"})
      std::remove((folder.path() + "/" + shot).c_str());
    if (c.dev) setenv("HOLLOWMERE_DEV", "1", 1);
    const ReplayResult r = folder.Replay("20 click 500 300\n190 shot before.png\n" + c.copies +
                                         "250 shot during.png\n320 shot after.png\n340 close\n");
    unsetenv("HOLLOWMERE_DEV");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(ShotColourAt(folder, "before.png", 400, 100), kRed);
    // The stage goes on drawing the same handle: nothing is loaded or released anew.
    EXPECT_EQ(r.grep("LoadImage " + bg).size(), 1u);
    EXPECT_TRUE(r.grep("DeleteHandle " + bg).empty());
    const std::vector<int> reloaded = FramesOf(r, "ReloadImage " + bg + " ok");
    if (c.reloadedAfter == 0) {
      EXPECT_TRUE(r.grep("ReloadImage").empty());
      EXPECT_EQ(ShotColourAt(folder, "after.png", 400, 100), kRed);
      continue;
    }
    ASSERT_EQ(reloaded.size(), 1u) << r.stderrText;
    EXPECT_GT(reloaded[0], c.reloadedAfter);
    EXPECT_LE(reloaded[0], c.reloadedAfter + 15);  // looked at four times a second
    EXPECT_FALSE(FramesOf(r, "DrawImage " + bg).empty());
    EXPECT_GT(FramesOf(r, "DrawImage " + bg).back(), reloaded[0]);
    EXPECT_EQ(ShotColourAt(folder, "after.png", 400, 100), kBlue);
    EXPECT_NE(r.stderrText.find("reloaded " + bg), std::string::npos) << r.stderrText;
    if (c.refusedAt != 0) {
      // Refused once (said once), the old picture kept meanwhile.
      EXPECT_EQ(r.grep("ReloadImage " + bg + " fail").size(), 1u);
      EXPECT_EQ(ShotColourAt(folder, "during.png", 400, 100), kRed);
      const std::string said = bg + " does not read as a whole picture";
      const size_t at = r.stderrText.find(said);
      EXPECT_NE(at, std::string::npos) << r.stderrText;
      EXPECT_EQ(r.stderrText.find(said, at + 1), std::string::npos) << r.stderrText;
    } else {
      EXPECT_EQ(FramesOf(r, "ReloadImage " + chara + " ok").size(), 1u);
    }
  }
}

// Sounds saved over: looping music starts again from the new file at once; an effect that is
// playing is heard to its end and then taken for its next play; a file is taken only once
// it has stayed the same for two looks (a sound cut short still decodes).
TEST(DevReload, ASoundSavedOverIsTakenForItsNextPlayAndMusicStartsAgain) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteSound("new.mp3", 2000);
  folder.WriteScript(
      "text0", {"#W,0,0", "#M,04.mp3,1", "#M,bell.mp3,0", "一行目。#w", "二行目。#w", "#m,0"});
  const std::string music = "resource/bgm/BGM04.mp3", bell = "resource/se/SEbell.mp3";
  struct Case {
    const char* name;
    int bellMillis;  // how long the effect played at the start lasts
    std::string copied;
    int earliest, latest;  // the frames between which the reload comes
    bool playsAgain;       // a PlaySound … loop at the reload
  } cases[] = {
      // Seen changed at one look, the same at the next: taken then.
      {"music", 300, music, 215, 231, true},
      {"an effect already ended", 300, bell, 215, 231, false},
      // Started at about frame 25 and lasting 10 s: taken at the first look after its end.
      {"an effect still playing", 10000, bell, 600, 645, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteSound(music, 5000);
    folder.WriteSound(bell, c.bellMillis);
    setenv("HOLLOWMERE_DEV", "1", 1);
    const ReplayResult r =
        folder.Replay("20 click 500 300\n200 copy new.mp3 " + c.copied + "\n700 close\n");
    unsetenv("HOLLOWMERE_DEV");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<int> reloaded = FramesOf(r, "ReloadSound " + c.copied + " ok");
    ASSERT_EQ(reloaded.size(), 1u) << r.stderrText;
    EXPECT_GE(reloaded[0], c.earliest);
    EXPECT_LE(reloaded[0], c.latest);
    EXPECT_EQ(r.grep("LoadSound " + c.copied).size(), 1u);  // the same handle, loaded again
    const std::vector<int> loops = FramesOf(r, "PlaySound " + music + " loop");
    ASSERT_FALSE(loops.empty());
    EXPECT_EQ(loops.back() == reloaded[0], c.playsAgain) << loops.back();
    EXPECT_EQ(loops.size(), c.playsAgain ? 2u : 1u);
  }
}
