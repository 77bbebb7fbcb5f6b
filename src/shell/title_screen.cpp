// The title screen's pictures and music, its two buttons' hit boxes and the
// row of entries along the bottom.
#include "shell/title_screen.h"

#include <string>

#include "core/preferences.h"
#include "core/self_voicing.h"
#include "core/speech_text.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "scenario/read_lines.h"

TitleScreen title;

namespace {

constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 175;

const char* const kButtonPaths[2] = {"resource/img/system/test1.png",
                                     "resource/img/system/test2.png"};
constexpr int kButtonX[2] = {440, 620};
constexpr int kButtonY[2] = {210, 355};

// The row of entries along the bottom, on a dark band over the ice.
constexpr int kRowTop = 548;
constexpr int kRowBottom = 584;
constexpr int kRowLeft = 40;
constexpr int kEntryGap = 36;
struct RowEntry {
  int entry;
  SystemTextId label;
};
const RowEntry kRowEntries[] = {
    {EntryMorning, TextTitleMorning}, {EntryContinue, TextTitleContinue},
    {EntryEndings, TextTitleEndings}, {EntrySettings, TextTitleSettings},
    {EntryQuit, TextTitleQuit},
};

// The x of each row entry's left edge, as the font measures them.
constexpr int kRowFontSize = 20;

// A row entry's width in the row's font (the font size in force is kept).
int LabelWidth(int index) {
  const int fontBefore = GetFontSize();
  SetFontSize(kRowFontSize);
  const int width = GetTextWidth(SystemText(kRowEntries[index].label));
  SetFontSize(fontBefore);
  return width;
}

int RowEntryX(int index) {
  int x = kRowLeft + 16;
  for (int i = 0; i < index; ++i) x += LabelWidth(i) + kEntryGap;
  return x;
}

}  // namespace

int TitleEntryAt(int x, int y) {
  if (y < kRowTop || y >= kRowBottom) return -1;
  for (int i = 0; i < static_cast<int>(sizeof kRowEntries / sizeof kRowEntries[0]); ++i) {
    const int left = RowEntryX(i) - kEntryGap / 2;
    const int right = RowEntryX(i) + LabelWidth(i) + kEntryGap / 2;
    if (x >= left && x < right) return kRowEntries[i].entry;
  }
  return -1;
}

bool InsideTitleButton(int button, int x, int y) {
  if (button < 0 || button > 1) return false;
  const TitleButton& b = title.titleButtons[button];
  return x > b.x && x < b.x + kButtonWidth && y > b.y && y < b.y + kButtonHeight;
}

void OpenTitle() {
  SaveReadLines();  // a game left: what was read is kept
  title.titleBackground = LoadImage("resource/img/system/titlebg.png");
  title.titleDimmer = LoadImage("resource/img/system/graydown.png");
  for (int b = 0; b < 2; ++b) title.titleButtons[b].image = LoadImage(kButtonPaths[b]);
  for (int b = 0; b < 2; ++b) {
    title.titleButtons[b].x = kButtonX[b];
    title.titleButtons[b].y = kButtonY[b];
  }
  title.titleMusic = LoadSound("resource/bgm/system.mp3");
  ApplyMusicPreference(title.titleMusic);
  PlaySound(title.titleMusic, PlayLoop, 1);
  title.titleSelection = 0;
  title.continueSave = kContinueUnread;  // read by the title's first frame
  GetMousePosition(&title.mouseX, &title.mouseY);
}

void ReloadTitlePictures() {
  if (title.titleBackground == 0) return;  // the title is not open
  int* images[] = {&title.titleBackground, &title.titleDimmer, &title.titleButtons[0].image,
                   &title.titleButtons[1].image};
  const char* paths[] = {"resource/img/system/titlebg.png", "resource/img/system/graydown.png",
                         kButtonPaths[0], kButtonPaths[1]};
  for (int i = 0; i < 4; ++i) {
    if (*images[i] > 0) DeleteHandle(*images[i]);
    *images[i] = LoadImage(paths[i]);
  }
}

void CloseTitle() {
  DeleteHandle(title.titleBackground);
  title.titleBackground = 0;
  DeleteHandle(title.titleDimmer);
  title.titleDimmer = 0;
  for (int b = 0; b < 2; ++b) {
    DeleteHandle(title.titleButtons[b].image);
    title.titleButtons[b].image = 0;
  }
  StopSound(title.titleMusic);
  DeleteHandle(title.titleMusic);
  title.titleMusic = 0;
}

void VoiceTitleEntry() {
  const int e = title.titleSelection;
  if (e == EntryStart || e == EntryLoad) {
    const std::string said =
        GameText(SpeechString(e == EntryStart ? SpeechTitleStart : SpeechTitleLoad));
    SayFocus(FocusTitle, e, said.c_str());
    return;
  }
  for (const RowEntry& r : kRowEntries)
    if (r.entry == e) SayFocus(FocusTitle, e, SystemText(r.label));
}

void DrawTitle() {
  DrawImage(0, 0, title.titleBackground, 1);
  for (int b = 0; b < 2; ++b) {
    const TitleButton& button = title.titleButtons[b];
    DrawImage(button.x, button.y, button.image, 1);
    if (b != title.titleSelection) DrawImage(button.x, button.y, title.titleDimmer, 1);
  }
  // Closed by the entry just chosen, or no title picture at all (a folder
  // without its resources stays black).
  if (title.titleBackground <= 0) return;
  const int count = static_cast<int>(sizeof kRowEntries / sizeof kRowEntries[0]);
  const int right = RowEntryX(count - 1) + LabelWidth(count - 1) + 16;
  const int fontBefore = GetFontSize();
  SetFontSize(kRowFontSize);
  // At high contrast the band is opaque: over the bright ice the entries'
  // text would read at under 7:1.
  if (!prefs.highContrast) SetBlend(1, 170);
  FillBox(kRowLeft, kRowTop, right, kRowBottom, MakeColor(10, 14, 32));
  SetBlend(0, 0);
  for (int i = 0; i < count; ++i) {
    const RowEntry& e = kRowEntries[i];
    const bool chosen = e.entry == title.titleSelection;
    const bool enabled = e.entry != EntryContinue || title.continueSave >= kContinueQuick ||
                         title.continueSave == kContinueAuto;
    const int x = RowEntryX(i);
    if (chosen) {
      const int w = LabelWidth(i);
      FillBox(x - 6, kRowBottom - 5, x + w + 6, kRowBottom - 3, MakeColor(255, 220, 140));
    }
    DrawText(x, kRowTop + 8, SystemText(e.label),
             !enabled ? MakeColor(110, 120, 150)
             : chosen ? MakeColor(255, 220, 140)
                      : MakeColor(225, 232, 245));
  }
  SetFontSize(fontBefore);
}
