// The autosave: the game writes its own save where the story changes scene
// (a script loaded by the story, the table about to open, the story going on
// after the table), into a file of its own beside the quick save, in the
// same record layout with its variables' side file. It never touches the
// player's slots and is loaded from the load screen or the title's Continue.
#pragma once

// Takes the autosave of the game as it stands and hands its files to the
// file work off the frame (FinishFileWork waits for them). One that cannot be
// written leaves the previous autosave as it was, and says so on standard
// error.
void WriteAutosave();
// Makes the story's scene changes write the autosave (core/scene.h).
void UseAutosave();
