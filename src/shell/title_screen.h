// The title screen's pictures, buttons and music: loaded by OpenTitle,
// released by CloseTitle. The title scene's frame is shell/title.
#pragma once

struct TitleButton {
  int image = 0;
  int x = 0;
  int y = 0;
};

// Loaded by OpenTitle, released by CloseTitle.
struct TitleScreen {
  int titleBackground = 0;      // "resource/img/system/titlebg.png" at (0, 0)
  int titleDimmer = 0;          // drawn over the button that is not selected
  TitleButton titleButtons[2];  // 0 start, 1 load
  int titleMusic = 0;
  int titleSelection = 0;        // a TitleEntry
  int continueSave = -3;         // what Continue loads (save/latest_save.h's values), or unread
  int mouseX = -1, mouseY = -1;  // the pointer when last seen: only a moved one picks
};

// continueSave before the title's first frame has read it, and the values
// it then holds besides a slot (as save/latest_save.h gives them).
constexpr int kContinueUnread = -3;
constexpr int kContinueNone = -2;
constexpr int kContinueQuick = -1;
constexpr int kContinueAuto = -4;

// The title's entries: the two picture buttons, then the row of words
// along the bottom. The arrow keys go through them in this order.
enum TitleEntry {
  EntryStart = 0,  // the prologue
  EntryLoad,       // the load screen
  EntryMorning,    // a new game from the morning after the prologue
  EntryContinue,   // the latest save
  EntrySettings,   // the preferences
  EntryEndings,    // the endings seen
  EntryQuit,
  TitleEntryCount
};
extern TitleScreen title;

void OpenTitle();
void CloseTitle();
// Loads the open title's pictures again (another language's drawings).
void ReloadTitlePictures();
// The picture with both buttons, the one not selected dimmed, and the row
// of entries with the selected one lit (Continue dimmed without a save).
void DrawTitle();
// Self-voicing: says the entry under the cursor when it changes.
void VoiceTitleEntry();
// The bottom row's entry under (x, y), or -1.
int TitleEntryAt(int x, int y);
// Whether (x, y) lies strictly inside button's 130 x 175 hit box.
bool InsideTitleButton(int button, int x, int y);
