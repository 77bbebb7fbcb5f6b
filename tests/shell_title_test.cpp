// The title screen driven frame by frame through the hold counters. The
// pointer rests at (0, 0), outside both buttons, unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blackjack/table.h"
#include "core/input.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "save_test_folder.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/endings_screen.h"
#include "shell/main_loop.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "shell/title.h"
#include "support/game_test.h"

namespace {

class ShellTitle : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenTitle();
  }

  // One title frame with the given key freshly pressed (0: none).
  void Frame(int key = 0) {
    for (int& hold : input.keyHold) hold = hold ? hold + 1 : 0;
    if (key) input.keyHold[key] = 1;
    RunTitle();
  }
};

TEST_F(ShellTitle, HitBoxesAreExclusiveOnEveryEdge) {
  const struct {
    int button, x, y;
    bool inside;
  } cases[] = {
      {0, 440, 300, false}, {0, 441, 300, true},  {0, 569, 300, true},  {0, 570, 300, false},
      {0, 500, 210, false}, {0, 500, 211, true},  {0, 500, 384, true},  {0, 500, 385, false},
      {1, 620, 400, false}, {1, 621, 400, true},  {1, 749, 400, true},  {1, 750, 400, false},
      {1, 700, 355, false}, {1, 700, 356, true},  {1, 700, 529, true},  {1, 700, 530, false},
      {0, 700, 400, false}, {1, 500, 300, false}, {2, 500, 300, false}, {-1, 500, 300, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InsideTitleButton(c.button, c.x, c.y), c.inside)
        << "button " << c.button << " at " << c.x << "," << c.y;
  }
}

// The arrows go through the entries in turn: the two buttons, then the row
// along the bottom (morning, continue, settings, quit), round again.
TEST_F(ShellTitle, ArrowKeysGoThroughEveryEntry) {
  const struct {
    int selection, key, expect;
  } cases[] = {
      {0, KeyUp, 6},   {0, KeyDown, 1},  {1, KeyDown, 2}, {6, KeyDown, 0},
      {0, KeyLeft, 6}, {1, KeyRight, 2}, {0, 0, 0},       {3, 0, 3},
  };
  for (const auto& c : cases) {
    input = InputState{};
    title.titleSelection = c.selection;
    Frame(c.key);
    EXPECT_EQ(title.titleSelection, c.expect) << "from " << c.selection << ", key " << c.key;
  }
}

// The endings entry (and its key, E) opens the endings screen over the title.
TEST_F(ShellTitle, TheEndingsEntryAndItsKeyOpenTheEndingsScreen) {
  for (const int key : {static_cast<int>(KeyEnter), 0x12}) {
    input = InputState{};
    endingsScreen = EndingsScreen{};
    title.titleSelection = EntryEndings;
    Frame(key);
    EXPECT_NE(endingsScreen.open, 0) << key;
    EXPECT_EQ(shell.currentScene, SceneTitle) << key;
  }
}

// Enter on the start button begins the prologue, as a click does (and a
// pad's A, which is Enter).
TEST_F(ShellTitle, EnterOnStartBeginsThePrologue) {
  ScopedWorkingFolder folder;
  WriteBytes("resource/text/text0.txt", "prologue\r\n");
  purses = Purses{9000, 1000, 5};
  Frame(KeyEnter);
  EXPECT_EQ(shell.currentScene, SceneStory);
  EXPECT_STREQ(script.currentScriptName, "text0");
  EXPECT_EQ(purses.blackjackRounds, 0);
  EXPECT_GT(input.keyHold[KeyEnter], 1) << "the story must not see the same press";
}

// The morning entry skips the prologue, so the new game begins as the
// tutorial table hands back: the table that ends "text1" is then the second.
TEST_F(ShellTitle, TheMorningBeginsANewGameAfterTheTutorialTable) {
  ScopedWorkingFolder folder;
  WriteBytes("resource/text/text1.txt", "start\r\n");
  purses = Purses{9000, 1000, 5};
  gauges = StoryGauges{3, 2, 1};
  interp.line = 42;
  title.titleSelection = EntryMorning;
  Frame(KeyEnter);
  EXPECT_EQ(shell.currentScene, SceneStory);
  EXPECT_EQ(interp.line, 0);
  EXPECT_GT(input.keyHold[KeyEnter], 1) << "the story must not see the same press";
  EXPECT_EQ(title.titleBackground, 0);
  EXPECT_EQ(title.titleMusic, 0);
  EXPECT_EQ(purses.playerChips, 0);
  EXPECT_EQ(purses.dealerChips, 0);
  EXPECT_EQ(purses.blackjackRounds, 1);
  EXPECT_EQ(gauges.gauge1, 4);
  EXPECT_EQ(gauges.gauge2, 0);
  EXPECT_EQ(gauges.gaugesVisible, 1);
}

