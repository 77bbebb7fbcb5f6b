// The script command table: one function per command character.
#pragma once

// Runs the command whose fields the parser has filled (interp.fields).
void ExecuteCommand(unsigned char commandChar);
// True when the command table has a command for this character.
bool IsScriptCommand(unsigned char commandChar);
// The story ends, as the scene switch to the title does: the stage, the
// sounds and the interpreter are cleared, and the title is asked for (the
// frame loop opens it after this step).
void LeaveStoryForTitle();
