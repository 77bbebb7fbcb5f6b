// The game's only window onto the machine: window, drawing, text, sound,
// input, files, time and randomness. Nothing above this layer includes SDL.
// Handles are 32-bit integers: -1 means the operation failed, 0 means none.
// Images and sounds share one handle space, so DeleteHandle takes either.
// All text crossing this interface is in the story's encoding: Shift-JIS
// (CP932) unless SetTextEncoding chose UTF-8.
#pragma once
#include <stddef.h>

// Key codes: the keyboard scan codes the game reads (index into the state
// that GetKeyboardState fills).
enum KeyCode {
  KeyEscape = 0x01,
  KeyBackspace = 0x0E,
  KeyTab = 0x0F,
  KeyQ = 0x10,
  KeyW = 0x11,
  KeyEnter = 0x1C,
  KeyLeftCtrl = 0x1D,
  KeyA = 0x1E,
  KeyS = 0x1F,
  KeyD = 0x20,
  KeyLeftShift = 0x2A,
  KeyV = 0x2F,
  KeyLeftAlt = 0x38,
  KeySpace = 0x39,
  KeyF1 = 0x3B,
  KeyF2 = 0x3C,
  KeyF5 = 0x3F,
  KeyF9 = 0x43,
  KeyF10 = 0x44,
  KeyF11 = 0x57,
  KeyF12 = 0x58,
  KeyHome = 0xC7,
  KeyUp = 0xC8,
  KeyPageUp = 0xC9,
  KeyLeft = 0xCB,
  KeyRight = 0xCD,
  KeyEnd = 0xCF,
  KeyDown = 0xD0,
  KeyPageDown = 0xD1,
};

// Mouse button bits returned by GetMouseButtons.
enum MouseButtonBit { MouseLeftBit = 1, MouseRightBit = 2, MouseMiddleBit = 4 };

// Game-controller buttons: bit (1 << button) of GetPadButtons.
enum PadButton {
  PadA = 0,
  PadB,
  PadX,
  PadY,
  PadBack,
  PadStart,
  PadGuide,
  PadLeftStick,
  PadRightStick,
  PadLeftShoulder,
  PadRightShoulder,
  PadDpadUp,
  PadDpadDown,
  PadDpadLeft,
  PadDpadRight,
  PadButtonCount
};

// Sound play modes.
enum PlayMode { PlayOnce = 1, PlayLoop = 3 };

// --- Window and frame ------------------------------------------------------
int UseWindowedMode(int windowed);                                      // 0 on success
int SetScreenMode(int width, int height, int colourBits, int refresh);  // 0 on success
void SetWindowTitle(const char* text);
void SetWindowTitleUtf8(const char* text);  // a title given as UTF-8
int PlatformInit();                         // 0 on success
int SetDrawTargetBack(int target);          // target -2: the back buffer; 0 on success
void PlatformEnd();
int PumpMessages();  // nonzero once the window has been closed
// From now on the window's close button (or the system's quit) does not
// close the window: it becomes a request the game takes with
// TakeCloseRequest and answers itself (asking first, say).
void AskBeforeClosing();
// 1 when a close request came since the last call (each is taken once), else 0.
int TakeCloseRequest();
int ClearScreen();   // clears the whole draw target; 0 on success
int PresentFrame();  // shows the draw target; 0 on success

// --- Time and randomness ----------------------------------------------------
int NowMillis();  // millisecond counter, 31-bit
void SleepMillis(int ms);
void GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);
int RandomInt(int max);  // uniform 0..max inclusive (0 when max <= 0)

// --- The trace's own lines ----------------------------------------------------
// A story variable or lasting flag has been set: "SetVariable NAME VALUE".
void TraceVariable(const char* name, int value);

// --- Images -----------------------------------------------------------------
// Pictures asked for under resource/ are looked for first under this folder
// (a translation's own pictures, "resource/lang/en/"), then where asked; ""
// turns it off. The trace names the file loaded.
void SetLocalizedResources(const char* folder);
// Whether a file asked for under resource/ is read from that folder (the
// translation has its own); `out` (of `size` bytes) gets the path it is read
// from, as asked when not. A path that does not fit leaves `out` empty.
bool LocalizedResourcePath(const char* path, char* out, int size);
// PNG only, at most 4096x4096 (checked in the header before decoding; a
// refusal is explained on standard error); -1 on failure.
int LoadImage(const char* path);
// Loads the picture behind a LoadImage handle again from `path` when the
// file that path is looked for in now (after SetLocalizedResources: another
// language's drawing, or the story's own again) is not the one it holds; the
// handle keeps its number, so whatever holds it draws the new picture. False
// when nothing changed (the same file, no such handle, or a failed load).
bool ReloadLocalizedImage(int handle, const char* path);
// Splits a sheet into count cells, across x down, each cellW x cellH, written
// to out[0..count-1]. 0 on success, -1 on failure (out filled with -1).
int LoadImageDivided(const char* path, int count, int across, int down, int cellW, int cellH,
                     int* out);
