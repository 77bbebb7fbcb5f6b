// The modal one-line text entry.
#include "platform/platform.h"

int ReadTextInput(int, int, int, char*, int) { return -1; }
