// Save tests run in a throw-away working directory (ScopedWorkingFolder): the
// game reads and writes its save files relative to the working directory.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/scene.h"
#include "shell/game_state.h"
#include "support/game_test.h"
#include "support/temporary_folder.h"

// A fresh game in the story scene, as a save or a load meets it.
inline void ResetToStory() {
  ResetGameState();
  shell.currentScene = SceneStory;
}

// Save tests: a fresh game in the story scene, in a throw-away working folder.
class SaveFolderTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    GameTest::SetUp();
    shell.currentScene = SceneStory;
  }

  ScopedWorkingFolder folder_;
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
