// The save/load screen: the slot list with its preview, the typed
// confirmation dialog with its yes/no prompt, and saving a slot with its
// comment and thumbnail. A load is shell/restore's.
#include "shell/save_screen.h"

#include <cstdio>
#include <cstring>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "save/file_save_info.h"
#include "save/latest_save.h"
#include "save/save_files.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/quick_save.h"
#include "shell/restore.h"

SaveScreenState saveScreen;

namespace {

enum ScreenMode { ModeClosed = 0, ModeSave = 1, ModeLoad = 2 };
enum DialogState { DialogNone = 0, DialogTyping = 1, DialogPrompt = 2 };
enum DialogAnswer { AnswerNone = 0, AnswerYes = 1, AnswerNo = 2 };

// System messages used here (SystemMessage).
// (2 overwrite? and 3 load? are the screen mode + 1.)
constexpr int kMessageNothing = 4;      // no data to load
constexpr int kMessageSaveFailed = 5;   // could not save; the previous data stays
constexpr int kMessageLoadRefused = 6;  // this data cannot be loaded
constexpr int kMessageNoThumbnail = 7;  // saved, but without its picture

constexpr int kLeftCursorX = 73;
constexpr int kRightCursorX = 433;
constexpr int kCursorY = 92;
constexpr int kNoOffset = 74;  // the yes/no highlight over "いいえ"
constexpr int kYesNoLeft = 612;
constexpr int kYesNoTop = 550;
constexpr int kCommentBytes = 40;
constexpr int kLayoutCursor = 4;

// The entry's panel right of the thumbnail: two lines of prompt, then the
// field, whose box leaves room for the 40 bytes (20 wide characters).
constexpr int kPanelLeft = 276;
constexpr int kPanelTop = 434;
constexpr int kPanelRight = 760;
constexpr int kPanelBottom = 582;
constexpr int kFieldX = 300;
constexpr int kFieldY = 526;
int ScreenModeNow() {
  return interp.waitFlags[WaitFlagMenuPage];
}

bool ValidSlot(int slot) {
  return slot >= 0 && slot < kIndexEntries;
}

// The load screen has one page more, after the slots': the quick save in
// the left column and the autosave beside it, each in its first row.
int PageCount() {
  return ScreenModeNow() == ModeLoad ? kSlotPages + 1 : kSlotPages;
}

bool OnFilesPage() {
  return ScreenModeNow() == ModeLoad && saveScreen.page == kSlotPages;
}

const char* const kFileSavePaths[2] = {kQuickSavePath, kAutosavePath};

// The record file of the files page's selected entry.
const char* SelectedFile() {
  return saveScreen.slotSelection < 8 ? kQuickSavePath : kAutosavePath;
}

// The quick save's and the autosave's pictures and dates, as a slot's
// thumbnail is read: a picture of any other size did not come from a save.
void LoadFileSaveEntries() {
  for (int k = 0; k < 2; ++k) {
    int& picture = saveScreen.filePictures[k];
    if (picture != 0) DeleteHandle(picture);
    picture = 0;
    SaveDate date;
    const bool dated = ReadFileSaveDate(kFileSavePaths[k], &date);
    const int values[5] = {date.year, date.month, date.day, date.hour, date.minute};
    for (int f = 0; f < 5; ++f) saveScreen.fileDates[k][f] = dated ? values[f] : 0;
    char path[kLineBytes];
    FileSavePicturePath(kFileSavePaths[k], path);
    if (!IsRegularFile(kFileSavePaths[k]) || !IsRegularFile(path)) continue;
    picture = LoadImage(path);
    int w = 0, h = 0;
    if (picture > 0 &&
        (GetImageSize(picture, &w, &h) != 0 || w != kThumbnailWidth || h != kThumbnailHeight)) {
      DeleteHandle(picture);
      picture = 0;
    }
    if (picture < 0) picture = 0;
  }
}

// The slot the selection stands on, on the page shown.
int SelectedSlot() {
  return saveScreen.page * kSlotsShown + saveScreen.slotSelection;
}

// The page arrows, right of the banner: "◀" and "▶" around "N / 3".
constexpr int kArrowTop = 26;
constexpr int kArrowBottom = 66;
constexpr int kPreviousLeft = 596;
constexpr int kNextLeft = 724;
constexpr int kArrowWidth = 40;

// -1 the previous page's arrow, 1 the next page's, 0 neither.
int ArrowAt(int x, int y) {
  if (y < kArrowTop || y >= kArrowBottom) return 0;
  if (x >= kPreviousLeft && x < kPreviousLeft + kArrowWidth) return -1;
  if (x >= kNextLeft && x < kNextLeft + kArrowWidth) return 1;
  return 0;
}

// The slot row under (x, y) on the page, or -1: a row is the slot's column
// from its date to its number, 40 pixels high.
int SlotAt(int x, int y) {
  for (int i = 0; i < kSlotsShown; ++i) {
    const int left = (i < 8 ? 80 : 440) - 16;
    const int right = i < 8 ? 400 : 760;
    const int top = 100 + 40 * (i % 8) - 8;
    if (x >= left && x < right && y >= top && y < top + 40) return i;
  }
  return -1;
}

void TurnPage(int step) {
  saveScreen.page = (saveScreen.page + PageCount() + step) % PageCount();
  // The files page has its entries in the first row only.
  if (OnFilesPage()) saveScreen.slotSelection = saveScreen.slotSelection < 8 ? 0 : 8;
}

unsigned White() {
  return MakeColor(255, 255, 255);
}

// Slot i of the list: two columns of eight rows.
int SlotX(int i) {
  return i < 8 ? 80 : 440;
}
int SlotY(int i) {
  return 100 + 40 * (i % 8);
}
// Where the slot's number ends: the right edge of its column.
int SlotNumberRight(int i) {
  return i < 8 ? 396 : 756;
}

// Moves the menu's cursor to the selected slot: its column and its row.
void PlaceCursorOnSelection() {
  const int sel = saveScreen.slotSelection;
  menu.layout[kLayoutCursor][0] = sel < 8 ? kLeftCursorX : kRightCursorX;
  menu.layout[kLayoutCursor][1] = kCursorY;
  menu.menuCursor = sel % 8;
}

void DeleteIfLoaded(int& handle) {
  if (handle != 0) DeleteHandle(handle);
  handle = 0;
}

// Every slot shows its number at the right end of its row; a used one its
// date, an empty one says it is empty, aligned with the dates (after the
// date's leading dot, which lies under the cursor).
void DrawPageArrows() {
  const unsigned gold = MakeColor(255, 220, 140);
  char pageText[16];
  std::snprintf(pageText, sizeof pageText, "%d / %d", saveScreen.page + 1, PageCount());
  DrawText(kPreviousLeft + 10, kArrowTop + 10, SystemText(TextSavePreviousPage), gold);
  DrawText((kPreviousLeft + kNextLeft + kArrowWidth) / 2 - GetTextWidth(pageText) / 2,
           kArrowTop + 10, pageText, White());
  DrawText(kNextLeft + 10, kArrowTop + 10, SystemText(TextSaveNextPage), gold);
}

// The files page: each entry's name where a slot has its number; its date
// as a slot's, or that it is empty; the selected one's picture below.
void DrawFilesPage() {
  const unsigned gold = MakeColor(255, 220, 140);
  const unsigned grey = MakeColor(150, 160, 185);
  const int emptyX = GetTextWidth(SystemText(TextSaveDateLead));
  const char* names[2] = {SystemText(TextSaveQuickSave), SystemText(TextSaveAutosave)};
  for (int k = 0; k < 2; ++k) {
    const int i = 8 * k;
    const bool saved = IsRegularFile(kFileSavePaths[k]);
    DrawText(SlotNumberRight(i) - GetTextWidth(names[k]), SlotY(i), names[k], saved ? gold : grey);
    const int* d = saveScreen.fileDates[k];
    if (!saved)
      DrawText(SlotX(i) + emptyX, SlotY(i), SystemText(TextSaveEmptySlot), grey);
    else if (d[0] != 0)
      DrawTextFormat(SlotX(i), SlotY(i), White(), SystemText(TextSaveDateFormat), d[0], d[1], d[2],
                     d[3], d[4]);
  }
  const int selected = saveScreen.slotSelection < 8 ? 0 : 1;
  if (IsRegularFile(kFileSavePaths[selected]) && saveScreen.filePictures[selected] > 0)
    DrawImage(60, 436, saveScreen.filePictures[selected], 1);
  // In the panel, where a slot shows its comment.
  DrawText(300, 480, SystemText(TextSaveAutosaveWhen), grey);
}

void DrawSlotList() {
  DrawImage(40, 20, ScreenModeNow() == ModeSave ? saveScreen.saveBanner : saveScreen.loadBanner, 1);
  DrawPageArrows();
  if (OnFilesPage()) {
    DrawFilesPage();
    return;
  }
  const unsigned gold = MakeColor(255, 220, 140);
  const unsigned grey = MakeColor(150, 160, 185);
  const int emptyX = GetTextWidth(SystemText(TextSaveDateLead));
  for (int i = 0; i < kSlotsShown; ++i) {
    const int slot = saveScreen.page * kSlotsShown + i;
    char number[16];
    std::snprintf(number, sizeof number, "No.%02d", slot + 1);
    DrawText(SlotNumberRight(i) - GetTextWidth(number), SlotY(i), number, gold);
    if (!saveData.shown[slot]) {
      DrawText(SlotX(i) + emptyX, SlotY(i), SystemText(TextSaveEmptySlot), grey);
      continue;
    }
    const SlotIndexEntry& e = saveData.index[slot];
    DrawTextFormat(SlotX(i), SlotY(i), White(), SystemText(TextSaveDateFormat), e.year, e.month,
                   e.day, e.hour, e.minute);
  }
  const SlotIndexEntry& selected = saveData.index[SelectedSlot()];
  if (selected.used != 0) {
    DrawImage(60, 436, selected.thumbnail, 1);
    char comment[kCommentBytes + 1] = {};
    std::memcpy(comment, selected.comment, kCommentBytes);
    DrawText(300, 480, comment, MakeColor(255, 180, 180), 0);
  }
}

// Self-voicing: the slot under the cursor, said as its number, its date (or
// that it is empty) and its comment.
void VoiceSlot() {
  // The screen's name first, as the cursor comes to it; the entry after it.
  if (selfVoicing.focusOwner != FocusSaveScreen)
    SayAloudNow(SystemText(ScreenModeNow() == ModeLoad ? TextMenuLoad : TextMenuSave));
  char said[160];
  if (OnFilesPage()) {
    // The quick save's and the autosave's entries: the name, and its date
    // or that it holds no save.
    const bool autosave = SelectedFile() == kAutosavePath;
    const int* d = saveScreen.fileDates[autosave ? 1 : 0];
    const int n = std::snprintf(said, sizeof said, "%s",
                                SystemText(autosave ? TextSaveAutosave : TextSaveQuickSave));
    if (!IsRegularFile(SelectedFile()))
      std::snprintf(said + n, sizeof said - n, "%s", SystemText(TextSaveEmptySlot));
    else if (d[0] != 0)
      std::snprintf(said + n, sizeof said - n, "%s%d / %d / %d  %d : %02d",
                    SystemText(TextSaveSaidComma), d[0], d[1], d[2], d[3], d[4]);
    SayFirstFocus(FocusSaveScreen, kIndexEntries + (autosave ? 1 : 0), said);
    return;
  }
  const int slot = SelectedSlot();
  if (slot < 0 || slot >= kIndexEntries) return;
  const SlotIndexEntry& e = saveData.index[slot];
  int n = std::snprintf(said, sizeof said, SystemText(TextSaveSlotSaid), slot + 1);
  if (n < 0 || n >= static_cast<int>(sizeof said)) return;
  if (!saveData.shown[slot]) {
    std::snprintf(said + n, sizeof said - n, "%s", SystemText(TextSaveEmptySlot));
  } else {
    char comment[kCommentBytes + 1] = {};
    std::memcpy(comment, e.comment, kCommentBytes);
    std::snprintf(said + n, sizeof said - n, "%d / %d / %d  %d : %02d%s%s", e.year, e.month, e.day,
                  e.hour, e.minute, comment[0] != 0 ? SystemText(TextSaveSaidComma) : "", comment);
  }
  SayFirstFocus(FocusSaveScreen, slot, said);
}

// The yes/no prompt under a dialog message: the arrows and Enter, or the
// pointer over a word and a click on it.
void RunYesNoPrompt() {
  int x = 0, y = 0;
  GetMousePosition(&x, &y);
  const bool moved = x != saveScreen.mouseX || y != saveScreen.mouseY;
  saveScreen.mouseX = x;
  saveScreen.mouseY = y;
  const bool inRow = y >= kYesNoTop && y < kYesNoTop + 40;
  const bool overYes = inRow && x >= kYesNoLeft && x < kYesNoLeft + kNoOffset;
  const bool overNo = inRow && x >= kYesNoLeft + kNoOffset && x < kYesNoLeft + kNoOffset + 80;
  if (moved && overYes) saveScreen.yesNoOffset = 0;
  if (moved && overNo) saveScreen.yesNoOffset = kNoOffset;
  if (KeyPressed(KeyRight) || KeyPressed(KeyLeft)) {
    saveScreen.yesNoOffset = saveScreen.yesNoOffset == 0 ? kNoOffset : 0;
  } else if (KeyPressed(KeyEnter) || (input.mouseLeftHold == 1 && (overYes || overNo))) {
    if (input.mouseLeftHold == 1) {
      input.mouseLeftHold += 1;
      saveScreen.yesNoOffset = overNo ? kNoOffset : 0;
    }
    saveScreen.dialogAnswer = saveScreen.yesNoOffset == kNoOffset ? AnswerNo : AnswerYes;
    saveScreen.yesNoOffset = 0;
    return;
  }
  DrawImage(kYesNoLeft + saveScreen.yesNoOffset, kYesNoTop, media.typeCursorImage, 1);
  DrawTextFormat(kYesNoLeft, kYesNoTop + 10, White(), "%s", SystemText(TextSaveYesNo));
  const bool onNo = saveScreen.yesNoOffset == kNoOffset;
  SayFirstFocus(FocusPrompt, onNo ? 1 : 0, SystemText(onNo ? TextNo : TextYes));
}

void CloseDialog() {
  saveScreen.dialogMessage = 0;
  saveScreen.dialogCharPos = 0;
  saveScreen.dialogState = DialogNone;
  saveScreen.dialogTyping = 0;
  saveScreen.dialogAnswer = AnswerNone;
}

void OpenDialog(int message) {
  std::memset(systemMessage.messageBuffer, 0, sizeof systemMessage.messageBuffer);
  ForgetFocus();  // the question's answer under the cursor is said after it
  saveScreen.dialogMessage = message;
  saveScreen.dialogState = DialogTyping;
  saveScreen.dialogTyping = 1;
  saveScreen.dialogCharPos = 0;
  saveScreen.dialogAnswer = AnswerNone;
}

// A notice asks nothing: it types itself and Enter puts it away.
void RunNotice() {
  if (saveScreen.dialogTyping == 1) {
    TypeSystemMessage(saveScreen.dialogCharPos, saveScreen.dialogMessage, saveScreen.dialogTyping);
  } else if (KeyPressed(KeyEnter) || input.mouseLeftHold == 1) {
    if (input.mouseLeftHold == 1) input.mouseLeftHold += 1;
    CloseDialog();
    return;
  }
  DrawText(300, 526, systemMessage.messageBuffer, White(), 0);
}

// One frame of an open dialog: the message types itself, then the prompt
// waits for an answer; a yes saves or loads the selected slot.
void RunDialog() {
  if (saveScreen.dialogMessage == kMessageSaveFailed ||
      saveScreen.dialogMessage == kMessageLoadRefused ||
      saveScreen.dialogMessage == kMessageNoThumbnail) {
    RunNotice();
    return;
  }
  if (saveScreen.dialogTyping == 1) {
    TypeSystemMessage(saveScreen.dialogCharPos, saveScreen.dialogMessage, saveScreen.dialogTyping);
    if (saveScreen.dialogState == DialogPrompt) RunYesNoPrompt();
  } else {
    saveScreen.dialogState = DialogPrompt;
    RunYesNoPrompt();
  }
  if (saveScreen.dialogAnswer == AnswerNone) {
    DrawText(300, 526, systemMessage.messageBuffer, White(), 0);
    return;
  }
  const bool yes = saveScreen.dialogAnswer == AnswerYes;
  CloseDialog();
  if (yes) {
    if (ScreenModeNow() == ModeSave) {
      const SaveOutcome saved = SaveSlot(SelectedSlot());
      if (saved == SaveFailed) OpenDialog(kMessageSaveFailed);
      if (saved == SaveWithoutThumbnail) OpenDialog(kMessageNoThumbnail);
    } else if (OnFilesPage()) {
      if (LoadSaveFile(SelectedFile()) == SlotRefused) OpenDialog(kMessageLoadRefused);
    } else if (ScreenModeNow() == ModeLoad) {
      if (LoadSlot(SelectedSlot()) == SlotRefused) OpenDialog(kMessageLoadRefused);
    }
  }
}

// Enter on the selected slot: a dialog, or on an empty save slot the save.
void ChooseSelectedSlot() {
  std::memset(systemMessage.messageBuffer, 0, sizeof systemMessage.messageBuffer);
  const int mode = ScreenModeNow();
  int message = -1;
  if (OnFilesPage()) {
    message = IsRegularFile(SelectedFile()) ? mode + 1 : kMessageNothing;
  } else if (saveData.index[SelectedSlot()].used != 0) {
    message = mode + 1;  // 2 overwrite? on the save screen, 3 load? on the load screen
  } else if (mode == ModeLoad) {
    message = kMessageNothing;
  } else if (mode == ModeSave) {
    const SaveOutcome saved = SaveSlot(SelectedSlot());
    if (saved == SaveFailed) message = kMessageSaveFailed;
    if (saved == SaveWithoutThumbnail) message = kMessageNoThumbnail;
  }
  if (message < 0) return;
  OpenDialog(message);
}

void HandleKeys() {
  int& sel = saveScreen.slotSelection;
  if (OnFilesPage() && (KeyPressed(KeyUp) || KeyPressed(KeyDown))) {
    // One row: the selection stays on its entry.
  } else if (KeyPressed(KeyUp)) {
    sel = sel > 0 ? sel - 1 : kSlotsShown - 1;
    PlaceCursorOnSelection();
  } else if (KeyPressed(KeyDown)) {
    sel = sel < kSlotsShown - 1 ? sel + 1 : 0;
    PlaceCursorOnSelection();
  } else if (KeyPressed(KeyRight) || KeyPressed(KeyLeft)) {
    sel = sel < 8 ? sel + 8 : sel - 8;
    PlaceCursorOnSelection();
  } else if (KeyPressed(KeyPageUp)) {
    TurnPage(-1);
  } else if (KeyPressed(KeyPageDown) || KeyPressed(KeyTab)) {
    TurnPage(1);  // Tab: a pad's right shoulder, as the left one is Page Up
  } else if (KeyPressed(KeyA) || KeyPressed(KeyD)) {
    // Swallows an Enter pressed in the same frame.
  } else if (KeyPressed(KeyEnter)) {
    ChooseSelectedSlot();
  }
}

// A pointer that moved onto a slot selects it; a click chooses it, or turns
// the page on an arrow.
void HandleMouse() {
  int x = 0, y = 0;
  GetMousePosition(&x, &y);
  const bool moved = x != saveScreen.mouseX || y != saveScreen.mouseY;
  saveScreen.mouseX = x;
  saveScreen.mouseY = y;
  int under = SlotAt(x, y);
  if (OnFilesPage() && under != 0 && under != 8) under = -1;
  if (moved && under >= 0) {
    saveScreen.slotSelection = under;
    PlaceCursorOnSelection();
  }
  if (input.mouseLeftHold != 1) return;
  if (ArrowAt(x, y) != 0) {
    input.mouseLeftHold += 1;
    TurnPage(ArrowAt(x, y));
  } else if (under >= 0) {
    input.mouseLeftHold += 1;
    saveScreen.slotSelection = under;
    PlaceCursorOnSelection();
    ChooseSelectedSlot();
  }
}

// The comment entry's panel, drawn under the modal entry: it covers the
// selected slot's old comment (the field starts with it) and boxes the field.
void DrawCommentPanel() {
  const int fontBefore = GetFontSize();
  SetBlend(1, 224);
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, MakeColor(8, 12, 28));
  SetBlend(0, 0);
  SetFontSize(18);
  DrawText(kPanelLeft + 14, kPanelTop + 10, SystemText(TextSaveCommentPrompt),
           MakeColor(200, 220, 255), 0);
  DrawText(kPanelLeft + 14, kPanelTop + 38, SystemText(TextSaveCommentKeys),
           MakeColor(150, 160, 185), 0);
  const int boxLeft = kFieldX - 8, boxTop = kFieldY - 6;
  const int boxRight = kPanelRight - 14, boxBottom = kFieldY + 26;
  FillBox(boxLeft - 1, boxTop - 1, boxRight + 1, boxBottom + 1, MakeColor(150, 160, 185));
  FillBox(boxLeft, boxTop, boxRight, boxBottom, MakeColor(0, 0, 0));
  SetFontSize(fontBefore);  // the entry types in the size in force before
}

}  // namespace

