// Self-voicing: the game reads its texts aloud for a player who turned it on
// (the V key or the preferences): each page as it appears with the speaker's
// name first, the entry under the cursor or pointer, each screen's title, the
// notes, and the blackjack table's cards, totals, bets and results. Texts are
// in the game's own text encoding; the platform queues them and never waits.
#pragma once

// What is under the cursor, remembered so that a cursor held on one entry is
// said once, not every frame.
enum FocusOwner {
  FocusNone = 0,
  FocusChoice,
  FocusSystemMenu,
  FocusTitle,
  FocusPreferences,
  FocusSaveScreen,
  FocusPrompt,
  FocusTable,
  FocusNameBoard,
  FocusOther,
};

struct SelfVoicing {
  int focusOwner = FocusNone;
  int focusIndex = -1;
};
extern SelfVoicing selfVoicing;

// Says text after what is being said (nothing while self-voicing is off).
void SayAloud(const char* text);
// Says text at once, cutting off what is being said and what waits.
void SayAloudNow(const char* text);
// Says text when the entry (owner, index) newly has the cursor; the same entry
// again says nothing.
void SayFocus(int owner, int index, const char* text);
// As SayFocus, but the first entry of an owner that newly has the cursor is
// said after what is being said (a question, then the answer under the
// cursor); later moves cut in as SayFocus does.
void SayFirstFocus(int owner, int index, const char* text);
// Forgets the entry under the cursor, so the next SayFocus speaks (a screen
// that opens again).
void ForgetFocus();
// Turns self-voicing on or off, keeps it in the preferences and says so (the
// word that it is off is the last thing said).
void ToggleSelfVoicing();
