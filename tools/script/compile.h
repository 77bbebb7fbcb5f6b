// Turning UTF-8 script sources into the Shift-JIS (CP932), CR LF files the game reads.
#pragma once
#include <string>

#include "script/diagnostics.h"

// The longest line the game's loader keeps whole, in Shift-JIS bytes.
constexpr int kMaxLineBytes = 99;

// Converts one UTF-8 source text. Each source line (ended by LF, CR LF, or the end of the
// text) becomes the line's CP932 bytes followed by CR LF; a leading byte-order mark is
// dropped. Characters CP932 cannot hold, malformed UTF-8 and lines longer than the loader
// keeps are reported against `fileName` with the 1-based character column of the source.
// With utf8Output the lines stay UTF-8 (a UTF-8 story) and may hold up to 511 bytes.
std::string CompileScriptText(const std::string& utf8, const std::string& fileName,
                              Diagnostics& out, bool utf8Output = false);
// The longest line a UTF-8 story's loader keeps whole.
constexpr int kMaxUtf8LineBytes = 511;

// Converts Shift-JIS bytes back to UTF-8 for messages; undecodable bytes become '?'.
std::string SjisTextToUtf8(const std::string& sjis);
// Converts UTF-8 to CP932; characters it cannot hold become '?'.
std::string Utf8TextToSjis(const std::string& utf8);