TEST_F(ShellTitle, AStartScriptThatCannotBeLoadedKeepsTheTitle) {
  // No "text1", or a folder in its place: Enter keeps the title, with the
  // reason on standard error, never a black screen without a way out.
  ScopedWorkingFolder folder;
  for (const bool folderInItsPlace : {false, true}) {
    if (folderInItsPlace) WriteBytes("resource/text/text1.txt/x", "not a script");
    shell = ShellState{};
    input = InputState{};
    interp.line = 42;
    title.titleSelection = EntryMorning;
    testing::internal::CaptureStderr();
    Frame(KeyEnter);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shell.currentScene, SceneTitle) << folderInItsPlace;
    EXPECT_EQ(interp.line, 42) << "no story started";
    EXPECT_NE(err.find("\"text1\" cannot be loaded"), std::string::npos) << err;
  }
}

TEST_F(ShellTitle, EnterOnLoadOpensTheLoadScreenAndConsumesThePress) {
  Frame(KeyDown);
  Frame(KeyEnter);
  EXPECT_EQ(shell.currentScene, SceneTitle);
  EXPECT_EQ(menu.menuShown, 1);
  EXPECT_EQ(menu.menuActive, 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagMenuPage), 2);
  EXPECT_GT(input.keyHold[KeyEnter], 1) << "the load screen must not take it as a choice";
}

TEST_F(ShellTitle, TheLoadScreenClosesOnEscapeOrTheRightButtonAndTheTitleStaysDark) {
  const struct {
    int key;
    bool rightButton;
    bool closes;
  } cases[] = {
      {KeyEscape, false, true}, {0, true, true}, {KeyEnter, false, false}, {KeyUp, false, false}};
  for (const auto& c : cases) {
    input = InputState{};
    title.titleSelection = 1;
    Frame(KeyEnter);
    ASSERT_EQ(WaitFlagRef(WaitFlagMenuPage), 2);
    menu.layout[4][0] = 73;
    menu.layout[4][1] = 92;
    saveScreen.slotSelection = 5;
    menu.menuCursor = 5;
    std::string trace;
    SetTraceSink(&trace);
    if (c.rightButton) input.mouseRightHold = 1;
    Frame(c.key);
    SetTraceSink(nullptr);
    EXPECT_EQ(trace.find("DrawImage"), std::string::npos) << "the title draws nothing meanwhile";
    EXPECT_EQ(WaitFlagRef(WaitFlagMenuPage) == 0, c.closes) << c.key;
    if (c.closes) {
      EXPECT_EQ(menu.menuShown, 0);
      EXPECT_EQ(menu.saveLoadToggle, 0);
      EXPECT_EQ(saveScreen.slotSelection, 0);
      EXPECT_EQ(menu.menuCursor, 0);
      EXPECT_EQ(menu.layout[4][0], 24);
      EXPECT_EQ(menu.layout[4][1], 100);
    }
    WaitFlagRef(WaitFlagMenuPage) = 0;
    menu.menuShown = 0;
  }
}

TEST_F(ShellTitle, TheDimmerCoversTheButtonThatIsNotSelected) {
  const struct {
    int selection;
    const char* dimmedAt;
    const char* brightAt;
  } cases[] = {{0, " 620 355 ", " 440 210 "}, {1, " 440 210 ", " 620 355 "}};
  for (const auto& c : cases) {
    title.titleSelection = c.selection;
    std::string trace;
    SetTraceSink(&trace);
    Frame();
    SetTraceSink(nullptr);
    auto count = [&](const std::string& at) {
      int n = 0;
      for (size_t p = trace.find(at); p != std::string::npos; p = trace.find(at, p + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(" 0 0 t=1"), 1) << "the background";
    EXPECT_EQ(count(c.dimmedAt), 2) << "button and dimmer, selection " << c.selection;
    EXPECT_EQ(count(c.brightAt), 1) << "button alone, selection " << c.selection;
  }
}

}  // namespace
