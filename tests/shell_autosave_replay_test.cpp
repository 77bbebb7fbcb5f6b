// The autosave through the replay program: written where the story loads a
// script and before the table opens, into its own file; the player's saves
// stay as they were; the load screen's last page loads it by keys, mouse or
// pad, and the title's Continue takes it when it was written last.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "save/file_save_info.h"
#include "support/game_folder.h"

namespace {

// A click on the title's start button at frame 10: the story runs from frame 11.
const char* const kStartClick = "10 click 500 300\n";

std::string Text(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

class AutosaveReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    folder.WritePng("resource/img/system/end_cursor.png", 8, 8);
    folder.WriteScript("text0", {"#W,0,0", "#v,lamp,=,3", "いち", "#w", "#L,next"});
    folder.WriteScript("next", {"#W,0,0", "に", "#w", "#e", "さん", "#w"});
  }
  GameFolder folder;
};

// F5 at いち, then the click that loads the next script: the autosave is
// written at に's script, the quick save is left as it was.
TEST_F(AutosaveReplay, AScriptLoadWritesItsOwnFileAndLeavesThePlayersSaves) {
  const ReplayResult r =
      folder.Replay(std::string(kStartClick) + "50 press f5\n60 click 400 300\n120 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(FrameHas(r, 100, Text("に")));
  const std::string quick = folder.ReadFile("savedata/quick.dat");
  const std::string autosave = folder.ReadFile("savedata/auto.dat");
  ASSERT_EQ(quick.size(), 1852u);
  ASSERT_EQ(autosave.size(), 1852u);
  EXPECT_NE(quick, autosave);
  EXPECT_EQ(autosave.substr(1796, 5), std::string("next\0", 5));  // the script's name
  EXPECT_TRUE(folder.Exists("savedata/auto.var"));                // the variables' side file
  EXPECT_FALSE(folder.Exists("savedata/indexdata.dat"));          // no slot was touched
  EXPECT_EQ(folder.ReadFile("savedata/latest"), "auto\n");
  // The quick save still loads いち.
  const ReplayResult quickLoad = folder.Replay("5 press f9\n40 close\n");
  EXPECT_TRUE(FrameHas(quickLoad, 20, Text("いち")));
}

// The load screen's page after the slots holds the quick save and the
// autosave side by side; each way of choosing the autosave loads に's page.
TEST_F(AutosaveReplay, TheLoadScreensLastPageLoadsItByKeysMouseAndPad) {
  folder.Replay(std::string(kStartClick) + "60 click 400 300\n120 close\n");
  ASSERT_TRUE(folder.Exists("savedata/auto.dat"));
  // A new game at いち; the menu, its load row, the page before the first
  // (the last), the right column, and the question's はい.
  const std::string toLoadScreen = std::string(kStartClick) +
                                   "60 mousedown right\n61 mouseup right\n"
                                   "70 click 200 150\n";  // ロード
  const struct {
    const char* how;
    std::string log;
  } ways[] = {
      {"keys", "80 press pgup\n90 press right\n100 press enter\n160 press enter\n"},
      {"mouse", "80 click 620 46\n100 click 600 112\n160 click 630 570\n"},
      {"pad",
       "80 pad press leftshoulder\n90 pad press dpright\n100 pad press a\n"
       "160 pad press a\n"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    const ReplayResult r = folder.Replay(toLoadScreen + way.log + "240 close\n250 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(FrameHas(r, 85, "\"4 / 4\""));
    EXPECT_TRUE(FrameHas(r, 85, Text("クイックセーブ")));
    EXPECT_TRUE(FrameHas(r, 85, Text("オートセーブ")));
    EXPECT_TRUE(FrameHas(r, 150, Text("このデータを読み込みますか？")));
    EXPECT_TRUE(FrameHas(r, 220, Text("に")));
    EXPECT_FALSE(FrameHas(r, 220, Text("いち")));
  }
  // The save screen keeps its three pages of slots.
  const ReplayResult save =
      folder.Replay(std::string(kStartClick) +
                    "60 mousedown right\n61 mouseup right\n"
                    "70 click 200 112\n80 press pgup\n120 close\n130 close\n");
  EXPECT_TRUE(FrameHas(save, 90, "\"3 / 3\""));
}

// The title's Continue loads the autosave when it was written last, and the
// quick save once that is newer.
TEST_F(AutosaveReplay, ContinueTakesTheAutosaveWhenItIsTheLatest) {
  folder.Replay(std::string(kStartClick) + "60 click 400 300\n120 close\n");
  const std::string continueKeys = "5 press down\n7 press down\n9 press down\n11 press enter\n";
  const ReplayResult next = folder.Replay(continueKeys + "60 close\n");
  EXPECT_TRUE(FrameHas(next, 20, Text("に")));
  EXPECT_FALSE(FrameHas(next, 20, Text("いち")));
  // A quick save at いち in a new game is newer: Continue takes it.
  folder.Replay(std::string(kStartClick) + "50 press f5\n55 close\n60 close\n");
  const ReplayResult quick = folder.Replay(continueKeys + "60 close\n");
  EXPECT_TRUE(FrameHas(quick, 20, Text("いち")));
}

// Before the table opens the story is saved on the line that opens it:
// loading the autosave opens the table again.
TEST_F(AutosaveReplay, TheTableOpensAfterAnAutosaveThatOpensItAgain) {
  folder.WriteScript("text0", {"#W,0,0", "いち#w", "#m,2"});
  const ReplayResult r = folder.Replay(std::string(kStartClick) + "30 click 400 300\n100 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string record = folder.ReadFile("savedata/auto.dat");
  ASSERT_EQ(record.size(), 1852u);
  EXPECT_EQ(record[0], 1);     // the story's scene
  EXPECT_EQ(record[1808], 2);  // on the table's line
  // Continue: the page before the table, then its click opens the table.
  const ReplayResult loaded = folder.Replay(
      "5 press down\n7 press down\n9 press down\n"
      "11 press enter\n30 click 400 300\n60 close\n");
  EXPECT_TRUE(FrameHas(loaded, 20, Text("いち")));
  EXPECT_EQ(FirstFrameWith(loaded, "LoadImage resource/img/bg/GameBG.png"), 32);
}

// The quick save and the autosave show on the load screen as a slot does:
// the date each was written, and the picture of the selected one. A save
// from an older game, without either beside it, shows its name alone.
TEST_F(AutosaveReplay, TheLoadScreensLastPageShowsEachSavesDateAndPicture) {
  // F5 at いち about a second in; the autosave at に, about two seconds in.
  const ReplayResult saving =
      folder.Replay(std::string(kStartClick) + "50 press f5\n60 click 400 300\n120 close\n");
  // The picture is the screen as drawn so far, made small in its corner,
  // written, and the screen put back.
  const std::vector<std::string> f5 = saving.frame(50);
  std::string steps;
  for (const std::string& line : f5)
    for (const char* op :
         {"CaptureScreen", "DrawImageStretched created:800x600 0 0 200 150",
          "SaveScreenPng 0 0 200 150 resource/img/save/quick.png", "DrawImage created:800x600 0 0"})
      if (line.find(op) != std::string::npos) steps += std::string(op) + ";";
  EXPECT_EQ(steps,
            "CaptureScreen;DrawImageStretched created:800x600 0 0 200 150;"
            "SaveScreenPng 0 0 200 150 resource/img/save/quick.png;DrawImage created:800x600 0 0;");
  ASSERT_TRUE(folder.Exists("resource/img/save/quick.png"));
  ASSERT_TRUE(folder.Exists("resource/img/save/auto.png"));
  EXPECT_EQ(folder.ReadFile("savedata/quick.inf"), "date 2025 1 1 12 0\n");
  const std::string toFilesPage = std::string(kStartClick) +
                                  "30 mousedown right\n31 mouseup right\n"
                                  "40 click 200 150\n50 press pgup\n70 press right\n";
  const std::string quickPicture = "DrawImage resource/img/save/quick.png 60 436";
  const std::string autoPicture = "DrawImage resource/img/save/auto.png 60 436";
  const ReplayResult r = folder.Replay(toFilesPage + "100 close\n110 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(FrameHas(r, 60, "\"4 / 4\""));
  // Each row its date, where a slot has it, and its name where a slot has its number.
  EXPECT_EQ(r.grep("60 DrawText 80 100 size=").size(), 1u);
  EXPECT_TRUE(FrameHas(r, 60, Text("・  2025 / 1 / 1  12 : 00")));
  EXPECT_EQ(r.grep("60 DrawText 440 100 size=").size(), 1u);
  EXPECT_TRUE(FrameHas(r, 60, quickPicture));
  EXPECT_FALSE(FrameHas(r, 60, autoPicture));
  EXPECT_TRUE(FrameHas(r, 80, autoPicture));
  EXPECT_FALSE(FrameHas(r, 80, quickPicture));
  // Self-voicing says the entry with its date.
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult said = folder.Replay(toFilesPage + "100 close\n110 close\n",
                                          {"--config", folder.path() + "/config"});
  EXPECT_FALSE(said.grep("Speak \"クイックセーブ、2025 / 1 / 1  12 : 00\"").empty());
  EXPECT_FALSE(said.grep("Speak \"オートセーブ、2025 / 1 / 1  12 : 00\"").empty());

  // As an older game left them: the records alone.
  for (const char* side : {"savedata/quick.inf", "savedata/auto.inf", "resource/img/save/quick.png",
                           "resource/img/save/auto.png"})
    std::remove((folder.path() + "/" + side).c_str());
  const ReplayResult older = folder.Replay(toFilesPage + "100 close\n110 close\n");
  ASSERT_EQ(older.exitCode, 0) << older.stderrText;
  EXPECT_TRUE(FrameHas(older, 60, Text("クイックセーブ")));
  EXPECT_TRUE(older.grep("60 DrawText 80 100 size=").empty());
  EXPECT_TRUE(older.grep("resource/img/save/").empty()) << "no picture is looked for";
}

// The autosave's files are written off the frame, after the frame that
// takes them. One that cannot be written says so, and the story goes on;
// the previous autosave's record, date and note stay as they were, and the
// new picture is not left beside the old record.
TEST_F(AutosaveReplay, OneThatCannotBeWrittenLeavesThePreviousAutosave) {
  folder.Replay(std::string(kStartClick) + "60 click 400 300\n120 close\n");
  ASSERT_EQ(folder.ReadFile("savedata/auto.dat").substr(1796, 5), std::string("next\0", 5));
  const std::string date = folder.ReadFile("savedata/auto.inf");
  ASSERT_FALSE(date.empty());
  const std::string picture = folder.ReadFile("resource/img/save/auto.png");
  ASSERT_FALSE(picture.empty());

  // The variables' side file's name is taken by a folder that holds a file:
  // nothing can be renamed over it.
  std::remove((folder.path() + "/savedata/auto.var").c_str());
  folder.WriteFile("savedata/auto.var/kept", "x");
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#L,other"});
  folder.WriteScript("other", {"#W,0,0", "ほか", "#w"});
  const ReplayResult r =
      folder.Replay(std::string(kStartClick) + "60 click 400 300\n120 close\n130 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("the autosave could not be written"), std::string::npos)
      << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 100, Text("ほか")));
  EXPECT_EQ(folder.ReadFile("savedata/auto.dat").substr(1796, 5), std::string("next\0", 5));
  EXPECT_EQ(folder.ReadFile("savedata/auto.inf"), date);
  EXPECT_EQ(folder.ReadFile("savedata/latest"), "auto\n");
  // The old picture, or none: never the new scene's.
  if (folder.Exists("resource/img/save/auto.png")) {
    EXPECT_EQ(folder.ReadFile("resource/img/save/auto.png"), picture);
  }
}

