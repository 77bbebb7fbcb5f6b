// The save/load screen frame by frame: slot navigation with the menu's
// cursor, Enter on used and empty slots, the yes/no prompt, the way back to
// the system menu, and what the screen draws.
#include "shell/save_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "blackjack/table.h"
#include "core/input.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"
#include "save/save_files.h"
#include "save_test_folder.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/main_loop.h"
#include "shell/system_menu.h"

namespace {

// These are the values the screen reads from interp.waitFlags[WaitFlagMenuPage]: Open writes them
// there, and the tests check the flag still holds kSave while the screen stays open and drops to 0
// when it returns to the menu.
constexpr int kSave = 1, kLoad = 2;

// Each SetUp restarts the kit headless in replay mode with a virtual clock, so a save can write
// its thumbnail without a window; the cases call SetUp again inside their loops to start each case
// fresh.
class SaveScreen : public SaveFolderTest {
 protected:
  // The kit runs as in the replay program, so a save writes its thumbnail.
  void SetUp() override {
    SaveFolderTest::SetUp();
    // A kit left running by an earlier SetUp in the same test is ended before its config changes,
    // so PlatformInit never starts over a running kit.
    if (kitStarted_) PlatformEnd();
    saved_ = platformConfig;
    platformConfig = PlatformConfig{};
    platformConfig.replay = true;
    platformConfig.headless = true;
    platformConfig.virtualClock = true;
    platformConfig.liveSeed = false;
    // PlatformInit reports success with 0; kitStarted_ then tells TearDown whether there is a kit
    // to end.
    kitStarted_ = PlatformInit() == 0;
    ASSERT_TRUE(kitStarted_);
  }
  void TearDown() override {
    if (kitStarted_) PlatformEnd();
    kitStarted_ = false;
    platformConfig = saved_;
    SaveFolderTest::TearDown();
  }
  // A press count of 1 keeps the screen open. A count of 2 sends it back to the system menu, as
  // the second-press test shows. The mode is set after OpenSaveLoadScreen, so what the screen
  // draws and does depends on this flag.
  void Open(int mode) {
    menu.menuPressCount = 1;
    menu.menuShown = 1;
    OpenSaveLoadScreen();
    interp.waitFlags[WaitFlagMenuPage] = mode;
  }

  // One frame with the given keys freshly pressed; returns its kit calls.
  std::string Frame(std::initializer_list<int> keys = {}) {
    for (int& hold : input.keyHold) hold = hold > 0 ? hold + 1 : 0;
    for (int k : keys) input.keyHold[k] = 1;
    std::string trace;
    // The sink collects only the calls made by this one frame and is detached before returning.
    SetTraceSink(&trace);
    RunSaveLoadScreen();
    SetTraceSink(nullptr);
    for (int& hold : input.keyHold) hold = 0;
    return trace;
  }

