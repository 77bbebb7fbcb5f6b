// The script interpreter: StepScript is the text layer's per-frame step. It
// runs at most one command line or one typewriter step a frame, and nothing
// while any wait flag holds the script.
//
// The script cursor stays within the store: a line index of kScriptLines
// means the story has run (or searched) past the last line and stands still
// there; nothing past line 999 is ever read.
#include "scenario/interpreter.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/commands.h"
#include "scenario/name_entry.h"
#include "scenario/read_lines.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"

namespace {

constexpr int kSkipX = 700;
constexpr int kSkipY = 30;
constexpr int kSkipStopFrames = 120;
constexpr int kSkipNoteX = 300;
constexpr int kSkipNoteY = 36;
bool ClickPressed() {
  return KeyPressed(KeyEnter) || input.mouseLeftHold == 1;
}

// Left Ctrl: a fresh press starts skip mode, a release ends it; while the key
// stays held both values stay as they are.
void UpdateSkipMode() {
  const int ctrl = input.keyHold[KeyLeftCtrl];
  if (ctrl == 1) {
    interp.skipMode = 1;
    interp.framesPerChar = 1;
  } else if (ctrl == 0) {
    interp.skipMode = 0;
    interp.framesPerChar = NormalFramesPerChar();
  }
}

// Skipping read text only: the skip ends where a line never shown before
// begins (or at once, when Ctrl is pressed on such a line), and stays off
// while Ctrl is held.
void StopSkipAtUnreadLine() {
  if (interp.skipMode == 0 || prefs.skipMode != SkipReadText) return;
  if (page.nameRefSlot != 0) return;
  const bool lineStart = interp.column == 0;
  if (lineStart ? LineRead(interp.line) : !readLines.lineWasUnread) return;
  interp.skipMode = 0;
  interp.framesPerChar = NormalFramesPerChar();
  interp.skipStopFrames = kSkipStopFrames;
}

// The text lines from the cursor to the next command (those a whole block
// shows at once) may all be skipped: skipping read text only, each was read.
bool BlockMaySkip() {
  if (prefs.skipMode != SkipReadText) return true;
  for (int l = interp.line, n = 0; l < ScriptEnd() && n <= kPageRows; ++l, ++n) {
    if (ScriptByte(l, 0) == '#') return true;
    if (!LineRead(l)) return false;
  }
  return true;
}

// While skipping, "SKIP ≫" under the auto indicator; when skipping stopped
// at a line never read, a short note says so on a dark band.
void DrawSkipIndicator() {
  if (interp.skipMode == 0 && interp.skipStopFrames <= 0) return;
  const int fontBefore = GetFontSize();  // the text layer keeps its own size
  if (interp.skipMode != 0) {
    SetFontSize(18);
    DrawText(kSkipX, kSkipY, SystemText(TextSkipMark), MakeColor(255, 220, 140));
  }
  if (interp.skipStopFrames > 0) {
    interp.skipStopFrames -= 1;
    SetFontSize(16);
    const int width = GetTextWidth(SystemText(TextSkipStopped));
    SetBlend(1, 176);
    FillBox(kSkipNoteX - 10, kSkipNoteY - 4, kSkipNoteX + width + 10, kSkipNoteY + 22,
            MakeColor(0, 0, 0));
    SetBlend(0, 0);
    DrawText(kSkipNoteX, kSkipNoteY, SystemText(TextSkipStopped), MakeColor(255, 220, 140),
             MakeColor(1, 1, 1));
  }
  SetFontSize(fontBefore);
}

// The click wait: the end cursor blinks; a click, Enter or skip mode ends the
// wait, passes the page to the backlog and silences the voice.
void RunClickWait() {
  if (interp.waitFlags[WaitFlagPage] == 0) {
    page.endCursorVisible = 0;
    return;
  }
  AdvanceEndCursorBlink();
  if (interp.catchUpLine >= 0) {
    // A page shown again: the waits it had passed pass again, unrecorded (the
    // backlog holds them); the one it had reached waits.
    if (interp.line < interp.catchUpLine) {
      interp.waitFlags[WaitFlagPage] = 0;
      interp.finishPage = 0;
      page.endCursorVisible = 0;
      page.blinkCounter = 0;
      return;
    }
    interp.catchUpLine = -1;
  }
  if (interp.skipMode != 0 || interp.finishPage != 0) {
    interp.waitFlags[WaitFlagPage] = 0;
    interp.finishPage = 0;
    page.endCursorVisible = 0;
    page.blinkCounter = 0;
    RecordShownPage();
    StopVoice();
    shell.unsavedProgress = 1;
  }
}

void SetWindowHidden(bool hidden) {
  interp.waitFlags[WaitFlagHidden] = hidden ? 1 : 0;
  page.windows[0].visible = hidden ? 0 : 1;
}

// Space hides and shows the text window at a click wait; while it is hidden a
// click only shows it again (StepScript keeps it from ending the wait).
void RunWindowHiding(bool click) {
  const bool space = KeyPressed(KeySpace);
  const bool hidden = interp.waitFlags[WaitFlagHidden] != 0;
  if (space && !hidden) {
    SetWindowHidden(true);
    if (click) SetWindowHidden(false);
  } else if (space && hidden) {
    SetWindowHidden(false);
  } else if (hidden && click) {
    SetWindowHidden(false);
  }
}

// Moves the cursor to the next line, stopping at the end of the store.
void StepLine() {
  if (interp.line < kScriptLines) interp.line += 1;
}

// The cursor stands on a '#': run the command, then go on with the next line
// unless the command placed the cursor itself.
void StepCommandLine() {
  RunCommand(interp.line);
  if (interp.waitFlags[WaitFlagHold] != 0)
    interp.waitFlags[WaitFlagHold] = 0;
  else
    StepLine();
  page.rowColumn = 0;
  interp.column = 0;
}

// The cursor stands on the end of a text line or an empty line: the next
// line's text starts on a new row, unless that line is a command.
void StepEndOfLine() {
  StepLine();
  if (interp.line < ScriptEnd() && ScriptByte(interp.line, 0) != '#') NewRow();
  page.rowColumn = 0;
  interp.column = 0;
  interp.tick = 0;
}

bool NameReferenceInProgress() {
  return page.nameRefSlot != 0;
}

bool IsLabelLine(int lineIndex, unsigned char label) {
  const char* text = script.lines[lineIndex];
  if (text[0] != '#' || (text[1] != 's' && text[1] != 'j')) return false;
  // Byte 3 is looked at only when it lies within the line's text (or is its
  // terminator), never in bytes left over from an earlier line.
  if (text[2] == 0) return false;
  return static_cast<unsigned char>(text[3]) == label;
}

void ClearFields() {
  memset(interp.fields, 0, sizeof interp.fields);
}

}  // namespace

