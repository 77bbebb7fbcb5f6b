// The choice window: option reading, geometry, keys, mouse and the decision's jump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/system_menu.h"
#include "support/game_folder.h"
#include "support/game_test.h"

namespace {

// Handle numbers put into the media's alert and select sounds; the trace prints them as
// unknown:9001 and unknown:9002, which the tests look for.
constexpr int kAlert = 9001;
constexpr int kSelect = 9002;

// Each test reaches the choice window straight through its functions, with the script store filled
// by Lines, opened by Open and fed by Frame plus ChoiceInputAt, then checks the choice state and
// the trace.
class ChoiceTest : public GameTest {
 protected:
  void SetUp() override {
    // Closing first matters because the table-driven tests call SetUp again for each case: a
    // window left open by the previous case would otherwise carry over its count, texts and wait
    // flag.
    CloseChoice();
    GameTest::SetUp();
    media.alertSound = kAlert;
    media.selectSound = kSelect;
    // Turns on the trace that TraceHas and the trace string read.
    CollectTrace(1);
  }
  void TearDown() override {
    GameTest::TearDown();
    // Closes after the base teardown, so no test leaves the choice wait set for the next.
    CloseChoice();
  }

  // Puts UTF-8 lines into the store from line `first` on, as Shift-JIS.
  void Lines(const std::vector<std::string>& utf8, int first = 0) {
    // Lines past the end of the store are dropped; snprintf cuts each one to kLineBytes with its
    // terminator.
    for (size_t i = 0; i < utf8.size() && first + static_cast<int>(i) < kScriptLines; ++i) {
      std::string sjis = ToSjis(utf8[i]);
      snprintf(script.lines[first + i], kLineBytes, "%s", sjis.c_str());
    }
  }
  // Runs the S command's part: the window opens on the S line, then the interpreter
  // steps to the next line as after any command.
  void Open(int count, int sLine = 0) {
    // OpenChoice reads its option lines after interp.line, so the S line must be current while it
    // runs.
    interp.line = sLine;
    OpenChoice(count);
    interp.line = sLine + 1;
  }
  // One frame of input: clears the holds, then applies a fresh press.
  void Frame(int key = 0, bool click = false) {
    // A fresh InputState makes a hold of 1 a press of this frame; a decision marks the hold as 2.
    input = InputState{};
    if (key) input.keyHold[key] = 1;
    if (click) input.mouseLeftHold = 1;
  }
};

const std::vector<std::string> kThreeOptions = {"#S,3",
                                                "@1aaaaaaaaaaaaaaaaaaa",
                                                "@1bbbbbbbbbbbbbbbbbbbb",
                                                "@1c",
                                                "#s,0",
                                                "zero",
                                                "#s,1",
                                                "one",
                                                "#s,2",
                                                "two"};

// The cases fit w = 64 + 10 per byte of the widest row, x = (800 - w) / 2 and y = 170 - 9 per row.
// For example, 20 bytes gives w 264 and x 268, and 3 rows give y 143. The first top is y + 34.
// Each option adds 33 to the next top, plus 21 for a second row.
TEST_F(ChoiceTest, GeometryFollowsRowsAndWidestText) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int count;
    int w, x, y;
    std::vector<int> tops;
    std::vector<int> textYs;  // every drawn option row, in order
  } cases[] = {
      {"three one-row options, widest 20 bytes",
       kThreeOptions,
       3,
       264,
       268,
       143,
       {177, 210, 243},
       {183, 216, 249}},
      {"two-row option 0 moves the others down by 21",
       {"#S,3", "@2first row", "second row", "@1b", "@1c"},
       3,
       164,
       318,
       134,
       {168, 222, 255},
       {174, 195, 228, 261}},
      {"row count above two counts as two",
       {"#S,2", "@9first", "second", "@1b"},
       2,
       124,
       338,
       143,
       {177, 231},
       {183, 204, 237}},
      {"line without @ is an option with no rows",
       {"#S,2", "plain text", "@1bb"},
       2,
       84,
       358,
       161,
       {195, 228},
       {234}},
      {"full-width text widens by bytes", {"#S,1", "@1はい"}, 1, 104, 348, 161, {195}, {201}},
      {"count above five reads five",
       {"#S,9", "@1a", "@1b", "@1c", "@1d", "@1e", "@1f"},
       5,
       74,
       363,
       125,
       {159, 192, 225, 258, 291},
       {165, 198, 231, 264, 297}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Lines(c.lines);
    // The count is the number after "#S,".
    Open(FieldNumber(c.lines[0].c_str() + 3));
    EXPECT_EQ(choice.count, c.count);
    EXPECT_EQ(choice.w, c.w);
    EXPECT_EQ(choice.x, c.x);
    EXPECT_EQ(choice.y, c.y);
    for (size_t i = 0; i < c.tops.size(); ++i) EXPECT_EQ(choice.tops[i], c.tops[i]) << i;
    // Cleared so that only DrawChoice's text calls are scanned; each option row is drawn 40 pixels
    // in from the window's left edge.
    trace.clear();
    DrawChoice();
    std::vector<int> ys;
    size_t at = 0;
    while ((at = trace.find(" DrawText ", at)) != std::string::npos) {
      int x = 0, y = 0;
      sscanf(trace.c_str() + at, " DrawText %d %d", &x, &y);
      EXPECT_EQ(x, c.x + 40);
      ys.push_back(y);
      // Steps past this match so the next find moves on to the next DrawText.
      ++at;
    }
    EXPECT_EQ(ys, c.textYs);
  }
}

