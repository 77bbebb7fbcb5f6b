// Deck and hand rules, with the dealer's stacking and the player's trick.
#pragma once

enum HandResult { HandOpen = 0, HandTwentyOne = 10, HandBust = 11 };

constexpr int kHandSlots = 9;

struct CardSlot {
  // -1 marks an empty slot; HandCardCount stops at the first one, so a hand's cards fill slots
  // from 0 without gaps.
  int card = -1;
  int image = 0;
  int x = 0, y = 0;
  double scale = 1.0;
  int visible = 0;
  int fallCounter = 0;
};

struct Hand {
  CardSlot slots[kHandSlots];
  int total = 0;
};

struct CardTable {
  int deck[52] = {};
  // Count of cards left. DrawTopCard takes deck[deckTop - 1], so after ShuffleDeck the first card
  // drawn is deck[51].
  int deckTop = 0;
  Hand dealerHand;
  Hand playerHand;
  // Set to 1 when StackForDealer or ForceDealerNatural has rearranged the top cards this round.
  int deckStacked = 0;
  int trickPending = 0;
};
extern CardTable cards;

void ShuffleDeck();
int DrawTopCard();
int CardRank(int card);
int EvaluateHand(Hand& hand);
bool IsNatural(const Hand& hand);
int HandCardCount(const Hand& hand);
void StackForDealer();
void ForceDealerNatural(int dealerChips, int bet);
void ApplyPlayerTrick();
