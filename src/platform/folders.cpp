// Folders: the working folder the game's relative data paths start from.
// Paths are UTF-8; on Windows they go through the system's wide-character calls.
#include <string.h>

#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef _WIN32
#include <direct.h>
#include "platform/windows_api.h"
#else
#include <unistd.h>
#endif

#ifdef _WIN32
// Two conversion calls: the first, with no buffer, only counts, and because the length passed is
// -1 the count includes the closing zero ("ab" gives 3).
std::wstring WidePath(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide((size_t)n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], n);
  // Drops the zero the conversion wrote, so size() is the real length (3 becomes 2).
  wide.resize((size_t)n - 1);
  return wide;
}

// The same two-call conversion as WidePath, the other way.
std::string Utf8Path(const wchar_t* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string utf8((size_t)n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], n, nullptr, nullptr);
  utf8.resize((size_t)n - 1);
  return utf8;
}
#endif

int GetWorkingFolder(char* buffer, int size) {
  if (!buffer || size <= 0) return -1;
  buffer[0] = 0;
#ifdef _WIN32
  // With a null buffer, _wgetcwd allocates one of the right size, which must be released with
  // free.
  wchar_t* wide = _wgetcwd(nullptr, 0);
  if (!wide) return -1;
  std::string utf8 = Utf8Path(wide);
  free(wide);
  // The name and its zero must fit: a size of 10 takes at most 9 bytes, and the buffer is
  // otherwise left empty.
  if (utf8.empty() || utf8.size() + 1 > (size_t)size) return -1;
  memcpy(buffer, utf8.c_str(), utf8.size() + 1);
  return 0;
#else
  return getcwd(buffer, (size_t)size) ? 0 : -1;
#endif
}

int SetWorkingFolder(const char* path) {
  if (!path || !path[0]) return -1;
#ifdef _WIN32
  return _wchdir(WidePath(path).c_str()) == 0 ? 0 : -1;
#else
  return chdir(path) == 0 ? 0 : -1;
#endif
}
