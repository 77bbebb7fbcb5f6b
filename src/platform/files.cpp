// Text files read line by line.
#include "platform/platform.h"

int FileOpen(const char*) { return -1; }
int FileAtEnd(int) { return 1; }
int FileReadLine(char* buffer, int size, int) {
  if (size > 0) buffer[0] = 0;
  return -1;
}
int FileClose(int) { return 0; }
