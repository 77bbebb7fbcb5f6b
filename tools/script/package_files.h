// The file work the packages share (package.cpp): reading and listing a story's game
// folder, writing files and folders, and running the tools a package is made with.
#pragma once
#include <string>
#include <vector>

#include "core/story_settings.h"

namespace package_files {

// Text with & < > " written as entities, for XML and HTML alike.
std::string XmlEscaped(const std::string& s);
bool IsDir(const std::string& path);
bool IsFile(const std::string& path);
// A whole file of at most 512 MB; false when it cannot be read or is larger.
bool ReadFile(const std::string& path, std::string* out);
bool WriteFile(const std::string& path, const std::string& data);
// STORY/game, or STORY itself, whichever holds resource/; empty when neither does.
std::string GameFolderOf(const std::string& story);
// The game folder's files to ship, relative to it and sorted: everything but the player's
// own (savedata/, the save thumbnails in resource/img/save/) and hidden files. Folders come
// with a trailing '/'. Bounded: 12 folders deep, 20000 files.
bool ListGameFiles(const std::string& root, const std::string& rel, int depth,
                   std::vector<std::string>* out, std::string* why);
// Reads story.ini of a game folder; false (with its errors printed) when it has any.
bool ReadSettings(const std::string& game, StorySettings* s);

#ifndef _WIN32
// Runs a program (found on PATH) in folder cwd (empty: here), with env's NAME=VALUE added
// to its environment, and collects its standard output in *out when given; its exit code,
// 127 when it could not be started.
int Run(const std::vector<std::string>& args, const std::string& cwd, std::string* out,
        const std::vector<std::string>& env = {});
bool MakeDirs(const std::string& path);
// Removes a folder tree this program made (links are removed, never followed).
void RemoveTree(const std::string& path, int depth);
#endif

}  // namespace package_files
