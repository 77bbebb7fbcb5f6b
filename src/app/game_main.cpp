// The game.
//
//   hollowmere [--dev] [--start SCRIPT:LINE]
//
// Before the game starts, the process moves into its game folder, the folder
// that holds resource/ (see EnterGameFolder). A player's run prints nothing
// and exits with 0; a command line that does not fit exits with 2.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "core/command_line.h"
#include "core/story_settings.h"
#include "core/user_files.h"
#include "platform/platform.h"
#include "scenario/dev_reload.h"
#include "shell/main_loop.h"
#include "shell/title.h"

#ifndef HOLLOWMERE_DATA_DIR
#define HOLLOWMERE_DATA_DIR "/usr/local/share/hollowmere"
#endif

namespace {

constexpr int kExitUsage = 2;

const OptionRule kOptions[] = {
    {"--dev", nullptr, "reload the current script when its compiled file changes"},
    {"--start", "SCRIPT:LINE", "start a new game at that line of that script (from 1)"},
    {"--help", nullptr, "print this help and exit"},
    {"--version", nullptr, "print the version and exit"},
};
constexpr size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

void PrintHelp(FILE* to) {
  fprintf(to,
          "usage: hollowmere [--dev] [--start SCRIPT:LINE]\n"
          "Plays the story of the game folder: the working folder when it holds resource/, "
          "else the program's own folder, else the installed data.\n\n%s",
          OptionsHelp(kOptions, kOptionCount).c_str());
}

std::string startScript;
int startLine = 0;

void StartAfterFirstFrame() {
  if (!startScript.empty()) {
    StartStoryAt(startScript.c_str(), startLine);
    startScript.clear();
  }
}

}  // namespace

int main(int argc, char** argv) {
  ParsedCommandLine command;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), kOptions, kOptionCount,
                        &command, &error)) {
    fprintf(stderr, "hollowmere: %s\n", error.c_str());
    PrintHelp(stderr);
    return kExitUsage;
  }
  if (command.Has("--help")) {
    PrintHelp(stdout);
    return 0;
  }
  if (command.Has("--version")) {
    printf("hollowmere %s\n", HollowmereVersion());
    return 0;
  }
  if (!command.operands.empty()) {
    fprintf(stderr, "hollowmere: unexpected argument %s\n", command.operands[0].c_str());
    PrintHelp(stderr);
    return kExitUsage;
  }
  if (command.Has("--start") &&
      !ParseScriptLine(command.Value("--start"), &startScript, &startLine)) {
    fprintf(stderr, "hollowmere: --start needs SCRIPT:LINE, a script name and a line from 1\n");
    return kExitUsage;
  }
  if (command.Has("--dev")) AskForDevMode();
  // A story with an id of its own keeps its players' files (saves when the game
  // folder is not writable, preferences, lines read) in folders of that name,
  // apart from every other story's. They are found before the working folder
  // changes.
  char gameFolder[4096];
  std::string name = "hollowmere";
  if (FindGameFolderPath(HOLLOWMERE_DATA_DIR, gameFolder, sizeof gameFolder))
    name = StoryFolderName(ReadStorySettingsIn(gameFolder));
  SetUserFolderName(name.c_str());
#ifdef _WIN32
  const char* appData = getenv("APPDATA");
  SetPlayerFolder(appData && appData[0] ? std::string(appData) + "\\" + StoryPicturesName(name)
                                        : std::string());
  const char* profile = getenv("USERPROFILE");
  SetPicturesFolder(profile && profile[0]
                        ? std::string(profile) + "\\Pictures\\" + StoryPicturesName(name)
                        : std::string());
#else
  SetPlayerFolder(PlayerConfigFolder(getenv("XDG_CONFIG_HOME"), getenv("HOME"), name));
#ifndef __EMSCRIPTEN__  // a page keeps no pictures folder
  // The pictures folder as the desktop's user-dirs.dirs names it.
  const std::string configHome =
      PlayerConfigFolder(getenv("XDG_CONFIG_HOME"), getenv("HOME"), name);
  const std::string userDirs =
      configHome.empty() ? "" : configHome.substr(0, configHome.rfind('/')) + "/user-dirs.dirs";
  unsigned char text[16384] = {};
  const long n = userDirs.empty() ? -1 : ReadFileBounded(userDirs.c_str(), text, sizeof text - 1);
  SetPicturesFolder(PlayerPicturesFolder(n > 0 ? reinterpret_cast<const char*>(text) : nullptr,
                                         getenv("HOME"), name));
#endif
#endif
  EnterGameFolder(HOLLOWMERE_DATA_DIR);
  if (!startScript.empty()) {
    const std::string problem = StartLineProblem(startScript, startLine);
    if (!problem.empty()) {
      fprintf(stderr, "hollowmere: --start %s:%d: %s\n", startScript.c_str(), startLine + 1,
              problem.c_str());
      return kExitUsage;
    }
    SetFrameObserver(StartAfterFirstFrame);
  }
  return RunGame();
}
