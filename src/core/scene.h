// The scene the frame loop runs, the quit request and the full-screen fade
// overlay. Every scene change and every fade goes through the functions
// below, so the overlay's protocol (length first, then state) holds.
#pragma once

enum SceneId { SceneTitle = 0, SceneStory = 1, SceneBlackjack = 2, SceneStaffRoll = 3 };

// Fade overlay states.
enum FadeState { FadeHeldBlack = -1, FadeNone = 0, FadeToBlack = 1, FadeFromBlack = 2 };

// Reset at start-up; lives for the whole run.
struct ShellState {
  int currentScene = SceneTitle;  // acted on from the next frame
  int quitRequested = 0;          // ends the loop before the frame is presented
  int fadeState = FadeNone;
  int fadeFrames = 0;  // set by StartFade with the state
  double fadeAlpha = 0.0;
  int fadeStarted = 0;
  int fadeHoldFrames = 5;
};
extern ShellState shell;

// Makes scene the current one; the frame loop runs it from the next frame.
void SwitchScene(int scene);
// Starts the overlay in state (a FadeState) over frames frames; the overlay
// runs from this frame's overlay step on.
void StartFade(int state, int frames);
