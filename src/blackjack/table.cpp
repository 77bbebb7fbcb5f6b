#include "blackjack/table.h"

Purses purses;
TableState table;

void OpenTable() {}
void TableFrame() {}
void NewRound() {}
void OpenRound() {}
void DecideVerdict() {}
void SettlePlayerWin() {}
void SettleDealerWin() {}
void SettlePush() {}
void CloseTable() {}
void PlayReaction(const char*) {}
