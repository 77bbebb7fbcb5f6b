// Script sounds: the cache loads each file once, the effect and music lists,
// the volume arithmetic of V, the voice, the release of all sounds, and the
// cache's limits. Before the kit starts every load fails (-1), which is how a
// missing file behaves; the trace still shows every call.
#include "scenario_story_fixture.h"

namespace {

// Each test drives one command at a time through this fixture and then reads the trace and the
// `sounds` record it left behind.
class SoundTest : public StoryTest {
 protected:
  void Run(const std::string& command) {
    Lines({command});
    interp.column = 0;
    RunCommand(0);
  }
  // Counts trace lines that contain the needle, so a needle like "Sound" matches every sound
  // operation at once.
  int Count(const std::string& needle) const { return static_cast<int>(TraceLines(needle).size()); }
};

// The second M finds the path already cached, so it plays again without a second load.
TEST_F(SoundTest, AnEffectIsLoadedOnceAndPlayedEachTime) {
  Run("#M,_01.mp3,0");
  Run("#M,_01.mp3,0");
  EXPECT_EQ(Count("LoadSound resource/se/SE_01.mp3"), 1);
  EXPECT_EQ(Count("LoadSound"), 1);
  EXPECT_EQ(Count("PlaySound -1 once"), 2);
  // The missing file keeps its slot with -1, also in the effect list.
  EXPECT_STREQ(sounds.slots[0].path, "resource/se/SE_01.mp3");
  EXPECT_EQ(sounds.slots[0].handle, -1);
  EXPECT_EQ(sounds.effectList[0], -1);
  EXPECT_STREQ(sounds.slots[1].path, "");
  ReleaseAllSounds();
  EXPECT_STREQ(sounds.slots[0].path, "resource/se/SE_01.mp3");
}

TEST_F(SoundTest, EachKindUsesItsFolderAndAction) {
  struct Case {
    const char* command;
    std::vector<std::string> calls;  // trace operations after the load
    int inEffects, inMusic;
  };
  // Kinds 0 and 1 set the volume, then play once or loop, and enter the effect or music list.
  // Kinds 2 and 3 only stop. Kind 4 plays a voice with no volume call and no list. Kinds 5 and -1
  // make no sound call at all.
  const Case cases[] = {
      {"#M,a.mp3,0",
       {"LoadSound resource/se/SEa.mp3 fail", "SetSoundVolume -1 255", "PlaySound -1 once"},
       1,
       0},
      {"#M,a.mp3,1",
       {"LoadSound resource/bgm/BGMa.mp3 fail", "SetSoundVolume -1 255", "PlaySound -1 loop"},
       0,
       1},
      {"#M,a.mp3,2", {"LoadSound resource/se/SEa.mp3 fail", "StopSound -1"}, 0, 0},
      {"#M,a.mp3,3", {"LoadSound resource/bgm/BGMa.mp3 fail", "StopSound -1"}, 0, 0},
      {"#M,a.mp3,4", {"LoadSound resource/vo/VOa.mp3 fail", "PlaySound -1 once"}, 0, 0},
      {"#M,a.mp3,5", {}, 0, 0},
      {"#M,a.mp3,-1", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A fresh cache and an empty trace for each case mean that index 0 of each list can only hold
    // this command's sound.
    sounds = SoundCache{};
    trace.clear();
    Run(c.command);
    std::vector<std::string> calls;
    // Each trace line is cut after its first space, so `calls` keeps only the operation and its
    // arguments.
    for (const std::string& line : TraceLines("Sound"))
      calls.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(sounds.effectList[0] != 0, c.inEffects == 1);
    EXPECT_EQ(sounds.musicList[0] != 0, c.inMusic == 1);
  }
}

TEST_F(SoundTest, VolumeCommandScalesByWholeHundredths) {
  struct Case {
    const char* command;
    const char* volumeLine;
    const char* playLine;
    int percentAfter;
  };
  // The volume set is twice the percentage, held to 0..255. So 50 gives 100, 100 gives 200, 200
  // would give 400 and is held at 255, and -10 gives 0. Only kind 1 stores its percentage in
  // `bgmPercent`; the effect case leaves it at 100.
  const Case cases[] = {
      {"#V,03.mp3,1,50", "SetSoundVolume -1 100", "PlaySound -1 loop", 50},
      {"#V,03.mp3,1,100", "SetSoundVolume -1 200", "PlaySound -1 loop", 100},
      {"#V,03.mp3,1,200", "SetSoundVolume -1 255", "PlaySound -1 loop", 200},
      {"#V,03.mp3,1,-10", "SetSoundVolume -1 0", "PlaySound -1 loop", -10},
      {"#V,03.mp3,0,50", "SetSoundVolume -1 100", "PlaySound -1 once", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    sounds = SoundCache{};
    trace.clear();
    Run(c.command);
    EXPECT_EQ(Count(c.volumeLine), 1);
    EXPECT_EQ(Count(c.playLine), 1);
    EXPECT_EQ(sounds.bgmPercent, c.percentAfter);
    EXPECT_EQ(sounds.bgmVolume, 255);
    EXPECT_EQ(sounds.seVolume, 255);
  }
  sounds = SoundCache{};
  Run("#V,03.mp3,1,50");
  EXPECT_EQ(Count("LoadSound resource/bgm/BGM03.mp3"), 1);
  // Kinds other than effect and music do nothing.
  trace.clear();
  // V with a kind other than 0 or 1 loads, sets and plays nothing.
  Run("#V,03.mp3,4,50");
  EXPECT_EQ(Count("Sound"), 0);
}

TEST_F(SoundTest, ACachedSoundGetsTheVolumeOfItsKindAgain) {
  // V caches x as an effect. The later M then finds it in the cache and only reapplies the effect
  // volume, 255.
  Run("#V,x.mp3,0,50");
  trace.clear();
  Run("#M,x.mp3,0");
  EXPECT_EQ(Count("SetSoundVolume -1 255"), 1);
  EXPECT_EQ(Count("LoadSound"), 0);
  // Stopping a cached effect gives it the music volume, as every non-effect kind.
  sounds.bgmVolume = 120;
  trace.clear();
  Run("#M,x.mp3,2");
  EXPECT_EQ(Count("SetSoundVolume -1 120"), 1);
  EXPECT_EQ(Count("StopSound -1"), 1);
}

// The voice is kept in `voicePath` and `voiceHandle`, not in a cache slot. A new voice first stops
// and deletes the old handle, then loads and plays.
TEST_F(SoundTest, ANewVoiceStopsTheOldOne) {
  Run("#M,1.mp3,4");
  EXPECT_STREQ(sounds.voicePath, "resource/vo/VO1.mp3");
  EXPECT_EQ(sounds.voiceHandle, -1);
  trace.clear();
  Run("#M,2.mp3,4");
  std::vector<std::string> calls;
  for (const std::string& line : TraceLines("")) calls.push_back(line.substr(line.find(' ') + 1));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"StopSound -1", "DeleteHandle -1",
                                      "LoadSound resource/vo/VO2.mp3 fail", "PlaySound -1 once"}));
  EXPECT_STREQ(sounds.voicePath, "resource/vo/VO2.mp3");
  // The voice lives outside the cache.
  EXPECT_STREQ(sounds.slots[0].path, "");
  StopVoice();
  EXPECT_EQ(sounds.voiceHandle, 0);
  EXPECT_STREQ(sounds.voicePath, "");
  trace.clear();
  // With the handle back at 0 and the path empty, a second `StopVoice` finds no voice and makes no
  // call.
  StopVoice();
  EXPECT_TRUE(trace.empty());
}

