// The folder the game runs in: the one that holds resource/, so that the
// game's relative paths work whichever folder the program was started from.
// The first that holds resource/ wins:
//   1. the working directory (a story author's folder, the replay tests);
//   2. the program's own folder, or its game/ subfolder (the build tree, an
//      unpacked Windows zip);
//   3. ../share/hollowmere beside the program's folder (a moved install);
//   4. the data folder the program was installed with.
// When the game folder is not writable (an install under /usr, or under
// Program Files), the game runs in a per-user folder instead: its savedata/
// and resource/img/save/ are real folders for the saves, and every other
// entry of resource/ is a link to the installed data (a copy on Windows,
// where links need rights players do not have). The save folders hold only
// this user's saves and thumbnails: never a link, never anything of the
// install's own folders. The per-user folder is
// $XDG_DATA_HOME/hollowmere (~/.local/share/hollowmere) on Linux and
// %APPDATA%\Hollowmere on Windows, or a story's own name (its id) in place of
// hollowmere. Nothing is printed either way.
#include <SDL2/SDL.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kMaxMirrorDepth = 4;
// The per-user folder's name (SetUserFolderName).
std::string userFolderName = "hollowmere";
constexpr int kMaxMirrorEntries = 100000;  // over the whole mirror

enum EntryKind { EntryNone, EntryFile, EntryFolder, EntryLink };

struct Entry {
  std::string name;
  EntryKind kind = EntryNone;
};

#ifdef _WIN32

EntryKind KindOf(const std::string& path) {
  DWORD a = GetFileAttributesW(WidePath(path.c_str()).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return EntryNone;
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return EntryLink;
  return (a & FILE_ATTRIBUTE_DIRECTORY) ? EntryFolder : EntryFile;
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(WidePath(path.c_str()).c_str(), nullptr) != 0 ||
         KindOf(path) == EntryFolder;
}

// Whether files can be created in the folder: Windows answers for the file's
// access rights only by trying.
bool Writable(const std::string& folder) {
  std::string probe = folder + "\\.hollowmere-write-test";
  HANDLE h = CreateFileW(WidePath(probe.c_str()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

std::string Absolute(const std::string& path) {
  wchar_t full[MAX_PATH * 4];
  DWORD n = GetFullPathNameW(WidePath(path.c_str()).c_str(), MAX_PATH * 4, full, nullptr);
  if (n == 0 || n >= MAX_PATH * 4) return "";
  return Utf8Path(full);
}

std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> out;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(WidePath((folder + "\\*").c_str()).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    Entry e;
    e.name = Utf8Path(found.cFileName);
    DWORD a = found.dwFileAttributes;
    e.kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryLink
             : (a & FILE_ATTRIBUTE_DIRECTORY)   ? EntryFolder
                                                : EntryFile;
    out.push_back(e);
  } while (out.size() < (size_t)kMaxMirrorEntries && FindNextFileW(h, &found));
  FindClose(h);
  return out;
}

// A copy of the installed file, made again when the installed one changed.
void MirrorFile(const std::string& source, const std::string& target) {
  std::wstring from = WidePath(source.c_str()), to = WidePath(target.c_str());
  WIN32_FILE_ATTRIBUTE_DATA s, t;
  if (!GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &s)) return;
  if (GetFileAttributesExW(to.c_str(), GetFileExInfoStandard, &t) &&
      s.nFileSizeLow == t.nFileSizeLow && s.nFileSizeHigh == t.nFileSizeHigh &&
      CompareFileTime(&s.ftLastWriteTime, &t.ftLastWriteTime) == 0)
    return;
  CopyFileW(from.c_str(), to.c_str(), FALSE);
}

void RemoveLink(const std::string& path) {
  std::wstring wide = WidePath(path.c_str());
  if (!DeleteFileW(wide.c_str())) RemoveDirectoryW(wide.c_str());
}

std::string UserFolder() {
  char* pref = SDL_GetPrefPath(
      nullptr, userFolderName == "hollowmere" ? "Hollowmere" : userFolderName.c_str());
  if (!pref) return "";
  std::string folder = pref;
  SDL_free(pref);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

const char kSeparator = '\\';

#else  // POSIX

EntryKind KindOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return EntryNone;
  if (S_ISLNK(st.st_mode)) return EntryLink;
  return S_ISDIR(st.st_mode) ? EntryFolder : EntryFile;
}

bool MakeFolder(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0 || KindOf(path) == EntryFolder;
}

bool Writable(const std::string& folder) {
  return access(folder.c_str(), W_OK) == 0;
}

std::string Absolute(const std::string& path) {
  char absolute[PATH_MAX];
  return realpath(path.c_str(), absolute) ? std::string(absolute) : std::string();
}

std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> out;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return out;
  while (struct dirent* d = readdir(dir)) {
    Entry e;
    e.name = d->d_name;
    e.kind = KindOf(folder + "/" + e.name);
    out.push_back(e);
    if (out.size() >= (size_t)kMaxMirrorEntries) break;
  }
  closedir(dir);
  return out;
}

// A link to the installed file; a link left from an earlier install is
// pointed at the current one.
void MirrorFile(const std::string& source, const std::string& target) {
  if (KindOf(target) == EntryLink) {
    char link[PATH_MAX];
    ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
    if (n > 0 && (size_t)n == source.size() && memcmp(link, source.data(), (size_t)n) == 0) return;
    unlink(target.c_str());
  }
  if (symlink(source.c_str(), target.c_str()) != 0) return;
}

void RemoveLink(const std::string& path) {
  unlink(path.c_str());
}

std::string UserFolder() {
  const char* data = getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/" + userFolderName;
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') return "";
  return std::string(home) + "/.local/share/" + userFolderName;
}

const char kSeparator = '/';

#endif

std::string Join(const std::string& folder, const std::string& name) {
  return folder + kSeparator + name;
}

bool HoldsResources(const std::string& folder) {
  return !folder.empty() && KindOf(Join(folder, "resource")) == EntryFolder;
}

// The program's own folder, without a trailing separator ("" when unknown).
std::string ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  SDL_free(base);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The game folder, or "" when no candidate holds resource/.
std::string FindGameFolder(const char* installedData) {
  if (HoldsResources(".")) return ".";
  std::string exe = ProgramFolder();
  if (!exe.empty()) {
    const std::string candidates[] = {exe, Join(exe, "game"),
                                      Join(Join(Join(exe, ".."), "share"), "hollowmere")};
    for (const std::string& c : candidates)
      if (HoldsResources(c)) return c;
  }
  if (installedData && HoldsResources(installedData)) return installedData;
  return "";
}

// The game writes saves into savedata/ and thumbnails into resource/img/save/,
// and may have to create either.
bool SavesFit(const std::string& folder) {
  if (!Writable(folder)) return false;
  const std::string subfolders[] = {Join(folder, "savedata"),
                                    Join(Join(Join(folder, "resource"), "img"), "save")};
  for (const std::string& sub : subfolders)
    if (KindOf(sub) == EntryFolder && !Writable(sub)) return false;
  return true;
}

bool MakeFolderPath(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    std::string part = path.substr(0, i);
    if (part.size() == 2 && part[1] == ':') continue;  // a drive
    if (!MakeFolder(part)) return false;
  }
  return true;
}

