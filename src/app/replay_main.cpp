// hollowmere-replay: runs the game from an input log, headless on a virtual
// clock (or in a window with --window), writing the kit-call trace and the
// screenshots the log asks for; or, with --record, plays live and writes the
// log of what the player did.
//
//   hollowmere-replay [--trace FILE] [--frames N] [--timedemo] [--window] [--seed N]
//                     [--pacing-report FILE] [--cache-report N] [--compose]
//                     [--start SCRIPT:LINE] [--config DIR] [--no-quit] [--opened FILE] LOG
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
// --no-quit sends every quit back to the title, so a long random run (the
// soak) plays on to its last frame.
// --opened FILE writes the name of every file the run read, one a line, in the order
// first read (a web page's packager learns so what the title needs).
// --config DIR keeps the player's preferences and lines read in DIR, as the
// game keeps them in ~/.config/hollowmere. Without it the run starts from the
// default preferences and nothing read, and writes neither, so a log replays
// the same on every machine.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/command_line.h"
#include "core/user_files.h"
#include "platform/opened_files.h"
#include "platform/platform.h"
#include "platform/replay_driver.h"
#include "platform/trace.h"
#include "scenario/sound_cache.h"
#include "shell/main_loop.h"
#include "shell/title.h"
#include "stage/image_cache.h"

