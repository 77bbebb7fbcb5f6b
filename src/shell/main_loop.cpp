// The program's only loop. Every scene, screen and overlay does its work as a
// per-frame step called from here; the order of the calls in RunFrames is the
// order things happen in a frame.
#include "shell/main_loop.h"

#include <limits.h>

#include "blackjack/table.h"
#include "core/input.h"
#include "core/preferences.h"
#include "core/self_voicing.h"
#include "core/story_settings.h"
#include "core/story_variables.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "scenario/dev_reload.h"
#include "scenario/interpreter.h"
#include "scenario/read_lines.h"
#include "scenario/story_scene.h"
#include "scenario/text_window.h"
#include "shell/autosave.h"
#include "shell/confirm_prompt.h"
#include "shell/game_state.h"
#include "shell/help_screen.h"
#include "shell/preferences_screen.h"
#include "shell/quick_save.h"
#include "shell/scene_change.h"
#include "shell/screenshot.h"
#include "shell/staff_roll.h"
#include "shell/story_language.h"
#include "shell/system_menu.h"
#include "shell/title.h"
#include "stage/layers.h"

namespace {

constexpr int kFramesPerGroup = 60;
constexpr int kFadeHoldFrames = 5;
constexpr int kMaxWaitMillis = 100;
constexpr int kMaxLateMillis = 1 << 30;
constexpr int kMaxCatchUpMillis = 50;  // three frames: a later group start takes a new grid

FrameObserver frameObserver = nullptr;

bool quitsReturnToTitle = false;  // for the whole run, set before it starts

void RunFrames() {
  FramePacing pacing;
  for (;;) {
    CheckMenuOpen();  // sees the input of the previous frame
    if (ClearScreen() != 0) break;
    FollowWindowMode();  // F11 / Alt+Enter of the frame before
    SampleInput();
    RunCurrentScene();
    if (menu.menuShown) {
      DrawMenuBar();
      RunSystemMenu();  // or the save/load screen while that is open
    }
    RunPreferencesScreen();  // F2 opens it over the title or the game
    RunHelpScreen();         // F1 (or a "?") opens it over the title, the game or the menu
    TakeScreenshotOnKey();   // F12: the picture as drawn so far
    RunQuickSave();          // F5 and F9, and the notes
    if (KeyPressed(KeyV)) ToggleSelfVoicing();
    if (shell.fadeState != FadeNone) RunFadeOverlay();
    RunConfirmPrompt();  // over everything: the close button's and quits' question
    if (shell.quitRequested && !quitsReturnToTitle) break;  // this frame is never presented
    if (shell.quitRequested) {
      shell.quitRequested = 0;
      if (shell.currentScene != SceneTitle) ReturnToTitle();
    }
    StartPacedFrame(pacing, NowMillis());
    if (PresentFrame() != 0) break;
    if (frameObserver) frameObserver();
    const int wait = PacingWait(pacing, NowMillis());
    if (wait > 0) SleepMillis(wait);
    if (PumpMessages() != 0) break;
  }
}

}  // namespace

// Step 4 of a frame: exactly one scene by currentScene.
void RunCurrentScene() {
  switch (shell.currentScene) {
    case SceneTitle:
      RunTitle();
      break;
    case SceneStory:
      DevReloadStep();  // only with HOLLOWMERE_DEV=1
      StoryFrame();
      break;
    case SceneBlackjack:
      TableFrame();
      break;
    case SceneStaffRoll:
      RunStaffRoll();
      break;
    default:  // no scene: the frame shows only the menu and the overlay
      break;
  }
  CarryOutSceneRequest();
}

void StartPacedFrame(FramePacing& pacing, int now) {
  if (pacing.frameInGroup <= 0 || pacing.frameInGroup >= kFramesPerGroup) {
    // A group goes on from the grid of the group before when it starts within
    // kMaxCatchUpMillis of its moment: the frames after a late first frame
    // make up for it, as they do within a group. After a longer stall, or at
    // the first frame, the grid starts again from now.
    const long long next = static_cast<long long>(pacing.groupStartMillis) + 1000;
    const long long late = now - next;
    const bool onGrid = pacing.frameInGroup == kFramesPerGroup && next <= INT_MAX &&
                        late >= -kMaxCatchUpMillis && late <= kMaxCatchUpMillis;
    pacing.frameInGroup = 0;
    pacing.groupStartMillis = onGrid ? static_cast<int>(next) : now;
  }
  pacing.frameInGroup += 1;
}

