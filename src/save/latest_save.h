// Which save was written last, for the title's Continue: a small text file
// "savedata/latest" beside the saves, one line "slot N" (N from 1),
// "quick" or "auto". Older games never write it; a missing or damaged file means the
// newest slot by its date, else the quick save.
#pragma once

constexpr const char* kLatestSavePath = "savedata/latest";
constexpr int kLatestQuick = -1;
constexpr int kLatestNone = -2;
constexpr int kLatestAuto = -4;

// Notes that slot (0-based), the quick save (kLatestQuick) or the autosave
// (kLatestAuto) was just written.
void NoteLatestSave(int slot);
// The save Continue loads: a slot (0-based), kLatestQuick, kLatestAuto, or
// kLatestNone.
// Reads the slot index (saveData.index) when the note is missing.
int LatestSave();
