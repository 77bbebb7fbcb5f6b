// The stage at a line, for an author who starts the story anywhere
// (--start SCRIPT:LINE): the background, the characters and their overlays,
// the music, the snow, the windows and the speaker's name, as reading the
// script from its first line up to that line leaves them. The lines are read
// in order, whatever jumps and choices would do in play, and each command
// that leaves something on the stage is taken at its end: a fade as faded, a
// slide as arrived, a move as landed. Sound effects, voices, flashes and
// shakes pass and leave nothing.
#pragma once

// Builds the stage from the loaded script's lines before `line`.
void RebuildStageBefore(int line);

// Whether the loaded script's line is a label line (the story starts after it).
bool IsLabelLine(int line);
