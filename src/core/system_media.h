// Pictures and sounds loaded once for the whole run and never released: the
// system menu's parts and sounds (also heard at choices and the name entry),
// the black picture of the fade and the backlog, and the story gauges (also
// the table's trick gauge).
#pragma once

struct SystemMedia {
  int baseImage = 0, headingImage = 0, itemsImage = 0, choiceImage = 0;
  int cursorImage = 0, typeCursorImage = 0, barImage = 0;
  int menuMusic = 0, selectSound = 0, alertSound = 0;
  int blackImage = 0;                 // "resource/img/bg/bg_black.png"
  int gaugeImages[4] = {0, 0, 0, 0};  // gauge1_1, gauge1_2, gauge2_1, gauge2_2
};
extern SystemMedia media;

// The menu's pictures and sounds, then the black picture.
void LoadSystemMedia();
// The four gauge pictures.
void LoadGaugeMedia();
