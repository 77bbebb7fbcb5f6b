// How hollowmere-replay drives the platform: the input log and its parser,
// the replay options, the recorder of live play, and the run's span for
// --timedemo. The game itself never includes this header.
#pragma once
#include <string>
#include <vector>

enum ReplayEventKind {
  ReplayKeyDown,
  ReplayKeyUp,
  ReplayMouseDown,
  ReplayMouseUp,
  ReplayMove,
  ReplayWheel,
  ReplayResize,
  ReplayType,
  ReplayShot,
  ReplayClose,
  ReplayCopy,  // a file of the game folder is replaced by another, as an editor saves it
  ReplayPadDown,
  ReplayPadUp,
  ReplayPadConnect,
  ReplayPadDisconnect,
  ReplayEntryOpen,  // the next frame-by-frame text entry stays open, as it does live
  ReplayEntryText,  // text typed on the keyboard into the open entry, not confirmed
};

// One event of the log; `press` and `click` are split into their down and up.
struct ReplayEvent {
  int frame = 0;
  int kind = ReplayKeyDown;
  int a = 0, b = 0;    // key code | button bit | x, y | notches | width, height | PadButton |
                       // 1: a typed cancel
  std::string text;    // the typed text (UTF-8), the screenshot's path, the copy's source
  std::string target;  // the copy's destination
  bool done = false;   // a `type` taken by an entry, a `shot` saved
};

struct InputLog {
  std::string language;  // "language TAG": the system language the game sees
  bool hasSeed = false;
  unsigned long long seed = 1;
  bool usesPad = false;             // a `pad` line: a controller is plugged in from frame 0
  std::vector<ReplayEvent> events;  // by frame; log order within a frame
};

// Parses the text of an input log. On a malformed line: false, with the
// line's number (from 1) and what is wrong with it.
bool ParseInputLog(const std::string& text, InputLog* log, int* errorLine, std::string* error);
// A key name of the log (`enter`, `esc`, ..., or hex `0x1C`) as a key code; -1 if none.
int ParseKeyName(const std::string& word);

struct ReplayOptions {
  bool window = false;   // a real window, the real clock, paced at 60 frames a second
  int frames = -1;       // stop after this frame has run; -1: no limit
  bool hasSeed = false;  // the seed below overrides the log's
  unsigned long long seed = 1;
  bool pacing = false;   // note the moment each frame is presented (--pacing-report)
  bool compose = false;  // headless: compose every frame's picture as a window would (--compose)
};

// Makes the platform run the game from the log. Call before RunGame.
void StartReplay(const InputLog& log, const ReplayOptions& options);

// Live play in a window, writing the player's input as a log to path as it
// goes. False when the file cannot be written. Call before RunGame.
bool StartRecording(const char* path);
void StopRecording();

// The span of the frame loop: the number of the last frame that ran, and
// the wall-clock seconds from the start of frame 1 to now.
int ReplayLastFrame();
double ReplayWallSeconds();

// With options.pacing: writes one line "FRAME MICROSECONDS" per presented
// frame, the moment its picture went to the window counted from the start of
// frame 1. False when the file cannot be written.
bool WritePacingReport(const char* path);
// Called by PresentFrame once the frame's picture has gone to the window.
void ReplayFramePresented(int frame);
