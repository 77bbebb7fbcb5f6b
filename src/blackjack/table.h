// The blackjack table scene: rounds, betting, verdicts, settlement, hand-back.
#pragma once

// Shared with the story and kept in a save.
struct Purses {
  int playerChips = 0;
  int dealerChips = 0;
  int blackjackRounds = 0;
};
extern Purses purses;

struct TableState {
  int tablePhase = 0;
  int tableSubstate = 0;
  int bet = 0;
  int phaseCounter = 0;
  int dealCounter = 0;
  int reactionSound = 0;
  int music = 0;
};
extern TableState table;

void OpenTable();
void TableFrame();
void NewRound();
void OpenRound();
void DecideVerdict();
void SettlePlayerWin();
void SettleDealerWin();
void SettlePush();
void CloseTable();
// Plays a reaction sound by name ("SE_07"), replacing the current one.
void PlayReaction(const char* name);
