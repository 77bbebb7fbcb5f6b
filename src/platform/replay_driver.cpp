// The replay program's side of the platform: the input log's parser, the
// application of its events frame by frame, the screenshots, the pending
// text entries, and the recorder that writes such a log from live play.
#include "platform/replay_driver.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <utility>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"

namespace {

constexpr int kMaxFrame = 100000000;   // about 19 days at 60 frames a second
constexpr int kExhaustedFrames = 600;  // headless runs end this long after the log's last event
constexpr size_t kMaxCopiedBytes = 64u << 20;

struct ReplayRun {
  InputLog log;
  size_t nextEvent = 0;  // the first event not yet applied
  // The screenshots and typed texts, by position in the log, each with the
  // first one not yet taken: a frame looks only at its own, so a run is
  // linear in the log's length.
  std::vector<size_t> shots;
  std::vector<size_t> types;
  std::vector<size_t> entries;  // `entry open` and `text`
  size_t nextShot = 0;
  size_t nextType = 0;
  size_t nextEntry = 0;
  bool entriesStayOpen = false;
  int closeFrame = -1;
  int framesLimit = -1;
  int lastEventFrame = 0;
  bool window = false;
  Uint64 startCounter = 0;
  bool pacing = false;
  bool fullScreen = false;                        // as asked by the log's F11 and Alt+Enter
  std::vector<std::pair<int, Uint64>> presented;  // frame, performance counter
  std::set<std::string> made;                     // files the run wrote (shots, copies)
};
ReplayRun run;

struct Recorder {
  FILE* file = nullptr;
  unsigned char keys[256] = {};
  int buttons = 0;
  int x = -1, y = -1;
  int windowW = 0, windowH = 0;
  int padButtons = 0;
  int padConnected = -1;  // -1: not yet written
  bool entriesStayOpen = false;  // `entry open` written
};
Recorder recorder;

struct KeyName {
  const char* name;
  int code;
};
const KeyName kKeyNames[] = {
    {"esc", KeyEscape},
    {"enter", KeyEnter},
    {"lctrl", KeyLeftCtrl},
    {"space", KeySpace},
    {"up", KeyUp},
    {"down", KeyDown},
    {"left", KeyLeft},
    {"right", KeyRight},
    {"a", KeyA},
    {"d", KeyD},
    {"q", KeyQ},
    {"s", KeyS},
    {"w", KeyW},
    {"pgup", KeyPageUp},
    {"pgdn", KeyPageDown},
    {"tab", KeyTab},
    {"lalt", KeyLeftAlt},
    {"f11", KeyF11},
    {"f1", KeyF1},
    {"f2", KeyF2},
    {"f3", 0x3D},
    {"f4", 0x3E},
    {"f5", KeyF5},
    {"f6", 0x40},
    {"f7", 0x41},
    {"f8", 0x42},
    {"f9", KeyF9},
    {"f10", KeyF10},
    {"f12", KeyF12},
    {"backspace", KeyBackspace},
    {"home", KeyHome},
    {"end", KeyEnd},
    {"lshift", KeyLeftShift},
    // The other letters and the digits, by the keyboard's rows.
    {"e", 0x12},
    {"r", 0x13},
    {"t", 0x14},
    {"y", 0x15},
    {"u", 0x16},
    {"i", 0x17},
    {"o", 0x18},
    {"p", 0x19},
    {"f", 0x21},
    {"g", 0x22},
    {"h", 0x23},
    {"j", 0x24},
    {"k", 0x25},
    {"l", 0x26},
    {"z", 0x2C},
    {"x", 0x2D},
    {"c", 0x2E},
    {"v", KeyV},
    {"b", 0x30},
    {"n", 0x31},
    {"m", 0x32},
    {"1", 0x02},
    {"2", 0x03},
    {"3", 0x04},
    {"4", 0x05},
    {"5", 0x06},
    {"6", 0x07},
    {"7", 0x08},
    {"8", 0x09},
    {"9", 0x0A},
    {"0", 0x0B},
};

// Controller buttons in the order of PadButton.
const char* const kPadButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "start",
    "guide",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};

int ParsePadButton(const std::string& word) {
  for (int i = 0; i < PadButtonCount; i++)
    if (word == kPadButtonNames[i]) return i;
  return -1;
}

