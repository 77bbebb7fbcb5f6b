// Sounds through SDL_mixer (loaded at the first sound). Short sounds are decoded whole when loaded
// and play as mixer chunks; many sounds and several loops play at once, and one handle can play up
// to three times over itself. Long MP3s (music) are never held decoded: each play of one decodes
// its file as the device asks for samples, and all such plays are mixed together in the mixer's
// music hook, so several looping tracks can sound at once. With no audio device the game runs
// silently: loads still give handles and "playing" follows the clock.
//
// Under the virtual clock a sound plays for its decoded length measured on
// that clock (looped sounds until stopped), so IsSoundPlaying is the same on
// every run whatever the audio device does. An MP3's length is counted from
// its frames without decoding it; headless, nothing is decoded at all.
#include <SDL2/SDL_mixer.h>
#include <mpg123.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kMixChannels = 64;
constexpr int kPlaysPerSound = 3;
constexpr int kStreamMillis = 8000;  // MP3s longer than this are decoded as they play
constexpr int kMaxStreams = 24;      // streamed plays sounding at once

// --- SDL_mixer, loaded with the audio device --------------------------------
// The mixer and the decoders it links (dozens of libraries) are loaded when
// the first sound is, so a start-up without sound never waits for them.
// Without the library the game runs silently, as with no audio device.
struct MixerLibrary {
  bool tried = false;
  void* object = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_HookMusic) HookMusic = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_GetChunk) GetChunk = nullptr;
  decltype(&::Mix_VolumeChunk) VolumeChunk = nullptr;
};
MixerLibrary mix;

template <typename F>
void Bind(void* object, const char* name, F* out) {
  *out = reinterpret_cast<F>(SDL_LoadFunction(object, name));
}

bool LoadMixerLibrary() {
  if (mix.tried) return mix.object != nullptr;
  mix.tried = true;
  void* o = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
  if (!o) return false;
  Bind(o, "Mix_Init", &mix.Init);
  Bind(o, "Mix_Quit", &mix.Quit);
  Bind(o, "Mix_OpenAudio", &mix.OpenAudio);
  Bind(o, "Mix_CloseAudio", &mix.CloseAudio);
  Bind(o, "Mix_QuerySpec", &mix.QuerySpec);
  Bind(o, "Mix_AllocateChannels", &mix.AllocateChannels);
  Bind(o, "Mix_HookMusic", &mix.HookMusic);
  Bind(o, "Mix_LoadWAV_RW", &mix.LoadWAV_RW);
  Bind(o, "Mix_FreeChunk", &mix.FreeChunk);
  Bind(o, "Mix_PlayChannelTimed", &mix.PlayChannelTimed);
  Bind(o, "Mix_HaltChannel", &mix.HaltChannel);
  Bind(o, "Mix_Playing", &mix.Playing);
  Bind(o, "Mix_GetChunk", &mix.GetChunk);
  Bind(o, "Mix_VolumeChunk", &mix.VolumeChunk);
  if (!mix.Init || !mix.Quit || !mix.OpenAudio || !mix.CloseAudio || !mix.QuerySpec ||
      !mix.AllocateChannels || !mix.HookMusic || !mix.LoadWAV_RW || !mix.FreeChunk ||
      !mix.PlayChannelTimed || !mix.HaltChannel || !mix.Playing || !mix.GetChunk ||
      !mix.VolumeChunk) {
    SDL_UnloadObject(o);
    mix = MixerLibrary{};
    mix.tried = true;
    return false;
  }
  mix.object = o;
  return true;
}

// --- The system's MP3 decoder, loaded when first needed -----------------------
// Without it every sound goes through SDL_mixer's own loader, as chunks.
struct Mp3Library {
  bool tried = false;
  void* object = nullptr;
  int (*init)() = nullptr;
  mpg123_handle* (*create)(const char*, int*) = nullptr;
  void (*destroy)(mpg123_handle*) = nullptr;
  int (*param)(mpg123_handle*, enum mpg123_parms, long, double) = nullptr;
  int (*formatNone)(mpg123_handle*) = nullptr;
  int (*format)(mpg123_handle*, long, int, int) = nullptr;
  int (*open)(mpg123_handle*, const char*) = nullptr;
  int (*scan)(mpg123_handle*) = nullptr;
  off_t (*length)(mpg123_handle*) = nullptr;
  int (*read)(mpg123_handle*, void*, size_t, size_t*) = nullptr;
  off_t (*seek)(mpg123_handle*, off_t, int) = nullptr;
};
Mp3Library mp3;

