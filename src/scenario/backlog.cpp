// The backlog and auto-advance.
//
// Pages enter the backlog when the player passes them: at the end of a click
// wait (the page may still grow after it, so the newest entry stays open and
// is updated while the rows only extend) and when the page is emptied (the
// entry is closed). The view opens at a click wait and holds the story until
// it closes; Escape and the right button that close it are consumed so the
// system menu does not open on the same press.
//
// Invariants: 0 <= first < kBacklogPages, 0 <= count <= kBacklogPages,
// 0 <= scroll < count while open; every copied text stays terminated.
#include "scenario/backlog.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "core/input.h"
#include "core/preferences.h"
#include "core/speech_text.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "core/text_markup.h"
#include "platform/platform.h"
#include "scenario/choice.h"
#include "scenario/rollback.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"

Backlog backlog;

namespace {

constexpr int kTextRight = 776;  // the rows' right margin
constexpr int kEntryGap = 16;
constexpr int kViewBottom = 572;
constexpr int kViewTop = 24;
constexpr int kAutoBaseFrames = 90;
constexpr int kAutoFramesPerChar = 4;
constexpr int kMarkRight = 36;  // a click left of this on an entry goes back to it
constexpr int kRefusedNoteFrames = 120;
constexpr int kNoteX = 300;  // where the skip's note stands, below the top edge
constexpr int kNoteY = 36;

BacklogPage& Slot(int i) {
  return backlog.pages[(backlog.first + i) % kBacklogPages];
}

int ShownRowCount() {
  int count = 0;
  for (int r = 0; r < kPageRows; ++r)
    if (page.rows[r][0] != 0) count = r + 1;
  return count;
}

// True when every row of the entry is the start of the same row on the page:
// the page on screen is the entry's page, grown.
bool PageExtends(const BacklogPage& entry) {
  for (int r = 0; r < kPageRows; ++r) {
    const size_t n = strnlen(entry.rows[r], kRowBytes);
    if (strncmp(entry.rows[r], page.rows[r], n) != 0) return false;
  }
  return true;
}

// True when the page shows exactly the entry's rows: nothing new since it was taken.
bool PageUnchanged(const BacklogPage& entry) {
  for (int r = 0; r < kPageRows; ++r)
    if (strncmp(entry.rows[r], page.rows[r], kRowBytes - 1) != 0) return false;
  return true;
}

void CopyPage(BacklogPage& entry) {
  for (int r = 0; r < kPageRows; ++r) {
    memcpy(entry.rows[r], page.rows[r], kRowBytes);
    entry.rows[r][kRowBytes - 1] = 0;
  }
  entry.rowCount = ShownRowCount();
  memset(entry.speaker, 0, sizeof entry.speaker);
  if (page.nameBoxShown != 0)
    snprintf(entry.speaker, sizeof entry.speaker, "%.*s", static_cast<int>(sizeof page.speakerName),
             page.speakerName);
  // A voice already stopped (the wait ended) leaves the entry's own voice.
  if (sounds.voicePath[0] != 0)
    snprintf(entry.voicePath, sizeof entry.voicePath, "%.*s",
             static_cast<int>(sizeof sounds.voicePath), sounds.voicePath);
}

int RingIndex(int i) {
  return (backlog.first + i) % kBacklogPages;
}

// atWait: the page waits for a click, and the game as it stands becomes the
// entry's rollback point.
void RecordPage(bool atWait) {
  // The story plays on: the pages ahead of a return are gone for good.
  backlog.ahead = 0;
  if (ShownRowCount() == 0) return;
  if (backlog.newestOpen != 0 && backlog.count > 0 && PageExtends(Slot(backlog.count - 1))) {
    // Emptied with no new text since its wait: a voice or a speaker set up
    // since then is the next page's, and the entry stays as it was read.
    if (!atWait && PageUnchanged(Slot(backlog.count - 1))) return;
    CopyPage(Slot(backlog.count - 1));
    if (atWait) TakeRollbackPoint(RingIndex(backlog.count - 1));
    return;
  }
  if (backlog.count < kBacklogPages) {
    backlog.count += 1;
  } else {
    backlog.first = (backlog.first + 1) % kBacklogPages;
  }
  BacklogPage& entry = Slot(backlog.count - 1);
  entry = BacklogPage{};
  CopyPage(entry);
  backlog.newestOpen = 1;
  if (atWait)
    TakeRollbackPoint(RingIndex(backlog.count - 1));
  else
    ForgetRollbackPoint(RingIndex(backlog.count - 1));
}

// Entries that can be returned to: every one with a point of the present
// stretch of story, except the page on screen itself.
bool ShowsRollbackMark(int i) {
  if (i == backlog.count - 1 && backlog.newestOpen != 0) return false;
  return RollbackAvailable(RingIndex(i));
}

void StopReplay() {
  if (backlog.replayHandle == 0) return;
  StopSound(backlog.replayHandle);
  DeleteHandle(backlog.replayHandle);
  backlog.replayHandle = 0;
}

// Plays the voice again on a handle of its own, so the story's voice and
// its record stay as they are.
void Replay(const BacklogPage& entry) {
  if (entry.voicePath[0] == 0) return;
  StopReplay();
  backlog.replayHandle = LoadSound(entry.voicePath);
  if (backlog.replayHandle == -1) {
    backlog.replayHandle = 0;
    return;
  }
  ApplyVoicePreference(backlog.replayHandle);
  PlaySound(backlog.replayHandle, PlayOnce, 1);
}

// An entry's font size: the story's text size, as large as its rows fit
// between the text's left edge and the screen's right margin.
int EntryFontSize(const BacklogPage& entry) {
  const char* rows[kPageRows];
  const int count = entry.rowCount < kPageRows ? entry.rowCount : kPageRows;
  for (int r = 0; r < count; ++r) rows[r] = entry.rows[r];
  return FittingFontSize(rows, count, kTextRight - 80);
}

bool RowHoldsRuby(const char* row) {
  return HoldsRuby(row, kRowBytes, GetTextEncoding() != TextUtf8);
}

// Rows with ruby take its room above them, as on the page.
int EntryHeight(const BacklogPage& entry) {
  const int size = EntryFontSize(entry);
  const int line = StoryRowHeight(size);
  int height = line * (entry.rowCount + (entry.speaker[0] != 0 ? 1 : 0)) + kEntryGap;
  for (int r = 0; r < entry.rowCount && r < kPageRows; ++r)
    if (RowHoldsRuby(entry.rows[r])) height += RubyRoom(size);
  return height;
}

// Walks the shown entries from the bottom of the view up: the bottom one is
// `scroll` entries older than the newest. visit(index, top) returns false to
// stop. The bottom entry is always visited.
template <typename Visit>
void ForShownEntries(Visit visit) {
  int bottom = kViewBottom;
  for (int i = backlog.count - 1 - backlog.scroll; i >= 0; --i) {
    const int top = bottom - EntryHeight(Slot(i));
    if (top < kViewTop && i != backlog.count - 1 - backlog.scroll) return;
    if (!visit(i, top)) return;
    bottom = top;
  }
}

// The backlog is a page of its own: an opaque panel over the whole story,
// so nothing of the live page (its rows, its speaker's plate) shows through,
// and every entry shows the speaker it was read under.
void DrawBacklog() {
  DrawImage(0, 0, media.blackImage, 0);
  SetFontSize(18);
  const unsigned white = MakeColor(255, 255, 255);
  const unsigned gold = MakeColor(255, 220, 140);
  ForShownEntries([&](int i, int top) {
    const BacklogPage& entry = Slot(i);
    const int size = EntryFontSize(entry);
    const int line = StoryRowHeight(size);
    SetFontSize(size);
    int y = top;
    if (entry.voicePath[0] != 0) DrawText(40, y, SystemText(TextBacklogVoiceMark), gold);
    if (ShowsRollbackMark(i)) DrawText(16, y, SystemText(TextBacklogRollbackMark), gold);
    if (entry.speaker[0] != 0) {
      DrawText(64, y, entry.speaker, gold);
      y += line;
    }
    for (int r = 0; r < entry.rowCount && r < kPageRows; ++r, y += line) {
      if (RowHoldsRuby(entry.rows[r])) y += RubyRoom(size);
      DrawMarkedText(80, y, entry.rows[r], white);
    }
    return true;
  });
}

void ClickEntry() {
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  ForShownEntries([&](int i, int top) {
    const int bottom = top + EntryHeight(Slot(i));
    if (y < top || y >= bottom) return true;
    if (x < kMarkRight && ShowsRollbackMark(i)) {
      RollBackToEntry(i);
      // The click is spent on going back: the page returned to waits for a
      // click of its own.
      input.mouseLeftHold += 1;
    } else {
      Replay(Slot(i));
    }
    return false;
  });
}

void CloseBacklog() {
  StopReplay();
  backlog.open = 0;
  backlog.scroll = 0;
}

bool ClosePressed() {
  return KeyPressed(KeyEscape) || KeyPressed(KeyPageDown) || input.mouseRightHold == 1;
}

// One frame of the open view; false once it has closed.
bool RunOpenBacklog() {
  const int wheel = GetMouseWheel();
  if (ClosePressed()) {
    // Consumed: the menu check at the next frame's start must not see them.
    if (KeyPressed(KeyEscape)) input.keyHold[KeyEscape] += 1;
    if (input.mouseRightHold == 1) input.mouseRightHold += 1;
    CloseBacklog();
    return false;
  }
  int scroll = backlog.scroll;
  if (KeyPressed(KeyUp)) scroll += 1;
  if (KeyPressed(KeyDown)) scroll -= 1;
  // Bounded before adding: a wheel count is a small number of notches.
  if (wheel > -kBacklogPages && wheel < kBacklogPages) scroll += wheel;
  if (wheel < 0 && scroll < 0) {
    CloseBacklog();
    return false;
  }
  if (scroll > backlog.count - 1) scroll = backlog.count - 1;
  if (scroll < 0) scroll = 0;
  backlog.scroll = scroll;
  if (KeyPressed(KeyBackspace) && ShowsRollbackMark(backlog.count - 1 - scroll)) {
    RollBackToEntry(backlog.count - 1 - scroll);
    return false;
  }
  if (input.mouseLeftHold == 1) ClickEntry();
  if (backlog.open == 0) return false;  // a click on a mark went back
  DrawBacklog();
  return true;
}

// The characters the rows show (their markup and ruby not counted).
int CharacterCount(const char (&rows)[kPageRows][kRowBytes]) {
  int count = 0;
  for (int r = 0; r < kPageRows; ++r) {
    const std::string words = ShownWords(rows[r], kRowBytes, GetTextEncoding() != TextUtf8);
    for (size_t i = 0; i < words.size(); i += static_cast<size_t>(CharBytes(words.c_str() + i)))
      ++count;
  }
  return count;
}

// The note that no earlier page can be returned to, for two seconds, on a
// dark band as the skip's note is.
void DrawRefusedNote() {
  if (backlog.refusedFrames <= 0) return;
  backlog.refusedFrames -= 1;
  const int fontBefore = GetFontSize();
  SetFontSize(16);
  const std::string note = GameText(SpeechString(SpeechRollbackRefused));
  const int width = GetTextWidth(note.c_str());
  SetBlend(1, 176);
  FillBox(kNoteX - 10, kNoteY - 4, kNoteX + width + 10, kNoteY + 22, MakeColor(0, 0, 0));
  SetBlend(0, 0);
  DrawText(kNoteX, kNoteY, note.c_str(), MakeColor(255, 220, 140), MakeColor(1, 1, 1));
  SetFontSize(fontBefore);
}

bool VoicePlaying() {
  return sounds.voiceHandle > 0 && IsSoundPlaying(sounds.voiceHandle) == 1;
}

}  // namespace