const char* kButtonNames[] = {"left", "right", "middle"};
const int kButtonBits[] = {MouseLeftBit, MouseRightBit, MouseMiddleBit};

int ParseButton(const std::string& word) {
  for (int i = 0; i < 3; i++)
    if (word == kButtonNames[i]) return kButtonBits[i];
  return 0;
}

// A whole decimal integer in [lo, hi].
bool ParseInt(const std::string& word, long long lo, long long hi, long long* out) {
  if (word.empty() || word.size() > 18) return false;
  size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); k++)
    if (word[k] < '0' || word[k] > '9') return false;
  long long v = strtoll(word.c_str(), nullptr, 10);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// A word of the log as an error message quotes it: cut to a length that fits
// a line, since a hostile log's word may be megabytes long.
std::string Quoted(const std::string& word) {
  constexpr size_t kShown = 40;
  if (word.size() <= kShown) return "'" + word + "'";
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) cut--;  // whole UTF-8
  return "'" + word.substr(0, cut) + "...' (" + std::to_string(word.size()) + " bytes)";
}

ReplayEvent Event(int frame, int kind, int a = 0, int b = 0, const std::string& text = "") {
  ReplayEvent e;
  e.frame = frame;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.text = text;
  return e;
}

// Parses one event line (not blank, not a comment). Appends its events.
bool ParseLine(const std::string& line, InputLog* log, std::string* error) {
  std::vector<std::string> w = Words(line);
  if (w.empty()) return true;  // only other white space (form feed, tab): a blank line
  if (w[0] == "seed") {
    long long seed = 0;
    if (w.size() != 2 || !ParseInt(w[1], 0, 0x7FFFFFFFFFFFFFFFLL, &seed)) {
      *error = "seed needs one number";
      return false;
    }
    log->hasSeed = true;
    log->seed = (unsigned long long)seed;
    return true;
  }
  if (w[0] == "language") {
    // A language tag: letters, digits and '-' only, as the system gives it.
    bool ok = w.size() == 2 && w[1].size() <= 15;
    for (char c : ok ? w[1] : std::string()) ok = ok && (isalnum((unsigned char)c) || c == '-');
    if (!ok) {
      *error = "language needs one language tag (en, ja, pt-BR)";
      return false;
    }
    log->language = w[1];
    return true;
  }
  long long frameValue = 0;
  if (!ParseInt(w[0], 0, kMaxFrame, &frameValue)) {
    *error = "expected a frame number, 'seed' or 'language', found " + Quoted(w[0]);
    return false;
  }
  const int k = (int)frameValue;
  if (w.size() < 2) {
    *error = "missing event after the frame number";
    return false;
  }
  const std::string& op = w[1];
  const size_t args = w.size() - 2;
  auto wrongArgs = [&](const char* usage) {
    *error = Quoted(op) + " takes " + usage;
    return false;
  };
  if (op == "down" || op == "up" || op == "press") {
    if (args != 1) return wrongArgs("one key");
    int code = ParseKeyName(w[2]);
    if (code < 0) {
      *error = "unknown key " + Quoted(w[2]);
      return false;
    }
    if (op == "down" || op == "press") log->events.push_back(Event(k, ReplayKeyDown, code));
    if (op == "up") log->events.push_back(Event(k, ReplayKeyUp, code));
    if (op == "press") log->events.push_back(Event(k + 1, ReplayKeyUp, code));
    return true;
  }
  if (op == "pad") {
    log->usesPad = true;
    if (args == 1 && (w[2] == "connect" || w[2] == "disconnect")) {
      log->events.push_back(Event(k, w[2] == "connect" ? ReplayPadConnect : ReplayPadDisconnect));
      return true;
    }
    if (args != 2 || (w[2] != "down" && w[2] != "up" && w[2] != "press"))
      return wrongArgs("down|up|press BUTTON, connect or disconnect");
    const int button = ParsePadButton(w[3]);
    if (button < 0) {
      *error = "unknown controller button " + Quoted(w[3]);
      return false;
    }
    if (w[2] != "up") log->events.push_back(Event(k, ReplayPadDown, button));
    if (w[2] == "up") log->events.push_back(Event(k, ReplayPadUp, button));
    if (w[2] == "press") log->events.push_back(Event(k + 1, ReplayPadUp, button));
    return true;
  }
  if (op == "mousedown" || op == "mouseup") {
    if (args != 1) return wrongArgs("one button (left, right or middle)");
    int bit = ParseButton(w[2]);
    if (!bit) {
      *error = "unknown button " + Quoted(w[2]);
      return false;
    }
    log->events.push_back(Event(k, op == "mousedown" ? ReplayMouseDown : ReplayMouseUp, bit));
    return true;
  }
  if (op == "move" || op == "click") {
    long long x = 0, y = 0;
    if (op == "move" && args != 2) return wrongArgs("X Y");
    if (op == "click" && args != 2 && args != 3) return wrongArgs("X Y [BUTTON]");
    if (!ParseInt(w[2], -100000, 100000, &x) || !ParseInt(w[3], -100000, 100000, &y)) {
      *error = "bad position " + Quoted(w[2] + " " + w[3]);
      return false;
    }
    log->events.push_back(Event(k, ReplayMove, (int)x, (int)y));
    if (op == "click") {
      int bit = args == 3 ? ParseButton(w[4]) : MouseLeftBit;
      if (!bit) {
        *error = "unknown button " + Quoted(w[4]);
        return false;
      }
      log->events.push_back(Event(k, ReplayMouseDown, bit));
      log->events.push_back(Event(k + 1, ReplayMouseUp, bit));
    }
    return true;
  }
  if (op == "wheel") {
    long long n = 0;
    if (args != 1 || !ParseInt(w[2], -10000, 10000, &n)) return wrongArgs("a number of notches");
    log->events.push_back(Event(k, ReplayWheel, (int)n));
    return true;
  }
  if (op == "resize") {
    long long width = 0, height = 0;
    if (args != 2 || !ParseInt(w[2], 1, 16384, &width) || !ParseInt(w[3], 1, 16384, &height))
      return wrongArgs("a width and a height");
    log->events.push_back(Event(k, ReplayResize, (int)width, (int)height));
    return true;
  }
  if (op == "type") {
    // The rest of the line after "type" and one space, byte for byte.
    size_t at = line.find("type");
    std::string text = line.substr(at + 4);
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
    log->events.push_back(Event(k, ReplayType, 0, 0, text));
    return true;
  }
  if (op == "entry") {
    if (args != 1 || w[2] != "open") return wrongArgs("\"open\"");
    log->events.push_back(Event(k, ReplayEntryOpen));
    return true;
  }
  if (op == "text") {
    // Typed into an open entry without confirming it: the rest of the line.
    size_t at = line.find("text");
    std::string text = line.substr(at + 4);
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
    log->events.push_back(Event(k, ReplayEntryText, 0, 0, text));
    return true;
  }
  if (op == "cancel") {
    // Escape in the next text entry that can be left that way.
    if (args != 0) return wrongArgs("nothing");
    log->events.push_back(Event(k, ReplayType, 1));
    return true;
  }
  if (op == "shot") {
    if (args != 1) return wrongArgs("one file name");
    if (!IsDataPath(w[2].c_str())) {
      *error = Quoted(w[2]) + " is not a path inside the game folder";
      return false;
    }
    log->events.push_back(Event(k, ReplayShot, 0, 0, w[2]));
    return true;
  }
  if (op == "copy") {
    if (args != 2) return wrongArgs("a source and a destination file");
    for (const std::string& path : {w[2], w[3]}) {
      if (!IsDataPath(path.c_str())) {
        *error = Quoted(path) + " is not a path inside the game folder";
        return false;
      }
    }
    ReplayEvent copy = Event(k, ReplayCopy, 0, 0, w[2]);
    copy.target = w[3];
    log->events.push_back(copy);
    return true;
  }
  if (op == "close") {
    if (args != 0) return wrongArgs("nothing");
    log->events.push_back(Event(k, ReplayClose));
    return true;
  }
  *error = "unknown event " + Quoted(op);
  return false;
}

