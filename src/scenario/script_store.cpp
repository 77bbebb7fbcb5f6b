// The line store: LoadScript reads a whole script file at once into 1000
// fixed lines, which the interpreter, the typewriter and the
// choice window then address by line index and byte column.
#include "scenario/script_store.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "core/fnv1a.h"
#include "core/story_state.h"
#include "platform/platform.h"
#include "scenario/read_lines.h"
#include "scenario/rollback.h"
#include "scenario/text_window.h"

ScriptStore script;

namespace {

// A script's path as messages show it: the store writes Windows' '\\' between folders,
// which this system may write as '/'.
std::string Shown(const char* path) {
  std::string shown = path ? path : "";
#ifndef _WIN32
  for (char& c : shown)
    if (c == '\\') c = '/';
#endif
  return shown;
}

uint32_t AddToFingerprint(uint32_t hash, const char* line) {
  return Fnv1aLine(hash, line, kLineBytes);
}

constexpr uint32_t kFingerprintStart = kFnv1aStart;

uint32_t Finish(uint32_t hash) {
  return hash == 0 ? 1 : hash;
}

// The text folder + name + ".txt" in buffer (the story's own folder written
// "resource\text\" as it always was); false when it does not fit, or (with a
// message when `report`) when the name would leave the text folder.
bool ScriptPath(const char* name, char* buffer, bool report) {
  const char* folder =
      strcmp(script.textFolder, "resource/text/") == 0 ? "resource\\text\\" : script.textFolder;
  const int written = snprintf(buffer, kLineBytes, "%s%.*s.txt", folder,
                               static_cast<int>(strnlen(name, kLineBytes)), name);
  if (written <= 0 || written >= kLineBytes) return false;
  if (!IsPlainFileName(name)) {
    if (report)
      fprintf(stderr, "hollowmere: script name \"%s\" is outside the text folder; not loaded\n",
              name);
    return false;
  }
  return true;
}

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

// Reads the open file line by line, as the store holds it: each line cut to
// 99 bytes (511 in UTF-8), at most 1000 lines (the rest is dropped, and reported when
// `path` is given). `take` gets each line; *lines receives the count read.
// Returns the fingerprint of the lines read.
template <typename Take>
uint32_t ReadLines(int file, const char* path, int* lines, Take take) {
  uint32_t hash = kFingerprintStart;
  *lines = kScriptLines;
  const int readBytes = GetTextEncoding() == TextUtf8 ? kLineBytes : kShiftJisLineBytes;
  for (int i = 0; i < kScriptLines; ++i) {
    char buffer[kLineBytes] = {};
    FileReadLine(buffer, readBytes, file);
    buffer[kLineBytes - 1] = 0;
    take(i, buffer);
    hash = AddToFingerprint(hash, buffer);
    if (FileAtEnd(file) != 0) {
      *lines = i + 1;
      return Finish(hash);
    }
  }
  if (path != nullptr)
    fprintf(stderr, "hollowmere: %s: longer than %d lines; the rest is not read\n",
            Shown(path).c_str(), kScriptLines);
  return Finish(hash);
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

  const bool pathFits = ScriptPath(name, script.pathBuffer, true);

  BlankStore();
  script.fingerprint = Finish(kFingerprintStart);
  script.lineCount = 0;
  script.loadFailed = 1;
  if (pathFits) {
    const int file = FileOpen(script.pathBuffer);
    if (file != -1) {
      script.loadFailed = 0;
      if (FileAtEnd(file) == 0) {
        script.fingerprint = ReadLines(
            file, script.pathBuffer, &script.lineCount,
            [](int i, const char* line) { memcpy(script.lines[i], line, strlen(line) + 1); });
      }
      FileClose(file);
    } else {
      fprintf(stderr, "hollowmere: %s: no script file to read\n", Shown(script.pathBuffer).c_str());
    }
  }
  interp.waitFlags[WaitFlagHold] = 0;
  NoteScriptLoaded();
}

uint32_t LoadedScriptFingerprint() {
  return script.fingerprint;
}

uint32_t ScriptFileFingerprint(const char* name, bool* whole) {
  if (whole != nullptr) *whole = false;
  char path[kLineBytes];
  if (name == nullptr || !ScriptPath(name, path, false)) return 0;
  const int file = FileOpen(path);
  if (file == -1) return 0;
  uint32_t hash = Finish(kFingerprintStart);
  int lines = 0;
  if (whole != nullptr) *whole = FileAtEnd(file) == 0 && FileEndsWithLineBreak(file) != 0;
  if (FileAtEnd(file) == 0) hash = ReadLines(file, nullptr, &lines, [](int, const char*) {});
  FileClose(file);
  return hash;
}

int CountScriptLines(const char* name) {
  char path[kLineBytes];
  if (name == nullptr || !ScriptPath(name, path, false)) return -1;
  const int file = FileOpen(path);
  if (file == -1) return -1;
  int lines = 0;
  if (FileAtEnd(file) == 0) ReadLines(file, nullptr, &lines, [](int, const char*) {});
  FileClose(file);
  return lines;
}

void SetScriptFolder(const char* folder) {
  if (folder == nullptr || strlen(folder) >= sizeof script.textFolder) return;
  strcpy(script.textFolder, folder);
}

unsigned char ScriptByte(int line, int column) {
  if (line < 0 || line >= kScriptLines || column < 0 || column >= kLineBytes) return 0;
  return static_cast<unsigned char>(script.lines[line][column]);
}
