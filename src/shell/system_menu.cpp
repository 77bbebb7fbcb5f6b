// The system menu over the game: it opens on Escape or the right button
// wherever the game takes system requests (the story at any moment, the
// table between rounds), freezes the game, mutes its sounds and plays its
// own music, and lists save, load, quick save and load, the backlog, the
// preferences, the return to the title and quitting, by keys or mouse. The
// save/load screen runs in its place while open. Also the resources shared
// for the whole run.
#include "shell/system_menu.h"

#include "blackjack/table.h"
#include "core/input.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/sound_cache.h"
#include "shell/confirm_prompt.h"
#include "shell/help_screen.h"
#include "shell/preferences_screen.h"
#include "shell/quick_save.h"
#include "shell/save_screen.h"
#include "shell/system_access.h"
#include "shell/title_screen.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"

namespace {

enum LayoutEntry {
  LayoutBase = 0,
  LayoutHeading = 1,
  LayoutItems = 2,
  LayoutChoice = 3,
  LayoutCursor = 4
};

constexpr int kRowHeight = 40;  // the save/load screen's rows, under the same cursor
constexpr int kLoadOffset = 90;
// The menu's list, in the left half of the base picture's upper panel.
constexpr int kMenuLeft = 40;
constexpr int kMenuRight = 380;
constexpr int kMenuTop = 96;
constexpr int kMenuRowHeight = 38;
constexpr int kHelpX = 728;  // the "?" at the top right of the right-hand panel
constexpr int kHelpY = 96;

bool MenuPressed() {
  return KeyPressed(KeyEscape) || input.mouseRightHold == 1;
}

// A press made while a save/load dialog waits for its answer is not counted:
// the count acts only at 1 and 2, and a press counted there could push it past
// 2, where nothing would close the screen or the menu any more.
bool DialogUp() {
  return WaitFlagRef(WaitFlagMenuPage) != 0 && saveScreen.dialogState != 0;
}

void DeleteCaptures() {
  DeleteHandle(menu.menuCapture);
  menu.menuCapture = 0;
  DeleteHandle(menu.scratchCapture);
  menu.scratchCapture = 0;
}

void OpenMenu() {
  menu.menuCapture = CreateImage(800, 600);
  CaptureScreen(0, 0, 800, 600, menu.menuCapture);
  SetDrawFilter(1);  // bilinear from here on, for the rest of the run
  menu.menuCursor = 0;
  GetMousePosition(&menu.mouseX, &menu.mouseY);  // a resting pointer picks no row
  menu.menuActive = 1;
  menu.menuShown = 1;
  // The story's sounds go on playing, silently; the voice is not cached and
  // keeps its volume.
  for (int i = 0; i < kSoundSlots; ++i) {
    const int handle = sounds.slots[i].handle;
    if (handle > 0 && IsSoundPlaying(handle) == 1) SetSoundVolume(0, handle);
  }
  ApplyMusicPreference(media.menuMusic);
  PlaySound(media.menuMusic, PlayLoop, 1);
  ApplyEffectPreference(media.alertSound);
  PlaySound(media.alertSound, PlayOnce, 1);
  WaitFlagRef(WaitFlagMenu) = 1;
}

// Opens the save screen (toggle 0) or the load screen (toggle 1).
void OpenSaveOrLoad(int toggle) {
  menu.menuCursor = 0;
  menu.saveLoadToggle = toggle;
  menu.typeCursorOffset = toggle ? kLoadOffset : 0;
  OpenSaveLoadScreen();
  WaitFlagRef(WaitFlagMenuPage) = toggle + 1;
}

// The menu's entries, one a row: each opens a screen, acts, or asks first.
enum MenuRow {
  RowSave = 0,
  RowLoad,
  RowQuickSave,
  RowQuickLoad,
  RowBacklog,
  RowSettings,
  RowTitle,
  RowQuit,
  MenuRowCount
};

struct MenuEntry {
  SystemTextId label;
  const char* keys;  // the shortcut that does the same outside the menu
};
const MenuEntry kEntries[MenuRowCount] = {
    {TextMenuSave, ""},        {TextMenuLoad, ""},        {TextMenuQuickSave, "F5"},
    {TextMenuQuickLoad, "F9"}, {TextMenuBacklog, "PgUp"}, {TextMenuSettings, "F2"},
    {TextMenuTitle, ""},       {TextMenuQuit, ""},
};

int RowTop(int row) {
  return kMenuTop + kMenuRowHeight * row;
}

// The backlog reads back the story: nothing to read at the table or before
// the first page has passed.
bool RowEnabled(int row) {
  if (row == RowBacklog) return shell.currentScene == SceneStory && backlog.count > 0;
  return true;
}

// The row under the pointer, or -1.
int RowAt(int x, int y) {
  if (x < kMenuLeft || x > kMenuRight || y < kMenuTop) return -1;
  const int row = (y - kMenuTop) / kMenuRowHeight;
  return row < MenuRowCount ? row : -1;
}

void ChooseRow(int row) {
  if (!RowEnabled(row)) return;
  ApplyEffectPreference(media.selectSound);
  PlaySound(media.selectSound, PlayOnce, 1);
  switch (row) {
    case RowSave:
    case RowLoad:
      OpenSaveOrLoad(row == RowLoad ? 1 : 0);
      break;
    case RowQuickSave:
      CloseSystemMenu(true, false);
      QuickSaveWithNote();
      break;
    case RowQuickLoad:
      CloseSystemMenu(true, false);
      if (shell.unsavedProgress != 0)
        AskToConfirm(ConfirmQuickLoad);
      else
        LoadQuickSaveWithNote();
      break;
    case RowBacklog:
      CloseSystemMenu(true, false);
      OpenBacklog();
      break;
    case RowSettings:
      CloseSystemMenu(true, false);
      OpenPreferencesScreen();
      break;
    case RowTitle:
      AskToConfirm(ConfirmTitle);
      break;
    case RowQuit:
      AskToConfirm(ConfirmQuit);
      break;
    default:
      break;
  }
}

void RunMenuKeys() {
  int& row = menu.menuCursor;
  if (row < 0 || row >= MenuRowCount) row = 0;
  if (KeyPressed(KeyUp)) {
    row = row == 0 ? MenuRowCount - 1 : row - 1;
  } else if (KeyPressed(KeyDown)) {
    row = row >= MenuRowCount - 1 ? 0 : row + 1;
  } else if (KeyPressed(KeyRight) || KeyPressed(KeyLeft)) {
    // Save and load sit side by side in the player's mind: the arrows swap them.
    if (row == RowSave || row == RowLoad) row = row == RowSave ? RowLoad : RowSave;
  } else if (KeyPressed(KeyEnter)) {
    input.keyHold[KeyEnter] += 1;  // the screen it opens must not take it too
    ChooseRow(row);
  }
}

// A pointer that moved onto a row picks it (a resting one leaves the keys'
// choice); a click chooses the row under it.
void RunMenuMouse() {
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  const int under = RowAt(x, y);
  if ((x != menu.mouseX || y != menu.mouseY) && under >= 0) menu.menuCursor = under;
  menu.mouseX = x;
  menu.mouseY = y;
  if (input.mouseLeftHold != 1 || under < 0) return;
  input.mouseLeftHold += 1;
  ChooseRow(under);
}

void DrawMenuRows() {
  const int fontBefore = GetFontSize();
  SetFontSize(20);
  const unsigned gold = MakeColor(255, 220, 140);
  const unsigned white = MakeColor(235, 240, 250);
  const unsigned grey = MakeColor(110, 120, 150);
  for (int row = 0; row < MenuRowCount; ++row) {
    const bool chosen = row == menu.menuCursor;
    // At high contrast the band goes: gold text on it reads at 5:1, on the
    // panel at 14:1, and the cursor still marks the row.
    if (chosen && !prefs.highContrast) {
      SetBlend(1, 90);
      FillBox(kMenuLeft, RowTop(row) + 2, kMenuRight, RowTop(row) + kMenuRowHeight - 2, gold);
      SetBlend(0, 0);
    }
    const unsigned colour = !RowEnabled(row) ? grey : chosen ? gold : white;
    DrawText(kMenuLeft + 24, RowTop(row) + 9, SystemText(kEntries[row].label), colour);
    if (kEntries[row].keys[0] != 0) {
      SetFontSize(16);
      DrawText(kMenuRight - 16 - GetTextWidth(kEntries[row].keys), RowTop(row) + 12,
               kEntries[row].keys, grey);
      SetFontSize(20);
    }
  }
  DrawImage(kMenuLeft - 16, RowTop(menu.menuCursor), media.cursorImage, 1);
  SetFontSize(fontBefore);
}

}  // namespace

