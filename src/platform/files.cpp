// Text files read line by line, with the line rules the script loader relies
// on: CR LF ends a line (a lone LF does not), one read returns at most size-1
// bytes without splitting a two-byte Shift-JIS character, and the last line is
// read even without CR LF. A file is read when it is opened, up to a bound:
// the script store keeps at most 1000 lines of 99 bytes, which never take
// more than the bound, and FileTruncated says when the file went on past it.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kMaxOpenFiles = 32;
constexpr size_t kMaxTextFileBytes = 128 * 1024;

struct OpenFile {
  bool used = false;
  std::string data;
  size_t pos = 0;
  bool truncated = false;  // the file held more than the bound
};
OpenFile openFiles[kMaxOpenFiles];

OpenFile* FindFile(int file) {
  if (file < 1 || file > kMaxOpenFiles) return nullptr;
  OpenFile* f = &openFiles[file - 1];
  return f->used ? f : nullptr;
}

}  // namespace

bool ReadRegularFile(const char* path, size_t maxBytes, std::string* out, bool* tooLong) {
  if (tooLong) *tooLong = false;
  if (!out) return false;
  out->clear();
  long long size = 0;
  const int fd = OpenRegularFile(path, &size);
  if (fd < 0) return false;
  // One byte past the bound tells a file that goes on (its size may change
  // while it is read, so the size is only a hint for the buffer).
  size_t want = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
  if (size >= 0 && (unsigned long long)size < want) want = (size_t)size + 1;
  out->resize(want);
  const long n = ReadOpenFile(fd, reinterpret_cast<unsigned char*>(&(*out)[0]), want);
  CloseOpenFile(fd);
  if (n < 0) {
    out->clear();
    return false;
  }
  out->resize((size_t)n);
  if (out->size() > maxBytes) {
    out->resize(maxBytes);
    if (tooLong) *tooLong = true;
  }
  return true;
}

long ReadFileBounded(const char* path, unsigned char* buffer, size_t capacity) {
  if (!buffer) return -1;
  long long size = 0;
  const int fd = OpenRegularFile(path, &size);
  if (fd < 0) return -1;
  const long n = ReadOpenFile(fd, buffer, capacity);
  CloseOpenFile(fd);
  return n;
}

namespace {

// path + ".tmp-" + the process's number + "-" + a count of this process's
// temporary files: two copies of the game never share a temporary file, and
// one copy's crash leaves a name that no later write opens.
bool TemporaryName(const char* path, char* out, size_t size) {
  static unsigned long counter = 0;
  counter += 1;
  const int n = snprintf(out, size, "%s.tmp-%lu-%lu", path, CurrentProcessId(), counter);
  return n > 0 && (size_t)n < size;
}

}  // namespace

bool StageFileWrite(const char* path, const unsigned char* bytes, size_t size,
                    PendingWrite* pending) {
  if (!pending) return false;
  pending->temporary[0] = 0;
  pending->path[0] = 0;
  if (!path || !path[0]) return false;
  const size_t length = strlen(path);
  if (length >= sizeof pending->path) return false;
  memcpy(pending->path, path, length + 1);
  if (!TemporaryName(path, pending->temporary, sizeof pending->temporary)) return false;
  // WriteNewFile creates the file exclusively and flushes it: the data is on
  // the disk before any name points at it.
  if (!WriteNewFile(pending->temporary, bytes, size)) {
    pending->temporary[0] = 0;
    return false;
  }
  return true;
}

bool CommitFileWrite(PendingWrite* pending) {
  if (!pending || !pending->temporary[0]) return false;
  // The rename flushes the folder, so the new name survives a crash too.
  const bool ok = RenameReplacing(pending->temporary, pending->path);
  if (!ok) RemoveFileName(pending->temporary);
  pending->temporary[0] = 0;
  return ok;
}

void DropFileWrite(PendingWrite* pending) {
  if (!pending || !pending->temporary[0]) return;
  RemoveFileName(pending->temporary);
  pending->temporary[0] = 0;
}

void RemoveLeftTemporaries(const char* path) {
  if (!path || !path[0]) return;
  const std::string whole = path;
  const size_t slash = whole.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash);
  const std::string stem = (slash == std::string::npos ? whole : whole.substr(slash + 1)) + ".tmp-";
  const std::string own = stem + std::to_string(CurrentProcessId()) + "-";
  // A save folder holds a few dozen names; more are not looked through.
  for (const std::string& name : FolderNames(folder.c_str(), 4096)) {
    if (name.compare(0, stem.size(), stem) != 0 || name.compare(0, own.size(), own) == 0) continue;
    RemoveFileName((folder + "/" + name).c_str());
  }
}

bool WriteFileAtomically(const char* path, const unsigned char* bytes, size_t size) {
  PendingWrite pending;
  return StageFileWrite(path, bytes, size, &pending) && CommitFileWrite(&pending);
}

bool IsDataPath(const char* path) {
  if (!path || !path[0] || path[0] == '/') return false;
  return !strchr(path, '\\') && !strchr(path, ':') && !strstr(path, "..");
}

bool IsPlainFileName(const char* name) {
  return IsDataPath(name) && !strchr(name, '/');
}

int FileOpen(const char* path) {
  if (!path) return -1;
  for (int i = 0; i < kMaxOpenFiles; i++) {
    if (openFiles[i].used) continue;
    std::string data;
    bool truncated = false;
    if (!ReadRegularFile(path, kMaxTextFileBytes, &data, &truncated)) return -1;
    openFiles[i].used = true;
    openFiles[i].data.swap(data);
    openFiles[i].pos = 0;
    openFiles[i].truncated = truncated;
    return i + 1;
  }
  return -1;
}

int FileAtEnd(int file) {
  OpenFile* f = FindFile(file);
  if (!f) return 1;
  return f->pos >= f->data.size() ? 1 : 0;
}

int FileTruncated(int file) {
  OpenFile* f = FindFile(file);
  return f && f->truncated ? 1 : 0;
}

int FileEndsWithLineBreak(int file) {
  OpenFile* f = FindFile(file);
  if (!f || f->truncated || f->data.size() < 2) return 0;
  return f->data.compare(f->data.size() - 2, 2, "\r\n") == 0 ? 1 : 0;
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
    // A character's bytes stay together, unless one of its "trail" bytes is
    // the CR of a line break (a broken character must not swallow the break).
    int charLen = 1;
    if (GetTextEncoding() == TextUtf8) {
      charLen = CharBytes(d.c_str() + p);
    } else if (IsSjisLeadByte((unsigned char)d[p]) && p + 1 < len) {
      charLen = 2;
    }
    for (int k = 1; k < charLen; ++k) {
      if (d[p + (size_t)k] == '\r' && p + (size_t)k + 1 < len && d[p + (size_t)k + 1] == '\n') {
        charLen = 1;
        break;
      }
    }
    if (charLen > 1 && n + charLen > room) {
      if (n == 0) {  // a buffer too small for one character: keep going rather than loop forever
        buffer[n++] = d[p];
        p++;
      }
      break;
    }
    for (int k = 0; k < charLen; ++k) buffer[n++] = d[p++];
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
