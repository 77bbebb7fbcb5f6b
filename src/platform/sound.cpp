// Sounds through SDL_mixer (the audio device opens with the first sound). Sounds are MP3, WAV,
// Ogg Vorbis or Ogg Opus (the last two where the game is built with their decoders,
// sound_ogg.h), told apart by their first bytes whatever their names say; anything else (FLAC,
// a tracker module) is refused with a message on standard error. The game decodes them itself,
// never through the mixer's own loaders, and no load decodes more than kMaxDecodedMillis of sound.
// Short sounds are decoded whole when loaded and play as mixer chunks; many sounds and several
// loops play at once, and one handle can play up to three times over itself. Long MP3s (music) are
// never held decoded: each play of one decodes its file as the device asks for samples, and all
// such plays are mixed together in the mixer's music hook (long Ogg sounds likewise), so several
// looping tracks can sound at once. With no audio device the game runs silently, and says so on
// standard error: loads still give handles and "playing" follows the clock.
//
// Under the virtual clock a sound plays for its decoded length measured on
// that clock (looped sounds until stopped), so IsSoundPlaying is the same on
// every run whatever the audio device does. An MP3's length is then counted
// from its frames without decoding it; headless, nothing is decoded at all.
#include <SDL2/SDL_mixer.h>
#include <mpg123.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sound_ogg.h"

namespace {

constexpr int kMixChannels = 64;
constexpr int kPlaysPerSound = 3;
constexpr int kStreamMillis = 8000;  // MP3s longer than this are decoded as they play
constexpr int kMaxStreams = 24;      // streamed plays sounding at once
// A sound decoded whole (a short MP3, any WAV) holds at most this much at the
// device's rate; a longer WAV is refused (long sounds are MP3s, streamed).
constexpr int kMaxDecodedMillis = 60000;
constexpr long long kMaxSoundFileBytes = 64LL * 1024 * 1024;  // an hour of MP3 at 140 kbit/s
constexpr size_t kMaxWavFileBytes = 16u * 1024 * 1024;
constexpr int kMaxWavChunks = 4096;  // chunks looked at in one WAV

// The system's MP3 decoder, set up once when first needed.
bool Mp3Ready() {
  static const bool ready = mpg123_init() == MPG123_OK;
  return ready;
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
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0) return false;
    if (format != AUDIO_S16SYS || (channels != 1 && channels != 2)) return false;
    f->rate = freq;
    f->channels = channels;
  }
  return true;
}

// An open MP3: the decoder and the file it reads (closed with the decoder).
struct Mp3File {
  mpg123_handle* decoder = nullptr;
  int fd = -1;
};

void CloseMp3(Mp3File* m) {
  if (m->decoder) mpg123_delete(m->decoder);
  CloseOpenFile(m->fd);
  *m = Mp3File{};
}