const BacklogPage* BacklogEntry(int i) {
  if (i < 0 || i >= backlog.count) return nullptr;
  return &Slot(i);
}

void RecordShownPage() {
  RecordPage(true);
}

void RecordClearedPage() {
  RecordPage(false);
  backlog.newestOpen = 0;
}

void ClearBacklog() {
  StopReplay();
  NoteRollbackBarrier();  // the pages of the game left are not returned to
  const int autoOn = backlog.autoOn;
  backlog = Backlog{};
  backlog.autoOn = autoOn;  // a player's setting, kept across games
}

void ToggleAutoAdvance() {
  if (KeyPressed(KeyTab)) {
    backlog.autoOn = backlog.autoOn != 0 ? 0 : 1;
    backlog.autoFrames = 0;
  }
  if (backlog.autoOn == 0) return;
  SetFontSize(18);
  DrawText(716, 8, "AUTO", MakeColor(255, 220, 140));
}

void OpenBacklog() {
  if (backlog.count == 0) return;
  backlog.open = 1;
  backlog.scroll = 0;
}

bool RunBacklog() {
  if (backlog.open != 0) return RunOpenBacklog();
  DrawRefusedNote();
  // Whatever the story is doing (typing, waiting, at a choice) it is held
  // while the backlog is open; only the name entry keeps it shut.
  if (interp.waitFlags[WaitFlagNameEntry] != 0) return false;
  const int wheel = GetMouseWheel();
  const bool pageUp = KeyPressed(KeyPageUp);
  if (wheel == 0 && !pageUp) return false;
  // A press that would open the menu this frame keeps the backlog shut.
  if (KeyPressed(KeyEscape) || input.mouseRightHold == 1) return false;
  // The wheel turned down goes forward through pages kept ahead of a return;
  // turned up, it returns a page where the player prefers that to the
  // backlog. The story's step goes on from the page returned to, as after a
  // return from the backlog.
  if (!pageUp && (wheel < 0 || prefs.wheelUp == WheelUpRollback)) {
    if (wheel < 0)
      RollForwardOnePage();
    else
      RollBackOnePage();
    return false;
  }
  if (wheel < 0 || backlog.count == 0) return false;
  backlog.open = 1;
  backlog.scroll = 0;
  DrawBacklog();
  return true;
}

