// Script sounds.
#include "scenario/sound_cache.h"

SoundCache sounds;

int GetSound(const char*, int) {
  return -1;
}
void StopVoice() {}
int ReleaseSound(int) {
  return -1;
}
void ReleaseAllSounds() {}
void SoundCommand(const char*, int) {}
void VolumeCommand(const char*, int, int) {}
