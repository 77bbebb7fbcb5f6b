// The commands that keep and test the story's state: variables, conditions,
// answers offered on a condition, calls into a labelled part and the jump
// back. Each reads the fields the parser left in interp.fields.
#pragma once

#include <cstdint>

void CommandSetVariable();  // v NAME,CHANGE,VALUE
void CommandIf();           // ? A,COMPARE,B,LABEL
void CommandOfferIf();      // o ANSWER,A,COMPARE,B
void CommandCall();         // C LABEL
void CommandReturn();       // r
void CommandJumpBack();     // B LABEL

// The value a field names: a number, a variable, a lasting flag or one of
// the story's own values. False (and 0) when the field is none of these.
bool ReadStoryValue(const char* field, int32_t* value);
