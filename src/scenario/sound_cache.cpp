// Script sounds. Effects and music go through the 50-slot SoundCache, which
// loads each file once and sorts its handle into the effect or music list so
// the system menu can silence and restore each kind; the voice has one
// handle of its own that each new voice replaces.
//
// When every slot is taken, a new sound is loaded outside the cache into a
// small overflow list: it plays, and is freed once it has stopped (checked
// at the next request) or at ReleaseAllSounds. A request never receives
// another sound's handle.
#include "scenario/sound_cache.h"

#include <stdio.h>
#include <string.h>

#include "core/menu_state.h"
#include "core/preferences.h"
#include "platform/platform.h"

SoundCache sounds;

namespace {

constexpr int kPathBytes = static_cast<int>(sizeof(SoundSlot::path));

const char* PrefixFor(int kind) {
  switch (kind) {
    case SoundEffect:
    case SoundEffectStop:
      return "resource/se/SE";
    case SoundMusic:
    case SoundMusicStop:
      return "resource/bgm/BGM";
    case SoundVoice:
      return "resource/vo/VO";
    default:
      return nullptr;
  }
}

// The prefix and the script's name field; false when the path does not fit.
bool BuildPath(char (&path)[kPathBytes], int kind, const char* name) {
  const char* prefix = PrefixFor(kind);
  if (prefix == nullptr || name == nullptr) return false;
  const int n = snprintf(path, kPathBytes, "%s%s", prefix, name);
  return n > 0 && n < kPathBytes;
}

void AddToList(int (&list)[kSoundSlots], int handle) {
  for (int& entry : list) {
    if (entry == 0) {
      entry = handle;
      return;
    }
  }
}

void RemoveFromList(int (&list)[kSoundSlots], int handle) {
  for (int& entry : list) {
    if (entry == handle) {
      entry = 0;
      return;
    }
  }
}

bool RemoveFromListIfPresent(int (&list)[kSoundSlots], int handle) {
  for (int entry : list) {
    if (entry == handle) {
      RemoveFromList(list, handle);
      return true;
    }
  }
  return false;
}

void FreeOverflow(OverflowSound& sound) {
  if (sound.handle > 0) {
    StopSound(sound.handle);
    DeleteHandle(sound.handle);
  }
  sound = OverflowSound{};
}

// Frees the overflow sounds that have stopped playing.
void SweepOverflow() {
  for (OverflowSound& sound : sounds.overflow)
    if (sound.handle != 0 && IsSoundPlaying(sound.handle) != 1) FreeOverflow(sound);
}

// The level a cached sound plays at: the script's setting, scaled by the
// player's preference for effects or music.
int VolumeFor(int kind) {
  return kind == SoundEffect ? ScaleVolume(sounds.seVolume, prefs.effectVolume)
                             : ScaleVolume(sounds.bgmVolume, prefs.musicVolume);
}

int LoadOverflow(const char* path, int kind) {
  for (OverflowSound& sound : sounds.overflow) {
    if (sound.handle != 0 && strcmp(sound.path, path) == 0) {
      SetSoundVolume(VolumeFor(kind), sound.handle);
      return sound.handle;
    }
  }
  for (OverflowSound& sound : sounds.overflow) {
    if (sound.handle != 0) continue;
    const int handle = LoadSound(path);
    if (handle <= 0) return -1;
    snprintf(sound.path, kPathBytes, "%s", path);
    sound.handle = handle;
    if (kind == SoundEffect || kind == SoundMusic) SetSoundVolume(VolumeFor(kind), handle);
    return handle;
  }
  return -1;
}

}  // namespace

int GetSound(const char* path, int kind) {
  if (path == nullptr || strnlen(path, kPathBytes) >= static_cast<size_t>(kPathBytes)) return -1;
  // A name from a script or a save never reaches outside the data folder.
  if (!IsDataPath(path)) {
    fprintf(stderr, "hollowmere: sound \"%s\" is outside the data folder; not loaded\n", path);
    return -1;
  }
  if (kind == SoundVoice) {
    StopVoice();
    snprintf(sounds.voicePath, kPathBytes, "%s", path);
    sounds.voiceHandle = LoadSound(path);
    ApplyVoicePreference(sounds.voiceHandle);
    return sounds.voiceHandle;
  }
  SweepOverflow();
  for (const SoundSlot& slot : sounds.slots) {
    if (slot.path[0] != 0 && strcmp(slot.path, path) == 0) {
      SetSoundVolume(VolumeFor(kind), slot.handle);
      return slot.handle;
    }
  }
  for (SoundSlot& slot : sounds.slots) {
    if (slot.path[0] != 0) continue;
    snprintf(slot.path, kPathBytes, "%s", path);
    slot.handle = LoadSound(path);
    if (kind == SoundEffect) {
      AddToList(sounds.effectList, slot.handle);
      SetSoundVolume(VolumeFor(SoundEffect), slot.handle);
    } else if (kind == SoundMusic) {
      AddToList(sounds.musicList, slot.handle);
      SetSoundVolume(VolumeFor(SoundMusic), slot.handle);
    }
    return slot.handle;
  }
  return LoadOverflow(path, kind);
}

