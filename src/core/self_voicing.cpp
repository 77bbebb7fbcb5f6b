// Self-voicing: the preference gate in front of the platform's speech.
#include "core/self_voicing.h"

#include "core/preferences.h"
#include "platform/platform.h"

SelfVoicing selfVoicing;

namespace {
// 読み上げ：オン / 読み上げ：オフ
constexpr const char* kVoicingOn = "\x93\xc7\x82\xdd\x8f\xe3\x82\xb0\x81\x46\x83\x49\x83\x93";
constexpr const char* kVoicingOff = "\x93\xc7\x82\xdd\x8f\xe3\x82\xb0\x81\x46\x83\x49\x83\x74";
}  // namespace

void SayAloud(const char* text) {
  if (prefs.selfVoicing) Speak(text, 0);
}

void SayAloudNow(const char* text) {
  if (prefs.selfVoicing) Speak(text, 1);
}

void SayFocus(int owner, int index, const char* text) {
  if (owner == selfVoicing.focusOwner && index == selfVoicing.focusIndex) return;
  selfVoicing.focusOwner = owner;
  selfVoicing.focusIndex = index;
  SayAloudNow(text);
}

void ForgetFocus() {
  selfVoicing.focusOwner = FocusNone;
  selfVoicing.focusIndex = -1;
}

void ToggleSelfVoicing() {
  prefs.selfVoicing = prefs.selfVoicing ? 0 : 1;
  SavePreferences();
  Speak(prefs.selfVoicing ? kVoicingOn : kVoicingOff, 1);
  ForgetFocus();
}
