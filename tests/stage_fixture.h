// Shared set-up of the stage tests: a throw-away game folder holding tiny
// pictures under the stage's file names, the kit started so that those
// pictures load (their handles then carry their paths into the trace), and
// the game's records reset before each test (GameTest).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/image_cache.h"
#include "stage/layers.h"
#include "support/game_folder.h"
#include "support/game_test.h"

namespace stage_test {

// Every picture the stage tests load.
inline const std::vector<std::string>& FixturePictures() {
  static const std::vector<std::string> paths = {
      "resource/img/bg/bg01.png",     "resource/img/bg/bg02.png",
      "resource/img/bg/bg03.png",     "resource/img/bg/flash.png",
      "resource/img/chara/chA.png",   "resource/img/chara/chB.png",
      "resource/img/chara/chC.png",   "resource/img/chara2/chE1.png",
      "resource/img/chara2/chE2.png", "resource/img/chara2/chE3.png",
      "resource/img/effect/snow.png",
  };
  return paths;
}

class StageTest : public GameTest {
 protected:
  static void SetUpTestSuite() {
    folder() = std::make_unique<GameFolder>();
    ASSERT_TRUE(folder()->path().size() > 0);
    for (const std::string& relative : FixturePictures()) folder()->WritePng(relative, 1, 1);
    workingFolder() = std::make_unique<WorkingFolderScope>(folder()->path());
    ASSERT_TRUE(workingFolder()->ok());
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platformReady() = PlatformInit() == 0;
  }

  static void TearDownTestSuite() {
    ForgetCache();
    PlatformEnd();
    workingFolder().reset();
    folder().reset();
  }

  void SetUp() override {
    ASSERT_TRUE(platformReady()) << "the kit did not start";
    ForgetCache();
    GameTest::SetUp();
    SeedRandom(1);
    CollectTrace();
  }

  // Gives back every cached picture and empties the cache.
  static void ForgetCache() {
    for (ImageCacheEntry& row : imageCache.rows)
      if (row.handle > 0) DeleteHandle(row.handle);
    imageCache = ImageCache{};
  }

  // The trace lines of frame k that contain needle (all lines for "").
  std::vector<std::string> Lines(int frame, const std::string& needle = "") const {
    std::vector<std::string> out;
    const std::string prefix = std::to_string(frame) + " ";
    size_t start = 0;
    while (start < trace.size()) {
      size_t end = trace.find('\n', start);
      if (end == std::string::npos) end = trace.size();
      std::string line = trace.substr(start, end - start);
      if (line.compare(0, prefix.size(), prefix) == 0 && line.find(needle) != std::string::npos)
        out.push_back(line.substr(prefix.size()));
      start = end + 1;
    }
    return out;
  }

  // Every trace line containing needle, whatever its frame.
  int Count(const std::string& needle) const {
    int n = 0;
    for (size_t at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1))
      n++;
    return n;
  }

  // The cache row holding path, or nullptr.
  static const ImageCacheEntry* Row(const std::string& path) {
    for (const ImageCacheEntry& row : imageCache.rows)
      if (row.path[0] != '\0' && path == row.path) return &row;
    return nullptr;
  }

  static int TakenRows() {
    int n = 0;
    for (const ImageCacheEntry& row : imageCache.rows)
      if (row.path[0] != '\0') n++;
    return n;
  }

 private:
  static std::unique_ptr<GameFolder>& folder() {
    static std::unique_ptr<GameFolder> f;
    return f;
  }
  static std::unique_ptr<WorkingFolderScope>& workingFolder() {
    static std::unique_ptr<WorkingFolderScope> f;
    return f;
  }
  static bool& platformReady() {
    static bool ready = false;
    return ready;
  }
};

}  // namespace stage_test
