#include "shell/main_loop.h"

ShellState shell;

int PaceFrame(FramePacing&, int, int) { return 0; }
void RunFadeOverlay() {}
int RunGame() { return 0; }
