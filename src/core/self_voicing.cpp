// Self-voicing: the preference gate in front of the platform's speech.
#include "core/self_voicing.h"

#include <string>

#include "core/preferences.h"
#include "core/speech_text.h"
#include "platform/platform.h"

SelfVoicing selfVoicing;

void SayAloud(const char* text) {
  if (prefs.selfVoicing) Speak(text, 0);
}

void SayAloudNow(const char* text) {
  if (prefs.selfVoicing) Speak(text, 1);
}

void SayFocus(int owner, int index, const char* text) {
  // Silent only when both owner and index match; index 0 of a newly focused owner still speaks.
  if (owner == selfVoicing.focusOwner && index == selfVoicing.focusIndex) return;
  selfVoicing.focusOwner = owner;
  selfVoicing.focusIndex = index;
  SayAloudNow(text);
}

void SayFirstFocus(int owner, int index, const char* text) {
  // Only a new owner is queued behind current speech; a known owner goes through SayFocus and its
  // repeat check.
  if (owner == selfVoicing.focusOwner) {
    SayFocus(owner, index, text);
    return;
  }
  selfVoicing.focusOwner = owner;
  selfVoicing.focusIndex = index;
  SayAloud(text);
}

void ForgetFocus() {
  selfVoicing.focusOwner = FocusNone;
  selfVoicing.focusIndex = -1;
}

void ToggleSelfVoicing() {
  prefs.selfVoicing = prefs.selfVoicing ? 0 : 1;
  SavePreferences();
  const std::string utf8 = SpeechString(prefs.selfVoicing ? SpeechVoicingOn : SpeechVoicingOff);
  // Speak is called directly, not through SayAloudNow, so the word for off is still heard after
  // the flag has been cleared.
  Speak(GameText(utf8).c_str(), 1);
  ForgetFocus();
}
