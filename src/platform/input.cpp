// Keyboard and mouse state as the game reads it. Live, SDL events update it
// inside PumpMessages; in a replay the log's events do. The keyboard state
// is indexed by the game's key codes (the DirectInput scan codes), mapped
// from SDL scancodes by the table below.
#include <string.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

struct KeyMapping {
  SDL_Scancode scancode;
  unsigned char code;
};

// The whole standard keyboard, plus the keys of Japanese layouts.
const KeyMapping kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},  // kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},  // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // henkan (convert)
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // muhenkan (no convert)
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_LANG5, 0x94},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
};

constexpr int kMaxPads = 4;
constexpr int kStickThreshold = 16000;  // of 32767: a stick pushed this far acts as the d-pad

// SDL's controller buttons in the order of PadButton.
const SDL_GameControllerButton kPadButtons[PadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// The controllers plugged in, live. Their buttons are merged into one set.
struct Pads {
  SDL_GameController* open[kMaxPads] = {};
  SDL_JoystickID ids[kMaxPads] = {};
  int stickBits[kMaxPads] = {};  // d-pad bits the left stick holds
};
Pads pads;

// A key or button pressed and released between two frames is still seen:
// it reads as down for the frame in which it was pressed, and its release
// takes effect at the next frame.
struct InputDevices {
  unsigned char keyPressedNow[256] = {};  // went down since the frame began
  unsigned char keyReleaseLater[256] = {};
  int buttonsPressedNow = 0;
  int buttonsReleaseLater = 0;
  unsigned char keys[256] = {};
  int buttons = 0;
  int x = 0, y = 0;    // game pixels
  int wheel = 0;       // notches of the current frame
  int padButtons = 0;  // PadButton bits
  int padPressedNow = 0;
  int padReleaseLater = 0;
  int padConnected = 0;
  // Keys and buttons that went down inside a modal text entry: the entry has
  // used them, so the game never sees them, not even while they stay held
  // after it; their release only clears the mark.
  unsigned char keySwallowed[256] = {};
  int buttonsSwallowed = 0;
};
InputDevices devices;

int ButtonBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return MouseLeftBit;
    case SDL_BUTTON_RIGHT:
      return MouseRightBit;
    case SDL_BUTTON_MIDDLE:
      return MouseMiddleBit;
    default:
      return 0;
  }
}

int PadBit(Uint8 sdlButton) {
  for (int i = 0; i < PadButtonCount; i++)
    if (kPadButtons[i] == sdlButton) return 1 << i;
  return 0;
}

void SetPadBits(int bits, bool down) {
  if (down) {
    devices.padButtons |= bits;
    devices.padPressedNow |= bits;
    devices.padReleaseLater &= ~bits;
  } else {
    devices.padReleaseLater |= bits & devices.padPressedNow;
    devices.padButtons &= ~(bits & ~devices.padPressedNow);
  }
}

int FindPad(SDL_JoystickID id) {
  for (int i = 0; i < kMaxPads; i++)
    if (pads.open[i] && pads.ids[i] == id) return i;
  return -1;
}

void CountPads() {
  int n = 0;
  for (SDL_GameController* c : pads.open)
    if (c) n++;
  devices.padConnected = n > 0 ? 1 : 0;
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (FindPad(id) >= 0) return;
  for (int i = 0; i < kMaxPads; i++) {
    if (pads.open[i]) continue;
    pads.open[i] = SDL_GameControllerOpen(deviceIndex);
    if (!pads.open[i]) return;
    pads.ids[i] = id;
    pads.stickBits[i] = 0;
    break;
  }
  CountPads();
}

// A pad pulled out lets go of every button: none stays held for ever.
void ClosePad(SDL_JoystickID id) {
  const int i = FindPad(id);
  if (i < 0) return;
  SDL_GameControllerClose(pads.open[i]);
  pads.open[i] = nullptr;
  pads.stickBits[i] = 0;
  CountPads();
  if (!devices.padConnected) SetPadBits(devices.padButtons, false);
}

// The left stick pushed past the threshold holds the d-pad direction.
void MoveStick(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  const int i = FindPad(id);
  if (i < 0) return;
  int lowBit = 0, highBit = 0;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    lowBit = 1 << PadDpadLeft;
    highBit = 1 << PadDpadRight;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    lowBit = 1 << PadDpadUp;
    highBit = 1 << PadDpadDown;
  } else {
    return;
  }
  const int want = value <= -kStickThreshold ? lowBit : value >= kStickThreshold ? highBit : 0;
  const int had = pads.stickBits[i] & (lowBit | highBit);
  if (want == had) return;
  if (had) SetPadBits(had, false);
  if (want) SetPadBits(want, true);
  pads.stickBits[i] = (pads.stickBits[i] & ~(lowBit | highBit)) | want;
}

}  // namespace

void OpenGamePads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  SDL_GameControllerEventState(SDL_ENABLE);
  // Pads already plugged in arrive as "added" events with the first poll.
}

void CloseGamePads() {
  for (int i = 0; i < kMaxPads; i++) {
    if (pads.open[i]) SDL_GameControllerClose(pads.open[i]);
  }
  pads = Pads{};
}

int KeyCodeForScancode(SDL_Scancode sc) {
  for (const KeyMapping& m : kKeyTable)
    if (m.scancode == sc) return m.code;
  return 0;
}

