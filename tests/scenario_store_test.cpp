// The line store: whole-file loads into fixed lines, the blanking rule, the
// line-reading rules, and the bounds of the store and the saved name.
#include <string>

#include "scenario_story_fixture.h"

namespace {

class StoreTest : public StoryTest {
 protected:
  ScopedGameFolder game;
  std::string Line(int i) const { return std::string(script.lines[i]); }
};

TEST_F(StoreTest, LinesAreCutAtCrLfOnlyAndTheLastLineNeedsNoBreak) {
  game.folder.WriteFile("resource/text/text0.txt", "one\r\ntwo\nstill two\r\n\r\nlast");
  LoadScript("text0");
  EXPECT_EQ(Line(0), "one");
  EXPECT_EQ(Line(1), "two\nstill two");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(Line(3), "last");
  EXPECT_EQ(Line(4), "");
  EXPECT_STREQ(script.currentScriptName, "text0");
}

TEST_F(StoreTest, LongLinesContinueOnTheNextLineWithoutSplittingACharacter) {
  struct Case {
    const char* what;
    std::string physical;
    size_t firstLength;
  };
  const std::string twoByte = Sjis("あ");
  const Case cases[] = {
      {"150 one-byte characters", std::string(150, 'x'), 99},
      // 98 one-byte characters then two-byte ones: the 99th byte would be a
      // first half, so the line is cut after 98.
      {"lead byte at the 99th place", std::string(98, 'x') + twoByte + twoByte, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = ScriptStore{};
    game.folder.WriteFile("resource/text/long.txt", c.physical + "\r\nnext\r\n");
    LoadScript("long");
    EXPECT_EQ(Line(0).size(), c.firstLength);
    EXPECT_EQ(Line(0) + Line(1), c.physical);
    EXPECT_EQ(Line(2), "next");
  }
}

TEST_F(StoreTest, BlankingStopsAtTheFirstEmptyLine) {
  // The old script has an empty line at 100: blanking stops there.
  std::string five;
  for (int i = 0; i < 500; ++i)
    five += (i == 100 ? std::string() : "old" + std::to_string(i)) + "\r\n";
  std::string three;
  for (int i = 0; i < 300; ++i) three += "new" + std::to_string(i) + "\r\n";
  game.folder.WriteFile("resource/text/five.txt", five);
  game.folder.WriteFile("resource/text/three.txt", three);
  LoadScript("five");
  LoadScript("three");
  EXPECT_EQ(Line(0), "new0");
  EXPECT_EQ(Line(299), "new299");
  // The old script's tail stays where the blanking did not reach.
  EXPECT_EQ(Line(300), "old300");
  EXPECT_EQ(Line(499), "old499");

  // An empty line early in the store stops the blanking there.
  game.folder.WriteFile("resource/text/gap.txt", "a\r\n\r\nc\r\n");
  LoadScript("gap");
  LoadScript("missing");
  EXPECT_EQ(Line(0), "");
  EXPECT_EQ(Line(2), "c");
}

TEST_F(StoreTest, MissingScriptLeavesLineZeroEmptyAndKeepsTheName) {
  game.folder.WriteFile("resource/text/text0.txt", "hello\r\n");
  LoadScript("text0");
  interp.waitFlags[WaitFlagHold] = 1;
  page.currentRow = 2;
  page.rowColumn = 8;
  interp.column = 6;
  LoadScript("nothere");
  EXPECT_EQ(Line(0), "");
  EXPECT_STREQ(script.currentScriptName, "nothere");
  EXPECT_EQ(interp.waitFlags[WaitFlagHold], 0);
  EXPECT_EQ(page.currentRow, 0);
  EXPECT_EQ(page.rowColumn, 0);
  EXPECT_EQ(interp.column, 0);
}

TEST_F(StoreTest, AFileOfMoreThanAThousandLinesGivesItsFirstThousand) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "line" + std::to_string(i) + "\r\n";
  game.folder.WriteFile("resource/text/huge.txt", text);
  LoadScript("huge");
  EXPECT_EQ(Line(0), "line0");
  EXPECT_EQ(Line(999), "line999");
}

TEST_F(StoreTest, SavedNameAlwaysKeepsItsTerminator) {
  game.folder.WriteFile("resource/text/ninechars.txt", "nine\r\n");
  LoadScript("ninechars");
  EXPECT_STREQ(script.currentScriptName, "ninechars");
  EXPECT_EQ(Line(0), "nine");
  // Reloading by the saved name finds the same file.
  script.lines[0][0] = 0;
  char saved[10];
  memcpy(saved, script.currentScriptName, sizeof saved);
  LoadScript(saved);
  EXPECT_EQ(Line(0), "nine");

  LoadScript("muchtoolongname");
  EXPECT_EQ(script.currentScriptName[9], 0);
}

TEST(ScriptByteTest, ReadsZeroOutsideTheStore) {
  script = ScriptStore{};
  script.lines[999][99] = 'z';
  EXPECT_EQ(ScriptByte(999, 99), 'z');
  const int outside[][2] = {{-1, 0}, {1000, 0}, {0, -1}, {0, 100}, {5000, 5000}};
  for (const auto& p : outside) EXPECT_EQ(ScriptByte(p[0], p[1]), 0) << p[0] << "," << p[1];
}

}  // namespace
