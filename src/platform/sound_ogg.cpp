// Ogg Vorbis and Opus decoding: the file's bytes in memory, the library's decoder over
// them, and an SDL audio stream that converts its rate and channels to the device's.
#include "platform/sound_ogg.h"

#ifdef HOLLOWMERE_OGG

#include <opusfile.h>
#include <string.h>
#include <vorbis/vorbisfile.h>

#include "platform/platform_internal.h"

struct OggSound {
  SoundFormat kind = SoundFormatUnknown;
  std::string bytes;  // the whole file, which the decoders read
  size_t at = 0;      // Vorbis's read position in bytes
  OggVorbis_File vorbis{};
  bool vorbisOpen = false;
  OggOpusFile* opus = nullptr;
  int rate = 0;  // the file's
  int channels = 0;
  int outFrameBytes = 4;  // a sample frame at the device's channels
  SDL_AudioStream* convert = nullptr;
  bool flushed = false;  // the decoder reached the end and the converter holds the rest
};

namespace {

constexpr int kDecodeFrames = 4096;       // sample frames decoded at a time
constexpr int kMaxDecodeSteps = 1 << 16;  // decoder calls for one read, holes included

size_t ReadBytes(void* to, size_t size, size_t count, void* source) {
  OggSound* s = static_cast<OggSound*>(source);
  if (size == 0) return 0;
  const size_t left = s->bytes.size() - s->at;
  const size_t items = count < left / size ? count : left / size;
  memcpy(to, s->bytes.data() + s->at, items * size);
  s->at += items * size;
  return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  OggSound* s = static_cast<OggSound*>(source);
  const long long base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? (long long)s->at
                                              : (long long)s->bytes.size();
  const long long to = base + offset;
  if (to < 0 || to > (long long)s->bytes.size()) return -1;
  s->at = (size_t)to;
  return 0;
}

long TellBytes(void* source) {
  return (long)static_cast<OggSound*>(source)->at;
}

// Decodes the next samples into the converter; false at the end (or an error that ends it).
bool DecodeMore(OggSound* s) {
  static thread_local opus_int16 pcm[kDecodeFrames * 2];
  for (int step = 0; step < 16; step++) {
    int bytes = 0;
    if (s->kind == SoundFormatVorbis) {
      int section = 0;
      const long n = ov_read(&s->vorbis, reinterpret_cast<char*>(pcm), sizeof pcm,
                             SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
      if (n == OV_HOLE) continue;
      // A chained file whose next part changes the channels is ended there.
      const vorbis_info* info = n > 0 ? ov_info(&s->vorbis, section) : nullptr;
      if (n <= 0 || !info || info->channels != s->channels || info->rate != s->rate) return false;
      bytes = (int)n;
    } else {
      const int frames = op_read_stereo(s->opus, pcm, kDecodeFrames * 2);
      if (frames == OP_HOLE) continue;
      if (frames <= 0) return false;
      bytes = frames * 2 * (int)sizeof(opus_int16);
    }
    return SDL_AudioStreamPut(s->convert, pcm, bytes) == 0;
  }
  return false;
}

}  // namespace

OggSound* OpenOggSound(const std::string& path, SoundFormat kind, int rate, int channels) {
  if ((kind != SoundFormatVorbis && kind != SoundFormatOpus) || (channels != 1 && channels != 2))
    return nullptr;
  OggSound* s = new OggSound;
  s->kind = kind;
  s->outFrameBytes = 2 * channels;
  bool tooLong = false;
  if (!ReadRegularFile(path.c_str(), (size_t)kMaxOggFileBytes, &s->bytes, &tooLong) || tooLong) {
    if (tooLong)
      fprintf(stderr, "hollowmere: %s: sound file larger than %lld bytes; not loaded\n",
              path.c_str(), kMaxOggFileBytes);
    delete s;
    return nullptr;
  }
  if (kind == SoundFormatVorbis) {
    const ov_callbacks callbacks = {ReadBytes, SeekBytes, nullptr, TellBytes};
    s->vorbisOpen = ov_open_callbacks(s, &s->vorbis, nullptr, 0, callbacks) == 0;
    const vorbis_info* info = s->vorbisOpen ? ov_info(&s->vorbis, -1) : nullptr;
    if (info) {
      s->rate = (int)info->rate;
      s->channels = info->channels;
    }
  } else {
    int error = 0;
    s->opus = op_open_memory(reinterpret_cast<const unsigned char*>(s->bytes.data()),
                             s->bytes.size(), &error);
    if (s->opus) {
      s->rate = 48000;  // Opus always decodes at 48 kHz; op_read_stereo gives two channels
      s->channels = 2;
    }
  }
  if (s->rate <= 0 || s->rate > 384000 || s->channels < 1 || s->channels > 2) {
    CloseOggSound(s);
    return nullptr;
  }
  s->convert = SDL_NewAudioStream(AUDIO_S16SYS, (Uint8)s->channels, s->rate, AUDIO_S16SYS,
                                  (Uint8)channels, rate);
  if (!s->convert) {
    CloseOggSound(s);
    return nullptr;
  }
  return s;
}

void CloseOggSound(OggSound* s) {
  if (!s) return;
  if (s->vorbisOpen) ov_clear(&s->vorbis);
  if (s->opus) op_free(s->opus);
  if (s->convert) SDL_FreeAudioStream(s->convert);
  delete s;
}

int OggSoundMillis(OggSound* s) {
  const long long samples = s->kind == SoundFormatVorbis ? (long long)ov_pcm_total(&s->vorbis, -1)
                                                         : (long long)op_pcm_total(s->opus, -1);
  if (samples <= 0) return -1;
  return (int)(samples * 1000 / s->rate);
}

int ReadOggSound(OggSound* s, Uint8* out, int len) {
  len -= len % s->outFrameBytes;
  for (int step = 0; step < kMaxDecodeSteps && !s->flushed; step++) {
    if (SDL_AudioStreamAvailable(s->convert) >= len) break;
    if (!DecodeMore(s)) {
      SDL_AudioStreamFlush(s->convert);
      s->flushed = true;
    }
  }
  const int got = SDL_AudioStreamGet(s->convert, out, len);
  return got > 0 ? got : 0;
}

bool RewindOggSound(OggSound* s) {
  const bool ok =
      s->kind == SoundFormatVorbis ? ov_pcm_seek(&s->vorbis, 0) == 0 : op_pcm_seek(s->opus, 0) == 0;
  SDL_AudioStreamClear(s->convert);
  s->flushed = false;
  return ok;
}

#endif
