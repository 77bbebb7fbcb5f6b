// Character portraits in three slots, with expression overlays.
#pragma once
#include <stddef.h>

enum CharacterState {
  CharIdle = 0,
  CharFadingIn = 1,
  CharFadingOut = 2,
  CharSlidingIn = 3,
  CharSlidingOut = 4,
  CharMoving = 5
};
enum CharacterMode {
  ModeShow = 0,
  ModeFadeIn = 1,
  ModeSlideIn = 2,
  ModeMoveRight = 3,
  ModeMoveLeft = 4,
  ModeRemove = 5,
  ModeFadeOut = 6,
  ModeSlideOut = 7
};

struct CharacterRecord {
  int x = 0, y = 0;
  int travel = 0;
  float hopVelocity = 0.0f;
  int image = 0;
  int visible = 0;
  int state = CharIdle;
  int noWait = 0;
  int fadeKind = 0;
  int alpha = 0;
  int fadeLength = 0;
  int hop = 0;
  int target = -1;
  float fadeLevel = 0.0f;
};

struct OverlayRecord {
  int image = 0;
  int nextImage = 0;
  int visible = 0;
  int crossFading = 0;
  int alpha = 0;
  float level = 0.0f;
};

struct Characters {
  CharacterRecord slots[3];
  OverlayRecord overlays[3];
};
extern Characters characters;

void SetCharacter(const char* name, int positionCode, int modeNumber, int noWait);
void SetOverlay(const char* name, int slot, int mode);
// The files a character body and an expression overlay of that name are read from.
void CharacterPicturePath(const char* name, char* path, size_t size);
void OverlayPicturePath(const char* name, char* path, size_t size);
// Restoring a save: Show with a full body path / a visible overlay path.
void ShowCharacterPath(int slot, const char* path);
void ShowOverlayPath(int slot, const char* path);
void UpdateCharacters();
void DrawCharacters();
void ClearCharacters();
void ResolveMoves();