void LoadSystemResources() {
  sounds.seVolume = 255;
  sounds.bgmVolume = 255;
  sounds.bgmPercent = 100;
  SwitchScene(SceneTitle);
  menu.menuCursor = 0;
  menu.saveLoadToggle = 0;
  menu.typeCursorOffset = 0;
  menu.menuPressCount = 0;
  const int layout[5][2] = {{0, 0}, {40, 20}, {60, 100}, {360, 100}, {24, 100}};
  for (int i = 0; i < 5; ++i) {
    menu.layout[i][0] = layout[i][0];
    menu.layout[i][1] = layout[i][1];
  }
  LoadSystemMedia();
}

void CheckMenuOpen() {
  // Presses count while the menu is up over the game (the second closes it)
  // and wherever the game takes system requests.
  const bool overGame = menu.menuShown != 0 && WaitFlagRef(WaitFlagMenu) != 0;
  if (confirm.open != 0 || !(overGame || GameOpenToRequests())) return;
  if (!MenuPressed() || DialogUp()) return;
  menu.menuPressCount += 1;
  if (menu.menuActive == 0 && menu.menuPressCount == 1) OpenMenu();
}

void DrawMenuBar() {
  const int(&at)[5][2] = menu.layout;
  DrawImage(at[LayoutBase][0], at[LayoutBase][1], media.baseImage, 1);
  if (WaitFlagRef(WaitFlagMenuPage) != 0) {
    // The save/load screen under the menu's cursor, on its selected slot.
    DrawImage(at[LayoutCursor][0], at[LayoutCursor][1] + kRowHeight * menu.menuCursor,
              media.cursorImage, 1);
    return;
  }
  DrawImage(at[LayoutHeading][0], at[LayoutHeading][1], media.headingImage, 1);
  DrawMenuRows();
  if (HelpButton(kHelpX, kHelpY)) OpenHelpScreen();
}