// The window pixel at the centre of a game pixel, through the letterbox of
// a window of w x h: the picture is scaled by min(w/800, h/600) and centred.
void GameToWindow(int gx, int gy, int w, int h, int* wx, int* wy) {
  double scale = std::min((double)w / kGameWidth, (double)h / kGameHeight);
  if (scale <= 0) scale = 1;
  double left = (w - kGameWidth * scale) / 2, top = (h - kGameHeight * scale) / 2;
  *wx = (int)(left + (gx + 0.5) * scale);
  *wy = (int)(top + (gy + 0.5) * scale);
}

// F11 and Alt+Enter switch full screen as they do live, and like live the
// game never sees them. The switch is traced whether or not a window shows it.
bool TakeFullScreenKey(int code) {
  unsigned char keys[256];
  int buttons = 0, x = 0, y = 0, wheel = 0;
  CurrentInputState(keys, &buttons, &x, &y, &wheel);
  bool alt = keys[KeyLeftAlt] || keys[0xB8];
  bool enter = code == KeyEnter || code == 0x9C;
  if (code != KeyF11 && !(alt && enter)) return false;
  run.fullScreen = !run.fullScreen;
  if (run.window) ToggleFullScreen();
  TraceLine("FullScreen %s", run.fullScreen ? "on" : "off");
  return true;
}

