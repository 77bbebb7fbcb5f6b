// Ogg Vorbis and Ogg Opus sounds, decoded by libvorbisfile and libopusfile to 16-bit samples
// at the audio device's rate and channels. The file is read whole into memory (at most
// kMaxOggFileBytes) and decoded from there, so a play never waits on the disk. Built when
// the libraries are found (HOLLOWMERE_OGG); without them the game plays MP3 and WAV only.
#pragma once
#include <SDL2/SDL.h>

#include <string>

#include "platform/sound_check.h"

#ifdef HOLLOWMERE_OGG

struct OggSound;

constexpr long long kMaxOggFileBytes = 64LL * 1024 * 1024;

// Opens the file as the kind given (SoundFormatVorbis or SoundFormatOpus) for output at
// rate and channels (1 or 2); null when it cannot be read, is larger than the bound, is
// not that kind or has more than two channels.
OggSound* OpenOggSound(const std::string& path, SoundFormat kind, int rate, int channels);
void CloseOggSound(OggSound* sound);
// The sound's whole length in milliseconds, from the samples its file declares; -1 when
// the file does not say.
int OggSoundMillis(OggSound* sound);
// Fills out with up to len bytes of samples (whole sample frames); 0 at the end.
int ReadOggSound(OggSound* sound, Uint8* out, int len);
// Back to the start; false when the decoder cannot seek.
bool RewindOggSound(OggSound* sound);

#endif
