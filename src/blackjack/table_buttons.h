// The table's buttons: the stake up and down, the deal, the trick, hit and
// stand, each the click twin of its key (W, S, Enter, Q, A, D), lit when it
// may act, gold under the pointer.
#pragma once

enum TableButton {
  ButtonStakeUp = 0,
  ButtonStakeDown,
  ButtonDeal,
  ButtonTrick,
  ButtonHit,
  ButtonStand,
  TableButtonCount
};

// The button under (x, y), or -1.
int TableButtonAt(int x, int y);
// Whether the button may act now (the stake while betting, hit and stand in
// the player's turn).
bool TableButtonEnabled(int button);
// Before the table's step: a click on a lit button presses its key for the
// step to take, and is itself consumed.
void RunTableButtons();
// After the table is drawn.
void DrawTableButtons();
