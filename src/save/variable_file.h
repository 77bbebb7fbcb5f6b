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
// A record without a side file (a save made before variables existed) loads
// with every variable 0. The side file is written beside the record in the
// same way, through a temporary file renamed over the old one.
#pragma once

#include <cstddef>

#include "core/story_state.h"
#include "core/story_variables.h"

struct SavedVariables {
  VariableTable table;
  int callDepth = 0;
  int callLines[kCallDepth] = {};
};

constexpr size_t kVariableFileMaxBytes =
    16 + kMaxVariables * (kVariableNameBytes + 4) + 4 + kCallDepth * 4;

// Returns the number of bytes written (at most kVariableFileMaxBytes).
size_t EncodeSavedVariables(const SavedVariables& saved, unsigned char* out);
// Reads what the bytes hold; anything that is not a side file, names that
// are not variable names and counts past the bounds are dropped, so the
// result is always safe to use. A bad header reads as no variables.
void DecodeSavedVariables(const unsigned char* bytes, size_t size, SavedVariables* saved);

// The side file's path for a record's path ("x.dat" -> "x.var"); empty when
// the path does not end in ".dat" or is too long.
void VariablePathFor(const char* recordPath, char out[100]);

// The running story's variables and calls, and putting them back.
void CaptureSavedVariables(SavedVariables* saved);
void ApplySavedVariables(const SavedVariables& saved);
// Reads the side file of a record (no file: every variable 0).
void ReadSavedVariables(const char* recordPath, SavedVariables* saved);
