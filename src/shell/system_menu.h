// The system menu over the story, and the resources shared for the whole run.
#pragma once

struct MenuState {
  int menuShown = 0;
  int menuActive = 0;
  int menuPressCount = 0;
  int menuCursor = 0;
  int saveLoadToggle = 0;
  int typeCursorOffset = 0;
  int menuCapture = 0;
  int scratchCapture = 0;
  int layout[5][2] = {{0, 0}, {40, 20}, {60, 100}, {360, 100}, {24, 100}};
  // Resources loaded once at start-up and never released.
  int baseImage = 0, headingImage = 0, itemsImage = 0, choiceImage = 0;
  int cursorImage = 0, typeCursorImage = 0, barImage = 0;
  int menuMusic = 0, selectSound = 0, alertSound = 0;
};
extern MenuState menu;

void LoadSystemResources();
void CheckMenuOpen();
void DrawMenuBar();
void RunSystemMenu();
void ReturnToTitle();
void RestoreSoundVolumes();
// Puts the menu cursor back at (24, 100).
void ResetMenuCursorPosition();
