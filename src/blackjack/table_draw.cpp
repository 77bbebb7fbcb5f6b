// Table pictures, the per-frame drawing, and the card-motion machines of a
// round: the shoe filling up, the turn-up flips, the player's hit and the
// dealer's draw with the hole card. The result displays are in
// table_displays.cpp.
#include "blackjack/table_draw.h"

#include <cmath>
#include <cstdio>

#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/platform.h"

TableDrawState tableDraw;

namespace {

constexpr int kCardW = 130;
constexpr int kCardH = 175;
constexpr int kPivotX = kCardW / 2;  // a card narrows around its centre line
constexpr int kPivotY = kCardH / 2;

constexpr float kShoeX = 40.0f;  // resting place of the shoe
constexpr float kShoeY = 200.0f;
constexpr float kShoeStartX = 800.0f;
constexpr int kPlayerLandX = 460;
constexpr int kPlayerY = 340;
constexpr int kDealerY = 60;
constexpr int kFanSpacing = 30;
constexpr int kRevealPause = 30;
constexpr int kHolePause = 60;

// Gauge pictures the shell loads at start-up: the trick gauge's frame and fill.
constexpr int kTrickGaugeFrame = 2;
constexpr int kTrickGaugeFill = 3;

// "カード合計：%d" (card total) in Shift-JIS.
const char* const kTotalFormat = "\x83\x4a\x81\x5b\x83\x68\x8d\x87\x8c\x76\x81\x46%d";
// "￥ %d" in Shift-JIS.
const char* const kMoneyFormat = "\x81\x8f %d";
// "練習の一局" (the practice hand), "第%d回戦／全7回" (round n of seven) and
// "最後の勝負" (the last match) in Shift-JIS.
const char* const kPracticeText = "\x97\xfb\x8f\x4b\x82\xcc\x88\xea\x8b\xc7";
const char* const kRoundFormat =
    "\x91\xe6%d\x89\xf1\x90\xed\x81\x5e\x91\x53"
    "7"
    "\x89\xf1";
const char* const kLastMatchText = "\x8d\xc5\x8c\xe3\x82\xcc\x8f\x9f\x95\x89";
constexpr int kSecondTableRounds = 7;
constexpr int kCounterRight = 784, kCounterY = 62;
constexpr int kSubtitleY = 20;
constexpr int kSubtitleStripOpacity = 170;
constexpr int kTableTextSize = 16;  // the counter and subtitles

// One frame of a shoe card sliding in from the right edge.
void SlideIntoShoe(ShoeCard& card) {
  card.t += 2.0f;
  card.x = kShoeStartX - 760.0f * EaseSine(card.t);
  if (card.x <= kShoeX) {
    card.x = kShoeX;
    card.state = 2;
  }
}

// An arrived shoe card counts the arrived cards up to itself; the last of the
// ten finds all of them there, which fills the shoe and opens the round.
void CheckShoeFull(int k) {
  int arrived = 0;
  for (int i = 0; i <= k; ++i) {
    if (tableDraw.shoeCards[i].state == 2) ++arrived;
  }
  if (arrived < 10) return;
  tableDraw.shoeCards[9].state = 0;
  OpenRound();
  table.tablePhase = 2;
}

void ReturnFlyingCard() {
  tableDraw.shoeCards[0].x = kShoeX;
  tableDraw.shoeCards[0].y = kShoeY;
}

void LandCard(CardSlot& slot, int x, int y) {
  slot.image = tableDraw.cardBack;
  slot.visible = 1;
  slot.x = x;
  slot.y = y;
  slot.scale = 1.0;
  slot.card = DrawTopCard();
}

// Pauses for the given frames, then narrows the slot; returns true on the
// switching frame (the counter is then reset).
bool PauseThenNarrow(CardSlot& slot, int pause) {
  if (tableDraw.flightCounter < pause) {
    ++tableDraw.flightCounter;
    return false;
  }
  if (!NarrowCard(slot)) return false;
  tableDraw.flightCounter = 0;
  return true;
}

void DrawHandSlot(const CardSlot& slot) {
  if (!slot.visible) return;
  DrawImageScaledXY(slot.x + kPivotX, slot.y + kPivotY, kPivotX, kPivotY, slot.scale, 1.0, 0.0,
                    slot.image, 0, 0);
}

void DrawTrickGauge() {
  DrawImage(16, 456, media.gaugeImages[kTrickGaugeFrame], 1);
  int tokens = gauges.gauge2;
  if (tokens < 0) tokens = 0;
  if (tokens > 3) tokens = 3;
  DrawImageRect(40, 544 - 24 * tokens, 0, 72 - 24 * tokens, 16, 24 * tokens,
                media.gaugeImages[kTrickGaugeFill], 1, 0);
}

void DrawTexts() {
  const unsigned white = MakeColor(255, 255, 255);
  DrawTextFormat(60, 75, white, kTotalFormat, cards.dealerHand.total);
  DrawTextFormat(60, 100, white, kMoneyFormat, purses.dealerChips * 500);
  DrawTextFormat(85, 480, white, kTotalFormat, cards.playerHand.total);
  DrawTextFormat(85, 500, white, kMoneyFormat, purses.playerChips * 500);
  DrawTextFormat(85, 520, white, "Bet: %d", table.bet * 500);
}

// Which table this is, right-aligned beside the dealer's cards: the practice
// hand, the round of the seven-round table, or the last match.
void DrawRoundCounter() {
  char text[40];
  const int rounds = purses.blackjackRounds;
  if (rounds <= 0) {
    std::snprintf(text, sizeof text, "%s", kPracticeText);
  } else if (rounds <= kSecondTableRounds) {
    std::snprintf(text, sizeof text, kRoundFormat, rounds);
  } else {
    std::snprintf(text, sizeof text, "%s", kLastMatchText);
  }
  DrawText(kCounterRight - GetTextWidth(text), kCounterY, text, MakeColor(255, 220, 140));
}

// The dealer's spoken reaction as a subtitle, centred on a dark strip at the
// top of the table, while it plays and for at least kSubtitleFrames.
void DrawSubtitle() {
  const bool speaking = table.reactionSound > 0 && IsSoundPlaying(table.reactionSound) == 1;
  const bool shown = table.subtitle[0] != 0 && (table.subtitleFrames > 0 || speaking);
  if (table.subtitleFrames > 0) table.subtitleFrames -= 1;
  if (!shown) return;
  const int w = GetTextWidth(table.subtitle);
  const int x = 400 - w / 2;
  SetBlend(1, kSubtitleStripOpacity);
  DrawImageStretched(x - 14, kSubtitleY - 5, x + w + 14, kSubtitleY + 23, media.blackImage, 0);
  SetBlend(0, 0);
  DrawText(x, kSubtitleY, table.subtitle, MakeColor(255, 255, 255));
}

}  // namespace

