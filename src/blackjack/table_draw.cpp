// Table pictures and the per-frame drawing: the felt, the trick gauge, the
// hands, the shoe, the result word, the totals, the round counter and the
// dealer's subtitle. Card motion is in card_motion.cpp, the result displays
// in table_displays.cpp.
#include "blackjack/table_draw.h"

#include <cstdio>

#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "blackjack/table_displays.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "platform/platform.h"

TableDrawState tableDraw;

namespace {

constexpr int kCardW = 130;
constexpr int kCardH = 175;
constexpr int kPivotX = kCardW / 2;  // a card narrows around its centre line
constexpr int kPivotY = kCardH / 2;

// Gauge pictures the shell loads at start-up: the trick gauge's frame and fill.
constexpr int kTrickGaugeFrame = 2;
constexpr int kTrickGaugeFill = 3;

constexpr int kSecondTableRounds = 7;
// Right-aligned over the key help, clear of both hands: the dealer's cards fan
// out to the right edge of the table as they are drawn (up to x 800, y 235),
// the player's stay left of x 600.
constexpr int kCounterRight = 784, kCounterY = 394;
constexpr int kSubtitleY = 20;
constexpr int kSubtitleStripOpacity = 170;
constexpr int kTableTextSize = 16;  // the counter and subtitles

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
  DrawTextFormat(60, 75, white, SystemText(TextTableTotal), cards.dealerHand.total);
  DrawTextFormat(60, 100, white, SystemText(TextTableMoney), purses.dealerChips * 500);
  DrawTextFormat(85, 480, white, SystemText(TextTableTotal), cards.playerHand.total);
  DrawTextFormat(85, 500, white, SystemText(TextTableMoney), purses.playerChips * 500);
  DrawTextFormat(85, 520, white, SystemText(TextTableBet), table.bet * 500);
}

// Which table this is, above the key help: the practice hand, the round of the
// seven-round table, or the last match.
void DrawRoundCounter() {
  char text[40];
  const int rounds = purses.blackjackRounds;
  if (rounds <= 0) {
    std::snprintf(text, sizeof text, "%s", SystemText(TextTablePractice));
  } else if (rounds <= kSecondTableRounds) {
    std::snprintf(text, sizeof text, SystemText(TextTableRound), rounds);
  } else {
    std::snprintf(text, sizeof text, "%s", SystemText(TextTableLastMatch));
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

int FaceImage(int card) {
  if (card < 1 || card > 52) return -1;
  return tableDraw.cardFaces[card - 1];
}

void LoadTableImages() {
  tableDraw.background = LoadImage("resource/img/bg/GameBG.png");
  tableDraw.cardBack = LoadImage("resource/img/system/card2.png");
  LoadImageDivided("resource/img/system/card.png", 52, 13, 4, kCardW, kCardH, tableDraw.cardFaces);
  LoadImageDivided("resource/img/system/moji.png", 11, 11, 1, 96, 128, tableDraw.letters);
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
