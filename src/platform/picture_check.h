// What pictures the game loads, for the loader and for tools that check a story's files
// before the game meets them.
#pragma once
#include <stddef.h>

// Pictures are PNG only, loaded as PNG (no guessing of the format from the content) after
// their header's size is checked: a picture larger than this is refused before any pixel
// is decoded.
constexpr int kMaxPictureSide = 4096;
constexpr size_t kMaxPictureFileBytes = 32u * 1024 * 1024;

enum PictureCheck { PictureOk, PictureNotPng, PictureTooLarge };
// Reads a PNG's declared size from its header (w and h receive it, when the
// header is a PNG's) and judges it against the largest picture the game loads.
PictureCheck CheckPngHeader(const unsigned char* bytes, size_t size, int* w, int* h);
