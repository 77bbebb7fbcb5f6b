// Name entry (I): the modal text input under the current row, the check of what was typed,
// and the error messages typed into the text window until a click dismisses them. Also the
// script-set name (P).
#include "scenario/name_entry.h"

#include <cstring>

#include "core/input.h"
#include "core/preferences.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"

NameSlots names;
NameEntryState nameEntry;

namespace {

constexpr int kSlotCount = 10;
constexpr int kSlotBytes = 10;
constexpr int kEnteredNameBytes = 8;  // four full-width characters
// The field picture's top-left lies this far left of and above the entry.
constexpr int kFieldLeft = 8;
constexpr int kFieldAbove = 5;
// "旅人" (traveller), as the story's first voice calls the player.
constexpr char kDefaultName[] = "\x97\xb7\x90\x6c";

int InputX() {
  return page.originX;
}
// The row below the current text row (the row above row 0 when there is none).
int InputY() {
  return page.originY + 28 * (page.currentRow + 1);
}

bool SlotValid(int slot) {
  return slot >= 0 && slot < kSlotCount;
}

}  // namespace

void StartNameEntry(int slot) {
  if (!SlotValid(slot)) return;
  nameEntry.slot = slot;
  ApplyEffectPreference(media.alertSound);
  PlaySound(media.alertSound, PlayOnce, 1);
  NameEntryStep();
}

int ValidateName(const char* name10) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name10);
  if (p[0] == 0) return kNameEmpty;
  int i = 0;
  while (i < kEnteredNameBytes) {
    if (p[i] == 0) return kNameAccepted;
    if (!IsLeadByte(p[i])) return kNameHasBlankOrHalfWidth;
    if (p[i] == 0x81 && p[i + 1] == 0x40) return kNameHasBlankOrHalfWidth;  // full-width space
    i += 2;
  }
  return kNameAccepted;
}

void CheckEnteredName() {
  if (!SlotValid(nameEntry.slot)) nameEntry.slot = 0;
  // Nothing typed (a player without an input method, or who only pressed
  // Enter, clicked or pressed a pad's A) takes the default name.
  char* slot = names.slots[nameEntry.slot];
  if (slot[0] == 0) std::memcpy(slot, kDefaultName, sizeof kDefaultName);
  const int verdict = ValidateName(names.slots[nameEntry.slot]);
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
  // Buffer untouched when the entry is abandoned; the slot's text is checked either way.
  ReadTextInput(InputX(), InputY(), kEnteredNameBytes, names.slots[nameEntry.slot], 0);
  if (input.keyHold[KeyEnter] == 1) input.keyHold[KeyEnter] = 2;
  CheckEnteredName();
}

void SetNameFromScript(int flag, const char* text) {
  if (flag != 0 || text == nullptr) return;
  char* slot = names.slots[2];
  std::memset(slot, 0, kSlotBytes);
  // At most nine bytes, whole characters only, so the slot always ends in a zero.
  int n = 0;
  while (n < kSlotBytes - 1 && text[n] != 0) {
    const int size = IsLeadByte(static_cast<unsigned char>(text[n])) ? 2 : 1;
    if (n + size > kSlotBytes - 1 || (size == 2 && text[n + 1] == 0)) break;
    slot[n] = text[n];
    if (size == 2) slot[n + 1] = text[n + 1];
    n += size;
  }
}
