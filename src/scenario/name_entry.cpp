// Name entry (I): the text entry under the current row with the on-screen board above the
// text window, the check of what was entered, and the error messages typed into the text
// window until a click dismisses them. Also the script-set name (P).
#include "scenario/name_entry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/input.h"
#include "core/preferences.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "platform/cp932.h"
#include "platform/platform.h"
#include "scenario/name_board.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"

NameSlots names;
NameEntryState nameEntry;

namespace {

constexpr int kSlotCount = kNameSlots;
// The field picture's top-left lies this far left of and above the entry.
constexpr int kFieldLeft = 8;
constexpr int kFieldAbove = 5;
// The width a name's text may take in the box at the field picture's left
// (104 pixels, less its margins and the caret).
constexpr int kNameBoxTextWidth = 92;
int InputX() {
  return page.originX;
}
// The row below the current text row (the row above row 0 when there is none).
int InputY() {
  return page.originY + 28 * (page.currentRow + 1);
}

// The name the story's first voice calls the player, in the letters the
// entry takes (Latin on a Latin board), in the game's text encoding.
std::string DefaultName() {
  const SystemLanguage letters =
      StoryNameLayout() == NameBoardLatin ? SystemEnglish : SystemJapanese;
  const std::string utf8 = SystemTextUtf8(letters, TextDefaultName);
  return GetTextEncoding() == TextUtf8 ? utf8 : Utf8ToCp932(utf8.data(), utf8.size());
}

bool SlotValid(int slot) {
  return slot >= 0 && slot < kSlotCount;
}

// Latin letters differ in width: a Latin name keeps only the characters its
// box shows (eight W are wider than the box, eight i are not). Kana are all
// as wide, and their count is the rule.
void FitNameToBox(char* name) {
  if (StoryNameLayout() != NameBoardLatin) return;
  for (int i = 0; i < kWholeNameBytes && name[0] != 0; ++i) {
    if (GetTextWidth(name) <= kNameBoxTextWidth) return;
    EraseLastNameChar(name, kWholeNameBytes - 1);
  }
}

// The longest name the player enters, in bytes of the story's encoding: eight
// Latin letters, or four full-width characters (two bytes each in Shift-JIS,
// three in UTF-8).
int EnteredNameLimit() {
  if (GetTextEncoding() != TextUtf8 || StoryNameLayout() == NameBoardLatin)
    return kEnteredNameBytes;
  return kEnteredNameBytes / 2 * 3;
}

void OpenNameBoard() {
  nameEntry.boardOpen = 1;
  nameEntry.boardFrames = 0;
  nameEntry.layout = StoryNameLayout();
  nameEntry.shifted = 0;
  nameEntry.lit = 0;
  nameEntry.focusRow = 0;
  nameEntry.focusColumn = 0;
  GetMousePosition(&nameEntry.pointerX, &nameEntry.pointerY);
  std::memset(nameEntry.typed, 0, sizeof nameEntry.typed);
  // The script waits while the board is open, as it does for an error message.
  WaitFlagRef(WaitFlagNameEntry) = 1;
}

void FinishNameBoard() {
  // Typed never holds more than the limit; a UTF-8 name longer than its slot
  // is kept whole beside it.
  PutName(nameEntry.slot, nameEntry.typed, strnlen(nameEntry.typed, sizeof nameEntry.typed - 1),
          GetTextEncoding());
  nameEntry.boardOpen = 0;
  nameEntry.lit = 0;
  WaitFlagRef(WaitFlagNameEntry) = 0;
  CheckEnteredName();
  CloseTextEntry(NameOf(nameEntry.slot));  // the name as taken: the default for an empty one
}

// The name so far in the field, with what the input method composes and a caret.
void DrawTypedName() {
  DrawImage(InputX() - kFieldLeft, InputY() - kFieldAbove, page.nameFieldImage, 1);
  const unsigned edge = MakeColor(1, 1, 1);
  DrawText(InputX(), InputY(), nameEntry.typed, MakeColor(255, 255, 255), edge);
  int x = InputX() + GetTextWidth(nameEntry.typed);
  char composing[64];
  GetEntryComposition(composing, sizeof composing);
  if (composing[0] != 0) {
    DrawText(x, InputY(), composing, MakeColor(255, 255, 160), edge);
    x += GetTextWidth(composing);
  }
  if ((nameEntry.boardFrames / 30) % 2 == 0)
    FillBox(x + 1, InputY(), x + 3, InputY() + GetFontSize(), MakeColor(255, 255, 255));
}

// Arrow keys (a pad's d-pad) move the lit key; the first press lights it.
void MoveLitKey() {
  static constexpr struct {
    int key, dx, dy;
  } kMoves[] = {{KeyLeft, -1, 0}, {KeyRight, 1, 0}, {KeyUp, 0, -1}, {KeyDown, 0, 1}};
  for (const auto& m : kMoves) {
    if (!KeyPressed(m.key)) continue;
    input.keyHold[m.key] = 2;
    if (nameEntry.lit)
      MoveNameBoardFocus(nameEntry.layout, &nameEntry.focusRow, &nameEntry.focusColumn, m.dx, m.dy);
    nameEntry.lit = 1;
  }
}

// One frame of the open board: the keyboard's text, the pointer, the keys and
// the pad; then the field and the board are drawn as they now stand.
void RunNameBoard() {
  const int limit = EnteredNameLimit();
  const int answered = TakeEntryText(nameEntry.typed, limit);
  FitNameToBox(nameEntry.typed);
  if (answered == 1) {
    FinishNameBoard();  // answered whole (a replay's typed name)
    return;
  }
  // The frame the board opens shows it; presses count from the next one.
  bool done = false;
  if (nameEntry.boardFrames > 0) {
    int x = 0, y = 0, row = 0, column = 0;
    GetMousePosition(&x, &y);
    const bool onKey = NameBoardCellAt(nameEntry.layout, x, y, &row, &column);
    if (x != nameEntry.pointerX || y != nameEntry.pointerY) {
      if (onKey) {
        nameEntry.focusRow = row;
        nameEntry.focusColumn = column;
        nameEntry.lit = 2;
      } else if (nameEntry.lit == 2) {
        nameEntry.lit = 0;  // the pointer lit it and has left the board
      }
    }
    nameEntry.pointerX = x;
    nameEntry.pointerY = y;
    MoveLitKey();
    int kind = BoardKeyNone;
    if (input.mouseLeftHold == 1 && onKey) {
      input.mouseLeftHold += 1;
      kind = PressNameBoardKey(nameEntry.layout, &nameEntry.shifted, row, column, nameEntry.typed,
                               limit);
    } else if (KeyPressed(KeyEnter)) {
      input.keyHold[KeyEnter] = 2;
      // Enter (a pad's A) presses the lit key; with none lit it ends the entry.
      kind = nameEntry.lit
                 ? PressNameBoardKey(nameEntry.layout, &nameEntry.shifted, nameEntry.focusRow,
                                     nameEntry.focusColumn, nameEntry.typed, limit)
                 : BoardKeyDone;
    } else if (KeyPressed(KeyBackspace) || KeyPressed(KeyEscape)) {
      // Backspace, or a pad's B (Escape), erases the last character.
      for (int key : {KeyBackspace, KeyEscape})
        if (KeyPressed(key)) input.keyHold[key] = 2;
      EraseLastNameChar(nameEntry.typed, limit);
    }
    done = kind == BoardKeyDone;
    FitNameToBox(nameEntry.typed);
  }
  if (done) {
    FinishNameBoard();
    return;
  }
  nameEntry.boardFrames += 1;
  DrawTypedName();
  DrawNameBoard(nameEntry.layout, nameEntry.shifted, nameEntry.lit, nameEntry.focusRow,
                nameEntry.focusColumn);
}

}  // namespace