// Whether a path of the log may be used now: inside the game folder (checked
// when the log was read) and through no link, so that nothing outside the
// folder is read or written. Says why not on standard error.
bool UsablePath(const char* what, const std::string& path) {
  if (IsDataPath(path.c_str()) && !PathCrossesLink(path.c_str())) return true;
  fprintf(stderr, "hollowmere-replay: %s %s: the path goes through a link; not used\n", what,
          path.c_str());
  return false;
}

// Replaces `to` with the bytes of `from` (both in the game folder), atomically
// so the game never reads half a file. Traced, since it changes what the game reads.
void CopyGameFile(const std::string& from, const std::string& to) {
  std::string bytes;
  bool tooLong = false;
  bool ok = UsablePath("copy", from) && UsablePath("copy", to) &&
            ReadRegularFile(from.c_str(), kMaxCopiedBytes, &bytes, &tooLong) && !tooLong;
  ok = ok && WriteFileAtomically(to.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size());
  if (ok) run.made.insert(to);
  TraceLine("CopyFile %s %s %s", from.c_str(), to.c_str(), ok ? "ok" : "fail");
}

// A real window takes a new size when its X server (or desktop) gets to it,
// which on a loaded machine can be many frames later. The log's frames after a
// resize mean the resized window, so the run waits until the window reports
// that size: polling its events (which stay queued for the frame loop) for up
// to a few seconds of wall-clock time.
void WaitForWindowSize(int w, int h) {
  constexpr Uint32 kLimitMs = 10000;
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < kLimitMs) {
    SDL_PumpEvents();
    SDL_Event events[64];
    const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i) {
      const SDL_WindowEvent& we = events[i].window;
      if (we.event == SDL_WINDOWEVENT_SIZE_CHANGED && we.data1 == w && we.data2 == h) return;
    }
    SDL_Delay(5);
  }
}

// A screenshot is written where the log says, as a new file: a file the run
// did not make itself (the player's own, or the game's) is never replaced.
bool TakeShot(const std::string& path) {
  if (!UsablePath("shot", path)) return false;
  if (NameTaken(path.c_str()) && run.made.count(path) == 0) {
    fprintf(stderr, "hollowmere-replay: shot %s: a file of that name exists; not replaced\n",
            path.c_str());
    return false;
  }
  if (!SaveDrawTargetPng(path.c_str())) return false;
  run.made.insert(path);
  return true;
}

