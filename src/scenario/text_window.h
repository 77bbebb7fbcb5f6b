// The text window: the page of rows, the typewriter, name references, the end
// cursor, the speaker name box, window records, story gauges and the typed
// system messages.
#pragma once

#include "core/story_state.h"

constexpr int kPageRows = 16;
// A row's bytes with its terminator. A Shift-JIS story's rows hold at most 99
// bytes, as they always did; a UTF-8 story's rows are wrapped to the window
// and hold up to 159 (a full row of Korean or Japanese takes about 105).
constexpr int kRowBytes = 160;
constexpr int kShiftJisRowBytes = 100;
constexpr int kMaxWrapBreaks = 48;

struct WindowRecord {
  int visible = 0;
  int x = 0;
  int y = 0;
  int image = 0;
};

struct TextPage {
  char rows[kPageRows][kRowBytes] = {};
  int currentRow = 0;  // -1: no current row
  int rowColumn = 0;
  int rowSource[kPageRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int newlinePending = 0;
  int pageSize = 3;
  int originX = 80;
  int originY = 468;
  int nameRefSlot = 0;   // nonzero while a name reference is in progress
  int nameRefIndex = 0;  // next name byte to copy (0..8)
  int endCursorImage = 0;
  int endCursorVisible = 0;
  int blinkCounter = 0;
  char speakerName[20] = {};
  int nameBoxShown = 0;
  int namePlateImage = 0;  // drawn under the speaker's name, only while one is named
  int nameFieldImage = 0;  // the box and prompt under a name entry
  WindowRecord windows[3];
  char notice[160] = {};  // a one-line note at the top of the story
  int noticeFrames = 0;   // frames it still shows
  // Wrapping (UTF-8 stories): the line whose text is being typed, the
  // characters of it typed so far (names counted as shown), where its rows
  // begin, and the next of those to reach.
  int wrapLine = -1;
  int typedChars = 0;
  int wrapBreaks[kMaxWrapBreaks] = {};
  int wrapBreakCount = 0;
  int nextBreak = 0;
  // The text reached the end of the page's last row: the page waits for a
  // click, then the text goes on at the top of an empty page.
  int pageBreakPending = 0;
  // The first character of its line each row shows (0 unless wrapped).
  int rowFrom[kPageRows] = {};
  // A span of markup being typed: its markup is in the current row whole,
  // the last spanHidden characters of its words not shown yet; the script
  // cursor stays inside it until they are, then moves to spanEnd.
  int spanHidden = 0;
  int spanEnd = 0;
};
extern TextPage page;

struct SystemMessageState {
  char messageBuffer[100] = {};
  int tick = 0;
};
extern SystemMessageState systemMessage;
// The system messages by number, in the game's text encoding ("" past the last).
constexpr int kSystemMessageCount = 10;
const char* SystemMessage(int index);

// High contrast: the boxes' fill and outline and the speaker's name; body
// text stays white (21:1 on black, 19:1 on the fill).
constexpr unsigned kContrastFill = 0x0A0A10;  // (10, 10, 16)
constexpr unsigned kContrastEdge = 0xFFFFFF;
constexpr unsigned kContrastName = 0xFFE650;  // (255, 230, 80)
// An opaque dark box with a bright 3-pixel outline.
void DrawContrastBox(int x1, int y1, int x2, int y2);

void SetupTextWindow();
void DrawTextLayer();
void DrawWindowRecords();
// True while a speaker's name is shown: the name box is on and not empty.
bool SpeakerNamed();
void TypeStep();
void FastFill();
void NewRow();
void ClearPage();
// Clears the page and puts typing back at its first row and column, with no
// new row pending.
void EmptyPage();
void AdvanceEndCursorBlink();
void SetSpeakerName(const char* field);
void TypeSystemMessage(int& position, int& messageIndex, int& active);
void ClearMessageBuffer();
// Shows a one-line note (Shift-JIS) at the top of the story for `frames` frames.
void ShowNotice(const char* text, int frames);
// Rebuilds row from its source line (page.rowSource) as the typewriter showed
// it: the text up to the line's end or an inline command, name references
// replaced by the names. The one rule a loaded page is rebuilt by.
void RebuildRowFromSource(int row);
