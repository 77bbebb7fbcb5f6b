// Quick save and load.
#include "shell/quick_save.h"

#include <cstdio>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "save/latest_save.h"
#include "save/save_files.h"
#include "scenario/backlog.h"
#include "scenario/interpreter.h"
#include "scenario/read_lines.h"
#include "scenario/sound_cache.h"
#include "shell/confirm_prompt.h"
#include "shell/preferences_screen.h"
#include "shell/restore.h"
#include "shell/save_screen.h"
#include "shell/system_access.h"

QuickSave quickSave;

namespace {

// The note's top-left corner and the alpha passed to SetBlend for its dark band.
constexpr int kNoteX = 300;
constexpr int kNoteY = 8;
constexpr int kNoteBandOpacity = 176;

// Any value without its own case, QuickNoteFailed included, gets the quick-save-failed text.
const char* NoteText(int note) {
  switch (note) {
    case QuickNoteSaved:
      return SystemText(TextNoteQuickSaved);
    case QuickNoteLoaded:
      return SystemText(TextNoteQuickLoaded);
    case QuickNoteNoSave:
      return SystemText(TextNoteNoQuickSave);
    case QuickNoteShot:
      return SystemText(TextNoteShotSaved);
    case QuickNoteShotFailed:
      return SystemText(TextNoteShotFailed);
    case QuickNoteRefused:
      return SystemText(TextNoteQuickLoadFailed);
    default:
      return SystemText(TextNoteQuickSaveFailed);
  }
}

// The title with no menu page, system menu or preferences screen over it; here F9 loads without
// asking, since no game is running.
bool OnPlainTitle() {
  return shell.currentScene == SceneTitle && WaitFlagRef(WaitFlagMenuPage) == 0 &&
         menu.menuShown == 0 && prefsScreen.open == 0;
}

// Each call restarts the countdown, even for the same note, and speaks the text at once unless the
// note is QuickNoteNone.
void ShowNote(int note) {
  quickSave.note = note;
  quickSave.noteFrames = kQuickNoteFrames;
  if (note != QuickNoteNone) SayAloudNow(NoteText(note));
}

}  // namespace

// The band reaches 10 pixels past each end of the text, and blending is switched off again so
// later drawing is opaque.
void DrawNote(const char* text) {
  SetFontSize(16);
  const int width = GetTextWidth(text);
  // A dark band under an outlined text: readable over the brightest scene.
  SetBlend(1, kNoteBandOpacity);
  FillBox(kNoteX - 10, kNoteY - 4, kNoteX + width + 10, kNoteY + 22, MakeColor(0, 0, 0));
  SetBlend(0, 0);
  DrawText(kNoteX, kNoteY, text, MakeColor(255, 220, 140), MakeColor(1, 1, 1));
}

// Progress is marked saved only once the record and its variables are written; a failure to write
// the date or picture files does not change the result.
int QuickSaveNow() {
  FillSaveRecord();
  unsigned char bytes[kSaveRecordBytes];
  EncodeSaveRecord(saveData.record, bytes);
  SaveReadLines();
  if (!WriteRecordWithVariables(kQuickSavePath, bytes)) return QuickNoteFailed;
  WriteFileSaveSideFiles(kQuickSavePath);  // the load screen's date and picture
  shell.unsavedProgress = 0;
  NoteLatestSave(kLatestQuick);
  return QuickNoteSaved;
}

int QuickLoadNow() {
  return LoadSaveFileWithVoiceStopped(kQuickSavePath);
}

// Existence is checked before the voice is stopped, so a missing file leaves it speaking; any
// outcome other than loaded or empty reads as refused.
int LoadSaveFileWithVoiceStopped(const char* recordPath) {
  FinishFileWork();  // an autosave still being written comes first
  if (!IsRegularFile(recordPath)) return QuickNoteNoSave;
  StopVoice();  // a load from the page itself: its voice may still speak
  switch (LoadSaveFile(recordPath)) {
    case SlotLoaded:
      return QuickNoteLoaded;
    case SlotEmpty:
      return QuickNoteNoSave;
    default:
      return QuickNoteRefused;
  }
}

void ShowQuickNote(int note) {
  ShowNote(note);
}

void QuickSaveWithNote() {
  ShowNote(QuickSaveNow());
}

void LoadQuickSaveWithNote() {
  ShowNote(QuickLoadNow());
}

// F5 is tested first, so F5 and F9 in one frame only save.
void RunQuickSave() {
  if (KeyPressed(KeyF5) && GameOpenToRequests()) {
    input.keyHold[KeyF5] += 1;
    QuickSaveWithNote();
  } else if (KeyPressed(KeyF9) && OnPlainTitle()) {
    input.keyHold[KeyF9] += 1;
    LoadQuickSaveWithNote();
  } else if (KeyPressed(KeyF9) && GameOpenToRequests()) {
    input.keyHold[KeyF9] += 1;
    // Over a game with unsaved progress the player is asked first.
    if (shell.unsavedProgress != 0)
      AskToConfirm(ConfirmQuickLoad);
    else
      LoadQuickSaveWithNote();
  }
  // The frame a note is set, it counts 120 down to 119 and is drawn, so it shows for 120 frames.
  if (quickSave.noteFrames <= 0) return;
  quickSave.noteFrames -= 1;
  DrawNote(NoteText(quickSave.note));
}
