// A script from fuzzed bytes, played for a few hundred frames with fuzzed
// input: clicks, Enter, Ctrl, Space, the menu, table keys and typed names.
//
// Input layout: script bytes, then k action bytes, then one byte holding k.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "shell/main_loop.h"
#include "stage/image_cache.h"

namespace {
constexpr int kFrames = 400;
std::string trace;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder("hm-fuzz-script");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t actions = data[size - 1];
  if (actions > size - 1) actions = size - 1;
  const size_t scriptBytes = size - 1 - actions;
  RemoveFuzzTree("savedata");
  WriteFuzzFile("resource/text/text0.txt", data, scriptBytes);
  WriteFuzzFile("resource/text/text1.txt", data, scriptBytes);

  ResetGameForFuzz();
  LoadScript("text0");
  ResetInterpreter();
  shell.currentScene = SceneStory;

  InputLog log;
  // Without any actions, a click every few frames keeps the story moving.
  if (actions == 0) {
    static const uint8_t kClicks[] = {0x09, 0x08, 0x11, 0x10, 0x02, 0x18};
    int f = 1;
    while (f < kFrames) f = AppendFuzzActions(kClicks, sizeof kClicks, f, &log);
  } else {
    AppendFuzzActions(data + scriptBytes, actions, 1, &log);
  }
  SetTraceSink(&trace);
  if (StartFuzzReplay(log, kFrames)) {
    while (RunFuzzFrame()) trace.clear();
  }
  SetTraceSink(nullptr);
  trace.clear();

  // The stage never holds more references than its pictures can take.
  for (const ImageCacheEntry& row : imageCache.rows) {
    if (row.refCount < 0) __builtin_trap();
  }
  if (interp.line < 0 || interp.line > kScriptLines) __builtin_trap();  // kScriptLines: the end
  return 0;
}
