// Text files read line by line, with the line rules the script loader relies
// on: CR LF ends a line (a lone LF does not), one read returns at most size-1
// bytes without splitting a two-byte Shift-JIS character, and the last line is
// read even without CR LF. A file is read whole when it is opened.
#include <stdio.h>
#include <string.h>

#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kMaxOpenFiles = 32;
constexpr long kMaxFileBytes = 64L * 1024 * 1024;

struct OpenFile {
  bool used = false;
  std::string data;
  size_t pos = 0;
};
OpenFile openFiles[kMaxOpenFiles];

OpenFile* FindFile(int file) {
  if (file < 1 || file > kMaxOpenFiles) return nullptr;
  OpenFile* f = &openFiles[file - 1];
  return f->used ? f : nullptr;
}

bool ReadWholeFile(const char* path, std::string* out) {
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  FILE* fp = fopen(native.c_str(), "rb");
  if (!fp) return false;
  out->clear();
  char chunk[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(chunk, 1, sizeof chunk, fp)) > 0) {
    if ((long)(out->size() + n) > kMaxFileBytes) {
      ok = false;
      break;
    }
    out->append(chunk, n);
  }
  if (ferror(fp)) ok = false;
  fclose(fp);
  return ok;
}

}  // namespace

int FileOpen(const char* path) {
  if (!path) return -1;
  for (int i = 0; i < kMaxOpenFiles; i++) {
    if (openFiles[i].used) continue;
    std::string data;
    if (!ReadWholeFile(path, &data)) return -1;
    openFiles[i].used = true;
    openFiles[i].data.swap(data);
    openFiles[i].pos = 0;
    return i + 1;
  }
  return -1;
}

int FileAtEnd(int file) {
  OpenFile* f = FindFile(file);
  if (!f) return 1;
  return f->pos >= f->data.size() ? 1 : 0;
}

int FileReadLine(char* buffer, int size, int file) {
  if (!buffer || size <= 0) return -1;
  buffer[0] = 0;
  OpenFile* f = FindFile(file);
  if (!f || f->pos >= f->data.size()) return -1;
  const std::string& d = f->data;
  const size_t len = d.size();
  const int room = size - 1;
  int n = 0;
  size_t p = f->pos;
  while (p < len) {
    if (d[p] == '\r' && p + 1 < len && d[p + 1] == '\n') {
      p += 2;  // the line break is consumed, not stored
      break;
    }
    if (n >= room) {
      if (room > 0) break;  // the rest of the physical line is the next line
      p++;                  // no room at all: drop the line rather than stall
      continue;
    }
    unsigned char b = (unsigned char)d[p];
    // A lead byte takes its trail byte along, unless the "trail" is the CR of
    // a line break (a broken character must not swallow the break).
    bool pair =
        IsSjisLeadByte(b) && p + 1 < len && !(d[p + 1] == '\r' && p + 2 < len && d[p + 2] == '\n');
    if (pair) {
      if (n + 2 > room) {
        if (n == 0) {  // a buffer of one byte: keep going rather than loop forever
          buffer[n++] = (char)b;
          p++;
        }
        break;
      }
      buffer[n++] = (char)b;
      buffer[n++] = d[p + 1];
      p += 2;
    } else {
      buffer[n++] = (char)b;
      p++;
    }
  }
  buffer[n] = 0;
  f->pos = p;
  return 0;
}

int FileClose(int file) {
  OpenFile* f = FindFile(file);
  if (!f) return -1;
  *f = OpenFile{};
  return 0;
}
