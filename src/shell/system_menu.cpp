// The system menu over the story: it opens at a click wait on Escape or the
// right button, freezes the story, mutes its sounds and plays its own music,
// and offers save/load and the return to the title. The save/load screen runs
// in its place while open. Also the resources shared for the whole run.
#include "shell/system_menu.h"

#include "blackjack/table.h"
#include "core/input.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "scenario/sound_cache.h"
#include "shell/confirm_prompt.h"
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

constexpr int kRowHeight = 40;
constexpr int kTypeCursorWidth = 80;
constexpr int kLoadOffset = 90;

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

void RunMenuKeys() {
  if (KeyPressed(KeyUp)) {
    menu.menuCursor = menu.menuCursor == 0 ? 1 : menu.menuCursor - 1;
  } else if (KeyPressed(KeyDown)) {
    menu.menuCursor = menu.menuCursor >= 1 ? 0 : menu.menuCursor + 1;
  } else if (KeyPressed(KeyRight) || KeyPressed(KeyLeft)) {
    if (menu.menuCursor == 0) {
      menu.saveLoadToggle = menu.saveLoadToggle ? 0 : 1;
      menu.typeCursorOffset = menu.typeCursorOffset ? 0 : kLoadOffset;
    }
  } else if (KeyPressed(KeyEnter)) {
    if (menu.menuCursor == 0) {
      OpenSaveLoadScreen();
      WaitFlagRef(WaitFlagMenuPage) = menu.saveLoadToggle + 1;
      menu.menuCursor = 0;
    } else if (menu.menuCursor == 1) {
      AskToConfirm(ConfirmTitle);
    }
  }
}

// Only the save/load choice and the return-to-title item answer the mouse;
// every bound is inclusive.
void RunMenuMouse() {
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  if (input.mouseLeftHold != 1) return;
  if (y >= 100 && y <= 140) {
    if (x >= 360 && x <= 480) {
      OpenSaveOrLoad(0);
    } else if (x > 480 && x <= 600) {
      OpenSaveOrLoad(1);
    }
  }
  if (y >= 140 && y <= 180 && x >= 60 && x <= 220) AskToConfirm(ConfirmTitle);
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
  DrawImage(at[LayoutCursor][0], at[LayoutCursor][1] + kRowHeight * menu.menuCursor,
            media.cursorImage, 1);
  if (WaitFlagRef(WaitFlagMenuPage) != 0) return;
  const int x0 = at[LayoutChoice][0] + menu.typeCursorOffset;
  const int top = at[LayoutChoice][1];
  const int bottom = top + kRowHeight;
  DrawImageQuad(x0, top, x0 + kTypeCursorWidth, top, x0 + kTypeCursorWidth, bottom, x0, bottom,
                media.typeCursorImage, 1);
  DrawImage(at[LayoutHeading][0], at[LayoutHeading][1], media.headingImage, 1);
  DrawImage(at[LayoutItems][0], at[LayoutItems][1], media.itemsImage, 1);
  DrawImage(at[LayoutChoice][0], at[LayoutChoice][1], media.choiceImage, 1);
}

void RunSystemMenu() {
  if (confirm.open != 0) return;  // the prompt over the menu takes the input
  if (WaitFlagRef(WaitFlagMenuPage) != 0) {
    RunSaveLoadScreen();
    return;
  }
  if (menu.menuPressCount == 2) CloseSystemMenu(true, true);
  RunMenuKeys();
  RunMenuMouse();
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
