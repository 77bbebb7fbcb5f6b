// The game: no arguments, always exit code 0.
//
// Before the game starts, the process moves into its game folder, the folder
// that holds resource/ (see EnterGameFolder). Nothing is printed either way.
#include <stdlib.h>

#include <string>

#include "core/user_files.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

#ifndef HOLLOWMERE_DATA_DIR
#define HOLLOWMERE_DATA_DIR "/usr/local/share/hollowmere"
#endif

int main() {
  // The player's own files (preferences, lines read) are found before the
  // working folder changes.
#ifdef _WIN32
  const char* appData = getenv("APPDATA");
  SetPlayerFolder(appData && appData[0] ? std::string(appData) + "\\Hollowmere" : std::string());
#else
  SetPlayerFolder(PlayerConfigFolder(getenv("XDG_CONFIG_HOME"), getenv("HOME")));
#endif
  EnterGameFolder(HOLLOWMERE_DATA_DIR);
  return RunGame();
}
