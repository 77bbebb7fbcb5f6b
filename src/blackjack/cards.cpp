// Deck and hand rules: card encoding, the shuffle, dealing from the top,
// hand totals (an ace counts 10 or 1, never 11), and the three ways the top
// of the deck gets rearranged before a round is dealt.
#include "blackjack/cards.h"

#include "platform/platform.h"

CardTable cards;

namespace {

constexpr int kDeckSize = 52;

// Points of a non-ace card: pips count their rank, faces count 10.
int CardPoints(int rank) {
  return rank > 10 ? 10 : rank;
}

bool IsFace(int rank) {
  return rank >= 11 && rank <= 13;
}

// The deck index of the n-th top card (t1 is n = 1), or -1 when the deck
// holds fewer than n cards.
int TopIndex(int n) {
  int index = cards.deckTop - n;
  return (index >= 0 && index < kDeckSize) ? index : -1;
}

// Orders five cards from the highest rank down with a fixed exchange sort
// (equal ranks never swap), then moves an ace found last into second place,
// sending the card that was second to the end.
void OrderFive(int a[5]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 5; ++j) {
      if (CardRank(a[i]) < CardRank(a[j])) {
        int swap = a[i];
        a[i] = a[j];
        a[j] = swap;
      }
    }
  }
  if (CardRank(a[4]) == 1) {
    int second = a[1];
    a[1] = a[4];
    a[4] = second;
  }
}

// Reorders the five top cards t(first)..t(first + 4) by OrderFive.
void OrderTopCards(int first) {
  if (TopIndex(first + 4) < 0) return;
  int a[5];
  for (int k = 0; k < 5; ++k) a[k] = cards.deck[TopIndex(first + k)];
  OrderFive(a);
  for (int k = 0; k < 5; ++k) cards.deck[TopIndex(first + k)] = a[k];
}

int EvaluateTwoCards(int r0, int r1) {
  if (r0 == 1) {
    if (r1 == 1) return 11;
    return IsFace(r1) ? 21 : 10 + r1;
  }
  if (IsFace(r0)) {
    if (r1 == 1) return 21;
    return IsFace(r1) ? 20 : 10 + r1;
  }
  if (r1 == 1 || IsFace(r1)) return r0 + 10;
  return r0 + r1;
}

// Every ace counts 1; one ace may count 10 when that does not bust, and three
// aces alone make 21.
int EvaluateManyCards(const Hand& hand) {
  int sum = 0;
  int aces = 0;
  for (int i = 0; i < kHandSlots && hand.slots[i].card != -1; ++i) {
    int rank = CardRank(hand.slots[i].card);
    if (rank == 1) {
      ++aces;
    } else {
      sum += CardPoints(rank);
    }
  }
  switch (aces) {
    case 0:
      return sum;
    case 1:
      return sum + 10 <= 21 ? sum + 10 : sum + 1;
    case 2:
      return sum + 11 <= 21 ? sum + 11 : sum + 2;
    case 3:
      if (sum + 21 <= 21) return sum + 21;
      return sum + 12 <= 21 ? sum + 12 : sum + 3;
    default:
      return sum + aces + 9 <= 21 ? sum + aces + 9 : sum + aces;
  }
}

}  // namespace

void ShuffleDeck() {
  for (int k = 0; k < kDeckSize; ++k) cards.deck[k] = k + 1;
  for (int n = 0; n < kDeckSize; ++n) {
    int a = RandomInt(51);
    int b = RandomInt(51);
    if (a < 0 || a > 51 || b < 0 || b > 51) continue;
    int swap = cards.deck[a];
    cards.deck[a] = cards.deck[b];
    cards.deck[b] = swap;
  }
  cards.deckTop = kDeckSize;
}

int DrawTopCard() {
  if (cards.deckTop <= 0 || cards.deckTop > kDeckSize) return -1;
  --cards.deckTop;
  return cards.deck[cards.deckTop];
}

int CardRank(int card) {
  if (card < 1 || card > kDeckSize) return 0;
  int rank = card % 13;
  return rank == 0 ? 13 : rank;
}

int HandCardCount(const Hand& hand) {
  int count = 0;
  while (count < kHandSlots && hand.slots[count].card != -1) ++count;
  return count;
}

int EvaluateHand(Hand& hand) {
  if (HandCardCount(hand) == 2) {
    hand.total = EvaluateTwoCards(CardRank(hand.slots[0].card), CardRank(hand.slots[1].card));
    return hand.total == 21 ? HandTwentyOne : HandOpen;
  }
  hand.total = EvaluateManyCards(hand);
  if (hand.total == 21) return HandTwentyOne;
  return hand.total > 21 ? HandBust : HandOpen;
}

bool IsNatural(const Hand& hand) {
  return hand.total == 21 && hand.slots[2].card == -1;
}

void StackForDealer() {
  if (RandomInt(4) != 3) return;
  if (TopIndex(5) < 0) return;
  OrderTopCards(1);
  cards.deckStacked = 1;
}

void ForceDealerNatural(int dealerChips, int bet) {
  if (dealerChips <= 1 || bet < dealerChips) return;
  if (TopIndex(5) < 0) return;
  // Dealer: queen (hole) and ace; player: nine and ten; next hit: four.
  static const int kForced[5] = {25, 1, 9, 49, 4};
  for (int k = 0; k < 5; ++k) cards.deck[TopIndex(k + 1)] = kForced[k];
  cards.deckStacked = 1;
}

void ApplyPlayerTrick() {
  OrderTopCards(3);
  cards.trickPending = 0;
}
