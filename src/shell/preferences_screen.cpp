// The preferences screen, drawn in the system menu's manner (its cursor and
// highlight, a base of the same kind); its own pictures come with the story's
// other interface pictures.
#include "shell/preferences_screen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/speech_text.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "core/user_files.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/interpreter.h"
#include "scenario/sound_cache.h"
#include "shell/confirm_prompt.h"
#include "shell/story_language.h"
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

const char* const kAutoLabels[kAutoDelayChoices] = {"×0.5", "×0.75", "", "×1.5", "×2"};
const char* const kOpacityLabels[kWindowOpacityChoices] = {"0%", "25%", "50%", "75%", "100%"};

// The pages' names, side by side at the top right, the last ending at
// kTabsRight; a click on one shows it.
constexpr int kTabsRight = 772;
constexpr int kTabGap = 32;
constexpr int kTabY = 40;
constexpr int kTabFontSize = 18;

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
    case RowTextSize:
      return 3;
    case RowWindowOpacity:
      return kWindowOpacityChoices;
    case RowLanguage:
      return prefsScreen.languageCount;
    default:
      return 2;
  }
}

// The wheel's row has two long words; the others' choices are short.
int OptionWidth(int row) {
  return row == RowWheelUp ? 150 : kOptionWidth;
}

int AutoDelayIndex() {
  for (int i = 0; i < kAutoDelayChoices; ++i)
    if (kAutoDelayPercents[i] == prefs.autoDelay) return i;
  return 2;
}

int OpacityIndex() {
  for (int i = 0; i < kWindowOpacityChoices; ++i)
    if (kWindowOpacityPercents[i] == prefs.windowOpacity) return i;
  return kWindowOpacityChoices - 1;
}

// The language shown among the row's choices (the first when not among them).
int LanguageIndex() {
  for (int i = 0; i < prefsScreen.languageCount; ++i)
    if (ShownLanguage() == prefsScreen.languages[i]) return i;
  return 0;
}

constexpr int kPictureCount = 5;
const char* const kPicturePaths[kPictureCount] = {
    "resource/img/system/config_base.png", "resource/img/system/config.png",
    "resource/img/system/config_items.png", "resource/img/system/slider.png",
    "resource/img/system/slider_knob.png"};

int* const* Pictures() {
  static int* const pictures[kPictureCount] = {&prefsScreen.baseImage, &prefsScreen.bannerImage,
                                               &prefsScreen.labelsImage, &prefsScreen.trackImage,
                                               &prefsScreen.knobImage};
  return pictures;
}

// The screen's pictures, in the language shown (a translation's drawings
// first); those loaded before are let go.
void ReloadPictures() {
  for (int i = 0; i < kPictureCount; ++i) {
    int* image = Pictures()[i];
    if (*image > 0) DeleteHandle(*image);
    *image = LoadImage(kPicturePaths[i]);
  }
}

int OptionIndex(int row) {
  switch (row) {
    case RowTextSpeed:
      return prefs.textSpeed;
    case RowAutoDelay:
      return AutoDelayIndex();
    case RowSkip:
      return prefs.skipMode;
    case RowSelfVoicing:
      return prefs.selfVoicing;
    case RowTextSize:
      return prefs.textSize;
    case RowHighContrast:
      return prefs.highContrast;
    case RowReducedMotion:
      return prefs.reducedMotion;
    case RowWindowOpacity:
      return OpacityIndex();
    case RowSkipSpeed:
      return prefs.skipSpeed;
    case RowWheelUp:
      return prefs.wheelUp;
    case RowLanguage:
      return LanguageIndex();
    default:
      return IsFullScreen();
  }
}

// A choice's word, UTF-8 in the story's language (a language by its own name).
std::string OptionLabel(int row, int i) {
  switch (row) {
    case RowLanguage:
      return i >= 0 && i < prefsScreen.languageCount ? LanguageName(prefsScreen.languages[i])
                                                     : std::string();
    case RowTextSpeed:
      return SpeechString(static_cast<SpeechTextId>(SpeechSpeedNormal + i));
    case RowAutoDelay:
      return i == 2 ? SpeechString(SpeechAutoStandard) : kAutoLabels[i];
    case RowSkip:
      return SpeechString(static_cast<SpeechTextId>(SpeechSkipAll + i));
    case RowTextSize:
      return SpeechString(static_cast<SpeechTextId>(SpeechSizeNormal + i));
    case RowWindowOpacity:
      return kOpacityLabels[i];
    case RowSkipSpeed:
      return SpeechString(static_cast<SpeechTextId>(SpeechSpeedNormal + i));  // normal, fast
    case RowWheelUp:
      return SpeechString(static_cast<SpeechTextId>(SpeechWheelBacklog + i));
    default:
      return SpeechString(static_cast<SpeechTextId>(SpeechOff + i));
  }
}

