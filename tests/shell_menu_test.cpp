// The system menu's press counting, keys, drawing, closing and the return to
// the title, driven through the hold counters and the shared records.
#include <gtest/gtest.h>

#include <string>

#include "core/input.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "scenario/sound_cache.h"
#include "shell/main_loop.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "shell/title.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "support/game_test.h"

namespace {

class ShellMenu : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadSystemResources();
    shell.currentScene = SceneStory;
  }

  // Opens the menu as a press of Escape at a click wait does.
  void OpenByEscape() {
    WaitFlagRef(WaitFlagPage) = 1;
    input.keyHold[KeyEscape] = 1;
    CheckMenuOpen();
    input.keyHold[KeyEscape] = 2;
  }
};

// Presses count over the story wherever it stands (a click wait, a line
// typing), never in the name entry, on a locked menu or while a save/load
// dialog waits.
TEST_F(ShellMenu, PressesCountOverTheStoryAndOutsideDialogs) {
  const struct {
    const char* name;
    int pageWait, nameEntry, escape, right, menuPage, dialog, countBefore, activeBefore;
    int expectCount;
    bool expectOpened;
  } cases[] = {
      {"Escape at a click wait opens", 1, 0, 1, 0, 0, 0, 0, 0, 1, true},
      {"the right button at a click wait opens", 1, 0, 0, 1, 0, 0, 0, 0, 1, true},
      {"Escape while a line types opens", 0, 0, 1, 0, 0, 0, 0, 0, 1, true},
      {"the name entry keeps it shut", 0, 1, 1, 1, 0, 0, 0, 0, 0, false},
      {"a held Escape is no press", 1, 0, 2, 0, 0, 0, 0, 0, 0, false},
      {"a second press asks to close", 1, 0, 1, 0, 0, 0, 1, 1, 2, false},
      {"a press on the save screen asks to go back", 1, 0, 1, 0, 1, 0, 1, 1, 2, false},
      {"a press while a dialog waits is not counted", 1, 0, 1, 0, 1, 1, 1, 1, 1, false},
      {"nor a second one", 1, 0, 0, 1, 2, 2, 1, 1, 1, false},
      {"a dialog left behind by a closed screen does not block", 1, 0, 1, 0, 0, 1, 0, 0, 1, true},
      {"a menu the story locked neither counts nor opens", 1, 0, 1, 0, 0, 0, 0, 1, 0, false},
  };
  for (const auto& c : cases) {
    SetUp();
    WaitFlagRef(WaitFlagPage) = c.pageWait;
    WaitFlagRef(WaitFlagNameEntry) = c.nameEntry;
    WaitFlagRef(WaitFlagMenuPage) = c.menuPage;
    saveScreen.dialogState = c.dialog;
    menu.menuPressCount = c.countBefore;
    menu.menuActive = c.activeBefore;
    // A menu already up (a count before) holds the story as an open one does.
    if (c.countBefore > 0 && c.activeBefore > 0) {
      menu.menuShown = 1;
      WaitFlagRef(WaitFlagMenu) = 1;
    }
    input.keyHold[KeyEscape] = c.escape;
    input.mouseRightHold = c.right;
    const bool shownBefore = menu.menuShown == 1;
    CheckMenuOpen();
    EXPECT_EQ(menu.menuPressCount, c.expectCount) << c.name;
    EXPECT_EQ(menu.menuShown == 1 && !shownBefore, c.expectOpened) << c.name;
  }
}

TEST_F(ShellMenu, OpeningCapturesTheScreenAndHoldsTheStory) {
  menu.menuCursor = 1;
  std::string trace;
  SetTraceSink(&trace);
  OpenByEscape();
  SetTraceSink(nullptr);
  EXPECT_EQ(menu.menuActive, 1);
  EXPECT_EQ(menu.menuShown, 1);
  EXPECT_EQ(menu.menuCursor, 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagMenu), 1);
  EXPECT_NE(menu.menuCapture, 0);
  EXPECT_NE(trace.find("CaptureScreen "), std::string::npos) << trace;
  EXPECT_NE(trace.find(" loop"), std::string::npos) << "the menu music loops";
  EXPECT_NE(trace.find(" once"), std::string::npos) << "the alert plays once";
}

// Rows: 0 save, 1 load, 2 quick save, 3 quick load, 4 backlog, 5 settings,
// 6 title, 7 quit. Left and Right swap save and load; the screens opened put
// the cursor on their first slot.
TEST_F(ShellMenu, KeysMoveTheCursorAndOpenTheSaveOrLoadScreen) {
  const struct {
    int cursor, key;
    int expectCursor, expectScreen;
  } cases[] = {
      {0, KeyUp, 7, 0},   {7, KeyDown, 0, 0},  {3, KeyDown, 4, 0},  {0, KeyRight, 1, 0},
      {1, KeyLeft, 0, 0}, {2, KeyRight, 2, 0}, {0, KeyEnter, 0, 1}, {1, KeyEnter, 0, 2},
  };
  for (const auto& c : cases) {
    SetUp();
    OpenByEscape();
    menu.menuCursor = c.cursor;
    input.keyHold[c.key] = 1;
    RunSystemMenu();
    EXPECT_EQ(menu.menuCursor, c.expectCursor) << c.cursor << " key " << c.key;
    EXPECT_EQ(WaitFlagRef(WaitFlagMenuPage), c.expectScreen) << c.cursor << " key " << c.key;
    EXPECT_EQ(menu.saveLoadToggle, c.expectScreen == 2 ? 1 : 0) << c.cursor << " key " << c.key;
  }
}

