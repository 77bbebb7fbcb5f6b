// The loaded script: 1000 fixed lines of text in the story's encoding.
#pragma once
#include <stdint.h>

constexpr int kScriptLines = 1000;
// A line of the store. A Shift-JIS script is read 99 bytes a line (a longer
// line goes on in the next store line); a UTF-8 one up to 511 bytes, so that
// a paragraph can be written as one line.
constexpr int kLineBytes = 512;
constexpr int kShiftJisLineBytes = 100;

struct ScriptStore {
  char lines[kScriptLines][kLineBytes] = {};
  char currentScriptName[10] = {};
  char pathBuffer[kLineBytes] = {};
  // Where scripts are read from: the story's own, or its translation's.
  char textFolder[32] = "resource/text/";
  // The lines the loaded script has; the story ends when it runs past them.
  // A store filled by hand (no file) counts as a whole store.
  int lineCount = kScriptLines;
  int loadFailed = 0;        // the last LoadScript found no script to read
  uint32_t fingerprint = 0;  // of the lines as LoadScript read them (LoadedScriptFingerprint)
};
extern ScriptStore script;

// Reads textFolder + name + ".txt" into the store (see script_store.cpp).
// A name that would leave the text folder, or a file that is missing or not a
// regular file, loads nothing and sets loadFailed; both say so on standard error.
void LoadScript(const char* name);
// The lines of the script of that name as LoadScript would keep them, or -1
// when it cannot be loaded. Changes nothing in the store.
int CountScriptLines(const char* name);
// The line past the loaded script's last: lineCount held to the store.
inline int ScriptEnd() {
  return script.lineCount < 0              ? 0
         : script.lineCount > kScriptLines ? kScriptLines
                                           : script.lineCount;
}
inline bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// Reads scripts from this folder from now on ("resource/text/" for the
// story's own; at most 31 bytes, ending in '/').
void SetScriptFolder(const char* folder);
// The byte at (line, column), 0 outside the store.
unsigned char ScriptByte(int line, int column);
// A short fingerprint of the script last loaded by LoadScript: of its lines as read, never
// 0. A save keeps it so that a load can tell when the script has changed since.
uint32_t LoadedScriptFingerprint();
// The fingerprint the named script's file has now, read again as LoadScript reads it; 0
// when it cannot be read. `whole` (when given) says whether the file reads as written to
// its end: not empty, and its last line ended by CR LF.
uint32_t ScriptFileFingerprint(const char* name, bool* whole = nullptr);
