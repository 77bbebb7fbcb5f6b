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
// kNameAccepted, else the SystemMessages index of the error: kNameHasBlankOrHalfWidth (0)
// or kNameEmpty (1).
constexpr int kNameAccepted = -1;
constexpr int kNameHasBlankOrHalfWidth = 0;
constexpr int kNameEmpty = 1;
int ValidateName(const char* name10);
// Checks the text now in the slot being filled: accepts it, or starts the error message.
void CheckEnteredName();
