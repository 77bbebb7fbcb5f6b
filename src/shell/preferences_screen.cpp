// The preferences screen, drawn in the system menu's manner (its cursor and
// highlight, a base of the same kind); its own pictures come with the story's
// other interface pictures.
#include "shell/preferences_screen.h"

#include <cstdio>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/system_media.h"
#include "core/user_files.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/interpreter.h"
#include "scenario/sound_cache.h"
#include "shell/confirm_prompt.h"
#include "shell/system_access.h"
#include "shell/title_screen.h"

PreferencesScreen prefsScreen;

namespace {

constexpr int kRowTop = 100;
constexpr int kRowHeight = 44;
constexpr int kValueX = 340;
constexpr int kTrackWidth = 300;  // 3 pixels a percent
constexpr int kOptionWidth = 84;
constexpr int kVolumeStep = 10;

const char* const kSpeedLabels[] = {
    "\x95\x81\x92\xca",  // 普通
    "\x91\xac\x82\xa2",  // 速い
    "\x8d\xc5\x91\xac",  // 最速
    "\x8fu\x8a\xd4",     // 瞬間
};
const char* const kAutoLabels[kAutoDelayChoices] = {
    "\x81~0.5",       // ×0.5
    "\x81~0.75",      // ×0.75
    "\x95W\x8f\x80",  // 標準
    "\x81~1.5",       // ×1.5
    "\x81~2",         // ×2
};
const char* const kSkipLabels[] = {
    "\x82\xb7\x82\xd7\x82\xc4",          // すべて
    "\x8a\xf9\x93\xc7\x82\xcc\x82\xdd",  // 既読のみ
};
const char* const kOnOffLabels[] = {
    "\x83I\x83t",     // オフ
    "\x83I\x83\x93",  // オン
};
// ↑↓：項目　←→：変更　Esc・右クリック：閉じる
const char* const kKeysHelp =
    "\x81\xaa\x81\xab\x81"
    "F\x8d\x80\x96\xda\x81@\x81\xa9\x81\xa8\x81"
    "F\x95\xcf\x8dX\x81@Esc\x81"
    "E\x89"
    "E\x83N\x83\x8a\x83"
    "b\x83N\x81"
    "F\x95\xc2\x82\xb6\x82\xe9";
// 十字キー：項目と変更　B：閉じる
const char* const kPadHelp =
    "\x8f\\\x8e\x9a\x83L\x81[\x81"
    "F\x8d\x80\x96\xda\x82\xc6\x95\xcf\x8dX\x81@B\x81"
    "F\x95\xc2\x82\xb6\x82\xe9";

// 設定を保存できませんでした。次に起動すると前の設定に戻ります。
const char* const kNotSavedNote =
    "\x90\xdd\x92\xe8\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81\x42\x8e\x9f\x82\xc9\x8b\x4e\x93\xae\x82\xb7\x82\xe9\x82\xc6\x91\x4f"
    "\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x81\x42";

int RowY(int row) {
  return kRowTop + kRowHeight * row;
}

bool IsVolumeRow(int row) {
  return row == RowMusic || row == RowEffects || row == RowVoice;
}

int& VolumeOf(int row) {
  return row == RowMusic     ? prefs.musicVolume
         : row == RowEffects ? prefs.effectVolume
                             : prefs.voiceVolume;
}

int OptionCount(int row) {
  switch (row) {
    case RowTextSpeed:
      return 4;
    case RowAutoDelay:
      return kAutoDelayChoices;
    default:
      return 2;
  }
}

int AutoDelayIndex() {
  for (int i = 0; i < kAutoDelayChoices; ++i)
    if (kAutoDelayPercents[i] == prefs.autoDelay) return i;
  return 2;
}

int OptionIndex(int row) {
  switch (row) {
    case RowTextSpeed:
      return prefs.textSpeed;
    case RowAutoDelay:
      return AutoDelayIndex();
    case RowSkip:
      return prefs.skipMode;
    default:
      return IsFullScreen();
  }
}

const char* OptionLabel(int row, int i) {
  switch (row) {
    case RowTextSpeed:
      return kSpeedLabels[i];
    case RowAutoDelay:
      return kAutoLabels[i];
    case RowSkip:
      return kSkipLabels[i];
    default:
      return kOnOffLabels[i];
  }
}

void SetOption(int row, int i) {
  if (i < 0 || i >= OptionCount(row)) return;
  switch (row) {
    case RowTextSpeed:
      prefs.textSpeed = i;
      break;
    case RowAutoDelay:
      prefs.autoDelay = kAutoDelayPercents[i];
      break;
    case RowSkip:
      prefs.skipMode = i;
      break;
    default:
      prefs.fullScreen = i;
      SetFullScreen(i);
      break;
  }
}

// The levels of everything playing follow a volume change at once.
void ApplyVolumes() {
  ApplySoundPreferences();
  if (title.titleMusic > 0) SetSoundVolume(ScaleVolume(255, prefs.musicVolume), title.titleMusic);
}

// Writes the preferences; a write that fails is said on the screen until one
// succeeds, since the change would be lost at the next start.
void StorePreferences() {
  if (SavePreferences()) {
    prefsScreen.saveFailed = 0;
    return;
  }
  prefsScreen.saveFailed = 1;
  std::fprintf(stderr, "hollowmere: the preferences could not be written to %s\n",
               PlayerFolder().c_str());
}

void SetVolume(int row, int value) {
  if (value < 0) value = 0;
  if (value > 100) value = 100;
  if (VolumeOf(row) == value) return;
  VolumeOf(row) = value;
  ApplyVolumes();
  StorePreferences();
}

bool MayOpen() {
  if (shell.currentScene == SceneTitle)
    return WaitFlagRef(WaitFlagMenuPage) == 0 && menu.menuShown == 0;
  return GameOpenToRequests();
}

void RunKeys() {
  if (KeyPressed(KeyUp)) {
    prefsScreen.row = prefsScreen.row == 0 ? PreferenceRowCount - 1 : prefsScreen.row - 1;
  } else if (KeyPressed(KeyDown)) {
    prefsScreen.row = (prefsScreen.row + 1) % PreferenceRowCount;
  } else if (KeyPressed(KeyLeft)) {
    ChangePreference(prefsScreen.row, -1);
  } else if (KeyPressed(KeyRight)) {
    ChangePreference(prefsScreen.row, 1);
  } else if (KeyPressed(KeyEnter)) {
    // Enter steps a choice round; it is consumed so nothing under the
    // screen takes the same press.
    const int row = prefsScreen.row;
    if (!IsVolumeRow(row))
      ChangePreference(row, OptionIndex(row) + 1 < OptionCount(row) ? 1 : -(OptionCount(row) - 1));
    input.keyHold[KeyEnter] += 1;
  }
}

void RunMouse() {
  if (input.mouseLeftHold != 1) return;
  input.mouseLeftHold += 1;  // consumed: the title or the story never sees it
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  if (y < kRowTop || y >= RowY(PreferenceRowCount)) return;
  const int row = (y - kRowTop) / kRowHeight;
  prefsScreen.row = row;
  if (x < kValueX) return;
  if (IsVolumeRow(row)) {
    if (x <= kValueX + kTrackWidth + 8) SetVolume(row, ((x - kValueX) / 3 + 2) / 5 * 5);
    return;
  }
  const int i = (x - kValueX) / kOptionWidth;
  if (i < OptionCount(row) && i != OptionIndex(row)) {
    SetOption(row, i);
    StorePreferences();
  }
}

void Draw() {
  const unsigned white = MakeColor(255, 255, 255);
  const unsigned gold = MakeColor(255, 220, 140);
  DrawImage(0, 0, prefsScreen.baseImage, 1);
  DrawImage(40, 20, prefsScreen.bannerImage, 1);
  DrawImage(60, kRowTop, prefsScreen.labelsImage, 1);
  DrawImage(24, RowY(prefsScreen.row), media.cursorImage, 1);
  SetFontSize(18);
  for (int row = 0; row < PreferenceRowCount; ++row) {
    const int y = RowY(row);
    if (IsVolumeRow(row)) {
      const int v = VolumeOf(row);
      DrawImage(kValueX, y + 16, prefsScreen.trackImage, 1);
      DrawImage(kValueX + 3 * v - 8, y + 6, prefsScreen.knobImage, 1);
      DrawTextFormat(kValueX + kTrackWidth + 24, y + 10, white, "%3d%%", v);
      continue;
    }
    const int chosen = OptionIndex(row);
    for (int i = 0; i < OptionCount(row); ++i) {
      const int x = kValueX + kOptionWidth * i;
      if (i == chosen) DrawImage(x, y + 2, media.typeCursorImage, 1);
      DrawText(x + 10, y + 11, OptionLabel(row, i), i == chosen ? gold : white);
    }
  }
  SetFontSize(16);
  DrawText(60, 452, kKeysHelp, white);
  DrawText(60, 484, kPadHelp, white);
  if (prefsScreen.saveFailed) DrawText(60, 520, kNotSavedNote, MakeColor(255, 180, 180));
}

}  // namespace

