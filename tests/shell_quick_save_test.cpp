// F5 and F9 act only where the system menu could open: in the story with
// nothing over it, at a click wait, while a page types or during a timed wait
// (and F9 on the title as well). Anywhere else the keys do nothing: no file is
// written, nothing is loaded, no note is shown.
#include <filesystem>
#include <functional>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "platform/platform.h"
#include "save_test_folder.h"
#include "scenario/backlog.h"
#include "shell/preferences_screen.h"
#include "shell/quick_save.h"

namespace {

using QuickSaveKeys = SaveFolderTest;

struct Place {
  const char* name;
  std::function<void()> enter;  // from the story's click wait
  bool saves, loads;
};

const Place kPlaces[] = {
    {"the story's click wait", [] {}, true, true},
    {"typing, no click wait", [] { WaitFlagRef(WaitFlagPage) = 0; }, true, true},
    {"name entry", [] { WaitFlagRef(WaitFlagNameEntry) = 1; }, false, false},
    {"the backlog", [] { backlog.open = 1; }, false, false},
    {"a timed wait", [] { interp.timedWait = 5; }, true, true},
    {"the system menu", [] { menu.menuShown = 1; }, false, false},
    {"the menu locked by the story", [] { menu.menuActive = 1; }, false, false},
    {"the menu's page", [] { WaitFlagRef(WaitFlagMenu) = 1; }, false, false},
    {"the preferences screen", [] { prefsScreen.open = 1; }, false, false},
    {"the blackjack table", [] { shell.currentScene = SceneBlackjack; }, false, false},
    {"the title", [] { shell.currentScene = SceneTitle; }, false, true},
    {"the title's preferences screen",
     [] {
       shell.currentScene = SceneTitle;
       prefsScreen.open = 1;
     },
     false, false},
    {"the title's load screen",
     [] {
       shell.currentScene = SceneTitle;
       WaitFlagRef(WaitFlagMenuPage) = 1;
     },
     false, false},
};

void AtPlace(const Place& place, int key) {
  ResetGameState();
  shell.currentScene = SceneStory;
  WaitFlagRef(WaitFlagPage) = 1;
  place.enter();
  input.keyHold[key] = 1;
}

TEST_F(QuickSaveKeys, F5SavesOnlyWhereTheMenuCouldOpen) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    std::filesystem::remove(kQuickSavePath);
    AtPlace(place, KeyF5);
    RunQuickSave();
    EXPECT_EQ(std::filesystem::exists(kQuickSavePath), place.saves);
    EXPECT_EQ(quickSave.note, place.saves ? QuickNoteSaved : QuickNoteNone);
  }
}

TEST_F(QuickSaveKeys, F9LoadsOnlyWhereTheMenuCouldOpenAndOnTheTitle) {
  ResetGameState();
  shell.currentScene = SceneStory;
  ASSERT_EQ(QuickSaveNow(), QuickNoteSaved);
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    AtPlace(place, KeyF9);
    RunQuickSave();
    // Whether the load took (its script is not here to read) or not, it was tried.
    EXPECT_EQ(quickSave.note != QuickNoteNone, place.loads);
  }
}

}  // namespace
