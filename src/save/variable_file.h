// The story's variables in a save: a side file beside each save record
// ("savedata/dataN.var" beside "savedata/dataN.dat", "savedata/quick.var"
// beside "savedata/quick.dat"), so that the record keeps its 1852 bytes.
//
// Layout, little-endian:
//   4 bytes  "HMVR"
//   4 bytes  version (1)
//   4 bytes  the number of variables N (at most kMaxVariables)
//   N times  16 bytes of name (zero-padded) and a 32-bit value
//   4 bytes  the number of calls not yet returned from D (at most kCallDepth)
//   D times  the 32-bit line of the call
// then, written by later versions and passed over by earlier ones (they stop
// reading after the calls), the names:
//   4 bytes  "HMNM"
//   4 bytes  the text encoding the record's names and speaker are in
//            (0 Shift-JIS, 1 UTF-8)
//   4 bytes  the number of whole names K (at most 10)
//   K times  the 32-bit slot (0..9), the 32-bit length L (1..63) and the L
//            bytes of the name whose slot in the record holds it cut
// A record without a side file (a save made before variables existed) loads
// with every variable 0, and one without the names part with the names as
// the record holds them. The side file is written beside the record in the
// same way, through a temporary file renamed over the old one.
#pragma once

#include <cstddef>

#include "core/story_state.h"
#include "core/story_variables.h"
#include "scenario/name_entry.h"

struct SavedVariables {
  VariableTable table;
  int callDepth = 0;
  int callLines[kCallDepth] = {};
  // The names part: the encoding (-1: none written or read) and the whole
  // names, "" for a slot the record holds whole.
  int namesEncoding = -1;
  char wholeNames[kNameSlots][kWholeNameBytes] = {};
};

constexpr size_t kVariableFileMaxBytes = 16 + kMaxVariables * (kVariableNameBytes + 4) + 4 +
                                         kCallDepth * 4 + 12 +
                                         kNameSlots * (8 + kWholeNameBytes - 1);

// Returns the number of bytes written (at most kVariableFileMaxBytes).
size_t EncodeSavedVariables(const SavedVariables& saved, unsigned char* out);
// Reads what the bytes hold; anything that is not a side file, names that
// are not variable names and counts past the bounds are dropped, so the
// result is always safe to use. A bad header reads as no variables.
void DecodeSavedVariables(const unsigned char* bytes, size_t size, SavedVariables* saved);

// The side file's path for a record's path ("x.dat" -> "x.var"); empty when
// the path does not end in ".dat" or is too long.
void VariablePathFor(const char* recordPath, char out[100]);

// The running story's variables, calls and names, and putting them back.
void CaptureSavedVariables(SavedVariables* saved);
void ApplySavedVariables(const SavedVariables& saved);
// After the record's names are put into the slots (and its speaker's name
// on the page): each whole name whose slot holds its cut form, then the
// names and the speaker's in the game's text encoding where the save was
// written in the other one. A save without the names part changes nothing.
void ApplySavedNames(const SavedVariables& saved);
// Reads the side file of a record (no file: every variable 0).
void ReadSavedVariables(const char* recordPath, SavedVariables* saved);
