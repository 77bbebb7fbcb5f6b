// The choice window opened by S: reads the option lines that follow the S line, lays them
// out above the text window, lets the player pick by keys or mouse, and turns the answer
// into a label jump.
#include "scenario/choice.h"

#include <cstring>

#include "core/input.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"

ChoiceWindow choice;

namespace {

constexpr int kMaxOptions = 5;
constexpr int kMaxRowsPerOption = 2;
constexpr int kTextWindowY = 420;
constexpr int kFrameHeight = 40;
constexpr int kRowHeight = 21;  // at the normal text size; larger sizes scale both
constexpr int kOptionGap = 33;

// The options' font size: the story's text size, smaller where the widest
// option would not fit the screen.
int FontSize() {
  int size = StoryFontSize();
  while (size > 18 && 10 * choice.widest * size / 18 + 64 > 780) size -= 2;
  return size;
}

int RowHeight() {
  return kRowHeight * choice.fontSize / 18;
}

int OptionGap() {
  return kOptionGap * choice.fontSize / 18;
}

// Copies at most 99 bytes of src into the next free text row; returns that row's length.
int StoreTextRow(const char* src) {
  if (choice.totalRows >= 10) return 0;
  char* dst = choice.texts[choice.totalRows];
  int n = 0;
  while (n < kLineBytes - 1 && src[n] != 0) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
  ++choice.totalRows;
  if (n > choice.widest) choice.widest = n;
  return n;
}

// The script line `offset` lines after the current one, or an empty line past the store.
const char* LineAfterCurrent(int offset) {
  static const char kEmpty[1] = {0};
  long index = static_cast<long>(interp.line) + offset;
  if (index < 0 || index >= kScriptLines) return kEmpty;
  return script.lines[index];
}

// Reads option lines following the S line into rows and text rows. An '@' line carries
// its row count in byte 1 (a count above two reads two rows; a missing or zero count
// reads one, since its text row is taken anyway); any other line is an option with no
// rows and no text. Answers the script left out (hidden) are read past and not shown;
// the options shown keep their own answers.
void ReadOptions(int written, unsigned hidden) {
  int used = 0;
  int shown = 0;
  for (int i = 0; i < written; ++i) {
    ++used;
    const char* line = LineAfterCurrent(used);
    const bool show = (hidden & (1u << i)) == 0;
    int rows = 0;
    if (line[0] == '@') {
      unsigned char digit = static_cast<unsigned char>(line[1]);
      rows = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
      if (rows < 1) rows = 1;
      if (rows > kMaxRowsPerOption) rows = kMaxRowsPerOption;
    }
    if (show) {
      choice.answers[shown] = i;
      choice.firstTextRow[shown] = choice.totalRows;
      choice.rows[shown] = rows;
      if (rows > 0) StoreTextRow(line[1] != 0 ? line + 2 : line + 1);
      if (rows > 1) StoreTextRow(LineAfterCurrent(used + 1));
      ++shown;
    }
    if (rows > 1) ++used;
  }
  choice.count = shown;
}

void LayOut() {
  choice.fontSize = FontSize();
  choice.w = 10 * choice.widest * choice.fontSize / 18 + 64;
  choice.x = (800 - choice.w) / 2;
  choice.y = (kTextWindowY - choice.fontSize * choice.totalRows - 80) / 2;
  // Only option 0's second row pushes the options below it down.
  int extra = RowHeight() * (choice.rows[0] > 1 ? choice.rows[0] - 1 : 0);
  choice.tops[0] = choice.y + 34;
  for (int i = 1; i < choice.count; ++i) {
    choice.tops[i] = choice.tops[i - 1] + OptionGap() + (i == 1 ? extra : 0);
  }
}

void Decide(bool byEnter) {
  ApplyEffectPreference(media.selectSound);
  PlaySound(media.selectSound, PlayOnce, 1);
  if (byEnter) {
    input.keyHold[KeyEnter] = 2;
  } else {
    input.mouseLeftHold += 1;
  }
  choice.mouseSeen = 0;
  shell.unsavedProgress = 1;
  unsigned char digit = static_cast<unsigned char>('0' + choice.answers[choice.selection]);
  // The choice steps over the label line itself; the answer's text starts at column 0.
  if (JumpToLabel(digit, JumpChoice) && interp.line + 1 < kScriptLines) interp.line += 1;
  page.rowColumn = 0;
  interp.column = 0;
  CloseChoice();
}

}  // namespace

void OpenChoice(int count) {
  if (count < 1) count = 1;
  if (count > kMaxOptions) count = kMaxOptions;
  CloseChoice();
  // The lines before the choice may leave answers out; a choice that would
  // leave none offers them all rather than wait for nothing.
  unsigned hidden = interp.hiddenAnswers & ((1u << count) - 1);
  interp.hiddenAnswers = 0;
  if (hidden == (1u << count) - 1) hidden = 0;
  choice.selection = 0;
  choice.cursorImage = LoadImage("resource/img/system/cursor.png");
  ReadOptions(count, hidden);
  choice.frameImage0 = LoadImage("resource/img/system/selectwindow0.png");
  choice.frameImage1 = LoadImage("resource/img/system/selectwindow1.png");
  LayOut();
  choice.cursorY = choice.tops[0];
  choice.open = 1;
  ApplyEffectPreference(media.alertSound);
  PlaySound(media.alertSound, PlayOnce, 1);
  WaitFlagRef(WaitFlagChoice) = 1;
  page.newlinePending = 1;
  choice.commandLine = interp.line;
}