void StepScript() {
  if (interp.waitFlags[WaitFlagMenu] != 0) {
    // Held by a screen over the story: the page stays in sight under the
    // prompts and screens that do not cover it (the system menu does).
    if (menu.menuShown == 0) DrawTextLayer();
    return;
  }
  DrawTextLayer();
  ToggleAutoAdvance();
  DrawSkipIndicator();
  if (RunBacklog()) return;
  if (interp.waitFlags[WaitFlagNameEntry] != 0) {
    NameEntryStep();
    return;
  }
  if (interp.timedWait > 0) {
    interp.timedWait -= 1;
    return;
  }
  const bool click = ClickPressed();
  // While the window is hidden a click brings it back and does nothing else.
  if (click && interp.waitFlags[WaitFlagHidden] == 0) interp.finishPage = 1;
  AutoAdvanceClickWait();
  UpdateSkipMode();
  const bool pageWait = interp.waitFlags[WaitFlagPage] != 0;
  RunClickWait();
  if (pageWait || interp.waitFlags[WaitFlagHidden] != 0) RunWindowHiding(click);
  if (AnyWaitFlag()) return;

  if (interp.tick < INT_MAX) interp.tick += 1;
  if (interp.tick < interp.framesPerChar) return;
  if (NameReferenceInProgress()) {
    TypeStep();
    return;
  }
  if (interp.line < 0) interp.line = 0;
  if (interp.line >= ScriptEnd()) {
    // Past the script's last line (or no script at all) nothing more can
    // happen, and the menu opens only at a click wait: rather than stand
    // still out of the player's reach, the story leaves for the title.
    if (script.loadFailed)
      fprintf(stderr, "hollowmere: script \"%s\" could not be loaded; back to the title\n",
              script.currentScriptName);
    else
      fprintf(stderr, "hollowmere: script \"%s\" ran past its last line (%d); back to the title\n",
              script.currentScriptName, ScriptEnd());
    LeaveStoryForTitle();
    return;
  }
  const unsigned char b = ScriptByte(interp.line, interp.column);
  if (b == '#') {
    StepCommandLine();
  } else if (b == 0) {
    StepEndOfLine();
  } else {
    StopSkipAtUnreadLine();
    if (interp.tick < interp.framesPerChar) return;
    if (interp.column == 0) readLines.lineWasUnread = LineRead(interp.line) ? 0 : 1;
    // The instant text speed shows a whole block at once, as a click does;
    // so does the fast skip, over text it may skip.
    if (prefs.textSpeed == TextSpeedInstant && interp.skipMode == 0) interp.finishPage = 1;
    if (interp.catchUpLine >= 0) interp.finishPage = 1;  // a page shown again shows at once
    if (interp.skipMode != 0 && prefs.skipSpeed == SkipSpeedFast && BlockMaySkip())
      interp.finishPage = 1;
    TypeStep();
    interp.tick = 0;
  }
}

