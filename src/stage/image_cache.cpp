// The stage's shared pictures: one row per loaded file, counted by holders.
// A row is free exactly when its path is empty; a taken row keeps the kit's
// handle, which is -1 when the file could not be loaded (that row then stays
// taken for the whole run, since holders never release a handle below 1).
#include "stage/image_cache.h"

#include <stdio.h>
#include <string.h>

#include "platform/platform.h"

ImageCache imageCache;

namespace {

bool RowTaken(const ImageCacheEntry& row) {
  return row.path[0] != '\0';
}

}  // namespace

int AcquireImage(const char* path) {
  // An empty path would read as a free row, and a path that does not fit
  // the row cannot be stored: both get the handle that draws nothing.
  if (path == nullptr || path[0] == '\0') return 0;
  size_t length = strnlen(path, sizeof imageCache.rows[0].path);
  if (length >= sizeof imageCache.rows[0].path) return 0;
  // A name from a script or a save never reaches outside the data folder.
  if (!IsDataPath(path)) {
    fprintf(stderr, "hollowmere: picture \"%s\" is outside the data folder; not loaded\n", path);
    return 0;
  }

  for (ImageCacheEntry& row : imageCache.rows) {
    if (RowTaken(row) && strcmp(row.path, path) == 0) {
      row.refCount += 1;
      return row.handle;
    }
  }
  for (ImageCacheEntry& row : imageCache.rows) {
    if (RowTaken(row)) continue;
    memcpy(row.path, path, length + 1);
    row.refCount += 1;
    row.handle = LoadImage(path);
    return row.handle;
  }
  // Every row is taken: the holder gets none and draws nothing.
  return 0;
}

int ReleaseImage(int handle) {
  if (handle == 0) return -1;  // free rows hold 0; none is never a holder's picture
  for (ImageCacheEntry& row : imageCache.rows) {
    if (!RowTaken(row) || row.handle != handle) continue;
    row.refCount -= 1;
    if (row.refCount != 0) return 0;
    memset(row.path, 0, sizeof row.path);
    if (handle > 0) DeleteHandle(handle);
    row.handle = 0;
    return 0;
  }
  return -1;
}

const char* FindImagePath(int handle) {
  if (handle == 0) return nullptr;
  const char* found = nullptr;
  for (const ImageCacheEntry& row : imageCache.rows)
    if (RowTaken(row) && row.handle == handle) found = row.path;
  return found;
}

bool ImageHeld(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  for (const ImageCacheEntry& row : imageCache.rows)
    if (RowTaken(row) && strncmp(row.path, path, sizeof row.path) == 0) return true;
  return false;
}

void ReloadHeldImages() {
  for (ImageCacheEntry& row : imageCache.rows)
    if (RowTaken(row) && row.handle > 0) ReloadLocalizedImage(row.handle, row.path);
}