void OpenSaveLoadScreen() {
  FinishFileWork();  // an autosave still being written comes first
  DeleteIfLoaded(saveScreen.saveBanner);
  DeleteIfLoaded(saveScreen.loadBanner);
  saveScreen.saveBanner = LoadImage("resource/img/system/save.png");
  saveScreen.loadBanner = LoadImage("resource/img/system/load.png");
  if (ReadSlotIndex()) LoadSlotThumbnails();
  LoadFileSaveEntries();
  // The cursor goes to the selected slot even without an index file, so it
  // never stays where the system menu left it.
  if (saveScreen.slotSelection < 0 || saveScreen.slotSelection >= kSlotsShown) {
    saveScreen.slotSelection = 0;
  }
  menu.layout[kLayoutCursor][0] = saveScreen.slotSelection < 8 ? kLeftCursorX : kRightCursorX;
  menu.layout[kLayoutCursor][1] = kCursorY;
  GetMousePosition(&saveScreen.mouseX, &saveScreen.mouseY);  // a resting pointer picks none
}

void RunSaveLoadScreen() {
  if (saveScreen.slotSelection < 0 || saveScreen.slotSelection >= kSlotsShown) {
    saveScreen.slotSelection = 0;
  }
  if (saveScreen.page < 0 || saveScreen.page >= PageCount()) saveScreen.page = 0;
  DrawSlotList();
  if (saveScreen.dialogState != DialogNone) {
    RunDialog();
    return;
  }
  // Escape or the right button pressed again: back to the system menu. The
  // screen is closed, so this frame's keys are not its to handle.
  if (menu.menuPressCount >= 2) {
    CloseSaveLoadScreen();
    menu.menuCursor = menu.saveLoadToggle != 0 ? 1 : 0;  // back on the row it came from
    ResetMenuCursorPosition();
    menu.menuPressCount = 1;
    interp.waitFlags[WaitFlagMenuPage] = ModeClosed;
    return;
  }
  HandleKeys();
  if (saveScreen.dialogState == DialogNone) HandleMouse();
  if (saveScreen.dialogState == DialogNone && ScreenModeNow() != ModeClosed) VoiceSlot();
}

