// The map of a story: its scripts cut into blocks at labels and branches, with the edges
// the story can take between them (choices with their answers' text, jumps, random draws,
// script loads, the blackjack tables with their outcomes), its endings (the staff roll,
// the title, quitting), blocks that no path reaches and paths that end nowhere.
#pragma once
#include <string>

#include "script/diagnostics.h"

// Reads the compiled scripts of the game folder `dataDir` (resource/text) and returns the
// story's graph as Graphviz DOT. Problems with the folder go to `out`.
std::string StoryGraphDot(const std::string& dataDir, Diagnostics& out);