const char* RowName(int row) {
  return SpeechString(static_cast<SpeechTextId>(SpeechPrefMusic + row));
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
    case RowSelfVoicing:
      if (i != prefs.selfVoicing) ToggleSelfVoicing();  // says so, on or off
      break;
    case RowTextSize:
      prefs.textSize = i;
      break;
    case RowHighContrast:
      prefs.highContrast = i;
      break;
    case RowReducedMotion:
      prefs.reducedMotion = i;
      break;
    case RowWindowOpacity:
      prefs.windowOpacity = kWindowOpacityPercents[i];
      break;
    case RowSkipSpeed:
      prefs.skipSpeed = i;
      break;
    case RowWheelUp:
      prefs.wheelUp = i;
      break;
    case RowLanguage:
      prefs.language = prefsScreen.languages[i];
      SwitchStoryLanguage(prefs.language);
      ReloadPictures();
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

int Page() {
  return prefsScreen.row / kRowsPerPage;
}

int PageRows(int page) {
  const int left = PreferenceRowCount - page * kRowsPerPage;
  return left < kRowsPerPage ? left : kRowsPerPage;
}

// Shows the page (counted round), with the cursor on its first row.
void TurnPage(int page) {
  prefsScreen.row = (page + kPreferencePages) % kPreferencePages * kRowsPerPage;
}

std::string TabName(int page) {
  return GameText(SpeechString(static_cast<SpeechTextId>(SpeechPrefPageBasic + page)));
}

// Where each page's name starts: the names as wide as the language's words,
// kTabGap apart, the last ending at kTabsRight.
void TabLefts(int (&left)[kPreferencePages]) {
  SetFontSize(kTabFontSize);
  int right = kTabsRight;
  for (int p = kPreferencePages - 1; p >= 0; --p) {
    left[p] = right - GetTextWidth(TabName(p).c_str());
    right = left[p] - kTabGap;
  }
}

// The page whose name is at x (with half the gap on each side), or -1.
int TabAt(int x) {
  int left[kPreferencePages] = {};
  TabLefts(left);
  for (int p = 0; p < kPreferencePages; ++p) {
    const int right = p + 1 < kPreferencePages ? left[p + 1] - kTabGap / 2 : kTabsRight + 8;
    if (x >= left[p] - kTabGap / 2 && x < right) return p;
  }
  return -1;
}

void RunKeys() {
  // Tab (a pad's right shoulder) and Page Down turn forward, Page Up (the
  // left shoulder) back; consumed, as auto mode and the backlog wait under
  // the screen.
  for (int key : {KeyTab, KeyPageDown, KeyPageUp}) {
    if (!KeyPressed(key)) continue;
    input.keyHold[key] += 1;
    TurnPage(Page() + (key == KeyPageUp ? -1 : 1));
    return;
  }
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
  if (y >= kTabY - 10 && y < kTabY + 30) {
    const int tab = TabAt(x);
    if (tab >= 0) {
      if (tab != Page()) TurnPage(tab);
      return;
    }
  }
  if (y < kRowTop || y >= RowY(PageRows(Page()))) return;
  const int row = Page() * kRowsPerPage + (y - kRowTop) / kRowHeight;
  prefsScreen.row = row;
  if (x < kValueX) return;
  if (IsVolumeRow(row)) {
    if (x <= kValueX + kTrackWidth + 8) SetVolume(row, ((x - kValueX) / 3 + 2) / 5 * 5);
    return;
  }
  const int i = (x - kValueX) / OptionWidth(row);
  if (i < OptionCount(row) && i != OptionIndex(row)) {
    SetOption(row, i);
    StorePreferences();
  }
}

// Self-voicing: the row under the cursor with its value, said again when the
// value changes.
void VoiceRow() {
  const int row = prefsScreen.row;
  const int value = IsVolumeRow(row) ? VolumeOf(row) : OptionIndex(row);
  const std::string shown =
      IsVolumeRow(row) ? std::to_string(value) + "%" : OptionLabel(row, value);
  const std::string said = SpeechFormat(SpeechNameValue, RowName(row), shown.c_str());
  if (prefsScreen.voicedPage != Page()) {
    // A page turned to is named first, its row after it (not at the opening:
    // the screen's own name is said then).
    if (prefsScreen.voicedPage >= 0) {
      SayAloudNow(TabName(Page()).c_str());
      ForgetFocus();
    }
    prefsScreen.voicedPage = Page();
  }
  SayFirstFocus(FocusPreferences, row * 128 + value, GameText(said).c_str());
}

void DrawTabs(unsigned white, unsigned gold) {
  int left[kPreferencePages] = {};
  TabLefts(left);
  SetFontSize(kTabFontSize);
  for (int p = 0; p < kPreferencePages; ++p) {
    const std::string name = TabName(p);
    const int x = left[p];
    DrawText(x, kTabY, name.c_str(), p == Page() ? gold : white);
    if (p == Page())
      FillBox(x - 4, kTabY + 26, x + GetTextWidth(name.c_str()) + 4, kTabY + 28, gold);
  }
}

// The first page's names are the story's picture; the others are drawn.
void DrawRowNames(int first, int rows, unsigned white) {
  if (first == 0) {
    DrawImage(60, kRowTop, prefsScreen.labelsImage, 1);
    return;
  }
  SetFontSize(20);
  for (int i = 0; i < rows; ++i) {
    if (i > 0) FillBox(68, RowY(i), 308, RowY(i) + 1, MakeColor(58, 74, 114));
    DrawText(68, RowY(i) + 11, GameText(RowName(first + i)).c_str(), white);
  }
}

void Draw() {
  const unsigned white = MakeColor(255, 255, 255);
  const unsigned gold = MakeColor(255, 220, 140);
  const int first = Page() * kRowsPerPage;
  DrawImage(0, 0, prefsScreen.baseImage, 1);
  DrawImage(40, 20, prefsScreen.bannerImage, 1);
  if (kPreferencePages > 1) DrawTabs(white, gold);
  DrawRowNames(first, PageRows(Page()), white);
  DrawImage(24, RowY(prefsScreen.row - first), media.cursorImage, 1);
  SetFontSize(18);
  for (int row = first; row < first + PageRows(Page()); ++row) {
    const int y = RowY(row - first);
    if (IsVolumeRow(row)) {
      const int v = VolumeOf(row);
      DrawImage(kValueX, y + 16, prefsScreen.trackImage, 1);
      DrawImage(kValueX + 3 * v - 8, y + 6, prefsScreen.knobImage, 1);
      DrawTextFormat(kValueX + kTrackWidth + 24, y + 10, white, "%3d%%", v);
      continue;
    }
    const int chosen = OptionIndex(row);
    for (int i = 0; i < OptionCount(row); ++i) {
      const int x = kValueX + OptionWidth(row) * i;
      if (i == chosen && OptionWidth(row) == kOptionWidth)
        DrawImage(x, y + 2, media.typeCursorImage, 1);
      else if (i == chosen)  // the mark (80 pixels) as wide as the word
        DrawImageStretched(x, y + 2, x + OptionWidth(row) - 4, y + 42, media.typeCursorImage, 1);
      DrawText(x + 10, y + 11, GameText(OptionLabel(row, i)).c_str(), i == chosen ? gold : white);
    }
  }
  SetFontSize(16);
  DrawText(60, 452, SystemText(TextPrefKeysHelp), white);
  DrawText(60, 484, SystemText(TextPrefPadHelp), white);
  if (prefsScreen.saveFailed)
    DrawText(60, 520, SystemText(TextPrefNotSaved), MakeColor(255, 180, 180));
}

}  // namespace

