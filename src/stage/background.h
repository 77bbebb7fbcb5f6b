// The background picture with cross-fades.
#pragma once
#include <stddef.h>

struct BackgroundRecord {
  int x = 0, y = 0;
  int image = 0;
  int visible = 0;
  int alpha = 0;
};

struct Backgrounds {
  BackgroundRecord current;
  BackgroundRecord incoming;
  int fading = 0;
  float fadeLevel = 0.0f;
  int fadeFrames = 0;
};
extern Backgrounds backgrounds;

void SetBackground(const char* name, const char* modeText, int frames);
// The file a background of that name is read from.
void BackgroundPicturePath(const char* name, char* path, size_t size);
// The at-once branch with a full picture path (restoring a save).
void ShowBackgroundPath(const char* path);
void UpdateBackgrounds();
void DrawBackgrounds();
void ClearBackgrounds();
