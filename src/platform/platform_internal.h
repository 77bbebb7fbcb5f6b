// State and helpers shared by the platform's own files. Only src/platform/
// and the platform's tests include this header; the game sees platform.h.
#pragma once
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/picture_check.h"
#include "platform/sound_check.h"
#include "platform/trace.h"

// The game's picture: every draw lands in this many pixels, whatever the
// window's size.
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;
constexpr int kMaxCloseRequests = 8;  // more unanswered close requests add nothing

// How the process runs the kit. Chosen once, before PlatformInit.
struct PlatformConfig {
  bool replay = false;           // input comes from the replay log, not the devices
  bool headless = false;         // no visible window; software rendering
  bool virtualClock = true;      // NowMillis follows the frame number; sleeps do nothing
  bool liveSeed = true;          // PlatformInit seeds RandomInt from the time of day
  bool composeHeadless = false;  // headless: every frame's picture is composed all the same
  char systemLanguage[16] = {};  // replay: the system language the log names ("" none)
  bool closeAsks = false;        // a close request is the game's to answer (AskBeforeClosing)
};
extern PlatformConfig platformConfig;

// SDL objects and the frame counter. Reset by PlatformEnd.
struct PlatformState {
  bool initialised = false;
  bool windowClosed = false;
  int closeRequests = 0;  // close requests not yet taken by TakeCloseRequest
  bool fullScreen = false;
  bool audioOpen = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* drawTarget = nullptr;  // kGameWidth x kGameHeight, all draws go here
  SDL_Texture* boxTexture = nullptr;  // one white pixel, stretched and tinted by FillBox
  bool softwareRenderer = false;      // the window's pixels persist between presents
  int frame = 0;                      // number of PumpMessages calls so far
  int traceSuppressed = 0;            // > 0 while the text entry draws its own frames
  char title[128] = "Hollowmere";
  int windowedW = kGameWidth;
  int windowedH = kGameHeight;
};
extern PlatformState platform;

#ifdef _WIN32
// --- Paths on Windows (folders.cpp) ---------------------------------------------
// UTF-8 paths to and from the wide characters of the system's file calls.
std::wstring WidePath(const char* utf8);
std::string Utf8Path(const wchar_t* wide);
#endif

// --- Trace (trace.cpp; the rest in trace.h) ---------------------------------
// Quotes Shift-JIS text for the trace: UTF-8, in double quotes, with " and \ escaped.
std::string TraceQuote(const char* sjis);
// "blend=none" or "blend=alpha:A" for the blend mode now in force.
const char* TraceBlend();

// --- Handles (images.cpp, sound.cpp) -------------------------------------------
int NewHandle();  // the next value of the counter shared by images and sounds
// The trace name of a handle: its path, PATH#CELL, created:WxH, -1 or 0.
std::string HandleName(int handle);
std::string SoundName(int handle);  // empty when handle is not a sound
bool DeleteSound(int handle);       // false when handle is not a sound
void FreeImageHandles();
void FreeSoundHandles();
void FreeTextCache();
void FreeFonts();

// An image as drawn: a texture and the part of it that the handle covers.
struct ImageView {
  SDL_Texture* texture = nullptr;
  SDL_Rect src = {0, 0, 0, 0};
  bool opaque = false;  // no transparent pixel: blending changes nothing
};
bool FindImage(int handle, ImageView* view);
// The draw state: filter, blend, and the flag t; applied to a texture before a draw.
void PrepareTexture(const ImageView& view, int t);
int BlendAlpha();  // 255 when no blending is in force

// --- Sound (sound.cpp) --------------------------------------------------------
void OpenAudio();  // by the first LoadSound
// SniffSound and the formats that play are in sound_check.h.
// SDL's WAV reader sets aside what each chunk's header declares before it reads the chunk, so a
// file of a few hundred bytes can ask for 4 GiB. This cuts the RIFF length and each chunk's length
// to the bytes the file holds, so that nothing set aside is larger than the file itself.
void TrimWavChunks(std::string* bytes);
void CloseAudio();

