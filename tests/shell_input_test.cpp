// Hold counters: a press reads 1 in exactly one sample, a consumed press
// never reads 1 again until the key is released.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/input.h"
#include "platform/platform.h"

namespace {

// One sample per character: 'x' the key (or button) is down, '.' it is up.
struct HoldCase {
  const char* samples;
  const char* expectCounts;  // one digit per sample (capped display: '9' = 9 or more)
};

// Feeds each sample through one InputState; a key is down when its byte is 0x80 and a button when
// its bit is in the mask. Code -1 tests a button alone.
std::string CountsOf(const char* samples, int code, int buttonBit) {
  InputState state;
  std::string counts;
  for (const char* p = samples; *p; ++p) {
    unsigned char keys[256] = {};
    const bool down = *p == 'x';
    if (code >= 0) keys[code] = down ? 0x80 : 0;
    CountHolds(state, keys, down ? buttonBit : 0);
    int count = 0;
    if (code >= 0) count = state.keyHold[code];
    if (buttonBit == MouseLeftBit) count = state.mouseLeftHold;
    if (buttonBit == MouseRightBit) count = state.mouseRightHold;
    if (buttonBit == MouseMiddleBit) count = state.mouseMiddleHold;
    // Counts above 9 print as '9' so each sample takes one character.
    counts += static_cast<char>('0' + (count > 9 ? 9 : count));
  }
  return counts;
}

TEST(ShellInput, CountersCountConsecutiveDownSamples) {
  const HoldCase cases[] = {
      {"....", "0000"},
      {".xxx.", "01230"},
      {"x.x.", "1010"},
      {"xx..xx", "120012"},
  };
  const struct {
    int code;
    int bit;
  } sources[] = {{KeyEnter, 0},      {KeyEscape, 0},      {KeyDown, 0},        {0xFF, 0},
                 {-1, MouseLeftBit}, {-1, MouseRightBit}, {-1, MouseMiddleBit}};
  for (const auto& source : sources) {
    for (const HoldCase& c : cases) {
      EXPECT_EQ(CountsOf(c.samples, source.code, source.bit), c.expectCounts)
          << "samples " << c.samples << ", key " << source.code << ", button " << source.bit;
    }
  }
}

TEST(ShellInput, ButtonsFollowTheirOwnBitsOnly) {
  const struct {
    int buttons;
    int left, right, middle;
  } cases[] = {
      {MouseLeftBit, 1, 0, 0},
      {MouseRightBit, 0, 1, 0},
      {MouseMiddleBit, 0, 0, 1},
      {MouseLeftBit | MouseRightBit | MouseMiddleBit, 1, 1, 1},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    InputState state;
    const unsigned char keys[256] = {};
    CountHolds(state, keys, c.buttons);
    EXPECT_EQ(state.mouseLeftHold, c.left) << c.buttons;
    EXPECT_EQ(state.mouseRightHold, c.right) << c.buttons;
    EXPECT_EQ(state.mouseMiddleHold, c.middle) << c.buttons;
    // Button bits never move any key counter.
    for (int code = 0; code < 256; ++code) ASSERT_EQ(state.keyHold[code], 0) << code;
  }
}

TEST(ShellInput, AConsumedPressNeverReadsFreshAgainWhileHeld) {
  InputState state;
  unsigned char keys[256] = {};
  // A byte of 1, not 0x80, still counts as down, as the assertion below shows.
  keys[KeyEnter] = 1;
  CountHolds(state, keys, MouseLeftBit);
  ASSERT_EQ(state.keyHold[KeyEnter], 1);
  ASSERT_EQ(state.mouseLeftHold, 1);
  // A reader acts and consumes both presses.
  state.keyHold[KeyEnter] = 2;
  state.mouseLeftHold += 1;
  for (int sample = 0; sample < 5; ++sample) {
    CountHolds(state, keys, MouseLeftBit);
    EXPECT_GT(state.keyHold[KeyEnter], 1);
    EXPECT_GT(state.mouseLeftHold, 1);
  }
  // Released and pressed again: fresh once more.
  const unsigned char none[256] = {};
  // One released sample is what brings the counters back to 0, so the next press reads 1.
  CountHolds(state, none, 0);
  CountHolds(state, keys, MouseLeftBit);
  EXPECT_EQ(state.keyHold[KeyEnter], 1);
  EXPECT_EQ(state.mouseLeftHold, 1);
}

TEST(ShellInput, ALongHoldStaysAtTheLimitInsteadOfWrapping) {
  InputState state;
  // Starting one below INT_MAX, the first sample reaches the limit and later samples hold it
  // there.
  state.keyHold[KeySpace] = INT_MAX - 1;
  state.mouseRightHold = INT_MAX - 1;
  unsigned char keys[256] = {};
  keys[KeySpace] = 1;
  for (int sample = 0; sample < 3; ++sample) {
    CountHolds(state, keys, MouseRightBit);
    EXPECT_EQ(state.keyHold[KeySpace], INT_MAX);
    EXPECT_EQ(state.mouseRightHold, INT_MAX);
  }
}

}  // namespace