// Kinds 30 and up set `menuActive` to 1 and play nothing, while 29 and 5 leave it at 0. The flag
// is cleared before kind 99 so that 99 is seen setting it itself.
TEST_F(SoundTest, HighKindsLockTheSystemMenu) {
  for (const char* command : {"#M,x,29", "#M,x,5"}) {
    Run(command);
    EXPECT_EQ(menu.menuActive, 0) << command;
  }
  Run("#M,x,30");
  EXPECT_EQ(menu.menuActive, 1);
  menu.menuActive = 0;
  Run("#M,x,99");
  EXPECT_EQ(menu.menuActive, 1);
  EXPECT_EQ(Count("Sound"), 0);
}

TEST_F(SoundTest, ReleaseFreesLoadedSoundsAndKeepsFailedSlots) {
  // Handles the kit does not know stand in for loaded sounds.
  const struct {
    const char* path;
    int handle;
    int list;  // 0 effect, 1 music, -1 none (loaded only to be stopped)
  } cached[] = {{"resource/se/SEa", 900001, 0},
                {"resource/bgm/BGMb", 900002, 1},
                {"resource/se/SEc", -1, 0},
                {"resource/se/SEd", 900004, -1}};
  // The slots hold two loaded sounds, one failed load (-1) and one sound loaded only to be
  // stopped, which is in neither list.
  for (int i = 0; i < 4; ++i) {
    snprintf(sounds.slots[i].path, 100, "%s", cached[i].path);
    sounds.slots[i].handle = cached[i].handle;
    if (cached[i].list == 0) sounds.effectList[i] = cached[i].handle;
    if (cached[i].list == 1) sounds.musicList[i] = cached[i].handle;
  }
  // A handle found in no slot, such as 123 or 0, gives -1.
  EXPECT_EQ(ReleaseSound(123), -1);
  EXPECT_EQ(ReleaseSound(0), -1);
  ReleaseAllSounds();
  for (int i : {0, 1, 3}) {
    EXPECT_STREQ(sounds.slots[i].path, "") << i;
    EXPECT_EQ(sounds.slots[i].handle, 0) << i;
  }
  EXPECT_EQ(sounds.effectList[0], 0);
  EXPECT_EQ(sounds.musicList[1], 0);
  EXPECT_STREQ(sounds.slots[2].path, "resource/se/SEc");
  EXPECT_EQ(sounds.slots[2].handle, -1);
  EXPECT_EQ(sounds.effectList[2], -1);
  EXPECT_EQ(Count("DeleteHandle"), 3);
  // A released slot is free for the next sound.
  Run("#M,e,0");
  EXPECT_STREQ(sounds.slots[0].path, "resource/se/SEe");
}

