#include "blackjack/cards.h"

CardTable cards;

void ShuffleDeck() {}
int DrawTopCard() {
  return -1;
}
int CardRank(int card) {
  return card % 13 == 0 ? 13 : card % 13;
}
int EvaluateHand(Hand& hand) {
  return hand.total = 0;
}
bool IsNatural(const Hand&) {
  return false;
}
int HandCardCount(const Hand&) {
  return 0;
}
void StackForDealer() {}
void ForceDealerNatural(int, int) {}
void ApplyPlayerTrick() {}
