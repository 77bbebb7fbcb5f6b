// The backlog of passed pages and the auto-advance of click waits: player
// comforts over the story. Neither changes anything while it is not used.
#pragma once

#include "scenario/text_window.h"

constexpr int kBacklogPages = 200;

// A page as it was shown: its rows (names already in them), the speaker name
// and the voice that went with it ("" when none).
struct BacklogPage {
  char rows[kPageRows][kRowBytes] = {};
  int rowCount = 0;
  char speaker[20] = {};
  char voicePath[100] = {};
};

// The last kBacklogPages pages in a ring, oldest at `first`.
struct Backlog {
  BacklogPage pages[kBacklogPages];
  int first = 0;
  int count = 0;
  int newestOpen = 0;  // 1: the newest entry is the page still on screen and may grow
  // After a return to an earlier page: the entries that followed it, kept in
  // the ring's slots after `count` (their rollback points too) so the wheel
  // can go forward through them again; 0 once the story plays on.
  int ahead = 0;
  int refusedFrames = 0;  // frames left of the note that no earlier page can be returned to
  int open = 0;           // 1 while the backlog is shown over the story
  int scroll = 0;         // entries between the newest and the bottom one shown
  int replayHandle = 0;   // the voice played again from the backlog
  int autoOn = 0;
  int autoFrames = 0;  // frames waited at the click wait since its voice ended
};
extern Backlog backlog;

// The oldest-first entry i (0..count-1), or nullptr.
const BacklogPage* BacklogEntry(int i);
// At the end of a click wait: the page as shown, still open to grow.
void RecordShownPage();
// When the page is emptied: the page is passed for good.
void RecordClearedPage();
// Forgets every page (a loaded game or a new one) and closes the view.
void ClearBacklog();
// Text layer step: Tab toggles auto-advance; its indicator is drawn while on.
void ToggleAutoAdvance();
// Text layer step (while typing, at a click wait or a choice): opens, runs
// and draws the backlog. True
// while it holds the story (the rest of the step is skipped).
bool RunBacklog();
// Opens the view (from the system menu); nothing when no page has passed.
void OpenBacklog();
// Text layer step: with auto-advance on, ends a click wait as a click would,
// once the page's voice has finished and the page has had time to be read.
void AutoAdvanceClickWait();
// Frames an auto-advanced page stays after its voice: grows with its length.
int AutoAdvanceDelay(const char (&rows)[kPageRows][kRowBytes]);

// Returns the game to the oldest-first entry i (its rollback point,
// scenario/rollback.h). The pages after it leave the backlog but are kept
// ahead, to go forward to again, until the story plays on.
void RollBackToEntry(int i);
// The page before the one on screen, the newest that can be returned to; when
// none can (none passed yet, or only pages before a script load such as the
// blackjack table's), a short note says so. False when nothing changed.
bool RollBackOnePage();
// To the next page kept ahead that can be returned to; false when none.
bool RollForwardOnePage();
// Returns to the newest page that can be returned to; false when none can.
bool RollBackToNewestPage();
