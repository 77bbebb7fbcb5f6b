#include "fuzz_game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/input.h"
#include "core/scene.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "scenario/text_window.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/system_menu.h"
#include "stage/layers.h"

void EnterFuzzFolder(const char* prefix) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/" + prefix + "-XXXXXX";
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s", pattern.c_str());
  if (mkdtemp(buffer) == nullptr || chdir(buffer) != 0) {
    std::perror("fuzz working folder");
    std::abort();
  }
}

void WriteFuzzFile(const std::string& relPath, const unsigned char* bytes, size_t size) {
  std::error_code ec;
  const auto parent = std::filesystem::path(relPath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::FILE* f = std::fopen(relPath.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(bytes, 1, size, f);
  std::fclose(f);
}

void RemoveFuzzTree(const std::string& relPath) {
  std::error_code ec;
  std::filesystem::remove_all(relPath, ec);
}

void ResetGameForFuzz() {
  ResetGameState();
  // The start-up of the game, as the frame loop's owner does it.
  ResetLayerOrder();
  SetupTextWindow();
  LoadSystemResources();
}

bool StartFuzzReplay(const InputLog& log, int maxFrames) {
  ReplayOptions options;
  options.frames = maxFrames;
  StartReplay(log, options);
  return PumpMessages() == 0;  // frame 1 begins, as before the game's first frame
}

bool RunFuzzFrame() {
  CheckMenuOpen();
  SampleInput();
  RunCurrentScene();
  if (menu.menuShown) {
    DrawMenuBar();
    RunSystemMenu();
  }
  if (shell.fadeState != FadeNone) RunFadeOverlay();
  if (shell.quitRequested) return false;
  return PumpMessages() == 0;
}

namespace {

const int kKeys[16] = {KeyUp,     KeyDown,     KeyLeft, KeyRight,   KeyW,     KeyS,
                       KeyQ,      KeyA,        KeyD,    KeySpace,   KeyEnter, KeyEscape,
                       KeyPageUp, KeyPageDown, KeyTab,  KeyLeftCtrl};

// Names for the modal text entry: accepted, empty, half-width, blank, too long.
const char* const kTyped[8] = {
    "\xe3\x83\x9f\xe3\x82\xaa",  // ミオ
    "",
    "abc",
    "\xe3\x80\x80\xe3\x81\x82",  // full-width blank, あ
    "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a\xe3\x81\x8b",
    "%1",
    "a\xe3\x81\x82",
    "\xef\xbd\xb1",  // half-width katakana ｱ
};

ReplayEvent Make(int frame, int kind, int a = 0, int b = 0, const std::string& text = "") {
  ReplayEvent e;
  e.frame = frame;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.text = text;
  return e;
}

}  // namespace

int AppendFuzzActions(const unsigned char* bytes, size_t size, int first, InputLog* log) {
  int f = first;
  for (size_t i = 0; i < size; ++i) {
    const int kind = bytes[i] & 7;
    const int p = bytes[i] >> 3;  // 0..31
    auto& ev = log->events;
    switch (kind) {
      case 0:  // nothing happens for a while
        f += 1 + p;
        break;
      case 1: {  // a left click somewhere on an 8 x 4 grid of the window
        const int x = 50 + (p & 7) * 100, y = 75 + (p >> 3) * 150;
        ev.push_back(Make(f, ReplayMove, x, y));
        ev.push_back(Make(f, ReplayMouseDown, MouseLeftBit));
        ev.push_back(Make(f + 1, ReplayMouseUp, MouseLeftBit));
        f += 2;
        break;
      }
      case 2:  // Enter
        ev.push_back(Make(f, ReplayKeyDown, KeyEnter));
        ev.push_back(Make(f + 1, ReplayKeyUp, KeyEnter));
        f += 2;
        break;
      case 3:  // Ctrl held for a while
        ev.push_back(Make(f, ReplayKeyDown, KeyLeftCtrl));
        ev.push_back(Make(f + 1 + p, ReplayKeyUp, KeyLeftCtrl));
        f += 1;
        break;
      case 4:  // the right button (the menu), or the pointer moving
        if (p & 1) {
          ev.push_back(Make(f, ReplayMouseDown, MouseRightBit));
          ev.push_back(Make(f + 1, ReplayMouseUp, MouseRightBit));
        } else {
          ev.push_back(Make(f, ReplayMove, (p >> 1) * 53, (p >> 1) * 40));
        }
        f += 2;
        break;
      case 5:
      case 6: {  // a key press; the table and menu keys are most of them
        const int key = kKeys[(p + (kind == 6 ? 32 : 0)) & 15];
        ev.push_back(Make(f, ReplayKeyDown, key));
        ev.push_back(Make(f + 1, ReplayKeyUp, key));
        f += 2;
        break;
      }
      default:  // a typed name for the next text entry, or the wheel
        if (p & 16) {
          ev.push_back(Make(f, ReplayWheel, (p & 1) ? 1 : -1));
        } else {
          ev.push_back(Make(f, ReplayType, 0, 0, kTyped[p & 7]));
        }
        f += 1;
        break;
    }
  }
  return f;
}

bool EveryLoadInsideResources(const std::string& trace, std::string* offender) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string frame, op, path;
    fields >> frame >> op >> path;
    if (op != "LoadImage" && op != "LoadSound" && op != "LoadImageDivided") continue;
    if (path.rfind("resource/", 0) != 0 || path.find("..") != std::string::npos) {
      *offender = line;
      return false;
    }
  }
  return true;
}
