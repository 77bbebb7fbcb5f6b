// Player names: ten slots, filled by name entry (I) or by the script (P).
#pragma once

struct NameSlots {
  char slots[10][10] = {};
};
extern NameSlots names;

struct NameEntryState {
  int slot = 0;
  int errorShown = 0;
  int messageTyping = 0;
  int messageIndex = 0;
  int messagePosition = 0;
};
extern NameEntryState nameEntry;

// I command: plays the alert, then the first NameEntryStep.
void StartNameEntry(int slot);
void NameEntryStep();
// P command.
void SetNameFromScript(int flag, const char* text);
// 0 accepted, else the SystemMessages index of the error (0 or 1).
int ValidateName(const char* name10);