void ApplyEvent(const ReplayEvent& e) {
  switch (e.kind) {
    case ReplayKeyDown:
      if (!TakeFullScreenKey(e.a)) SetReplayKey(e.a, true);
      break;
    case ReplayKeyUp:
      SetReplayKey(e.a, false);
      break;
    case ReplayMouseDown:
      SetReplayMouseButton(e.a, true);
      break;
    case ReplayMouseUp:
      SetReplayMouseButton(e.a, false);
      break;
    case ReplayMove: {
      int x = std::min(std::max(e.a, 0), kGameWidth - 1);
      int y = std::min(std::max(e.b, 0), kGameHeight - 1);
      // In a window the position takes the live pointer's way: to the
      // window pixel it shows at, and back through the window's mapping.
      int w = 0, h = 0;
      if (run.window && platform.window) SDL_GetWindowSize(platform.window, &w, &h);
      if (w > 0 && h > 0) {
        int wx = 0, wy = 0;
        GameToWindow(x, y, w, h, &wx, &wy);
        WindowToGame(wx, wy, &x, &y);
      }
      SetReplayMousePosition(x, y);
      break;
    }
    case ReplayWheel:
      AddReplayWheel(e.a);
      break;
    case ReplayPadDown:
      SetReplayPadButton(e.a, true);
      break;
    case ReplayPadUp:
      SetReplayPadButton(e.a, false);
      break;
    case ReplayPadConnect:
      SetReplayPadConnected(true);
      break;
    case ReplayPadDisconnect:
      SetReplayPadConnected(false);
      break;
    case ReplayResize:
      if (platform.window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(platform.window, &w, &h);
        SDL_SetWindowSize(platform.window, e.a, e.b);
        if (run.window && (w != e.a || h != e.b)) WaitForWindowSize(e.a, e.b);
      }
      break;
    case ReplayCopy:
      CopyGameFile(e.text, e.target);
      break;
    case ReplayClose:
      // A game that answers close requests itself is asked; otherwise the
      // run ends at the close (ReplayEndsAfter).
      if (platformConfig.closeAsks && platform.closeRequests < kMaxCloseRequests)
        platform.closeRequests += 1;
      break;
    default:
      break;  // type and shot are taken when their moment comes
  }
}

}  // namespace

int ParseKeyName(const std::string& word) {
  for (const KeyName& k : kKeyNames)
    if (word == k.name) return k.code;
  if (word.size() >= 3 && word.size() <= 4 && word[0] == '0' &&
      (word[1] == 'x' || word[1] == 'X')) {
    char* end = nullptr;
    long v = strtol(word.c_str() + 2, &end, 16);
    if (end && *end == 0 && v >= 0 && v <= 255) return (int)v;
  }
  return -1;
}

bool ParseInputLog(const std::string& text, InputLog* log, int* errorLine, std::string* error) {
  *log = InputLog{};
  size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte-order mark
  int lineNumber = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    lineNumber++;
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (line.find('\0') != std::string::npos) {
      *errorLine = lineNumber;
      *error = "a zero byte in the line";
      return false;
    }
    if (!ParseLine(line.substr(first), log, error)) {
      *errorLine = lineNumber;
      return false;
    }
  }
  std::stable_sort(log->events.begin(), log->events.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
  return true;
}

void StartReplay(const InputLog& log, const ReplayOptions& options) {
  run = ReplayRun{};
  run.log = log;
  run.window = options.window;
  run.framesLimit = options.frames;
  run.pacing = options.pacing;
  for (size_t i = 0; i < run.log.events.size(); i++) {
    const ReplayEvent& e = run.log.events[i];
    run.lastEventFrame = std::max(run.lastEventFrame, e.frame);
    if (e.kind == ReplayClose && (run.closeFrame < 0 || e.frame < run.closeFrame))
      run.closeFrame = e.frame;
    if (e.kind == ReplayShot) run.shots.push_back(i);
    if (e.kind == ReplayType) run.types.push_back(i);
    if (e.kind == ReplayEntryOpen || e.kind == ReplayEntryText) run.entries.push_back(i);
  }
  platformConfig.replay = true;
  platformConfig.headless = !options.window;
  platformConfig.virtualClock = !options.window;
  platformConfig.liveSeed = false;
  platformConfig.composeHeadless = options.compose && !options.window;
  snprintf(platformConfig.systemLanguage, sizeof platformConfig.systemLanguage, "%s",
           run.log.language.c_str());
  SeedRandom(options.hasSeed ? options.seed : log.hasSeed ? log.seed : 1);
  ResetInputDevices();
  // A log that uses the controller plays as if one were plugged in from the start.
  if (run.log.usesPad) SetReplayPadConnected(true);
  platform.frame = 0;
}

