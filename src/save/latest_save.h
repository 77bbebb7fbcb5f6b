// Which save was written last, for the title's Continue: a small text file
// "savedata/latest" beside the saves, one line "slot N" (N from 1) or
// "quick". Older games never write it; a missing or damaged file means the
// newest slot by its date, else the quick save.
#pragma once

constexpr const char* kLatestSavePath = "savedata/latest";
constexpr int kLatestQuick = -1;
constexpr int kLatestNone = -2;

// Notes that slot (0-based) or the quick save (kLatestQuick) was just written.
void NoteLatestSave(int slot);
// The save Continue loads: a slot (0-based), kLatestQuick, or kLatestNone.
// Reads the slot index (saveData.index) when the note is missing.
int LatestSave();