// A decoder of path giving the device's format. Only a regular file of at
// most kMaxSoundFileBytes is opened (a pipe or device is refused at once).
bool OpenMp3(const std::string& path, const DeviceFormat& f, Mp3File* out) {
  *out = Mp3File{};
  if (!Mp3Ready()) return false;
  long long size = 0;
  const int fd = OpenRegularFile(path.c_str(), &size);
  if (fd < 0) return false;
  if (size > kMaxSoundFileBytes) {
    CloseOpenFile(fd);
    return false;
  }
  int error = 0;
  mpg123_handle* h = mpg123_new(nullptr, &error);
  if (!h) {
    CloseOpenFile(fd);
    return false;
  }
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  if (mpg123_format_none(h) != MPG123_OK ||
      mpg123_format(h, f.rate, f.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_fd(h, fd) != MPG123_OK) {
    mpg123_delete(h);
    CloseOpenFile(fd);
    return false;
  }
  out->decoder = h;
  out->fd = fd;
  return true;
}

// The length of an open MP3 in milliseconds of the device's rate; -1 when it
// cannot be told. Exact, it is counted from every frame (and the encoder's
// gapless trim), the same as the length of the whole decoded file: the virtual
// clock plays a sound for that long. Otherwise it is the decoder's estimate
// from the file's first frames and size, which is enough to tell music from a
// short sound and spares reading a whole track of music as the game starts.
// Leaves the decoder at the start.
int Mp3Millis(Mp3File* m, const DeviceFormat& f, bool exact) {
  long long samples = -1;
  if (!exact || mpg123_scan(m->decoder) == MPG123_OK)
    samples = (long long)mpg123_length(m->decoder);
  mpg123_seek(m->decoder, 0, SEEK_SET);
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
  int fd = -1;  // the file the decoder reads
#ifdef HOLLOWMERE_OGG
  OggSound* ogg = nullptr;  // an Ogg sound's decoder, in place of the MP3's
#endif
};
// The streamed plays now running, and the lock both threads take to change them.
struct StreamTable {
  StreamSlot streams[kMaxStreams];
  SDL_mutex* streamLock = nullptr;
};
StreamTable streamTable;

// Fills out with up to len bytes of the slot's sound; returns the bytes.
int DecodeInto(StreamSlot& s, Uint8* out, int len) {
  int filled = 0;
#ifdef HOLLOWMERE_OGG
  if (s.ogg) {
    for (int rewinds = 0; filled < len && rewinds < 2;) {
      const int got = ReadOggSound(s.ogg, out + filled, len - filled);
      filled += got;
      if (got > 0) continue;
      if (!s.loop || !RewindOggSound(s.ogg)) {
        s.ended = true;
        break;
      }
      rewinds++;  // an empty sound must not spin here
    }
    return filled;
  }
#endif
  for (int rewinds = 0; filled < len && rewinds < 2;) {
    size_t got = 0;
    int rc = mpg123_read(s.decoder, out + filled, (size_t)(len - filled), &got);
    filled += (int)got;
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) {
      if (got == 0 && rc == MPG123_OK) break;
      continue;
    }
    if (rc != MPG123_DONE || !s.loop) {
      s.ended = true;
      break;
    }
    mpg123_seek(s.decoder, 0, SEEK_SET);  // a loop starts over
    if (got == 0) rewinds++;              // an empty file must not spin here
  }
  return filled;
}

void MixStreams(void*, Uint8* stream, int len) {
  static Uint8 buffer[16384];
  if (!streamTable.streamLock || SDL_LockMutex(streamTable.streamLock) != 0) return;
  for (StreamSlot& s : streamTable.streams) {
    bool decoder = s.decoder != nullptr;
#ifdef HOLLOWMERE_OGG
    decoder = decoder || s.ogg != nullptr;
#endif
    if (!s.busy || s.ended || !decoder) continue;
    for (int at = 0; at < len && !s.ended;) {
      int want = len - at < (int)sizeof buffer ? len - at : (int)sizeof buffer;
      int got = DecodeInto(s, buffer, want);
      if (got <= 0) break;
      SDL_MixAudioFormat(stream + at, buffer, AUDIO_S16SYS, (Uint32)got, s.volume);
      at += got;
    }
  }
  SDL_UnlockMutex(streamTable.streamLock);
}

// Starts a streamed play; -1 when no slot or decoder could be had.
int StartStream(const std::string& path, SoundFormat kind, bool loop, int volume) {
  DeviceFormat f;
  if (!streamTable.streamLock || !DeviceFormatNow(&f)) return -1;
  Mp3File file;
#ifdef HOLLOWMERE_OGG
  OggSound* ogg = nullptr;
  if (kind == SoundFormatVorbis || kind == SoundFormatOpus) {
    ogg = OpenOggSound(path, kind, f.rate, f.channels);
    if (!ogg) return -1;
  } else if (!OpenMp3(path, f, &file)) {
    return -1;
  }
#else
  (void)kind;
  if (!OpenMp3(path, f, &file)) return -1;
#endif
  SDL_LockMutex(streamTable.streamLock);
  int slot = -1;
  for (int i = 0; i < kMaxStreams && slot < 0; i++)
    if (!streamTable.streams[i].busy) slot = i;
  if (slot >= 0) {
    streamTable.streams[slot].busy = true;
    streamTable.streams[slot].loop = loop;
    streamTable.streams[slot].ended = false;
    streamTable.streams[slot].volume = volume;
    streamTable.streams[slot].decoder = file.decoder;
    streamTable.streams[slot].fd = file.fd;
#ifdef HOLLOWMERE_OGG
    streamTable.streams[slot].ogg = ogg;
#endif
  }
  SDL_UnlockMutex(streamTable.streamLock);
  if (slot < 0) {
    CloseMp3(&file);
#ifdef HOLLOWMERE_OGG
    CloseOggSound(ogg);
#endif
  }
  return slot;
}

