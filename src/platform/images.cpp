// Image handles: loading, creation, capture and deletion.
#include "platform/platform.h"

int LoadImage(const char*) { return -1; }
int LoadImageDivided(const char*, int count, int, int, int, int, int* out) {
  for (int i = 0; i < count; i++) out[i] = -1;
  return -1;
}
int CreateImage(int, int) { return -1; }
int CaptureScreen(int, int, int, int, int) { return -1; }
int SaveScreenPng(int, int, int, int, const char*) { return -1; }
int DeleteHandle(int) { return 0; }
void SetDrawFilter(int) {}
void SetBlend(int, int) {}
