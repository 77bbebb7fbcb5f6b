// The per-user folder and its whole-file reads and atomic writes.
#include "core/user_files.h"

#include "platform/platform.h"

#if defined(__unix__) || defined(__APPLE__)
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

std::string playerFolder;

}  // namespace

std::string PlayerConfigFolder(const char* xdgConfigHome, const char* home) {
  // Relative values of XDG_CONFIG_HOME are invalid and ignored.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
    return std::string(xdgConfigHome) + "/hollowmere";
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config/hollowmere";
  return "";
}

void SetPlayerFolder(const std::string& folder) {
  playerFolder = folder;
}

const std::string& PlayerFolder() {
  return playerFolder;
}

bool ReadUserFile(const char* name, std::string* bytes, size_t maxBytes) {
  bytes->clear();
  if (playerFolder.empty()) return false;
  std::FILE* f = std::fopen((playerFolder + "/" + name).c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  bool ok = true;
  while (bytes->size() < maxBytes) {
    const size_t want = std::min(sizeof buffer, maxBytes - bytes->size());
    const size_t n = std::fread(buffer, 1, want, f);
    bytes->append(buffer, n);
    if (n < want) {
      ok = std::ferror(f) == 0;
      break;
    }
  }
  std::fclose(f);
  return ok;
}

bool WriteUserFile(const char* name, const std::string& bytes) {
  if (playerFolder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(playerFolder, ec);
  if (!std::filesystem::is_directory(playerFolder, ec)) return false;
  const std::string path = playerFolder + "/" + name;
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  ok =
      ok && SyncPath(temporary.c_str(), false) && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    return false;
  }
  SyncPath(playerFolder.c_str(), true);
  return true;
}
