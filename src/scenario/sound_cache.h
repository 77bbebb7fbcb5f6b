// Script sounds: effects and music through a 50-slot cache, and the voice.
#pragma once

enum SoundKind {
  SoundEffect = 0,
  SoundMusic = 1,
  SoundEffectStop = 2,
  SoundMusicStop = 3,
  SoundVoice = 4
};

constexpr int kSoundSlots = 50;

struct SoundSlot {
  char path[100] = {};
  int handle = 0;
};

constexpr int kOverflowSounds = 8;

// A sound loaded while every slot was taken.
struct OverflowSound {
  char path[100] = {};
  int handle = 0;
};

struct SoundCache {
  SoundSlot slots[kSoundSlots];
  int effectList[kSoundSlots] = {};
  int musicList[kSoundSlots] = {};
  int seVolume = 255;
  int bgmVolume = 255;
  int bgmPercent = 100;
  char voicePath[100] = {};
  int voiceHandle = 0;
  OverflowSound overflow[kOverflowSounds];  // freed once stopped
};
extern SoundCache sounds;

int GetSound(const char* path, int kind);
void StopVoice();
int ReleaseSound(int handle);
void ReleaseAllSounds();
// Gives every cached effect and music its volume again (after the system menu
// silenced them).
void RestoreSoundVolumes();
// The file that an M or V command with this name and kind plays, written to
// path; false for a kind that plays nothing or a path that does not fit.
bool SoundCommandPath(const char* name, int kind, char* path, int size);
// The M and V commands.
void SoundCommand(const char* name, int kind);
void VolumeCommand(const char* name, int kind, int percent);
// Sets every cached sound and the voice to its level under the player's
// volume preferences (after the preferences screen changed them).
void ApplySoundPreferences();
