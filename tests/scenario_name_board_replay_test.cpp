// The name entry's board through the replay program: a name spelled with the
// mouse alone, the pad alone, or the arrow keys and Enter (with text typed on
// the keyboard beside it), the name box's limit, and the name the story then
// quotes; Latin names in a story in English, refused in a Japanese one. The
// log's `entry open` keeps the entry open as it is live.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "scenario/name_board.h"
#include "support/game_folder.h"

namespace {

// The centre of the key in a cell, as the board lays it out.
std::string KeyPoint(int layout, int row, int column) {
  int x1, y1, x2, y2;
  NameBoardKeyBox(layout, row, NameBoardKeyAt(layout, 0, row, column), &x1, &y1, &x2, &y2);
  return std::to_string((x1 + x2) / 2) + " " + std::to_string((y1 + y2) / 2);
}

// Clicks on kana cells, one every four frames from `frame`.
std::string Clicks(int frame, std::initializer_list<std::pair<int, int>> cells) {
  std::string log;
  for (const auto& cell : cells) {
    log +=
        std::to_string(frame) + " click " + KeyPoint(NameBoardKana, cell.first, cell.second) + "\n";
    frame += 4;
  }
  return log;
}

// Presses (of keys, or of the pad's buttons with "pad press"), one every four frames.
std::string Presses(int frame, const std::string& verb, std::initializer_list<const char*> keys) {
  std::string log;
  for (const char* key : keys) {
    log += std::to_string(frame) + " " + verb + " " + key + "\n";
    frame += 4;
  }
  return log;
}

class NameBoardReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    folder.WritePng("resource/img/system/textwindow0.png", 4, 4);
    // The name, then a line that quotes it.
    folder.WriteScript("text0", {"#I,0", "%0\xE3\x81\x95\xE3\x82\x93#w"});  // "%0さん"
  }

  // Runs the log after the start click, with the entry kept open.
  ReplayResult Run(const std::string& log) {
    return folder.Replay("1 entry open\n10 click 500 300\n" + log + "400 close\n");
  }

  GameFolder folder;
};

constexpr int kLastRow = 5;  // the kana board's switch, delete and done keys
constexpr int kDone = 9;

TEST_F(NameBoardReplay, TheMouseAloneSpellsANameWithAVoicedMarkAndEndsIt) {
  // あ, か, ゛ (か becomes が), the switch to katakana, ナ, 決定.
  const ReplayResult run =
      Run(Clicks(60, {{0, 0}, {0, 1}, {0, 12}, {kLastRow, 0}, {0, 4}, {kLastRow, kDone}}));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "OpenTextEntry 80 496 8")) << run.trace;
  EXPECT_TRUE(Has(run.lines(), "CloseTextEntry \"あがナ\"")) << run.trace;
  // The story goes on and quotes the name.
  EXPECT_GT(FirstFrameWith(run, "\"あがナさん\""), 80) << run.trace;
  // The board was drawn while the entry ran, and is gone once it ended.
  const int closed = FirstFrameWith(run, "CloseTextEntry");
  EXPECT_TRUE(FrameHas(run, closed - 1, "\"決定\""));
  EXPECT_FALSE(FrameHas(run, closed + 1, "\"決定\""));
}

TEST_F(NameBoardReplay, ThePadAloneMovesPressesErasesAndEnds) {
  // The first move lights あ; A presses, B erases; up from the top row wraps
  // to the switch key, whose katakana the next row's カ shows.
  const ReplayResult run = Run(Presses(60, "pad press",
                                       {"dpdown", "a", "dpright", "a", "b", "dpup", "a", "dpdown",
                                        "a", "dpup", "dpright", "dpright", "a"}));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "CloseTextEntry \"あカ\"")) << run.trace;
  EXPECT_GT(FirstFrameWith(run, "\"あカさん\""), 0) << run.trace;
}

TEST_F(NameBoardReplay, ArrowKeysAndEnterBesideTextTypedOnTheKeyboard) {
  // ゆ typed on the keyboard, then さ and し by the arrows; Enter presses the
  // lit key, and with none lit (before any move) would end the entry.
  const ReplayResult run = Run("58 text \xE3\x82\x86\n" +  // ゆ
                               Presses(60, "press",
                                       {"down", "right", "right", "enter", "down", "enter", "up",
                                        "up", "right", "right", "enter"}));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "CloseTextEntry \"ゆさし\"")) << run.trace;
}

TEST_F(NameBoardReplay, EnterWithNoKeyLitEndsTheEntryWithTheDefaultName) {
  const ReplayResult run = Run("60 press enter\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "CloseTextEntry \"旅人\"")) << run.trace;
}

TEST_F(NameBoardReplay, TheNameStopsAtWhatItsBoxHolds) {
  // Six presses of か keep four (eight bytes of Shift-JIS); a mark still
  // changes the last one in place.
  const ReplayResult run =
      Run(Clicks(60, {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 12}, {kLastRow, kDone}}));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "CloseTextEntry \"かかかが\"")) << run.trace;
}

TEST_F(NameBoardReplay, ATypedNameStillAnswersTheEntryAtOnce) {
  // A log's `type` answers the entry as it did before the board: the name is
  // taken the frame it opens, with nothing of the board drawn.
  const ReplayResult run = folder.Replay(
      "1 type \xE3\x82\xBD\xE3\x83\xA9\n10 click 500 300\n"
      "200 close\n");  // ソラ
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "ReadTextInput 80 496 8 1 \"ソラ\"")) << run.trace;
  EXPECT_TRUE(run.grep("OpenTextEntry").empty());
  EXPECT_TRUE(run.grep("\"決定\"").empty());
}

