#include "blackjack/table_draw.h"

TableDrawState tableDraw;

void LoadTableImages() {}
void ResetShoeAndHands() {}
void DrawTable() {}
void UpdateShoeCard(int) {}
void RunHitMachine() {}
void RunDealerMachine() {}
void RunPlayerWinsDisplay() {}
void RunDealerWinsDisplay() {}
void RunPushDisplay() {}
void RunResultWord() {}
