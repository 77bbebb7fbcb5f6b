// What sound files the game plays, for the loader and for tools that check a story's files
// before the game meets them.
#pragma once
#include <stddef.h>

enum SoundFormat {
  SoundFormatUnknown,
  SoundFormatMp3,
  SoundFormatWav,
  SoundFormatVorbis,  // Ogg Vorbis
  SoundFormatOpus,    // Ogg Opus
};
// The formats that play, as a message names them: Ogg Vorbis and Opus where the game is
// built with their decoders (HOLLOWMERE_OGG).
#ifdef HOLLOWMERE_OGG
constexpr const char* kPlayableSoundFormats = "MP3, WAV, Ogg Vorbis or Opus";
#else
constexpr const char* kPlayableSoundFormats = "MP3 or WAV";
#endif
// Bytes of a file's start that SniffSound and UnplayedSoundFormat look at.
constexpr size_t kSoundSniffBytes = 64;
// What a sound file's first bytes say it is, whatever its name says.
SoundFormat SniffSound(const unsigned char* head, size_t size);
// The name of a well-known format the game does not play ("Ogg", "FLAC", ...) from a
// file's first bytes, or null.
const char* UnplayedSoundFormat(const unsigned char* head, size_t size);
