// The endings screen, opened from the title: one card for each ending the
// story holds (the scripts end1 ... end9), showing the ending's picture once
// the player has seen it (its lasting flag $endN is set, by the staff roll
// that closes it) and a blank card before. A click, Enter, Escape or the
// right button goes back to the title.
#pragma once

constexpr int kMaxEndings = 9;

struct EndingsScreen {
  int open = 0;
  int count = 0;                  // cards shown
  int number[kMaxEndings] = {};   // the N of each card's script endN
  int seen[kMaxEndings] = {};     // its lasting flag was set
  int picture[kMaxEndings] = {};  // "resource/img/system/endingN.png", when seen
  int blankCard = 0;              // "resource/img/system/ending_blank.png"
  int background = 0;             // "resource/img/system/config_base.png"
};
extern EndingsScreen endingsScreen;

// Loads the cards for the endings the story holds and the player has seen.
void OpenEndingsScreen();
// Draws the screen and reads its input; closes it when the player leaves.
void RunEndingsScreen();
void CloseEndingsScreen();

// The lasting flag that marks a script's ending as seen: "$" + the script's
// name ("$end2"); empty when the name cannot be a flag.
void EndingFlagName(const char* scriptName, char out[20]);