// The picture files the story is about to show, nearest first (at most 8
// are taken): they are decoded ahead, off the frame, and a LoadImage of one
// of them takes the decoded picture instead of decoding the file in its
// frame. What LoadImage returns and draws is the same either way; each call
// replaces the list before it. Nothing is traced.
void PicturesAhead(const char* const* paths, int count);
// Whether the game's files are downloaded as the game comes to them (a web
// page) rather than read from a disk: then FilesAhead is worth calling.
bool FetchesFilesAhead();
// The files (pictures and sounds) the story will use next, nearest first:
// a page downloads them ahead of the frame that opens them. Each call
// replaces the list before it; a file opened before it has arrived waits
// for it. Nothing is traced, and nothing the game does depends on it.
void FilesAhead(const char* const* paths, int count);
int CreateImage(int width, int height);
// The size of an image (of a cell, for a divided sheet); 0, or -1 for no image.
int GetImageSize(int image, int* w, int* h);
// Copies the region (x1,y1)-(x2,y2) of the draw target into image.
int CaptureScreen(int x1, int y1, int x2, int y2, int image);
// Writes the region (x1,y1)-(x2,y2) of the draw target as a PNG file.
int SaveScreenPng(int x1, int y1, int x2, int y2, const char* path);
// The same picture, taken in this frame and written by the file work off the
// frame (DoFileWorkOffFrame); traced as SaveScreenPng. 0 when handed over;
// a picture that cannot be written then leaves no file at path (a missing
// picture, never an older one).
int SaveScreenPngOffFrame(int x1, int y1, int x2, int y2, const char* path);
int DeleteHandle(int handle);  // image or sound

// 0 nearest, 1 bilinear, 2 anisotropic (treated as bilinear). Stays in force.
void SetDrawFilter(int mode);
// mode 0 none, 1 alpha with opacity (clamped 0..255). Stays in force.
void SetBlend(int mode, int opacity);

// Draws. t = 1 uses the picture's transparency, 0 draws it opaque.
int DrawImage(int x, int y, int image, int t);
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int t);
int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int t, int flip);
int DrawImageScaledXY(int x, int y, int pivotX, int pivotY, double scaleX, double scaleY,
                      double angle, int image, int t, int flip);
// A plain box (x1,y1)-(x2,y2) of the colour (MakeColor), at the opacity of
// the blend in force (SetBlend; opaque without one).
int FillBox(int x1, int y1, int x2, int y2, unsigned colour);
// Corners clockwise from the top-left.
int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image, int t);
int DrawImageRect(int x, int y, int srcX, int srcY, int w, int h, int image, int t, int flip);

// --- Text encoding -----------------------------------------------------------
enum TextEncoding { TextShiftJis = 0, TextUtf8 = 1 };
// The encoding of every text this interface takes and gives (drawn, measured,
// traced, typed, read as lines). Shift-JIS until changed.
void SetTextEncoding(int encoding);
int GetTextEncoding();
// The bytes of the character that starts at text in the current encoding:
// 0 at the terminator, else 1..4, never reaching past a terminator. A byte
// that starts no character counts as one.
int CharBytes(const char* text);
// The fonts text is drawn with, as paths inside the game folder, in order of
// preference: each character is drawn with the first font that has it. Files
// that cannot be opened are left out. With none at all (or no call) the game
// folder's Japanese font is used, else the system's.
void SetTextFonts(const char* const* paths, int count);
// The language the player's system prefers, as a tag ("en", "ja", "pt-BR"),
// "" when unknown. A replay sees only the language its log names.
void GetSystemLanguage(char* out, int size);

