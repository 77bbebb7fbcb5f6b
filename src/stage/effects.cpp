#include "stage/effects.h"

Effects effects;

void EffectCommand(int, int, const char*, int) {}
void SetEffect(const char*, int, int) {}
void UpdateEffects() {}
void DrawEffects() {}
void StopSnow() {}
