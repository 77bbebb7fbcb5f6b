// Shared by the fuzz targets: a private working folder, a fresh game state
// for every input, and a headless frame loop driven by the replay driver.
// Without a window the kit's loads return -1 and its draws do nothing, but
// every call is still traced, so the targets can watch what the game asks for.
#pragma once
#include <string>

#include "platform/replay_driver.h"

// Makes a fresh folder under the system temp folder and enters it; the game
// reads resource/ and writes savedata/ relative to it. Call once.
void EnterFuzzFolder(const char* prefix);
// Writes bytes to a path relative to the working folder, making its folders.
void WriteFuzzFile(const std::string& relPath, const unsigned char* bytes, size_t size);
void RemoveFuzzTree(const std::string& relPath);

// Every process-wide record back to its start value, then the start-up steps
// of the game: the layer order, the text window, the system resources.
void ResetGameForFuzz();

// Starts the replay driver on log (frames capped at maxFrames) and begins
// frame 1; false if the log ends the run at once.
bool StartFuzzReplay(const InputLog& log, int maxFrames);
// One pass of the frame loop, without the screen clearing, presenting and
// pacing that need a window. False once the game or the replay has ended.
bool RunFuzzFrame();

// Turns bytes into input events, one action per byte from frame `first` on:
// clicks, Enter, Ctrl held, Space, the menu, arrow and table keys, the wheel
// and typed names. Returns the frame after the last action.
int AppendFuzzActions(const unsigned char* bytes, size_t size, int first, InputLog* log);

// True when every image and sound load in trace names a path under
// "resource/" without ".."; otherwise false with the offending line.
bool EveryLoadInsideResources(const std::string& trace, std::string* offender);
