// The title scene: start and load buttons over the title picture, and a row
// of entries along the bottom (see title.cpp).
#pragma once

#include <string>

#include "shell/title_screen.h"

void RunTitle();
// Leaves the title and starts a new game in script `scriptName` at store line `line`
// (0-based), as the start button does at line 0, with the stage the script's lines
// before it leave; a label line starts at the line after it. The author's --start.
void StartStoryAt(const char* scriptName, int line);
// Why a story cannot start at that store line of that script, or "" when it can.
std::string StartLineProblem(const std::string& scriptName, int line);
