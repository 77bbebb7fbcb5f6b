// The table read aloud: one comparison a frame between the table's records and
// what was last said.
#include "blackjack/table_voice.h"

#include <stdio.h>

#include <string>

#include "blackjack/table.h"
#include "blackjack/table_draw.h"
#include "blackjack/table_results.h"
#include "core/preferences.h"
#include "core/self_voicing.h"
#include "core/speech_text.h"
#include "core/story_state.h"

TableVoice tableVoice;

namespace {

constexpr int kPhaseBetting = 2;
constexpr int kPhasePlayerTurn = 5;
constexpr int kPhaseShowdown = 7;
constexpr int kBust = 100;  // beside the verdicts, which share the substate's numbers

// A face-up card's name, "" for a face-down or empty slot.
std::string CardName(const CardSlot& slot) {
  if (!slot.visible || slot.card < 1 || slot.card > 52) return "";
  if (slot.image == 0 || slot.image == tableDraw.cardBack) return "";
  const int rank = CardRank(slot.card);
  const int suit = (slot.card - 1) / 13;
  return SpeechCardName(suit, rank);
}

// Says the newly turned cards of one hand.
void SayNewCards(const Hand& hand, int (&said)[kHandSlots], SpeechTextId whose) {
  for (int i = 0; i < kHandSlots; ++i) {
    const CardSlot& slot = hand.slots[i];
    const int shown = CardName(slot).empty() ? 0 : slot.card;
    if (shown == said[i]) continue;
    said[i] = shown;
    if (shown != 0) SayAloudUtf8(SpeechFormat(whose, CardName(slot).c_str()));
  }
}

void SayTotal(int total, int& said, SpeechTextId what) {
  if (total == said) return;
  said = total;
  if (total > 0) SayAloudUtf8(SpeechFormat(what, std::to_string(total).c_str()));
}

// The round's result: a bust in the player's turn, a verdict at the showdown.
void SayResult() {
  int result = 0;
  if (table.tablePhase == kPhasePlayerTurn && table.tableSubstate == HandBust) result = kBust;
  if (table.tablePhase == kPhaseShowdown) result = table.tableSubstate;
  if (result == tableVoice.result) return;
  tableVoice.result = result;
  SpeechTextId id;
  switch (result) {
    case VerdictPlayerWins:
      id = SpeechTablePlayerWins;
      break;
    case VerdictDealerWins:
      id = SpeechTableDealerWins;
      break;
    case VerdictPush:
      id = SpeechTablePush;
      break;
    case kBust:
      id = SpeechTableBust;
      break;
    default:
      return;
  }
  SayAloudUtf8(SpeechString(id));
}

}  // namespace

void VoiceTableChanges() {
  if (!prefs.selfVoicing) return;
  if (table.tablePhase == kPhaseBetting && tableVoice.phase != kPhaseBetting) {
    // A new round: what was said of the last one is forgotten.
    const int round = purses.blackjackRounds;
    tableVoice = TableVoice{};
    tableVoice.phase = kPhaseBetting;
    tableVoice.bet = table.bet;
    SayAloudUtf8(SpeechFormat(
        round == 0 ? SpeechTablePractice : SpeechTableRound, std::to_string(round).c_str(),
        std::to_string(purses.playerChips).c_str(), std::to_string(purses.dealerChips).c_str()));
  }
  tableVoice.phase = table.tablePhase;
  if (table.tablePhase == kPhaseBetting && table.bet != tableVoice.bet) {
    tableVoice.bet = table.bet;
    SayAloudUtf8(SpeechFormat(SpeechTableBet, std::to_string(table.bet).c_str()));
  }
  if (cards.trickPending != tableVoice.trick) {
    tableVoice.trick = cards.trickPending;
    if (cards.trickPending) SayAloudUtf8(SpeechString(SpeechTableTrick));
  }
  SayNewCards(cards.dealerHand, tableVoice.dealerCards, SpeechTableDealerCard);
  SayNewCards(cards.playerHand, tableVoice.playerCards, SpeechTablePlayerCard);
  SayTotal(cards.playerHand.total, tableVoice.playerTotal, SpeechTablePlayerTotal);
  SayTotal(cards.dealerHand.total, tableVoice.dealerTotal, SpeechTableDealerTotal);
  SayResult();
}
