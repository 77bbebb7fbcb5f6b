// Shift-JIS text drawing.
#include "platform/platform.h"

static int fontSize = 16;
unsigned MakeColor(int r, int g, int b) {
  return ((unsigned)(r & 255) << 16) | ((unsigned)(g & 255) << 8) | (unsigned)(b & 255);
}
void SetFontSize(int pixels) { fontSize = pixels; }
int GetFontSize() { return fontSize; }
int DrawText(int, int, const char*, unsigned, unsigned) { return 0; }
int DrawTextFormat(int, int, unsigned, const char*, ...) { return 0; }
