// The system menu's record. The menu itself, the save/load screen and the
// title's load screen that run inside it read and write it; a story sound
// command can lock the menu through menuActive.
#pragma once

struct MenuState {
  int menuShown = 0;
  int menuActive = 0;  // 1 while open, or locked by the story
  int menuPressCount = 0;
  int menuCursor = 0;
  int saveLoadToggle = 0;
  int typeCursorOffset = 0;
  int mouseX = 0, mouseY = 0;  // where the pointer was last seen over the menu
  int menuCapture = 0;
  int scratchCapture = 0;
  int layout[5][2] = {{0, 0}, {40, 20}, {60, 100}, {360, 100}, {24, 100}};
};
extern MenuState menu;

// Puts the menu cursor back at (24, 100).
void ResetMenuCursorPosition();
