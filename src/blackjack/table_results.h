// The verdict of a round, the three settlements and the dealer's spoken
// reactions (with their subtitles).
#pragma once

// The showdown's verdict, kept in table.tableSubstate while its result
// display runs.
enum Verdict { VerdictPlayerWins = 11, VerdictDealerWins = 12, VerdictPush = 13 };

// Compares the hands once the dealer's turn is over: sets the verdict and
// plays the dealer's reaction to it.
void DecideVerdict();
// Money moves by the stake: a win pays the stake twice (up to the purse's
// cap), a loss goes to the dealer, a push returns it.
void SettlePlayerWin();
void SettleDealerWin();
void SettlePush();
// Plays a reaction sound by name ("SE_07"), replacing the current one.
void PlayReaction(const char* name);
// One of two reaction sounds, picked by RandomInt(1).
void PlayEither(const char* first, const char* second);
// Stops and releases the reaction sound now playing, if any.
void StopReaction();
