// The confirmation prompt: a dark veil, a panel with the question and what
// would be lost, and two buttons. While it is open the story and the table
// are held and the screens under it take no input.
#include "shell/confirm_prompt.h"

#include "blackjack/table.h"
#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/story_state.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "shell/quick_save.h"
#include "shell/system_menu.h"

ConfirmPrompt confirm;

namespace {

constexpr int kPanelLeft = 190;
constexpr int kPanelTop = 210;
constexpr int kPanelRight = 610;
constexpr int kPanelBottom = 412;
constexpr int kFadeBackFrames = 30;

bool InGame() {
  return shell.currentScene == SceneStory || shell.currentScene == SceneBlackjack;
}

const char* Question() {
  switch (confirm.kind) {
    case ConfirmTitle:
      return SystemText(TextConfirmTitle);
    case ConfirmQuickLoad:
      return SystemText(TextConfirmQuickLoad);
    default:
      return SystemText(TextConfirmQuit);
  }
}

void Close() {
  if (confirm.heldGame != 0) WaitFlagRef(WaitFlagMenu) = 0;
  confirm = ConfirmPrompt{};
  ForgetFocus();  // what the prompt covered is said again
}

void Act(int kind) {
  switch (kind) {
    case ConfirmQuit:
    case ConfirmQuitFromStory:
      shell.quitRequested = 1;
      break;
    case ConfirmTitle:
      ReturnToTitle();
      break;
    case ConfirmQuickLoad:
      LoadQuickSaveWithNote();
      break;
    default:
      break;
  }
}

// "No" to the story's own quit: the story goes back to the last page read
// (where the quit was chosen), with the menu's lock and a held black screen
// lifted; without such a page it goes on past the quit.
void DeclineStoryQuit() {
  menu.menuActive = 0;
  RollBackToNewestPage();
  if (shell.fadeState == FadeHeldBlack || shell.fadeState == FadeToBlack)
    StartFade(FadeFromBlack, kFadeBackFrames);
}

void Answer(bool yes) {
  const int kind = confirm.kind;
  Close();
  if (yes) {
    Act(kind);
  } else if (kind == ConfirmQuitFromStory) {
    DeclineStoryQuit();
  }
}

bool InsideButton(int left, int x, int y) {
  return x >= left && x < left + kConfirmButtonWidth && y >= kConfirmButtonTop &&
         y < kConfirmButtonBottom;
}

void RunInput() {
  if (KeyPressed(KeyLeft) || KeyPressed(KeyRight) || KeyPressed(KeyUp) || KeyPressed(KeyDown))
    confirm.yes = confirm.yes != 0 ? 0 : 1;
  int x = 0, y = 0;
  GetMousePosition(&x, &y);
  const bool moved = x != confirm.mouseX || y != confirm.mouseY;
  confirm.mouseX = x;
  confirm.mouseY = y;
  const bool overYes = InsideButton(kConfirmYesLeft, x, y);
  const bool overNo = InsideButton(kConfirmNoLeft, x, y);
  if (moved && overYes) confirm.yes = 1;
  if (moved && overNo) confirm.yes = 0;
  if (KeyPressed(KeyEnter)) {
    input.keyHold[KeyEnter] += 1;
    Answer(confirm.yes != 0);
  } else if (KeyPressed(KeyEscape) || input.mouseRightHold == 1) {
    // Consumed: the menu check at the next frame's start must not see them.
    if (KeyPressed(KeyEscape)) input.keyHold[KeyEscape] += 1;
    if (input.mouseRightHold == 1) input.mouseRightHold += 1;
    Answer(false);
  } else if (input.mouseLeftHold == 1 && (overYes || overNo)) {
    input.mouseLeftHold += 1;
    Answer(overYes);
  }
}

void DrawButton(int left, const char* text, bool chosen) {
  const int right = left + kConfirmButtonWidth;
  FillBox(left - 1, kConfirmButtonTop - 1, right + 1, kConfirmButtonBottom + 1,
          chosen ? MakeColor(255, 220, 140) : MakeColor(110, 120, 150));
  FillBox(left, kConfirmButtonTop, right, kConfirmButtonBottom,
          chosen ? MakeColor(70, 60, 40) : MakeColor(24, 30, 52));
  SetFontSize(20);
  const int x = left + (kConfirmButtonWidth - GetTextWidth(text)) / 2;
  DrawText(x, kConfirmButtonTop + 12, text,
           chosen ? MakeColor(255, 220, 140) : MakeColor(200, 210, 230));
}

void Draw() {
  const int fontBefore = GetFontSize();
  SetBlend(1, 150);
  FillBox(0, 0, 800, 600, MakeColor(0, 0, 0));
  SetBlend(1, 240);
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, MakeColor(14, 18, 36));
  SetBlend(0, 0);
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelTop + 2, MakeColor(255, 220, 140));
  FillBox(kPanelLeft, kPanelBottom - 2, kPanelRight, kPanelBottom, MakeColor(255, 220, 140));
  SetFontSize(22);
  const char* question = Question();
  DrawText(400 - GetTextWidth(question) / 2, kPanelTop + 34, question, MakeColor(255, 255, 255));
  SetFontSize(16);
  const char* loss = SystemText(TextConfirmLoss);
  DrawText(400 - GetTextWidth(loss) / 2, kPanelTop + 82, loss, MakeColor(150, 160, 185));
  DrawButton(kConfirmYesLeft, SystemText(TextYes), confirm.yes != 0);
  DrawButton(kConfirmNoLeft, SystemText(TextNo), confirm.yes == 0);
  SetFontSize(fontBefore);
}

