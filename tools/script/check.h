// Static checks of the game's scripts: what the loader and the interpreter would do with
// each line, reported with file positions.
#pragma once
#include <string>
#include <vector>

#include "script/diagnostics.h"
#include "script/script_file.h"

struct CheckOptions {
  // The game folder holding resource/; empty when unknown (file checks are skipped).
  std::string dataRoot;
  // Names of scripts known to exist besides those under dataRoot.
  std::vector<std::string> knownScripts;
};

void CheckScript(const ScriptFile& file, const CheckOptions& options, Diagnostics& out);

// Finds the game folder for a path: a folder holding resource/text, or the folder two
// levels above a resource/text folder or file. Empty when none.
std::string FindDataRoot(const std::string& path);
// Collects the scripts to check from folders (their resource/text/*.txt, or *.txt) and
// files. Unreadable paths are reported.
std::vector<std::string> CollectScriptPaths(const std::vector<std::string>& args, Diagnostics& out);