void StopStream(int slot) {
  if (slot < 0 || slot >= kMaxStreams || !streamTable.streamLock) return;
  SDL_LockMutex(streamTable.streamLock);
  Mp3File file;
  file.decoder = streamTable.streams[slot].decoder;
  file.fd = streamTable.streams[slot].fd;
#ifdef HOLLOWMERE_OGG
  OggSound* ogg = streamTable.streams[slot].ogg;
#endif
  streamTable.streams[slot] = StreamSlot{};
  SDL_UnlockMutex(streamTable.streamLock);
  if (file.decoder) CloseMp3(&file);
#ifdef HOLLOWMERE_OGG
  CloseOggSound(ogg);
#endif
}

bool StreamSounding(int slot) {
  if (slot < 0 || slot >= kMaxStreams || !streamTable.streamLock) return false;
  SDL_LockMutex(streamTable.streamLock);
  bool on = streamTable.streams[slot].busy && !streamTable.streams[slot].ended;
  SDL_UnlockMutex(streamTable.streamLock);
  return on;
}

void SetStreamVolume(int slot, int volume) {
  if (slot < 0 || slot >= kMaxStreams || !streamTable.streamLock) return;
  SDL_LockMutex(streamTable.streamLock);
  streamTable.streams[slot].volume = volume;
  SDL_UnlockMutex(streamTable.streamLock);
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
  bool streamed = false;       // a long MP3 or Ogg sound decoded as it plays
  std::string file;            // the file's path, to open a stream
  SoundFormat kind = SoundFormatUnknown;
  int volume = MIX_MAX_VOLUME;
  std::string name;
  int lengthMillis = 0;
  Play plays[kPlaysPerSound];
  int nextPlay = 0;
  // The file's stamp (FileStamp) when it was read; a changed stamp seen once and waiting
  // to be seen again before it is taken; one whose file did not load.
  unsigned long long stamp = 0;
  unsigned long long settlingStamp = 0;
  unsigned long long refusedStamp = 0;
};
// The loaded sounds by handle, and whether the device has been tried (it is
// opened once, at the first sound).
struct SoundStore {
  std::map<int, SoundEntry> sounds;
  bool audioTried = false;
};
SoundStore soundStore;

SoundEntry* FindSound(int handle) {
  auto it = soundStore.sounds.find(handle);
  return it == soundStore.sounds.end() ? nullptr : &it->second;
}