void CloseSaveLoadScreen() {
  if (saveScreen.saveBanner != 0 || saveScreen.loadBanner != 0) {
    DeleteIfLoaded(saveScreen.saveBanner);
    DeleteIfLoaded(saveScreen.loadBanner);
  }
  for (int i = 0; i < kIndexEntries; ++i) DeleteIfLoaded(saveData.index[i].thumbnail);
  for (int& picture : saveScreen.filePictures) DeleteIfLoaded(picture);
  saveScreen.slotSelection = 0;
  saveScreen.page = 0;
}

SaveOutcome SaveSlot(int slot) {
  if (!ValidSlot(slot)) return SaveFailed;
  saveData.record.windowState = 0;

  SlotIndexEntry& entry = saveData.index[slot];
  const SlotIndexEntry before = entry;

  // The modal comment entry, under a line that says what it asks for. Escape
  // leaves it and the save with it: nothing is written and the screen stays
  // as it was. If the entry is abandoned (the window closes) the old comment
  // stays.
  DrawCommentPanel();
  char typed[kCommentBytes + 1] = {};
  std::memcpy(typed, entry.comment, kCommentBytes);
  const int result = ReadTextInput(kFieldX, kFieldY, kCommentBytes, typed, 1);
  if (result == 2) return SaveCancelled;
  if (result > 0) {
    typed[kCommentBytes] = 0;
    std::memset(entry.comment, 0, kCommentBytes);
    std::memcpy(entry.comment, typed, strnlen(typed, kCommentBytes));
  }

  entry.used = 1;
  entry.fileThumbnail = 0;
  FillSaveRecord();
  int second = 0;
  GetLocalDateTime(&entry.year, &entry.month, &entry.day, &entry.hour, &entry.minute, &second);

  // Record and index, then the thumbnail; a write that fails stops the rest,
  // and the slot's entry goes back to what the disk still holds.
  if (!WriteSaveRecordAndIndex(slot)) {
    const int liveThumbnail = entry.thumbnail;
    entry = before;
    entry.thumbnail = liveThumbnail;
    std::fprintf(stderr, "hollowmere: slot %d could not be saved; the previous save stays\n",
                 slot + 1);
    return SaveFailed;
  }
  SaveOutcome outcome = SaveWritten;
  if (!WriteThumbnail(slot)) {
    // The old picture belongs to the old save: it goes. Should its folder
    // keep it, the index marks the slot as having none.
    char path[kLineBytes];
    ThumbnailPath(slot, path);
    if (!RemoveFileName(path)) {
      entry.fileThumbnail = kNoThumbnailWritten;
      WriteSlotIndex();
    }
    std::fprintf(stderr, "hollowmere: slot %d was saved, but its picture %s could not be written\n",
                 slot + 1, path);
    outcome = SaveWithoutThumbnail;
  }
  LoadSlotThumbnails();
  shell.unsavedProgress = 0;
  NoteLatestSave(slot);
  return outcome;
}

