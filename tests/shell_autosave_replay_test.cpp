// The autosave through the replay program: written where the story loads a
// script and before the table opens, into its own file; the player's saves
// stay as they were; the load screen's last page loads it by keys, mouse or
// pad, and the title's Continue takes it when it was written last.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