std::string NativePath(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// How long bytes of 16-bit samples last at the format f.
int SampleMillis(long long bytes, const DeviceFormat& f) {
  return (int)(bytes / (f.channels * 2) * 1000 / f.rate);
}

int DecodedMillis(const Mix_Chunk* chunk) {
  DeviceFormat f;
  if (!chunk || !platform.audioOpen || !DeviceFormatNow(&f)) return 0;
  return SampleMillis(chunk->alen, f);
}

// True while the play is still sounding on the device.
bool ChannelPlays(const SoundEntry& s, const Play& p) {
  return p.channel >= 0 && s.chunk && Mix_Playing(p.channel) && Mix_GetChunk(p.channel) == s.chunk;
}

bool PlayIsOn(const SoundEntry& s, const Play& p) {
  if (!p.active) return false;
  if (platformConfig.virtualClock || !platform.audioOpen)
    return p.loop || NowMillis() - p.startMillis < s.lengthMillis;
  if (s.streamed) return StreamSounding(p.stream);
  return ChannelPlays(s, p);
}

void Halt(SoundEntry& s, Play& p) {
  if (platform.audioOpen && ChannelPlays(s, p)) Mix_HaltChannel(p.channel);
  if (p.stream >= 0) StopStream(p.stream);
  p = Play{};
}

// A sound's samples at the device's format as a chunk that owns them.
Mix_Chunk* ChunkOf(Uint8* samples, Uint32 bytes) {
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, bytes);
  if (!chunk) {
    SDL_free(samples);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples with SDL_free
  return chunk;
}

long long MaxDecodedBytes(const DeviceFormat& f) {
  return (long long)kMaxDecodedMillis * f.rate / 1000 * f.channels * 2;
}

// A short MP3 decoded whole, at most the bound; *bounded says whether the
// bound cut it short.
Mix_Chunk* DecodeMp3(Mp3File* m, const DeviceFormat& f, bool* bounded) {
  *bounded = false;
  const long long most = MaxDecodedBytes(f);
  long long capacity = 1 << 16;
  Uint8* samples = (Uint8*)SDL_malloc((size_t)capacity);
  long long filled = 0;
  for (int guard = 0; samples && guard < 1 << 20; guard++) {
    if (filled == capacity) {
      if (capacity >= most) {  // the bound: the rest is not decoded
        *bounded = true;
        break;
      }
      capacity = capacity * 2 < most ? capacity * 2 : most;
      Uint8* grown = (Uint8*)SDL_realloc(samples, (size_t)capacity);
      if (!grown) break;
      samples = grown;
    }
    size_t got = 0;
    const int rc = mpg123_read(m->decoder, samples + filled, (size_t)(capacity - filled), &got);
    filled += (long long)got;
    if (rc == MPG123_NEW_FORMAT) continue;
    if (rc != MPG123_OK || got == 0) break;
  }
  if (!samples || filled <= 0) {
    SDL_free(samples);
    return nullptr;
  }
  return ChunkOf(samples, (Uint32)filled);
}

}  // namespace

void TrimWavChunks(std::string* bytes) {
  const size_t n = bytes->size();
  if (n < 12) return;
  unsigned char* b = reinterpret_cast<unsigned char*>(&(*bytes)[0]);
  auto get = [b](size_t at) {
    return (Uint32)b[at] | (Uint32)b[at + 1] << 8 | (Uint32)b[at + 2] << 16 |
           (Uint32)b[at + 3] << 24;
  };
  auto put = [b](size_t at, Uint32 v) {
    for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
  };
  if (get(4) > n - 8) put(4, (Uint32)(n - 8));
  size_t at = 12;
  for (int guard = 0; guard < kMaxWavChunks && at + 8 <= n; guard++) {
    Uint32 length = get(at + 4);
    const size_t room = n - (at + 8);
    if (length > room) {
      length = (Uint32)room;
      put(at + 4, length);
    }
    at += 8 + (size_t)length + (length & 1);
  }
}

namespace {

// A WAV's samples decoded whole and converted to the format f; *converted is
// their size in bytes. Null when the file cannot be read; one longer than the
// bound is refused before it is converted.
Uint8* ConvertWav(const std::string& path, const DeviceFormat& f, std::string bytes,
                  Uint32* converted) {
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 length = 0;
  TrimWavChunks(&bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) return nullptr;
  const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
  const long long millis = frameBytes > 0 && wavFormat.freq > 0
                               ? (long long)length / frameBytes * 1000 / wavFormat.freq
                               : 0;
  if (millis <= 0 || millis > kMaxDecodedMillis) {
    if (millis > kMaxDecodedMillis)
      fprintf(stderr, "hollowmere: %s: WAV sound of %lld s is longer than %d s; not loaded\n",
              path.c_str(), millis / 1000, kMaxDecodedMillis / 1000);
    SDL_FreeWAV(data);
    return nullptr;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                      AUDIO_S16SYS, (Uint8)f.channels, f.rate);
  if (built < 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  // Whole sample frames only, as the mixer's own loader converts them.
  cvt.len = (int)(length - length % (Uint32)frameBytes);
  Uint8* samples = (Uint8*)SDL_calloc(1, (size_t)cvt.len * (size_t)cvt.len_mult);
  if (!samples) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  memcpy(samples, data, (size_t)cvt.len);
  SDL_FreeWAV(data);
  cvt.buf = samples;
  if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
    SDL_free(samples);
    return nullptr;
  }
  *converted = built > 0 ? (Uint32)cvt.len_cvt : (Uint32)cvt.len;
  if (*converted == 0 || (long long)*converted > MaxDecodedBytes(f) + 4096) {
    SDL_free(samples);
    return nullptr;
  }
  return samples;
}

// A WAV decoded whole as a chunk of the device's format.
Mix_Chunk* DecodeWav(const std::string& path, const DeviceFormat& f, std::string bytes) {
  Uint32 converted = 0;
  Uint8* samples = ConvertWav(path, f, std::move(bytes), &converted);
  return samples ? ChunkOf(samples, converted) : nullptr;
}

}  // namespace

