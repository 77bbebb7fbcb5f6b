// The six image draw forms.
#include "platform/platform.h"

int DrawImage(int, int, int, int) { return 0; }
int DrawImageStretched(int, int, int, int, int, int) { return 0; }
int DrawImageRotated(int, int, double, double, int, int, int) { return 0; }
int DrawImageScaledXY(int, int, int, int, double, double, double, int, int, int) { return 0; }
int DrawImageQuad(int, int, int, int, int, int, int, int, int, int) { return 0; }
int DrawImageRect(int, int, int, int, int, int, int, int, int) { return 0; }
