// The script command table: one function per command character.
#pragma once

// Runs the command whose fields the parser has filled (interp.fields).
void ExecuteCommand(unsigned char commandChar);
// True when the command table has a command for this character.
bool IsScriptCommand(unsigned char commandChar);
// The story ends and the title opens, as the scene switch to the title does:
// the stage, the sounds and the interpreter are cleared.
void LeaveStoryForTitle();
