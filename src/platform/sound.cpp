// Sounds through SDL_mixer. Each sound is decoded whole when loaded; many
// sounds and several loops play at once, and one handle can play up to three
// times over itself. With no audio device the game runs silently: loads still
// give handles and "playing" follows the clock.
//
// Under the virtual clock a sound plays for its decoded length measured on
// that clock (looped sounds until stopped), so IsSoundPlaying is the same on
// every run whatever the audio device does.
#include <SDL2/SDL_mixer.h>
#include <stdio.h>

#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kMixChannels = 64;
constexpr int kPlaysPerSound = 3;

struct Play {
  bool active = false;
  bool loop = false;
  int channel = -1;
  int startMillis = 0;
};

struct SoundEntry {
  Mix_Chunk* chunk = nullptr;  // null when there is no audio device
  std::string name;
  int lengthMillis = 0;
  Play plays[kPlaysPerSound];
  int nextPlay = 0;
};
std::map<int, SoundEntry> sounds;

SoundEntry* FindSound(int handle) {
  auto it = sounds.find(handle);
  return it == sounds.end() ? nullptr : &it->second;
}

std::string NativePath(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

int DecodedMillis(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  long long bytesPerFrame = (long long)channels * (SDL_AUDIO_BITSIZE(format) / 8);
  if (bytesPerFrame <= 0) return 0;
  return (int)((long long)chunk->alen / bytesPerFrame * 1000 / freq);
}

// True while the play is still sounding on the device.
bool ChannelPlays(const SoundEntry& s, const Play& p) {
  return p.channel >= 0 && s.chunk && Mix_Playing(p.channel) && Mix_GetChunk(p.channel) == s.chunk;
}

bool PlayIsOn(const SoundEntry& s, const Play& p) {
  if (!p.active) return false;
  if (platformConfig.virtualClock || !platform.audioOpen)
    return p.loop || NowMillis() - p.startMillis < s.lengthMillis;
  return ChannelPlays(s, p);
}

void Halt(SoundEntry& s, Play& p) {
  if (platform.audioOpen && ChannelPlays(s, p)) Mix_HaltChannel(p.channel);
  p = Play{};
}

}  // namespace

void OpenAudio() {
  platform.audioOpen = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0) platform.audioOpen = true;
  }
  if (!platform.audioOpen) {
    // No sound card: the dummy driver keeps the mixer working, silently.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0)
      platform.audioOpen = true;
  }
  if (platform.audioOpen) Mix_AllocateChannels(kMixChannels);
}

void CloseAudio() {
  if (platform.audioOpen) Mix_CloseAudio();
  platform.audioOpen = false;
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SoundName(int handle) {
  SoundEntry* s = FindSound(handle);
  return s ? s->name : std::string();
}

bool DeleteSound(int handle) {
  auto it = sounds.find(handle);
  if (it == sounds.end()) return false;
  for (Play& p : it->second.plays) Halt(it->second, p);
  if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
  sounds.erase(it);
  return true;
}

void FreeSoundHandles() {
  while (!sounds.empty()) DeleteSound(sounds.begin()->first);
}

int LoadSound(const char* path) {
  bool ok = false;
  SoundEntry entry;
  if (path && platform.initialised) {
    std::string native = NativePath(path);
    if (platform.audioOpen) {
      entry.chunk = Mix_LoadWAV(native.c_str());
      ok = entry.chunk != nullptr;
      entry.lengthMillis = DecodedMillis(entry.chunk);
    } else if (FILE* fp = fopen(native.c_str(), "rb")) {
      fclose(fp);  // silent: the handle exists, nothing is decoded
      ok = true;
    }
  }
  TraceLine("LoadSound %s %s", path ? path : "", ok ? "ok" : "fail");
  if (!ok) return -1;
  entry.name = path;
  int handle = NewHandle();
  sounds[handle] = entry;
  return handle;
}

int PlaySound(int sound, int playMode, int) {
  bool loop = playMode == PlayLoop;
  TraceLine("PlaySound %s %s", HandleName(sound).c_str(), loop ? "loop" : "once");
  SoundEntry* s = FindSound(sound);
  if (!s) return -1;
  // A free play slot, or else the oldest play makes way.
  int slot = -1;
  for (int i = 0; i < kPlaysPerSound; i++)
    if (!PlayIsOn(*s, s->plays[i])) {
      slot = i;
      break;
    }
  if (slot < 0) {
    slot = s->nextPlay;
    Halt(*s, s->plays[slot]);
  }
  s->nextPlay = (slot + 1) % kPlaysPerSound;
  Play& p = s->plays[slot];
  Halt(*s, p);
  p.active = true;
  p.loop = loop;
  p.startMillis = NowMillis();
  if (platform.audioOpen && s->chunk) p.channel = Mix_PlayChannel(-1, s->chunk, loop ? -1 : 0);
  return 0;
}

int StopSound(int sound) {
  TraceLine("StopSound %s", HandleName(sound).c_str());
  SoundEntry* s = FindSound(sound);
  if (!s) return -1;
  for (Play& p : s->plays) Halt(*s, p);
  return 0;
}

int IsSoundPlaying(int sound) {
  SoundEntry* s = FindSound(sound);
  if (!s) return -1;
  for (const Play& p : s->plays)
    if (PlayIsOn(*s, p)) return 1;
  return 0;
}

int SetSoundVolume(int volume, int sound) {
  TraceLine("SetSoundVolume %s %d", HandleName(sound).c_str(), volume);
  SoundEntry* s = FindSound(sound);
  if (!s) return -1;
  int v = volume < 0 ? 0 : volume > 255 ? 255 : volume;
  if (s->chunk) Mix_VolumeChunk(s->chunk, v * MIX_MAX_VOLUME / 255);
  return 0;
}
