// The blackjack table scene: opening and closing, the course of a round
// (shoe fill, betting, deal, turn-up, the player's and the dealer's turns,
// showdown) and the next-round-or-close rule. Card motion lives in
// card_motion.cpp, drawing in table_draw.cpp, the result displays in
// table_displays.cpp; verdicts, settlement and reaction sounds in
// table_results.cpp.
#include "blackjack/table.h"

#include "blackjack/card_motion.h"
#include "blackjack/cards.h"
#include "blackjack/table_buttons.h"
#include "blackjack/table_displays.h"
#include "blackjack/table_draw.h"
#include "blackjack/table_outcomes.h"
#include "blackjack/table_results.h"
#include "blackjack/table_voice.h"
#include "core/input.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "platform/platform.h"

TableState table;

namespace {

enum TablePhase {
  PhaseClosed = 0,
  PhaseShoeFill = 1,
  PhaseBetting = 2,
  PhaseDeal = 3,
  PhaseTurnUp = 4,
  PhasePlayerTurn = 5,
  PhaseDealerTurn = 6,
  PhaseShowdown = 7
};

// Substates shared by several phases.
constexpr int kSubNextRound = 20;
constexpr int kSubClosing = 21;

constexpr int kStartingChips = 10;
constexpr int kReshuffleBelow = 18;  // a round never uses more cards than this
constexpr int kShoeCards = 10;
constexpr int kShoeLaunchGap = 15;
constexpr int kDealGap = 31;  // frames between dealt cards, and before dealing

const char* const kMusicPath = "resource/bgm/BGM03.mp3";

// The dealer stands at 17 or more, and with a full hand.
bool DealerStands() {
  return cards.dealerHand.total >= 17 || HandCardCount(cards.dealerHand) >= kHandSlots;
}

// The player stands (by D, by reaching 21, or by a refused hit): the dealer's
// total now includes the face-down hole card.
void PlayerStands() {
  EvaluateHand(cards.dealerHand);
  table.tableSubstate = 0;
  table.tablePhase = PhaseDealerTurn;
}

void RunShoeFill() {
  if (interp.timedWait > 0) {
    --interp.timedWait;
    return;
  }
  if (table.dealCounter < kShoeCards) {
    ++table.phaseCounter;
    if (table.phaseCounter == kShoeLaunchGap * table.dealCounter + 1) {
      tableDraw.shoeCards[table.dealCounter].active = 1;
      ++table.dealCounter;
      if (table.dealCounter == kShoeCards) table.phaseCounter = 0;
    }
  }
  for (int k = 0; k < kShoeCards && table.tablePhase == PhaseShoeFill; ++k) {
    if (tableDraw.shoeCards[k].active) UpdateShoeCard(k);
  }
}

void RunBetting() {
  if (table.tableSubstate == 0) {
    // Only the first pressed key of W, S, Q, Space/Enter counts.
    if (KeyPressed(KeyW)) {
      if (purses.playerChips > 0) {
        ++table.bet;
        --purses.playerChips;
      }
    } else if (KeyPressed(KeyS)) {
      if (table.bet > 0) {
        --table.bet;
        ++purses.playerChips;
      }
    } else if (KeyPressed(KeyQ)) {
      if (!cards.trickPending && gauges.gauge2 > 0) {
        --gauges.gauge2;
        cards.trickPending = 1;
      }
    } else if (KeyPressed(KeySpace) || KeyPressed(KeyEnter)) {
      if (table.bet > 0) table.tableSubstate = 1;
    }
    return;
  }
  ++table.phaseCounter;
  if (table.phaseCounter < kDealGap) return;
  ForceDealerNatural(purses.dealerChips, table.bet);
  if (cards.trickPending) ApplyPlayerTrick();
  table.phaseCounter = 0;
  table.dealCounter = 0;
  table.tableSubstate = 0;
  table.tablePhase = PhaseDeal;
}

// Deals the next card of the opening four face down; the deck entry is
// cleared behind it.
void DealOpeningCard(int index) {
  static const int kSlot[4] = {0, 1, 0, 1};
  static const int kX[4] = {260, 460, 260, 460};
  static const int kY[4] = {60, 60, 340, 340};
  Hand& hand = index < 2 ? cards.dealerHand : cards.playerHand;
  CardSlot& slot = hand.slots[kSlot[index]];
  slot.card = DrawTopCard();
  if (cards.deckTop >= 0 && cards.deckTop < 52) cards.deck[cards.deckTop] = -1;
  slot.image = tableDraw.cardBack;
  slot.visible = 1;
  slot.x = kX[index];
  slot.y = kY[index];
  slot.scale = 1.0;
}

void RunDeal() {
  ++table.phaseCounter;
  if (table.phaseCounter < kDealGap) return;
  table.phaseCounter = 0;
  if (table.dealCounter < 4) {
    DealOpeningCard(table.dealCounter);
    ++table.dealCounter;
    return;
  }
  table.dealCounter = 0;
  CardStep() = 3;
  tableDraw.shoeCards[1].state = 3;
  table.tablePhase = PhaseTurnUp;
}

// Substate 20: start the next round, or start closing the table.
void NextRoundOrClose() {
  cards.deckStacked = 0;
  if (purses.blackjackRounds == 0 || purses.dealerChips <= 0 || purses.playerChips <= 0 ||
      purses.blackjackRounds == 7) {
    StartFade(FadeToBlack, 20);
    interp.timedWait = 20;
    table.tableSubstate = kSubClosing;
    return;
  }
  if (purses.blackjackRounds < kMaxBlackjackRounds) ++purses.blackjackRounds;
  cards.dealerHand.total = 0;
  cards.playerHand.total = 0;
  table.tableSubstate = 0;
  table.phaseCounter = 0;
  table.dealCounter = 0;
  if (cards.deckTop >= kReshuffleBelow) {
    OpenRound();
    table.tablePhase = PhaseBetting;
  } else {
    NewRound();
    table.tablePhase = PhaseShoeFill;
  }
}

// Substate 21: wait out the fade to black, then hand back to the story.
void RunCloseCountdown() {
  if (interp.timedWait > 0) {
    --interp.timedWait;
    return;
  }
  const TableStage stage = TableStageOf(purses.blackjackRounds);
  TableEnding ending = EndingRoundsPlayed;
  if (stage == TablePractice) {
    ending = EndingPracticeOver;
  } else if (purses.dealerChips <= 0) {
    ending = EndingDealerBroke;
  } else if (purses.playerChips <= 0) {
    ending = EndingPlayerBroke;
  }
  interp.resultCode = TableOutcomeFor(stage, ending).resultCode;
  CloseTable();
  table.tableSubstate = 0;
}

// Runs a result display and, while it goes on, the flying result word.
void RunResultDisplay(void (*display)()) {
  display();
  if (table.tableSubstate != kSubNextRound) RunResultWord();
}

// Substates 20 and 21, the same in the player's turn and the showdown.
bool RunRoundEnd() {
  if (table.tableSubstate == kSubNextRound) {
    NextRoundOrClose();
    return true;
  }
  if (table.tableSubstate == kSubClosing) {
    RunCloseCountdown();
    return true;
  }
  return false;
}

void RunPlayerTurn() {
  if (RunRoundEnd()) return;
  switch (table.tableSubstate) {
    case 0:
      if (KeyPressed(KeyA)) {
        if (HandCardCount(cards.playerHand) >= kHandSlots) {
          PlayerStands();  // no slot left: the hit is refused
        } else {
          CardStep() = 1;
          table.tableSubstate = 1;
        }
      } else if (KeyPressed(KeyD)) {
        PlayerStands();
      }
      break;
    case 1:
      RunHitMachine();
      break;
    case HandTwentyOne:
      PlayerStands();
      break;
    case HandBust:
      RunResultDisplay(RunDealerWinsDisplay);
      break;
    default:
      break;
  }
}

void RunDealerTurn() {
  if (table.tableSubstate == 0) {
    table.tableSubstate = 1;
    if (DealerStands()) {
      CardStep() = 5;
      table.tablePhase = PhaseShowdown;
    } else {
      CardStep() = 1;
    }
    return;
  }
  if (DealerStands()) {
    CardStep() = 5;
    table.tablePhase = PhaseShowdown;
  }
  RunDealerMachine();
}

void RunShowdown() {
  if (RunRoundEnd()) return;
  switch (table.tableSubstate) {
    case 1:
      RunDealerMachine();
      break;
    case VerdictPlayerWins:
      RunResultDisplay(RunPlayerWinsDisplay);
      break;
    case VerdictDealerWins:
      RunResultDisplay(RunDealerWinsDisplay);
      break;
    case VerdictPush:
      RunResultDisplay(RunPushDisplay);
      break;
    default:
      break;
  }
}

void StepTable() {
  switch (table.tablePhase) {
    case PhaseShoeFill:
      RunShoeFill();
      break;
    case PhaseBetting:
      RunBetting();
      break;
    case PhaseDeal:
      RunDeal();
      break;
    case PhaseTurnUp:
      UpdateShoeCard(0);
      UpdateShoeCard(1);
      break;
    case PhasePlayerTurn:
      RunPlayerTurn();
      break;
    case PhaseDealerTurn:
      RunDealerTurn();
      break;
    case PhaseShowdown:
      RunShowdown();
      break;
    default:
      break;
  }
}

TableMoment Moment() {
  TableMoment now;
  now.stake = TableTakesStake();
  now.turn = TableTakesTurn();
  now.bet = table.bet;
  now.playerChips = purses.playerChips;
  return now;
}

void ReleaseHandle(int& handle) {
  if (handle != 0) DeleteHandle(handle);
  handle = 0;
}

}  // namespace

