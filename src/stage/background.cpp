#include "stage/background.h"

Backgrounds backgrounds;

void SetBackground(const char*, const char*, int) {}
void ShowBackgroundPath(const char*) {}
void UpdateBackgrounds() {}
void DrawBackgrounds() {}
void ClearBackgrounds() {}