SoundFormat SniffSound(const unsigned char* head, size_t size) {
  if (!head) return SoundFormatUnknown;
  if (size >= 12 && memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0)
    return SoundFormatWav;
  if (size >= 3 && memcmp(head, "ID3", 3) == 0) return SoundFormatMp3;
#ifdef HOLLOWMERE_OGG
  // An Ogg stream's first page (27 bytes and one lacing value), then the codec's first
  // packet: Opus's "OpusHead" or Vorbis's identification header.
  if (size >= 36 && memcmp(head, "OggS", 4) == 0) {
    if (memcmp(head + 28, "OpusHead", 8) == 0) return SoundFormatOpus;
    if (memcmp(head + 28, "\x01vorbis", 7) == 0) return SoundFormatVorbis;
  }
#endif
  // An MPEG audio frame header: the sync bits, layer not 0, a bit rate index
  // not 15 and a sample rate index not 3.
  if (size >= 4 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0 &&
      (head[2] & 0xF0) != 0xF0 && (head[2] & 0x0C) != 0x0C)
    return SoundFormatMp3;
  return SoundFormatUnknown;
}

const char* UnplayedSoundFormat(const unsigned char* head, size_t size) {
  if (!head) return nullptr;
#ifdef HOLLOWMERE_OGG
  if (SniffSound(head, size) != SoundFormatUnknown) return nullptr;
#endif
  if (size >= 36 && memcmp(head, "OggS", 4) == 0) {
    if (memcmp(head + 28, "OpusHead", 8) == 0) return "Ogg Opus";
    if (memcmp(head + 29, "vorbis", 6) == 0) return "Ogg Vorbis";
  }
  if (size >= 4 && memcmp(head, "OggS", 4) == 0) return "Ogg";
  if (size >= 4 && memcmp(head, "fLaC", 4) == 0) return "FLAC";
  if (size >= 12 && memcmp(head + 4, "ftyp", 4) == 0) return "MP4/AAC";
  if (size >= 12 && memcmp(head, "FORM", 4) == 0 && memcmp(head + 8, "AIF", 3) == 0) return "AIFF";
  return nullptr;
}

