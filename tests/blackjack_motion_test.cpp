// Card motion and table drawing frame by frame: the hit fan, the dealer's
// draws, the result displays with their flying word, and what one frame of
// the table draws.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blackjack_table_fixture.h"
#include "core/story_state.h"

namespace bjtest {
namespace {

class BlackjackMotion : public TableTest {
 protected:
  // Plays to the dealer's draws: dealer 2 and 3 draws 2, 3 and 7 (17)
  // against the player's 19.
  void PlayDealerDraws() {
    Open(8);
    RunToBetting();
    SetTopCards({Card(2), Card(3), Card(10), Card(9), Card(2, 1), Card(3, 1), Card(7)});
    BetAndDeal(2);
    Frame({KeyD});
  }
};

// Index of the first line of `lines` containing needle, or -1.
int IndexOf(const std::vector<std::string>& lines, const std::string& needle) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(needle) != std::string::npos) return int(i);
  }
  return -1;
}

TEST_F(BlackjackMotion, HitsFanThePlayersCardsAndLandAt460) {
  Open(8);
  RunToBetting();
  // Dealer 10 and 9; player 2 and 3; hits 4 and 5.
  SetTopCards({Card(10), Card(9), Card(2), Card(3), Card(4), Card(5)});
  BetAndDeal(1);
  ASSERT_TRUE(At(5, 0));

  const struct {
    int newSlot, from, to, slideFrames;
  } hits[] = {{2, 460, 290, 17}, {3, 460, 320, 14}};
  for (const auto& h : hits) {
    Frame({KeyA});
    Frame();
    ASSERT_EQ(CardStep(), 2) << "slot " << h.newSlot;
    const CardSlot& previous = cards.playerHand.slots[h.newSlot - 1];
    const CardSlot& landing = cards.playerHand.slots[h.newSlot];
    EXPECT_EQ(previous.x, h.from);
    std::vector<int> xs;
    int flight = 0;
    while (CardStep() == 2) {
      Frame();
      xs.push_back(previous.x);
      ++flight;
      if (flight == 20) {
        EXPECT_EQ(tableDraw.shoeCards[0].x, 460.0f) << "the flying card reaches 460 exactly";
        EXPECT_EQ(tableDraw.shoeCards[0].y, 340.0f);
        EXPECT_EQ(landing.visible, 0);
      }
    }
    EXPECT_EQ(flight, 21) << "20 frames of flight, landing on the 21st";
    for (int k = 0; k < int(xs.size()); ++k) {
      EXPECT_EQ(xs[k], std::max(h.from - 10 * (k + 1), h.to)) << "frame " << k;
    }
    EXPECT_EQ(xs[h.slideFrames - 2], h.to + 10);
    EXPECT_EQ(xs[h.slideFrames - 1], h.to);
    EXPECT_EQ(landing.x, 460);
    EXPECT_EQ(landing.y, 340);
    EXPECT_EQ(landing.image, tableDraw.cardBack);
    EXPECT_EQ(tableDraw.shoeCards[0].x, 40.0f);
    EXPECT_EQ(tableDraw.shoeCards[0].y, 200.0f);
    // A 30-frame pause, then the turn: 20 narrowing, the face on the 21st.
    for (int k = 0; k < 50; ++k) Frame();
    EXPECT_EQ(landing.image, tableDraw.cardBack);
    Frame();
    EXPECT_EQ(landing.image, tableDraw.cardFaces[landing.card - 1]);
    EXPECT_EQ(CardStep(), 4);
    RunUntil([] { return table.tableSubstate != 1; });
    EXPECT_TRUE(At(5, 0));
  }
  EXPECT_EQ(cards.playerHand.slots[1].x, 290) << "earlier cards keep their place";
  EXPECT_EQ(cards.playerHand.total, 14);
}

