// The story scene: the stage's layers and the script, one frame at a time.
#pragma once

// Runs the story scene's frame: each layer at its draw position (positions 0
// to 6; a layer placed elsewhere is frozen).
void StoryFrame();
