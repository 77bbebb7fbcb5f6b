// Static checks of the game's scripts: what the loader and the interpreter would do with
// each line, reported with file positions.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/diagnostics.h"
#include "script/script_file.h"

struct CheckOptions {
  // The game folder holding resource/; empty when unknown (file checks are skipped).
  std::string dataRoot;
  // Names of scripts known to exist besides those under dataRoot.
  std::vector<std::string> knownScripts;
  // Measures Shift-JIS text as the game draws it: its width in pixels at a font size, or
  // -1 when there is no font. Unset, rows and names are not measured.
  std::function<int(const std::string& sjis, int size)> measure;
  // The text window picture's size; 0 for the standard window (720 x 170).
  int windowWidth = 0;
  int windowHeight = 0;
  // The variables and lasting flags that some checked script sets (#v), each with the
  // order in which it was first set; filled by CollectSetVariables. A name read but never
  // set is an error only when this has been filled.
  std::map<std::string, int> setVariables;
  bool variablesCollected = false;
};

// Fills options.setVariables from the #v lines of every file.
void CollectSetVariables(const std::vector<ScriptFile>& files, CheckOptions& options);

// Measures with the game's own font and text rendering, and takes the text window's size
// from the game folder's picture (options.dataRoot) when there is one.
void UseGameText(CheckOptions& options);

void CheckScript(const ScriptFile& file, const CheckOptions& options, Diagnostics& out);

// Reports each of the title's two start scripts (text0, text1) that is not among `known`,
// as missing from textFolder.
void CheckStartScripts(const std::string& textFolder, const std::vector<std::string>& known,
                       Diagnostics& out);

// Reports a game folder that carries no font: the game then draws with whatever font the
// player's system offers, and under Windows with none that reads the story's text.
void CheckStoryFont(const std::string& dataRoot, Diagnostics& out);

// Finds the game folder for a path: a folder holding resource/text, or the folder two
// levels above a resource/text folder or file. Empty when none.
std::string FindDataRoot(const std::string& path);
// Collects the scripts to check from folders (their resource/text/*.txt, or *.txt) and
// files. Unreadable paths are reported.
std::vector<std::string> CollectScriptPaths(const std::vector<std::string>& args, Diagnostics& out);
