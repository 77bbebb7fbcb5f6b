/*
 * Gives the quick save and the autosave their side files, named from the record path. A record
 * path counts only as "savedata/NAME.dat" with a name of lowercase letters or digits, which picks
 * both the ".inf" date path and the ".png" picture path; any other path gives empty paths, and
 * every caller stops on those. The date goes to disk as one text line through the save folder's
 * write and is read back bounded, then parsed with fixed field widths and range checks.
 */
#include "save/file_save_info.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "save/save_files.h"

namespace {

constexpr const char* kRecordFolder = "savedata/";
constexpr const char* kRecordSuffix = ".dat";
constexpr int kNameBytes = 16;

// NAME of "savedata/NAME.dat" (letters only, as the game names them), or "".
void RecordName(const char* recordPath, char name[kNameBytes]) {
  name[0] = 0;
  if (recordPath == nullptr) return;
  const size_t folder = std::strlen(kRecordFolder);
  // Measuring stops at 100, the size of every path buffer here.
  const size_t length = strnlen(recordPath, 100);
  const size_t suffix = std::strlen(kRecordSuffix);
  // "savedata/quick.dat" is 18 bytes: 18 - 9 - 4 = 5, so the name is accepted. An empty name, or
  // one of 16 bytes or more that would leave no room for its terminator, gives "".
  if (length <= folder + suffix || length - folder - suffix >= kNameBytes) return;
  if (std::strncmp(recordPath, kRecordFolder, folder) != 0) return;
  if (std::strcmp(recordPath + length - suffix, kRecordSuffix) != 0) return;
  const size_t n = length - folder - suffix;
  for (size_t i = 0; i < n; ++i) {
    const char c = recordPath[folder + i];
    // Any other byte, an uppercase letter included, makes the whole name empty.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return;
  }
  std::memcpy(name, recordPath + folder, n);
  name[n] = 0;
}

void SidePath(const char* recordPath, const char* before, const char* after, char out[100]) {
  char name[kNameBytes];
  RecordName(recordPath, name);
  out[0] = 0;
  if (name[0] != 0) std::snprintf(out, 100, "%s%s%s", before, name, after);
}

bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

}  // namespace

void FileSaveInfoPath(const char* recordPath, char out[100]) {
  SidePath(recordPath, "savedata/", ".inf", out);
}

void FileSavePicturePath(const char* recordPath, char out[100]) {
  SidePath(recordPath, "resource/img/save/", ".png", out);
}

SaveDate PresentSaveDate() {
  SaveDate d;
  int second = 0;
  GetLocalDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &second);
  return d;
}

bool WriteFileSaveDate(const char* recordPath) {
  return WriteFileSaveDateOf(recordPath, PresentSaveDate());
}

bool WriteFileSaveDateOf(const char* recordPath, const SaveDate& d) {
  char path[100];
  FileSaveInfoPath(recordPath, path);
  if (path[0] == 0) return false;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "date %d %d %d %d %d\n", d.year, d.month, d.day,
                              d.hour, d.minute);
  // A result at or past 64 means snprintf cut the text, so nothing is written.
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return false;
  return WriteSaveFolderFile(path, reinterpret_cast<const unsigned char*>(text),
                             static_cast<size_t>(n));
}

bool ParseFileSaveDate(const char* text, SaveDate* out) {
  SaveDate d;
  char end = 0;
  // Exactly the five numbers after "date", then the line's end.
  if (std::sscanf(text, "date %4d %2d %2d %2d %2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                  &end) != 6 ||
      end != '\n')
    return false;
  // The field widths cap the digits, and these ranges reject values such as month 13; day 31
  // passes for every month.
  if (!InRange(d.year, 1970, 9999) || !InRange(d.month, 1, 12) || !InRange(d.day, 1, 31) ||
      !InRange(d.hour, 0, 23) || !InRange(d.minute, 0, 59))
    return false;
  *out = d;
  return true;
}

bool ReadFileSaveDate(const char* recordPath, SaveDate* out) {
  FinishFileWork();  // an autosave still being written comes first
  char path[100];
  FileSaveInfoPath(recordPath, path);
  if (path[0] == 0) return false;
  unsigned char bytes[64] = {};
  // At most 63 bytes are read, so bytes[n] always has room for the terminator the parser needs.
  const long n = ReadFileBounded(path, bytes, sizeof bytes - 1);
  if (n <= 0) return false;
  bytes[n] = 0;
  return ParseFileSaveDate(reinterpret_cast<const char*>(bytes), out);
}