void StopVoice() {
  if (sounds.voiceHandle != 0) {
    StopSound(sounds.voiceHandle);
    DeleteHandle(sounds.voiceHandle);
    sounds.voiceHandle = 0;
  }
  memset(sounds.voicePath, 0, sizeof sounds.voicePath);
}

int ReleaseSound(int handle) {
  if (handle == 0) return -1;
  for (SoundSlot& slot : sounds.slots) {
    if (slot.handle != handle) continue;
    memset(slot.path, 0, sizeof slot.path);
    DeleteHandle(handle);
    if (!RemoveFromListIfPresent(sounds.effectList, handle))
      RemoveFromList(sounds.musicList, handle);
    slot.handle = 0;
    return 0;
  }
  return -1;
}

void ReleaseAllSounds() {
  for (int i = 0; i < kSoundSlots; ++i) {
    if (sounds.effectList[i] > 0) ReleaseSound(sounds.effectList[i]);
    if (sounds.musicList[i] > 0) ReleaseSound(sounds.musicList[i]);
  }
  // Sounds that never reached a list (loaded only to be stopped, or with a
  // full list) are released too; slots whose load failed stay taken.
  for (const SoundSlot& slot : sounds.slots)
    if (slot.handle > 0) ReleaseSound(slot.handle);
  for (OverflowSound& sound : sounds.overflow)
    if (sound.handle != 0) FreeOverflow(sound);
}

bool SoundCommandPath(const char* name, int kind, char* path, int size) {
  if (kind != SoundEffect && kind != SoundMusic && kind != SoundVoice) return false;
  char built[kPathBytes];
  if (!BuildPath(built, kind, name) || !path || size <= 0) return false;
  const int n = snprintf(path, (size_t)size, "%s", built);
  return n > 0 && n < size;
}

void SoundCommand(const char* name, int kind) {
  if (kind >= 30) {
    // Locks the system menu until it is cleared by the menu or a load.
    menu.menuActive = 1;
    return;
  }
  char path[kPathBytes];
  if (kind < 0 || kind > SoundVoice) return;
  const int handle = BuildPath(path, kind, name) ? GetSound(path, kind) : -1;
  switch (kind) {
    case SoundEffect:
    case SoundVoice:
      PlaySound(handle, PlayOnce, 1);
      break;
    case SoundMusic:
      PlaySound(handle, PlayLoop, 1);
      break;
    default:
      StopSound(handle);
      break;
  }
}

void VolumeCommand(const char* name, int kind, int percent) {
  if (kind != SoundEffect && kind != SoundMusic) return;
  int& volume = kind == SoundEffect ? sounds.seVolume : sounds.bgmVolume;
  const int saved = volume;
  // Whole hundredths of the set volume: 255 at 50 percent gives 100.
  long long scaled = static_cast<long long>(saved / 100) * percent;
  if (scaled < 0) scaled = 0;
  if (scaled > 255) scaled = 255;
  volume = static_cast<int>(scaled);
  char path[kPathBytes];
  const int handle = BuildPath(path, kind, name) ? GetSound(path, kind) : -1;
  PlaySound(handle, kind == SoundEffect ? PlayOnce : PlayLoop, 1);
  volume = saved;
  if (kind == SoundMusic) sounds.bgmPercent = percent;
}

void RestoreSoundVolumes() {
  // Music plays at (bgmVolume / 100) * bgmPercent, divided first as the music
  // command does: 255 at 100 % gives 200. Levels the kit cannot take are held
  // to 0..255.
  long long music = static_cast<long long>(sounds.bgmVolume / 100) * sounds.bgmPercent;
  if (music < 0) music = 0;
  if (music > 255) music = 255;
  music = ScaleVolume(static_cast<int>(music), prefs.musicVolume);
  const int effects = ScaleVolume(sounds.seVolume, prefs.effectVolume);
  for (int i = 0; i < kSoundSlots; ++i) {
    if (sounds.effectList[i] > 0) SetSoundVolume(effects, sounds.effectList[i]);
  }
  for (int i = 0; i < kSoundSlots; ++i) {
    if (sounds.musicList[i] > 0) SetSoundVolume(static_cast<int>(music), sounds.musicList[i]);
  }
}

void ApplySoundPreferences() {
  for (int i = 0; i < kSoundSlots; ++i) {
    if (sounds.effectList[i] > 0) SetSoundVolume(VolumeFor(SoundEffect), sounds.effectList[i]);
    if (sounds.musicList[i] > 0) SetSoundVolume(VolumeFor(SoundMusic), sounds.musicList[i]);
  }
  if (sounds.voiceHandle > 0)
    SetSoundVolume(ScaleVolume(255, prefs.voiceVolume), sounds.voiceHandle);
}
