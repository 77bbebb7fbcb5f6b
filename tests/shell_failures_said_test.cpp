// A write the player relies on that fails is said on screen, as a failed save
// is: a slot saved without its picture shows no picture (never the older
// save's) and the save screen says why; a preferences change that could not be
// written says so on the preferences screen, since it would be gone at the
// next start.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/input.h"
#include "core/preferences.h"
#include "core/user_files.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "save/save_files.h"
#include "save_test_folder.h"
#include "scenario/interpreter.h"
#include "scenario/text_window.h"
#include "shell/preferences_screen.h"
#include "shell/save_screen.h"
#include "support/game_folder.h"
#include "support/rename_hook.h"

namespace {

// A game in the story scene with the kit started as the replay program starts
// it, in a throw-away working folder.
class FailuresSaid : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    if (HasFatalFailure()) return;
    saved_ = platformConfig;
    platformConfig = PlatformConfig{};
    platformConfig.replay = true;
    platformConfig.headless = true;
    platformConfig.virtualClock = true;
    platformConfig.liveSeed = false;
    ASSERT_EQ(PlatformInit(), 0);
  }
  void TearDown() override {
    renamesBeforeFailure = 0;
    SetPlayerFolder("");
    PlatformEnd();
    platformConfig = saved_;
    SaveFolderTest::TearDown();
  }

 private:
  PlatformConfig saved_;
};

TEST_F(FailuresSaid, ASlotSavedWithoutItsPictureShowsNoneAndSaysSo) {
  // A first save of slot 3, picture and all.
  ASSERT_EQ(SaveSlot(3), SaveWritten);
  ASSERT_TRUE(std::filesystem::exists("resource/img/save/SS3.png"));
  ASSERT_GT(saveData.index[3].thumbnail, 0);

  // Slot 5 saved from the save screen, once with its picture's write refused
  // (renames: the variables' side file, the record, the index, then the
  // picture). The slot shows no
  // picture, and the screen says why.
  interp.waitFlags[WaitFlagMenuPage] = 1;  // the save screen
  saveScreen.slotSelection = 5;
  std::filesystem::copy_file("resource/img/save/SS3.png", "resource/img/save/SS5.png");
  renamesBeforeFailure = 4;
  input.keyHold[KeyEnter] = 1;
  RunSaveLoadScreen();
  renamesBeforeFailure = 0;
  EXPECT_EQ(saveData.index[5].used, 1) << "the save itself was made";
  EXPECT_LE(saveData.index[5].thumbnail, 0) << "an older picture is not shown";
  const char* said = SystemMessage(saveScreen.dialogMessage);
  EXPECT_NE(std::strstr(said, ToSjis("サムネイル").c_str()), nullptr) << saveScreen.dialogMessage;
  // Nor after the next start.
  ResetToStory();
  ASSERT_TRUE(ReadSlotIndex());
  LoadSlotThumbnails();
  EXPECT_LE(saveData.index[5].thumbnail, 0);
  EXPECT_GT(saveData.index[3].thumbnail, 0);
}

TEST_F(FailuresSaid, APreferenceThatCouldNotBeWrittenIsSaidOnItsScreen) {
  const std::string note = "設定を保存できませんでした";
  const struct {
    const char* name;
    bool folder;        // a player folder is in use
    bool blocked;       // its preferences file cannot be replaced
    bool noteExpected;  // the screen says the change was not kept
  } cases[] = {
      {"written", true, false, false},
      {"the preferences path is a folder", true, true, true},
      {"a run that keeps nothing", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("config");
    std::filesystem::create_directories(c.blocked ? "config/preferences" : "config");
    SetPlayerFolder(c.folder ? std::filesystem::absolute("config").string() : "");
    OpenPreferencesScreen();
    ChangePreference(RowMusic, -1);
    CollectTrace(1);
    RunPreferencesScreen();
    SetTraceSink(nullptr);
    EXPECT_EQ(TraceHas(note), c.noteExpected) << trace;
    ClosePreferencesScreen();
  }
}

}  // namespace
