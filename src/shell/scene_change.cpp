// The shell's side of a scene change asked for from below: the story and the
// table clear what is theirs when they end, and here the next scene opens.
#include "shell/scene_change.h"

#include "blackjack/table_outcomes.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "scenario/script_store.h"
#include "shell/autosave.h"
#include "shell/title_screen.h"

namespace {

constexpr int kTitleFadeFrames = 10;

}  // namespace

void CarryOutSceneRequest() {
  const int request = shell.sceneRequest;
  shell.sceneRequest = SceneRequestNone;
  switch (request) {
    case SceneRequestTitle:
      OpenTitle();
      SwitchScene(SceneTitle);
      StartFade(FadeFromBlack, kTitleFadeFrames);
      break;
    case SceneRequestTableDone: {
      // The script the table's outcome goes on with, from its first line.
      const char* next = ResultScriptName(interp.resultCode);
      if (next != nullptr) {
        LoadScript(next);
        interp.line = 0;
      }
      SwitchScene(SceneStory);
      if (next != nullptr && script.loadFailed == 0) WriteAutosave();
      break;
    }
    default:
      break;
  }
}
