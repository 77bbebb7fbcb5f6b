#include "stage/image_cache.h"

ImageCache imageCache;

int AcquireImage(const char*) {
  return 0;
}
int ReleaseImage(int) {
  return -1;
}
const char* FindImagePath(int) {
  return nullptr;
}
