// The script interpreter.
#include "scenario/interpreter.h"

Interpreter interp;

bool AnyWaitFlag() {
  return false;
}
void StepScript() {}
void ResetInterpreter() {}
void RunCommand(int) {}
bool JumpToLabel(unsigned char, JumpMode) {
  return false;
}
int FieldNumber(const char*) {
  return 0;
}
