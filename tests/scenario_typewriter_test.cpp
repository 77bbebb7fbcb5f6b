// The typewriter: its pace, the row rules, name references, the fast fill
// at a click, and the rows as drawn.
#include "scenario_story_fixture.h"

namespace {

// Adds FrameRowReads on top of the story fixture. Its frame numbers count from the fixture's
// SetUp, which sets frame_ back to 0.
class TypewriterTest : public StoryTest {
 protected:
  // The frame at which row 0 first holds `text`.
  int FrameRowReads(const std::string& text) {
    // FrameWhen gives up after 100 frames and returns -1, so text that never appears fails the
    // EXPECT_EQ instead of hanging the test.
    return FrameWhen([&] { return Row(0) == text; }, 100);
  }
};

TEST_F(TypewriterTest, FiveTwoByteCharactersTakeFifteenFramesOrFiveWithCtrl) {
  struct Case {
    bool ctrl;
    int lastFrame;
  };
  for (const Case c : {Case{false, 15}, Case{true, 5}}) {
    SCOPED_TRACE(c.ctrl ? "ctrl" : "normal");
    // SetUp runs again for each case so frame_ and the records start at zero. Then 15 frames for
    // five characters means 3 frames each, and with Ctrl held it means 1 frame each. The fourth
    // character lands at 15*4/5 = 12, or 5*4/5 = 4.
    SetUp();
    Lines({"あいうえお"});
    if (c.ctrl) Down(KeyLeftCtrl);
    EXPECT_EQ(FrameRowReads("あいうえ"), c.lastFrame * 4 / 5);
    EXPECT_EQ(FrameRowReads("あいうえお"), c.lastFrame);
    Up(KeyLeftCtrl);
  }
}

TEST_F(TypewriterTest, RowsAreDrawnAtTheirPlacesInSize18White) {
  Lines({"ab", "cd", "ef", "#w"});
  Frames(30);
  ASSERT_EQ(Rows(), (std::vector<std::string>{"ab", "cd", "ef"}));
  const auto lines = TraceLines("DrawText", frame_);
  // Sixteen DrawText calls come in one frame, 28 pixels apart. The last is at y 888 = 468 + 15 ×
  // 28, so empty rows are drawn too.
  ASSERT_EQ(lines.size(), 16u);
  const char* expected[] = {
      "80 468 size=18 color=255,255,255 \"ab\"", "80 496 size=18 color=255,255,255 \"cd\"",
      "80 524 size=18 color=255,255,255 \"ef\"", "80 552 size=18 color=255,255,255 \"\""};
  for (int r = 0; r < 4; ++r) EXPECT_NE(lines[r].find(expected[r]), std::string::npos) << lines[r];
  EXPECT_NE(lines[15].find("80 888 "), std::string::npos) << lines[15];
}

TEST_F(TypewriterTest, FourthLineStartsAFreshPageAtOnce) {
  Lines({"あい", "かき", "さし", "たち"});
  Frames(26);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"あい", "かき", "さし"}));
  // This is frame 27, the frame after the third line is finished: the fourth line clears all rows
  // before typing anything.
  Frame();  // the third line ends: the page is cleared at once
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(page.currentRow, 0);
  Frames(3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"た", "", ""}));
  // The row keeps the index of the script line it was typed from, and cleared rows go back to -1.
  EXPECT_EQ(page.rowSource[0], 3);
  EXPECT_EQ(page.rowSource[1], -1);
}

TEST_F(TypewriterTest, ClickFillsThePageThenWaitsThenTypesTheNextPage) {
  Lines({"あい", "かき", "さし", "たち"});
  Frames(3);
  EXPECT_EQ(Row(0), "あ");
  Click();  // frame 4: marks the page to finish at the next step
  // Frame 5 still shows "あ" because the fill happens at the next typing step, frame 6 = 3 + 3, not
  // at the click.
  Frames(1);
  EXPECT_EQ(Row(0), "あ");
  Frame();  // frame 6
  EXPECT_EQ(Rows(), (std::vector<std::string>{"あい", "かき", "さし"}));
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 1);
  EXPECT_EQ(interp.finishPage, 0);
  EXPECT_EQ((std::vector<int>{page.rowSource[0], page.rowSource[1], page.rowSource[2]}),
            (std::vector<int>{0, 1, 2}));
  Frames(20);
  EXPECT_EQ(Row(2), "さし");
  Click();  // frame 27 ends the wait
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 0);
  // The wait ends at frame 27, and the page is cleared two frames later, at frame 29.
  Frames(2);  // frame 29: the line break clears the page
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
  Frames(3);
  EXPECT_EQ(Row(0), "た");
  Frames(3);
  EXPECT_EQ(Row(0), "たち");
}