void RunSystemMenu() {
  if (confirm.open != 0 || help.open != 0) return;  // the prompt or help over it takes the input
  if (WaitFlagRef(WaitFlagMenuPage) != 0) {
    RunSaveLoadScreen();
    return;
  }
  if (menu.menuPressCount == 2) CloseSystemMenu(true, true);
  RunMenuKeys();
  RunMenuMouse();
  if (menu.menuCursor >= 0 && menu.menuCursor < MenuRowCount)
    SayFocus(FocusSystemMenu, menu.menuCursor, SystemText(kEntries[menu.menuCursor].label));
}

void CloseSystemMenu(bool overStory, bool keepChoice) {
  if (overStory) {
    StopSound(media.menuMusic);
    RestoreSoundVolumes();
    DeleteCaptures();
  }
  menu.menuPressCount = 0;
  menu.menuActive = 0;
  menu.menuShown = 0;
  menu.menuCursor = 0;
  ResetMenuCursorPosition();
  WaitFlagRef(WaitFlagMenu) = 0;
  if (keepChoice) return;
  menu.saveLoadToggle = 0;
  menu.typeCursorOffset = 0;
  WaitFlagRef(WaitFlagMenuPage) = 0;
}

void ReturnToTitle() {
  const bool fromTable = shell.currentScene == SceneBlackjack;
  const bool fromStory = shell.currentScene == SceneStory || fromTable;
  CloseSystemMenu(fromStory, false);
  if (fromTable) LeaveTable();
  if (fromStory) {
    ReleaseAllSounds();
    StopVoice();  // a voice is kept outside the cache
    // The stage is emptied too, so a new game never opens over the pictures
    // of the game just left.
    ClearEffects();
    ClearCharacters();
    ClearBackgrounds();
  }
  SwitchScene(SceneTitle);
  WaitFlagRef(WaitFlagPage) = 0;
  OpenTitle();
}
