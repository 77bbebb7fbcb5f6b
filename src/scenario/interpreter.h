// The script interpreter: one command line or one typewriter step per frame.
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

// Forward label jump modes.
enum JumpMode {
  JumpAlways,          // J: register = label, then search
  JumpConditional,     // j, and s without a leading '0' in field 2
  JumpSetRegister,     // s with field 2 beginning with '0'
  JumpChoice           // S: register = label; the choice steps over the label line
};

constexpr int kFieldCount = 5;
constexpr int kFieldBytes = 20;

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
  int resultCode = 0;
  char fields[kFieldCount][kFieldBytes] = {};
};
extern Interpreter interp;

inline int& WaitFlagRef(WaitFlag f) { return interp.waitFlags[f]; }
bool AnyWaitFlag();

void StepScript();
void ResetInterpreter();
void RunCommand(int lineIndex);
// Returns true when a label line was found (line now indexes it).
bool JumpToLabel(unsigned char label, JumpMode mode);
// Reads a field as a decimal number (blanks, sign, digits); 0 when none.
int FieldNumber(const char* field);
