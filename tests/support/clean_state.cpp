// Every test starts from a clean state, whatever the tests before it left: a
// listener run before each test puts the game's records (ResetGameState) and
// the platform's settings, input devices and trace back to their start
// values. The unit tests are also run in a shuffled order to keep it so.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"
#include "shell/game_state.h"

namespace {

class CleanState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ResetGameState();
    platformConfig = PlatformConfig{};  // a live start turns the virtual clock off
    ResetInputDevices();
    SetTraceSink(nullptr);
    SetTraceFrame(0);
    SetTextEncoding(TextShiftJis);  // a UTF-8 story run in the test process leaves it set
    SetTextFonts(nullptr, 0);
    SetLocalizedResources("");
  }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanState);
  return true;
}();

}  // namespace
