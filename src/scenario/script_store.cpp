// The line store: LoadScript reads a whole script file into fixed lines.
#include "scenario/script_store.h"

ScriptStore script;

void LoadScript(const char*) {}
unsigned char ScriptByte(int, int) {
  return 0;
}
