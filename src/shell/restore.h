// Loading a saved game: one entry point for the save/load screen, the title
// and any other caller.
#pragma once

// Reads slot's record and restores the game it holds in place of the running
// one, then closes the menu, the title and the save/load screen; nothing
// changes when the slot cannot be read.
void LoadSlot(int slot);
// The same for the record already in saveData.record (the quick save's).
void RestoreSaveRecord();
