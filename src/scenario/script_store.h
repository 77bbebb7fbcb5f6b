// The loaded script: 1000 fixed lines of Shift-JIS text.
#pragma once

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
