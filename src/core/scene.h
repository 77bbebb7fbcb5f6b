// The scene the frame loop runs, the quit request and the full-screen fade
// overlay. Every scene change and every fade goes through the functions
// below, so the overlay's protocol (length first, then state) holds.
#pragma once

enum SceneId { SceneTitle = 0, SceneStory = 1, SceneBlackjack = 2, SceneStaffRoll = 3 };

// Fade overlay states.
enum FadeState { FadeHeldBlack = -1, FadeNone = 0, FadeToBlack = 1, FadeFromBlack = 2 };

// A scene change asked for by the scene running now, which cannot open the
// next scene itself: the story ending for the title (the script's `m 0`, or a
// script run out), the blackjack table closing for the story. The frame loop
// carries it out right after the scene's step (shell/scene_change.h).
enum SceneRequest {
  SceneRequestNone = 0,
  SceneRequestTitle = 1,      // open the title, fading in from black
  SceneRequestTableDone = 2,  // load the table outcome's script and go on with the story
};

// Reset at start-up; lives for the whole run.
struct ShellState {
  int currentScene = SceneTitle;  // acted on from the next frame
  int quitRequested = 0;          // ends the loop before the frame is presented
  int quitAsked = 0;              // the story asked to quit: the player confirms first
  int unsavedProgress = 0;        // a page passed or a choice made since the last save or load
  int fadeState = FadeNone;
  int fadeFrames = 0;  // set by StartFade with the state
  double fadeAlpha = 0.0;
  int fadeStarted = 0;
  int fadeHoldFrames = 5;
  int sceneRequest = SceneRequestNone;  // a SceneRequest, until carried out
};
extern ShellState shell;

// Makes scene the current one; the frame loop runs it from the next frame.
void SwitchScene(int scene);
// Asks the frame loop for a scene change (a SceneRequest) after this step.
void RequestScene(int request);
// An autosave at a boundary of the story (a script loaded, the table about to
// open): the shell sets the writer at start-up; without one nothing is saved.
// The writer takes the game as it stands at the call.
void SetAutosaveWriter(void (*writer)());
void RequestAutosave();
// Starts the overlay in state (a FadeState) over frames frames; the overlay
// runs from this frame's overlay step on.
void StartFade(int state, int frames);
