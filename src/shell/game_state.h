// The one reset of all game state. Every record the game keeps (one per
// owner, listed in game_state.cpp) goes back to its start value. Used by the
// game at start-up, by the fuzz targets before each input and by the tests'
// fixtures. It calls nothing in the platform: handles the records held are
// forgotten, not released (the platform's own reset, PlatformEnd, frees them).
#pragma once

void ResetGameState();
