// Quick save (F5) and quick load (F9): one slot apart from the sixteen, in
// the same record layout, written the same atomic way, with a short note on
// screen after each.
#pragma once

#include "save/save_files.h"  // kQuickSavePath

constexpr int kQuickNoteFrames = 120;

enum QuickNote {
  QuickNoteNone = 0,
  QuickNoteSaved,
  QuickNoteLoaded,
  QuickNoteNoSave,
  QuickNoteFailed,
  QuickNoteRefused,  // the quick save's script is missing
  QuickNoteShot,     // a screenshot was written (F12)
  QuickNoteShotFailed
};

struct QuickSave {
  int note = QuickNoteNone;
  int noteFrames = 0;  // frames the note still shows
};
extern QuickSave quickSave;

// One frame: F5 saves where the system menu could open; F9 loads there
// (asking first over unsaved progress) and on the title; the note of the
// last one is drawn while it lasts.
void RunQuickSave();
// Shows a QuickNote for its two seconds.
void ShowQuickNote(int note);
// A short note at the top of the picture (Shift-JIS), on a dark band.
void DrawNote(const char* text);
// Quick-saves, or loads the quick save, and shows the note that says how it went.
void QuickSaveWithNote();
void LoadQuickSaveWithNote();
// Both return what the note says.
int QuickSaveNow();
int QuickLoadNow();
// Loads the quick save's or the autosave's record file: what the note says.
int LoadSaveFileWithVoiceStopped(const char* recordPath);
