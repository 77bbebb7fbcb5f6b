// The title screen's pictures and music, and its two buttons' hit boxes.
#include "shell/title_screen.h"

#include "core/preferences.h"
#include "platform/platform.h"
#include "scenario/read_lines.h"

TitleScreen title;

namespace {

constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 175;

const char* const kButtonPaths[2] = {"resource/img/system/test1.png",
                                     "resource/img/system/test2.png"};
constexpr int kButtonX[2] = {440, 620};
constexpr int kButtonY[2] = {210, 355};

}  // namespace

bool InsideTitleButton(int button, int x, int y) {
  if (button < 0 || button > 1) return false;
  const TitleButton& b = title.titleButtons[button];
  return x > b.x && x < b.x + kButtonWidth && y > b.y && y < b.y + kButtonHeight;
}

void OpenTitle() {
  SaveReadLines();  // a game left: what was read is kept
  title.titleBackground = LoadImage("resource/img/system/titlebg.png");
  title.titleDimmer = LoadImage("resource/img/system/graydown.png");
  for (int b = 0; b < 2; ++b) title.titleButtons[b].image = LoadImage(kButtonPaths[b]);
  for (int b = 0; b < 2; ++b) {
    title.titleButtons[b].x = kButtonX[b];
    title.titleButtons[b].y = kButtonY[b];
  }
  title.titleMusic = LoadSound("resource/bgm/system.mp3");
  ApplyMusicPreference(title.titleMusic);
  PlaySound(title.titleMusic, PlayLoop, 1);
  title.titleSelection = 0;
}

void CloseTitle() {
  DeleteHandle(title.titleBackground);
  title.titleBackground = 0;
  DeleteHandle(title.titleDimmer);
  title.titleDimmer = 0;
  for (int b = 0; b < 2; ++b) {
    DeleteHandle(title.titleButtons[b].image);
    title.titleButtons[b].image = 0;
  }
  StopSound(title.titleMusic);
  DeleteHandle(title.titleMusic);
  title.titleMusic = 0;
}

void DrawTitle() {
  DrawImage(0, 0, title.titleBackground, 1);
  for (int b = 0; b < 2; ++b) {
    const TitleButton& button = title.titleButtons[b];
    DrawImage(button.x, button.y, button.image, 1);
    if (b != title.titleSelection) DrawImage(button.x, button.y, title.titleDimmer, 1);
  }
}