void OpenTable() {
  LoadTableImages();
  table.music = LoadSound(kMusicPath);
  ApplyMusicPreference(table.music);
  PlaySound(table.music, PlayLoop, 1);
  // The first table, or purses that could not play a round (only a forged
  // save brings an empty purse to a table), start afresh.
  if (purses.blackjackRounds <= 1 || purses.dealerChips <= 0 || purses.playerChips <= 0) {
    purses.dealerChips = kStartingChips;
    purses.playerChips = kStartingChips;
  }
  table.bet = 0;
  NewRound();
  // A zero fade length would leave the overlay nothing to divide by.
  StartFade(FadeFromBlack, shell.fadeFrames <= 0 ? 1 : shell.fadeFrames);
  interp.timedWait = 30;
  cards.deckStacked = 0;
  cards.trickPending = 0;
  table.tablePhase = PhaseShoeFill;
  table.tableSubstate = 0;
}

void TableFrame() {
  if (table.tablePhase == PhaseClosed) return;
  // The system menu and the preferences hold the table where it stands.
  if (interp.waitFlags[WaitFlagMenu] == 0) {
    RunTableButtons(Moment());  // a click on a button is its key's press
    StepTable();
  }
  if (table.tablePhase != PhaseClosed) {
    DrawTable();
    DrawTableButtons(Moment());
  }
  VoiceTableChanges();
}