bool LoadMp3Library() {
  if (mp3.tried) return mp3.object != nullptr;
  mp3.tried = true;
  void* o = SDL_LoadObject("libmpg123.so.0");
  if (!o) return false;
  auto get = [o](const char* name) { return SDL_LoadFunction(o, name); };
  mp3.init = (int (*)())get("mpg123_init");
  mp3.create = (mpg123_handle * (*)(const char*, int*)) get("mpg123_new");
  mp3.destroy = (void (*)(mpg123_handle*))get("mpg123_delete");
  mp3.param = (int (*)(mpg123_handle*, enum mpg123_parms, long, double))get("mpg123_param");
  mp3.formatNone = (int (*)(mpg123_handle*))get("mpg123_format_none");
  mp3.format = (int (*)(mpg123_handle*, long, int, int))get("mpg123_format");
  mp3.open = (int (*)(mpg123_handle*, const char*))get("mpg123_open");
  mp3.scan = (int (*)(mpg123_handle*))get("mpg123_scan");
  mp3.length = (off_t(*)(mpg123_handle*))get("mpg123_length");
  mp3.read = (int (*)(mpg123_handle*, void*, size_t, size_t*))get("mpg123_read");
  mp3.seek = (off_t(*)(mpg123_handle*, off_t, int))get("mpg123_seek");
  if (!mp3.init || !mp3.create || !mp3.destroy || !mp3.param || !mp3.formatNone || !mp3.format ||
      !mp3.open || !mp3.scan || !mp3.length || !mp3.read || !mp3.seek || mp3.init() != MPG123_OK) {
    SDL_UnloadObject(o);
    return false;
  }
  mp3.object = o;
  return true;
}

// The output every decoder gives: the device's rate and channels, 16-bit.
struct DeviceFormat {
  int rate = 44100;
  int channels = 2;
};

bool DeviceFormatNow(DeviceFormat* f) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (platform.audioOpen) {
    if (!mix.QuerySpec(&freq, &format, &channels) || freq <= 0) return false;
    if (format != AUDIO_S16SYS || (channels != 1 && channels != 2)) return false;
    f->rate = freq;
    f->channels = channels;
  }
  return true;
}

