// A story fixture for unit tests of the interpreter, the text window and the
// sound commands: resets the records they use, puts Shift-JIS lines into the
// store, and runs StepScript frame by frame with keys and the left button
// held as a player would hold them. The kit trace is collected per test.
#pragma once
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"
#include "shell/main_loop.h"
#include "shell/scene_change.h"
#include "shell/system_menu.h"
#include "support/game_folder.h"
#include "support/game_test.h"

class StoryTest : public GameTest {
 protected:
  void SetUp() override {
    ReleaseAllSounds();
    GameTest::SetUp();
    memset(keys_, 0, sizeof keys_);
    buttons_ = 0;
    frame_ = 0;
    CollectTrace();
  }

  // Puts UTF-8 lines into the store from line `first` on, as Shift-JIS.
  void Lines(const std::vector<std::string>& utf8, int first = 0) {
    for (size_t i = 0; i < utf8.size() && first + static_cast<int>(i) < kScriptLines; ++i) {
      const std::string sjis = ToSjis(utf8[i]);
      snprintf(script.lines[first + i], kLineBytes, "%s", sjis.c_str());
    }
  }
  static std::string Sjis(const std::string& utf8) { return ToSjis(utf8); }
  static std::string Utf8(const char* sjis) { return ToUtf8(sjis); }
  std::string Row(int r) const { return ToUtf8(page.rows[r]); }
  std::vector<std::string> Rows() const { return {Row(0), Row(1), Row(2)}; }
  void SetName(int slot, const std::string& utf8) {
    const std::string sjis = ToSjis(utf8);
    memset(names.slots[slot], 0, sizeof names.slots[slot]);
    memcpy(names.slots[slot], sjis.data(), sjis.size() < 10 ? sjis.size() : 10);
  }

  // Input as the player holds it; takes effect at the next frame's sample.
  void Down(int key) { keys_[key & 0xFF] = 1; }
  void Up(int key) { keys_[key & 0xFF] = 0; }
  void MouseDown() { buttons_ |= MouseLeftBit; }
  void MouseUp() { buttons_ &= ~MouseLeftBit; }

  // One frame of the text layer: sample the holds, then StepScript.
  void Frame() {
    ++frame_;
    SetTraceFrame(frame_);
    CountHolds(input, keys_, buttons_);
    StepScript();
    CarryOutSceneRequest();  // as the frame loop does after the scene's step
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A key held for exactly one frame.
  void Press(int key) {
    Down(key);
    Frame();
    Up(key);
  }
  void Click() {
    MouseDown();
    Frame();
    MouseUp();
  }
  // Runs frames until pred holds (at most limit); returns the frame it held at, or -1.
  template <typename Pred>
  int FrameWhen(Pred pred, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      Frame();
      if (pred()) return frame_;
    }
    return -1;
  }

  // Trace lines of frame k containing needle.
  std::vector<std::string> TraceLines(const std::string& needle, int k = -1) const {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < trace.size()) {
      size_t end = trace.find('\n', start);
      if (end == std::string::npos) end = trace.size();
      const std::string line = trace.substr(start, end - start);
      start = end + 1;
      if (line.find(needle) == std::string::npos) continue;
      if (k >= 0 && line.compare(0, std::to_string(k).size() + 1, std::to_string(k) + " ") != 0)
        continue;
      out.push_back(line);
    }
    return out;
  }

  int frame_ = 0;

 private:
  unsigned char keys_[256] = {};
  int buttons_ = 0;
};

// Runs a test body inside a throw-away game folder as the working directory.
class ScopedGameFolder {
 public:
  ScopedGameFolder() {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(folder.path(), ec);
  }
  ~ScopedGameFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  GameFolder folder;

 private:
  std::filesystem::path previous_;
};
