// The title scene: a picture with a start (the prologue) and a load button,
// a row of entries along the bottom (the morning after the prologue, the
// latest save, the preferences, quitting) and a "?" for the help. A pointer
// that moves onto an entry picks it; the arrow keys (and a pad's d-pad) go
// through all of them in turn and Enter (A) chooses. The load button opens
// the save system's load screen, which then runs in the system menu's step
// of the frame.
#include "shell/title.h"

#include <stdio.h>

#include "blackjack/table.h"
#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "core/story_variables.h"
#include "platform/platform.h"
#include "save/latest_save.h"
#include "scenario/backlog.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/stage_preview.h"
#include "scenario/story_place.h"
#include "scenario/text_window.h"
#include "shell/endings_screen.h"
#include "shell/help_screen.h"
#include "shell/preferences_screen.h"
#include "shell/quick_save.h"
#include "shell/restore.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"

namespace {

// The "?" button at the bottom right, beside the row of entries.
constexpr int kTitleHelpX = 754;
constexpr int kTitleHelpY = 552;

// A new game: the script, a fresh interpreter, and the blackjack purses and
// story gauges of a first play-through, so that a game started after an
// earlier one meets the tutorial table again. A start that skips the
// prologue (Enter: "text1") begins where the tutorial table hands back, so
// the table at the end of "text1" is the second one.
void StartStory(const char* scriptName, int line, bool afterTutorial) {
  // A story that cannot start keeps the player on the title, not on a
  // black screen with nothing to click.
  if (CountScriptLines(scriptName) < 0) {
    fprintf(stderr, "hollowmere: the start script \"%s\" cannot be loaded; staying on the title\n",
            scriptName);
    return;
  }
  ResetInterpreter();
  StoryPlace place;
  place.scriptName = scriptName;
  place.line = line;
  place.withinScript = true;
  PutStoryAt(place);
  ClearBacklog();
  purses.playerChips = 0;
  purses.dealerChips = 0;
  purses.blackjackRounds = 0;
  gauges.gauge1 = 0;
  gauges.gauge2 = 0;
  gauges.gaugesVisible = 0;
  ClearVariables();  // lasting flags stay
  shell.unsavedProgress = 0;
  if (afterTutorial) FinishTutorialTable();
  SwitchScene(SceneStory);
  CloseTitle();
}

// The E key's scan code: the endings screen, as its entry opens it.
constexpr int kKeyEndings = 0x12;

void OpenLoadScreen() {
  menu.menuShown = 1;
  OpenSaveLoadScreen();
  WaitFlagRef(WaitFlagMenuPage) = 2;
}

// Escape or the right button leaves the title's load screen. The screen
// draws itself in the menu step, so the title draws nothing meanwhile.
void RunLoadScreenKeys() {
  if (!KeyPressed(KeyEscape) && input.mouseRightHold != 1) return;
  CloseSaveLoadScreen();
  CloseSystemMenu(false, false);
}

void Continue() {
  if (title.continueSave == kLatestQuick) {
    LoadQuickSaveWithNote();
  } else if (title.continueSave == kLatestAuto) {
    ShowQuickNote(LoadSaveFileWithVoiceStopped(kAutosavePath));
  } else if (title.continueSave >= 0) {
    LoadSlot(title.continueSave);
  }
}

void Choose(int entry) {
  switch (entry) {
    case EntryStart:
      StartStory("text0", 0, false);
      break;
    case EntryLoad:
      OpenLoadScreen();
      break;
    case EntryMorning:
      StartStory("text1", 0, true);
      break;
    case EntryContinue:
      Continue();
      break;
    case EntrySettings:
      OpenPreferencesScreen();
      break;
    case EntryEndings:
      OpenEndingsScreen();
      break;
    case EntryQuit:
      shell.quitRequested = 1;  // on the title nothing is lost
      break;
    default:
      break;
  }
}

// The entry under the pointer: a picture button or a word of the row.
int EntryAt(int x, int y) {
  if (InsideTitleButton(0, x, y)) return EntryStart;
  if (InsideTitleButton(1, x, y)) return EntryLoad;
  return TitleEntryAt(x, y);
}

}  // namespace

void RunTitle() {
  if (title.continueSave == kContinueUnread) title.continueSave = LatestSave();
  // The preferences screen and the help cover the title and take its input.
  if (prefsScreen.open != 0) return;
  if (help.open != 0) {
    DrawTitle();
    return;
  }
  if (WaitFlagRef(WaitFlagMenuPage) != 0) {
    RunLoadScreenKeys();
    return;
  }
  if (endingsScreen.open != 0) {
    RunEndingsScreen();
    if (endingsScreen.open == 0) DrawTitle();
    return;
  }

  // A pointer that moved onto an entry picks it; a resting one leaves the
  // keys' choice of the frame before.
  int mouseX = 0;
  int mouseY = 0;
  GetMousePosition(&mouseX, &mouseY);
  if (KeyPressed(kKeyEndings)) {
    input.keyHold[kKeyEndings] += 1;
    Choose(EntryEndings);
    RunEndingsScreen();
    return;
  }
  const int under = EntryAt(mouseX, mouseY);
  const bool moved = mouseX != title.mouseX || mouseY != title.mouseY;
  title.mouseX = mouseX;
  title.mouseY = mouseY;
  if (under >= 0 && moved) title.titleSelection = under;

  if (input.mouseLeftHold == 1 && under >= 0) {
    input.mouseLeftHold += 1;
    Choose(under);
    if (endingsScreen.open != 0)
      RunEndingsScreen();
    else
      DrawTitle();
    return;
  }
  if (KeyPressed(KeyUp) || KeyPressed(KeyLeft)) {
    title.titleSelection = (title.titleSelection + TitleEntryCount - 1) % TitleEntryCount;
  } else if (KeyPressed(KeyDown) || KeyPressed(KeyRight)) {
    title.titleSelection = (title.titleSelection + 1) % TitleEntryCount;
  } else if (KeyPressed(KeyEnter)) {
    input.keyHold[KeyEnter] += 1;  // the story or the screen opened must not take it too
    Choose(title.titleSelection);
    if (endingsScreen.open != 0)
      RunEndingsScreen();
    else
      DrawTitle();
    return;
  }
  VoiceTitleEntry();
  DrawTitle();
  if (title.titleBackground > 0 && HelpButton(kTitleHelpX, kTitleHelpY)) OpenHelpScreen();
}

void StartStoryAt(const char* scriptName, int line) {
  StartStory(scriptName, line, false);
  if (shell.currentScene != SceneStory) return;  // the script could not be loaded
  // A label line starts the story at the line after it; the stage is the one
  // the script's lines before the start leave.
  if (IsLabelLine(interp.line)) interp.line += 1;
  RebuildStageBefore(interp.line);
}

std::string StartLineProblem(const std::string& scriptName, int line) {
  const int lines = CountScriptLines(scriptName.c_str());
  if (lines < 0) return "resource/text/" + scriptName + ".txt cannot be read";
  if (line < lines) return "";
  return scriptName + " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         (lines > 0 ? "; the last is line " + std::to_string(lines) : std::string());
}