// --- Text ---------------------------------------------------------------------
unsigned MakeColor(int r, int g, int b);
void SetFontSize(int pixels);
int GetFontSize();
int DrawText(int x, int y, const char* text, unsigned colour, unsigned edgeColour = 0);
int DrawTextFormat(int x, int y, unsigned colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Width in pixels of the text drawn in the current font size (0 without a font).
int GetTextWidth(const char* text);
// Modal one-line entry at (x, y) of at most maxBytes bytes.
// 1 entered (text and terminator copied to buffer, which holds maxBytes + 1),
// 2 cancelled (only when cancelAllowed), -1 window closed (buffer untouched).
int ReadTextInput(int x, int y, int maxBytes, char* buffer, int cancelAllowed);
// A one-line entry that runs frame by frame beside the game's own drawing:
// the game draws it and reads the pointer, keys and pad as in any frame, and
// takes what the keyboard typed from here. OpenTextEntry opens it for at
// most maxBytes bytes at (x, y), where the input method shows its window:
// 1 answered at once as the modal entry is (text and terminator in buffer,
// which holds maxBytes + 1), -1 no entry can run (buffer untouched; a replay
// runs one only where its log says `entry open`), 0 open until CloseTextEntry.
int OpenTextEntry(int x, int y, int maxBytes, char* buffer);
// Appends what the keyboard typed since the last call to buffer (whole
// characters, its text kept within maxBytes). 1 when the entry was answered
// instead (a replay's `type`: buffer holds that text, to be confirmed), else 0.
int TakeEntryText(char* buffer, int maxBytes);
// What the input method is composing (not yet typed), "" when nothing.
void GetEntryComposition(char* out, int size);
// Ends the open entry with the text the game took.
void CloseTextEntry(const char* text);

// --- Sound -------------------------------------------------------------------
int LoadSound(const char* path);  // MP3, WAV, Ogg Vorbis or Opus; -1 on failure
int PlaySound(int sound, int playMode, int fromStart = 1);
int StopSound(int sound);
int IsSoundPlaying(int sound);              // 1, 0, or -1 for a bad handle
int SetSoundVolume(int volume, int sound);  // 0..255

// --- Files changed while the game runs (the author's edit loop) ---------------------
// What a look at a loaded picture's or sound's file found.
enum FileReload {
  FileUnchanged = 0,  // as loaded, or not yet settled, or already refused as it stands
  FileReloaded = 1,   // loaded again from the new file under the same handle
  FileRefused = 2     // changed, but does not read whole (said once per change)
};
// Looks whether the file a picture was loaded from (LoadImage, not a divided sheet) has
// changed since, without reading it, and if so loads the picture again under the same
// handle: every later draw of the handle shows the new file. A file that does not read as a
// whole picture (caught half-written, or no PNG at all) is refused and the old picture
// kept until the file changes again. Traced "ReloadImage NAME ok|fail" when it tries.
int ReloadImageIfChanged(int image);
// The same for a sound, for its next play. A changed file is taken only once it has stayed
// the same for two looks in a row (a sound cut short still decodes, shorter); a sound that
// is playing once is taken after it ends; one that plays in a loop is taken at once and
// starts again from the new file's beginning. Traced "ReloadSound NAME ok|fail".
int ReloadSoundIfChanged(int sound);

// --- Speech --------------------------------------------------------------------
// Says text (encoded as DrawText's) through the system's speech service without
// waiting for it; interrupt = 1 first cuts off what is being said and what waits.
// Nothing happens where no service is found. The replay program says nothing
// and traces the text as a Speak line.
void Speak(const char* text, int interrupt);
void StopSpeaking();
// The language the texts are in, as a short tag ("ja", "en").
void SetSpeechLanguage(const char* language);
// 1 when the player's system asks for less motion (the browser's
// prefers-reduced-motion, Windows' animations turned off), else 0.
int SystemPrefersReducedMotion();

// --- Input -------------------------------------------------------------------
void GetMousePosition(int* x, int* y);            // in game pixels (800x600)
int GetMouseButtons();                            // MouseButtonBit bits
void GetKeyboardState(unsigned char state[256]);  // nonzero = down
int GetMouseWheel();  // notches turned in the current frame (+ away, - towards)
// Game controllers (any pad SDL knows, plugged in or out at any time): the
// buttons held on any of them, as PadButton bits, and whether one is plugged in.
int GetPadButtons();
int PadConnected();

// --- Window mode --------------------------------------------------------------
// Full screen on (1) or off (0). Before PlatformInit it chooses how the window
// opens. The replay program traces the change as the F11 key does.
void SetFullScreen(int on);
int IsFullScreen();

// --- Text files ---------------------------------------------------------------
// Line rules: CR LF ends a line (a lone LF does not); one read returns at most
// size-1 bytes without splitting a two-byte character; the last line is read
// even without CR LF. Both '\\' and '/' separate folders in paths.
int FileOpen(const char* path);                      // file handle, or -1
int FileAtEnd(int file);                             // 0 while lines remain
int FileReadLine(char* buffer, int size, int file);  // 0 on success
int FileClose(int file);
// 1 when the file went on past what FileOpen reads (128 KiB, more than the
// script store's 1000 lines can take), else 0.
int FileTruncated(int file);
// 1 when the file ends with CR LF, as a file written to its end does (a file
// caught while being written may stop inside a line), else 0.
int FileEndsWithLineBreak(int file);

// --- Whole files (saves and thumbnails) ----------------------------------------
// Reads only regular files (a pipe, device or folder is refused without
// waiting) and at most capacity bytes. The bytes read, or -1.
long ReadFileBounded(const char* path, unsigned char* buffer, size_t capacity);
// Creates path anew and writes bytes to the disk (flushed). Whatever held the
// name before, a stale file or a link, is removed first, never written
// through. On failure nothing is left at path.
bool WriteNewFile(const char* path, const unsigned char* bytes, size_t size);
// Renames the regular file `from` over `to` and flushes the folder. A link at
// `to` is replaced itself; its target is never touched.
bool RenameReplacing(const char* from, const char* to);
// Replaces path with bytes so that the file is always the old one or the new
// one whole, whatever crash, full disk or second copy of the game comes: the
// bytes go to a new file beside path under a name no other process uses,
// flushed to the disk, renamed over path, and the folder's entries flushed.
// False when path was not replaced; nothing is left behind then.
bool WriteFileAtomically(const char* path, const unsigned char* bytes, size_t size);
// The same in two steps, for files that must all be complete on the disk
// before any of them replaces its old one: StageFileWrite writes and flushes
// the temporary file, CommitFileWrite renames it over path (and flushes the
// folder), DropFileWrite removes it unused. A failed step leaves nothing.
constexpr int kPendingPathBytes = 1024;
struct PendingWrite {
  char temporary[kPendingPathBytes];
  char path[kPendingPathBytes];
};
bool StageFileWrite(const char* path, const unsigned char* bytes, size_t size,
                    PendingWrite* pending);
bool CommitFileWrite(PendingWrite* pending);
void DropFileWrite(PendingWrite* pending);
// File work off the frame: work(data) is done by a worker thread, after the
// work handed over before it, while the frames go on (where there is no
// thread, as on the web page, it is done at once). The work owns data. It
// must not touch the screen, sounds or the trace. FinishFileWork waits until
// all of it is done: whatever reads or writes the files such work writes
// calls it first (it returns at once on the worker itself and when there is
// nothing to wait for). The worker finishes its work before the platform ends.
void DoFileWorkOffFrame(void (*work)(void* data), void* data);
void FinishFileWork();
// An advisory lock on a folder, held until UnlockFolder or the end of the
// process: another process asking for the same folder's lock waits for it,
// up to a few seconds. The lock's handle, or -1 when it could not be had.
int LockFolder(const char* folder);
void UnlockFolder(int lock);
// Removes the temporary files that writes of path by other processes left
// behind (a crash between writing and renaming leaves one). Only for a caller
// that holds the folder's lock, so that no other process is writing path now.
void RemoveLeftTemporaries(const char* path);
// Flushes a file, or a folder's entries, to the disk; false when that failed.
bool SyncPath(const char* path, bool directory);
// Removes the name (a file or a link, never a folder); true when it is gone.
bool RemoveFileName(const char* path);
bool IsRegularFile(const char* path);  // not following a link
bool MakeFolders(const char* path);    // true when the folder exists afterwards

// --- Names that scripts and saves give ---------------------------------------------
// A path inside the game's data folder: relative, '/' between folders, no ".."
// (nor '\\' or ':', which other systems read as folders or drives).
bool IsDataPath(const char* path);
// A file name with no folder in it: IsDataPath and no '/' either.
bool IsPlainFileName(const char* name);

// --- Folders -------------------------------------------------------------------
// The working folder, which the game's data paths are relative to. 0 on success.
int GetWorkingFolder(char* buffer, int size);
int SetWorkingFolder(const char* path);
// Moves into the folder the game runs in (see game_folder.cpp), looking in
// installedData last. False when it stays where it was started (no data
// found, or no place to write saves).
bool EnterGameFolder(const char* installedData);
// The game folder EnterGameFolder would move into, absolute, into buffer; false
// when none holds resource/ (or the buffer is too small).
bool FindGameFolderPath(const char* installedData, char* buffer, int size);
// The name of the per-user folder a story's saves go to when its game folder is
// not writable ("hollowmere" unless a story names its own), before EnterGameFolder.
void SetUserFolderName(const char* name);
