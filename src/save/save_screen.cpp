/*
 * Defines the one shared save/load screen state and the screen's entry points.
 */
#include "save/save_screen.h"

SaveScreenState saveScreen;

void OpenSaveLoadScreen() {}
void RunSaveLoadScreen() {}
void CloseSaveLoadScreen() {}
void SaveSlot(int) {}
void LoadSlot(int) {}
void WriteThumbnail(int) {}
