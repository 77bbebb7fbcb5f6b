// The course of a table frame by frame: opening, shoe fill, betting, the
// deal, the player's and the dealer's turns, verdicts, settlement, the next
// round and the hand-back to the story.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "blackjack_table_fixture.h"
#include "core/story_state.h"
#include "support/game_folder.h"

namespace bjtest {
namespace {

using BlackjackRound = TableTest;

TEST_F(BlackjackRound, OpeningLoadsTheTableSetsThePursesAndFadesInSafely) {
  const struct {
    int rounds, player, dealer, fadeFrames;
    int expectPlayer, expectDealer, expectFadeFrames;
    const char* sound;
  } cases[] = {
      {0, 3, 17, 0, 10, 10, 1, "SE_start"},  // tutorial: purses reset
      {1, 0, 20, 45, 10, 10, 45, "SE_0"},    // second table: reset
      {8, 14, 6, 20, 14, 6, 20, nullptr},    // last table keeps the money
      {9, 4, 16, 20, 4, 16, 20, "SE_0"},     // player behind: SE_02/SE_03
  };
  for (const auto& c : cases) {
    // Each case calls SetUp again so that purses, trace and table state from the previous case are
    // cleared.
    SetUp();
    shell.fadeFrames = c.fadeFrames;
    Open(c.rounds, c.player, c.dealer);
    EXPECT_EQ(purses.playerChips, c.expectPlayer) << c.rounds;
    EXPECT_EQ(purses.dealerChips, c.expectDealer) << c.rounds;
    EXPECT_EQ(shell.fadeState, FadeFromBlack);
    // A fade of 0 frames is raised to 1, as the tutorial case shows.
    EXPECT_EQ(shell.fadeFrames, c.expectFadeFrames) << "never a fade of 0 frames";
    // This 30-frame wait is the still period before the first shoe card moves.
    EXPECT_EQ(interp.timedWait, 30);
    EXPECT_TRUE(At(1, 0));
    EXPECT_EQ(cards.deckTop, 52);
    for (const char* loaded :
         {"LoadImage resource/img/bg/GameBG.png", "LoadImage resource/img/system/card2.png",
          "LoadImageDivided resource/img/system/card.png 52",
          "LoadImageDivided resource/img/system/moji.png 11", "LoadSound resource/bgm/BGM03.mp3"}) {
      EXPECT_EQ(GrepAll(loaded).size(), 1u) << loaded;
    }
    // The last table, where the purses are kept, loads no opening sound.
    EXPECT_EQ(GrepAll("LoadSound resource/se/").size(), c.sound ? 1u : 0u) << c.rounds;
    if (c.sound) {
      EXPECT_EQ(GrepAll(std::string("resource/se/") + c.sound).size(), 1u);
    }
  }
}

TEST_F(BlackjackRound, ShoeFillsWithTenSlidesFifteenFramesApart) {
  Open(0);
  // The opening wait: 30 frames with nothing moving.
  for (int f = 1; f <= 30; ++f) {
    Frame();
    // The 30-frame opening wait: no shoe card is active yet.
    ASSERT_EQ(tableDraw.shoeCards[0].active, 0) << "frame " << f;
  }
  int launched[10], arrived[10];
  for (int k = 0; k < 10; ++k) launched[k] = arrived[k] = 0;
  // The frame limit stops the loop if the table never leaves phase 1.
  while (table.tablePhase == 1 && frame < 400) {
    Frame();
    for (int k = 0; k < 10; ++k) {
      const ShoeCard& card = tableDraw.shoeCards[k];
      if (card.active && launched[k] == 0) {
        launched[k] = frame;
        EXPECT_GT(card.x, 770.0f) << "a card starts at the right edge";
      }
      // Arrival is the first frame a card sits exactly at x = 40; before that every active card
      // must still be to its right.
      if (card.active && card.x == 40.0f && arrived[k] == 0) arrived[k] = frame;
      if (card.active && arrived[k] == 0) {
        EXPECT_GT(card.x, 40.0f);
      }
    }
    // Every launched card is drawn, above the hands.
    int active = 0;
    for (const ShoeCard& card : tableDraw.shoeCards) active += card.active;
    // Every active shoe card is drawn with one rotated call per frame, so the count of calls
    // equals the count of active cards.
    EXPECT_EQ(Grep("DrawImageRotated").size(), size_t(active)) << "frame " << frame;
  }
  for (int k = 0; k < 10; ++k) {
    // Launches come 15 frames apart from frame 31, so card 9 leaves at 166, arrives at 225, and
    // the round opens at 226.
    EXPECT_EQ(launched[k], 31 + 15 * k) << "shoe card " << k;
    EXPECT_EQ(arrived[k], launched[k] + 59) << "a slide takes 60 frames";
    EXPECT_EQ(tableDraw.shoeCards[k].y, 200.0f);
  }
  // The round opens on the frame after the last arrival.
  EXPECT_EQ(frame, arrived[9] + 1);
  EXPECT_TRUE(At(2, 0));
  EXPECT_EQ(Grep("LoadSound resource/se/SE_07.mp3").size(), 1u);
  // Ten rotated draws at one point show that all ten cards rest at the same place.
  EXPECT_EQ(Grep("DrawImageRotated unknown:8001 105 287").size(), 10u)
      << "the shoe rests at (40, 200)";
}

TEST_F(BlackjackRound, BettingKeysAndTheirLimits) {
  Open(1);
  RunToBetting();
  // Two tokens let the steps show Q spending one token and then refusing a second while a trick is
  // pending.
  gauges.gauge2 = 2;
  const struct {
    const char* name;
    std::initializer_list<int> keys;
    int playerChips, bet, gauge2, trickPending, substate;
  } steps[] = {
      {"S at stake 0", {KeyS}, 10, 0, 2, 0, 0},
      {"Space at stake 0", {KeySpace}, 10, 0, 2, 0, 0},
      {"Enter at stake 0", {KeyEnter}, 10, 0, 2, 0, 0},
      {"W", {KeyW}, 9, 1, 2, 0, 0},
      {"W decides over S", {KeyW, KeyS}, 8, 2, 2, 0, 0},
      {"S", {KeyS}, 9, 1, 2, 0, 0},
      {"nothing", {}, 9, 1, 2, 0, 0},
      {"Q spends a trick", {KeyQ}, 9, 1, 1, 1, 0},
      {"Q again spends nothing", {KeyQ}, 9, 1, 1, 1, 0},
      {"S decides over Enter", {KeyS, KeyEnter}, 10, 0, 1, 1, 0},
  };
  // The steps build on each other: each one starts from the chips, stake and tokens the previous
  // step left.
  for (const auto& s : steps) {
    Frame(s.keys);
    EXPECT_EQ(purses.playerChips, s.playerChips) << s.name;
    EXPECT_EQ(table.bet, s.bet) << s.name;
    EXPECT_EQ(gauges.gauge2, s.gauge2) << s.name;
    EXPECT_EQ(cards.trickPending, s.trickPending) << s.name;
    EXPECT_EQ(table.tableSubstate, s.substate) << s.name;
  }
  // Ten more W presses move every chip to the stake, one per frame.
  for (int n = 0; n < 10; ++n) Frame({KeyW});
  EXPECT_EQ(purses.playerChips, 0);
  EXPECT_EQ(table.bet, 10);
  Frame({KeyW});
  EXPECT_EQ(table.bet, 10) << "W with no chips left";
  // Chips only move between the purses and the stake, so their sum stays 20.
  EXPECT_EQ(purses.playerChips + purses.dealerChips + table.bet, 20);
  // Space with a stake confirms it (substate 1), after which S no longer takes chips back.
  Frame({KeySpace});
  EXPECT_EQ(table.tableSubstate, 1);
  Frame({KeyS});
  EXPECT_EQ(table.bet, 10) << "the stake is fixed once confirmed";
}

TEST_F(BlackjackRound, QWithoutTokensDoesNothing) {
  Open(1);
  RunToBetting();
  gauges.gauge2 = 0;
  Frame({KeyQ});
  EXPECT_EQ(gauges.gauge2, 0);
  // With no tokens, Q neither spends a token nor sets a pending trick.
  EXPECT_EQ(cards.trickPending, 0);
}

TEST_F(BlackjackRound, DealTimingAndTurnUp) {
  Open(8);
  RunToBetting();
  SetTopCards({Card(2), Card(3), Card(4), Card(5)});
  Frame({KeyW});
  Frame({KeyEnter});
  const int confirmed = frame;
  RunUntil([] { return table.tablePhase == 3; });
  // The deal phase starts 31 frames after the confirm.
  EXPECT_EQ(frame, confirmed + 31);
  const struct {
    const Hand* hand;
    int slot, x, y, card;
  } deals[] = {{&cards.dealerHand, 0, 260, 60, Card(2)},
               {&cards.dealerHand, 1, 460, 60, Card(3)},
               {&cards.playerHand, 0, 260, 340, Card(4)},
               {&cards.playerHand, 1, 460, 340, Card(5)}};
  for (int n = 0; n < 4; ++n) {
    const CardSlot& slot = deals[n].hand->slots[deals[n].slot];
    RunUntil([&slot] { return slot.visible != 0; });
    // Each card lands 31 frames after the one before: dealer slots 0 and 1, then player slots 0
    // and 1. The first card on top goes to the dealer's hole.
    EXPECT_EQ(frame, confirmed + 31 + 31 * (n + 1)) << "card " << n;
    EXPECT_EQ(slot.x, deals[n].x);
    EXPECT_EQ(slot.y, deals[n].y);
    EXPECT_EQ(slot.card, deals[n].card);
    EXPECT_EQ(slot.image, tableDraw.cardBack);
    // deck[deckTop] is the entry just dealt, and it is set to -1 when dealt.
    EXPECT_EQ(cards.deck[cards.deckTop], -1) << "the dealt entry is cleared";
  }
  EXPECT_EQ(cards.deckTop, 48);
  RunUntil([] { return table.tablePhase == 4; });
  const int turnUp = frame;
  // The turn-up starts right after the fourth card lands, 155 frames into the deal.
  EXPECT_EQ(turnUp, confirmed + 31 + 155);
  // The two flips: 20 frames narrowing, the face on the 21st, 20 widening and
  // the end on the 42nd; the dealer's up card turns with the player's second.
  std::vector<double> scales;
  while (table.tablePhase == 4) {
    Frame();
    scales.push_back(cards.playerHand.slots[0].scale);
    // The dealer's up card and the player's second card turn together, so their scales match on
    // every frame.
    EXPECT_EQ(cards.playerHand.slots[1].scale, cards.dealerHand.slots[1].scale);
    if (frame - turnUp == 20) {
      EXPECT_EQ(cards.playerHand.slots[1].image, tableDraw.cardBack);
    }
    if (frame - turnUp == 21) {
      EXPECT_EQ(cards.playerHand.slots[0].image, tableDraw.cardFaces[Card(4) - 1]);
      EXPECT_EQ(cards.playerHand.slots[0].scale, 0.0);
    }
  }
  EXPECT_EQ(frame - turnUp, 42);
  ASSERT_EQ(scales.size(), 42u);
  // The scale falls by 0.05 a frame from 1, so it is 0.95 on the first frame and 0 on the 20th.
  EXPECT_NEAR(scales[0], 0.95, 1e-9);
  EXPECT_NEAR(scales[19], 0.0, 1e-9);
  EXPECT_EQ(scales[41], 1.0);
  EXPECT_EQ(cards.dealerHand.slots[0].image, tableDraw.cardBack) << "the hole card stays down";
  EXPECT_TRUE(At(5, 0));
  EXPECT_EQ(cards.playerHand.total, 9);
  // Only the player is totalled here: 4 + 5 = 9.
  EXPECT_EQ(cards.dealerHand.total, 0) << "the dealer is not totalled before the stand";
}

TEST_F(BlackjackRound, ForcedDealerNaturalThenAHitBusts) {
  Open(8, 16, 4);
  RunToBetting();
  // Clearing the flag lets ForceDealerNatural stack the deck when the stake of 4 covers the
  // dealer's 4 chips.
  cards.deckStacked = 0;
  BetAndDeal(4);
  ASSERT_TRUE(At(5, 0));
  EXPECT_EQ(cards.dealerHand.slots[0].card, 25);
  EXPECT_EQ(cards.dealerHand.slots[1].card, 1);
  EXPECT_EQ(cards.playerHand.slots[0].card, 9);
  EXPECT_EQ(cards.playerHand.slots[1].card, 49);
  EXPECT_EQ(cards.playerHand.total, 19);
  EXPECT_EQ(cards.deckStacked, 1);

  Frame({KeyA});
  RunUntil([] { return table.tableSubstate != 1; });
  EXPECT_EQ(cards.playerHand.slots[2].card, 4);
  // The stacked four takes the player's 19 to 23, which is a bust.
  EXPECT_EQ(cards.playerHand.total, 23);
  EXPECT_TRUE(At(5, 11));
  EXPECT_EQ(CardStep(), 1);
  const size_t bustSounds = Grep("LoadSound resource/se/SE_18.mp3").size() +
                            Grep("LoadSound resource/se/SE_19.mp3").size();
  EXPECT_EQ(bustSounds, 1u);

  RunToRoundEnd();
  // The player loses the stake of 4 (16 - 4 = 12), and the dealer gains it (4 + 4 = 8).
  EXPECT_EQ(purses.playerChips, 12);
  EXPECT_EQ(purses.dealerChips, 8);
  EXPECT_EQ(table.bet, 0);
  EXPECT_TRUE(GrepAll("resource/se/SE_2").empty()) << "a bust never reaches the verdict";
}

struct VerdictCase {
  const char* name;
  std::vector<int> player, dealer;
  // Substates: 11 is a player win, 12 a dealer win, 13 a push. `stacked` picks which sound is
  // played for the same result.
  int stacked;
  int substate;
  std::vector<const char*> sounds;  // one of these is played
};

TEST_F(BlackjackRound, VerdictAndReactionSound) {
  const VerdictCase cases[] = {
      {"dealer busts", {10, 8}, {K, 6, 9}, 0, 11, {"SE_22", "SE_23"}},
      {"both natural, stacked", {A, K}, {Q, A}, 1, 13, {"SE_31"}},
      {"both natural", {A, K}, {Q, A}, 0, 13, {"SE_30"}},
      {"player natural", {J, A}, {10, Q}, 0, 11, {"SE_20", "SE_21"}},
      {"three-card 21 loses to a natural", {7, 7, 7}, {A, K}, 0, 12, {"SE_24"}},
      {"three-card 21 loses to a stacked natural", {7, 7, 7}, {A, K}, 1, 12, {"SE_25"}},
      {"dealer natural over 20", {K, Q}, {A, J}, 0, 12, {"SE_24"}},
      {"equal totals", {10, 9}, {K, 9}, 1, 13, {"SE_32", "SE_33", "SE_34"}},
      {"dealer higher, stacked", {10, 8}, {K, 10}, 1, 12, {"SE_29"}},
      {"dealer higher", {10, 8}, {K, 10}, 0, 12, {"SE_28"}},
      {"player higher, stacked", {10, 10}, {K, 8}, 1, 11, {"SE_27"}},
      {"player higher", {10, 10}, {K, 8}, 0, 11, {"SE_26"}},
      {"ace and ten is only 20", {A, 10}, {K, Q}, 0, 13, {"SE_32", "SE_33", "SE_34"}},
  };
  for (const VerdictCase& c : cases) {
    SetUp();
    // The ranks become row 0 cards in the first slots only; the other slots keep what SetUp left.
    for (size_t i = 0; i < c.player.size(); ++i) cards.playerHand.slots[i].card = Card(c.player[i]);
    for (size_t i = 0; i < c.dealer.size(); ++i) cards.dealerHand.slots[i].card = Card(c.dealer[i]);
    // Only the player is totalled before the call, as after the player's turn; the dealer's 25 in
    // the first case must be totalled by DecideVerdict itself.
    EvaluateHand(cards.playerHand);
    cards.deckStacked = c.stacked;
    table.reactionSound = 0;
    // Clearing the trace leaves only this verdict's sound load to count.
    trace.clear();
    DecideVerdict();
    EXPECT_EQ(table.tableSubstate, c.substate) << c.name;
    const auto loads = GrepAll("LoadSound resource/se/");
    ASSERT_EQ(loads.size(), 1u) << c.name;
    bool expected = false;
    for (const char* sound : c.sounds) {
      if (loads[0].find(std::string(sound) + ".mp3") != std::string::npos) expected = true;
    }
    EXPECT_TRUE(expected) << c.name << ": " << loads[0];
  }
}

// Before every case the purses and stake add up to 20, and a win is capped so the player's purse
// never goes past 20.
TEST_F(BlackjackRound, SettlementKeepsTwentyUnitsAndCapsTheWin) {
  const struct {
    const char* name;
    void (*settle)();
    int player, dealer, bet, expectPlayer, expectDealer;
  } cases[] = {
      {"win", SettlePlayerWin, 8, 7, 5, 18, 2},
      {"win capped at 20", SettlePlayerWin, 14, 1, 5, 20, 0},
      {"dealer win", SettleDealerWin, 8, 7, 5, 8, 12},
      {"push", SettlePush, 8, 7, 5, 13, 7},
  };
  for (const auto& c : cases) {
    purses.playerChips = c.player;
    purses.dealerChips = c.dealer;
    table.bet = c.bet;
    c.settle();
    EXPECT_EQ(purses.playerChips, c.expectPlayer) << c.name;
    EXPECT_EQ(purses.dealerChips, c.expectDealer) << c.name;
    EXPECT_EQ(table.bet, 0) << c.name;
  }
}

TEST_F(BlackjackRound, APushReturnsTheStake) {
  Open(8);
  RunToBetting();
  // Dealer K and Q, player Q and K: 20 each, so the stake of 3 comes back and both purses return
  // to 10.
  PlayStandingRound({Card(K), Card(Q), Card(Q, 1), Card(K, 2)}, 3);
  EXPECT_EQ(purses.playerChips, 10);
  EXPECT_EQ(purses.dealerChips, 10);
  EXPECT_EQ(table.bet, 0);
  EXPECT_EQ(GrepAll("resource/se/SE_3").size(), 1u);
}

// Plays one round that ends the table and returns the frames of the close.
struct CloseCase {
  const char* name;
  int rounds, player, dealer, stake;
  std::vector<int> tops;
  bool hit;
  int resultCode;
  const char* script;
  // The gauge values are what the close is expected to leave.
  int roundsAfter, gauge1, gauge2, gaugesVisible;
  int playerAfter, dealerAfter;
};

TEST_F(BlackjackRound, TablesCloseToTheScriptOfTheirOutcome) {
  // Cards are dealt dealer first: here the dealer holds 10 + 7 = 17 against the player's 19.
  // dealerWins swaps these, push gives 19 each, and in bust the player's 15 takes a king.
  const std::vector<int> playerWins = {Card(10), Card(7), Card(10, 1), Card(9)};
  const std::vector<int> dealerWins = {Card(10), Card(9), Card(10, 1), Card(7)};
  const std::vector<int> push = {Card(10), Card(9), Card(10, 1), Card(9, 1)};
  const std::vector<int> bust = {Card(10), Card(9), Card(10, 1), Card(5), Card(K)};
  const CloseCase cases[] = {
      {"tutorial won", 0, 0, 0, 1, playerWins, false, 0, "text1", 1, 4, 0, 1, 11, 9},
      {"tutorial lost", 0, 0, 0, 1, dealerWins, false, 0, "text1", 1, 4, 0, 1, 9, 11},
      {"tutorial pushed", 0, 0, 0, 1, push, false, 0, "text1", 1, 4, 0, 1, 10, 10},
      {"tutorial bust", 0, 0, 0, 1, bust, true, 0, "text1", 1, 4, 0, 1, 9, 11},
      {"dealer emptied on the second table", 3, 19, 1, 5, playerWins, false, 3, "end3", 3, 2, 2, 0,
       20, 0},
      {"dealer emptied on the last table", 8, 19, 1, 5, playerWins, false, 4, "end4", 8, 2, 2, 0,
       20, 0},
      {"player emptied", 9, 2, 18, 2, dealerWins, false, 2, "end2", 9, 2, 2, 0, 0, 20},
      {"seventh round over", 7, 10, 10, 2, push, false, 10, "text2", 8, 2, 2, 1, 10, 10},
  };
  for (const CloseCase& c : cases) {
    SetUp();
    gauges.gauge1 = 2;
    gauges.gauge2 = 2;
    // Starting gaugesVisible at the opposite of the expected value proves that the close writes
    // it.
    gauges.gaugesVisible = 1 - c.gaugesVisible;
    Open(c.rounds, c.player, c.dealer);
    RunToBetting();
    SetTopCards(c.tops);
    BetAndDeal(c.stake);
    if (c.hit) Frame({KeyA});
    // D is pressed only if the player's turn is still open, because a bust hit has already ended
    // it.
    if (table.tablePhase == 5 && table.tableSubstate == 0) Frame({KeyD});
    RunToRoundEnd();
    EXPECT_EQ(purses.playerChips, c.playerAfter) << c.name;
    EXPECT_EQ(purses.dealerChips, c.dealerAfter) << c.name;

    // One frame after the round ends, a 20-frame fade to black starts.
    Frame();
    EXPECT_EQ(table.tableSubstate, 21) << c.name;
    EXPECT_EQ(shell.fadeState, FadeToBlack) << c.name;
    EXPECT_EQ(shell.fadeFrames, 20) << c.name;
    const int closing = frame;
    RunUntil([] { return table.tablePhase == 0; });
    // The table hands back to the story 21 frames into the fade, and nothing is drawn on that
    // frame.
    EXPECT_EQ(frame, closing + 21) << c.name;
    EXPECT_TRUE(Grep("DrawImage").empty() && Grep("DrawText").empty())
        << c.name << ": nothing drawn on the closing frame";
    EXPECT_EQ(interp.resultCode, c.resultCode) << c.name;
    EXPECT_STREQ(script.currentScriptName, c.script) << c.name;
    EXPECT_EQ(interp.line, 0);
    EXPECT_EQ(shell.currentScene, SceneStory) << c.name;
    EXPECT_EQ(purses.blackjackRounds, c.roundsAfter) << c.name;
    EXPECT_EQ(gauges.gauge1, c.gauge1) << c.name;
    EXPECT_EQ(gauges.gauge2, c.gauge2) << c.name;
    EXPECT_EQ(gauges.gaugesVisible, c.gaugesVisible) << c.name;
    // Both hand totals are cleared by the close.
    EXPECT_EQ(cards.playerHand.total + cards.dealerHand.total, 0);
  }
}

TEST_F(BlackjackRound, SecondTableGoesOnUntilItsSeventhRound) {
  Open(6);
  RunToBetting();
  // From round 6 a won or pushed round makes 7, and the table stays open for the seventh round.
  PlayStandingRound({Card(10), Card(9), Card(10, 1), Card(9, 1)}, 1);
  Frame();
  EXPECT_EQ(purses.blackjackRounds, 7);
  EXPECT_EQ(table.tableSubstate, 0);
  EXPECT_NE(table.tablePhase, 0);
  EXPECT_EQ(shell.currentScene, SceneBlackjack);
}

TEST_F(BlackjackRound, ADeckBelowEighteenCardsIsReshuffledAndTheShoeRefilled) {
  const struct {
    int deckTop, phase, deckAfter;
    const char* sound;
  } cases[] = {{17, 1, 52, "SE_0"}, {18, 2, 18, nullptr}, {30, 2, 30, nullptr}};
  for (const auto& c : cases) {
    SetUp();
    Open(8);
    RunToBetting();
    PlayStandingRound({Card(10), Card(9), Card(10, 1), Card(9, 1)}, 1);
    // Lowering the deck here, after the round, decides whether the next round reshuffles; 17 does,
    // and 18 or more does not.
    cards.deckTop = c.deckTop;
    // Setting the stack flag shows that a reshuffle clears it and that keeping the deck leaves it
    // alone.
    cards.deckStacked = 1;
    Frame();
    EXPECT_EQ(table.tablePhase, c.phase) << c.deckTop;
    EXPECT_EQ(cards.deckTop, c.deckAfter) << c.deckTop;
    EXPECT_EQ(purses.blackjackRounds, 9);
    EXPECT_EQ(cards.dealerHand.total + cards.playerHand.total, 0);
    const bool refill = c.phase == 1;
    // On a refill the shoe cards are reset off screen at x = 800; otherwise they stay at rest at x
    // = 40.
    EXPECT_EQ(tableDraw.shoeCards[5].active, refill ? 0 : 1) << c.deckTop;
    EXPECT_EQ(tableDraw.shoeCards[5].x, refill ? 800.0f : 40.0f) << c.deckTop;
    if (refill) {
      // A fresh deck's sound (purses equal: SE_00 or SE_01), no stacking yet.
      EXPECT_EQ(Grep("LoadSound resource/se/SE_0").size(), 1u);
      EXPECT_EQ(cards.deckStacked, 0);
      Frame();
      // A refill launches its first card on the next frame, without the 30-frame wait of the
      // opening.
      EXPECT_EQ(tableDraw.shoeCards[0].active, 1) << "the first card goes at once";
      RunUntil([] { return table.tablePhase == 2; });
    } else {
      EXPECT_EQ(Grep("LoadSound resource/se/").size(), 1u) << "the round's opening sound";
    }
  }
}

TEST_F(BlackjackRound, NineCardHandsStandWithoutWritingPastTheLastSlot) {
  // The player reaches nine cards at 16: a further hit is refused and counts
  // as a stand, with no card taken from the deck.
  Open(8);
  RunToBetting();
  // Dealer 10 and 9; the player's nine cards total 16, with every ace counted as one.
  SetTopCards({Card(10), Card(9), Card(A), Card(A, 1), Card(2), Card(A, 2), Card(A, 3), Card(2, 1),
               Card(3), Card(3, 1), Card(2, 2)});
  BetAndDeal(1);
  for (int hit = 0; hit < 7; ++hit) {
    ASSERT_TRUE(At(5, 0)) << "hit " << hit;
    Frame({KeyA});
    RunUntil([] { return table.tableSubstate != 1; });
  }
  EXPECT_EQ(HandCardCount(cards.playerHand), 9);
  EXPECT_EQ(cards.playerHand.total, 16);
  const int deckTop = cards.deckTop;
  Frame({KeyA});
  // A tenth hit goes straight to the dealer's turn (phase 6) without drawing from the deck.
  EXPECT_EQ(table.tablePhase, 6);
  EXPECT_EQ(cards.deckTop, deckTop);
  EXPECT_EQ(cards.dealerHand.total, 19);
  RunToRoundEnd();
  // The dealer's 19 beats 16, so the dealer gains the stake of 1.
  EXPECT_EQ(purses.dealerChips, 11);

  // The dealer reaches nine cards at 16 and stands there.
  SetUp();
  Open(8);
  RunToBetting();
  // Dealer 2 and 2, player 10 and 9; the dealer then draws five twos and two aces to fill nine
  // slots at 16, and the king stays in the deck.
  SetTopCards({Card(2), Card(2, 1), Card(10), Card(9), Card(2, 2), Card(2, 3), Card(2), Card(2, 1),
               Card(2, 2), Card(A), Card(A, 1), Card(K)});
  const int before = cards.deckTop;
  BetAndDeal(1);
  Frame({KeyD});
  RunUntil([] { return table.tableSubstate == 11; });
  EXPECT_EQ(HandCardCount(cards.dealerHand), 9);
  EXPECT_EQ(cards.dealerHand.total, 16);
  // Eleven cards leave the deck: the four dealt plus seven dealer draws.
  EXPECT_EQ(cards.deckTop, before - 11) << "the king under the ninth card stays in the deck";
}

TEST_F(BlackjackRound, CloseReleasesEveryTablePictureAndSound) {
  Open(0);
  tableDraw.background = 9001;
  tableDraw.cardBack = 9002;
  // Distinct handle values let each deletion be traced to its picture or sound.
  for (int k = 0; k < 52; ++k) tableDraw.cardFaces[k] = 9100 + k;
  for (int k = 0; k < 11; ++k) tableDraw.letters[k] = 9200 + k;
  table.music = 9300;
  table.reactionSound = 9301;  // the dealer's last reaction
  interp.resultCode = 0;
  trace.clear();
  CloseTable();
  // 67 deletions: the two single pictures, the 52 faces, the 11 letters, and two more handles, the
  // reaction's among them.
  EXPECT_EQ(GrepAll("DeleteHandle").size(), 2u + 52u + 11u + 1u + 1u);
  EXPECT_EQ(GrepAll("StopSound unknown:9300").size(), 1u);
  EXPECT_EQ(GrepAll("DeleteHandle unknown:9301").size(), 1u);
  EXPECT_EQ(table.reactionSound, 0);
  EXPECT_EQ(tableDraw.background, 0);
  EXPECT_EQ(tableDraw.cardBack, 0);
  EXPECT_EQ(tableDraw.cardFaces[51], 0);
  EXPECT_EQ(tableDraw.letters[10], 0);
  EXPECT_EQ(table.music, 0);
  EXPECT_EQ(table.tablePhase, 0);
}

TEST_F(BlackjackRound, TheRoundCounterNamesTheTableAndItsRound) {
  const struct {
    int rounds;
    const char* text;
  } cases[] = {{0, "練習の一局"}, {1, "第1回戦／全7回"}, {7, "第7回戦／全7回"}, {8, "最後の勝負"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rounds);
    SetUp();
    Open(c.rounds);
    Frame();
    int found = 0;
    // The counter must be drawn once, at y = 394, in gold at size 16.
    for (const std::string& line : frameTrace)
      if (line.find(" 394 size=16 color=255,220,140 \"" + std::string(c.text) + "\"") !=
          std::string::npos)
        ++found;
    EXPECT_EQ(found, 1);
  }
}

// A spoken reaction shows the words of its text file beside the sound while
// it plays and at least kSubtitleFrames; one without a file shows none, and
// the next reaction or the end of the round takes it away.
TEST_F(BlackjackRound, TheDealersSpokenReactionsHaveSubtitles) {
  GameFolder folder;
  // The words are stored in Shift-JIS with a CRLF ending.
  folder.WriteFile("resource/se/SE_08.txt", ToSjis("カラス「さあ、賭けたまえ」") + "\r\n");
  WorkingFolderScope inFolder(folder.path());
  ASSERT_TRUE(inFolder.ok());
  Open(1);
  PlayReaction("SE_08");
  auto shownFrames = [&](int frames) {
    int shown = 0;
    for (int i = 0; i < frames; ++i) {
      trace.clear();
      // DrawTable is called alone, without a frame, so only the subtitle's own timing decides
      // whether the words appear.
      DrawTable();
      if (trace.find("\"カラス「さあ、賭けたまえ」\"") != std::string::npos) ++shown;
    }
    return shown;
  };
  // The sound ends before kSubtitleFrames, so the words stay exactly that long and then disappear.
  EXPECT_EQ(shownFrames(kSubtitleFrames + 30), kSubtitleFrames);
  // Playing the reaction again restarts the words.
  PlayReaction("SE_08");
  EXPECT_EQ(shownFrames(10), 10);
  PlayReaction("SE_09");  // no text file: the previous words go too
  EXPECT_EQ(shownFrames(10), 0);
  // A reaction with no file leaves the subtitle as an empty string.
  EXPECT_EQ(table.subtitle[0], 0);
  PlayReaction("SE_08");
  StopReaction();
  EXPECT_EQ(shownFrames(10), 0);
}

// Shown in a translation, a reaction's words come from the translation's own
// file in its encoding ("resource/lang/en/se/SE_08.txt"); a reaction it has
// no words for shows the story's own, converted to the encoding shown.
TEST_F(BlackjackRound, SubtitlesFollowTheLanguageTheStoryIsShownIn) {
  GameFolder folder;
  folder.WriteFile("resource/se/SE_08.txt", ToSjis("カラス「さあ、賭けたまえ」") + "\r\n");
  folder.WriteFile("resource/se/SE_09.txt", ToSjis("カラス「ふふ」") + "\r\n");
  // Only SE_08 has an English file, so SE_09 in English must fall back to the Japanese words.
  folder.WriteFile("resource/lang/en/se/SE_08.txt", "Karasu: “Come now, make your bet.”\r\n");
  WorkingFolderScope inFolder(folder.path());
  ASSERT_TRUE(inFolder.ok());
  const struct {
    const char* shown;
    const char* reaction;
    const char* words;
  } cases[] = {
      {"ja", "SE_08", "カラス「さあ、賭けたまえ」"},
      {"en", "SE_08", "Karasu: “Come now, make your bet.”"},
      {"en", "SE_09", "カラス「ふふ」"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + c.reaction);
    const bool english = std::string(c.shown) == "en";
    // The encoding and the translation folder are set before opening, so the reaction reads its
    // words under them.
    SetTextEncoding(english ? TextUtf8 : TextShiftJis);
    SetLocalizedResources(english ? "resource/lang/en/" : "");
    Open(1);
    PlayReaction(c.reaction);
    trace.clear();
    DrawTable();
    EXPECT_NE(trace.find("\"" + std::string(c.words) + "\""), std::string::npos) << trace;
    StopReaction();
  }
  // Restores Shift-JIS and the untranslated folder so that later tests do not see English
  // settings.
  SetTextEncoding(TextShiftJis);
  SetLocalizedResources("");
}

}  // namespace
}  // namespace bjtest