int PacingWait(const FramePacing& pacing, int now) {
  // Frame k of a group is due k * 1000 / 60 ms after the group's base: a late
  // frame is made up by the shorter waits of the frames after it.
  const long long target =
      static_cast<long long>(pacing.groupStartMillis) + pacing.frameInGroup * 1000 / 60;
  const long long wait = target - now;
  // With a steady clock a wait never exceeds one frame; a larger one means the
  // 31-bit clock wrapped, and the group's base is retaken within 60 frames.
  if (wait > kMaxWaitMillis) return kMaxWaitMillis;
  if (wait < -kMaxLateMillis) return -kMaxLateMillis;
  return static_cast<int>(wait);
}

int PaceFrame(FramePacing& pacing, int nowBefore, int nowAfterPresent) {
  StartPacedFrame(pacing, nowBefore);
  return PacingWait(pacing, nowAfterPresent);
}

void RunFadeOverlay() {
  if (!shell.fadeStarted) {
    shell.fadeStarted = 1;
    if (shell.fadeState == FadeToBlack) shell.fadeAlpha = 0.0;
    if (shell.fadeState == FadeFromBlack) shell.fadeAlpha = 255.0;
  }
  // A length below 1 would divide by zero or run the fade backwards: such a
  // fade moves by a whole 255 in one frame.
  const int step = 255 / (shell.fadeFrames >= 1 ? shell.fadeFrames : 1);
  if (shell.fadeState == FadeToBlack) {
    if (shell.fadeAlpha >= 255.0) {
      shell.fadeState = FadeHeldBlack;
      shell.fadeAlpha = 255.0;
    } else {
      shell.fadeAlpha += step;
    }
  } else if (shell.fadeState == FadeFromBlack) {
    if (shell.fadeHoldFrames > 0) {
      shell.fadeHoldFrames -= 1;
    } else if (shell.fadeAlpha <= 0.0) {
      shell.fadeState = FadeNone;
      shell.fadeAlpha = 0.0;
      shell.fadeStarted = 0;
      shell.fadeHoldFrames = kFadeHoldFrames;
    } else {
      shell.fadeAlpha -= step;
    }
  }
  // The opacity may overshoot 0..255 by less than a step; it is drawn clamped.
  double shown = shell.fadeAlpha;
  if (shown < 0.0) shown = 0.0;
  if (shown > 255.0) shown = 255.0;
  SetBlend(1, static_cast<int>(shown));
  DrawImage(0, 0, media.blackImage, 1);
  SetBlend(0, 0);
}

void SetQuitsReturnToTitle(bool on) {
  quitsReturnToTitle = on;
}

void SetFrameObserver(FrameObserver observer) {
  frameObserver = observer;
}

int RunGame() {
  ResetGameState();
  LoadStorySettings();
  if (UseWindowedMode(1) != 0) return 0;
  if (SetScreenMode(800, 600, 16, 60) != 0) return 0;
  LoadPreferences();
  UseStoryLanguage(prefs.language);
  if (prefs.fullScreen) SetFullScreen(1);
  LoadReadLines();
  LoadLastingFlags();
  SetWindowTitleUtf8(storySettings.title.empty() ? "Hollowmere" : storySettings.title.c_str());
  if (PlatformInit() != 0) return 0;
  AskBeforeClosing();  // the close button asks first where progress would be lost
  if (SetDrawTargetBack(-2) != 0) {
    PlatformEnd();
    return 0;
  }
  SetupDevReload();
  ResetLayerOrder();
  SetupTextWindow();
  LoadSystemResources();  // also makes the title the current scene
  OpenTitle();
  LoadGaugeMedia();
  UseAutosave();
  if (PumpMessages() == 0) RunFrames();
  SaveReadLines();
  PlatformEnd();
  return 0;
}