int ChoiceOptionAt(int mouseX, int mouseY) {
  if (!choice.open || mouseX < choice.x || mouseX > choice.x + choice.w) return -1;
  const int n = choice.count;
  if (n == 1) {
    const int top = choice.tops[0];
    return (mouseY >= top && mouseY <= top + RowHeight() * choice.rows[0] + 12) ? 0 : -1;
  }
  for (int i = 0; i < n - 1; ++i) {
    const int top = choice.tops[i];
    if (mouseY >= top && mouseY <= top + RowHeight() * choice.rows[i] + 12) return i;
  }
  // The last option's band is measured from the option above it.
  const int above = n - 2;
  const int bandTop = choice.tops[above] + RowHeight() * choice.rows[above] + 12;
  const int bandBottom =
      choice.tops[above] + RowHeight() * (choice.rows[above] + choice.rows[n - 1]) + 24;
  return (mouseY > bandTop && mouseY <= bandBottom) ? n - 1 : -1;
}

void ChoiceInputAt(int mouseX, int mouseY) {
  if (!choice.open || choice.count < 1) return;
  const int n = choice.count;
  if (!WaitFlagRef(WaitFlagMenu)) {
    if (KeyPressed(KeyUp)) {
      choice.selection = choice.selection == 0 ? n - 1 : choice.selection - 1;
    } else if (KeyPressed(KeyDown)) {
      choice.selection = choice.selection >= n - 1 ? 0 : choice.selection + 1;
    } else if (KeyPressed(KeyEnter)) {
      Decide(true);
      return;
    }
  }
  choice.cursorY = choice.tops[choice.selection];

  const int under = ChoiceOptionAt(mouseX, mouseY);
  if (under < 0) return;
  // A mouse that has not moved since it last chose leaves the keys' choice alone.
  const bool moved = mouseX != choice.lastMouseX || mouseY != choice.lastMouseY;
  if (!choice.mouseSeen || moved) {
    choice.mouseSeen = 1;
    choice.selection = under;
    choice.lastMouseX = mouseX;
    choice.lastMouseY = mouseY;
    choice.cursorY = choice.tops[under];
  }
  if (input.mouseLeftHold == 1) Decide(false);
}

void ChoiceInput() {
  // The system menu, a prompt or the backlog over the choice takes the input.
  if (!choice.open || WaitFlagRef(WaitFlagMenu) != 0 || backlog.open != 0) return;
  int mouseX = 0, mouseY = 0;
  GetMousePosition(&mouseX, &mouseY);
  ChoiceInputAt(mouseX, mouseY);
}

void DrawChoice() {
  if (!choice.open) return;
  if (choice.fontSize != FontSize()) {  // the text size changed while it waited
    LayOut();
    choice.cursorY = choice.tops[choice.selection];
  }
  const int x = choice.x, y = choice.y, w = choice.w;
  const int bottom = y + RowHeight() * choice.totalRows + 12 * choice.count + 28;
  if (prefs.highContrast) {
    DrawContrastBox(x, y + 8, x + w, bottom + kFrameHeight - 8);
  } else {
    DrawImageQuad(x, y, x + w, y, x + w, y + kFrameHeight, x, y + kFrameHeight, choice.frameImage0,
                  1);
    DrawImageQuad(x, y + kFrameHeight, x + w, y + kFrameHeight, x + w, bottom, x, bottom,
                  choice.frameImage1, 1);
    DrawImageQuad(x, bottom, x + w, bottom, x + w, bottom + kFrameHeight, x, bottom + kFrameHeight,
                  choice.frameImage0, 1);
  }

  SetFontSize(choice.fontSize);
  const unsigned white = MakeColor(255, 255, 255);
  int secondRowsBefore = 0;
  for (int i = 0; i < choice.count; ++i) {
    // At high contrast the option under the cursor is also told by its colour.
    const unsigned colour = prefs.highContrast && i == choice.selection ? kContrastName : white;
    for (int r = 0; r < choice.rows[i]; ++r) {
      const int row = choice.firstTextRow[i] + r;
      if (row < 0 || row >= 10) break;
      DrawText(x + 40, y + 40 + OptionGap() * i + RowHeight() * (secondRowsBefore + r),
               choice.texts[row], colour);
    }
    if (choice.rows[i] > 1) secondRowsBefore += choice.rows[i] - 1;
  }
  DrawImage(x + 4, choice.cursorY, choice.cursorImage, 1);
}

void CloseChoice() {
  const int images[3] = {choice.cursorImage, choice.frameImage0, choice.frameImage1};
  for (int image : images) {
    if (image > 0) DeleteHandle(image);
  }
  choice = ChoiceWindow{};
  WaitFlagRef(WaitFlagChoice) = 0;
}
