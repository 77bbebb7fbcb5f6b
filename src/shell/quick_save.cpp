// Quick save and load.
#include "shell/quick_save.h"

#include <cstdio>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "platform/platform.h"
#include "save/save_files.h"
#include "scenario/backlog.h"
#include "scenario/interpreter.h"
#include "scenario/read_lines.h"
#include "scenario/sound_cache.h"
#include "shell/preferences_screen.h"
#include "shell/restore.h"

QuickSave quickSave;

namespace {

const char* NoteText(int note) {
  switch (note) {
    case QuickNoteSaved:  // クイックセーブしました
      return "\x83N\x83"
             "C\x83"
             "b\x83N\x83Z\x81[\x83u\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
    case QuickNoteLoaded:  // クイックロードしました
      return "\x83N\x83"
             "C\x83"
             "b\x83N\x83\x8d\x81[\x83h\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
    case QuickNoteNoSave:  // クイックセーブがありません
      return "\x83N\x83"
             "C\x83"
             "b\x83N\x83Z\x81[\x83u\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
    case QuickNoteRefused:  // クイックロードできませんでした
      return "\x83\x4e\x83\x43\x83\x62\x83\x4e\x83\x8d\x81\x5b\x83\x68\x82\xc5\x82\xab\x82\xdc"
             "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";
    default:  // クイックセーブできませんでした
      return "\x83N\x83"
             "C\x83"
             "b\x83N\x83Z\x81[\x83u\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
             "\x82\xc5\x82\xb5\x82\xbd";
  }
}

// Where the system menu could open: the story waits for a click and nothing
// is over it.
bool AtStoryClickWait() {
  return shell.currentScene == SceneStory && WaitFlagRef(WaitFlagPage) == 1 &&
         menu.menuActive == 0 && menu.menuShown == 0 && WaitFlagRef(WaitFlagMenu) == 0 &&
         WaitFlagRef(WaitFlagNameEntry) == 0 && backlog.open == 0 && interp.timedWait <= 0 &&
         prefsScreen.open == 0;
}

bool OnPlainTitle() {
  return shell.currentScene == SceneTitle && WaitFlagRef(WaitFlagMenuPage) == 0 &&
         menu.menuShown == 0 && prefsScreen.open == 0;
}

void ShowNote(int note) {
  quickSave.note = note;
  quickSave.noteFrames = kQuickNoteFrames;
}

}  // namespace

int QuickSaveNow() {
  FillSaveRecord();
  unsigned char bytes[kSaveRecordBytes];
  EncodeSaveRecord(saveData.record, bytes);
  SaveReadLines();
  if (!WriteRecordWithVariables(kQuickSavePath, bytes)) return QuickNoteFailed;
  return QuickNoteSaved;
}

int QuickLoadNow() {
  unsigned char bytes[kSaveRecordBytes];
  const long n = ReadFileBounded(kQuickSavePath, bytes, sizeof bytes);
  if (n <= 0) return QuickNoteNoSave;
  DecodeSaveRecord(bytes, static_cast<size_t>(n), saveData.record);
  ReadSavedVariables(kQuickSavePath, &saveData.variables);
  StopVoice();  // a load from the page itself: its voice may still speak
  return RestoreSaveRecord() == SlotLoaded ? QuickNoteLoaded : QuickNoteRefused;
}

void RunQuickSave() {
  if (KeyPressed(KeyF5) && AtStoryClickWait()) {
    input.keyHold[KeyF5] += 1;
    ShowNote(QuickSaveNow());
  } else if (KeyPressed(KeyF9) && (AtStoryClickWait() || OnPlainTitle())) {
    input.keyHold[KeyF9] += 1;
    ShowNote(QuickLoadNow());
  }
  if (quickSave.noteFrames <= 0) return;
  quickSave.noteFrames -= 1;
  SetFontSize(16);
  DrawText(300, 8, NoteText(quickSave.note), MakeColor(255, 220, 140), MakeColor(0, 0, 0));
}
