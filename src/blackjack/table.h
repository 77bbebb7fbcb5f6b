// The blackjack table scene: rounds, betting, hand-back to the story.
#pragma once

// The running table. Reset field by field when a table opens; the reaction
// sound deliberately outlives a closed table until the next new round.
struct TableState {
  int tablePhase = 0;
  int tableSubstate = 0;
  int bet = 0;
  int phaseCounter = 0;
  int dealCounter = 0;
  int reactionSound = 0;
  int music = 0;
  // The words of the reaction now spoken (Shift-JIS, from the text file
  // beside its sound), shown while it plays and at least kSubtitleFrames.
  char subtitle[100] = {};
  int subtitleFrames = 0;
};
constexpr int kSubtitleFrames = 120;
extern TableState table;

void OpenTable();
void TableFrame();
void NewRound();
void OpenRound();
// The table takes a stake (W, S, Enter, Q) / the player's turn (A, D) now.
bool TableTakesStake();
bool TableTakesTurn();
// The round is over and no stake is placed: the moment a save keeps.
bool TableBetweenRounds();
// Closes the table and hands back to the story by the outcome's script.
void CloseTable();
// Closes the table without handing back (the player leaves it for the title
// or a loaded game).
void LeaveTable();
// The story's state once the tutorial table is over, whatever its result:
// the next table is the second one, the first gauge is full. A new game that
// starts after the prologue takes this state on without playing the table.
void FinishTutorialTable();
// Called when the turn-up flips have ended: a natural goes straight to the
// showdown, any other hand starts the player's turn.
void FinishTurnUp();
