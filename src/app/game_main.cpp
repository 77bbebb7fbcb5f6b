// The game: no arguments, always exit code 0.
//
// Before the game starts, the process moves into its game folder, the folder
// that holds resource/, so that the game's relative paths work whichever
// folder the program was started from. The first that holds resource/ wins:
//   1. the working directory (a story author's folder, the replay tests);
//   2. the executable's folder, or its game/ subfolder (the build tree);
//   3. ../share/hollowmere beside the executable's folder (a moved install);
//   4. the data folder the program was installed with.
// When the game folder is not writable (an install under /usr), the game runs
// in a per-user folder instead, $XDG_DATA_HOME/hollowmere: its savedata/ and
// resource/img/save/ are real folders that hold only this user's saves and
// thumbnails (never a link, never anything of the install's own folders), and
// every other entry of resource/ is a link to the installed data. Nothing is
// printed either way.
#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/user_files.h"
#include "shell/main_loop.h"

#ifndef HOLLOWMERE_DATA_DIR
#define HOLLOWMERE_DATA_DIR "/usr/local/share/hollowmere"
#endif

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HoldsResources(const std::string& folder) {
  return !folder.empty() && IsFolder(folder + "/resource");
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = 0;
  char* slash = strrchr(path, '/');
  if (!slash) return "";
  *slash = 0;
  return path[0] ? std::string(path) : std::string("/");
}

// The game folder, or "" when no candidate holds resource/.
std::string FindGameFolder() {
  if (HoldsResources(".")) return ".";
  std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    const std::string candidates[] = {exe, exe + "/game", exe + "/../share/hollowmere"};
    for (const std::string& c : candidates)
      if (HoldsResources(c)) return c;
  }
  if (HoldsResources(HOLLOWMERE_DATA_DIR)) return HOLLOWMERE_DATA_DIR;
  return "";
}

// The game writes saves into savedata/ and thumbnails into resource/img/save/,
// and may have to create either.
bool SavesFit(const std::string& folder) {
  if (access(folder.c_str(), W_OK) != 0) return false;
  const char* subfolders[] = {"/savedata", "/resource/img/save"};
  for (const char* sub : subfolders) {
    std::string path = folder + sub;
    if (IsFolder(path) && access(path.c_str(), W_OK) != 0) return false;
  }
  return true;
}

bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && !IsFolder(part)) return false;
  }
  return true;
}

// Removes every link directly inside `folder` (left there by an earlier
// version of the game, which mirrored the install's saves): a user's saves
// are that user's own files only.
void RemoveLinksIn(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  for (int n = 0; n < 4096; n++) {
    struct dirent* entry = readdir(dir);
    if (!entry) break;
    std::string path = folder + "/" + entry->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

// Mirrors the folder `from` into `to`: the folders named in `real` (relative
// to the game folder) are made as real folders and mirrored in turn, the
// folders in `own` are made as real folders and left to the player (the
// install's saves are another user's), and every other entry becomes a link
// to its original. A link left from an earlier install is pointed at the
// current one; a real file or folder the player's folder already has is kept.
void Mirror(const std::string& from, const std::string& to, const std::string& relative,
            int depth) {
  static const char* const real[] = {"resource", "resource/img"};
  static const char* const own[] = {"savedata", "resource/img/save"};
  if (depth > 4) return;
  DIR* dir = opendir(from.c_str());
  if (!dir) return;
  while (struct dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    std::string source = from + "/" + name;
    std::string target = to + "/" + name;
    std::string rel = relative.empty() ? std::string(name) : relative + "/" + name;
    bool mirrored = false, owned = false;
    for (const char* r : real) mirrored = mirrored || rel == r;
    for (const char* o : own) owned = owned || rel == o;
    struct stat st;
    bool exists = lstat(target.c_str(), &st) == 0;
    if (mirrored || owned) {
      if (exists && S_ISLNK(st.st_mode)) unlink(target.c_str());
      if (mkdir(target.c_str(), 0755) != 0 && !IsFolder(target)) continue;
      if (mirrored) Mirror(source, target, rel, depth + 1);
      if (owned) RemoveLinksIn(target);
      continue;
    }
    if (exists && !S_ISLNK(st.st_mode)) continue;
    if (exists) {
      char link[PATH_MAX];
      ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
      if (n > 0 && (size_t)n == source.size() && memcmp(link, source.data(), n) == 0) continue;
      unlink(target.c_str());
    }
    if (symlink(source.c_str(), target.c_str()) != 0) continue;
  }
  closedir(dir);
}

std::string UserFolder() {
  const char* data = getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/hollowmere";
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') return "";
  return std::string(home) + "/.local/share/hollowmere";
}

// Moves into the folder the game runs in. Returns false when it stays where
// it was started (no data found, or no place to write saves).
bool EnterGameFolder() {
  std::string game = FindGameFolder();
  if (game.empty()) return false;
  char absolute[PATH_MAX];
  if (!realpath(game.c_str(), absolute)) return false;
  game = absolute;
  if (SavesFit(game)) return chdir(game.c_str()) == 0;
  std::string user = UserFolder();
  if (user.empty() || !MakeFolders(user + "/savedata")) return chdir(game.c_str()) == 0;
  Mirror(game, user, "", 0);
  MakeFolders(user + "/resource/img/save");
  RemoveLinksIn(user + "/savedata");
  RemoveLinksIn(user + "/resource/img/save");
  return chdir(user.c_str()) == 0 || chdir(game.c_str()) == 0;
}

}  // namespace

int main() {
  // The player's own files (preferences, lines read) are found before the
  // working folder changes.
  SetPlayerFolder(PlayerConfigFolder(getenv("XDG_CONFIG_HOME"), getenv("HOME")));
  EnterGameFolder();
  return RunGame();
}
