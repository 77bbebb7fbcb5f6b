// The one reset: records kept beside the code that owns them, outside the
// main records of their folder, are put back to their start values too.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "scenario/dev_reload.h"
#include "scenario/script_store.h"
#include "shell/game_state.h"
#include "support/temporary_folder.h"

namespace {

TEST(GameState, ResetForgetsWhatAnEarlierGameLeftInTheSmallerRecords) {
  ScopedWorkingFolder folder;
  ASSERT_TRUE(folder.ok());
  std::filesystem::create_directories("resource/text");
  // A real script is written so LoadScript in the first case has something to load and leaves a
  // nonzero fingerprint.
  std::ofstream("resource/text/text0.txt", std::ios::binary) << "#s,a\r\nline\r\n";
  struct Case {
    const char* record;
    std::function<void()> use;
    std::function<bool()> atStart;
  };
  const Case cases[] = {
      {"the loaded script's fingerprint", [] { LoadScript("text0"); },
       [] { return LoadedScriptFingerprint() == 0; }},
      {"the author's reload loop",
       [] {
         devReload.enabled = 1;
         devReload.framesToCheck = 7;
         std::snprintf(devReload.watchedName, sizeof devReload.watchedName, "text0");
         devReload.watchedFingerprint = 1234;
       },
       [] {
         return devReload.enabled == 0 && devReload.framesToCheck == 0 &&
                devReload.watchedName[0] == 0 && devReload.watchedFingerprint == 0;
       }},
  };
  for (const Case& c : cases) {
    // Resetting before use means a failed atStart check comes from the case's own change alone.
    ResetGameState();
    c.use();
    // Guards against a case that changes nothing, which would let the check after the reset pass
    // without proving anything.
    EXPECT_FALSE(c.atStart()) << c.record << ": the case changes nothing";
    ResetGameState();
    EXPECT_TRUE(c.atStart()) << c.record;
  }
}

}  // namespace