// A decoder of path giving the device's format, or null.
mpg123_handle* OpenDecoder(const std::string& path, const DeviceFormat& f) {
  if (!LoadMp3Library()) return nullptr;
  int error = 0;
  mpg123_handle* h = mp3.create(nullptr, &error);
  if (!h) return nullptr;
  mp3.param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  if (mp3.formatNone(h) != MPG123_OK ||
      mp3.format(h, f.rate, f.channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
          MPG123_OK ||
      mp3.open(h, path.c_str()) != MPG123_OK) {
    mp3.destroy(h);
    return nullptr;
  }
  return h;
}

// True when the file starts as an MP3 does: an ID3 tag or a frame header.
bool LooksLikeMp3(const std::string& path) {
  unsigned char head[3] = {0, 0, 0};
  FILE* fp = fopen(path.c_str(), "rb");
  if (!fp) return false;
  size_t n = fread(head, 1, sizeof head, fp);
  fclose(fp);
  if (n < 3) return false;
  if (memcmp(head, "ID3", 3) == 0) return true;
  return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

// The length of an MP3 in milliseconds of the device's rate, counted from
// its frames (and its encoder's gapless trim), the same as the length of the
// whole decoded file; -1 when it cannot be counted.
int Mp3Millis(const std::string& path, const DeviceFormat& f) {
  mpg123_handle* h = OpenDecoder(path, f);
  if (!h) return -1;
  long long samples = -1;
  if (mp3.scan(h) == MPG123_OK) samples = (long long)mp3.length(h);
  mp3.destroy(h);
  if (samples <= 0) return -1;
  return (int)(samples * 1000 / f.rate);
}

// --- Streamed plays, mixed in the audio thread ----------------------------------
// A slot belongs to the main thread while free; the audio thread reads the
// decoder of a busy slot. Both sides change a slot only under streamLock.
struct StreamSlot {
  bool busy = false;
  bool loop = false;
  bool ended = false;  // a play once reached its end
  int volume = SDL_MIX_MAXVOLUME;
  mpg123_handle* decoder = nullptr;
};
StreamSlot streams[kMaxStreams];
SDL_mutex* streamLock = nullptr;

// Fills out with up to len bytes of the slot's sound; returns the bytes.
int DecodeInto(StreamSlot& s, Uint8* out, int len) {
  int filled = 0;
  for (int rewinds = 0; filled < len && rewinds < 2;) {
    size_t got = 0;
    int rc = mp3.read(s.decoder, out + filled, (size_t)(len - filled), &got);
    filled += (int)got;
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) {
      if (got == 0 && rc == MPG123_OK) break;
      continue;
    }
    if (rc != MPG123_DONE || !s.loop) {
      s.ended = true;
      break;
    }
    mp3.seek(s.decoder, 0, SEEK_SET);  // a loop starts over
    if (got == 0) rewinds++;           // an empty file must not spin here
  }
  return filled;
}

void MixStreams(void*, Uint8* stream, int len) {
  static Uint8 buffer[16384];
  if (!streamLock || SDL_LockMutex(streamLock) != 0) return;
  for (StreamSlot& s : streams) {
    if (!s.busy || s.ended || !s.decoder) continue;
    for (int at = 0; at < len && !s.ended;) {
      int want = len - at < (int)sizeof buffer ? len - at : (int)sizeof buffer;
      int got = DecodeInto(s, buffer, want);
      if (got <= 0) break;
      SDL_MixAudioFormat(stream + at, buffer, AUDIO_S16SYS, (Uint32)got, s.volume);
      at += got;
    }
  }
  SDL_UnlockMutex(streamLock);
}

// Starts a streamed play; -1 when no slot or decoder could be had.
int StartStream(const std::string& path, bool loop, int volume) {
  DeviceFormat f;
  if (!streamLock || !DeviceFormatNow(&f)) return -1;
  mpg123_handle* decoder = OpenDecoder(path, f);
  if (!decoder) return -1;
  SDL_LockMutex(streamLock);
  int slot = -1;
  for (int i = 0; i < kMaxStreams && slot < 0; i++)
    if (!streams[i].busy) slot = i;
  if (slot >= 0) {
    streams[slot].busy = true;
    streams[slot].loop = loop;
    streams[slot].ended = false;
    streams[slot].volume = volume;
    streams[slot].decoder = decoder;
  }
  SDL_UnlockMutex(streamLock);
  if (slot < 0) mp3.destroy(decoder);
  return slot;
}

void StopStream(int slot) {
  if (slot < 0 || slot >= kMaxStreams || !streamLock) return;
  SDL_LockMutex(streamLock);
  mpg123_handle* decoder = streams[slot].decoder;
  streams[slot] = StreamSlot{};
  SDL_UnlockMutex(streamLock);
  if (decoder) mp3.destroy(decoder);
}

bool StreamSounding(int slot) {
  if (slot < 0 || slot >= kMaxStreams || !streamLock) return false;
  SDL_LockMutex(streamLock);
  bool on = streams[slot].busy && !streams[slot].ended;
  SDL_UnlockMutex(streamLock);
  return on;
}

void SetStreamVolume(int slot, int volume) {
  if (slot < 0 || slot >= kMaxStreams || !streamLock) return;
  SDL_LockMutex(streamLock);
  streams[slot].volume = volume;
  SDL_UnlockMutex(streamLock);
}

// --- Handles ------------------------------------------------------------------------

struct Play {
  bool active = false;
  bool loop = false;
  int channel = -1;
  int stream = -1;  // the streamed play's slot
  int startMillis = 0;
};

struct SoundEntry {
  Mix_Chunk* chunk = nullptr;  // null when streamed or there is no audio device
  bool streamed = false;       // a long MP3 decoded as it plays
  std::string file;            // the file's path, to open a stream
  int volume = MIX_MAX_VOLUME;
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
  if (!chunk || !mix.QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  long long bytesPerFrame = (long long)channels * (SDL_AUDIO_BITSIZE(format) / 8);
  if (bytesPerFrame <= 0) return 0;
  return (int)((long long)chunk->alen / bytesPerFrame * 1000 / freq);
}

// True while the play is still sounding on the device.
bool ChannelPlays(const SoundEntry& s, const Play& p) {
  return p.channel >= 0 && s.chunk && mix.Playing(p.channel) && mix.GetChunk(p.channel) == s.chunk;
}

bool PlayIsOn(const SoundEntry& s, const Play& p) {
  if (!p.active) return false;
  if (platformConfig.virtualClock || !platform.audioOpen)
    return p.loop || NowMillis() - p.startMillis < s.lengthMillis;
  if (s.streamed) return StreamSounding(p.stream);
  return ChannelPlays(s, p);
}

void Halt(SoundEntry& s, Play& p) {
  if (platform.audioOpen && ChannelPlays(s, p)) mix.HaltChannel(p.channel);
  if (p.stream >= 0) StopStream(p.stream);
  p = Play{};
}

}  // namespace

namespace {
bool audioTried = false;  // the device is opened once, at the first sound
}  // namespace

void OpenAudio() {
  audioTried = true;
  platform.audioOpen = false;
  if (!LoadMixerLibrary()) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    mix.Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0) platform.audioOpen = true;
  }
  if (!platform.audioOpen) {
    // No sound card: the dummy driver keeps the mixer working, silently.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && mix.OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0)
      platform.audioOpen = true;
  }
  if (platform.audioOpen) {
    mix.AllocateChannels(kMixChannels);
    if (!streamLock) streamLock = SDL_CreateMutex();
    mix.HookMusic(MixStreams, nullptr);
  }
}

