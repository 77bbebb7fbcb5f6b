// Shared set-up of the stage tests: a throw-away game folder holding tiny
// pictures under the stage's file names, the kit started so that those
// pictures load (their handles then carry their paths into the trace), and
// every stage record reset before each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

namespace stage_test {

// A 1x1 white PNG.
inline const std::string& TinyPng() {
  static const std::string bytes(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
      "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63"
      "\xf8\x0f\x04\x00\x09\xfb\x03\xfd\xfb\x5e\x6b\x2b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
      "\x60\x82",
      68);
  return bytes;
}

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

inline void MakeFolders(const std::string& path) {
  for (size_t i = 1; i < path.size(); i++)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

class StageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char cwd[4096];
    previousFolder() = getcwd(cwd, sizeof cwd) ? cwd : ".";
    char folder[] = "/tmp/hollowmere-stage-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    gameFolder() = folder;
    for (const std::string& relative : FixturePictures()) {
      std::string path = gameFolder() + "/" + relative;
      MakeFolders(path);
      FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(TinyPng().data(), 1, TinyPng().size(), f);
      std::fclose(f);
    }
    ASSERT_EQ(chdir(gameFolder().c_str()), 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platformReady() = PlatformInit() == 0;
  }

  static void TearDownTestSuite() {
    ForgetCache();
    PlatformEnd();
    if (chdir(previousFolder().c_str()) != 0) return;
    std::string command = "rm -rf '" + gameFolder() + "'";
    if (std::system(command.c_str()) != 0) return;
  }

  void SetUp() override {
    ASSERT_TRUE(platformReady()) << "the kit did not start";
    ForgetCache();
    interp = Interpreter{};
    layers = StageLayers{};
    backgrounds = Backgrounds{};
    characters = Characters{};
    effects = Effects{};
    SeedRandom(1);
    trace.clear();
    SetTraceFrame(0);
    SetTraceSink(&trace);
  }

  void TearDown() override { SetTraceSink(nullptr); }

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

  std::string trace;

 private:
  static std::string& previousFolder() {
    static std::string s;
    return s;
  }
  static std::string& gameFolder() {
    static std::string s;
    return s;
  }
  static bool& platformReady() {
    static bool ready = false;
    return ready;
  }
};

}  // namespace stage_test
