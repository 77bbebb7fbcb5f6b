// The line store: LoadScript reads a whole script file at once into 1000
// fixed lines of 100 bytes, which the interpreter, the typewriter and the
// choice window then address by line index and byte column.
#include "scenario/script_store.h"

#include <stdio.h>
#include <string.h>

#include "core/story_state.h"
#include "platform/platform.h"
#include "scenario/text_window.h"

ScriptStore script;

namespace {

constexpr int kNameBytes = static_cast<int>(sizeof(ScriptStore::currentScriptName));

// Blanks the lines of the previous script: from line 0 up to the first line
// that is already empty. Lines past that keep whatever an earlier, longer
// script left there; no correct script reaches them.
void BlankStore() {
  for (int i = 0; i < kScriptLines; ++i) {
    if (script.lines[i][0] == 0) return;
    memset(script.lines[i], 0, kLineBytes);
  }
}

// Reads the open file line by line into the store from line 0. A file of
// more than 1000 lines gives its first 1000; the rest is dropped.
void ReadLines(int file) {
  for (int i = 0; i < kScriptLines; ++i) {
    char buffer[kLineBytes] = {};
    FileReadLine(buffer, kLineBytes, file);
    buffer[kLineBytes - 1] = 0;
    const size_t length = strlen(buffer);
    memcpy(script.lines[i], buffer, length + 1);
    if (FileAtEnd(file) != 0) return;
  }
}

}  // namespace

void LoadScript(const char* name) {
  if (name == nullptr) name = "";
  // The typewriter starts again at the top of the page and the line.
  page.currentRow = 0;
  page.rowColumn = 0;
  interp.column = 0;

  // The saved name keeps its terminator: a name is at most 9 bytes.
  memset(script.currentScriptName, 0, kNameBytes);
  const size_t nameLength = strnlen(name, kNameBytes - 1);
  memcpy(script.currentScriptName, name, nameLength);

  const int written = snprintf(script.pathBuffer, kLineBytes, "resource\\text\\%.*s.txt",
                               static_cast<int>(strnlen(name, kLineBytes)), name);
  const bool pathFits = written > 0 && written < kLineBytes;

  BlankStore();
  if (pathFits) {
    const int file = FileOpen(script.pathBuffer);
    if (FileAtEnd(file) == 0) ReadLines(file);
    if (file != -1) FileClose(file);
  }
  interp.waitFlags[WaitFlagHold] = 0;
}

unsigned char ScriptByte(int line, int column) {
  if (line < 0 || line >= kScriptLines || column < 0 || column >= kLineBytes) return 0;
  return static_cast<unsigned char>(script.lines[line][column]);
}
