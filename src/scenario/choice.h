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
  int firstTextRow[5] = {};  // index into texts of each option's first row
  int answers[5] = {};       // the answer (its label digit) of each option shown
  int commandLine = 0;       // the script line of the S command that opened it
  int fontSize = 18;         // the options' font size it was laid out for
};
extern ChoiceWindow choice;

void OpenChoice(int count);
void ChoiceInput();
// ChoiceInput with the mouse at (mouseX, mouseY) in game pixels.
void ChoiceInputAt(int mouseX, int mouseY);
// The option under (mouseX, mouseY), or -1.
int ChoiceOptionAt(int mouseX, int mouseY);
void DrawChoice();
void CloseChoice();
