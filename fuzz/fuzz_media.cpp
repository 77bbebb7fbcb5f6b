// Pictures and sounds from arbitrary bytes, loaded as the game loads them: a
// file under a picture's or a sound's name, read by LoadImage (whole or as a
// sheet of cells), a save thumbnail read by the slot list, or LoadSound, then
// drawn or played for a few frames and released. Nothing may take more than
// the loaders' bounds: the size a picture declares is judged before decoding
// and no sound decodes more than a minute, so the fuzzer's memory limit is
// never reached.
//
// Input layout: byte 0 chooses what loads the file (and how a sheet is cut);
// the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_game.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "save/save_files.h"

namespace {

void Check(const char* what, bool ok) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_media: %s\n", what);
  __builtin_trap();
}

void CheckPicture(int image) {
  if (image <= 0) return;
  int w = 0, h = 0;
  Check("a loaded picture has a size", GetImageSize(image, &w, &h) == 0);
  Check("a loaded picture is within the bound", w > 0 && h > 0 && w <= 4096 && h <= 4096);
  DrawImage(0, 0, image, 1);
  DrawImageRect(10, 10, 0, 0, 64, 64, image, 1, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EnterFuzzFolder("hm-fuzz-media");
  // A hidden software window: pictures become textures for real. Not headless,
  // so that short sounds are decoded as in play.
  platformConfig.virtualClock = true;
  platformConfig.liveSeed = false;
  platformConfig.headless = false;
  UseWindowedMode(1);
  SetScreenMode(800, 600, 16, 60);
  if (PlatformInit() == 0) SetDrawTargetBack(-2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int mode = data[0] & 3;
  const unsigned char* file = data + 1;
  const size_t fileSize = size - 1;
  switch (mode) {
    case 0: {
      WriteFuzzFile("resource/img/bg/bgfuzz.png", file, fileSize);
      const int image = LoadImage("resource/img/bg/bgfuzz.png");
      CheckPicture(image);
      if (image > 0) DeleteHandle(image);
      break;
    }
    case 1: {
      // A sheet cut as the byte says: up to 8 across and 4 down.
      const int across = 1 + ((data[0] >> 2) & 7);
      const int down = 1 + ((data[0] >> 5) & 3);
      int cells[32];
      WriteFuzzFile("resource/img/system/fuzz.png", file, fileSize);
      if (LoadImageDivided("resource/img/system/fuzz.png", across * down, across, down, 16, 16,
                           cells) == 0) {
        for (int i = 0; i < across * down; i++) CheckPicture(cells[i]);
        for (int i = 0; i < across * down; i++) DeleteHandle(cells[i]);
      }
      break;
    }
    case 2: {
      // A shared save's thumbnail, loaded as the slot list loads it.
      WriteFuzzFile("resource/img/save/SS0.png", file, fileSize);
      saveData = SaveData{};
      saveData.index[0].used = 1;
      LoadSlotThumbnails();
      const int thumbnail = saveData.index[0].thumbnail;
      int w = 0, h = 0;
      if (thumbnail > 0) {
        Check("a shown thumbnail has a size",
              GetImageSize(thumbnail, &w, &h) == 0 && w > 0 && h > 0);
        DeleteHandle(thumbnail);
      }
      saveData.index[0].thumbnail = 0;
      break;
    }
    default: {
      WriteFuzzFile("resource/bgm/BGMfuzz.mp3", file, fileSize);
      const int sound = LoadSound("resource/bgm/BGMfuzz.mp3");
      if (sound > 0) {
        SetSoundVolume(data[0], sound);
        PlaySound(sound, (data[0] & 4) ? PlayLoop : PlayOnce, 1);
        for (int frame = 0; frame < 3; frame++) {
          IsSoundPlaying(sound);
          PumpMessages();
        }
        StopSound(sound);
        DeleteHandle(sound);
      }
      break;
    }
  }
  return 0;
}