void ReplaySetFullScreen(bool on) {
  if (on == run.fullScreen) return;
  run.fullScreen = on;
  if (run.window && platform.window) ToggleFullScreen();
  TraceLine("FullScreen %s", run.fullScreen ? "on" : "off");
}

bool ReplayFullScreen() {
  return run.fullScreen;
}

bool ReplayEndsAfter(int frame) {
  if (!platformConfig.replay) return false;
  if (!platformConfig.closeAsks && run.closeFrame >= 0 && frame >= run.closeFrame) return true;
  if (run.framesLimit >= 0 && frame >= run.framesLimit) return true;
  if (!run.window && frame >= run.lastEventFrame + kExhaustedFrames) return true;
  return false;
}

bool ReplayBeginFrame(int frame) {
  if (frame == 1) run.startCounter = SDL_GetPerformanceCounter();
  while (run.nextEvent < run.log.events.size() && run.log.events[run.nextEvent].frame <= frame)
    ApplyEvent(run.log.events[run.nextEvent++]);
  return false;
}

void ReplayFramePresented(int frame) {
  if (run.pacing && run.presented.size() < (size_t)kMaxFrame)
    run.presented.emplace_back(frame, SDL_GetPerformanceCounter());
}

void ReplayTakeShots(int frame) {
  // Frames only go forward: a shot of a frame never drawn is passed over.
  while (run.nextShot < run.shots.size() && run.log.events[run.shots[run.nextShot]].frame < frame)
    run.nextShot++;
  for (; run.nextShot < run.shots.size(); run.nextShot++) {
    ReplayEvent& e = run.log.events[run.shots[run.nextShot]];
    if (e.frame != frame) break;
    e.done = true;
    if (!TakeShot(e.text))
      fprintf(stderr, "hollowmere-replay: cannot save the picture of frame %d to %s\n", frame,
              e.text.c_str());
  }
}

int ReplayTakeTyped(int frame, bool cancelAllowed, std::string* utf8) {
  while (run.nextType < run.types.size()) {
    ReplayEvent& e = run.log.events[run.types[run.nextType]];
    if (e.frame > frame) return 0;
    e.done = true;
    run.nextType++;
    // An entry that cannot be left ignores Escape, as it does live, and
    // waits for what comes next.
    if (e.a == 1) {
      if (cancelAllowed) return 2;
      continue;
    }
    *utf8 = e.text;
    return 1;
  }
  return 0;
}

bool ReplayTakeEntryOpen(int frame) {
  // From its `entry open` on, every frame-by-frame entry of the run stays open.
  while (run.nextEntry < run.entries.size()) {
    ReplayEvent& e = run.log.events[run.entries[run.nextEntry]];
    if (e.frame > frame) break;
    e.done = true;
    run.nextEntry++;
    if (e.kind == ReplayEntryOpen) run.entriesStayOpen = true;  // text before it is lost
  }
  return run.entriesStayOpen;
}

void ReplayTakeEntryText(int frame, std::string* utf8) {
  while (run.nextEntry < run.entries.size()) {
    ReplayEvent& e = run.log.events[run.entries[run.nextEntry]];
    if (e.frame > frame || e.kind != ReplayEntryText) return;
    e.done = true;
    run.nextEntry++;
    *utf8 += e.text;
  }
}

int ReplayLastFrame() {
  return platform.frame;
}

double ReplayWallSeconds() {
  if (run.startCounter == 0) return 0.0;
  return (double)(SDL_GetPerformanceCounter() - run.startCounter) /
         (double)SDL_GetPerformanceFrequency();
}

bool WritePacingReport(const char* path) {
  FILE* fp = fopen(path, "wb");
  if (!fp) return false;
  const double frequency = (double)SDL_GetPerformanceFrequency();
  fprintf(fp,
          "# frame microseconds-since-frame-1 (the moment the frame was presented; frames not "
          "presented are left out)\n");
  for (const auto& p : run.presented) {
    double us = p.second >= run.startCounter ? (p.second - run.startCounter) * 1e6 / frequency : 0;
    fprintf(fp, "%d %.1f\n", p.first, us);
  }
  return fclose(fp) == 0;
}

// --- Recorder ------------------------------------------------------------------