void ResetInterpreter() {
  EmptyPage();
  page.nameRefSlot = 0;
  page.nameRefIndex = 0;
  interp.column = 0;
  interp.line = 0;
  interp.tick = 0;
  interp.framesPerChar = NormalFramesPerChar();
  interp.callDepth = 0;
  interp.hiddenAnswers = 0;
  interp.catchUpLine = -1;
}

void RunCommand(int lineIndex) {
  if (!ReadCommandFields(lineIndex)) return;
  ExecuteCommand(static_cast<unsigned char>(interp.fields[0][0]));
}

bool ReadCommandFields(int lineIndex) {
  ClearFields();
  if (lineIndex < 0 || lineIndex >= kScriptLines) return false;
  // Fields are separated by single commas; a '/' or the end of the line ends
  // the command. Bytes past a field's 19 and fields past the fifth are dropped.
  int field = 0;
  int length = 0;
  int pos = interp.column + 1;
  while (pos < kLineBytes) {
    const unsigned char c = ScriptByte(lineIndex, pos);
    if (c == 0 || c == '/') break;
    if (field < kFieldCount && length < kFieldBytes - 1)
      interp.fields[field][length] = static_cast<char>(c);
    ++length;
    if (ScriptByte(lineIndex, pos + 1) == ',') {
      pos += 2;
      ++field;
      length = 0;
    } else {
      pos += 1;
    }
  }
  return true;
}

bool JumpToLabel(unsigned char label, JumpMode mode) {
  if (mode == JumpAlways || mode == JumpChoice || mode == JumpSetRegister) {
    interp.labelRegister = label;
  } else if (interp.labelRegister == label) {
    // A conditional jump whose label is in the register falls through once.
    interp.labelRegister = 0;
    return false;
  }
  const int start = interp.line < -1 ? 0 : interp.line + 1;
  for (int i = start; i < ScriptEnd(); ++i) {
    if (IsLabelLine(i, label)) {
      interp.line = i;
      return true;
    }
  }
  // No label line before the end of the script: the story ends there.
  interp.line = kScriptLines;
  return false;
}

int FindLabelLine(unsigned char label, LabelSearch how) {
  const int end = ScriptEnd();
  const int here = interp.line < 0 ? -1 : (interp.line > end ? end : interp.line);
  if (how == SearchBackward) {
    for (int i = here - 1; i >= 0; --i)
      if (IsLabelLine(i, label)) return i;
    return -1;
  }
  for (int i = here + 1; i < end; ++i)
    if (IsLabelLine(i, label)) return i;
  if (how == SearchAround) {
    for (int i = 0; i <= here && i < end; ++i)
      if (IsLabelLine(i, label)) return i;
  }
  return -1;
}

int FieldNumber(const char* field) {
  if (field == nullptr) return 0;
  int i = 0;
  while (i < kFieldBytes && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < kFieldBytes && (field[i] == '-' || field[i] == '+')) {
    negative = field[i] == '-';
    ++i;
  }
  long long value = 0;
  while (i < kFieldBytes && field[i] >= '0' && field[i] <= '9') {
    if (value < INT_MAX) value = value * 10 + (field[i] - '0');
    ++i;
  }
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(negative ? -value : value);
}
