// The result displays that close a round (the player wins, the dealer wins, a
// push) and the result word that flies across them. Each runs one frame a
// call while the showdown shows its verdict.
#pragma once

void RunPlayerWinsDisplay();
void RunDealerWinsDisplay();
void RunPushDisplay();
// Moves the result word's letters; DrawResultWord draws them (from DrawTable).
void RunResultWord();
void DrawResultWord();
// Ends any result display: empty hands, counters reset, substate 20.
void EndResultDisplay();
