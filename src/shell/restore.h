// Loading a saved game: one entry point for the save/load screen, the title
// and any other caller.
#pragma once

// Reads slot's record and restores the game it holds in place of the running
// one, then closes the menu, the title and the save/load screen; nothing
// changes when the slot cannot be read, or when the record's script is
// missing (refused, with a message on standard error; the save/load screen
// then says the data cannot be loaded). A script that changed since the save
// still loads, at the saved line held to the script's last, with a note.
enum LoadOutcome { SlotLoaded = 0, SlotEmpty = 1, SlotRefused = 2 };
LoadOutcome LoadSlot(int slot);
// The same for a record file outside the slots (the quick save's, the
// autosave's), read with its variables' side file.
LoadOutcome LoadSaveFile(const char* recordPath);
// The same for the record already in saveData.record.
LoadOutcome RestoreSaveRecord();