// --- Files (file_system.cpp, files.cpp) ----------------------------------------
// Opens a regular file for reading without waiting on a pipe or device; the
// descriptor, or -1. size receives the file's size when given.
int OpenRegularFile(const char* path, long long* size);
// On a web page, waits until a file of the game folder that is still being
// downloaded has arrived (or has failed, and is then missing); elsewhere, and
// for any other file, returns at once (web_files.cpp).
void WaitForDownload(const char* path);
// On a web page, starts downloading these files of the game folder (the
// fonts behind a text field, say) unless they are there already.
void DownloadAhead(const char* const* paths, int count);
long ReadOpenFile(int fd, unsigned char* buffer, size_t capacity);  // bytes, or -1
void CloseOpenFile(int fd);
// A number that changes whenever the regular file at path is written or replaced (from its
// modification time, size and identity), without reading it; 0 when there is no such file.
unsigned long long FileStamp(const char* path);
// This process's number, which makes temporary file names its own.
unsigned long CurrentProcessId();
// The names in a folder (at most `limit`; "." and ".." left out).
std::vector<std::string> FolderNames(const char* folder, size_t limit);
// Whether anything (a file, a folder, a link) has the name; links not followed.
bool NameTaken(const char* path);
// Whether a relative path passes through a link: any of its folders, or the
// name itself, that exists and is a link (or, on Windows, a reparse point).
bool PathCrossesLink(const char* path);
// Reads at most maxBytes of a regular file into out; tooLong is set when the
// file held more. False when it cannot be opened or is not a regular file.
bool ReadRegularFile(const char* path, size_t maxBytes, std::string* out, bool* tooLong);

// --- Pictures (images.cpp) --------------------------------------------------------
// CheckPngHeader and the picture limits are in picture_check.h.
// A picture file as a surface (PNG only, size checked first); null on failure.
SDL_Surface* LoadPngSurface(const char* path);
// Encodes the surface as PNG in memory and writes it with WriteFileAtomically.
bool WriteSurfacePng(SDL_Surface* surface, const char* path);

// --- Speech (speech.cpp) ------------------------------------------------------
// Stops the speech worker and closes the service (PlatformEnd).
void EndSpeech();
// Finishes the file work handed over (file_work.cpp) and stops its worker.
void EndFileWork();

// --- Window size (window_size.cpp) ----------------------------------------------
// The largest whole multiple of 800x600 (at least 1) that fits a desktop's
// usable area of usableW x usableH with room for a title bar.
int StartWindowScale(int usableW, int usableH);
// The window's size at start-up: 800x600 times the multiple that fits the
// first display; always 800x600 in the replay program and headless.
void ChooseStartWindowSize(int* w, int* h);

// --- Window (window.cpp) --------------------------------------------------------
// Copies the draw target to the window, letterboxed. Used by PresentFrame and
// by the text entry's own loop.
void ShowDrawTarget();
// Maps a window pixel to a game pixel through the letterbox.
void WindowToGame(int wx, int wy, int* gx, int* gy);
// Saves the whole draw target as a PNG (folders created); false on failure.
bool SaveDrawTargetPng(const char* path);
// Handles one live SDL event for the window (close, resize, full screen keys).
// Returns true when the event was consumed.
bool HandleWindowEvent(const SDL_Event& e);
void ToggleFullScreen();
// The draw target's colour at a game pixel as 0xRRGGBB (0 outside or without a window).
unsigned DrawTargetPixel(int x, int y);

