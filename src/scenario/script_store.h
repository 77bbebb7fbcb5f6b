// The loaded script: 1000 fixed lines of Shift-JIS text.
#pragma once
#include <stdint.h>

constexpr int kScriptLines = 1000;
constexpr int kLineBytes = 100;

struct ScriptStore {
  char lines[kScriptLines][kLineBytes] = {};
  char currentScriptName[10] = {};
  char pathBuffer[kLineBytes] = {};
};
extern ScriptStore script;

// Reads "resource\text\" + name + ".txt" into the store (see script_store.cpp).
void LoadScript(const char* name);
inline bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// The byte at (line, column), 0 outside the store.
unsigned char ScriptByte(int line, int column);
// A short fingerprint of the script last loaded by LoadScript: of its lines as read, never
// 0. A save keeps it so that a load can tell when the script has changed since.
uint32_t LoadedScriptFingerprint();
// The fingerprint the named script's file has now, read again as LoadScript reads it; 0
// when it cannot be read.
uint32_t ScriptFileFingerprint(const char* name);