float EaseSine(float t) {
  if (t == kEaseEnd) return 1.0f;
  return std::sin(t * kEaseK);
}

int FaceImage(int card) {
  if (card < 1 || card > 52) return -1;
  return tableDraw.cardFaces[card - 1];
}

bool NarrowCard(CardSlot& slot) {
  if (slot.scale >= 0.0) {
    slot.scale -= 0.05;
    return false;
  }
  slot.image = FaceImage(slot.card);
  slot.scale = 0.0;
  return true;
}

bool WidenCard(CardSlot& slot) {
  if (slot.scale <= 1.0) {
    slot.scale += 0.05;
    return false;
  }
  slot.scale = 1.0;
  return true;
}

void LoadTableImages() {
  tableDraw.background = LoadImage("resource/img/bg/GameBG.png");
  tableDraw.cardBack = LoadImage("resource/img/system/card2.png");
  LoadImageDivided("resource/img/system/card.png", 52, 13, 4, kCardW, kCardH, tableDraw.cardFaces);
  LoadImageDivided("resource/img/system/moji.png", 11, 11, 1, 96, 128, tableDraw.letters);
}

void ResetShoeAndHands() {
  for (ShoeCard& card : tableDraw.shoeCards) {
    card.state = 1;
    card.x = kShoeStartX;
    card.y = kShoeY;
    card.active = 0;
    card.t = 0.0f;
  }
  for (int i = 0; i < kHandSlots; ++i) {
    cards.dealerHand.slots[i] = CardSlot{};
    cards.playerHand.slots[i] = CardSlot{};
  }
}

void DrawTable() {
  DrawImage(0, 0, tableDraw.background, 1);
  DrawTrickGauge();
  for (int i = 0; i < kHandSlots; ++i) {
    DrawHandSlot(cards.dealerHand.slots[i]);
    DrawHandSlot(cards.playerHand.slots[i]);
  }
  for (const ShoeCard& card : tableDraw.shoeCards) {
    if (!card.active) continue;
    DrawImageRotated(static_cast<int>(card.x + kPivotX), static_cast<int>(card.y + kPivotY), 1.0,
                     0.0, tableDraw.cardBack, 1, 0);
  }
  DrawResultWord();
  DrawTexts();
  // The table's own texts keep the font size the story left; these two set
  // theirs and give it back.
  const int size = GetFontSize();
  SetFontSize(kTableTextSize);
  DrawRoundCounter();
  DrawSubtitle();
  SetFontSize(size);
}

