// Window, draw target and frame presentation.
#include "platform/platform.h"

int UseWindowedMode(int) { return 0; }
int SetScreenMode(int, int, int, int) { return 0; }
void SetWindowTitle(const char*) {}
int PlatformInit() { return 0; }
int SetDrawTargetBack(int) { return 0; }
void PlatformEnd() {}
int PumpMessages() { return 1; }
int ClearScreen() { return 0; }
int PresentFrame() { return 0; }