TEST_F(BlackjackMotion, DealerDrawsLandOverlappingToTheRight) {
  PlayDealerDraws();
  const int stand = frame;
  EXPECT_EQ(cards.dealerHand.total, 5) << "the stand totals the hole card too";
  const struct { int slot, x; } draws[] = {{2, 490}, {3, 520}, {4, 550}};
  for (const auto& d : draws) {
    const CardSlot& slot = cards.dealerHand.slots[d.slot];
    RunUntil([&slot] { return slot.visible != 0; });
    EXPECT_EQ(slot.x, d.x);
    EXPECT_EQ(slot.y, 60);
    EXPECT_EQ(tableDraw.shoeCards[0].x, 40.0f);
    if (d.slot == 2) {
      EXPECT_EQ(frame, stand + 23) << "decide, pick the slot, 20 frames of flight, land";
    }
  }
  RunUntil([] { return table.tablePhase == 7; });
  EXPECT_EQ(cards.dealerHand.total, 17);
  EXPECT_EQ(cards.dealerHand.slots[1].x, 460) << "the dealer's cards do not close up";
  RunUntil([] { return table.tableSubstate == 11; });
  EXPECT_EQ(cards.dealerHand.slots[0].image, tableDraw.cardFaces[Card(2) - 1]);
}

TEST_F(BlackjackMotion, PlayerWinsDisplayWordAndSweep) {
  PlayDealerDraws();
  RunUntil([] { return table.tableSubstate == 11; });
  const int verdict = frame;
  int launched[4] = {0, 0, 0, 0}, rested[4] = {0, 0, 0, 0}, restX[4] = {0, 0, 0, 0};
  int settled = 0;
  while (table.tableSubstate == 11) {
    Frame();
    for (int i = 0; i < 4; ++i) {
      const LetterSprite& letter = tableDraw.letterSprites[i];
      if (letter.state == 1 && launched[i] == 0) launched[i] = frame - verdict;
      if (letter.state == 2 && rested[i] == 0) {
        rested[i] = frame - verdict;
        restX[i] = letter.x;
      }
    }
    if (settled == 0 && table.bet == 0) settled = frame - verdict;
    if (frame - verdict == 150) {
      // The word "won" (cells 0, 1, 2, 10) at rest, drawn 48 right and 64 down.
      const char* drawn[4] = {"DrawImage unknown:8200 212 244", "DrawImage unknown:8201 308 244",
                              "DrawImage unknown:8202 404 244", "DrawImage unknown:8210 500 244"};
      for (const char* line : drawn) EXPECT_EQ(Grep(line).size(), 1u) << line;
    }
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(launched[i], 61 + i) << "letter " << i;
    // Truncation brings the letter to its place at t = 116, two frames early.
    EXPECT_EQ(rested[i], 118 + i) << "letter " << i;
    EXPECT_EQ(restX[i], 164 + 96 * i) << "letter " << i;
    EXPECT_EQ(tableDraw.letterSprites[i].state, 0) << "flown out by the end";
  }
  EXPECT_EQ(settled, 181);
  EXPECT_EQ(purses.playerChips, 12);
  EXPECT_EQ(purses.dealerChips, 8);
  EXPECT_EQ(frame - verdict, 181 + 85) << "sweep out, then a pause of 61 frames";
  EXPECT_EQ(table.tableSubstate, 20);
  EXPECT_EQ(tableDraw.letterTimer, 1);
  EXPECT_EQ(CardStep(), 0);
  for (int i = 0; i < kHandSlots; ++i) {
    EXPECT_EQ(cards.dealerHand.slots[i].card, -1);
    EXPECT_EQ(cards.playerHand.slots[i].visible, 0);
  }
}

TEST_F(BlackjackMotion, PushDisplayTurnsEveryCardFaceDown) {
  Open(8);
  RunToBetting();
  SetTopCards({Card(10), Card(9), Card(10, 1), Card(9, 1)});
  BetAndDeal(1);
  Frame({KeyD});
  RunUntil([] { return table.tableSubstate == 13; });
  RunUntil([] { return table.bet == 0; });
  const int settle = frame;
  RunUntil([] { return CardStep() == 4; });
  EXPECT_EQ(frame - settle, 42) << "21 frames down, 21 up";
  for (const Hand* hand : {&cards.dealerHand, &cards.playerHand}) {
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(hand->slots[i].image, tableDraw.cardBack);
      EXPECT_EQ(hand->slots[i].scale, 1.0);
    }
  }
  RunToRoundEnd();
  EXPECT_EQ(frame - settle, 103);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cards.playerHand.slots[i].visible, 0);
    EXPECT_EQ(cards.playerHand.slots[i].image, 0);
  }
}

