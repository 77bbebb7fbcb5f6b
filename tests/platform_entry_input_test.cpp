// Input made inside the modal text entry is consumed there: a click or a key
// pressed while typing a name or a comment never reaches the game afterwards,
// not in the frame the entry ends nor in the next, not even while it is still
// held. Keys held since before the entry, and every release, stay true.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

SDL_Event Button(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Wheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  return e;
}

struct Seen {
  int buttons;
  bool enter, ctrl;
  int wheel;
};

Seen Now() {
  unsigned char keys[256];
  GetKeyboardState(keys);
  return Seen{GetMouseButtons(), keys[KeyEnter] != 0, keys[KeyLeftCtrl] != 0, GetMouseWheel()};
}

class EntryInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputDevices();
    BeginInputFrame();
  }
  void TearDown() override { ResetInputDevices(); }
};

TEST_F(EntryInput, WhatGoesDownInsideTheEntryNeverReachesTheGame) {
  const struct {
    const char* name;
    std::vector<SDL_Event> before, inside, after;  // the game's events, the entry's, the game's
  } cases[] = {
      {"a click in the field",
       {},
       {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
       {}},
      {"a button still held when the entry ends",
       {},
       {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)},
       {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)}},
      {"the Enter that confirms, repeating and released after",
       {},
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)},
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, true), Key(SDL_KEYUP, SDL_SCANCODE_RETURN)}},
      {"Enter pressed and released inside",
       {},
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYUP, SDL_SCANCODE_RETURN)},
       {}},
      {"the wheel", {}, {Wheel(2)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const SDL_Event& e : c.before) ApplyLiveInputEvent(e);
    for (const SDL_Event& e : c.inside) ApplyEntryInputEvent(e);
    Seen s = Now();  // the rest of the frame the entry ran in
    EXPECT_EQ(s.buttons, 0);
    EXPECT_FALSE(s.enter);
    EXPECT_EQ(s.wheel, 0);
    for (int frame = 0; frame < 2; frame++) {
      BeginInputFrame();
      if (frame == 0)
        for (const SDL_Event& e : c.after) ApplyLiveInputEvent(e);
      s = Now();
      EXPECT_EQ(s.buttons, 0) << "frame " << frame;
      EXPECT_FALSE(s.enter) << "frame " << frame;
    }
  }
}

TEST_F(EntryInput, LaterPressesAndKeysHeldFromBeforeStayTrue) {
  // Ctrl held since before the entry is still held inside and after it.
  ApplyLiveInputEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL));
  BeginInputFrame();
  ApplyEntryInputEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, true));
  ApplyEntryInputEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
  ApplyEntryInputEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
  BeginInputFrame();
  EXPECT_TRUE(Now().ctrl);
  // Its release inside a later entry is a release.
  ApplyEntryInputEvent(Key(SDL_KEYUP, SDL_SCANCODE_LCTRL));
  BeginInputFrame();
  EXPECT_FALSE(Now().ctrl);

  // A click after the entry is the game's again, and so is a fresh press of
  // a key whose release was lost while it was marked (the focus moved away).
  ApplyLiveInputEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
  EXPECT_EQ(Now().buttons, MouseLeftBit);
  ApplyEntryInputEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  BeginInputFrame();
  ApplyLiveInputEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  EXPECT_TRUE(Now().enter);
}

}  // namespace