namespace {

#ifdef HOLLOWMERE_OGG
// An Ogg Vorbis or Opus sound: measured from its file, decoded whole when short and a
// device plays it (at most the bound), else decoded as it plays.
bool LoadOggFile(const std::string& native, SoundFormat kind, const DeviceFormat& format,
                 bool device, SoundEntry* entry) {
  OggSound* ogg = OpenOggSound(native, kind, format.rate, format.channels);
  const int millis = ogg ? OggSoundMillis(ogg) : -1;
  if (millis <= 0) {
    fprintf(stderr, "hollowmere: %s: not a whole %s sound; not loaded\n", native.c_str(),
            kind == SoundFormatOpus ? "Ogg Opus" : "Ogg Vorbis");
    CloseOggSound(ogg);
    return false;
  }
  entry->kind = kind;
  entry->file = native;
  if (platformConfig.headless || !device || millis > kStreamMillis) {
    CloseOggSound(ogg);
    entry->lengthMillis = millis;
    entry->streamed = device && !platformConfig.headless;
    return true;
  }
  const long long most = MaxDecodedBytes(format);
  Uint8* samples = (Uint8*)SDL_malloc((size_t)most);
  long long filled = 0;
  for (int guard = 0; samples && filled < most && guard < 1 << 20; guard++) {
    const int want = most - filled < (1 << 16) ? (int)(most - filled) : 1 << 16;
    const int got = ReadOggSound(ogg, samples + filled, want);
    if (got <= 0) break;
    filled += got;
  }
  CloseOggSound(ogg);
  if (!samples || filled <= 0) {
    SDL_free(samples);
    return false;
  }
  entry->chunk = ChunkOf(samples, (Uint32)filled);
  entry->lengthMillis = DecodedMillis(entry->chunk);
  return entry->chunk != nullptr;
}
#endif

// Loads a sound file into entry: sniffed, bounded, decoded or measured.
bool LoadSoundFile(const std::string& native, SoundEntry* entry) {
  unsigned char head[kSoundSniffBytes] = {};
  long long size = 0;
  const int fd = OpenRegularFile(native.c_str(), &size);
  if (fd < 0) return false;
  const long n = ReadOpenFile(fd, head, sizeof head);
  CloseOpenFile(fd);
  const SoundFormat kind = SniffSound(head, n > 0 ? (size_t)n : 0);
  if (kind == SoundFormatUnknown) {
    fprintf(stderr, "hollowmere: %s: not an %s sound; not loaded\n", native.c_str(),
            kPlayableSoundFormats);
    return false;
  }
  // Without an audio device nothing is decoded and sounds are silent; under
  // the virtual clock they are still measured, at the format a device is
  // opened with, so that a replay plays them for the same lengths whether or
  // not this machine has a device to open (a browser page has none that runs
  // without a click).
  DeviceFormat format;
  const bool device = platform.audioOpen && DeviceFormatNow(&format);
  if (!device && !platformConfig.virtualClock) return true;
  if (kind == SoundFormatWav) {
    std::string bytes;
    bool tooLong = false;
    if (!ReadRegularFile(native.c_str(), kMaxWavFileBytes, &bytes, &tooLong)) return false;
    if (tooLong) {
      fprintf(stderr, "hollowmere: %s: WAV file larger than %zu bytes; not loaded\n",
              native.c_str(), kMaxWavFileBytes);
      return false;
    }
    if (!device) {
      Uint32 converted = 0;
      Uint8* samples = ConvertWav(native, format, std::move(bytes), &converted);
      const bool ok = samples != nullptr;
      SDL_free(samples);
      entry->lengthMillis = SampleMillis(converted, format);
      return ok;
    }
    entry->chunk = DecodeWav(native, format, std::move(bytes));
    entry->lengthMillis = DecodedMillis(entry->chunk);
    return entry->chunk != nullptr;
  }
#ifdef HOLLOWMERE_OGG
  if (kind == SoundFormatVorbis || kind == SoundFormatOpus)
    return LoadOggFile(native, kind, format, device, entry);
#endif
  entry->kind = kind;
  Mp3File file;
  if (!OpenMp3(native, format, &file)) {
    if (size > kMaxSoundFileBytes)
      fprintf(stderr, "hollowmere: %s: sound file larger than %lld bytes; not loaded\n",
              native.c_str(), kMaxSoundFileBytes);
    return false;
  }
  const bool exact = platformConfig.virtualClock || platformConfig.headless;
  const int millis = Mp3Millis(&file, format, exact);
  if (millis <= 0) {
    CloseMp3(&file);
    return false;
  }
  const auto stream = [&] {
    // Headless or without a device nobody listens: the length is all a play
    // needs. A long sound is decoded as it plays.
    CloseMp3(&file);
    entry->lengthMillis = millis;
    entry->streamed = device && !platformConfig.headless;
    entry->file = native;
    return true;
  };
  if (platformConfig.headless || !device || millis > kStreamMillis) return stream();
  bool bounded = false;
  entry->chunk = DecodeMp3(&file, format, &bounded);
  if (bounded && !exact) {
    // An estimate far too short (a variable bit rate that starts high): the
    // sound is music after all, and plays whole as a stream.
    Mix_FreeChunk(entry->chunk);
    entry->chunk = nullptr;
    return stream();
  }
  CloseMp3(&file);
  entry->lengthMillis = DecodedMillis(entry->chunk);
  return entry->chunk != nullptr;
}

}  // namespace