void AutoAdvanceClickWait() {
  bool waiting = backlog.autoOn != 0 && interp.waitFlags[WaitFlagPage] != 0;
  for (int f = 0; f < WaitFlagCount && waiting; ++f)
    if (f != WaitFlagPage && interp.waitFlags[f] != 0) waiting = false;
  if (!waiting || interp.finishPage != 0 || VoicePlaying()) {
    backlog.autoFrames = 0;
    return;
  }
  backlog.autoFrames += 1;
  if (backlog.autoFrames < AutoAdvanceDelay(page.rows)) return;
  backlog.autoFrames = 0;
  interp.finishPage = 1;
}

int AutoAdvanceDelay(const char (&rows)[kPageRows][kRowBytes]) {
  const int frames = kAutoBaseFrames + kAutoFramesPerChar * CharacterCount(rows);
  return prefs.autoDelay == 100 ? frames : frames * prefs.autoDelay / 100;
}

bool RollBackToNewestPage() {
  for (int i = backlog.count - 1; i >= 0; --i) {
    if (!CanRollBackTo(RingIndex(i))) continue;
    RollBackToEntry(i);
    return true;
  }
  return false;
}

namespace {

// A page waiting on screen enters the backlog only when its wait ends; before
// a return it enters now, with its point, so that going forward again comes
// back to it. *i, an entry's index, follows the ring when the oldest entry
// makes room.
void KeepPageOnScreen(int* i) {
  if (backlog.ahead != 0 || interp.waitFlags[WaitFlagPage] == 0) return;
  const int firstBefore = backlog.first;
  RecordShownPage();
  if (backlog.first != firstBefore) *i -= 1;
}

void ReturnTo(int i) {
  if (i < 0 || i >= backlog.count || !CanRollBackTo(RingIndex(i))) return;
  CloseBacklog();
  CloseChoice();  // a choice open now is not part of the page returned to
  RestoreRollbackPoint(RingIndex(i));
  // The pages after it stay in their slots, ahead; playing on forgets them.
  backlog.ahead += backlog.count - (i + 1);
  backlog.count = i + 1;
  backlog.newestOpen = 1;
  backlog.autoFrames = 0;
  backlog.refusedFrames = 0;
}

}  // namespace

void RollBackToEntry(int i) {
  if (i < 0 || i >= backlog.count || !CanRollBackTo(RingIndex(i))) return;
  KeepPageOnScreen(&i);
  ReturnTo(i);
}

bool RollBackOnePage() {
  int unused = 0;
  KeepPageOnScreen(&unused);
  for (int i = backlog.count - 1; i >= 0; --i) {
    if (!ShowsRollbackMark(i)) continue;
    ReturnTo(i);
    return true;
  }
  backlog.refusedFrames = kRefusedNoteFrames;
  SayAloudUtf8(SpeechString(SpeechRollbackRefused));
  return false;
}

bool RollForwardOnePage() {
  // count + ahead never passes the ring's size: the slots ahead are the
  // ones the pages left when the player returned.
  for (int j = backlog.count; j < backlog.count + backlog.ahead && j < kBacklogPages; ++j) {
    if (!CanRollBackTo(RingIndex(j))) continue;
    CloseChoice();
    RestoreRollbackPoint(RingIndex(j));
    backlog.ahead -= j + 1 - backlog.count;
    backlog.count = j + 1;
    backlog.newestOpen = 1;
    backlog.autoFrames = 0;
    backlog.refusedFrames = 0;
    return true;
  }
  return false;
}
