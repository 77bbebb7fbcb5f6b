// The pictures the story's next lines will show, named to the platform so
// that it can decode them before the frame that needs them.
#pragma once

constexpr int kLookAheadLines = 16;     // lines after the current one that are read
constexpr int kMaxPicturesAhead = 6;    // files named at a time, nearest first
constexpr int kPicturePathBytes = 100;  // as the image cache's rows hold a path

struct PicturesAheadList {
  int count = 0;
  char paths[kMaxPicturesAhead][kPicturePathBytes] = {};
};

// The picture files that the commands on lines [from, from + lines) of the
// script store name (backgrounds, characters, overlays, the pictures of a
// flash or a hold), in line order, each once, at most kMaxPicturesAhead;
// the lines are read as they stand, without following jumps. Names that do
// not fit a path or would leave the data folder are left out.
void FindPicturesAhead(int from, int lines, PicturesAheadList* out);
// Each story frame: names to the platform the pictures of the current line
// and the kLookAheadLines after it that the stage does not hold already.
void NamePicturesAhead();
