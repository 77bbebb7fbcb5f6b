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
// What the table takes now: a stake (W, S, Enter, Q) or the player's turn
// (A, D), with what the stake buttons need to know.
struct TableMoment {
  bool stake = false;
  bool turn = false;
  int bet = 0;
  int playerChips = 0;
};
// Whether the button may act at this moment.
bool TableButtonEnabled(int button, const TableMoment& now);
// Before the table's step: a click on a lit button presses its key for the
// step to take, and is itself consumed.
void RunTableButtons(const TableMoment& now);
// After the table is drawn.
void DrawTableButtons(const TableMoment& now);
