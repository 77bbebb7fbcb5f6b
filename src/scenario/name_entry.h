// Player names: ten slots, filled by name entry (I) or by the script (P).
#pragma once

#include <cstddef>

constexpr int kNameSlots = 10;
constexpr int kNameSlotBytes = 10;   // a name of up to 9 bytes and its zero
constexpr int kWholeNameBytes = 64;  // a whole name of up to 63 bytes and its zero

struct NameSlots {
  // The names as the save record keeps them: cut between characters to what
  // the slot holds.
  char slots[kNameSlots][kNameSlotBytes] = {};
  // A UTF-8 story's name too long for its slot, whole (kept beside the save
  // record); "" when the slot holds the name whole.
  char whole[kNameSlots][kWholeNameBytes] = {};
};
extern NameSlots names;

// The name in a slot as the story shows it: whole where it was cut; "" for
// a slot outside the ten.
const char* NameOf(int slot);
// Puts a name of `length` bytes, in `encoding` (TextEncoding), into a slot:
// the slot keeps whole characters up to its 9 bytes; in UTF-8 a longer name
// is kept whole too, up to 63 bytes of whole characters.
void PutName(int slot, const char* text, size_t length, int encoding);
// Every name from one text encoding to the other, whole names included (a
// name converted to UTF-8 that outgrows its slot is kept whole).
void ConvertNames(int from, int to);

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
