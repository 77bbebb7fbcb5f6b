// The title screen's pictures, buttons and music: loaded by OpenTitle,
// released by CloseTitle. The title scene's frame is shell/title.
#pragma once

struct TitleButton {
  int image = 0;
  int x = 0;
  int y = 0;
};

// Loaded by OpenTitle, released by CloseTitle.
struct TitleScreen {
  int titleBackground = 0;      // "resource/img/system/titlebg.png" at (0, 0)
  int titleDimmer = 0;          // drawn over the button that is not selected
  TitleButton titleButtons[2];  // 0 start, 1 load
  int titleMusic = 0;
  int titleSelection = 0;  // 0 start, 1 load
};
extern TitleScreen title;

void OpenTitle();
void CloseTitle();
// The picture with both buttons, the one not selected dimmed.
void DrawTitle();
// Whether (x, y) lies strictly inside button's 130 x 175 hit box.
bool InsideTitleButton(int button, int x, int y);