void OpenAudio() {
  soundStore.audioTried = true;
  platform.audioOpen = false;
  std::string failure;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0) platform.audioOpen = true;
  }
  if (!platform.audioOpen) {
    failure = SDL_GetError();
    fprintf(stderr, "hollowmere: no audio device opens (%s): the game runs without sound\n",
            failure.empty() ? "no reason given" : failure.c_str());
    // The dummy driver keeps the mixer working, silently, so that sounds
    // still play their lengths.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0)
      platform.audioOpen = true;
  }
  if (platform.audioOpen) {
    Mix_AllocateChannels(kMixChannels);
    if (!streamTable.streamLock) streamTable.streamLock = SDL_CreateMutex();
    Mix_HookMusic(MixStreams, nullptr);
  }
}

void CloseAudio() {
  const bool tried = soundStore.audioTried;
  if (platform.audioOpen) {
    Mix_HookMusic(nullptr, nullptr);
    for (int i = 0; i < kMaxStreams; i++) StopStream(i);
    Mix_CloseAudio();
  }
  platform.audioOpen = false;
  soundStore.audioTried = false;
  if (tried) Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SoundName(int handle) {
  SoundEntry* s = FindSound(handle);
  return s ? s->name : std::string();
}

bool DeleteSound(int handle) {
  auto it = soundStore.sounds.find(handle);
  if (it == soundStore.sounds.end()) return false;
  for (Play& p : it->second.plays) Halt(it->second, p);
  if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
  soundStore.sounds.erase(it);
  return true;
}

int LiveSoundCount() {
  return (int)soundStore.sounds.size();
}

void FreeSoundHandles() {
  while (!soundStore.sounds.empty()) DeleteSound(soundStore.sounds.begin()->first);
}

int LoadSound(const char* path) {
  bool ok = false;
  SoundEntry entry;
  if (path && platform.initialised) {
    // The audio device is opened for the first sound, not at start-up: a
    // first screen without sound never waits for it.
    if (!soundStore.audioTried) OpenAudio();
    entry.stamp = FileStamp(NativePath(path).c_str());  // before reading, as for pictures
    ok = LoadSoundFile(NativePath(path), &entry);
  }
  TraceLine("LoadSound %s %s", path ? path : "", ok ? "ok" : "fail");
  if (!ok) return -1;
  entry.name = path;
  int handle = NewHandle();
  soundStore.sounds[handle] = entry;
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
    p.channel = Mix_PlayChannelTimed(-1, s->chunk, loop ? -1 : 0, -1);
  if (platform.audioOpen && s->streamed) p.stream = StartStream(s->file, s->kind, loop, s->volume);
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
  if (s->chunk) Mix_VolumeChunk(s->chunk, s->volume);
  for (const Play& p : s->plays)
    if (p.stream >= 0) SetStreamVolume(p.stream, s->volume);
  return 0;
}

int ReloadSoundIfChanged(int sound) {
  SoundEntry* s = FindSound(sound);
  if (!s) return FileUnchanged;
  const std::string native = NativePath(s->name.c_str());
  const unsigned long long now = FileStamp(native.c_str());
  if (now == 0 || now == s->stamp || now == s->refusedStamp) return FileUnchanged;
  // A sound file cut short by a writer still decodes, as a shorter sound: the new file is
  // taken once the writer has left it alone from one look to the next.
  if (now != s->settlingStamp) {
    s->settlingStamp = now;
    return FileUnchanged;
  }
  bool looping = false, sounding = false;
  for (const Play& p : s->plays) {
    if (!PlayIsOn(*s, p)) continue;
    (p.loop ? looping : sounding) = true;
  }
  if (sounding && !looping) return FileUnchanged;  // heard to its end first
  SoundEntry fresh;
  fresh.stamp = now;
  const bool ok = LoadSoundFile(native, &fresh);
  TraceLine("ReloadSound %s %s", s->name.c_str(), ok ? "ok" : "fail");
  if (!ok) {
    s->refusedStamp = now;
    return FileRefused;
  }
  for (Play& p : s->plays) Halt(*s, p);
  if (s->chunk) Mix_FreeChunk(s->chunk);
  fresh.name = s->name;
  fresh.volume = s->volume;
  if (fresh.chunk) Mix_VolumeChunk(fresh.chunk, fresh.volume);
  *s = fresh;
  if (looping) PlaySound(sound, PlayLoop, 1);
  return FileReloaded;
}
