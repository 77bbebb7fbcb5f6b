// Rollback: the game as it stood at each page's click wait, kept beside the
// backlog's pages, so that the player can return to an earlier page from the
// backlog. Points are taken by the backlog and belong to one stretch of
// story: a new game, a loaded one, the blackjack table and a script reloaded
// in dev mode start a new stretch, and pages of an earlier stretch cannot be
// returned to (a table round played is not undone). A script the story loads
// is not a barrier: a page of the script before it is returned to by loading
// that script again.
#pragma once

#include "scenario/backlog.h"
#include "scenario/play_records.h"

constexpr int kRollbackPathBytes = 100;
constexpr int kRollbackMusic = 4;    // looped tracks playing together that a point keeps
constexpr int kRollbackImages = 13;  // the stage's image fields, listed in rollback.cpp

struct RollbackPoint {
  int valid = 0;
  int stretch = 0;           // the stretch of story it belongs to
  PlayRecords records;       // lasting flags are not among them: they are not rolled back
  char scriptName[10] = {};  // the script loaded then, loaded again to return across a load
  char imagePaths[kRollbackImages][kRollbackPathBytes] = {};  // of the handles above
  char musicPaths[kRollbackMusic][kRollbackPathBytes] = {};   // the music playing; "" for none
  char voicePath[kRollbackPathBytes] = {};
};

// One point per backlog ring entry (same index).
struct Rollback {
  RollbackPoint points[kBacklogPages];
  int stretch = 0;
};
extern Rollback rollback;

// Points by backlog ring index. A page that waits for a click takes one;
// Backspace in the backlog, or a click on a page's mark, returns to it.
void TakeRollbackPoint(int ring);
bool RollbackAvailable(int ring);
void ForgetRollbackPoint(int ring);
// Whether the point is of this stretch and its script can still be loaded.
bool CanRollBackTo(int ring);
// False, and nothing changed, when CanRollBackTo is false.
bool RestoreRollbackPoint(int ring);
// A script load: earlier pages can no longer be returned to.
void NoteRollbackBarrier();
// Forgets every point (point by point: the record is large).
void ResetRollback();
