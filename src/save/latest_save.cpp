// The note of the last save written, and the fallback when there is none.
#include "save/latest_save.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "save/save_files.h"

namespace {

constexpr int kNoteBytes = 32;

// The newest used slot by the date its index entry holds, or kLatestNone.
int NewestSlotByDate() {
  // An index that cannot be read leaves no dated slot to pick.
  if (!ReadSlotIndex()) return kLatestNone;
  int best = kLatestNone;
  long long bestWhen = -1;
  for (int i = 0; i < kIndexEntries; ++i) {
    const SlotIndexEntry& e = saveData.index[i];
    if (e.used == 0) continue;
    const long long when =
        ((((static_cast<long long>(e.year) * 13 + e.month) * 32 + e.day) * 24 + e.hour) * 60) +
        e.minute;
    if (when > bestWhen) {
      bestWhen = when;
      best = i;
    }
  }
  return best;
}

bool SlotRecordExists(int slot) {
  char path[100];
  RecordPath(slot, path);
  return path[0] != 0 && IsRegularFile(path);
}

}  // namespace

void NoteLatestSave(int slot) {
  char text[kNoteBytes];
  const int n = slot == kLatestQuick  ? std::snprintf(text, sizeof text, "quick\n")
                : slot == kLatestAuto ? std::snprintf(text, sizeof text, "auto\n")
                                      : std::snprintf(text, sizeof text, "slot %d\n", slot + 1);
  // Cut text is not written, and the earlier note is left as it was.
  if (n <= 0 || n >= kNoteBytes) return;
  WriteSaveFolderFile(kLatestSavePath, reinterpret_cast<const unsigned char*>(text),
                      static_cast<size_t>(n));
}

int LatestSave() {
  FinishFileWork();  // an autosave still being written comes first
  unsigned char bytes[kNoteBytes] = {};
  const long n = ReadFileBounded(kLatestSavePath, bytes, sizeof bytes - 1);
  if (n > 0) {
    const char* text = reinterpret_cast<const char*>(bytes);
    int number = 0;
    // A note whose save file is gone falls through to the checks after it and then to the
    // fallback.
    if (std::strncmp(text, "quick", 5) == 0 && IsRegularFile(kQuickSavePath)) return kLatestQuick;
    if (std::strncmp(text, "auto", 4) == 0 && IsRegularFile(kAutosavePath)) return kLatestAuto;
    // Turns the 1-based number back into a slot, which must lie in the index and still have its
    // record.
    if (std::sscanf(text, "slot %d", &number) == 1 && number >= 1 && number <= kIndexEntries &&
        SlotRecordExists(number - 1))
      return number - 1;
  }
  // Without a usable note the autosave is never picked; the newest dated slot wins, then the quick
  // save.
  const int newest = NewestSlotByDate();
  if (newest != kLatestNone) return newest;
  return IsRegularFile(kQuickSavePath) ? kLatestQuick : kLatestNone;
}
