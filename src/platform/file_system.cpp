// The operating system's file calls, kept to a few functions so that another
// system needs only these rewritten. Everything else in the game reaches files
// through them (or through files.cpp, built on them).
//
// Reading opens without blocking and accepts regular files only: a named pipe,
// a device or a folder under a file's name is refused at once instead of
// hanging the game or feeding it without end. Writing never follows a link:
// a new file is created exclusively after any stale name is removed, and a
// rename replaces the name itself, never what a link at that name points to.
#include <stdio.h>

#include <string>

#include "platform/opened_files.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// One number from a file's times, size and identity (FNV-1a over their bytes); never 0,
// which stands for no file.
unsigned long long MixStamp(const unsigned long long* parts, size_t count) {
  unsigned long long h = 1469598103934665603ULL;
  for (size_t i = 0; i < count; i++)
    for (int b = 0; b < 8; b++) {
      h ^= (parts[i] >> (8 * b)) & 0xFF;
      h *= 1099511628211ULL;
    }
  return h != 0 ? h : 1;
}

}  // namespace

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "platform/windows_api.h"

namespace {

// The system's own separator; Windows' calls take '/' too, but names shown to
// the player and written to logs read as Windows paths.
std::wstring NativeName(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '/') c = '\\';
  return WidePath(p.c_str());
}

