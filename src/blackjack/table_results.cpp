// The verdict of a round, the three settlements and the dealer's reaction
// sounds. Money is counted in units of 500 yen; the two purses and the stake
// always hold 20 units together, except where a win is capped at 20.
#include "blackjack/table_results.h"

#include <algorithm>
#include <cstdio>

#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "core/preferences.h"
#include "core/story_settings.h"
#include "core/story_state.h"
#include "platform/cp932.h"
#include "platform/platform.h"

namespace {

constexpr int kPurseCap = 20;

// The dealer's gloat depends on whether the deck was stacked this round.
const char* Stacked(const char* stacked, const char* fair) {
  return cards.deckStacked ? stacked : fair;
}

// The subtitle of a spoken reaction is the first line of the text file of the
// same name ("resource/se/SE_07.txt"; a translation's own first, in its
// encoding, "resource/lang/en/se/SE_07.txt"); a sound without one shows none.
// The story's own file is in the story's encoding: shown in the other one,
// it is converted.
void ReadSubtitle(const char* name) {
  char asked[100];
  std::snprintf(asked, sizeof asked, "resource/se/%s.txt", name);
  char path[100];
  const bool translated = LocalizedResourcePath(asked, path, sizeof path);
  const int file = path[0] != 0 ? FileOpen(path) : -1;
  if (file == -1) return;
  if (FileAtEnd(file) == 0 && FileReadLine(table.subtitle, sizeof table.subtitle, file) == 0) {
    table.subtitle[sizeof table.subtitle - 1] = 0;
    table.subtitleFrames = kSubtitleFrames;
    const bool ownUtf8 = storySettings.encoding == StoryUtf8;
    if (!translated && ownUtf8 != (GetTextEncoding() == TextUtf8))
      ConvertTextField(table.subtitle, sizeof table.subtitle, !ownUtf8);
  } else {
    table.subtitle[0] = 0;
  }
  FileClose(file);
}

}  // namespace

void StopReaction() {
  if (table.reactionSound != 0) {
    StopSound(table.reactionSound);
    DeleteHandle(table.reactionSound);
  }
  table.reactionSound = 0;
  table.subtitle[0] = 0;
  table.subtitleFrames = 0;
}

void PlayReaction(const char* name) {
  StopReaction();
  char path[100];
  std::snprintf(path, sizeof path, "resource/se/%s.mp3", name);
  table.reactionSound = LoadSound(path);
  ApplyVoicePreference(table.reactionSound);
  PlaySound(table.reactionSound, PlayOnce, 1);
  ReadSubtitle(name);
}

void PlayEither(const char* first, const char* second) {
  PlayReaction(RandomInt(1) == 0 ? first : second);
}

void DecideVerdict() {
  int result = EvaluateHand(cards.dealerHand);
  table.tableSubstate = result;
  StopReaction();

  const bool playerNatural = IsNatural(cards.playerHand);
  const bool dealerNatural = IsNatural(cards.dealerHand);
  const int player = cards.playerHand.total;
  const int dealer = cards.dealerHand.total;

  // The first matching row decides; a three-card 21 against a dealer natural
  // counts as equal totals, which the dealer wins.
  if (result == HandBust) {
    table.tableSubstate = VerdictPlayerWins;
    PlayEither("SE_22", "SE_23");
  } else if (playerNatural && dealerNatural) {
    table.tableSubstate = VerdictPush;
    PlayReaction(Stacked("SE_31", "SE_30"));
  } else if (playerNatural) {
    table.tableSubstate = VerdictPlayerWins;
    PlayEither("SE_20", "SE_21");
  } else if (dealer >= player && dealerNatural) {
    table.tableSubstate = VerdictDealerWins;
    PlayReaction(Stacked("SE_25", "SE_24"));
  } else if (dealer == player) {
    table.tableSubstate = VerdictPush;
    static const char* const kPushSounds[3] = {"SE_32", "SE_33", "SE_34"};
    int pick = RandomInt(2);
    PlayReaction(kPushSounds[(pick >= 0 && pick <= 2) ? pick : 0]);
  } else if (dealer > player) {
    table.tableSubstate = VerdictDealerWins;
    PlayReaction(Stacked("SE_29", "SE_28"));
  } else {
    table.tableSubstate = VerdictPlayerWins;
    PlayReaction(Stacked("SE_27", "SE_26"));
  }
}

void SettlePlayerWin() {
  purses.playerChips = std::min(purses.playerChips + 2 * table.bet, kPurseCap);
  purses.dealerChips = std::max(purses.dealerChips - table.bet, 0);
  table.bet = 0;
}

void SettleDealerWin() {
  purses.dealerChips += table.bet;
  table.bet = 0;
}

void SettlePush() {
  purses.playerChips += table.bet;
  table.bet = 0;
}
