// The choice window opened by the S command.
#pragma once

struct ChoiceWindow {
  int open = 0;
  int count = 0;
  int selection = 0;
  int rows[5] = {};
  int totalRows = 0;
  char texts[10][100] = {};
  int widest = 0;
  int x = 0, y = 0, w = 0;
  int tops[6] = {};
  int cursorImage = 0, frameImage0 = 0, frameImage1 = 0;
  int cursorY = 0;
  int mouseSeen = 0;
  int lastMouseX = 0, lastMouseY = 0;
};
extern ChoiceWindow choice;

void OpenChoice(int count);
void ChoiceInput();
void DrawChoice();
void CloseChoice();