namespace {

constexpr int kExitUsage = 2;

const OptionRule kOptions[] = {
    {"--trace", "FILE", "write the trace of the run to FILE"},
    {"--frames", "N", "stop after N frames"},
    {"--timedemo", nullptr, "print how fast the frames ran"},
    {"--window", nullptr, "show the run in a window"},
    {"--seed", "N", "the random seed"},
    {"--pacing-report", "FILE", "write when each frame was presented (with --window)"},
    {"--cache-report", "N", "add the caches' figures to the trace every N frames"},
    {"--compose", nullptr, "compose every frame's picture as a window would"},
    {"--start", "SCRIPT:LINE", "start a new game at that line of that script (from 1)"},
    {"--config", "DIR",
     "keep the preferences and lines read in DIR (F12's screenshots in DIR/pictures)"},
    {"--record", "LOG", "play live and write what the player does to LOG"},
    {"--no-quit", nullptr, "the game's own quits go back to the title (long random runs)"},
    {"--opened", "FILE", "write the name of every file the run read to FILE, one a line"},
    {"--help", nullptr, "print this help and exit"},
    {"--version", nullptr, "print the version and exit"},
};
constexpr size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

void PrintHelp(FILE* to) {
  fprintf(to,
          "usage: hollowmere-replay [OPTION]... LOG\n"
          "       hollowmere-replay --record LOG [--start SCRIPT:LINE] [--config DIR]\n"
          "Runs the game from an input log (LOG may be - for standard input), headless on a "
          "virtual clock unless --window is given.\n\n%s",
          OptionsHelp(kOptions, kOptionCount).c_str());
}

int Usage(const char* problem) {
  fprintf(stderr, "hollowmere-replay: %s\n", problem);
  PrintHelp(stderr);
  return kExitUsage;
}

bool ParseNumber(const std::string& text, long long max, long long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = strtoll(text.c_str(), &end, 10);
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

void AfterFrame() {
  if (!startScript.empty() && TraceFrame() >= 1) {
    StartStoryAt(startScript.c_str(), startLine);
    startScript.clear();
  }
  if (cacheReportEvery > 0) ReportCaches();
}

}  // namespace

int main(int argc, char** argv) {
  ParsedCommandLine command;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), kOptions, kOptionCount,
                        &command, &error))
    return Usage(error.c_str());
  if (command.Has("--help")) {
    PrintHelp(stdout);
    return 0;
  }
  if (command.Has("--version")) {
    printf("hollowmere-replay %s\n", HollowmereVersion());
    return 0;
  }
  const std::string traceFile = command.Value("--trace");
  const std::string recordFile = command.Value("--record");
  const std::string pacingFile = command.Value("--pacing-report");
  const std::string openedFile = command.Value("--opened");
  const char* tracePath = traceFile.empty() ? nullptr : traceFile.c_str();
  const char* recordPath = recordFile.empty() ? nullptr : recordFile.c_str();
  const char* pacingPath = pacingFile.empty() ? nullptr : pacingFile.c_str();
  const bool timedemo = command.Has("--timedemo");
  ReplayOptions options;
  options.window = command.Has("--window");
  options.compose = command.Has("--compose");
  options.pacing = pacingPath != nullptr;
  long long number = 0;
  if (command.Has("--frames")) {
    if (!ParseNumber(command.Value("--frames"), 100000000, &number))
      return Usage("--frames needs a number of frames");
    options.frames = (int)number;
  }
  if (command.Has("--seed")) {
    if (!ParseNumber(command.Value("--seed"), 0x7FFFFFFFFFFFFFFFLL, &number))
      return Usage("--seed needs a number");
    options.hasSeed = true;
    options.seed = (unsigned long long)number;
  }
  if (command.Has("--cache-report")) {
    if (!ParseNumber(command.Value("--cache-report"), 100000000, &number) || number < 1)
      return Usage("--cache-report needs a number of frames");
    cacheReportEvery = (int)number;
  }
  if (command.Has("--start") &&
      !ParseScriptLine(command.Value("--start"), &startScript, &startLine))
    return Usage("--start needs SCRIPT:LINE, a script name and a line from 1");
  if (command.Has("--config")) {
    SetPlayerFolder(command.Value("--config"));
    SetPicturesFolder(PlayerFolder() + "/pictures");  // F12's screenshots
  }
  SetQuitsReturnToTitle(command.Has("--no-quit"));
  if (command.operands.size() > 1) return Usage("more than one LOG");
  const char* logPath = command.operands.empty() ? nullptr : command.operands[0].c_str();

  if (recordPath) {
    if (logPath || tracePath) return Usage("--record takes only the LOG to write");
    if (!StartRecording(recordPath)) {
      fprintf(stderr, "%s: cannot write: %s\n", recordPath, strerror(errno));
      return kExitUsage;
    }
    if (!startScript.empty()) SetFrameObserver(AfterFrame);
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
  error.clear();
  if (!ParseInputLog(text, &log, &errorLine, &error)) {
    fprintf(stderr, "%s:%d: %s\n", logPath, errorLine, error.c_str());
    return kExitUsage;
  }
  if (tracePath && !OpenTraceFile(tracePath)) {
    fprintf(stderr, "%s: cannot write: %s\n", tracePath, strerror(errno));
    return kExitUsage;
  }

  if (!startScript.empty()) {
    // Opened as the game opens scripts: a regular file only, never waited on.
    const std::string path = "resource/text/" + startScript + ".txt";
    const int file = FileOpen(path.c_str());
    if (file == -1) {
      fprintf(stderr, "%s: cannot read: missing, or not a regular file\n", path.c_str());
      return kExitUsage;
    }
    FileClose(file);
    const std::string problem = StartLineProblem(startScript, startLine);
    if (!problem.empty()) {
      fprintf(stderr, "hollowmere-replay: --start %s:%d: %s\n", startScript.c_str(), startLine + 1,
              problem.c_str());
      return kExitUsage;
    }
  }
  if (!openedFile.empty()) StartNotingOpenedFiles();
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
  if (!openedFile.empty() && !WriteOpenedFiles(openedFile.c_str())) {
    fprintf(stderr, "%s: cannot write: %s\n", openedFile.c_str(), strerror(errno));
    return kExitUsage;
  }
  if (timedemo)
    printf("frames=%d seconds=%.3f fps=%.1f\n", frames, seconds,
           seconds > 0 ? frames / seconds : 0.0);
  return rc;
}