void StartNameEntry(int slot) {
  if (!SlotValid(slot)) return;
  nameEntry.slot = slot;
  std::memset(names.whole[slot], 0, kWholeNameBytes);  // what the player types replaces it
  ApplyEffectPreference(media.alertSound);
  PlaySound(media.alertSound, PlayOnce, 1);
  NameEntryStep();
}

int StoryNameLayout() {
  // The language the story is shown in: a translation's, or the story's own.
  return NameBoardLayoutFor(GetTextEncoding(), SystemTextTag());
}

int ValidateNameAs(const char* name10, int layout) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name10);
  if (p[0] == 0) return kNameEmpty;
  if (layout == NameBoardLatin) {
    // Letters and digits, words parted by one space, no space first or last.
    int i = 0;
    for (; i < kEnteredNameBytes && p[i] != 0; i++) {
      const bool alnum = (p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z') ||
                         (p[i] >= '0' && p[i] <= '9');
      if (alnum) continue;
      if (p[i] != ' ' || i == 0 || p[i - 1] == ' ') return kNameNotLatin;
    }
    return p[i - 1] == ' ' ? kNameNotLatin : kNameAccepted;
  }
  if (GetTextEncoding() == TextUtf8) {
    // The same rule on characters: full-width ones only (no ASCII, no half-width
    // katakana, no ideographic space).
    const size_t length = strnlen(name10, kWholeNameBytes - 1);
    size_t at = 0;
    while (at < length) {
      uint32_t c = 0;
      const int n = DecodeUtf8(p + at, length - at, &c);
      if (n <= 0 || c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) || c == 0x3000)
        return kNameHasBlankOrHalfWidth;
      at += static_cast<size_t>(n);
    }
    return kNameAccepted;
  }
  int i = 0;
  while (i < kEnteredNameBytes) {
    if (p[i] == 0) return kNameAccepted;
    if (!IsLeadByte(p[i])) return kNameHasBlankOrHalfWidth;
    if (p[i] == 0x81 && p[i + 1] == 0x40) return kNameHasBlankOrHalfWidth;  // full-width space
    i += 2;
  }
  return kNameAccepted;
}