bool StartRecording(const char* path) {
  recorder = Recorder{};
  recorder.file = fopen(path, "wb");
  if (!recorder.file) return false;
  platformConfig = PlatformConfig{};
  platformConfig.liveSeed = false;
  unsigned long long seed = (unsigned long long)time(nullptr) & 0x7FFFFFFF;
  SeedRandom(seed);
  fprintf(recorder.file, "# recorded by hollowmere-replay --record\nseed %llu\n", seed);
  fflush(recorder.file);
  return true;
}

void StopRecording() {
  if (recorder.file) fclose(recorder.file);
  recorder.file = nullptr;
}

// Controller lines. A log that names the controller replays as if one were
// plugged in from the start, so the first line says how things stand.
static void RecordPad(int frame) {
  int buttons = 0, connected = 0;
  CurrentPadState(&buttons, &connected);
  if (recorder.padConnected < 0 && !connected) return;  // no controller seen yet
  if (connected != recorder.padConnected)
    fprintf(recorder.file, "%d pad %s\n", frame, connected ? "connect" : "disconnect");
  recorder.padConnected = connected;
  for (int i = 0; i < PadButtonCount; i++) {
    const bool now = (buttons >> i) & 1, before = (recorder.padButtons >> i) & 1;
    if (now != before)
      fprintf(recorder.file, "%d pad %s %s\n", frame, now ? "down" : "up", kPadButtonNames[i]);
  }
  recorder.padButtons = buttons;
}

void RecordFrameInput(int frame) {
  if (!recorder.file) return;
  unsigned char keys[256];
  int buttons = 0, x = 0, y = 0, wheel = 0;
  CurrentInputState(keys, &buttons, &x, &y, &wheel);
  if (platform.window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(platform.window, &w, &h);
    if ((w != recorder.windowW || h != recorder.windowH) && recorder.windowW != 0)
      fprintf(recorder.file, "%d resize %d %d\n", frame, w, h);
    recorder.windowW = w;
    recorder.windowH = h;
  }
  if (x != recorder.x || y != recorder.y) fprintf(recorder.file, "%d move %d %d\n", frame, x, y);
  recorder.x = x;
  recorder.y = y;
  for (int i = 0; i < 3; i++) {
    bool now = (buttons & kButtonBits[i]) != 0, before = (recorder.buttons & kButtonBits[i]) != 0;
    if (now != before)
      fprintf(recorder.file, "%d %s %s\n", frame, now ? "mousedown" : "mouseup", kButtonNames[i]);
  }
  recorder.buttons = buttons;
  for (int code = 0; code < 256; code++) {
    if ((keys[code] != 0) == (recorder.keys[code] != 0)) continue;
    fprintf(recorder.file, "%d %s 0x%02X\n", frame, keys[code] ? "down" : "up", code);
  }
  memcpy(recorder.keys, keys, sizeof keys);
  if (wheel != 0) fprintf(recorder.file, "%d wheel %d\n", frame, wheel);
  RecordPad(frame);
  fflush(recorder.file);
}

void RecordTyped(int frame, const char* sjis) {
  if (!recorder.file) return;
  std::string utf8 = TextToUtf8(sjis);
  for (char& c : utf8)
    if (c == '\n' || c == '\r') c = ' ';
  fprintf(recorder.file, "%d type %s\n", frame, utf8.c_str());
  fflush(recorder.file);
}

void RecordCancelled(int frame) {
  if (!recorder.file) return;
  fprintf(recorder.file, "%d cancel\n", frame);
  fflush(recorder.file);
}

void RecordEntryOpen(int frame) {
  if (!recorder.file || recorder.entriesStayOpen) return;
  recorder.entriesStayOpen = true;
  fprintf(recorder.file, "%d entry open\n", frame);
  fflush(recorder.file);
}

void RecordEntryText(int frame, const char* text) {
  if (!recorder.file) return;
  std::string utf8 = TextToUtf8(text);
  for (char& c : utf8)
    if (c == '\n' || c == '\r') c = ' ';
  fprintf(recorder.file, "%d text %s\n", frame, utf8.c_str());
  fflush(recorder.file);
}

void RecordClose(int frame) {
  if (!recorder.file) return;
  fprintf(recorder.file, "%d close\n", frame);
  fflush(recorder.file);
}
