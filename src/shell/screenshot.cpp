// Screenshots: a file name from the date, a folder made when missing.
#include "shell/screenshot.h"

#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/user_files.h"
#include "platform/platform.h"
#include "shell/quick_save.h"

namespace {

constexpr int kMaxNumbered = 100;  // names tried for one second's pictures

}  // namespace

// Tries the bare stamp, then "-2" up to "-100", and takes the first name that no regular file
// holds. For example, a second picture in the same second becomes "...-2.png". Once all 100 names
// are taken it returns false.
bool WriteScreenshot() {
  const std::string& folder = PicturesFolder();
  // Without a pictures folder, or when that folder cannot be made, no picture is written.
  if (folder.empty() || !MakeFolders(folder.c_str())) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "hollowmere-%04d-%02d-%02d-%02d%02d%02d", year, month, day,
                hour, minute, second);
  for (int n = 1; n <= kMaxNumbered; ++n) {
    char name[96];
    if (n == 1)
      std::snprintf(name, sizeof name, "%s.png", stamp);
    else
      std::snprintf(name, sizeof name, "%s-%d.png", stamp, n);
    const std::string path = folder + "/" + name;
    if (IsRegularFile(path.c_str())) continue;
    // A result of 0 from SaveScreenPng means the file was written. Any other result returns false
    // without trying the next name.
    return SaveScreenPng(0, 0, 800, 600, path.c_str()) == 0;
  }
  return false;
}

void TakeScreenshotOnKey() {
  if (!KeyPressed(KeyF12)) return;
  input.keyHold[KeyF12] += 1;
  ShowQuickNote(WriteScreenshot() ? QuickNoteShot : QuickNoteShotFailed);
}
