// Reading the script ahead for the pictures its commands will show. The
// command is read as RunCommand reads it: the first '#' of the line, then
// fields split by single commas, ended by '/' or the end of the line.
#include "scenario/look_ahead.h"

#include <string.h>

#include "platform/platform.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/image_cache.h"

namespace {

constexpr int kFields = 5;
constexpr int kFieldLength = 20;  // 19 bytes and the terminator, as the interpreter's fields

struct CommandFields {
  char field[kFields][kFieldLength] = {};
};

// The column of the line's command, or -1 when the line has none: the first
// '#' that starts a character (a Shift-JIS trail byte is never read as one).
int CommandColumn(int line, bool shiftJis) {
  for (int column = 0; column < kLineBytes;) {
    const unsigned char b = ScriptByte(line, column);
    if (b == 0) return -1;
    if (b == '#') return column;
    column += shiftJis && IsLeadByte(b) ? 2 : 1;
  }
  return -1;
}

void ReadFields(int line, int column, CommandFields* out) {
  int field = 0;
  int length = 0;
  int pos = column + 1;
  while (pos < kLineBytes) {
    const unsigned char c = ScriptByte(line, pos);
    if (c == 0 || c == '/') break;
    if (field < kFields && length < kFieldLength - 1) out->field[field][length] = (char)c;
    ++length;
    if (ScriptByte(line, pos + 1) == ',') {
      pos += 2;
      ++field;
      length = 0;
    } else {
      pos += 1;
    }
  }
}

// The picture path the command shows, or false when it shows none.
bool CommandPicture(const CommandFields& f, char* path, size_t size) {
  switch (f.field[0][0]) {
    case 'b':
      BackgroundPicturePath(f.field[2], path, size);
      return true;
    case 'c':
      CharacterPicturePath(f.field[1], path, size);
      return true;
    case 'f':
      OverlayPicturePath(f.field[1], path, size);
      return true;
    case 'E': {
      const int kind = FieldNumber(f.field[1]);
      if (kind != EffectFlash && kind != EffectHold) return false;
      ScreenPicturePath(f.field[3], path, size);
      return true;
    }
    default:
      return false;
  }
}

// The sound path the command plays, or false when it plays none.
bool CommandSound(const CommandFields& f, char* path, size_t size) {
  if (f.field[0][0] != 'M' && f.field[0][0] != 'V') return false;
  return SoundCommandPath(f.field[1], FieldNumber(f.field[2]), path, (int)size);
}

// Adds path to a list of `capacity` rows unless it is there already, does
// not fit a row or leaves the data folder.
template <int kCapacity>
void Add(int* count, char (&paths)[kCapacity][kPicturePathBytes], const char* path) {
  if (*count >= kCapacity) return;
  const size_t length = strnlen(path, kPicturePathBytes);
  if (length == 0 || length >= (size_t)kPicturePathBytes || !IsDataPath(path)) return;
  for (int i = 0; i < *count; i++)
    if (strcmp(paths[i], path) == 0) return;
  memcpy(paths[*count], path, length + 1);
  (*count)++;
}

// Reads lines [from, from + lines) and hands each command's fields to take
// until it returns false.
template <typename Take>
void ReadAhead(int from, int lines, Take take) {
  if (from < 0) from = 0;
  if (lines < 0) lines = 0;
  const int end = ScriptEnd();
  const bool shiftJis = GetTextEncoding() != TextUtf8;
  for (int line = from; line < end && line - from < lines; line++) {
    const int column = CommandColumn(line, shiftJis);
    if (column < 0) continue;
    CommandFields fields;
    ReadFields(line, column, &fields);
    if (!take(fields)) return;
  }
}

}  // namespace

void FindPicturesAhead(int from, int lines, PicturesAheadList* out) {
  *out = PicturesAheadList{};
  ReadAhead(from, lines, [out](const CommandFields& fields) {
    char path[256];
    if (CommandPicture(fields, path, sizeof path)) Add(&out->count, out->paths, path);
    return out->count < kMaxPicturesAhead;
  });
}

void FindFilesAhead(int from, int lines, FilesAheadList* out) {
  *out = FilesAheadList{};
  ReadAhead(from, lines, [out](const CommandFields& fields) {
    char path[256];
    if (CommandPicture(fields, path, sizeof path) || CommandSound(fields, path, sizeof path))
      Add(&out->count, out->paths, path);
    return out->count < kMaxFilesAhead;
  });
}

void NamePicturesAhead() {
  PicturesAheadList found;
  FindPicturesAhead(interp.line, kLookAheadLines + 1, &found);
  const char* names[kMaxPicturesAhead] = {};
  int count = 0;
  for (int i = 0; i < found.count; i++)
    if (!ImageHeld(found.paths[i])) names[count++] = found.paths[i];
  PicturesAhead(names, count);
}

void NameFilesAhead() {
  if (!FetchesFilesAhead()) return;
  FilesAheadList found;
  FindFilesAhead(interp.line, kFetchAheadLines + 1, &found);
  const char* names[kMaxFilesAhead] = {};
  for (int i = 0; i < found.count; i++) names[i] = found.paths[i];
  FilesAhead(names, found.count);
}
