// Story variables and lasting flags through the replay program: what a
// script sets survives choices, tables, saves and rollback as a player meets
// them, and lasting flags outlive a new game and a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/temporary_folder.h"

namespace {

const char* const kStartClick = "10 click 500 300\n";

// A drawn text as the trace quotes it.
std::string Text(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

// The branch a script took, told by the text it drew.
bool Drew(const ReplayResult& run, const char* utf8) {
  return !run.grep(Text(utf8)).empty();
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWindow(GameFolder& folder) {
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/end_cursor.png", 8, 8);
  folder.WritePng("resource/img/system/textwindow0.png", 8, 8);
}

// A value set before a choice and a blackjack table decides a branch after
// them: the table reloads the story's script and resets the interpreter, but
// not the variables.
TEST(StoryVariables, AValueSetBeforeAChoiceAndATableDecidesALaterBranch) {
  for (const char* value : {"1", "0"}) {
    SCOPED_TRACE(value);
    GameFolder folder;
    WriteWindow(folder);
    folder.WriteScript("text0",
                       {"#W,0,0", std::string("#v,lent,=,") + value, "えらんで", "#S,2", "@1はい",
                        "@1いいえ", "#s,0", "#J,9", "#s,1", "#J,9", "#s,9", "#m,2"});
    folder.WriteScript("text1", {"#W,0,0", "#?,lent,=,1,1", "かさない#w", "#J,9", "#s,1",
                                 "かした#w", "#J,9", "#s,9", "おわり#w", "#;"});
    // The choice's first answer, then at the practice table a player who stakes, deals and
    // stands over and over; the same keys read on in the story after it.
    std::string log = std::string(kStartClick) + "70 press enter\n";
    const char* const cycle[] = {"w", "w", "enter", "d", "d", "d"};
    for (int frame = 100, i = 0; frame < 3000; frame += 4, ++i)
      log += std::to_string(frame) + " press " + cycle[i % 6] + "\n";
    const ReplayResult run = folder.Replay(log + "3000 close\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_FALSE(run.grep("SetVariable lent " + std::string(value)).empty()) << run.trace;
    EXPECT_EQ(Drew(run, "かした"), value[0] == '1') << run.stderrText;
    EXPECT_EQ(Drew(run, "かさない"), value[0] == '0');
  }
}

// A script that counts its pages: n is 1 on the first page; the branch after
// it reads n before anything sets it again.
const std::vector<std::string> kCountingScript = {"#W,0,0",   "#v,n,+,1", "いち#w",   "#?,n,=,1,5",
                                                  "ちがう#w", "#J,9",     "#s,5",     "ただしい#w",
                                                  "#J,9",     "#s,9",     "#v,n,=,9", "おわり#w"};

// A quick save keeps n beside its record; loading it brings n back, and a
// save without the side file (made before variables existed) loads with 0.
TEST(StoryVariables, AQuickSaveKeepsTheVariablesAndAnOldSaveLoadsWithZeros) {
  GameFolder folder;
  WriteWindow(folder);
  folder.WriteScript("text0", kCountingScript);
  // Save on page one (n = 1), read on to the end (n = 9), load (saying yes
  // to leaving the unsaved pages), read on.
  const ReplayResult saved = folder.Replay(std::string(kStartClick) +
                                           "60 press f5\n80 click 400 300\n140 click 400 300\n"
                                           "200 press f9\n202 press left\n204 press enter\n"
                                           "230 click 400 300\n300 close\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.stderrText;
  ASSERT_EQ(folder.ReadFile("savedata/quick.dat").size(), 1852u);
  ASSERT_TRUE(folder.Exists("savedata/quick.var"));
  EXPECT_TRUE(FrameHas(saved, 210, Text("クイックロードしました"))) << saved.trace;
  EXPECT_FALSE(Drew(saved, "ちがう"));
  // The page after the load took the n = 1 branch again.
  bool afterLoad = false;
  for (const std::string& line : saved.grep(Text("ただしい"))) afterLoad |= FrameOf(line) > 230;
  EXPECT_TRUE(afterLoad) << saved.trace;

  // From the title: with the side file the saved n, without it 0.
  for (const bool sideFile : {true, false}) {
    SCOPED_TRACE(sideFile);
    if (!sideFile) folder.WriteFile("savedata/quick.var", "");
    const ReplayResult loaded = folder.Replay("20 press f9\n40 click 400 300\n120 close\n");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.stderrText;
    EXPECT_EQ(Drew(loaded, "ただしい"), sideFile) << loaded.trace;
    EXPECT_EQ(Drew(loaded, "ちがう"), !sideFile);
  }
}

// Returning to an earlier page from the backlog brings the variables back to
// that page's values: n counts to 2 again, not 3.
TEST(StoryVariables, RollbackRestoresTheValuesOfThePageReturnedTo) {
  GameFolder folder;
  WriteWindow(folder);
  folder.WriteScript("text0",
                     {"#W,0,0", "#v,n,+,1", "いち#w", "#e", "#v,n,+,1", "に#w", "#e", "#?,n,=,2,5",
                      "ちがう#w", "#J,9", "#s,5", "ただしい#w", "#J,9", "#s,9", "#w"});
  // Page one waits from about frame 30, page two from 90; the backlog opens
  // at 200, Up scrolls to page one, Backspace returns there; then on.
  const ReplayResult run =
      folder.Replay(std::string(kStartClick) +
                    "80 click 400 300\n200 wheel 1\n210 press up\n220 press up\n"
                    "230 press backspace\n260 click 400 300\n330 click 400 300\n420 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_FALSE(run.grep("SetVariable n 2").empty());
  EXPECT_TRUE(Drew(run, "ただしい")) << run.trace;
  EXPECT_FALSE(Drew(run, "ちがう"));
  EXPECT_TRUE(run.grep("SetVariable n 3").empty());
}

// A lasting flag set in one game is read by the next game started from the
// title and by a game after a restart (the player's folder keeps it); the
// story's variables start again from 0.
TEST(LastingFlags, AFlagSurvivesANewGameAndARestart) {
  GameFolder folder;
  TemporaryFolder config;
  WriteWindow(folder);
  folder.WriteScript("text0", {"#W,0,0", "#?,$seen,=,1,5", "#?,v,=,1,6", "はじめて#w", "#J,9",
                               "#s,6", "のこった#w", "#J,9", "#s,5", "また#w", "#J,9", "#s,9",
                               "#v,$seen,=,1", "#v,v,=,1", "#m,0"});
  const ReplayResult first =
      folder.Replay(std::string(kStartClick) + "80 click 400 300\n160 click 500 300\n240 close\n",
                    {"--config", config.path()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_TRUE(Drew(first, "はじめて")) << first.trace;
  EXPECT_FALSE(first.grep("SetVariable $seen 1").empty());
  EXPECT_TRUE(Drew(first, "また")) << "the second game of the run reads the flag";
  EXPECT_FALSE(Drew(first, "のこった")) << "a new game starts with every variable 0";

  const std::string kept = ReadWhole(config.path() + "/lasting-flags.txt");
  EXPECT_NE(kept.find("seen = 1"), std::string::npos) << kept;

  const ReplayResult restarted =
      folder.Replay(std::string(kStartClick) + "80 close\n", {"--config", config.path()});
  ASSERT_EQ(restarted.exitCode, 0) << restarted.stderrText;
  EXPECT_TRUE(Drew(restarted, "また")) << restarted.trace;
  EXPECT_FALSE(Drew(restarted, "はじめて"));
}

// The endings screen: a blank card for an ending not seen, its picture once
// the staff roll after it has marked it seen.
TEST(EndingsScreen, ShowsABlankCardBeforeAndThePictureOnceTheRollMarkedItSeen) {
  GameFolder folder;
  TemporaryFolder config;
  WriteWindow(folder);
  folder.WritePng("resource/img/system/ending2.png", 20, 15);
  folder.WritePng("resource/img/system/ending_blank.png", 20, 15);
  folder.WriteScript("text0", {"#W,0,0", "あ#w", "#L,end2"});
  folder.WriteScript("end2", {"#W,0,0", "おわり#w", "#m,3"});
  const std::string card = "DrawImage resource/img/system/ending2.png";
  const std::string blank = "DrawImage resource/img/system/ending_blank.png";

  const ReplayResult before =
      folder.Replay("20 press 0x12\n40 close\n", {"--config", config.path()});
  ASSERT_EQ(before.exitCode, 0) << before.stderrText;
  EXPECT_TRUE(FrameHas(before, 30, blank)) << before.trace;
  EXPECT_FALSE(Has(before.lines(), card));

  // Play to the end: the roll marks end2 seen, then back on the title.
  const ReplayResult played =
      folder.Replay(std::string(kStartClick) +
                        "80 click 400 300\n160 click 400 300\n2500 press 0x12\n2520 close\n",
                    {"--config", config.path()});
  ASSERT_EQ(played.exitCode, 0) << played.stderrText;
  EXPECT_FALSE(played.grep("SetVariable $end2 1").empty()) << played.trace;
  EXPECT_TRUE(FrameHas(played, 2510, card)) << played.trace;
  EXPECT_FALSE(FrameHas(played, 2510, blank));
}

}  // namespace