// The list draws its rows and the cursor on the chosen one; the save/load
// screen keeps only the base and the cursor on its slot.
TEST_F(ShellMenu, TheBarDrawsTheListOnlyOutsideTheSaveLoadScreen) {
  const struct {
    int screen, cursor, offset;
    const char* expect;
  } cases[] = {
      {0, 1, 0, "DrawImage -1 0 0|DrawImage -1 40 20|DrawImage -1 24 134|"},
      {0, 7, 0, "DrawImage -1 0 0|DrawImage -1 40 20|DrawImage -1 24 362|"},
      {2, 3, 0, "DrawImage -1 0 0|DrawImage -1 24 220|"},
  };
  for (const auto& c : cases) {
    WaitFlagRef(WaitFlagMenuPage) = c.screen;
    menu.menuCursor = c.cursor;
    menu.typeCursorOffset = c.offset;
    std::string trace;
    SetTraceSink(&trace);
    DrawMenuBar();
    SetTraceSink(nullptr);
    // Keep each draw's image and position only.
    std::string draws;
    size_t start = 0;
    while (start < trace.size()) {
      size_t end = trace.find('\n', start);
      if (end == std::string::npos) end = trace.size();
      const std::string line = trace.substr(start, end - start);
      const size_t op = line.find(' ');
      const size_t t = line.find(" t=");
      if (op != std::string::npos && t != std::string::npos) {
        draws += line.substr(op + 1, t - op - 1) + "|";
      }
      start = end + 1;
    }
    EXPECT_EQ(draws, c.expect) << "screen " << c.screen;
    if (c.screen == 0) {
      for (const char* row :
           {"\"セーブ\"", "\"ロード\"", "\"クイックセーブ\"", "\"クイックロード\"",
            "\"バックログ\"", "\"設定\"", "\"タイトルへ\"", "\"ゲーム終了\""})
        EXPECT_NE(trace.find(row), std::string::npos) << row;
    }
  }
}

TEST_F(ShellMenu, ASecondPressClosesAndReleasesTheMenu) {
  OpenByEscape();
  menu.menuCursor = 1;
  menu.layout[4][0] = 73;
  input.keyHold[KeyEscape] = 1;
  CheckMenuOpen();
  ASSERT_EQ(menu.menuPressCount, 2);
  RunSystemMenu();
  EXPECT_EQ(menu.menuPressCount, 0);
  EXPECT_EQ(menu.menuActive, 0);
  EXPECT_EQ(menu.menuShown, 0);
  EXPECT_EQ(menu.menuCursor, 0);
  EXPECT_EQ(menu.menuCapture, 0);
  EXPECT_EQ(menu.scratchCapture, 0);
  EXPECT_EQ(menu.layout[4][0], 24);
  EXPECT_EQ(menu.layout[4][1], 100);
  EXPECT_EQ(WaitFlagRef(WaitFlagMenu), 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagPage), 1) << "the story still waits for its click";
}

TEST_F(ShellMenu, ReturnToTitleFromTheStoryLeavesNothingOfTheGameBehind) {
  OpenByEscape();
  menu.saveLoadToggle = 1;
  menu.typeCursorOffset = 90;
  backgrounds.current.visible = 1;
  characters.slots[1].visible = 1;
  menu.menuCursor = 6;  // nothing unsaved: no question
  input.keyHold[KeyEnter] = 1;
  RunSystemMenu();
  EXPECT_EQ(shell.currentScene, SceneTitle);
  EXPECT_EQ(menu.menuPressCount, 0);
  EXPECT_EQ(menu.menuActive, 0);
  EXPECT_EQ(menu.menuShown, 0);
  EXPECT_EQ(menu.saveLoadToggle, 0);
  EXPECT_EQ(menu.typeCursorOffset, 0);
  EXPECT_EQ(menu.menuCapture, 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagMenu), 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagMenuPage), 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagPage), 0);
  EXPECT_EQ(title.titleSelection, 0);
  EXPECT_EQ(backgrounds.current.visible, 0) << "the background is released";
  EXPECT_EQ(characters.slots[1].visible, 0) << "the characters are released";
}

TEST_F(ShellMenu, RestoredVolumesUseTheMusicCommandsLevel) {
  const struct {
    int bgmVolume, bgmPercent, expect;
  } cases[] = {{255, 100, 200}, {255, 50, 100}, {99, 100, 0}, {255, 1000, 255}, {255, -5, 0}};
  for (const auto& c : cases) {
    sounds = SoundCache{};
    sounds.bgmVolume = c.bgmVolume;
    sounds.bgmPercent = c.bgmPercent;
    sounds.musicList[3] = 12345;  // a handle the kit does not know: traced by number
    std::string trace;
    SetTraceSink(&trace);
    RestoreSoundVolumes();
    SetTraceSink(nullptr);
    EXPECT_NE(trace.find("SetSoundVolume"), std::string::npos);
    EXPECT_NE(trace.find(" " + std::to_string(c.expect) + "\n"), std::string::npos)
        << c.bgmVolume << " at " << c.bgmPercent << "%: " << trace;
  }
  sounds = SoundCache{};
}

}  // namespace