bool Exists(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int OpenRegularFile(const char* path, long long* size) {
  if (!path || !path[0]) return -1;
  // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it is
  // refused here; a device (CON, NUL, COM1, a pipe) is refused by its type.
  HANDLE h = CreateFileW(NativeName(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER bytes;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &bytes)) {
    CloseHandle(h);
    return -1;
  }
  const int fd = _open_osfhandle((intptr_t)h, _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return -1;
  }
  if (size) *size = bytes.QuadPart;
  NoteOpenedFile(path);
  return fd;
}

long ReadOpenFile(int fd, unsigned char* buffer, size_t capacity) {
  // The system's own read on the descriptor's handle: the C library's read
  // gives nothing on some systems for a handle it did not open itself.
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return -1;
  size_t done = 0;
  for (int guard = 0; done < capacity && guard < 1 << 20; guard++) {
    const DWORD want = capacity - done < (1u << 30) ? (DWORD)(capacity - done) : (1u << 30);
    DWORD n = 0;
    if (!ReadFile(h, buffer + done, want, &n, nullptr)) return -1;
    if (n == 0) break;
    done += n;
  }
  return (long)done;
}

void CloseOpenFile(int fd) {
  if (fd >= 0) _close(fd);
}

bool IsRegularFile(const char* path) {
  if (!path) return false;
  const DWORD a = GetFileAttributesW(NativeName(path).c_str());
  return Exists(a) &&
         !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

unsigned long long FileStamp(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!path || !path[0] ||
      !GetFileAttributesExW(NativeName(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
    return 0;
  const unsigned long long parts[] = {data.ftLastWriteTime.dwLowDateTime,
                                      data.ftLastWriteTime.dwHighDateTime,
                                      data.ftCreationTime.dwLowDateTime,
                                      data.ftCreationTime.dwHighDateTime,
                                      data.nFileSizeLow,
                                      data.nFileSizeHigh};
  return MixStamp(parts, sizeof parts / sizeof parts[0]);
}

bool RemoveFileName(const char* path) {
  if (!path || !path[0]) return false;
  const std::wstring native = NativeName(path);
  const DWORD a = GetFileAttributesW(native.c_str());
  if (!Exists(a)) return GetLastError() == ERROR_FILE_NOT_FOUND;
  if (a & FILE_ATTRIBUTE_DIRECTORY) {
    // A link to a folder is removed as a folder name; a real folder stays.
    return (a & FILE_ATTRIBUTE_REPARSE_POINT) && RemoveDirectoryW(native.c_str());
  }
  return DeleteFileW(native.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool WriteNewFile(const char* path, const unsigned char* bytes, size_t size) {
  if (!path || !path[0] || (!bytes && size > 0)) return false;
  const std::wstring native = NativeName(path);
  if (!RemoveFileName(path)) return false;
  // CREATE_NEW fails when anything holds the name: the file is always new.
  HANDLE h = CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  bool ok = true;
  for (int guard = 0; ok && done < size && guard < 1 << 20; guard++) {
    const DWORD want = size - done < (1u << 30) ? (DWORD)(size - done) : (1u << 30);
    DWORD n = 0;
    ok = WriteFile(h, bytes + done, want, &n, nullptr) && n > 0;
    done += n;
  }
  ok = ok && done == size;
  ok = FlushFileBuffers(h) && ok;
  ok = CloseHandle(h) && ok;
  if (!ok) DeleteFileW(native.c_str());
  return ok;
}

bool SyncPath(const char* path, bool directory) {
  if (!path || !path[0]) return false;
  // A folder's entries reach the disk with the rename that changed them
  // (MOVEFILE_WRITE_THROUGH); only files are flushed here.
  if (directory) return true;
  HANDLE h = CreateFileW(NativeName(path).c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = FlushFileBuffers(h) != 0;
  CloseHandle(h);
  return ok;
}

bool RenameReplacing(const char* from, const char* to) {
  if (!from || !to) return false;
  if (!IsRegularFile(from)) return false;
  // One step that replaces the name `to` (a link there goes, its target is
  // untouched) and returns once the move is on the disk.
  return MoveFileExW(NativeName(from).c_str(), NativeName(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MakeFolders(const char* path) {
  if (!path || !path[0]) return false;
  std::string native = path;
  for (char& c : native)
    if (c == '/') c = '\\';
  auto isFolder = [](const std::string& p) {
    const DWORD a = GetFileAttributesW(WidePath(p.c_str()).c_str());
    return Exists(a) && (a & FILE_ATTRIBUTE_DIRECTORY);
  };
  if (isFolder(native)) return true;
  for (size_t at = 1; at <= native.size(); at++) {
    if (at < native.size() && native[at] != '\\') continue;
    const std::string part = native.substr(0, at);
    if (part.size() == 2 && part[1] == ':') continue;  // a drive
    if (!CreateDirectoryW(WidePath(part.c_str()).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  return isFolder(native);
}

std::vector<std::string> FolderNames(const char* folder, size_t limit) {
  std::vector<std::string> names;
  if (!folder || !folder[0]) return names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(NativeName((std::string(folder) + "/*").c_str()).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Utf8Path(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (names.size() < limit && FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

bool NameTaken(const char* path) {
  return path && path[0] && Exists(GetFileAttributesW(NativeName(path).c_str()));
}

bool PathCrossesLink(const char* path) {
  if (!path) return false;
  const std::string p = path;
  for (size_t at = 1; at <= p.size(); at++) {
    if (at < p.size() && p[at] != '/' && p[at] != '\\') continue;
    const DWORD a = GetFileAttributesW(NativeName(p.substr(0, at).c_str()).c_str());
    if (Exists(a) && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  }
  return false;
}

unsigned long CurrentProcessId() {
  return (unsigned long)GetCurrentProcessId();
}

namespace {

// The lock files held, by handle number.
constexpr int kMaxFolderLocks = 8;
HANDLE folderLocks[kMaxFolderLocks] = {};

}  // namespace

int LockFolder(const char* folder) {
  if (!folder || !folder[0]) return -1;
  int slot = 0;
  while (slot < kMaxFolderLocks && folderLocks[slot] != nullptr) slot++;
  if (slot == kMaxFolderLocks) return -1;
  // A folder cannot be locked itself: a file in it stands for it.
  const std::wstring name = NativeName((std::string(folder) + "/.lock").c_str());
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  // Tried every 10 ms for up to five seconds: a save takes milliseconds.
  for (int attempt = 0; attempt < 500; attempt++) {
    OVERLAPPED at = {};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      folderLocks[slot] = h;
      return slot;
    }
    Sleep(10);
  }
  CloseHandle(h);
  return -1;
}

void UnlockFolder(int lock) {
  if (lock < 0 || lock >= kMaxFolderLocks || folderLocks[lock] == nullptr) return;
  OVERLAPPED at = {};
  UnlockFileEx(folderLocks[lock], 0, 1, 0, &at);
  CloseHandle(folderLocks[lock]);
  folderLocks[lock] = nullptr;
}

#else  // POSIX
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string NativeName(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// write() until done, retrying interrupted and short writes.
bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
  size_t done = 0;
  for (int guard = 0; done < size && guard < 1 << 20; guard++) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return done == size;
}

}  // namespace

int OpenRegularFile(const char* path, long long* size) {
  if (!path || !path[0]) return -1;
  const std::string native = NativeName(path);
  WaitForDownload(native.c_str());
  // O_NONBLOCK: opening a pipe that has no writer returns at once.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // A regular file never blocks; reads go on in the normal mode.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = (long long)st.st_size;
  NoteOpenedFile(path);
  return fd;
}

long ReadOpenFile(int fd, unsigned char* buffer, size_t capacity) {
  size_t done = 0;
  for (int guard = 0; done < capacity && guard < 1 << 20; guard++) {
    const ssize_t n = ::read(fd, buffer + done, capacity - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += (size_t)n;
  }
  return (long)done;
}

void CloseOpenFile(int fd) {
  if (fd >= 0) ::close(fd);
}

bool IsRegularFile(const char* path) {
  struct stat st;
  return path && ::lstat(NativeName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

unsigned long long FileStamp(const char* path) {
  struct stat st;
  if (!path || !path[0] || ::stat(NativeName(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return 0;
  // A file replaced by a rename is a new file (another inode); one written over in place
  // gets a new modification time, and usually another size.
  const unsigned long long parts[] = {
      (unsigned long long)st.st_mtim.tv_sec, (unsigned long long)st.st_mtim.tv_nsec,
      (unsigned long long)st.st_ctim.tv_sec, (unsigned long long)st.st_ctim.tv_nsec,
      (unsigned long long)st.st_size,        (unsigned long long)st.st_ino};
  return MixStamp(parts, sizeof parts / sizeof parts[0]);
}

bool RemoveFileName(const char* path) {
  if (!path || !path[0]) return false;
  const std::string native = NativeName(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  return ::unlink(native.c_str()) == 0 || errno == ENOENT;
}

bool WriteNewFile(const char* path, const unsigned char* bytes, size_t size) {
  if (!path || !path[0] || (!bytes && size > 0)) return false;
  const std::string native = NativeName(path);
  // Whatever holds the name now (a stale file of a crashed save, or a link
  // planted there) is removed, not opened: the file written is always new.
  if (!RemoveFileName(path)) return false;
  const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, size);
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(native.c_str());
  return ok;
}

bool SyncPath(const char* path, bool directory) {
  if (!path || !path[0]) return false;
  const int fd =
      ::open(NativeName(path).c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool RenameReplacing(const char* from, const char* to) {
  if (!from || !to) return false;
  const std::string nativeFrom = NativeName(from);
  const std::string nativeTo = NativeName(to);
  if (!IsRegularFile(from)) return false;
  // rename() replaces the directory entry `to`: when that entry is a link,
  // the link goes and its target is left untouched.
  if (::rename(nativeFrom.c_str(), nativeTo.c_str()) != 0) return false;
  // The new name must reach the disk too, or a crash could bring back the old.
  std::string folder = nativeTo;
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  if (folder.empty()) folder = "/";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

bool MakeFolders(const char* path) {
  if (!path || !path[0]) return false;
  const std::string native = NativeName(path);
  struct stat st;
  if (::stat(native.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Each missing folder along the path, from the top.
  for (size_t at = 1; at <= native.size(); at++) {
    if (at < native.size() && native[at] != '/') continue;
    const std::string part = native.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FolderNames(const char* folder, size_t limit) {
  std::vector<std::string> names;
  if (!folder || !folder[0]) return names;
  DIR* dir = ::opendir(NativeName(folder).c_str());
  if (!dir) return names;
  while (names.size() < limit) {
    const struct dirent* d = ::readdir(dir);
    if (!d) break;
    const std::string name = d->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

bool NameTaken(const char* path) {
  struct stat st;
  return path && path[0] && ::lstat(NativeName(path).c_str(), &st) == 0;
}

bool PathCrossesLink(const char* path) {
  if (!path) return false;
  const std::string p = NativeName(path);
  for (size_t at = 1; at <= p.size(); at++) {
    if (at < p.size() && p[at] != '/') continue;
    struct stat st;
    if (::lstat(p.substr(0, at).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
  }
  return false;
}

unsigned long CurrentProcessId() {
  return (unsigned long)::getpid();
}

int LockFolder(const char* folder) {
  if (!folder || !folder[0]) return -1;
#ifdef __EMSCRIPTEN__
  // The page's file system lives in its own memory: no other process shares it.
  return 0;
#endif
  // The folder itself is locked (flock on its descriptor): nothing is added
  // to it, and the lock goes with the process if it dies.
  const int fd = ::open(NativeName(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Tried every 10 ms for up to five seconds: a save takes milliseconds.
  for (int attempt = 0; attempt < 500; attempt++) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    const struct timespec pause = {0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::close(fd);
  return -1;
}

void UnlockFolder(int lock) {
  if (lock < 0) return;
#ifdef __EMSCRIPTEN__
  return;
#endif
  ::flock(lock, LOCK_UN);
  ::close(lock);
}

#endif
