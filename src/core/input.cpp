// Once a frame, the whole keyboard and the three mouse buttons become hold
// counters: 0 while up, else the number of samples in a row the key was down.
#include "core/input.h"

#include <climits>

#include "core/scene.h"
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

void AddPadKeys(unsigned char keys[256], int padButtons, bool atTable) {
  struct PadKey {
    int button;
    unsigned char key;
    unsigned char tableKey;
  };
  static const PadKey kPadKeys[] = {
      {PadA, KeyEnter, KeyEnter},
      {PadB, KeyEscape, KeyEscape},
      {PadX, KeySpace, KeyQ},
      {PadY, KeyF1, KeyF1},
      {PadStart, KeyF2, KeyF2},
      {PadBack, KeyLeftCtrl, KeyLeftCtrl},
      {PadLeftShoulder, KeyPageUp, KeyPageUp},
      {PadRightShoulder, KeyTab, KeyTab},
      {PadDpadUp, KeyUp, KeyW},
      {PadDpadDown, KeyDown, KeyS},
      {PadDpadLeft, KeyLeft, KeyA},
      {PadDpadRight, KeyRight, KeyD},
  };
  // Back and Start together are the screenshot key (F12), not skip and the
  // preferences.
  const int shot = (1 << PadBack) | (1 << PadStart);
  if ((padButtons & shot) == shot) {
    keys[KeyF12] = 1;
    padButtons &= ~shot;
  }
  for (const PadKey& p : kPadKeys)
    if (padButtons & (1 << p.button)) keys[atTable ? p.tableKey : p.key] = 1;
}

void SampleInput() {
  unsigned char keys[256] = {};
  GetKeyboardState(keys);
  const int pad = GetPadButtons();
  if (pad != 0) AddPadKeys(keys, pad, shell.currentScene == SceneBlackjack);
  CountHolds(input, keys, GetMouseButtons());
}