TEST_F(BlackjackMotion, DealerWinsDisplayDropsTheCardsColumnByColumn) {
  Open(8);
  RunToBetting();
  SetTopCards({Card(10), Card(9), Card(10, 1), Card(7)});
  BetAndDeal(1);
  Frame({KeyD});
  RunUntil([] { return table.tableSubstate == 12; });
  RunUntil([] { return table.bet == 0; });
  const int settle = frame;
  const CardSlot& dealer0 = cards.dealerHand.slots[0];
  const CardSlot& player0 = cards.playerHand.slots[0];
  const CardSlot& player1 = cards.playerHand.slots[1];
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_EQ(dealer0.y, 60);
  Frame();  // the first column starts on the 11th frame
  EXPECT_EQ(dealer0.y, int(60.0f + 640.0f * std::sin(2.0f * kEaseK)));
  EXPECT_EQ(player0.y, int(340.0f + 360.0f * std::sin(5.0f * kEaseK)));
  EXPECT_EQ(player1.y, 340);
  for (int k = 0; k < 11; ++k) Frame();
  EXPECT_EQ(frame - settle, 22);
  EXPECT_EQ(player1.y, int(340.0f + 360.0f * std::sin(5.0f * kEaseK)));
  RunToRoundEnd();
  for (const Hand* hand : {&cards.dealerHand, &cards.playerHand}) {
    for (int i = 0; i < kHandSlots; ++i) {
      EXPECT_EQ(hand->slots[i].visible, 0);
      EXPECT_EQ(hand->slots[i].card, -1);
    }
  }
  EXPECT_EQ(purses.dealerChips, 11);
}

TEST_F(BlackjackMotion, OneFrameDrawsTableGaugeCardsShoeAndTexts) {
  media.gaugeImages[2] = 8300;
  media.gaugeImages[3] = 8301;
  const struct {
    int tokens;
    const char* fill;
  } gaugeCases[] = {{0, "DrawImageRect unknown:8301 40 544 0 72 16 0 t=1 flip=0"},
                    {1, "DrawImageRect unknown:8301 40 520 0 48 16 24 t=1 flip=0"},
                    {3, "DrawImageRect unknown:8301 40 472 0 0 16 72 t=1 flip=0"}};
  Open(8);
  RunToBetting();
  Frame({KeyW});
  Frame({KeyW});
  Frame({KeyW});
  for (const auto& g : gaugeCases) {
    gauges.gauge2 = g.tokens;
    Frame();
    EXPECT_EQ(Grep(g.fill).size(), 1u) << g.tokens;
  }
  const char* order[] = {
      "DrawImage unknown:8000 0 0 t=1", "DrawImage unknown:8300 16 456 t=1",
      "DrawImageRect unknown:8301",     "DrawImageRotated unknown:8001 105 287 1 0 t=1",
      "DrawText 60 75 size=",           "DrawText 60 100 size=",
      "DrawText 85 480 size=",          "DrawText 85 500 size=",
      "DrawText 85 520 size=",
  };
  int last = -1;
  for (const char* line : order) {
    int at = IndexOf(frameTrace, line);
    EXPECT_GT(at, last) << line;
    last = at;
  }
  const char* texts[] = {"color=255,255,255 \"カード合計：0\"", "color=255,255,255 \"￥ 5000\"",
                         "color=255,255,255 \"￥ 3500\"", "color=255,255,255 \"Bet: 1500\""};
  for (const char* text : texts) EXPECT_FALSE(Grep(text).empty()) << text;
  EXPECT_EQ(Grep("\"カード合計：0\"").size(), 2u);
}

TEST_F(BlackjackMotion, ACardMidTurnNarrowsAroundItsCentre) {
  Open(8);
  RunToBetting();
  SetTopCards({Card(2), Card(3), Card(4), Card(5)});
  Frame({KeyW});
  Frame({KeyEnter});
  RunUntil([] { return table.tablePhase == 4; });
  for (int k = 0; k < 10; ++k) Frame();
  // The player's first card at (260, 340): centre (325, 427), half width.
  EXPECT_EQ(Grep("DrawImageScaledXY unknown:8001 325 427 65 87 0.5 1 0 t=0 flip=0").size(), 1u);
  // The dealer's hole card is drawn at full width.
  EXPECT_EQ(Grep("DrawImageScaledXY unknown:8001 325 147 65 87 1 1 0 t=0 flip=0").size(), 1u);
}

