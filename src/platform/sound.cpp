// Sounds through the mixer.
#include "platform/platform.h"

int LoadSound(const char*) { return -1; }
int PlaySound(int, int, int) { return 0; }
int StopSound(int) { return 0; }
int IsSoundPlaying(int) { return -1; }
int SetSoundVolume(int, int) { return 0; }
