// Keyboard and mouse state.
#include <string.h>

#include "platform/platform.h"

void GetMousePosition(int* x, int* y) { *x = *y = 0; }
int GetMouseButtons() { return 0; }
void GetKeyboardState(unsigned char state[256]) { memset(state, 0, 256); }
int GetMouseWheel() { return 0; }
