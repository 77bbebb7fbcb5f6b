// The title scene: start and load buttons over the title picture, and a row
// of entries along the bottom (see title.cpp).
#pragma once

#include "shell/title_screen.h"

void RunTitle();
// Leaves the title and starts a new game in script `scriptName` at store line `line`
// (0-based), as the start button does at line 0. Used by the replay program's --start.
void StartStoryAt(const char* scriptName, int line);
