// The save/load screen with its confirmation dialogs, and saving a slot.
// Runs inside the system menu's step of the frame while the screen mode
// (WaitFlagMenuPage: 1 save, 2 load) is not 0.
#pragma once

struct SaveScreenState {
  int slotSelection = 0;         // 0..15 on the page; the cursor row is slotSelection mod 8
  int page = 0;                  // 0..kSlotPages-1: the slots page * 16 .. page * 16 + 15
  int mouseX = -1, mouseY = -1;  // the pointer when last seen: only a moved one picks
  int saveBanner = 0;
  int loadBanner = 0;
  int dialogState = 0;    // 0 none, 1 message typing, 2 yes/no prompt up
  int dialogMessage = 0;  // index into SystemMessages
  int dialogTyping = 0;
  int dialogCharPos = 0;
  int dialogAnswer = 0;  // 0 none yet, 1 yes, 2 no
  int yesNoOffset = 0;   // 0 yes highlighted, 74 no highlighted
  // The load screen's last page: the quick save's and the autosave's
  // pictures (0: none) and dates (year 0: none), read when the screen opens.
  int filePictures[2] = {};
  int fileDates[2][5] = {};
};
extern SaveScreenState saveScreen;

constexpr int kSlotsShown = 16;
constexpr int kSlotPages = 3;  // the index's 48 entries

void OpenSaveLoadScreen();
void RunSaveLoadScreen();
// Releases the screen's pictures and puts the selection back on slot 0.
void CloseSaveLoadScreen();
// Asks for the slot's comment and saves. SaveFailed when it could not be
// written (the disk keeps the previous save, and the screen then says so);
// SaveCancelled when the player left the comment entry with Escape;
// SaveWithoutThumbnail when the save was made but its picture could not be
// written (the slot then shows no picture rather than the old one, and the
// screen says so).
enum SaveOutcome { SaveWritten = 0, SaveCancelled = 1, SaveFailed = 2, SaveWithoutThumbnail = 3 };
SaveOutcome SaveSlot(int slot);
// Writes the slot's 200x150 picture of the screen; false when it could not.
bool WriteThumbnail(int slot);
// Beside the quick save's or the autosave's record: its date, and its
// picture (of the scene under the system menu when that is open, else of the
// screen as drawn so far this frame). A side file that cannot be written is
// removed, so none shows an older save's; false then.
bool WriteFileSaveSideFiles(const char* recordPath);
// Its picture alone, written in this frame or by the file work off the frame
// (where a picture that cannot be written is removed all the same).
bool WriteFileSavePicture(const char* recordPath, bool offFrame);