// A rectangle on the table, right and bottom exclusive.
struct Box {
  double left, top, right, bottom;
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// The hands' cards drawn this frame ("DrawImageScaledXY IMG CX CY PX PY SX SY ...").
std::vector<Box> CardBoxes(const std::vector<std::string>& lines) {
  std::vector<Box> boxes;
  for (const std::string& line : lines) {
    const size_t at = line.find("DrawImageScaledXY ");
    if (at == std::string::npos) continue;
    std::istringstream in(line.substr(at + 18));
    std::string image;
    double cx = 0, cy = 0, px = 0, py = 0, sx = 0, sy = 0;
    in >> image >> cx >> cy >> px >> py >> sx >> sy;
    boxes.push_back({cx - px * sx, cy - py * sy, cx + px * sx, cy + py * sy});
  }
  return boxes;
}

// The round counter drawn this frame, in gold at the table's text size, taken
// as reaching the right edge and a line of 20 pixels; false when none is drawn.
bool CounterBox(const std::vector<std::string>& lines, Box* box, std::string* text) {
  for (const std::string& line : lines) {
    const size_t at = line.find("DrawText ");
    if (at == std::string::npos || line.find(" size=16 color=255,220,140 ") == std::string::npos)
      continue;
    std::istringstream in(line.substr(at + 9));
    double x = 0, y = 0;
    in >> x >> y;
    *box = {x, y, 800, y + 20};
    *text = line.substr(line.find('"'));
    return true;
  }
  return false;
}

// Every hand length a table holds, for the dealer and the player, under every
// text the round counter shows: no card of a hand, resting or closing up, is
// ever drawn over the counter.
TEST_F(BlackjackMotion, NoHandLengthReachesTheRoundCounter) {
  std::set<std::string> counterTexts;
  std::set<std::string> overlaps;  // each hand length and counter text found drawn over once
  for (int rounds = 0; rounds <= 8; ++rounds) {
    SCOPED_TRACE("rounds " + std::to_string(rounds));
    ResetGameState();
    SeedRandom(7);
    Open(rounds);
    RunToBetting();
    // Twos only: the player takes every slot at 18, the dealer draws to 18.
    SetTopCards(std::vector<int>(2 * kHandSlots, Card(2)));
    int longestDealer = 0, longestPlayer = 0;
    auto check = [&] {
      trace.clear();  // only this frame is looked at
      Box counter{};
      std::string text;
      ASSERT_TRUE(CounterBox(frameTrace, &counter, &text));
      counterTexts.insert(text);
      for (const Box& card : CardBoxes(frameTrace)) {
        if (!card.Overlaps(counter)) continue;
        std::ostringstream what;
        what << "dealer " << HandCardCount(cards.dealerHand) << " cards, player "
             << HandCardCount(cards.playerHand) << ": a card over " << text;
        overlaps.insert(what.str());
      }
      longestDealer = std::max(longestDealer, HandCardCount(cards.dealerHand));
      longestPlayer = std::max(longestPlayer, HandCardCount(cards.playerHand));
    };
    BetAndDeal(1);
    ASSERT_TRUE(At(5, 0));
    for (int hit = 2; hit < kHandSlots; ++hit) {
      Frame({KeyA});
      check();
      for (int n = 0; n < 400 && !At(5, 0); ++n) {
        Frame();
        check();
      }
      ASSERT_TRUE(At(5, 0)) << "hit " << hit;
    }
    Frame({KeyD});
    for (int n = 0; n < 3000 && table.tablePhase < 7; ++n) {
      Frame();
      check();
    }
    EXPECT_EQ(longestPlayer, kHandSlots);
    EXPECT_EQ(longestDealer, kHandSlots);
  }
  // The practice hand, each round of seven, the last match.
  EXPECT_EQ(counterTexts.size(), 9u);
  for (const std::string& overlap : overlaps) ADD_FAILURE() << overlap;
}

}  // namespace
}  // namespace bjtest
