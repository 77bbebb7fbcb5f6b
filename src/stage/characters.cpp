#include "stage/characters.h"

Characters characters;

void SetCharacter(const char*, int, int, int) {}
void SetOverlay(const char*, int, int) {}
void ShowCharacterPath(int, const char*) {}
void ShowOverlayPath(int, const char*) {}
void UpdateCharacters() {}
void DrawCharacters() {}
void ClearCharacters() {}
void ResolveMoves() {}
