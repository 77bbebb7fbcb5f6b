// The blackjack table read aloud for self-voicing: what the table shows as it
// changes (the round and the purses when betting opens, the bet, each card as
// it is turned up, both totals, the round's result), found by comparing the
// table with what was last said, so the table's own steps need no calls.
#pragma once

#include "blackjack/cards.h"

struct TableVoice {
  int phase = 0;  // the table's phase when last looked at
  int bet = -1;
  int trick = 0;
  int playerTotal = 0;
  int dealerTotal = 0;
  int result = 0;                    // the round's result already said
  int playerCards[kHandSlots] = {};  // the card said in each slot, 0 for none
  int dealerCards[kHandSlots] = {};
};
extern TableVoice tableVoice;

// Says what changed at the table since the last frame (self-voicing only).
void VoiceTableChanges();