// A count of 0 opens one option; the line after it is never read, so the second text stays empty.
TEST_F(ChoiceTest, CountBelowOneReadsOneOption) {
  Lines({"#S,0", "@1only", "@1never"});
  Open(0);
  EXPECT_EQ(choice.count, 1);
  EXPECT_STREQ(choice.texts[0], "only");
  EXPECT_EQ(choice.texts[1][0], 0);
}

// The count stays 5 though only one option line fits; options with no line get no rows and no
// text.
TEST_F(ChoiceTest, OptionLinesStopAtTheEndOfTheStore) {
  Lines({"#S,5", "@2a"}, kScriptLines - 2);
  Open(5, kScriptLines - 2);
  EXPECT_EQ(choice.count, 5);
  EXPECT_STREQ(choice.texts[0], "a");
  EXPECT_EQ(choice.texts[1][0], 0);  // the second row lies past the store: empty
  for (int i = 1; i < 5; ++i) EXPECT_EQ(choice.rows[i], 0) << i;
}

// Opening loads the cursor and both window pictures, plays the alert once, sets the choice wait
// and leaves a newline pending on the page.
TEST_F(ChoiceTest, OpeningLoadsImagesPlaysAlertAndHoldsTheScript) {
  Lines(kThreeOptions);
  Open(3);
  EXPECT_TRUE(TraceHas("LoadImage resource/img/system/cursor.png"));
  EXPECT_TRUE(TraceHas("LoadImage resource/img/system/selectwindow0.png"));
  EXPECT_TRUE(TraceHas("LoadImage resource/img/system/selectwindow1.png"));
  EXPECT_TRUE(TraceHas("PlaySound unknown:9001 once"));
  EXPECT_EQ(WaitFlagRef(WaitFlagChoice), 1);
  EXPECT_EQ(page.newlinePending, 1);
}

// Down selects option 1, so the cursor is drawn at x + 4, tops[1] = 210. The frame is a 40-pixel
// top piece, a middle stretched from 183 to B and a 40-pixel bottom, all 264 wide.
TEST_F(ChoiceTest, FrameIsThreeStretchedPiecesAndCursorFollowsSelection) {
  Lines(kThreeOptions);
  Open(3);
  Frame(KeyDown);
  ChoiceInputAt(0, 0);
  trace.clear();
  DrawChoice();
  // B = y + 21 * T + 12 * n + 28 = 143 + 63 + 36 + 28 = 270
  EXPECT_TRUE(TraceHas("DrawImageQuad -1 268 143 532 143 532 183 268 183 t=1"));
  EXPECT_TRUE(TraceHas("DrawImageQuad -1 268 183 532 183 532 270 268 270 t=1"));
  EXPECT_TRUE(TraceHas("DrawImageQuad -1 268 270 532 270 532 310 268 310 t=1"));
  EXPECT_TRUE(TraceHas("DrawImage -1 272 210 t=1"));
}

// Up and Down step the selection modulo the count, and cursorY follows the selected top.
TEST_F(ChoiceTest, KeysMoveAndWrap) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int selection;
  } cases[] = {
      {"up from option 0 wraps to the last", {KeyUp}, 2},
      {"down from the last wraps to option 0", {KeyDown, KeyDown, KeyDown}, 0},
      {"down then up returns", {KeyDown, KeyUp}, 0},
      {"down twice", {KeyDown, KeyDown}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Lines(kThreeOptions);
    Open(3);
    for (int key : c.keys) {
      Frame(key);
      ChoiceInputAt(0, 0);
    }
    EXPECT_EQ(choice.selection, c.selection);
    EXPECT_EQ(choice.cursorY, choice.tops[c.selection]);
  }
}

// With the menu's wait set, Enter neither decides nor closes and Down does not move.
TEST_F(ChoiceTest, KeysAreIgnoredWhileTheMenuIsOpen) {
  Lines(kThreeOptions);
  Open(3);
  WaitFlagRef(WaitFlagMenu) = 1;
  Frame(KeyEnter);
  ChoiceInputAt(0, 0);
  EXPECT_EQ(choice.open, 1);
  Frame(KeyDown);
  ChoiceInputAt(0, 0);
  EXPECT_EQ(choice.selection, 0);
}

