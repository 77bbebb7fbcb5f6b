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

// Further ahead, for a game whose files are downloaded as the story comes to
// them (a web page): the pictures and the sounds that the next lines use, so
// that each arrives before the click that needs it.
constexpr int kFetchAheadLines = 48;  // lines after the current one that are read
constexpr int kMaxFilesAhead = 12;    // files named at a time, nearest first

struct FilesAheadList {
  int count = 0;
  char paths[kMaxFilesAhead][kPicturePathBytes] = {};
};

// The picture files (as FindPicturesAhead) and the sound files (the M and V
// commands' music, effects and voices) that the commands on lines
// [from, from + lines) name, in line order, each once, at most kMaxFilesAhead.
void FindFilesAhead(int from, int lines, FilesAheadList* out);
// Each story frame, when the platform downloads files: names the files of
// the current line and the kFetchAheadLines after it.
void NameFilesAhead();
