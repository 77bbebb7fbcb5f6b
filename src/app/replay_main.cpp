// hollowmere-replay: runs the game from an input log, headless on a virtual
// clock (or in a window with --window), writing the kit-call trace and the
// screenshots the log asks for; or, with --record, plays live and writes the
// log of what the player did.
//
//   hollowmere-replay [--trace FILE] [--frames N] [--timedemo] [--window] [--seed N]
//                     [--pacing-report FILE] [--cache-report N] [--compose]
//                     [--start SCRIPT:LINE] [--config DIR] LOG
//   hollowmere-replay --record LOG
//
// --pacing-report FILE writes the moment each frame was presented, for
// checking the frame pacing of a --window run; frames that repeat the
// picture on show are not presented and not listed.
// --compose (headless) composes every frame's picture as a window would,
// without showing it: with --timedemo, what the game's drawing costs.
// --cache-report N adds a CacheReport line to the trace every N frames and on
// every frame the title screen is entered (frame 1 included): the image
// cache's rows in use and their summed reference counts, the sound cache's
// slots in use, and the live image and sound handles and cached texts:
//   <f> CacheReport at=title|every scene=S imageRows=R imageRefs=C soundSlots=S images=I
//       sounds=N texts=T
// Long runs read it to show that nothing accumulates.
// --start SCRIPT:LINE starts a new game in that script at that line (counted from 1, as
// hollowmere-script numbers lines) right after the first frame, instead of at the title:
// a quick look at one scene while writing it. The log's frames count as usual.
// --config DIR keeps the player's preferences and lines read in DIR, as the
// game keeps them in ~/.config/hollowmere. Without it the run starts from the
// default preferences and nothing read, and writes neither, so a log replays
// the same on every machine.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/user_files.h"
#include "platform/replay_driver.h"
#include "platform/trace.h"
#include "scenario/sound_cache.h"
#include "shell/main_loop.h"
#include "shell/title.h"
#include "stage/image_cache.h"

namespace {

constexpr int kExitUsage = 2;

int Usage(const char* problem) {
  fprintf(stderr,
          "hollowmere-replay: %s\n"
          "usage: hollowmere-replay [--trace FILE] [--frames N] [--timedemo] [--window] "
          "[--seed N] [--pacing-report FILE] [--cache-report N] [--compose]\n"
          "       [--start SCRIPT:LINE] [--config DIR] LOG\n"
          "       hollowmere-replay --record LOG\n"
          "LOG may be - for standard input.\n",
          problem);
  return kExitUsage;
}

bool ParseNumber(const char* text, long long max, long long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long long v = strtoll(text, &end, 10);
  if (errno != 0 || !end || *end != 0 || v < 0 || v > max) return false;
  *out = v;
  return true;
}

bool ReadLog(const char* name, std::string* text) {
  FILE* fp = strcmp(name, "-") == 0 ? stdin : fopen(name, "rb");
  if (!fp) return false;
  char chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, fp)) > 0) text->append(chunk, n);
  bool ok = !ferror(fp);
  if (fp != stdin) fclose(fp);
  return ok;
}

int cacheReportEvery = 0;
int lastReportedScene = -1;

void ReportCaches() {
  const int frame = TraceFrame();
  const bool enteredTitle = shell.currentScene == SceneTitle && lastReportedScene != SceneTitle;
  lastReportedScene = shell.currentScene;
  if (!enteredTitle && frame % cacheReportEvery != 0) return;
  int rows = 0, refs = 0, slots = 0;
  for (const ImageCacheEntry& row : imageCache.rows) {
    if (row.path[0] == 0) continue;
    rows++;
    refs += row.refCount;
  }
  for (const SoundSlot& slot : sounds.slots)
    if (slot.path[0] != 0) slots++;
  TraceLine(
      "CacheReport at=%s scene=%d imageRows=%d imageRefs=%d soundSlots=%d images=%d sounds=%d "
      "texts=%d",
      enteredTitle ? "title" : "every", shell.currentScene, rows, refs, slots, LiveImageCount(),
      LiveSoundCount(), CachedTextCount());
}

std::string startScript;
int startLine = 0;  // 0-based store line

// "NAME:LINE" with a script name the game can load and a line from 1.
bool ParseStart(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon > 9) return false;
  long long line = 0;
  if (!ParseNumber(text.c_str() + colon + 1, 1000, &line) || line < 1) return false;
  startScript = text.substr(0, colon);
  if (startScript.find_first_of("/\\") != std::string::npos) return false;
  startLine = static_cast<int>(line) - 1;
  return true;
}