void OpenPreferencesScreen() {
  prefsScreen.open = 1;
  prefsScreen.row = 0;
  prefsScreen.overStory =
      shell.currentScene == SceneStory || shell.currentScene == SceneBlackjack ? 1 : 0;
  if (prefsScreen.overStory) WaitFlagRef(WaitFlagMenu) = 1;
  prefsScreen.baseImage = LoadImage("resource/img/system/config_base.png");
  prefsScreen.bannerImage = LoadImage("resource/img/system/config.png");
  prefsScreen.labelsImage = LoadImage("resource/img/system/config_items.png");
  prefsScreen.trackImage = LoadImage("resource/img/system/slider.png");
  prefsScreen.knobImage = LoadImage("resource/img/system/slider_knob.png");
}

void ClosePreferencesScreen() {
  if (prefsScreen.open == 0) return;
  if (prefsScreen.overStory) WaitFlagRef(WaitFlagMenu) = 0;
  int* images[] = {&prefsScreen.baseImage, &prefsScreen.bannerImage, &prefsScreen.labelsImage,
                   &prefsScreen.trackImage, &prefsScreen.knobImage};
  for (int* image : images) {
    if (*image != 0) DeleteHandle(*image);
    *image = 0;
  }
  prefsScreen = PreferencesScreen{};
}

void ChangePreference(int row, int step) {
  if (IsVolumeRow(row)) {
    SetVolume(row, VolumeOf(row) + step * kVolumeStep);
    return;
  }
  const int now = OptionIndex(row);
  int next = now + step;
  if (next < 0) next = 0;
  if (next >= OptionCount(row)) next = OptionCount(row) - 1;
  if (next == now) return;
  SetOption(row, next);
  StorePreferences();
}

void RunPreferencesScreen() {
  if (prefsScreen.open == 0) {
    if (!KeyPressed(KeyF2) || !MayOpen()) return;
    input.keyHold[KeyF2] += 1;
    OpenPreferencesScreen();
  } else if (confirm.open != 0) {
    Draw();  // the prompt over the screen takes the input
    return;
  } else if (KeyPressed(KeyEscape) || input.mouseRightHold == 1 || KeyPressed(KeyF2)) {
    // Consumed: the menu check at the next frame's start must not see them.
    if (KeyPressed(KeyEscape)) input.keyHold[KeyEscape] += 1;
    if (input.mouseRightHold == 1) input.mouseRightHold += 1;
    ClosePreferencesScreen();
    return;
  }
  RunKeys();
  RunMouse();
  Draw();
}
