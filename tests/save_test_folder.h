// Save tests run in a throw-away working directory: the game reads and writes
// its save files relative to the working directory.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScopedWorkingFolder {
 public:
  ScopedWorkingFolder() {
    char pattern[] = "/tmp/hm-save-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made ? made : "";
    previous_ = std::filesystem::current_path(error_);
    if (!folder_.empty()) std::filesystem::current_path(folder_, error_);
  }
  ~ScopedWorkingFolder() {
    std::filesystem::current_path(previous_, error_);
    if (!folder_.empty()) {
      // Read-only folders made by a test must become writable to be removed.
      for (auto& entry : std::filesystem::recursive_directory_iterator(folder_, error_)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error_);
      }
      std::filesystem::remove_all(folder_, error_);
    }
  }
  bool ok() const { return !folder_.empty(); }

 private:
  std::string folder_;
  std::filesystem::path previous_;
  std::error_code error_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int Le32(const std::string& bytes, size_t offset) {
  if (offset + 4 > bytes.size()) return 0x7EADBEEF;
  unsigned v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int>(v);
}
