// The yes/no question asked before the player loses something: quitting (the
// window's close button, the menu, a story's quit), leaving for the title,
// quick-loading over the game in play. It lies over everything on screen
// and answers keys, mouse and pad; it opens on "no".
#pragma once

enum ConfirmKind {
  ConfirmNone = 0,
  ConfirmQuit,           // the window or the menu: yes quits
  ConfirmQuitFromStory,  // the story's quit: yes quits, no goes back a page
  ConfirmTitle,          // yes leaves for the title
  ConfirmQuickLoad       // yes loads the quick save
};

struct ConfirmPrompt {
  int open = 0;
  int kind = ConfirmNone;
  int yes = 0;       // 1 while "yes" is chosen
  int heldGame = 0;  // the prompt holds the story or the table (WaitFlagMenu)
  int mouseX = -1;   // where the pointer was last seen: only a moved pointer
  int mouseY = -1;   // picks a button, so a resting one leaves the keys' choice
};
extern ConfirmPrompt confirm;

// Asks (or acts at once where nothing would be lost: a quit or a return to
// the title without unsaved progress). A second quit request while a quit
// is asked is the answer yes.
void AskToConfirm(int kind);
// One frame, after everything else is drawn: takes the window's close
// requests and the story's quit, then runs and draws the open prompt.
void RunConfirmPrompt();
// The yes and no buttons' boxes, for the replay tests' clicks.
constexpr int kConfirmButtonTop = 344;
constexpr int kConfirmButtonBottom = 388;
constexpr int kConfirmYesLeft = 250;
constexpr int kConfirmNoLeft = 420;
constexpr int kConfirmButtonWidth = 130;
