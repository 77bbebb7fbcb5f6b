// The help: every control for keys, mouse and pad in one table. F1 (a pad's
// Y) or a click on a "?" button opens it on the title, wherever the system
// menu may open, and over the menu itself; F1, Escape, Enter, any click or
// the pad's B or A close it. The story and the table are held meanwhile.
#pragma once

struct HelpScreen {
  int open = 0;
  int heldGame = 0;  // opened over the game: it holds the story or the table (WaitFlagMenu)
};
extern HelpScreen help;

// One frame: opens on F1 where it may, and while open takes the input and
// draws the table over everything under it.
void RunHelpScreen();
void OpenHelpScreen();
void CloseHelpScreen();
// A "?" button at (x, y): drawn, and true on the frame it is clicked.
bool HelpButton(int x, int y);
constexpr int kHelpButtonSize = 30;
