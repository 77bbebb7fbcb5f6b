// Start-up, the frame loop with its pacing, scene dispatch and the fade overlay.
#pragma once

#include "core/scene.h"

// Frame pacing of one group of 60 frames.
struct FramePacing {
  int frameInGroup = 0;
  int groupStartMillis = 0;
};
// Before presenting: retakes the group's base time (now) when a group of 60
// frames begins, and counts the frame.
void StartPacedFrame(FramePacing& pacing, int now);
// After presenting: the milliseconds still to sleep to meet this frame's
// target (<= 0: none).
int PacingWait(const FramePacing& pacing, int now);
// Both of the above for one frame: returns the milliseconds to sleep.
int PaceFrame(FramePacing& pacing, int nowBefore, int nowAfterPresent);

// Runs the current scene's frame (title, story, table or staff roll), then
// the scene change it asked for, if any.
void RunCurrentScene();

// One frame of the fade overlay (called while fadeState != 0).
void RunFadeOverlay();

// Called once a frame right after it is presented (the replay program's
// reports); nullptr for none.
using FrameObserver = void (*)();
void SetFrameObserver(FrameObserver observer);

// The whole program: start-up, the loop, shut-down. Returns the exit code (0).
int RunGame();

// For long random runs (the soak): every quit (the title's entry, the menu's,
// a script's, the window's close button) goes back to the title instead of
// ending the run, which then ends with its frames. Off unless the replay
// program is asked.
void SetQuitsReturnToTitle(bool on);
