// Once a frame, the whole keyboard and the three mouse buttons become hold
// counters: 0 while up, else the number of samples in a row the key was down.
#include "core/input.h"

#include <climits>

#include "platform/platform.h"

InputState input;

namespace {

// Counts a sample; a counter stops at its maximum instead of wrapping, so a
// key held for the whole run never reads as a fresh press again.
void Count(int& hold, bool down) {
  if (!down) {
    hold = 0;
  } else if (hold < INT_MAX) {
    hold += 1;
  }
}

}  // namespace

void CountHolds(InputState& state, const unsigned char keys[256], int buttons) {
  for (int code = 0; code < 256; ++code) Count(state.keyHold[code], keys[code] != 0);
  Count(state.mouseRightHold, (buttons & MouseRightBit) != 0);
  Count(state.mouseLeftHold, (buttons & MouseLeftBit) != 0);
  Count(state.mouseMiddleHold, (buttons & MouseMiddleBit) != 0);
}

void SampleInput() {
  unsigned char keys[256] = {};
  GetKeyboardState(keys);
  CountHolds(input, keys, GetMouseButtons());
}