// With every slot holding a distinct handle, a new path is still loaded, but it gets -1 and no
// slot is overwritten. A path already cached, such as SE07, still returns its own handle, 910007.
TEST_F(SoundTest, AFullCacheNeverHandsOutAnotherSoundsHandle) {
  for (int i = 0; i < kSoundSlots; ++i) {
    snprintf(sounds.slots[i].path, 100, "resource/se/SE%02d", i);
    sounds.slots[i].handle = 910000 + i;
  }
  trace.clear();
  const int handle = GetSound("resource/se/SEnew", SoundEffect);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(Count("LoadSound resource/se/SEnew"), 1);
  for (int i = 0; i < kSoundSlots; ++i) EXPECT_EQ(sounds.slots[i].handle, 910000 + i);
  EXPECT_EQ(GetSound("resource/se/SE07", SoundEffect), 910007);
}

// "resource/se/SE" is 14 bytes. With 90 more the path is 104 bytes and is refused before any load,
// for a voice too. With 85 more it is 99 bytes, which fits the 100-byte field along with its
// terminator.
TEST_F(SoundTest, OverlongPathsAreRefused) {
  const std::string longPath = "resource/se/SE" + std::string(90, 'x');
  EXPECT_EQ(GetSound(longPath.c_str(), SoundEffect), -1);
  EXPECT_EQ(GetSound(longPath.c_str(), SoundVoice), -1);
  EXPECT_EQ(Count("LoadSound"), 0);
  EXPECT_STREQ(sounds.slots[0].path, "");
  const std::string fits = "resource/se/SE" + std::string(85, 'x');  // 99 bytes
  GetSound(fits.c_str(), SoundEffect);
  EXPECT_EQ(std::string(sounds.slots[0].path), fits);
}

// "SE_0" is a prefix of the cached name but not equal to it, so it gets its own load and slot 1.
TEST_F(SoundTest, PathsMatchWholeNamesOnly) {
  GetSound("resource/se/SE_01.mp3", SoundEffect);
  GetSound("resource/se/SE_0", SoundEffect);
  EXPECT_EQ(Count("LoadSound"), 2);
  EXPECT_STREQ(sounds.slots[1].path, "resource/se/SE_0");
}

}  // namespace
