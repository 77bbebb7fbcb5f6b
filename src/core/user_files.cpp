// The per-user folder and its whole-file reads and atomic writes.
#include "core/user_files.h"

#include <string>
#include <utility>

#include "platform/platform.h"

namespace {

std::string playerFolder;
std::string picturesFolder;

}  // namespace

std::string PlayerConfigFolder(const char* xdgConfigHome, const char* home,
                               const std::string& name) {
  // Relative values of XDG_CONFIG_HOME are invalid and ignored.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
    return std::string(xdgConfigHome) + "/" + name;
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config/" + name;
  return "";
}

std::string StoryPicturesName(const std::string& name) {
  return name == "hollowmere" ? "Hollowmere" : name;
}

std::string PlayerPicturesFolder(const char* userDirs, const char* home, const std::string& name) {
  const std::string homeText = home != nullptr ? home : "";
  std::string folder;
  // A line XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path); the
  // file is small, and only its first few kilobytes are looked at.
  const std::string text = userDirs != nullptr ? std::string(userDirs).substr(0, 16384) : "";
  const std::string key = "XDG_PICTURES_DIR=\"";
  const size_t at = text.find(key);
  if (at != std::string::npos && (at == 0 || text[at - 1] == '\n')) {
    const size_t start = at + key.size();
    const size_t end = text.find('"', start);
    if (end != std::string::npos) {
      folder = text.substr(start, end - start);
      if (folder.compare(0, 5, "$HOME") == 0)
        folder = homeText.empty() ? "" : homeText + folder.substr(5);
    }
  }
  if (folder.empty() || folder[0] != '/') folder = homeText.empty() ? "" : homeText + "/Pictures";
  if (folder.empty() || folder[0] != '/') return "";
  return folder + "/" + StoryPicturesName(name);
}

void SetPicturesFolder(const std::string& folder) {
  picturesFolder = folder;
}

const std::string& PicturesFolder() {
  return picturesFolder;
}

void SetPlayerFolder(const std::string& folder) {
  playerFolder = folder;
}

const std::string& PlayerFolder() {
  return playerFolder;
}

bool ReadUserFile(const char* name, std::string* bytes, size_t maxBytes) {
  bytes->clear();
  if (playerFolder.empty() || maxBytes == 0) return false;
  // A regular file only, read within the bound: a pipe or a device under the
  // name is refused at once.
  std::string buffer(maxBytes, '\0');
  const long n = ReadFileBounded((playerFolder + "/" + name).c_str(),
                                 reinterpret_cast<unsigned char*>(&buffer[0]), maxBytes);
  if (n < 0) return false;
  buffer.resize(static_cast<size_t>(n));
  *bytes = std::move(buffer);
  return true;
}

bool WriteUserFile(const char* name, const std::string& bytes) {
  if (playerFolder.empty() || !MakeFolders(playerFolder.c_str())) return false;
  // Two copies of the game may share the folder: its lock keeps each write
  // whole and lets the one holding it clear what a crashed write left.
  const int lock = LockFolder(playerFolder.c_str());
  if (lock < 0) return false;
  const std::string path = playerFolder + "/" + name;
  RemoveLeftTemporaries(path.c_str());
  const bool ok = WriteFileAtomically(
      path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  UnlockFolder(lock);
  return ok;
}
