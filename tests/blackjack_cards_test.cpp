// Card rules: ranks, hand totals with the table's own ace rule, the shuffle,
// dealing from the top, and the three ways the top of the deck is reordered.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "blackjack/cards.h"
#include "platform/platform.h"
#include "platform/trace.h"

namespace {

// A card of the given rank (1 ace .. 13 king) in a sheet row (0..3).
constexpr int Card(int rank, int row = 0) {
  // A card is numbered row * 13 + rank, so cards run 1..52 and a king closes each row: Card(2, 3)
  // is 41 and Card(Q, 1) is 25.
  return row * 13 + rank;
}
// These are ranks for Card(), not card numbers; only in row 0 are the two the same.
constexpr int A = 1, J = 11, Q = 12, K = 13;

// Copies the values into the first slots in order and drops any beyond kHandSlots; the slots after
// the values keep what a default Hand holds.
Hand MakeHand(const std::vector<int>& values) {
  Hand hand;
  for (size_t i = 0; i < values.size() && i < kHandSlots; ++i) hand.slots[i].card = values[i];
  return hand;
}

// Puts t1, t2, ... on top of a deck of `size` cards (the rest are twos).
void SetTopCards(const std::vector<int>& tops, int size = 20) {
  // Resetting the whole table first means deckStacked, trickPending and the hands start from their
  // defaults in every case that calls this.
  cards = CardTable{};
  // Fills all 52 entries with card 41 (a two), so every entry below the given tops holds a known
  // card.
  for (int k = 0; k < 52; ++k) cards.deck[k] = Card(2, 3);
  // deckTop counts the cards left, and the next card dealt is deck[deckTop - 1].
  cards.deckTop = size;
  // tops[0] goes to the highest entry, so it is dealt first: with size 20 and tops {5, 9},
  // deck[19] is 5 and deck[18] is 9.
  for (size_t k = 0; k < tops.size(); ++k) cards.deck[size - 1 - k] = tops[k];
}

std::vector<int> TopCards(int count) {
  std::vector<int> tops;
  // Reads downward from the top without dealing, so the result lists cards in the order they would
  // be dealt.
  for (int k = 1; k <= count; ++k) tops.push_back(cards.deck[cards.deckTop - k]);
  return tops;
}

// A seed whose first RandomInt(4) is (or is not) the dealer's stacking draw.
unsigned long long SeedWhereStackingDraw(bool stacks) {
  // Tries seeds 1 to 999 in turn and returns the first whose opening draw matches the wish.
  for (unsigned long long seed = 1; seed < 1000; ++seed) {
    SeedRandom(seed);
    // Only the value 3 counts as the stacking draw, so a seed fits when "drew 3" equals `stacks`.
    if ((RandomInt(4) == 3) == stacks) return seed;
  }
  // Fails the test, but still returns a seed so the caller can go on.
  ADD_FAILURE() << "no seed found";
  return 1;
}

TEST(BlackjackCards, RankOfEveryRowAndTheKingAtTheRowEnd) {
  const struct {
    int card, rank;
  } cases[] = {{1, 1},   {10, 10}, {11, 11}, {13, 13}, {14, 1},
               {25, 12}, {26, 13}, {49, 10}, {52, 13}};
  // The cases fix the row edges: 13 and 26 give 13 rather than 0, and 14 starts the next row at 1.
  for (const auto& c : cases) EXPECT_EQ(CardRank(c.card), c.rank) << "card " << c.card;
}

// Ranks are turned into cards when the case runs; `result` is the value EvaluateHand returns and
// `total` is what it writes into the hand.
struct HandCase {
  const char* name;
  std::vector<int> ranks;
  int total;
  int result;
  bool natural;
};

TEST(BlackjackCards, HandTotalsAcesCountTenOrOneNeverEleven) {
  const HandCase cases[] = {
      {"ace jack", {A, J}, 21, HandTwentyOne, true},
      {"jack ace", {J, A}, 21, HandTwentyOne, true},
      {"king ace", {K, A}, 21, HandTwentyOne, true},
      {"ace ten is not a natural", {A, 10}, 20, HandOpen, false},
      {"ten ace", {10, A}, 20, HandOpen, false},
      {"ace ace", {A, A}, 11, HandOpen, false},
      {"king queen", {K, Q}, 20, HandOpen, false},
      {"ace five", {A, 5}, 15, HandOpen, false},
      {"nine seven", {9, 7}, 16, HandOpen, false},
      {"ten six ace", {10, 6, A}, 17, HandOpen, false},
      {"two three ace", {2, 3, A}, 15, HandOpen, false},
      {"three aces", {A, A, A}, 21, HandTwentyOne, false},
      {"three aces and a two", {A, A, A, 2}, 14, HandOpen, false},
      {"two aces and nine", {A, A, 9}, 20, HandOpen, false},
      {"two aces and king", {A, A, K}, 21, HandTwentyOne, false},
      {"four aces and four twos", {A, A, A, A, 2, 2, 2, 2}, 21, HandTwentyOne, false},
      {"four aces and a king", {A, A, A, A, K}, 14, HandOpen, false},
      {"seven seven seven", {7, 7, 7}, 21, HandTwentyOne, false},
      {"king queen two busts", {K, Q, 2}, 22, HandBust, false},
      {"nine cards below 21", {A, A, 2, A, A, 2, 3, 3, 2}, 16, HandOpen, false},
  };
  for (const HandCase& c : cases) {
    std::vector<int> values;
    // Row i % 4 spreads the cards over rows, so equal ranks become different card numbers and the
    // totals depend on rank alone; rows stay within 0..3.
    for (size_t i = 0; i < c.ranks.size(); ++i) values.push_back(Card(c.ranks[i], int(i % 4)));
    Hand hand = MakeHand(values);
    // A total that no hand can reach proves that EvaluateHand writes the total, not that a stale
    // value survived.
    hand.total = -5;
    EXPECT_EQ(EvaluateHand(hand), c.result) << c.name;
    EXPECT_EQ(hand.total, c.total) << c.name;
    EXPECT_EQ(IsNatural(hand), c.natural) << c.name;
    EXPECT_EQ(HandCardCount(hand), int(c.ranks.size())) << c.name;
  }
}

TEST(BlackjackCards, ShuffleIsAPermutationDrawnTwicePerSwap) {
  SeedRandom(42);
  // Records the draw that follows 104 draws from seed 42, for the check after the shuffle.
  for (int k = 0; k < 104; ++k) RandomInt(51);
  const int nextAfterSwaps = RandomInt(51);

  SeedRandom(42);
  cards = CardTable{};
  ShuffleDeck();
  EXPECT_EQ(cards.deckTop, 52);
  std::vector<int> deck(cards.deck, cards.deck + 52);
  std::sort(deck.begin(), deck.end());
  // After sorting, the deck must be exactly 1..52, so each card appears once and none is lost or
  // doubled.
  for (int k = 0; k < 52; ++k) ASSERT_EQ(deck[k], k + 1);
  // The next draw matches the one recorded earlier only when the shuffle made exactly 104 draws.
  EXPECT_EQ(RandomInt(51), nextAfterSwaps) << "the shuffle takes exactly 104 draws";
}

TEST(BlackjackCards, DrawTopCardDealsFromTheEndAndStopsAtAnEmptyDeck) {
  // With a deck of two, Card(5) sits at deck[1] and is dealt first.
  SetTopCards({Card(5), Card(9)}, 2);
  EXPECT_EQ(DrawTopCard(), Card(5));
  EXPECT_EQ(DrawTopCard(), Card(9));
  EXPECT_EQ(cards.deckTop, 0);
  // Once the deck is empty, a draw returns -1 and deckTop stays at 0 instead of going negative.
  EXPECT_EQ(DrawTopCard(), -1);
  EXPECT_EQ(cards.deckTop, 0);
}

struct OrderCase {
  const char* name;
  // Both lists run from the top card down.
  std::vector<int> before;
  std::vector<int> after;
};

TEST(BlackjackCards, DealerStackingOrdersTheTopFiveByRank) {
  const OrderCase cases[] = {
      {"no ace",
       {Card(3), Card(7), Card(Q), Card(5), Card(10)},
       {Card(Q), Card(10), Card(7), Card(5), Card(3)}},
      {"an ace becomes the up card",
       {Card(2), Card(K), Card(5), Card(A), Card(9)},
       {Card(K), Card(A), Card(5), Card(2), Card(9)}},
      {"equal ranks untouched",
       {Card(7, 0), Card(7, 1), Card(7, 2), Card(7, 3), Card(7, 0)},
       {Card(7, 0), Card(7, 1), Card(7, 2), Card(7, 3), Card(7, 0)}},
      // The exchange sort is not stable: the king jumps over the first five,
      // which lands behind the second.
      {"exchange order of equal ranks",
       {Card(5, 0), Card(5, 1), Card(K), Card(5, 2), Card(2)},
       {Card(K), Card(5, 1), Card(5, 0), Card(5, 2), Card(2)}},
  };
  // One seed serves every case because each case reseeds before stacking.
  const unsigned long long stackingSeed = SeedWhereStackingDraw(true);
  for (const OrderCase& c : cases) {
    SetTopCards(c.before);
    // Reseeding after SetTopCards makes the first draw inside StackForDealer the stacking draw.
    SeedRandom(stackingSeed);
    StackForDealer();
    EXPECT_EQ(TopCards(5), c.after) << c.name;
    EXPECT_EQ(cards.deckStacked, 1) << c.name;
    // Stacking only reorders cards, so the count of 20 is unchanged.
    EXPECT_EQ(cards.deckTop, 20) << c.name;
  }

  const OrderCase& untouched = cases[0];
  SetTopCards(untouched.before);
  // A seed whose first draw is not 3 must leave both the order and the flag untouched.
  SeedRandom(SeedWhereStackingDraw(false));
  StackForDealer();
  EXPECT_EQ(TopCards(5), untouched.before) << "four draws in five leave the deck alone";
  EXPECT_EQ(cards.deckStacked, 0);
}

TEST(BlackjackCards, PlayerTrickOrdersTheNextFiveAndKeepsTheDealersCards) {
  // The first two cards stay in place, and only the next five are reordered. In the first case, 3,
  // J, 7, Q, 2 become Q, J, 7, 3, 2.
  const OrderCase cases[] = {
      {"no ace: highest then second highest",
       {Card(4), Card(6), Card(3), Card(J), Card(7), Card(Q), Card(2)},
       {Card(4), Card(6), Card(Q), Card(J), Card(7), Card(3), Card(2)}},
      {"a face and an ace make a natural",
       {Card(Q, 1), Card(A, 0), Card(4), Card(K), Card(A, 2), Card(9), Card(6)},
       {Card(Q, 1), Card(A, 0), Card(K), Card(A, 2), Card(6), Card(4), Card(9)}},
  };
  for (const OrderCase& c : cases) {
    SetTopCards(c.before);
    // Sets the flag that ApplyPlayerTrick consumes and is expected to clear.
    cards.trickPending = 1;
    ApplyPlayerTrick();
    EXPECT_EQ(TopCards(7), c.after) << c.name;
    EXPECT_EQ(cards.trickPending, 0) << c.name;
    EXPECT_EQ(cards.deckStacked, 0) << c.name;
  }
}

TEST(BlackjackCards, DealerForcesANaturalOnlyWhenTheStakeCoversHisPurse) {
  // In these cases the natural is forced only when the stake is at least the dealer's chips and
  // the dealer holds two or more: {4, 3} and {1, 1} are not forced.
  const struct {
    int dealerChips, bet;
    bool forced;
  } cases[] = {{4, 4, true}, {4, 3, false}, {4, 9, true},  {10, 10, true},
               {2, 2, true}, {1, 1, false}, {1, 5, false}, {0, 5, false}};
  const std::vector<int> before = {Card(3), Card(4), Card(5), Card(6), Card(7)};
  // Dealt in order: 25 (a queen) and 1 (an ace) go to the dealer, 9 and 49 (a ten) to the player,
  // and 4 is left as the player's next hit.
  const std::vector<int> forced = {25, 1, 9, 49, 4};
  for (const auto& c : cases) {
    SetTopCards(before);
    ForceDealerNatural(c.dealerChips, c.bet);
    EXPECT_EQ(TopCards(5), c.forced ? forced : before)
        << "dealer " << c.dealerChips << " stake " << c.bet;
    EXPECT_EQ(cards.deckStacked, c.forced ? 1 : 0);
  }
  // What the forced cards make of the two hands.
  Hand dealer = MakeHand({25, 1});
  Hand player = MakeHand({9, 49});
  EXPECT_EQ(EvaluateHand(dealer), HandTwentyOne);
  EXPECT_TRUE(IsNatural(dealer));
  EXPECT_EQ(EvaluateHand(player), HandOpen);
  // The player's hand is 9 + 10 = 19, so a hit with the stacked four gives 23.
  EXPECT_EQ(player.total, 19);
}

}  // namespace
