// Which script lines the player has already seen, kept per user beside the
// preferences so "skip read text only" knows where new text begins. A script
// is known by its name and a fingerprint of its lines: an update that leaves
// a script unchanged keeps its record, a changed script starts unread.
#pragma once
#include <cstdint>
#include <string>

#include "scenario/script_store.h"

constexpr int kReadScripts = 64;  // scripts remembered; the least recently loaded goes first
constexpr int kReadBitBytes = kScriptLines / 8;

struct ReadScript {
  char name[10] = {};  // as the store names it; "" for a free entry
  uint32_t fingerprint = 0;
  uint32_t lastUse = 0;  // larger: loaded more recently
  unsigned char bits[kReadBitBytes] = {};
};

struct ReadLineRecord {
  ReadScript scripts[kReadScripts];
  int current = -1;  // the entry of the loaded script
  uint32_t useCounter = 0;
  int dirty = 0;          // changed since the file was written
  int lineWasUnread = 0;  // the line being typed had not been read before
};
extern ReadLineRecord readLines;

// The fingerprint of the loaded script's lines.
uint32_t ScriptFingerprint();
// After LoadScript: finds or makes the loaded script's entry.
void NoteScriptLoaded();
void MarkLineRead(int line);
bool LineRead(int line);

// The file's text and its parser (a damaged file reads as nothing read).
std::string FormatReadLines(const ReadLineRecord& r);
bool ParseReadLines(const std::string& text, ReadLineRecord* out);
// Reads the user's record at start-up; writes it when something changed.
void LoadReadLines();
void SaveReadLines();
