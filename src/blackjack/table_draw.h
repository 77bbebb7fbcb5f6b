// Table pictures, drawing and the card-motion machines.
#pragma once

#include "blackjack/cards.h"

// Eased motions: t counts up to kEaseEnd, where the sine is exactly 1.
constexpr float kEaseK = 0.013089969f;  // pi / 240 in single precision
constexpr float kEaseEnd = 120.0f;
// sin(t * K) in single precision, exactly 1 at t = 120 so motions land on
// their targets.
float EaseSine(float t);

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

// Pictures, shoe, result word and the machines' counters. Process-wide; the
// pictures are loaded when a table opens and released when it closes.
struct TableDrawState {
  int background = 0;
  int cardBack = 0;
  int cardFaces[52] = {};
  int letters[11] = {};
  ShoeCard shoeCards[10];  // shoe card 0's state is cardStep
  int resultWord = -1;     // -1 before the first result; 0 win, 1 lose, 2 push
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

inline int& CardStep() {
  return tableDraw.shoeCards[0].state;
}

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
void DrawResultWord();

// The face picture of a card value, -1 for no card.
int FaceImage(int card);
// One frame of turning a card over. NarrowCard returns true on the frame the
// face is put on (scale 0); WidenCard returns true on the frame the card is
// back to full width and the turn is over.
bool NarrowCard(CardSlot& slot);
bool WidenCard(CardSlot& slot);
// Ends any result display: empty hands, counters reset, substate 20.
void EndResultDisplay();
