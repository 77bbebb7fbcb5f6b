// The story's shared record: the interpreter's cursor and the wait flags that
// hold the script, the skip and page-finish requests, and the two story
// gauges. The stage, the table and the screens read and set these values
// without depending on the interpreter's code.
#pragma once

enum WaitFlag {
  WaitFlagPage = 0,
  WaitFlagEffect = 1,
  WaitFlagBackground = 2,
  WaitFlagMotion = 3,
  WaitFlagChoice = 4,
  WaitFlagMenu = 5,
  WaitFlagHold = 6,
  WaitFlagHidden = 7,
  WaitFlagNameEntry = 8,
  WaitFlagMenuPage = 9,
  WaitFlagCount = 10
};

constexpr int kFieldCount = 5;
constexpr int kFieldBytes = 20;
constexpr int kCallDepth = 8;  // calls waiting for their return

struct Interpreter {
  int line = 0;
  int column = 0;
  int waitFlags[WaitFlagCount] = {};
  unsigned char labelRegister = 0;
  int timedWait = 0;
  int tick = 0;
  int framesPerChar = 3;
  int finishPage = 0;
  int skipMode = 0;
  int skipStopFrames = 0;  // frames the note "skipping stopped at unread text" still shows
  int resultCode = 0;
  char fields[kFieldCount][kFieldBytes] = {};
  // The lines of the calls not yet returned from, innermost last.
  int callDepth = 0;
  int callLines[kCallDepth] = {};
  // Answers the next choice leaves out (bit k: answer k), set by the lines
  // before it and used up when it opens.
  unsigned hiddenAnswers = 0;
  // A page shown again (ShowPageAgain): the line it had reached. Up to it the
  // text is filled at once and click waits pass unrecorded; -1: none.
  int catchUpLine = -1;
};
extern Interpreter interp;

inline int& WaitFlagRef(WaitFlag f) {
  return interp.waitFlags[f];
}
bool AnyWaitFlag();

// Story values shared with the blackjack table and kept in a save.
struct StoryGauges {
  int gauge1 = 0;  // 0..4
  int gauge2 = 0;  // 0..3
  int gaugesVisible = 0;
};
extern StoryGauges gauges;

// The blackjack table's purses and round count: story state the table plays
// with and the story branches on, kept in a save.
struct Purses {
  int playerChips = 0;
  int dealerChips = 0;
  int blackjackRounds = 0;
};
// The round count stops here: the second table plays until a purse is empty,
// which takes far fewer rounds, so only a forged save comes near it.
constexpr int kMaxBlackjackRounds = 1000;
extern Purses purses;
