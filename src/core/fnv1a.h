// FNV-1a, the 32-bit hash the game keeps short fingerprints of scripts with
// (in saves and in the record of lines read): quick, and a changed byte
// changes the value.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr uint32_t kFnv1aStart = 2166136261u;

inline uint32_t Fnv1aByte(uint32_t hash, unsigned char byte) {
  return (hash ^ byte) * 16777619u;
}

// Adds a line's text (up to its terminator, at most `size` bytes) and a line
// feed, so that where lines break counts too.
inline uint32_t Fnv1aLine(uint32_t hash, const char* line, size_t size) {
  for (size_t i = 0; i < size && line[i] != 0; ++i)
    hash = Fnv1aByte(hash, static_cast<unsigned char>(line[i]));
  return Fnv1aByte(hash, '\n');
}
