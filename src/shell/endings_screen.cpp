/*
 * Shows the endings gallery. Each endN script the story has gets one card. An ending whose lasting
 * flag is set shows its picture; the rest show a blank card marked not seen. OpenEndingsScreen
 * loads the images and fills the shared endingsScreen. RunEndingsScreen draws it each frame and
 * closes it on a back or confirm press. CloseEndingsScreen frees every handle and resets the
 * state, so the next opening starts clean.
 */
#include "shell/endings_screen.h"

#include <cstdio>

#include "core/input.h"
#include "core/self_voicing.h"
#include "core/story_variables.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "scenario/script_store.h"

EndingsScreen endingsScreen;

namespace {

constexpr int kCardW = 200, kCardH = 150;
constexpr int kCardGap = 40;
constexpr int kCardsPerRow = 3;
constexpr int kFirstRowY = 150;
constexpr int kRowPitch = kCardH + 70;

// Handles at or below zero are skipped. Zeroing afterwards makes a second close harmless.
void DeleteIfLoaded(int& handle) {
  if (handle > 0) DeleteHandle(handle);
  handle = 0;
}

// Centres each row by the cards it really holds. With five cards, card 4 sits in row 1 with two
// cards, so the row is 2*200+40 = 440 wide, x = 180 + 1*240 = 420 and y = 150 + 220 = 370.
void CardPosition(int card, int* x, int* y) {
  const int row = card / kCardsPerRow;
  const int inRow = endingsScreen.count - row * kCardsPerRow < kCardsPerRow
                        ? endingsScreen.count - row * kCardsPerRow
                        : kCardsPerRow;
  const int rowWidth = inRow * kCardW + (inRow - 1) * kCardGap;
  *x = (800 - rowWidth) / 2 + (card % kCardsPerRow) * (kCardW + kCardGap);
  *y = kFirstRowY + row * kRowPitch;
}

}  // namespace

// Gives "$" plus the script name, cut to 19 bytes. A name that IsLastingFlagName rejects comes
// back empty.
void EndingFlagName(const char* scriptName, char out[20]) {
  std::snprintf(out, 20, "$%s", scriptName != nullptr ? scriptName : "");
  if (!IsLastingFlagName(out)) out[0] = 0;
}

void OpenEndingsScreen() {
  CloseEndingsScreen();
  endingsScreen.background = LoadImage("resource/img/system/config_base.png");
  endingsScreen.blankCard = LoadImage("resource/img/system/ending_blank.png");
  for (int n = 1; n <= kMaxEndings; ++n) {
    char script[10];
    std::snprintf(script, sizeof script, "end%d", n);
    // A missing script gets no card. Card indices stay packed, while number keeps the ending's own
    // N.
    if (CountScriptLines(script) < 0) continue;
    const int card = endingsScreen.count++;
    char flag[20];
    EndingFlagName(script, flag);
    // value starts at 0, so an ending counts as seen only when the read sets it nonzero.
    int32_t value = 0;
    ReadVariable(flag, &value);
    endingsScreen.number[card] = n;
    endingsScreen.seen[card] = value != 0 ? 1 : 0;
    if (value != 0) {
      char path[64];
      std::snprintf(path, sizeof path, "resource/img/system/ending%d.png", n);
      // Only seen endings load a picture. The rest keep handle 0 and draw the blank card.
      endingsScreen.picture[card] = LoadImage(path);
    }
  }
  endingsScreen.open = 1;
  // Said as it opens: the heading, then each ending and whether it was seen.
  SayAloudNow(SystemText(TextEndingsHeading));
  for (int card = 0; card < endingsScreen.count; ++card) {
    char said[96];
    std::snprintf(said, sizeof said, "%s %d%s%s", SystemText(TextEndingsEnding),
                  endingsScreen.number[card], endingsScreen.seen[card] ? "" : "  ",
                  endingsScreen.seen[card] ? "" : SystemText(TextEndingsNotSeen));
    SayAloud(said);
  }
}

void RunEndingsScreen() {
  if (endingsScreen.open == 0) return;
  if (KeyPressed(KeyEscape) || KeyPressed(KeyEnter) || input.mouseLeftHold == 1 ||
      input.mouseRightHold == 1) {
    // The press is used up here: the title must not take it too.
    if (input.keyHold[KeyEscape] == 1) input.keyHold[KeyEscape] = 2;
    if (input.keyHold[KeyEnter] == 1) input.keyHold[KeyEnter] = 2;
    if (input.mouseLeftHold == 1) input.mouseLeftHold = 2;
    if (input.mouseRightHold == 1) input.mouseRightHold = 2;
    CloseEndingsScreen();
    return;
  }
  DrawImage(0, 0, endingsScreen.background, 0);
  const unsigned white = MakeColor(255, 255, 255);
  const unsigned dim = MakeColor(170, 180, 200);
  SetFontSize(28);
  DrawText(400 - GetTextWidth(SystemText(TextEndingsHeading)) / 2, 70,
           SystemText(TextEndingsHeading), white);
  SetFontSize(18);
  for (int card = 0; card < endingsScreen.count; ++card) {
    int x = 0, y = 0;
    CardPosition(card, &x, &y);
    const bool seen = endingsScreen.seen[card] != 0;
    DrawImage(x, y, seen ? endingsScreen.picture[card] : endingsScreen.blankCard, 1);
    char label[32];
    std::snprintf(label, sizeof label, "%s %d", SystemText(TextEndingsEnding),
                  endingsScreen.number[card]);
    DrawText(x + kCardW / 2 - GetTextWidth(label) / 2, y + kCardH + 12, label, white);
    if (!seen)
      DrawText(x + kCardW / 2 - GetTextWidth(SystemText(TextEndingsNotSeen)) / 2, y + kCardH + 36,
               SystemText(TextEndingsNotSeen), dim);
  }
  SetFontSize(16);
  DrawText(400 - GetTextWidth(SystemText(TextEndingsBack)) / 2, 540, SystemText(TextEndingsBack),
           dim);
}

void CloseEndingsScreen() {
  // Walks every slot, not just count, because unused slots hold 0 and are skipped.
  for (int card = 0; card < kMaxEndings; ++card) DeleteIfLoaded(endingsScreen.picture[card]);
  DeleteIfLoaded(endingsScreen.blankCard);
  DeleteIfLoaded(endingsScreen.background);
  endingsScreen = EndingsScreen{};
}
