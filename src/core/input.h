// Hold counters sampled once a frame: a count of 1 is a fresh press; a reader
// consumes a press by raising the count past 1.
#pragma once

struct InputState {
  int keyHold[256] = {};
  int mouseLeftHold = 0;
  int mouseRightHold = 0;
  int mouseMiddleHold = 0;
};
extern InputState input;

// Reads the keyboard and the mouse buttons from the kit and counts them.
void SampleInput();
// Counts one sample: keys[code] nonzero is down; buttons holds MouseButtonBit bits.
void CountHolds(InputState& state, const unsigned char keys[256], int buttons);
inline bool KeyPressed(int code) {
  return input.keyHold[code & 0xFF] == 1;
}
