// Reference-counted stage pictures, shared by path.
#pragma once

constexpr int kImageCacheRows = 50;

struct ImageCacheEntry {
  char path[100] = {};
  int handle = 0;
  int refCount = 0;
};

struct ImageCache {
  ImageCacheEntry rows[kImageCacheRows];
};
extern ImageCache imageCache;

int AcquireImage(const char* path);
int ReleaseImage(int handle);
// The path of the last row holding handle, or nullptr.
const char* FindImagePath(int handle);
// Whether a row holds the picture of that path now (loaded or failed).
bool ImageHeld(const char* path);
// Loads again each held picture whose file is now looked for elsewhere (the
// language the story is shown in changed); holders keep their handles.
void ReloadHeldImages();