void NewRound() {
  ShuffleDeck();
  ResetShoeAndHands();
  table.phaseCounter = 0;
  table.dealCounter = 0;
  cards.deckStacked = 0;
  StopReaction();
  if (purses.blackjackRounds == 0) {
    PlayReaction("SE_start");
  } else if (purses.playerChips == purses.dealerChips) {
    PlayEither("SE_00", "SE_01");
  } else if (purses.playerChips < purses.dealerChips) {
    PlayEither("SE_02", "SE_03");
  }
}

void OpenRound() {
  StopReaction();
  if (purses.blackjackRounds == 0) {
    PlayReaction("SE_07");  // the tutorial round is never stacked
    return;
  }
  StackForDealer();
  if (cards.deckStacked) {
    if (purses.dealerChips == 1) {
      PlayReaction("SE_14");
    } else if (purses.playerChips == 1) {
      PlayReaction("SE_17");
    } else {
      PlayEither("SE_09", "SE_11");
    }
  } else if (purses.dealerChips == 1) {
    PlayEither("SE_12", "SE_13");
  } else if (purses.playerChips == 1) {
    PlayEither("SE_15", "SE_16");
  } else {
    PlayEither("SE_08", "SE_10");
  }
}

void FinishTurnUp() {
  if (EvaluateHand(cards.playerHand) == HandTwentyOne) {
    // A two-card 21 is a natural: no player's turn, no dealer draws.
    CardStep() = 5;
    table.tablePhase = PhaseShowdown;
    table.tableSubstate = 1;
  } else {
    table.tablePhase = PhasePlayerTurn;
    table.tableSubstate = 0;
  }
}

void FinishTutorialTable() {
  gauges.gauge2 = 0;
  purses.blackjackRounds = 1;
  gauges.gauge1 = 4;
  gauges.gaugesVisible = 1;
}

namespace {

void ReleaseTable() {
  ReleaseHandle(tableDraw.background);
  ReleaseHandle(tableDraw.cardBack);
  table.tablePhase = PhaseClosed;
  cards.dealerHand.total = 0;
  cards.playerHand.total = 0;
  if (table.music != 0) StopSound(table.music);
  ReleaseHandle(table.music);
  StopReaction();  // the last reaction's sound, loaded for the table only
  // Faces and letters are loaded afresh at every opening; release them too.
  for (int& face : tableDraw.cardFaces) ReleaseHandle(face);
  for (int& letter : tableDraw.letters) ReleaseHandle(letter);
}

// The story goes on with the script the table's outcome names.
void HandBack() {
  switch (interp.resultCode) {
    case 0:
      FinishTutorialTable();
      break;
    case 2:
    case 3:
    case 4:
      gauges.gaugesVisible = 0;
      break;
    case 10:
      if (purses.blackjackRounds < kMaxBlackjackRounds) ++purses.blackjackRounds;
      gauges.gaugesVisible = 1;
      break;
    default:
      break;
  }
  // The story goes on with the outcome's script: loaded by the frame loop
  // after this step, as the shell opens scenes.
  RequestScene(SceneRequestTableDone);
}

}  // namespace

bool TableTakesStake() {
  return table.tablePhase == PhaseBetting && table.tableSubstate == 0;
}

bool TableTakesTurn() {
  return table.tablePhase == PhasePlayerTurn && table.tableSubstate == 0;
}

bool TableBetweenRounds() {
  return table.tablePhase == PhaseBetting && table.tableSubstate == 0 && table.bet == 0;
}

void LeaveTable() {
  if (table.tablePhase == PhaseClosed) return;
  ReleaseTable();
}

void CloseTable() {
  ReleaseTable();
  HandBack();
}