void ApplyLiveInputEvent(const SDL_Event& e) {
  if (TakeFrameEntryEvent(e)) return;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int code = KeyCodeForScancode(e.key.keysym.scancode);
      if (!code) break;
      if (devices.keySwallowed[code]) {
        // Still held from inside an entry (a repeat) or now released; a new
        // press means the release was lost (focus moved): it counts again.
        if (e.type == SDL_KEYDOWN && e.key.repeat) break;
        devices.keySwallowed[code] = 0;
        if (e.type == SDL_KEYUP) break;
      }
      if (e.type == SDL_KEYDOWN) {
        devices.keys[code] = 1;
        devices.keyPressedNow[code] = 1;
        devices.keyReleaseLater[code] = 0;
      } else if (devices.keyPressedNow[code]) {
        devices.keyReleaseLater[code] = 1;
      } else {
        devices.keys[code] = 0;
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int bit = ButtonBit(e.button.button);
      WindowToGame(e.button.x, e.button.y, &devices.x, &devices.y);
      if (devices.buttonsSwallowed & bit) {
        devices.buttonsSwallowed &= ~bit;
        if (e.type == SDL_MOUSEBUTTONUP) break;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        devices.buttons |= bit;
        devices.buttonsPressedNow |= bit;
        devices.buttonsReleaseLater &= ~bit;
      } else if (devices.buttonsPressedNow & bit) {
        devices.buttonsReleaseLater |= bit;
      } else {
        devices.buttons &= ~bit;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      WindowToGame(e.motion.x, e.motion.y, &devices.x, &devices.y);
      break;
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      devices.wheel += notches;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (FindPad(e.cbutton.which) >= 0)
        SetPadBits(PadBit(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      MoveStick(e.caxis.which, e.caxis.axis, e.caxis.value);
      break;
    case SDL_WINDOWEVENT:
      // Keys released while another window had the focus never report "up".
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        memset(devices.keys, 0, sizeof devices.keys);
        memset(devices.keyReleaseLater, 0, sizeof devices.keyReleaseLater);
        devices.buttons = 0;
        devices.buttonsReleaseLater = 0;
        devices.padButtons = 0;
        devices.padReleaseLater = 0;
        memset(devices.keySwallowed, 0, sizeof devices.keySwallowed);
        devices.buttonsSwallowed = 0;
      }
      break;
    default:
      break;
  }
}

void ApplyEntryInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      int code = KeyCodeForScancode(e.key.keysym.scancode);
      // A key held since before the entry stays as it was.
      if (code && !devices.keys[code]) devices.keySwallowed[code] = 1;
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      int bit = ButtonBit(e.button.button);
      WindowToGame(e.button.x, e.button.y, &devices.x, &devices.y);
      if (!(devices.buttons & bit)) devices.buttonsSwallowed |= bit;
      break;
    }
    case SDL_MOUSEWHEEL:
      break;  // the entry has no use for the wheel; the game must not see it
    default:
      // Releases (of swallowed or earlier-held keys and buttons), pointer
      // motion and focus changes keep the state true for after the entry.
      ApplyLiveInputEvent(e);
      break;
  }
}

void BeginInputFrame() {
  devices.wheel = 0;
  for (int code = 0; code < 256; code++)
    if (devices.keyReleaseLater[code]) devices.keys[code] = 0;
  memset(devices.keyPressedNow, 0, sizeof devices.keyPressedNow);
  memset(devices.keyReleaseLater, 0, sizeof devices.keyReleaseLater);
  devices.buttons &= ~devices.buttonsReleaseLater;
  devices.buttonsPressedNow = 0;
  devices.buttonsReleaseLater = 0;
  devices.padButtons &= ~devices.padReleaseLater;
  devices.padPressedNow = 0;
  devices.padReleaseLater = 0;
}

void SetReplayKey(int code, bool down) {
  devices.keys[code & 0xFF] = down ? 1 : 0;
}

void SetReplayMouseButton(int bit, bool down) {
  if (down)
    devices.buttons |= bit;
  else
    devices.buttons &= ~bit;
}

void SetReplayMousePosition(int x, int y) {
  devices.x = x;
  devices.y = y;
}

void SetReplayPadButton(int button, bool down) {
  if (button < 0 || button >= PadButtonCount) return;
  if (down)
    devices.padButtons |= 1 << button;
  else
    devices.padButtons &= ~(1 << button);
}

void SetReplayPadConnected(bool connected) {
  devices.padConnected = connected ? 1 : 0;
  if (!connected) devices.padButtons = 0;
}

void AddReplayWheel(int notches) {
  devices.wheel += notches;
}

void CurrentInputState(unsigned char keys[256], int* buttons, int* x, int* y, int* wheel) {
  memcpy(keys, devices.keys, sizeof devices.keys);
  *buttons = devices.buttons;
  *x = devices.x;
  *y = devices.y;
  *wheel = devices.wheel;
}

void ResetInputDevices() {
  devices = InputDevices{};
}

void GetMousePosition(int* x, int* y) {
  if (x) *x = devices.x;
  if (y) *y = devices.y;
}

int GetMouseButtons() {
  return devices.buttons;
}

void GetKeyboardState(unsigned char state[256]) {
  if (state) memcpy(state, devices.keys, sizeof devices.keys);
}

int GetMouseWheel() {
  return devices.wheel;
}

int GetPadButtons() {
  return devices.padButtons;
}

int PadConnected() {
  return devices.padConnected;
}

void CurrentPadState(int* buttons, int* connected) {
  *buttons = devices.padButtons;
  *connected = devices.padConnected;
}
