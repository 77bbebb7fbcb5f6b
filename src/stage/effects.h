// Screen pictures (flash, hold, release), the shake and the snow.
#pragma once
#include <stddef.h>

enum EffectKind {
  EffectOff = 0,
  EffectFlash = 3,
  EffectShake = 4,
  EffectHold = 5,
  EffectRelease = 6,
  EffectSnowOn = 7,
  EffectSnowOff = 8
};

struct ScreenImage {
  int image = 0;
  int visible = 0;
  int fadeState = 0;  // 0 none, 1 in, 2 out
  int alpha = 0;
  float level = 0.0f;
  float frames = 0.0f;
  int hold = 0;
  int flash = 0;  // a flash, not a picture held: softened for reduced motion
};

struct Snowflake {
  unsigned char active = 0;
  int amplitude = 0;
  double x = 0, y = 0;
  double sway = 0;
  double speed = 0;
  int fallFrames = 0;
  double scale = 0;
  double angle = 0;
  int delay = 0;
};

struct Effects {
  ScreenImage screen;
  int shakeX = 0, shakeY = 0;
  int shakePhase = 0;
  int shakeAxis = 0;  // 1 vertical, 2 horizontal
  int snowOn = 0;
  int snowImage = 0;
  Snowflake flakes[20];
};
extern Effects effects;

// The E command: layer position, kind, then SetEffect.
void EffectCommand(int kind, int position, const char* name, int noWait);
void SetEffect(const char* name, int kind, int noWait);
// The file the full-screen picture of a flash or a hold of that name is read from.
void ScreenPicturePath(const char* name, char* path, size_t size);
void UpdateEffects();
// The stage's shake offset as drawn: none while the player asked for reduced
// motion (the shake still takes its frames, so the story keeps its timing).
int ShakeDrawX();
int ShakeDrawY();
void DrawEffects();
void StopSnow();
// Ends every effect and gives back its pictures (leaving the story).
void ClearEffects();
