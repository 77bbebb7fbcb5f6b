// The save/load screen with its confirmation dialogs, and the restore steps.
#pragma once

struct SaveScreenState {
  int slotSelection = 0;
  int saveBanner = 0;
  int loadBanner = 0;
  int dialogState = 0;
  int dialogMessage = 0;
  int dialogTyping = 0;
  int dialogCharPos = 0;
  int dialogAnswer = 0;
  int yesNoOffset = 0;
};
extern SaveScreenState saveScreen;

void OpenSaveLoadScreen();
void RunSaveLoadScreen();
void CloseSaveLoadScreen();
void SaveSlot(int slot);
void LoadSlot(int slot);
void WriteThumbnail(int slot);
