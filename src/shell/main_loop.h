// Start-up, the frame loop with its pacing, scene dispatch and the fade overlay.
#pragma once

enum SceneId { SceneTitle = 0, SceneStory = 1, SceneBlackjack = 2, SceneStaffRoll = 3 };

// Fade overlay states.
enum FadeState { FadeHeldBlack = -1, FadeNone = 0, FadeToBlack = 1, FadeFromBlack = 2 };

// Shell-wide state: the scene, the quit request and the fade overlay.
// Reset at start-up; lives for the whole run.
struct ShellState {
  int currentScene = SceneTitle;  // acted on from the next frame
  int quitRequested = 0;          // ends the loop before the frame is presented
  int fadeState = FadeNone;
  int fadeFrames = 0;  // callers set the length, then the state
  double fadeAlpha = 0.0;
  int fadeStarted = 0;
  int fadeHoldFrames = 5;
  int blackImage = 0;                 // "resource/img/bg/bg_black.png"
  int gaugeImages[4] = {0, 0, 0, 0};  // gauge1_1, gauge1_2, gauge2_1, gauge2_2
};
extern ShellState shell;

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

// Runs the current scene's frame (title, story, table or staff roll).
void RunCurrentScene();

// One frame of the fade overlay (called while fadeState != 0).
void RunFadeOverlay();

// Called once a frame right after it is presented (the replay program's
// reports); nullptr for none.
using FrameObserver = void (*)();
void SetFrameObserver(FrameObserver observer);

// The whole program: start-up, the loop, shut-down. Returns the exit code (0).
int RunGame();
