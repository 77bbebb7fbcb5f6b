// Card motion at the table: the shoe filling up, the turn-up flips, and the
// deal of one card from the shoe into a hand, which the player's hit and the
// dealer's draw share. The motion's counters live in tableDraw (table_draw.h);
// shoe card 0's state is the step of whichever machine runs (CardStep).
#pragma once

#include "blackjack/cards.h"

// Eased motions: t counts up to kEaseEnd, where the sine is exactly 1.
constexpr float kEaseK = 0.013089969f;  // pi / 240 in single precision
constexpr float kEaseEnd = 120.0f;
// sin(t * K) in single precision, exactly 1 at t = 120 so motions land on
// their targets.
float EaseSine(float t);

// Every shoe card back at the right edge, ready to slide in; both hands empty.
void ResetShoeAndHands();
// One frame of shoe card k: sliding in, waiting for the shoe to fill, or
// turning up the first cards (shoe cards 0 and 1).
void UpdateShoeCard(int k);
// One frame of the player's hit: a card dealt to the next slot, then its
// verdict in table.tableSubstate.
void RunHitMachine();
// One frame of the dealer's draw (steps 1-4) or of the hole card turning over
// before the verdict (steps 5-6).
void RunDealerMachine();

// One frame of turning a card over. NarrowCard returns true on the frame the
// face is put on (scale 0); WidenCard returns true on the frame the card is
// back to full width and the turn is over.
bool NarrowCard(CardSlot& slot);
bool WidenCard(CardSlot& slot);