void UpdateShoeCard(int k) {
  if (k < 0 || k >= 10) return;
  ShoeCard& card = tableDraw.shoeCards[k];
  switch (card.state) {
    case 1:
      SlideIntoShoe(card);
      break;
    case 2:
      CheckShoeFull(k);
      break;
    case 3:
      // Turn-up, narrowing half: shoe card 0 turns the player's first card,
      // shoe card 1 the player's second and the dealer's up card together.
      if (k == 0) {
        if (NarrowCard(cards.playerHand.slots[0])) card.state = 4;
      } else if (k == 1) {
        bool switched = NarrowCard(cards.playerHand.slots[1]);
        NarrowCard(cards.dealerHand.slots[1]);
        if (switched) card.state = 4;
      }
      break;
    case 4:
      if (k == 0) {
        if (WidenCard(cards.playerHand.slots[0])) card.state = 0;
      } else if (k == 1) {
        bool over = WidenCard(cards.playerHand.slots[1]);
        WidenCard(cards.dealerHand.slots[1]);
        if (over) {
          card.state = 0;
          FinishTurnUp();
        }
      }
      break;
    default:
      break;
  }
}

void RunHitMachine() {
  Hand& hand = cards.playerHand;
  switch (CardStep()) {
    case 1: {
      int slot = HandCardCount(hand);
      if (slot >= kHandSlots) {
        // No free slot: the hit is refused and the player stands.
        CardStep() = 0;
        table.tableSubstate = HandTwentyOne;
        return;
      }
      tableDraw.fillSlot = slot;
      CardStep() = 2;
      break;
    }
    case 2: {
      int i = tableDraw.fillSlot;
      if (i >= 1) {
        // The previous newest card closes up to the fan.
        CardSlot& previous = hand.slots[i - 1];
        int target = hand.slots[0].x + kFanSpacing * (i - 1);
        if (previous.x > target) {
          previous.x -= 10;
          if (previous.x <= target) previous.x = target;
        } else {
          previous.x = target;
        }
      }
      ShoeCard& flying = tableDraw.shoeCards[0];
      if (flying.x < static_cast<float>(kPlayerLandX)) {
        tableDraw.flightCounter += 6;
        float s = EaseSine(static_cast<float>(tableDraw.flightCounter));
        flying.x = kShoeX + 420.0f * s;
        flying.y = kShoeY + 140.0f * s;
      } else {
        LandCard(hand.slots[i], kPlayerLandX, kPlayerY);
        tableDraw.flightCounter = 0;
        ReturnFlyingCard();
        CardStep() = 3;
      }
      break;
    }
    case 3:
      if (PauseThenNarrow(hand.slots[tableDraw.fillSlot], kRevealPause)) {
        CardStep() = 4;
      }
      break;
    case 4:
      if (WidenCard(hand.slots[tableDraw.fillSlot])) {
        CardStep() = 0;
        tableDraw.fillSlot = 0;
        tableDraw.flightCounter = 0;
        table.tableSubstate = EvaluateHand(hand);
        if (table.tableSubstate == HandBust) {
          PlayReaction(RandomInt(1) == 0 ? "SE_18" : "SE_19");
          CardStep() = 1;
        }
      }
      break;
    default:
      break;
  }
}

void RunDealerMachine() {
  Hand& hand = cards.dealerHand;
  switch (CardStep()) {
    case 1: {
      int slot = HandCardCount(hand);
      if (slot >= kHandSlots) {
        CardStep() = 0;  // a full hand stands; the turn moves on next frame
        return;
      }
      tableDraw.fillSlot = slot;
      CardStep() = 2;
      break;
    }
    case 2: {
      int i = tableDraw.fillSlot;
      int target = kFanSpacing * i + 430;
      ShoeCard& flying = tableDraw.shoeCards[0];
      if (static_cast<float>(target) <= flying.x) {
        LandCard(hand.slots[i], target, kDealerY);
        tableDraw.flightCounter = 0;
        ReturnFlyingCard();
        CardStep() = 3;
      } else {
        tableDraw.flightCounter += 6;
        float s = EaseSine(static_cast<float>(tableDraw.flightCounter));
        flying.x = kShoeX + static_cast<float>(kFanSpacing * i + 390) * s;
        flying.y = kShoeY - 140.0f * s;
      }
      break;
    }
    case 3:
      if (PauseThenNarrow(hand.slots[tableDraw.fillSlot], kRevealPause)) {
        CardStep() = 4;
      }
      break;
    case 4:
      if (WidenCard(hand.slots[tableDraw.fillSlot])) {
        CardStep() = 0;
        tableDraw.fillSlot = 0;
        tableDraw.flightCounter = 0;
        if (EvaluateHand(hand) == HandOpen) CardStep() = 1;
      }
      break;
    case 5:
      // The hole card turns over after a longer pause.
      if (PauseThenNarrow(hand.slots[0], kHolePause)) CardStep() = 6;
      break;
    case 6:
      if (WidenCard(hand.slots[0])) {
        CardStep() = 1;
        tableDraw.fillSlot = 0;
        tableDraw.flightCounter = 0;
        DecideVerdict();
      }
      break;
    default:
      break;
  }
}
