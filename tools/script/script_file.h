// A script file read the way the game's loader reads it: CR LF lines, each cut at 99
// bytes without splitting a two-byte character, at most 1000 store lines. Every store
// line remembers where it came from so that diagnostics point into the file.
#pragma once
#include <string>
#include <vector>

#include "script/diagnostics.h"

struct StoreLine {
  std::string bytes;    // Shift-JIS, at most 99 bytes, no terminator
  int fileLine = 0;     // 1-based physical line
  int startColumn = 1;  // 1-based character column of bytes[0] in that physical line
};

struct ScriptFile {
  std::string path;              // as given, for diagnostics
  std::string name;              // file name without folder and ".txt"
  std::vector<StoreLine> lines;  // at most 1000
  bool lastLineEndsWithBreak = true;
  bool utf8Source = false;  // the file is a UTF-8 source, not a compiled script (lines empty)
  // 1-based character column of byte `offset` of store line `index`.
  int Column(int index, int offset) const;
};

// True for bytes that read as UTF-8 text with at least one non-ASCII character, or that
// start with a UTF-8 byte-order mark, or that break lines with LF and never CR: a story
// source that was never compiled.
bool LooksLikeUtf8Source(const std::string& bytes);
// Splits raw file bytes into store lines, reporting cut lines, dropped lines and lone LFs.
ScriptFile ReadScriptBytes(const std::string& path, const std::string& bytes, Diagnostics& out);
// Reads a file from disk; false when it cannot be read.
// Reads a whole source or data file of at most 8 MiB, as the game opens its
// files: a regular file only, so a pipe or device under the name is refused
// at once instead of blocking. False when it cannot be read or is larger.
bool ReadWholeRegularFile(const std::string& path, std::string* out);
bool ReadScriptFile(const std::string& path, ScriptFile& file, Diagnostics& out);

inline bool IsSjisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// The encoding of the compiled scripts the tools read: Shift-JIS unless the
// story's settings say UTF-8. A UTF-8 story's lines are read up to 511 bytes.
void SetScriptsUtf8(bool utf8);
bool ScriptsUtf8();
// The bytes of the character at text[i] in the scripts' encoding (1 past the end).
size_t CharSizeAt(const std::string& text, size_t i);
// Compiled script text as UTF-8, for messages.
std::string ShowScriptText(const std::string& text);
// Shift-JIS of the full-width number sign, a common input-method slip for '#'.
constexpr const char* kFullWidthHash = "\x81\x94";

// Number of characters in the first `bytes` bytes of Shift-JIS text.
int SjisCharCount(const std::string& text, size_t bytes);