// Each band runs from just below the previous option's top, or from its own top for option 0, down
// to the next top. The last band ends 33 below its top, so 177..210, 211..243 and 244..276.
// Columns 268..532 count and 267 and 533 miss.
TEST_F(ChoiceTest, MouseBandsOfThreeOneRowOptions) {
  Lines(kThreeOptions);
  Open(3);
  struct Case {
    int x, y, option;
  } cases[] = {
      {268, 177, 0}, {532, 177, 0}, {267, 190, -1}, {533, 190, -1}, {300, 176, -1}, {300, 210, 0},
      {300, 211, 1}, {300, 243, 1}, {300, 244, 2},  {300, 276, 2},  {300, 277, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoiceOptionAt(c.x, c.y), c.option) << c.x << "," << c.y;
  }
}

// A single 1-byte option has w 74 and x 363, so column 362 is outside, and its band is 195..228.
TEST_F(ChoiceTest, MouseBandOfASingleOptionIsItsOwnBox) {
  Lines({"#S,1", "@1a"});
  Open(1);
  EXPECT_EQ(ChoiceOptionAt(400, 195), 0);
  EXPECT_EQ(ChoiceOptionAt(400, 228), 0);
  EXPECT_EQ(ChoiceOptionAt(400, 229), -1);
  EXPECT_EQ(ChoiceOptionAt(362, 200), -1);
}

// The mouse selects only when it is first seen or has moved; a still mouse leaves the key's
// selection alone.
TEST_F(ChoiceTest, RestingMouseKeepsTheKeysChoiceUntilItMoves) {
  Lines(kThreeOptions);
  Open(3);
  Frame();
  ChoiceInputAt(300, 250);  // first sight of the mouse over option 2 selects it
  EXPECT_EQ(choice.selection, 2);
  Frame(KeyDown);
  ChoiceInputAt(300, 250);
  EXPECT_EQ(choice.selection, 0);
  Frame();
  ChoiceInputAt(300, 250);
  EXPECT_EQ(choice.selection, 0);
  Frame();
  ChoiceInputAt(301, 250);  // one pixel takes it back
  EXPECT_EQ(choice.selection, 2);
  EXPECT_EQ(choice.cursorY, 243);
}

// A click that misses leaves the hold at 1, unconsumed, and plays no select sound.
TEST_F(ChoiceTest, ClickOutsideTheWindowDoesNothing) {
  Lines(kThreeOptions);
  Open(3);
  const int points[][2] = {{267, 190}, {533, 190}, {300, 150}, {300, 300}};
  for (const auto& p : points) {
    Frame(0, true);
    ChoiceInputAt(p[0], p[1]);
    EXPECT_EQ(choice.open, 1) << p[0] << "," << p[1];
    EXPECT_EQ(input.mouseLeftHold, 1);
  }
  EXPECT_FALSE(TraceHas("PlaySound unknown:9002"));
}

// The register takes the option's label character and the script continues after its "#s" line.
// Both columns are reset, and the pressed key or button is marked consumed (2).
TEST_F(ChoiceTest, DecisionSetsRegisterAndContinuesAfterTheLabelLine) {
  struct Case {
    const char* name;
    int key;
    bool click;
    int mouseY;
    unsigned char label;
    int line;
  } cases[] = {
      {"Enter on option 1", KeyEnter, false, 0, '1', 7},
      {"click on option 2", 0, true, 250, '2', 9},
      {"click on option 0", 0, true, 190, '0', 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Lines(kThreeOptions);
    Open(3);
    if (c.key) {
      Frame(KeyDown);
      ChoiceInputAt(0, 0);
    }
    Frame(c.key, c.click);
    page.rowColumn = 12;
    interp.column = 5;
    ChoiceInputAt(c.click ? 300 : 0, c.mouseY);
    EXPECT_EQ(interp.labelRegister, c.label);
    EXPECT_EQ(interp.line, c.line);
    EXPECT_EQ(interp.column, 0);
    EXPECT_EQ(page.rowColumn, 0);
    EXPECT_EQ(choice.open, 0);
    EXPECT_EQ(WaitFlagRef(WaitFlagChoice), 0);
    EXPECT_TRUE(TraceHas("PlaySound unknown:9002 once"));
    if (c.click) {
      EXPECT_EQ(input.mouseLeftHold, 2);
    } else {
      EXPECT_EQ(input.keyHold[KeyEnter], 2);
    }
  }
}

// Close clears the count, texts, width and wait; with the cursor handle zeroed, no DeleteHandle
// appears in the trace.
TEST_F(ChoiceTest, CloseReleasesEverythingAndClearsTheWait) {
  Lines(kThreeOptions);
  Open(3);
  choice.cursorImage = 0;  // handles that never loaded are not deleted
  CloseChoice();
  EXPECT_FALSE(TraceHas("DeleteHandle"));
  EXPECT_EQ(choice.open, 0);
  EXPECT_EQ(choice.count, 0);
  EXPECT_EQ(choice.texts[0][0], 0);
  EXPECT_EQ(choice.w, 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagChoice), 0);
}

}  // namespace
