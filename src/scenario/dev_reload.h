// The author's edit loop: with the game's --dev or HOLLOWMERE_DEV=1 in the environment
// (never otherwise), the
// story reloads its current script when the compiled file changes and goes on from the
// same place, and loads again the pictures on the stage and the effects and music whose
// files the author saves over.
#pragma once

struct DevReload {
  int enabled = 0;
  int framesToCheck = 0;  // frames until the file is looked at again
  char watchedName[10] = {};
  unsigned watchedFingerprint = 0;
  unsigned partialFingerprint = 0;  // a half-written file last seen (said once)
};
extern DevReload devReload;

// Turns dev mode on for this run (the game's --dev), before SetupDevReload.
void AskForDevMode();
// Reads HOLLOWMERE_DEV once, at start-up.
void SetupDevReload();
// Once a frame in the story scene, before it runs: every quarter second, compares the
// current script's file with what was loaded and reloads it when it has changed, and looks
// at the files of the pictures and sounds in use (a few reloaded per look).
void DevReloadStep();
// Reloads the current script now and puts the story back at the first line of the page on
// screen (or the line it stands on), clamped to the script's last line.
void ReloadCurrentScript();
// Shows the page on screen again from the current script, loaded anew (after
// a change of the language the story is shown in): from the page's first line
// (or its speaker's name line just before), filled at once up to the place
// the story had reached, whose click wait it stops at. False, changing
// nothing, while a choice, the name entry or a name reference is under way.
bool ShowPageAgain();
