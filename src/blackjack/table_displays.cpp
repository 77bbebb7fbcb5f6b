// The three result displays that close a round (the player wins, the dealer
// wins, a push) and the four-letter result word that flies across them.
// Each display holds for 180 frames, settles the money on its 181st frame,
// clears the cards away in its own manner and ends a pause later.
#include "blackjack/table_displays.h"

#include "blackjack/card_motion.h"
#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "blackjack/table_draw.h"
#include "blackjack/table_results.h"
#include "platform/platform.h"

namespace {

constexpr int kHoldFrames = 180;
constexpr int kEndPause = 60;
constexpr int kLetterDelay = 60;
constexpr int kLetters = 4;
constexpr int kColumnGap = 10;  // a new falling column every 11 frames

// Letter cells of each result word: won, lost, push.
const int kWordCells[3][kLetters] = {{0, 1, 2, 10}, {3, 4, 5, 6}, {7, 8, 9, 0}};

int LetterRestX(int i) {
  return 164 + 96 * i;
}

// The hold at the start of every display; returns true on the frame that
// settles the money.
bool HoldResult(int word) {
  ++tableDraw.resultTimer;
  tableDraw.resultWord = word;
  if (tableDraw.resultTimer <= kHoldFrames) return false;
  tableDraw.resultTimer = 0;
  return true;
}

// The closing pause; returns true on the frame the display ends.
bool PauseBeforeEnd() {
  ++tableDraw.letterTimer;
  return tableDraw.letterTimer > kEndPause;
}

void ForEachSlot(void (*apply)(CardSlot&)) {
  for (int i = 0; i < kHandSlots; ++i) {
    apply(cards.dealerHand.slots[i]);
    apply(cards.playerHand.slots[i]);
  }
}

void RemoveCard(CardSlot& slot) {
  slot.x = 0;
  slot.y = 0;
  slot.visible = 0;
  slot.card = -1;
  slot.image = 0;
  slot.fallCounter = 0;
}

// One frame of a falling card; returns true when it moved.
bool FallCard(CardSlot& slot, int step, int from, float span) {
  if (!slot.visible) return false;
  if (slot.y >= 600) {
    RemoveCard(slot);
    return false;
  }
  slot.fallCounter += step;
  slot.y = static_cast<int>(static_cast<float>(from) +
                            span * EaseSine(static_cast<float>(slot.fallCounter)));
  return true;
}

// The push display turns every visible card with the dealer's hole card.
void FollowLeadScale(double scale) {
  for (int i = 0; i < kHandSlots; ++i) {
    CardSlot* both[2] = {&cards.dealerHand.slots[i], &cards.playerHand.slots[i]};
    for (CardSlot* slot : both) {
      if (slot->visible) slot->scale = scale;
    }
  }
}

void UpdateLetter(LetterSprite& letter, int i) {
  const int rest = LetterRestX(i);
  switch (letter.state) {
    case 1:
      letter.t += 2;
      letter.x = static_cast<int>(800.0f - static_cast<float>(636 - 96 * i) *
                                               EaseSine(static_cast<float>(letter.t)));
      if (letter.x <= rest) {
        letter.t = 60;
        letter.state = 2;
      }
      break;
    case 2:
      --letter.t;
      if (letter.t <= 0) letter.state = 3;
      break;
    case 3:
      ++letter.t;
      letter.x =
          static_cast<int>(static_cast<float>(rest) -
                           static_cast<float>(rest + 472) * EaseSine(static_cast<float>(letter.t)));
      if (letter.x <= -96) {
        letter.t = 0;
        letter.state = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void EndResultDisplay() {
  for (int i = 0; i < kHandSlots; ++i) {
    cards.dealerHand.slots[i].card = -1;
    cards.playerHand.slots[i].card = -1;
  }
  tableDraw.resultTimer = 0;
  tableDraw.fallingColumns = 0;
  tableDraw.lettersLaunched = 0;
  tableDraw.letterTimer = 1;  // this frame counts towards the next delay
  CardStep() = 0;
  table.tableSubstate = 20;
}

void RunPlayerWinsDisplay() {
  switch (CardStep()) {
    case 1:
      if (HoldResult(0)) {
        SettlePlayerWin();
        CardStep() = 2;
      }
      break;
    case 2: {
      // Sweep: the dealer's cards fly up and right, the player's down and left.
      bool anyVisible = false;
      for (int i = 0; i < kHandSlots; ++i) {
        if (cards.dealerHand.slots[i].visible || cards.playerHand.slots[i].visible) {
          anyVisible = true;
        }
      }
      for (int i = 0; i < kHandSlots; ++i) {
        CardSlot& dealer = cards.dealerHand.slots[i];
        if (dealer.visible) {
          if (dealer.y > -175) {
            dealer.x += 6;
            dealer.y -= 20;
          } else {
            dealer.visible = 0;
            dealer.x = 0;
          }
        }
        CardSlot& player = cards.playerHand.slots[i];
        if (player.visible) {
          if (player.y < 800) {
            player.x -= 6;
            player.y += 20;
          } else {
            player.visible = 0;
            player.x = 0;
          }
        }
      }
      if (!anyVisible && PauseBeforeEnd()) EndResultDisplay();
      break;
    }
    default:
      break;
  }
}

void RunDealerWinsDisplay() {
  switch (CardStep()) {
    case 1:
      if (HoldResult(1)) {
        SettleDealerWin();
        tableDraw.dealerCount = HandCardCount(cards.dealerHand);
        tableDraw.playerCount = HandCardCount(cards.playerHand);
        CardStep() = 2;
      }
      break;
    case 2: {
      // The cards fall column by column, the dealer's slower and from higher.
      ++tableDraw.resultTimer;
      if (tableDraw.resultTimer > kColumnGap) {
        if (tableDraw.fallingColumns < kHandSlots) ++tableDraw.fallingColumns;
        tableDraw.resultTimer = 0;
      }
      bool moved = false;
      for (int i = 0; i < tableDraw.fallingColumns && i < kHandSlots; ++i) {
        if (i < tableDraw.dealerCount && FallCard(cards.dealerHand.slots[i], 2, 60, 640.0f)) {
          moved = true;
        }
        if (i < tableDraw.playerCount && FallCard(cards.playerHand.slots[i], 5, 340, 360.0f)) {
          moved = true;
        }
      }
      if (tableDraw.fallingColumns > 0 && !moved && PauseBeforeEnd()) {
        EndResultDisplay();
      }
      break;
    }
    default:
      break;
  }
}

void RunPushDisplay() {
  CardSlot& lead = cards.dealerHand.slots[0];
  switch (CardStep()) {
    case 1:
      if (HoldResult(2)) {
        SettlePush();
        CardStep() = 2;
      }
      break;
    case 2:
      // Every card turns face down, led by the dealer's hole card.
      if (lead.scale > 0.0) {
        lead.scale -= 0.05;
        FollowLeadScale(lead.scale);
      } else {
        ForEachSlot([](CardSlot& slot) {
          if (slot.visible) {
            slot.scale = 0.0;
            slot.image = tableDraw.cardBack;
          }
        });
        lead.scale = 0.0;
        lead.image = tableDraw.cardBack;
        CardStep() = 3;
      }
      break;
    case 3:
      if (lead.scale < 1.0) {
        lead.scale += 0.05;
        FollowLeadScale(lead.scale);
      } else {
        FollowLeadScale(1.0);
        lead.scale = 1.0;
        CardStep() = 4;
      }
      break;
    case 4:
      if (PauseBeforeEnd()) {
        ForEachSlot([](CardSlot& slot) {
          slot.visible = 0;
          slot.image = 0;
        });
        EndResultDisplay();
      }
      break;
    default:
      break;
  }
}

void RunResultWord() {
  if (tableDraw.lettersLaunched < kLetters) {
    ++tableDraw.letterTimer;
    if (tableDraw.letterTimer > kLetterDelay) {
      LetterSprite& letter = tableDraw.letterSprites[tableDraw.lettersLaunched];
      letter.x = 800;
      letter.y = 180;
      letter.t = 0;
      letter.state = 1;
      ++tableDraw.lettersLaunched;
      if (tableDraw.lettersLaunched == kLetters) tableDraw.letterTimer = 0;
    }
  }
  for (int i = 0; i < kLetters; ++i) UpdateLetter(tableDraw.letterSprites[i], i);
}

void DrawResultWord() {
  const int word = tableDraw.resultWord;
  if (word < 0 || word > 2) return;
  for (int i = 0; i < kLetters; ++i) {
    const LetterSprite& letter = tableDraw.letterSprites[i];
    if (letter.state == 0) continue;
    DrawImage(letter.x + 48, letter.y + 64, tableDraw.letters[kWordCells[word][i]], 1);
  }
}