int ValidateName(const char* name10) {
  return ValidateNameAs(name10, StoryNameLayout());
}

void CheckEnteredName() {
  if (!SlotValid(nameEntry.slot)) nameEntry.slot = 0;
  // Nothing typed (a player without an input method, or who only pressed
  // Enter, clicked or pressed a pad's A) takes the default name.
  char* slot = names.slots[nameEntry.slot];
  if (slot[0] == 0) {
    const std::string name = DefaultName();
    PutName(nameEntry.slot, name.data(), name.size(), GetTextEncoding());
  }
  const int verdict = ValidateName(NameOf(nameEntry.slot));
  if (verdict != kNameAccepted) {
    // The wrong text stays in the slot until the player types again.
    nameEntry.errorShown = 1;
    nameEntry.messageTyping = 1;
    nameEntry.messageIndex = verdict;
    WaitFlagRef(WaitFlagNameEntry) = 1;
    return;
  }
  page.newlinePending = 1;
  nameEntry.messageTyping = 0;
  nameEntry.slot = 0;
  nameEntry.errorShown = 0;
  nameEntry.messageIndex = 0;
  WaitFlagRef(WaitFlagNameEntry) = 0;
}

void NameEntryStep() {
  if (nameEntry.boardOpen) {
    RunNameBoard();
    return;
  }
  const bool enter = input.keyHold[KeyEnter] == 1;
  const bool click = input.mouseLeftHold == 1;
  if ((enter || click) && WaitFlagRef(WaitFlagNameEntry)) {
    nameEntry.errorShown = 0;
    WaitFlagRef(WaitFlagNameEntry) = 0;
    if (enter) {
      input.keyHold[KeyEnter] = 2;
    } else {
      input.mouseLeftHold += 1;
    }
    ClearMessageBuffer();
    nameEntry.messagePosition = 0;
  } else if (!nameEntry.errorShown) {
    ClearMessageBuffer();
    nameEntry.messagePosition = 0;
  } else {
    if (nameEntry.messageTyping) {
      TypeSystemMessage(nameEntry.messagePosition, nameEntry.messageIndex, nameEntry.messageTyping);
    }
    DrawText(InputX(), InputY(), systemMessage.messageBuffer, MakeColor(255, 255, 255));
  }
  if (WaitFlagRef(WaitFlagNameEntry)) return;

  if (!SlotValid(nameEntry.slot)) nameEntry.slot = 0;
  // The field (a box and its prompt) goes under the entry before it opens:
  // the entry draws over a copy of the frame as it stands.
  DrawImage(InputX() - kFieldLeft, InputY() - kFieldAbove, page.nameFieldImage, 1);
  // Answered at once (a replay's typed name, or no entry can run: the buffer is then
  // untouched and the slot's text checked as it is), or open with the board.
  char entered[kWholeNameBytes] = {};
  const char* current = NameOf(nameEntry.slot);
  std::memcpy(entered, current, strnlen(current, kWholeNameBytes - 1));
  if (OpenTextEntry(InputX(), InputY(), EnteredNameLimit(), entered) == 0) {
    OpenNameBoard();
    RunNameBoard();
    return;
  }
  FitNameToBox(entered);
  PutName(nameEntry.slot, entered, strnlen(entered, kWholeNameBytes - 1), GetTextEncoding());
  if (input.keyHold[KeyEnter] == 1) input.keyHold[KeyEnter] = 2;
  CheckEnteredName();
}

void SetNameFromScript(int flag, const char* text) {
  if (flag != 0 || text == nullptr) return;
  PutName(2, text, strnlen(text, kLineBytes), GetTextEncoding());
}

const char* NameOf(int slot) {
  if (!SlotValid(slot)) return "";
  return names.whole[slot][0] != 0 ? names.whole[slot] : names.slots[slot];
}

void PutName(int slot, const char* text, size_t length, int encoding) {
  if (!SlotValid(slot)) return;
  char* cut = names.slots[slot];
  char* whole = names.whole[slot];
  std::memset(cut, 0, kNameSlotBytes);
  std::memset(whole, 0, kWholeNameBytes);
  if (text == nullptr) return;
  const bool utf8 = encoding == TextUtf8;
  // Whole characters only, so the slot always ends in a zero.
  const size_t kept = WholeCharacterBytes(text, length, kNameSlotBytes - 1, utf8);
  std::memcpy(cut, text, kept);
  if (!utf8 || kept == length) return;
  const size_t all = WholeCharacterBytes(text, length, kWholeNameBytes - 1, true);
  if (all > kept) std::memcpy(whole, text, all);
}

void ConvertNames(int from, int to) {
  if (from == to) return;
  for (int i = 0; i < kSlotCount; ++i) {
    const char* name = NameOf(i);
    const size_t length = strnlen(name, kWholeNameBytes);
    const std::string converted =
        to == TextUtf8 ? Cp932ToUtf8(name, length) : Utf8ToCp932(name, length);
    PutName(i, converted.data(), converted.size(), to);
  }
}
