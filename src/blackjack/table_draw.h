// Table pictures, drawing and the card-motion machines.
#pragma once

struct ShoeCard {
  int state = 0;
  float x = 800.0f, y = 200.0f;
  int active = 0;
  float t = 0.0f;
};

struct LetterSprite {
  int x = 0, y = 0;
  int state = 0;
  int t = 0;
};

struct TableDrawState {
  int background = 0;
  int cardBack = 0;
  int cardFaces[52] = {};
  int letters[11] = {};
  ShoeCard shoeCards[10];  // shoe card 0's state is cardStep
  int resultWord = -1;
  LetterSprite letterSprites[4];
  int fillSlot = 0;
  int flightCounter = 0;
  int resultTimer = 0;
  int letterTimer = 0;
  int lettersLaunched = 0;
  int fallingColumns = 0;
  int dealerCount = 0, playerCount = 0;
};
extern TableDrawState tableDraw;

inline int& CardStep() { return tableDraw.shoeCards[0].state; }

void LoadTableImages();
void ResetShoeAndHands();
void DrawTable();
void UpdateShoeCard(int k);
void RunHitMachine();
void RunDealerMachine();
void RunPlayerWinsDisplay();
void RunDealerWinsDisplay();
void RunPushDisplay();
void RunResultWord();
