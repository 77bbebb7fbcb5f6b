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
// A game controller plays through the keys its buttons stand for: A is Enter,
// B Escape, Start F2 (preferences), the shoulders Page Up (backlog) and Tab
// (auto), Back left Ctrl (skip while held); the d-pad is the arrows and X
// Space, except at the blackjack table (atTable), where the d-pad is W and S
// (stake) and A and D (hit and stand) and X is Q (the trick). Y is F1 (the
// help); Back and Start together are F12 (a screenshot).
void AddPadKeys(unsigned char keys[256], int padButtons, bool atTable);
inline bool KeyPressed(int code) {
  return input.keyHold[code & 0xFF] == 1;
}