void AfterFrame() {
  if (!startScript.empty() && TraceFrame() >= 1) {
    StartStoryAt(startScript.c_str(), startLine);
    startScript.clear();
  }
  if (cacheReportEvery > 0) ReportCaches();
}

}  // namespace

int main(int argc, char** argv) {
  const char* tracePath = nullptr;
  const char* logPath = nullptr;
  const char* recordPath = nullptr;
  const char* pacingPath = nullptr;
  bool timedemo = false;
  ReplayOptions options;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    long long number = 0;
    if (arg == "--trace") {
      if (!hasValue) return Usage("--trace needs a file name");
      tracePath = argv[++i];
    } else if (arg == "--frames") {
      if (!hasValue || !ParseNumber(argv[i + 1], 100000000, &number))
        return Usage("--frames needs a number of frames");
      options.frames = (int)number;
      i++;
    } else if (arg == "--seed") {
      if (!hasValue || !ParseNumber(argv[i + 1], 0x7FFFFFFFFFFFFFFFLL, &number))
        return Usage("--seed needs a number");
      options.hasSeed = true;
      options.seed = (unsigned long long)number;
      i++;
    } else if (arg == "--pacing-report") {
      if (!hasValue) return Usage("--pacing-report needs a file name");
      pacingPath = argv[++i];
      options.pacing = true;
    } else if (arg == "--cache-report") {
      if (!hasValue || !ParseNumber(argv[i + 1], 100000000, &number) || number < 1)
        return Usage("--cache-report needs a number of frames");
      cacheReportEvery = (int)number;
      i++;
    } else if (arg == "--start") {
      if (!hasValue || !ParseStart(argv[i + 1]))
        return Usage("--start needs SCRIPT:LINE, a script name and a line from 1");
      i++;
    } else if (arg == "--config") {
      if (!hasValue) return Usage("--config needs a folder");
      SetPlayerFolder(argv[++i]);
    } else if (arg == "--timedemo") {
      timedemo = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--compose") {
      options.compose = true;
    } else if (arg == "--record") {
      if (!hasValue) return Usage("--record needs a file name");
      recordPath = argv[++i];
    } else if (arg == "-" || arg.compare(0, 1, "-") != 0) {
      if (logPath) return Usage("more than one LOG");
      logPath = argv[i];
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }

  if (recordPath) {
    if (logPath || tracePath) return Usage("--record takes only the LOG to write");
    if (!StartRecording(recordPath)) {
      fprintf(stderr, "%s: cannot write: %s\n", recordPath, strerror(errno));
      return kExitUsage;
    }
    int rc = RunGame();
    StopRecording();
    return rc;
  }

  if (!logPath) return Usage("no LOG given");
  std::string text;
  if (!ReadLog(logPath, &text)) {
    fprintf(stderr, "%s: cannot read: %s\n", logPath, strerror(errno));
    return kExitUsage;
  }
  InputLog log;
  int errorLine = 0;
  std::string error;
  if (!ParseInputLog(text, &log, &errorLine, &error)) {
    fprintf(stderr, "%s:%d: %s\n", logPath, errorLine, error.c_str());
    return kExitUsage;
  }
  if (tracePath && !OpenTraceFile(tracePath)) {
    fprintf(stderr, "%s: cannot write: %s\n", tracePath, strerror(errno));
    return kExitUsage;
  }

  if (!startScript.empty()) {
    const std::string path = "resource/text/" + startScript + ".txt";
    if (FILE* fp = fopen(path.c_str(), "rb")) {
      fclose(fp);
    } else {
      fprintf(stderr, "%s: cannot read: %s\n", path.c_str(), strerror(errno));
      return kExitUsage;
    }
  }
  StartReplay(log, options);
  if (cacheReportEvery > 0 || !startScript.empty()) SetFrameObserver(AfterFrame);
  int rc = RunGame();
  double seconds = ReplayWallSeconds();
  int frames = ReplayLastFrame();
  CloseTraceFile();
  if (pacingPath && !WritePacingReport(pacingPath)) {
    fprintf(stderr, "%s: cannot write: %s\n", pacingPath, strerror(errno));
    return kExitUsage;
  }
  if (timedemo)
    printf("frames=%d seconds=%.3f fps=%.1f\n", frames, seconds,
           seconds > 0 ? frames / seconds : 0.0);
  return rc;
}