namespace {

// The picture `source` (or, fromScreen, the screen as drawn so far) made
// small in the screen's corner and written to path (offFrame: by the file
// work off the frame); the screen is then put back.
bool WriteThumbnailOf(int source, bool fromScreen, const char* path, bool offFrame = false) {
  if (path[0] == 0) return false;
  DeleteIfLoaded(menu.scratchCapture);
  menu.scratchCapture = CreateImage(800, 600);
  CaptureScreen(0, 0, 800, 600, menu.scratchCapture);
  DrawImageStretched(0, 0, 200, 150, fromScreen ? menu.scratchCapture : source, 0);
  // Replaced atomically: a failed write leaves no half picture.
  const bool ok = EnsureFolder(kThumbnailFolder) &&
                  (offFrame ? SaveScreenPngOffFrame(0, 0, kThumbnailWidth, kThumbnailHeight, path)
                            : SaveScreenPng(0, 0, kThumbnailWidth, kThumbnailHeight, path)) == 0;
  DrawImage(0, 0, menu.scratchCapture, 0);
  return ok;
}

}  // namespace

bool WriteThumbnail(int slot) {
  char path[kLineBytes];
  ThumbnailPath(slot, path);
  return WriteThumbnailOf(menu.menuCapture, false, path);
}

bool WriteFileSaveSideFiles(const char* recordPath) {
  char info[kLineBytes];
  char picture[kLineBytes];
  FileSaveInfoPath(recordPath, info);
  FileSavePicturePath(recordPath, picture);
  if (info[0] == 0 || picture[0] == 0) return false;
  bool ok = true;
  if (!WriteFileSaveDate(recordPath)) {
    RemoveFileName(info);
    ok = false;
  }
  if (!WriteFileSavePicture(recordPath, false)) ok = false;
  if (!ok)
    std::fprintf(stderr, "hollowmere: %s was saved without its date or picture\n", recordPath);
  return ok;
}

bool WriteFileSavePicture(const char* recordPath, bool offFrame) {
  char picture[kLineBytes];
  FileSavePicturePath(recordPath, picture);
  if (picture[0] == 0) return false;
  const bool underMenu = menu.menuShown != 0 && menu.menuCapture > 0;
  if (WriteThumbnailOf(menu.menuCapture, !underMenu, picture, offFrame)) return true;
  RemoveFileName(picture);
  return false;
}