// The same box in a Japanese story written in UTF-8 holds the same four
// kana (twelve bytes there), typed or spelled on the board, and the story
// quotes the name whole.
TEST(Utf8NameEntry, AJapaneseStoryInUtf8TakesFourKanaAsShiftJisDoes) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/textwindow0.png", 4, 4);
  folder.WriteFile("story.ini", "encoding = utf-8\nlanguage = ja\n");
  folder.WriteFile("resource/text/text0.txt", "#I,0\r\n%0さん#w\r\n");
  const struct {
    const char* name;
    std::string log;
    std::string taken;  // the entry's trace line
    std::string quoted;
  } cases[] = {
      {"typed, five kana", "1 type みなみこた\n10 click 500 300\n",
       "ReadTextInput 80 496 12 1 \"みなみこ\"", "\"みなみこさん\""},
      {"typed, two kana", "1 type ソラ\n10 click 500 300\n", "ReadTextInput 80 496 12 1 \"ソラ\"",
       "\"ソラさん\""},
      {"six presses of か on the board and a mark",
       "1 entry open\n10 click 500 300\n" +
           Clicks(60, {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 12}, {kLastRow, kDone}}),
       "CloseTextEntry \"かかかが\"", "\"かかかがさん\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayResult run = folder.Replay(c.log + "400 close\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(Has(run.lines(), c.taken)) << run.trace;
    EXPECT_GT(FirstFrameWith(run, c.quoted), 0) << run.trace;
  }
}

// A story in English written in UTF-8: the name is quoted by the next line.
class LatinNameReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    folder.WritePng("resource/img/system/textwindow0.png", 4, 4);
    folder.WriteFile("story.ini", "encoding = utf-8\nlanguage = en\n");
    folder.WriteFile("resource/text/text0.txt", "#I,0\r\nHello, %0!#w\r\n");
  }
  GameFolder folder;
};

TEST_F(LatinNameReplay, ALatinNameIsAcceptedInAnEnglishStory) {
  const ReplayResult run = folder.Replay("1 type Alex Kim\n10 click 500 300\n200 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "ReadTextInput 80 496 8 1 \"Alex Kim\"")) << run.trace;
  EXPECT_GT(FirstFrameWith(run, "\"Hello, Alex Kim!\""), 0) << run.trace;
}

// Eight letters are the limit, and a name keeps only what its box shows:
// eight narrow letters fit, eight W do not.
TEST_F(LatinNameReplay, ANameKeepsTheLettersItsBoxShows) {
  folder.WriteShippedFonts();
  const ReplayResult narrow = folder.Replay("1 type iiiiiiii\n10 click 500 300\n200 close\n");
  ASSERT_EQ(narrow.exitCode, 0) << narrow.stderrText;
  EXPECT_GT(FirstFrameWith(narrow, "\"Hello, iiiiiiii!\""), 0) << narrow.trace;

  const ReplayResult wide = folder.Replay("1 type WWWWWWWW\n10 click 500 300\n200 close\n");
  ASSERT_EQ(wide.exitCode, 0) << wide.stderrText;
  const std::vector<std::string> quoted = wide.grep("\"Hello, W");
  ASSERT_FALSE(quoted.empty()) << wide.trace;
  const std::string& line = quoted.back();  // the line typed whole
  const size_t from = line.find("\"Hello, ") + 8;
  const std::string name = line.substr(from, line.find('!', from) - from);
  EXPECT_EQ(name.find_first_not_of('W'), std::string::npos) << name;
  EXPECT_GE(name.size(), 4u);
  EXPECT_LT(name.size(), 8u);
}

TEST_F(LatinNameReplay, TheBoardSpellsALatinNameWithTheMouse) {
  // A, then small l, e, x, a space, capital K, small i, m, and Done.
  const int shift = 3, done = 9;
  std::string log = "1 entry open\n10 click 500 300\n";
  int frame = 60;
  for (const auto& cell : std::initializer_list<std::pair<int, int>>{{0, 0},
                                                                     {shift, 0},
                                                                     {0, 11},
                                                                     {0, 4},
                                                                     {1, 10},
                                                                     {2, 10},
                                                                     {shift, 0},
                                                                     {0, 10},
                                                                     {shift, 0},
                                                                     {0, 8},
                                                                     {0, 12},
                                                                     {shift, done}}) {
    log += std::to_string(frame) + " click " + KeyPoint(NameBoardLatin, cell.first, cell.second) +
           "\n";
    frame += 4;
  }
  const ReplayResult run = folder.Replay(log + "300 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "CloseTextEntry \"Alex Kim\"")) << run.trace;
  EXPECT_GT(FirstFrameWith(run, "\"Hello, Alex Kim!\""), 0) << run.trace;
  // The Latin board's keys, not the kana.
  EXPECT_GT(FirstFrameWith(run, "\"Done\""), 0);
  EXPECT_TRUE(run.grep("\"決定\"").empty());
}

TEST_F(NameBoardReplay, ALatinNameIsRefusedInAJapaneseStoryWithTodaysMessage) {
  const ReplayResult run = folder.Replay("1 type Alex Kim\n10 click 500 300\n200 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.lines(), "ReadTextInput 80 496 8 1 \"Alex Kim\"")) << run.trace;
  EXPECT_GT(FirstFrameWith(run, "\"空白か半角文字が入っています。\""), 0) << run.trace;
  EXPECT_EQ(FirstFrameWith(run, "Alex Kimさん"), -1);
}

}  // namespace
