// The staff roll scene: two tall credit pictures scroll up one pixel a frame,
// the screen fades to black, and the game returns to the title fading in. It
// reads no input. rollTopY == 800 marks a roll that has not begun.
#include "shell/staff_roll.h"

#include "core/scene.h"
#include "core/story_state.h"
#include "core/story_variables.h"
#include "platform/platform.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "shell/endings_screen.h"
#include "shell/title_screen.h"

StaffRollState staffRoll;

namespace {

constexpr int kNotBegun = 800;
constexpr int kTopStops = 180;     // only the top picture moves until here
constexpr int kTopEnds = -620;     // both move until the top one is here
constexpr int kBottomStops = 140;  // the bottom picture stays here
constexpr int kRollX = 60;
constexpr int kEndFadeFrames = 30;
constexpr int kTitleFadeFrames = 10;

void EndRoll() {
  staffRoll.rollShown = 0;
  staffRoll.rollTopY = kNotBegun;
  staffRoll.rollBottomY = kNotBegun;
  DeleteHandle(staffRoll.rollTopImage);
  staffRoll.rollTopImage = 0;
  DeleteHandle(staffRoll.rollBottomImage);
  staffRoll.rollBottomImage = 0;
  ReleaseAllSounds();  // the story's last music ends with the roll
  StartFade(FadeFromBlack, kTitleFadeFrames);
  OpenTitle();
  SwitchScene(SceneTitle);
}

// The end phase: start the fade to black, count down while it runs, then
// leave. Any other fade holds the roll here until it is over.
void RunEndPhase() {
  if (shell.fadeState == FadeNone) {
    StartFade(FadeToBlack, kEndFadeFrames);
    interp.timedWait = kEndFadeFrames;
  } else if (shell.fadeState == FadeToBlack) {
    if (interp.timedWait > 0) {
      interp.timedWait -= 1;
    } else {
      EndRoll();
    }
  }
}

}  // namespace

void RunStaffRoll() {
  if (staffRoll.rollTopY == kNotBegun) {
    // The script that ended with the roll is an ending the player has now
    // seen, in this game and every later one.
    char flag[20];
    EndingFlagName(script.currentScriptName, flag);
    if (flag[0] != 0) SetVariable(flag, 1);
    staffRoll.rollTopImage = LoadImage("resource/img/system/roll1.png");
    staffRoll.rollBottomImage = LoadImage("resource/img/system/roll2.png");
    staffRoll.rollTopY = kNotBegun - 1;
    staffRoll.rollShown = 1;
  } else if (staffRoll.rollTopY > kTopStops) {
    staffRoll.rollTopY -= 1;
  } else if (staffRoll.rollTopY > kTopEnds) {
    staffRoll.rollTopY -= 1;
    if (staffRoll.rollBottomY > kBottomStops) staffRoll.rollBottomY -= 1;
  } else {
    RunEndPhase();
  }
  if (staffRoll.rollShown) {
    DrawImage(kRollX, staffRoll.rollTopY, staffRoll.rollTopImage, 1);
    DrawImage(kRollX, staffRoll.rollBottomY, staffRoll.rollBottomImage, 1);
  }
}