void OpenPreferencesScreen() {
  prefsScreen.open = 1;
  prefsScreen.row = 0;
  ForgetFocus();
  SayAloudNow(SystemText(TextMenuSettings));  // the row under the cursor is said after it
  prefsScreen.overStory =
      shell.currentScene == SceneStory || shell.currentScene == SceneBlackjack ? 1 : 0;
  if (prefsScreen.overStory) WaitFlagRef(WaitFlagMenu) = 1;
  for (int i = 0; i < kPictureCount; ++i) *Pictures()[i] = LoadImage(kPicturePaths[i]);
  const std::vector<std::string> languages = StoryLanguages();
  for (const std::string& tag : languages) {
    if (prefsScreen.languageCount >= kLanguageChoices) break;
    if (tag.size() >= sizeof prefsScreen.languages[0]) continue;
    std::memcpy(prefsScreen.languages[prefsScreen.languageCount], tag.c_str(), tag.size() + 1);
    prefsScreen.languageCount += 1;
  }
}

void ClosePreferencesScreen() {
  if (prefsScreen.open == 0) return;
  if (prefsScreen.overStory) WaitFlagRef(WaitFlagMenu) = 0;
  for (int i = 0; i < kPictureCount; ++i) {
    int* image = Pictures()[i];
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
  VoiceRow();
  Draw();
}