TEST_F(TypewriterTest, FastFillStopsAtACommandAndCountsEmptyLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> rows;
    int pageWait;
  };
  // A fill stops before any command, so the page wait is set only when the three rows fill before
  // a command. An empty line still costs one of those rows.
  const Case cases[] = {
      {"stops before a command line", {"ab", "cd", "#w", "ef"}, {"ab", "cd", ""}, 0},
      {"stops before an inline command", {"ab", "cd#w", "ef"}, {"ab", "cd", ""}, 0},
      {"an empty line costs a row", {"ab", "", "cd", "ef"}, {"ab", "", "cd"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Lines(c.lines);
    Frames(3);
    Click();
    Frames(2);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(interp.waitFlags[WaitFlagPage], c.pageWait);
    EXPECT_EQ(interp.finishPage, 0);
  }
}

TEST_F(TypewriterTest, LaterTextAfterACommandOverwritesTheSameRow) {
  Lines({"abcdef", "#W,0,0", "xyz", "#w"});
  Frames(60);
  // The text after a command line restarts at column 0 of the same row. It overwrites "abc" but
  // leaves "def" in place.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"xyzdef", "", ""}));
}

TEST_F(TypewriterTest, NameReferencesTypeOneFullWidthCharacterPerStep) {
  SetName(0, "ゆきのは");
  SetName(1, "abc");
  memcpy(names.slots[2], "ABCDEFGHIJ", 10);  // no terminator
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> steps;  // row 0 after each step
  };
  const Case cases[] = {
      {"a name between two characters",
       "あ%0い",
       {"あ", "あゆ", "あゆき", "あゆきの", "あゆきのは", "あゆきのはい"}},
      {"a name of odd length shows no stray byte", "%1x", {"ab", "abc", "abcx"}},
      {"an unterminated slot shows its first eight bytes",
       "%2x",
       {"AB", "ABCD", "ABCDEF", "ABCDEFGH", "ABCDEFGHx"}},
      {"an empty slot shows nothing", "%3x", {"", "x"}},
      {"a byte other than a digit shows nothing", "%zx", {"", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp is not run again here, so only the records are reset. Each case counts its steps from
    // its own start, not from frame 0.
    script = ScriptStore{};
    interp = Interpreter{};
    page = TextPage{};
    Lines({c.line});
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Frames(3);
      EXPECT_EQ(Row(0), c.steps[i]) << "step " << i;
    }
  }
}

TEST_F(TypewriterTest, ANameAtTheLineEndIsFinishedBeforeTheInlineCommand) {
  SetName(0, "ゆきのは");
  Lines({"あ%0#w", "next"});
  Frames(15);
  EXPECT_EQ(Row(0), "あゆきのは");
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 0);
  Frames(3);  // the command waits for the tick like a character
  // The inline #w waits its own 3-frame tick, so the page wait starts at frame 18, not 15.
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 1);
  EXPECT_EQ(Row(0), "あゆきのは");
}

TEST_F(TypewriterTest, FastFillCopiesWholeNames) {
  SetName(4, "ゆきのは");
  Lines({"あ%4い", "#w"});
  Frames(6);  // 'あ' and the first name character
  Click();
  // The click comes at frame 7, and the fill at frame 9 copies the rest of the name and "い" in one
  // go.
  Frames(2);
  EXPECT_EQ(Row(0), "あゆきのはい");
}

TEST_F(TypewriterTest, TextWithoutACurrentRowIsNotStored) {
  Lines({"#R,0", "abc", "", "de", "#w"});
  Frames(3);
  EXPECT_EQ(page.currentRow, -1);
  Frames(9);  // "abc" typed nowhere
  for (int r = 0; r < kPageRows; ++r) EXPECT_EQ(Row(r), "") << r;
  // Nothing is drawn while there is no current row.
  EXPECT_TRUE(TraceLines("DrawText", frame_).empty());
  Frames(30);
  // Once rows resume, the empty line still moves down a row, so "de" lands in row 1.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "de", ""}));
}

TEST_F(TypewriterTest, RowsNeverOverflowWhenNamesLengthenALine) {
  SetName(0, "ゆきのは");
  std::string line;
  // The 49 references expand to 392 bytes, far past the 100-byte row. The 598 frames cover every
  // name character at 3 frames each.
  for (int i = 0; i < 49; ++i) line += "%0";
  Lines({line});
  Frames(3 * 49 * 4 + 10);
  // The row stays terminated, holds at most 99 bytes and never ends on half of a two-byte
  // character.
  EXPECT_EQ(page.rows[0][99], 0);
  EXPECT_EQ(strlen(page.rows[0]) % 2, 0u);
  EXPECT_LE(strlen(page.rows[0]), 99u);
}

TEST_F(TypewriterTest, NewRowAndClearPageFollowThePageSize) {
  page.currentRow = 1;
  snprintf(page.rows[0], 100, "keep");
  NewRow();
  EXPECT_EQ(page.currentRow, 2);
  EXPECT_EQ(Row(0), "keep");
  page.rowSource[0] = 7;
  NewRow();
  EXPECT_EQ(page.currentRow, 0);
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(page.rowSource[0], -1);
  page.currentRow = -1;
  NewRow();
  EXPECT_EQ(page.currentRow, 0);
}

TEST_F(TypewriterTest, RebuiltRowsShowTheTypedTextWithNames) {
  SetName(0, "ゆき");
  Lines({"あ%0い#w", "plain", "%zq"});
  struct Case {
    int source;
    std::string row;
  };
  // A rebuild re-types the source line with names filled in and drops everything from an inline
  // command on. A bad reference like %z shows nothing, and a source of -1 or one past the store
  // leaves the row empty.
  const Case cases[] = {{0, "あゆきい"}, {1, "plain"}, {2, "q"}, {-1, ""}, {5000, ""}};
  for (const Case& c : cases) {
    snprintf(page.rows[3], 100, "old");
    page.rowSource[3] = c.source;
    RebuildRowFromSource(3);
    EXPECT_EQ(Row(3), c.row) << c.source;
  }
}

}  // namespace