TEST(FileSaveInfo, DatesAreReadOnlyWhenWhole) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"date 2025 1 1 12 0\n", true},
      {"date 2026 12 31 23 59\n", true},
      {"date 2025 1 1 12 0", false},      // cut short
      {"date 2025 13 1 12 0\n", false},   // no such month
      {"date 2025 1 1 24 0\n", false},    // no such hour
      {"date 2025 1 1 12 60\n", false},   // no such minute
      {"date 2025 1 1 12\n", false},      // a number missing
      {"date 2025 1 1 12 0 7\n", false},  // one too many
      {"date 20255 1 1 12 0\n", false},   // five digits
      {"time 2025 1 1 12 0\n", false},    // not a date line
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SaveDate d;
    EXPECT_EQ(ParseFileSaveDate(c.text, &d), c.ok);
  }
  char path[100];
  FileSaveInfoPath("savedata/quick.dat", path);
  EXPECT_STREQ(path, "savedata/quick.inf");
  FileSavePicturePath("savedata/auto.dat", path);
  EXPECT_STREQ(path, "resource/img/save/auto.png");
  for (const char* other : {"savedata/../x.dat", "elsewhere/auto.dat", "savedata/auto.var",
                            "savedata/.dat", "savedata/a/b.dat"}) {
    FileSaveInfoPath(other, path);
    EXPECT_STREQ(path, "") << other;
  }
}

}  // namespace