// Self-voicing: the question, the note and the button under the cursor as it is asked,
// then the button each time the cursor moves.
void VoicePrompt() {
  const char* button = confirm.yes != 0 ? SystemText(TextYes) : SystemText(TextNo);
  if (selfVoicing.focusOwner == FocusPrompt) {
    SayFocus(FocusPrompt, confirm.yes, button);
    return;
  }
  selfVoicing.focusOwner = FocusPrompt;
  selfVoicing.focusIndex = confirm.yes;
  SayAloudNow(Question());
  SayAloud(SystemText(TextConfirmLoss));
  SayAloud(button);
}

// The window's close button and the story's quit become questions here.
void TakeQuitRequests() {
  while (TakeCloseRequest() != 0) {
    if (confirm.open != 0 && (confirm.kind == ConfirmQuit || confirm.kind == ConfirmQuitFromStory))
      Answer(true);  // asked twice: the answer is yes
    else
      AskToConfirm(ConfirmQuit);
  }
  if (shell.quitAsked != 0) {
    shell.quitAsked = 0;
    AskToConfirm(ConfirmQuitFromStory);
  }
}

}  // namespace

void AskToConfirm(int kind) {
  if (kind == ConfirmNone || shell.quitRequested != 0) return;
  // Out of the game (the title, the staff roll) and with nothing unsaved in
  // it, quitting and leaving lose nothing: no question.
  const bool losing = InGame() && shell.unsavedProgress != 0;
  if ((kind == ConfirmQuit || kind == ConfirmTitle) && !losing) {
    Act(kind);
    return;
  }
  if (confirm.open != 0) Close();
  confirm.open = 1;
  confirm.kind = kind;
  confirm.yes = 0;
  GetMousePosition(&confirm.mouseX, &confirm.mouseY);
  if (InGame() && WaitFlagRef(WaitFlagMenu) == 0) {
    WaitFlagRef(WaitFlagMenu) = 1;
    confirm.heldGame = 1;
  }
}

void RunConfirmPrompt() {
  TakeQuitRequests();
  if (confirm.open == 0 || shell.quitRequested != 0) return;
  RunInput();
  if (confirm.open == 0) return;
  VoicePrompt();
  Draw();
}