void CloseAudio() {
  if (platform.audioOpen) {
    mix.HookMusic(nullptr, nullptr);
    for (int i = 0; i < kMaxStreams; i++) StopStream(i);
    mix.CloseAudio();
  }
  platform.audioOpen = false;
  audioTried = false;
  if (mix.object) mix.Quit();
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
  if (it->second.chunk) mix.FreeChunk(it->second.chunk);
  sounds.erase(it);
  return true;
}

int LiveSoundCount() {
  return (int)sounds.size();
}

void FreeSoundHandles() {
  while (!sounds.empty()) DeleteSound(sounds.begin()->first);
}

int LoadSound(const char* path) {
  bool ok = false;
  SoundEntry entry;
  if (path && platform.initialised) {
    // The audio device is opened for the first sound, not at start-up: a
    // first screen without sound never waits for it.
    if (!audioTried) OpenAudio();
    std::string native = NativePath(path);
    DeviceFormat format;
    const int mp3Millis = platform.audioOpen && LooksLikeMp3(native) && DeviceFormatNow(&format)
                              ? Mp3Millis(native, format)
                              : -1;
    if (mp3Millis > 0 && (platformConfig.headless || mp3Millis > kStreamMillis)) {
      // Headless nobody listens: the length is all a play needs.
      ok = true;
      entry.lengthMillis = mp3Millis;
      entry.streamed = !platformConfig.headless;
      entry.file = native;
    } else if (platform.audioOpen) {
      entry.chunk = mix.LoadWAV_RW(SDL_RWFromFile(native.c_str(), "rb"), 1);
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
  if (platform.audioOpen && s->chunk)
    p.channel = mix.PlayChannelTimed(-1, s->chunk, loop ? -1 : 0, -1);
  if (platform.audioOpen && s->streamed) p.stream = StartStream(s->file, loop, s->volume);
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
  s->volume = v * MIX_MAX_VOLUME / 255;
  if (s->chunk) mix.VolumeChunk(s->chunk, s->volume);
  for (const Play& p : s->plays)
    if (p.stream >= 0) SetStreamVolume(p.stream, s->volume);
  return 0;
}
