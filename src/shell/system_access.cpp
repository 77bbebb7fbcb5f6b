// When the system requests may act: one answer for the menu, the
// preferences and the quick save, so they open at the same moments.
#include "shell/system_access.h"

#include "blackjack/table.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "scenario/backlog.h"
#include "shell/confirm_prompt.h"
#include "shell/help_screen.h"
#include "shell/preferences_screen.h"

bool GameOpenToRequests() {
  if (menu.menuShown != 0 || menu.menuActive != 0 || prefsScreen.open != 0 || confirm.open != 0 ||
      help.open != 0)
    return false;
  if (WaitFlagRef(WaitFlagMenu) != 0 || WaitFlagRef(WaitFlagMenuPage) != 0 ||
      WaitFlagRef(WaitFlagNameEntry) != 0)
    return false;
  if (shell.currentScene == SceneStory)
    return backlog.open == 0 && (WaitFlagRef(WaitFlagPage) == 1 || shell.fadeState == FadeNone);
  if (shell.currentScene == SceneBlackjack)
    return TableBetweenRounds() && interp.timedWait <= 0 && shell.fadeState == FadeNone;
  return false;
}