// Removes every link directly inside `folder` (left there by an earlier
// version of the game, which mirrored the install's saves): a user's saves
// are that user's own files only.
void RemoveLinksIn(const std::string& folder) {
  for (const Entry& entry : ListFolder(folder)) {
    if (entry.kind == EntryLink) RemoveLink(Join(folder, entry.name));
  }
}

// Mirrors the folder `from` into `to`: the folders named in `real` (relative
// to the game folder) are made as real folders and mirrored in turn, the
// folders in `own` are made as real folders and left to the player (the
// install's saves are another user's), and every other entry is mirrored by
// MirrorFile. A real file or folder the player's folder already has is kept.
void Mirror(const std::string& from, const std::string& to, const std::string& relative,
            int depth) {
  static const char* const real[] = {"resource", "resource/img"};
  static const char* const own[] = {"savedata", "resource/img/save"};
  if (depth > kMaxMirrorDepth) return;
  for (const Entry& entry : ListFolder(from)) {
    if (entry.name == "." || entry.name == "..") continue;
    std::string source = Join(from, entry.name);
    std::string target = Join(to, entry.name);
    std::string rel = relative.empty() ? entry.name : relative + "/" + entry.name;
    bool mirrored = false, owned = false;
    for (const char* r : real) mirrored = mirrored || rel == r;
    for (const char* o : own) owned = owned || rel == o;
    EntryKind existing = KindOf(target);
    if (mirrored || owned) {
      if (existing == EntryLink) RemoveLink(target);
      if (!MakeFolder(target)) continue;
      if (mirrored) Mirror(source, target, rel, depth + 1);
      if (owned) RemoveLinksIn(target);
      continue;
    }
    if (existing == EntryFolder) continue;
    MirrorFile(source, target);
  }
}

}  // namespace

void SetUserFolderName(const char* name) {
  userFolderName = name && name[0] ? name : "hollowmere";
}

bool FindGameFolderPath(const char* installedData, char* buffer, int size) {
  std::string game = FindGameFolder(installedData);
  if (!game.empty()) game = Absolute(game);
  if (game.empty() || size <= 0 || game.size() >= (size_t)size) return false;
  memcpy(buffer, game.c_str(), game.size() + 1);
  return true;
}

bool EnterGameFolder(const char* installedData) {
  std::string game = FindGameFolder(installedData);
  if (game.empty()) return false;
  game = Absolute(game);
  if (game.empty()) return false;
  if (SavesFit(game)) return SetWorkingFolder(game.c_str()) == 0;
  std::string user = UserFolder();
  if (user.empty() || !MakeFolderPath(Join(user, "savedata")))
    return SetWorkingFolder(game.c_str()) == 0;
  Mirror(game, user, "", 0);
  MakeFolderPath(Join(Join(Join(user, "resource"), "img"), "save"));
  RemoveLinksIn(Join(user, "savedata"));
  RemoveLinksIn(Join(Join(Join(user, "resource"), "img"), "save"));
  return SetWorkingFolder(user.c_str()) == 0 || SetWorkingFolder(game.c_str()) == 0;
}
