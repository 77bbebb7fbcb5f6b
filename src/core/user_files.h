// Files kept per user beside the game's data: the player's preferences and
// the record of lines already read. They live in one folder, by default
// $XDG_CONFIG_HOME/hollowmere (~/.config/hollowmere). Without a folder (the
// replay program unless it is given one) nothing is read or written and
// every run starts from defaults.
#pragma once
#include <string>

// The folder the game uses for a user: $XDG_CONFIG_HOME/hollowmere when that
// variable holds an absolute path, else $HOME/.config/hollowmere; empty when
// neither is known. xdgConfigHome and home are the variables' values (or null);
// a story with its own id names the folder instead of hollowmere.
std::string PlayerConfigFolder(const char* xdgConfigHome, const char* home,
                               const std::string& name = "hollowmere");

// Where the player's screenshots go: the pictures folder that
// user-dirs.dirs names (userDirs: that file's text, or null), with "$HOME"
// read as home, else home's "Pictures"; then the story's own folder there
// (StoryPicturesName). Empty when neither gives an absolute path.
std::string PlayerPicturesFolder(const char* userDirs, const char* home,
                                 const std::string& name = "hollowmere");
// The name of a story's folder among the player's pictures (and on Windows,
// among the programs' data): "Hollowmere" for the engine's own story, else
// the story's folder name (its id).
std::string StoryPicturesName(const std::string& name);
// The screenshots' folder in use; "" takes none.
void SetPicturesFolder(const std::string& folder);
const std::string& PicturesFolder();

// The folder in use; "" keeps nothing.
void SetPlayerFolder(const std::string& folder);
const std::string& PlayerFolder();

// Reads the whole file `name` of the folder (at most maxBytes). False when
// there is no folder, no file or it cannot be read.
bool ReadUserFile(const char* name, std::string* bytes, size_t maxBytes);
// Replaces the file `name` atomically (WriteFileAtomically), holding the
// folder's lock, so a crash or a second copy of the game leaves the old file
// or the new one, never a mix. The folder (and its parents) is created when
// missing.
bool WriteUserFile(const char* name, const std::string& bytes);
