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
  // The on-screen board (name_board.h), open while the entry runs frame by frame.
  int boardOpen = 0;
  int boardFrames = 0;  // frames since it opened (the caret blinks by them)
  int layout = 0;       // NameBoardLayout
  int shifted = 0;      // katakana, or small letters
  int lit = 0;          // a key is lit: by the arrows, or under the pointer (2)
  int focusRow = 0;
  int focusColumn = 0;
  int pointerX = -1;  // where the pointer was: it lights a key when it moves
  int pointerY = -1;
  char typed[32] = {};  // the name as entered so far
};
extern NameEntryState nameEntry;

// The longest name the player enters, in bytes of the story's encoding.
constexpr int kEnteredNameBytes = 8;

// I command: plays the alert, then the first NameEntryStep.
void StartNameEntry(int slot);
void NameEntryStep();
// P command.
void SetNameFromScript(int flag, const char* text);
// kNameAccepted, else the SystemMessages index of the error: kNameHasBlankOrHalfWidth (0)
// or kNameEmpty (1) for a kana name, kNameNotLatin (8) for one in Latin letters.
constexpr int kNameAccepted = -1;
constexpr int kNameHasBlankOrHalfWidth = 0;
constexpr int kNameEmpty = 1;
constexpr int kNameNotLatin = 8;
// The rule of the name board's layout (NameBoardLayout): kana names are one to four
// full-width characters without a full-width space (Shift-JIS); Latin names are
// letters, digits and single spaces between them, at most eight.
int ValidateNameAs(const char* name10, int layout);
// By the story's rule: Latin for a story in UTF-8 whose language is not Japanese.
int ValidateName(const char* name10);
int StoryNameLayout();
// Checks the text now in the slot being filled: accepts it, or starts the error message.
void CheckEnteredName();