// --- Input (input.cpp) -----------------------------------------------------------
int KeyCodeForScancode(SDL_Scancode sc);  // 0 when the key has no code
void ApplyLiveInputEvent(const SDL_Event& e);
// One event seen by the modal text entry: the entry consumes what goes down
// inside it (keys, buttons, the wheel), so none of it reaches the game
// afterwards; releases and motion still update the state.
void ApplyEntryInputEvent(const SDL_Event& e);
// The frame-by-frame entry's share of the live events (typed text, the input
// method's composition, the keys the input method owns): true when taken.
bool TakeFrameEntryEvent(const SDL_Event& e);
void BeginInputFrame();  // clears the wheel notches of the previous frame
void ResetInputDevices();
void SetReplayKey(int code, bool down);
void SetReplayMouseButton(int bit, bool down);
void SetReplayMousePosition(int x, int y);
void AddReplayWheel(int notches);
void SetReplayPadButton(int button, bool down);  // button: a PadButton
// Unplugging lets go of every button.
void SetReplayPadConnected(bool connected);
// Live controllers: the subsystem is started by PlatformInit (not in a
// replay, whose log is its only input) and closed by PlatformEnd.
void OpenGamePads();
void CloseGamePads();
// Full screen as the replay log and the game have asked for it (replay_driver.cpp).
void ReplaySetFullScreen(bool on);
bool ReplayFullScreen();
// The state as the game reads it, for the recorder.
void CurrentInputState(unsigned char keys[256], int* buttons, int* x, int* y, int* wheel);
// PadButton bits held, and whether a controller is plugged in, for the recorder.
void CurrentPadState(int* buttons, int* connected);

// --- Text (text.cpp) ---------------------------------------------------------------
std::string SjisToUtf8(const char* sjis);
std::string Utf8ToSjis(const std::string& utf8);
bool IsSjisLeadByte(unsigned char b);
// Text in the current encoding (SetTextEncoding) to UTF-8 and back; in UTF-8
// both keep the text as it is, malformed bytes becoming '?'.
std::string TextToUtf8(const char* text);
std::string Utf8ToText(const std::string& utf8);
// Draws UTF-8 text untraced at (x, y) in the current font size; returns its width.
int DrawUtf8Untraced(int x, int y, const std::string& utf8, unsigned colour, unsigned edge,
                     bool underline);
// Appends text (in the current encoding) to the zero-terminated buffer, whole characters only,
// as long as the buffer's text stays within maxBytes. Returns the bytes added.
int AppendTextLimited(char* buffer, int maxBytes, const char* sjis);
// Whether every character of the UTF-8 text is in one of the fonts in use
// (none would be drawn as an empty box).
bool TextFontsCover(const std::string& utf8);
// Starts downloading the whole fonts behind their subsets (a web page does,
// as a text field opens: what is typed may need them).
void DownloadWholeFonts();
// How many strings have been rendered into glyphs so far (cache misses).
int RenderedTextCount();
// Removes the last whole character; returns the bytes removed.
int RemoveLastChar(char* buffer);

// --- Replay (replay_driver.cpp) ------------------------------------------------------
// Called by PumpMessages after the frame counter advanced: applies the log's
// events of the new frame. Returns true when the run must end.
bool ReplayBeginFrame(int frame);
// True when the run ends at the end of `frame` (close, --frames, exhausted log).
bool ReplayEndsAfter(int frame);
// The screenshots the log asks for at `frame`, saved after it is drawn.
void ReplayTakeShots(int frame);
// Takes the next `type` or `cancel` event at or before `frame`: 1 with the
// typed text, 2 for a cancel (only when the entry can be cancelled; one that
// cannot skips it), 0 when none is pending.
int ReplayTakeTyped(int frame, bool cancelAllowed, std::string* utf8);
// Whether frame-by-frame entries stay open: an `entry open` at or before `frame`.
bool ReplayTakeEntryOpen(int frame);
// Appends the `text` events at or before `frame` to *utf8, in order.
void ReplayTakeEntryText(int frame, std::string* utf8);
// Recorder hooks (live play with --record).
void RecordFrameInput(int frame);
void RecordTyped(int frame, const char* sjis);
void RecordCancelled(int frame);
void RecordEntryOpen(int frame);
void RecordEntryText(int frame, const char* text);
void RecordClose(int frame);
