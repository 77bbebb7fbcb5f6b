// What sound files the game plays, for the loader and for tools that check a story's files
// before the game meets them.
#pragma once
#include <stddef.h>

enum SoundFormat { SoundFormatUnknown, SoundFormatMp3, SoundFormatWav };
// The formats that play, as a message names them.
constexpr const char* kPlayableSoundFormats = "MP3 or WAV";
// Bytes of a file's start that SniffSound and UnplayedSoundFormat look at.
constexpr size_t kSoundSniffBytes = 64;
// What a sound file's first bytes say it is, whatever its name says.
SoundFormat SniffSound(const unsigned char* head, size_t size);
// The name of a well-known format the game does not play ("Ogg", "FLAC", ...) from a
// file's first bytes, or null.
const char* UnplayedSoundFormat(const unsigned char* head, size_t size);