 private:
  PlatformConfig saved_;
  bool kitStarted_ = false;
};

TEST_F(SaveScreen, ArrowsMoveTheSelectionAndTheMenuCursor) {
  const struct {
    const char* name;
    int from;
    std::initializer_list<int> keys;
    int to, cursorX, row;
  } cases[] = {
      {"Down from 15 wraps to 0 on the left", 15, {KeyDown}, 0, 73, 0},
      {"Up from 0 wraps to 15 on the right", 0, {KeyUp}, 15, 433, 7},
      {"Down from 7 goes to the right column", 7, {KeyDown}, 8, 433, 0},
      {"Up from 8 goes back to the left column", 8, {KeyUp}, 7, 73, 7},
      {"Down within a column", 2, {KeyDown}, 3, 73, 3},
      {"Right from 3 goes to 11", 3, {KeyRight}, 11, 433, 3},
      {"Left from 11 goes to 3", 11, {KeyLeft}, 3, 73, 3},
      {"Left from 4 goes to 12", 4, {KeyLeft}, 12, 433, 4},
      {"A with Enter does nothing", 5, {KeyA, KeyEnter}, 5, 73, 5},
      {"D with Enter does nothing", 9, {KeyD, KeyEnter}, 9, 433, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    Open(kLoad);
    saveScreen.slotSelection = c.from;
    // The menu cursor is put where the screen keeps it for the starting slot: slots 0 to 7 in the
    // left column at x 73, slots 8 to 15 at x 433, row slot % 8. For example, from 11 the cursor
    // is at x 433, row 3.
    menu.layout[4][0] = c.from < 8 ? 73 : 433;
    menu.menuCursor = c.from % 8;
    Frame(c.keys);
    EXPECT_EQ(saveScreen.slotSelection, c.to) << c.name;
    EXPECT_EQ(menu.layout[4][0], c.cursorX) << c.name;
    // The cursor's y stays at 92 in every case; the row moves only through menuCursor.
    EXPECT_EQ(menu.layout[4][1], 92) << c.name;
    EXPECT_EQ(menu.menuCursor, c.row) << c.name;
    EXPECT_EQ(saveScreen.dialogState, 0) << c.name;
  }
}

TEST_F(SaveScreen, EnterOpensTheRightDialog) {
  const struct {
    const char* name;
    int mode;
    bool used;
    int dialog, message;
    bool savedAtOnce;
  } cases[] = {
      {"used slot on the save screen asks to overwrite", kSave, true, 1, 2, false},
      {"used slot on the load screen asks to load", kLoad, true, 1, 3, false},
      {"empty slot on the load screen says there is nothing", kLoad, false, 1, 4, false},
      {"empty slot on the save screen saves at once", kSave, false, 0, 0, true},
  };
  for (const auto& c : cases) {
    SetUp();
    Open(c.mode);
    saveData.index[0].used = c.used ? 1 : 0;
    // A message left over from earlier must be cleared by Enter in every case, even when no dialog
    // opens.
    std::strcpy(systemMessage.messageBuffer, "left over");
    const std::string trace = Frame({KeyEnter});
    EXPECT_EQ(saveScreen.dialogState, c.dialog) << c.name;
    EXPECT_EQ(saveScreen.dialogMessage, c.message) << c.name;
    // The typing flag matches the dialog state, so the message starts typing in the same frame the
    // dialog opens.
    EXPECT_EQ(saveScreen.dialogTyping, c.dialog) << c.name;
    EXPECT_STREQ(systemMessage.messageBuffer, "") << c.name;
    EXPECT_EQ(trace.find("ReadTextInput 300 526 40") != std::string::npos, c.savedAtOnce)
        << c.name << "\n"
        << trace;
    // data0.dat appears only in the case that saves at once, which also shows the comment entry at
    // 300 526.
    EXPECT_EQ(folder_.ok() && std::filesystem::exists("savedata/data0.dat"), c.savedAtOnce)
        << c.name;
  }
}

TEST_F(SaveScreen, TheOverwriteMessageTypesThenThePromptDecides) {
  const struct {
    const char* name;
    std::initializer_list<int> answerKeys;  // pressed once the prompt is up
    bool saves;
  } cases[] = {
      {"Enter on yes overwrites", {}, true},
      {"Right then Enter on no keeps the old save", {KeyRight}, false},
      {"Left, Left then Enter is yes again", {KeyLeft, KeyLeft}, true},
  };
  for (const auto& c : cases) {
    SetUp();
    saveData.index[4].used = 1;
    Open(kSave);
    saveScreen.slotSelection = 4;
    Frame({KeyEnter});
    ASSERT_EQ(saveScreen.dialogState, 1) << c.name;
    // "既にデータがあります。上書きしますか？" is 19 characters: one every
    // three frames, then the prompt.
    std::string frames;
    // The question is 19 characters at three frames each, so it takes 57 frames. Three spare
    // frames make the bound 60, and the loop stops as soon as the prompt state (2) is reached.
    for (int f = 0; f < 3 * 19 + 3 && saveScreen.dialogState != 2; ++f) frames += Frame();
    ASSERT_EQ(saveScreen.dialogState, 2) << c.name;
    EXPECT_STREQ(systemMessage.messageBuffer, SystemMessage(2)) << c.name;
    const std::string prompt = Frame();
    // The yes/no cursor is drawn at 612 550 over the yes side, because the offset starts at 0.
    EXPECT_NE(prompt.find("DrawImage 0 612 550 t=1"), std::string::npos) << c.name << prompt;
    EXPECT_NE(prompt.find("DrawText 612 560"), std::string::npos) << c.name << prompt;
    EXPECT_NE(prompt.find("\"はい   いいえ\""), std::string::npos) << c.name << prompt;
    EXPECT_NE(prompt.find("DrawText 300 526"), std::string::npos) << c.name << prompt;

    int offset = 0;
    for (int key : c.answerKeys) {
      Frame({key});
      // Each Left or Right switches the offset between 0 (yes) and 74 (no), whatever the
      // direction. Left, Left therefore goes 0, 74, 0 and lands on yes again.
      offset = offset == 0 ? 74 : 0;
      EXPECT_EQ(saveScreen.yesNoOffset, offset) << c.name;
    }
    const std::string answer = Frame({KeyEnter});
    // Only yes goes on to the comment entry and writes data4.dat. After either answer, the dialog,
    // the answer and the offset all go back to 0.
    EXPECT_EQ(answer.find("ReadTextInput") != std::string::npos, c.saves) << c.name << answer;
    EXPECT_EQ(std::filesystem::exists("savedata/data4.dat"), c.saves) << c.name;
    EXPECT_EQ(saveScreen.dialogState, 0) << c.name;
    EXPECT_EQ(saveScreen.dialogAnswer, 0) << c.name;
    EXPECT_EQ(saveScreen.yesNoOffset, 0) << c.name;
    EXPECT_EQ(interp.waitFlags[WaitFlagMenuPage], kSave) << c.name << ": the screen stays open";
    // The file is removed so the next case's check for data4.dat starts from nothing.
    std::filesystem::remove("savedata/data4.dat");
  }
}

TEST_F(SaveScreen, ASecondPressReturnsToTheSystemMenu) {
  Open(kSave);
  saveScreen.slotSelection = 10;
  menu.layout[4][0] = 433;
  menu.menuCursor = 2;
  // A count of 2 makes this frame leave the screen. The Down pressed in the same frame must not
  // move the selection, so the selection resets to 0 and the cursor returns to the menu's place at
  // 24, 100.
  menu.menuPressCount = 2;
  const std::string trace = Frame({KeyDown});
  EXPECT_EQ(interp.waitFlags[WaitFlagMenuPage], 0);
  EXPECT_EQ(menu.menuPressCount, 1);
  EXPECT_EQ(saveScreen.slotSelection, 0) << "the Down of this frame belongs to no screen";
  EXPECT_EQ(menu.menuCursor, 0);
  EXPECT_EQ(menu.layout[4][0], 24);
  EXPECT_EQ(menu.layout[4][1], 100);
  EXPECT_EQ(saveScreen.saveBanner, 0);
  EXPECT_EQ(saveScreen.loadBanner, 0);
}

// Every slot shows its number; an empty one says it is empty, a used one
// shows its date instead, on the same row.
TEST_F(SaveScreen, EverySlotShowsItsNumberAndEmptyOnesSaySo) {
  // Slot 3 is the only used slot, so it is the only row expected to show a date instead of the
  // empty label.
  saveData.index[3].used = 1;
  saveData.index[3].year = 2025;
  saveData.shown[3] = 1;
  Open(kSave);
  const std::string trace = Frame();
  // A text drawn on the slot's row, in its column (left of x 400 or right).
  auto rowHas = [&](int slot, const std::string& text) {
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
      int frame = 0, x = 0, y = 0;
      if (line.find(text) == std::string::npos) continue;
      if (std::sscanf(line.c_str(), "%d DrawText %d %d", &frame, &x, &y) != 3) continue;
      // Rows are 40 pixels apart from y 100, and the column is decided by x 400. For example, slot
      // 11 is drawn at y 100 + 40 × 3 = 220 with x at 400 or more.
      if (y == 100 + 40 * (slot % 8) && (x < 400) == (slot < 8)) return true;
    }
    return false;
  };
  for (int slot = 0; slot < kSlotsShown; ++slot) {
    SCOPED_TRACE(slot);
    char number[24];
    // Labels count from 1 with two digits, so slot 0 shows "No.01".
    std::snprintf(number, sizeof number, "\"No.%02d\"", slot + 1);
    EXPECT_TRUE(rowHas(slot, number)) << trace;
    EXPECT_EQ(rowHas(slot, "\"（空き）\""), slot != 3) << trace;
  }
  EXPECT_TRUE(rowHas(3, "\"・  2025 / "));
}

TEST_F(SaveScreen, DrawsTheListAndThePreviewOfTheSelectedSlot) {
  SlotIndexEntry& e = saveData.index[9];
  e.used = 1;
  e.year = 2025;
  e.month = 2;
  e.day = 3;
  e.hour = 4;
  e.minute = 5;
  // The comment fills all 40 bytes with no terminator, so the drawn text must stop at the field's
  // size.
  std::memset(e.comment, 'z', 40);  // a full comment: drawn as its 40 bytes
  saveData.shown[9] = 1;
  Open(kLoad);
  saveScreen.slotSelection = 9;
  const std::string trace = Frame();
  EXPECT_NE(trace.find(" 40 20 t=1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("DrawText 440 140 size="), std::string::npos) << trace;
  // Month, day and hour are unpadded, but the minute is padded to two digits: 4 : 05.
  EXPECT_NE(trace.find("\"・  2025 / 2 / 3  4 : 05\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("color=255,180,180 \"" + std::string(40, 'z') + "\""), std::string::npos)
      << trace;
  EXPECT_NE(trace.find(" 60 436 t=1"), std::string::npos) << trace;

  // Once an empty slot is selected, both the preview at 60 436 and the comment's colour disappear.
  saveScreen.slotSelection = 8;  // empty: no preview
  const std::string empty = Frame();
  EXPECT_EQ(empty.find("60 436"), std::string::npos) << empty;
  EXPECT_EQ(empty.find("255,180,180"), std::string::npos) << empty;
}

TEST_F(SaveScreen, OpeningAndClosingLoadAndFreeEveryPicture) {
  std::string index(3264, '\0');
  // Index entries are 68 bytes each (3264 / 68 = 48), and the first byte of each is the used flag.
  // Bytes 136 and 1360 therefore mark slots 2 and 20 as used.
  index[68 * 2] = 1;
  index[68 * 20] = 1;
  WriteBytes("savedata/indexdata.dat", index);
  menu.layout[4][0] = 24;
  menu.layout[4][1] = 100;
  std::string trace;
  SetTraceSink(&trace);
  OpenSaveLoadScreen();
  CloseSaveLoadScreen();
  SetTraceSink(nullptr);
  const char* expected[] = {
      "LoadImage resource/img/system/save.png",
      "LoadImage resource/img/system/load.png",
      "LoadImage resource/img/save/SS2.png",
      "LoadImage resource/img/save/SS20.png",
      "DeleteHandle",
  };
  size_t at = 0;
  for (const char* line : expected) {
    // Each search starts from the previous match, so the pictures must load in this order and be
    // freed after all of them.
    const size_t found = trace.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in order in\n" << trace;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(saveData.shown[2], 1);
  EXPECT_EQ(saveData.shown[20], 1);
  EXPECT_EQ(saveData.shown[3], 0);
  // Closing must free every thumbnail, leaving each entry's handle at 0.
  for (const auto& entry : saveData.index) EXPECT_EQ(entry.thumbnail, 0);
}

}  // namespace
