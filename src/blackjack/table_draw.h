// The table's pictures and its drawing, and the record the table's drawing,
// card motion (card_motion.h) and result displays (table_displays.h) share.
#pragma once

#include "blackjack/cards.h"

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

// The step of the card motion or result display now running: shoe card 0's
// state, which the shoe no longer needs once the round has opened.
inline int& CardStep() {
  return tableDraw.shoeCards[0].state;
}

void LoadTableImages();
void DrawTable();
// The face picture of a card value, -1 for no card.
int FaceImage(int card);
