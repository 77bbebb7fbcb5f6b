// A save record and an index from fuzzed bytes, read by the save/load screen
// and loaded into a running story, which then plays on for a while. Nothing
// may be opened outside the game's resource folder.
//
// Input layout: byte 0 flags (slot, scene before loading, what follows the
// record, the game's text encoding), bytes 1-2 the record's length
// (little-endian, up to a little past the real size), the record, then the
// index or the record's side file of variables and names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_game.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "save/save_files.h"
#include "save/variable_file.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "shell/main_loop.h"
#include "shell/restore.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "shell/title.h"

namespace {

constexpr int kFrames = 120;
std::string trace;

void Check(const char* what, bool ok) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_save: %s\n", what);
  __builtin_trap();
}

// A short script with name references and commands, under every name the
// game itself loads, so restored rows have text to rebuild from.
const char kScript[] =
    "#N,0,%1\r\n\x82\xa0%0\x82\xa2%9\x82\xa4\r\n#w\r\n#b,1,01,30\r\n#c,a,1,0,0\r\n"
    "%1%2%3%4%5%6%7%8\r\n#w\r\n#S,2\r\n@1yes\r\n@2no\r\n#s,1\r\n#m,0\r\n#s,2\r\n#;\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder("hm-fuzz-save");
  for (const char* name : {"text0", "text1", "text2", "end2", "end3", "end4"}) {
    WriteFuzzFile(std::string("resource/text/") + name + ".txt",
                  reinterpret_cast<const unsigned char*>(kScript), sizeof kScript - 1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int flags = data[0];
  const int slot = flags & 15;
  const bool fromTitle = (flags & 16) != 0;
  const bool sideFile = (flags & 32) != 0;  // else the index follows the record
  const bool utf8 = (flags & 64) != 0;      // the game shows a UTF-8 story
  size_t recordBytes = (data[1] | (data[2] << 8)) % (kSaveRecordBytes + 64);
  data += 3;
  size -= 3;
  if (recordBytes > size) recordBytes = size;

  RemoveFuzzTree("savedata");
  char path[100];
  RecordPath(slot, path);
  WriteFuzzFile(path, data, recordBytes);
  if (size > recordBytes) {
    char variablePath[100];
    VariablePathFor(path, variablePath);
    WriteFuzzFile(sideFile ? variablePath : kIndexPath, data + recordBytes, size - recordBytes);
  }

  ResetGameForFuzz();
  SetTextEncoding(utf8 ? TextUtf8 : TextShiftJis);
  SetTraceSink(&trace);
  InputLog log;
  static const uint8_t kPlay[] = {0x09, 0x10, 0x02, 0x10, 0x31, 0x0C, 0x10, 0x02};
  AppendFuzzActions(kPlay, sizeof kPlay, 2, &log);
  StartFuzzReplay(log, kFrames);

  // The load screen, opened from the title or from the story's menu.
  if (fromTitle) {
    OpenTitle();
    shell.currentScene = SceneTitle;
  } else {
    LoadScript("text1");
    ResetInterpreter();
    shell.currentScene = SceneStory;
    interp.waitFlags[WaitFlagPage] = 1;
  }
  OpenSaveLoadScreen();
  menu.menuShown = 1;
  interp.waitFlags[WaitFlagMenuPage] = 2;
  saveScreen.slotSelection = slot;
  RunSaveLoadScreen();
  LoadSlot(slot);

  std::string offender;
  Check(("a load outside resource/: " + offender).c_str(),
        EveryLoadInsideResources(trace, &offender));
  // The loader writes the folder with backslashes; the kit reads either.
  std::string scriptPath = script.pathBuffer;
  for (char& c : scriptPath) c = c == '\\' ? '/' : c;
  // An empty path: no script was loaded (from the title, with no record to load).
  const bool scriptInside = scriptPath.empty() || (scriptPath.rfind("resource/text/", 0) == 0 &&
                                                   scriptPath.find('/', 14) == std::string::npos &&
                                                   scriptPath.find("..") == std::string::npos);
  Check("script path outside resource/text/", scriptInside);
  Check("script cursor outside the store", interp.line >= 0 && interp.line <= kScriptLines);
  trace.clear();

  // The restored game plays on.
  while (RunFuzzFrame()) {
    Check(("a load outside resource/: " + offender).c_str(),
          EveryLoadInsideResources(trace, &offender));
    trace.clear();
  }
  SetTraceSink(nullptr);
  trace.clear();
  SetTextEncoding(TextShiftJis);
  return 0;
}
