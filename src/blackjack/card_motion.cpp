// Card motion: the shoe filling up, the turn-up flips, the player's hit and
// the dealer's draw with the hole card. Both draws run one deal routine
// (DealNextCard) that differs only in where the card lands.
#include "blackjack/card_motion.h"

#include <cmath>

#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "blackjack/table_draw.h"
#include "blackjack/table_results.h"
#include "platform/platform.h"

namespace {

constexpr float kShoeX = 40.0f;  // resting place of the shoe
constexpr float kShoeY = 200.0f;
constexpr float kShoeStartX = 800.0f;
constexpr int kFanSpacing = 30;
constexpr int kRevealPause = 30;
constexpr int kHolePause = 60;
constexpr int kFlightStep = 6;  // eased-time units a frame of a dealt card's flight

// Where a hand's dealt cards land. The player's always land at the same place
// and the card before closes up to the fan; the dealer's land fanned out.
struct DealLane {
  int firstX;
  int spacing;  // added to firstX per slot
  int y;
  bool closeUp;
};
constexpr DealLane kPlayerLane = {460, 0, 340, true};
constexpr DealLane kDealerLane = {430, kFanSpacing, 60, false};

// What a frame of dealing ended with.
enum DealEvent {
  DealGoing,     // still moving, or nothing to do
  DealHandFull,  // no free slot: nothing was dealt (CardStep is 0)
  DealShown      // the card is face up (CardStep is 0)
};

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

// The first two shoe cards turn up the first cards: shoe card 0 the player's
// first card, shoe card 1 the player's second and the dealer's up card
// together.
bool TurnsUp(int k) {
  return k == 0 || k == 1;
}

// One frame of half a turn-up (turn is NarrowCard or WidenCard) for shoe card
// k; true when the player's card has finished that half.
bool TurnUpStep(int k, bool (*turn)(CardSlot&)) {
  if (k == 0) return turn(cards.playerHand.slots[0]);
  const bool done = turn(cards.playerHand.slots[1]);
  turn(cards.dealerHand.slots[1]);
  return done;
}

// The card before the newest one slides left until it joins the fan.
void CloseUpPreviousCard(Hand& hand, int newest) {
  if (newest < 1) return;
  CardSlot& previous = hand.slots[newest - 1];
  const int target = hand.slots[0].x + kFanSpacing * (newest - 1);
  if (previous.x > target) {
    previous.x -= 10;
    if (previous.x <= target) previous.x = target;
  } else {
    previous.x = target;
  }
}

// One frame of dealing a card into the hand's next free slot (CardStep 1 to
// 4): the slot is picked, shoe card 0 flies there on an eased path, the card
// lands face down, pauses and turns up.
DealEvent DealNextCard(Hand& hand, const DealLane& lane) {
  switch (CardStep()) {
    case 1: {
      const int slot = HandCardCount(hand);
      if (slot >= kHandSlots) {
        CardStep() = 0;
        return DealHandFull;
      }
      tableDraw.fillSlot = slot;
      CardStep() = 2;
      break;
    }
    case 2: {
      const int i = tableDraw.fillSlot;
      if (lane.closeUp) CloseUpPreviousCard(hand, i);
      const int landX = lane.firstX + lane.spacing * i;
      ShoeCard& flying = tableDraw.shoeCards[0];
      if (static_cast<float>(landX) <= flying.x) {
        LandCard(hand.slots[i], landX, lane.y);
        tableDraw.flightCounter = 0;
        ReturnFlyingCard();
        CardStep() = 3;
      } else {
        tableDraw.flightCounter += kFlightStep;
        const float s = EaseSine(static_cast<float>(tableDraw.flightCounter));
        flying.x = kShoeX + static_cast<float>(landX - static_cast<int>(kShoeX)) * s;
        flying.y = kShoeY + static_cast<float>(lane.y - static_cast<int>(kShoeY)) * s;
      }
      break;
    }
    case 3:
      if (PauseThenNarrow(hand.slots[tableDraw.fillSlot], kRevealPause)) CardStep() = 4;
      break;
    case 4:
      if (WidenCard(hand.slots[tableDraw.fillSlot])) {
        CardStep() = 0;
        tableDraw.fillSlot = 0;
        tableDraw.flightCounter = 0;
        return DealShown;
      }
      break;
    default:
      break;
  }
  return DealGoing;
}

}  // namespace

float EaseSine(float t) {
  if (t == kEaseEnd) return 1.0f;
  return std::sin(t * kEaseK);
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
      // Turn-up, narrowing half, then widening half.
      if (TurnsUp(k) && TurnUpStep(k, NarrowCard)) card.state = 4;
      break;
    case 4:
      if (TurnsUp(k) && TurnUpStep(k, WidenCard)) {
        card.state = 0;
        if (k == 1) FinishTurnUp();
      }
      break;
    default:
      break;
  }
}

void RunHitMachine() {
  Hand& hand = cards.playerHand;
  switch (DealNextCard(hand, kPlayerLane)) {
    case DealHandFull:
      // No free slot: the hit is refused and the player stands.
      table.tableSubstate = HandTwentyOne;
      break;
    case DealShown:
      table.tableSubstate = EvaluateHand(hand);
      if (table.tableSubstate == HandBust) {
        PlayEither("SE_18", "SE_19");
        CardStep() = 1;
      }
      break;
    default:
      break;
  }
}

void RunDealerMachine() {
  Hand& hand = cards.dealerHand;
  switch (CardStep()) {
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
      // Steps 1-4: the next card. A full hand stands; the turn moves on next frame.
      if (DealNextCard(hand, kDealerLane) == DealShown && EvaluateHand(hand) == HandOpen) {
        CardStep() = 1;
      }
      break;
  }
}
