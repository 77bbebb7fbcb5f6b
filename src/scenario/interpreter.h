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
// Runs the command at interp.column of the line: its fields are read into
// interp.fields (the command character first), then it is carried out.
void RunCommand(int lineIndex);
// Only reads the fields, as RunCommand does; false for a line outside the store.
bool ReadCommandFields(int lineIndex);
// Returns true when a label line was found (line now indexes it).
bool JumpToLabel(unsigned char label, JumpMode mode);

// Where a label line is looked for: forward from the line after the current
// one (every jump above), backward from the line before it, or forward and
// then from the script's first line (a called part may stand anywhere).
enum LabelSearch { SearchForward, SearchBackward, SearchAround };
// The index of the label line for label, or -1 when the script has none.
int FindLabelLine(unsigned char label, LabelSearch how);
// Reads a field as a decimal number (blanks, sign, digits); 0 when none.
int FieldNumber(const char* field);
