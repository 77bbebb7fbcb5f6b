// The script interpreter: one command line or one typewriter step per frame.
#pragma once

#include "core/story_state.h"

// Forward label jump modes.
enum JumpMode {
  JumpAlways,       // J: register = label, then search
  JumpConditional,  // j, and s without a leading '0' in field 2
  JumpSetRegister,  // s with field 2 beginning with '0'
  JumpChoice        // S: register = label; the choice steps over the label line
};

void StepScript();
void ResetInterpreter();
void RunCommand(int lineIndex);
// Returns true when a label line was found (line now indexes it).
bool JumpToLabel(unsigned char label, JumpMode mode);
// Reads a field as a decimal number (blanks, sign, digits); 0 when none.
int FieldNumber(const char* field);
