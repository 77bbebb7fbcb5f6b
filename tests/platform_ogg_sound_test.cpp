// Ogg Vorbis and Opus sounds through the audio device (SDL's dummy driver): made at test
// time by sox and opusenc, at rates and channels other than the device's, short ones
// decoded whole and long ones decoded as they play; each plays for its own length on the
// virtual clock, whatever its name says. A cut file is refused with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sound_check.h"
#include "support/headless_kit.h"

#ifdef HOLLOWMERE_OGG

namespace {

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

class OggSounds : public HeadlessKitTest {
 protected:
  void SetUp() override {
    HeadlessKitTest::SetUp();
    if (HasFatalFailure()) return;
    platformConfig.headless = false;  // the audio device decodes and plays
  }
  // A sine of `millis` at `rate` and `channels` in the format the name ends with (.ogg by
  // sox, .opus by opusenc from a WAV).
  void Make(const std::string& rel, int millis, int rate, int channels) {
    folder.WriteFile(rel, "");
    const std::string out = Path(rel);
    const std::string seconds = std::to_string(millis / 1000.0);
    const std::string sine = " -r " + std::to_string(rate) + " -c " + std::to_string(channels);
    std::string command;
    if (rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".opus") == 0) {
      command = "sox -n" + sine + " -b 16 '" + out + ".wav' synth " + seconds +
                " sine 440 && opusenc --quiet '" + out + ".wav' '" + out + "' && rm '" + out +
                ".wav'";
    } else {
      command = "sox -n" + sine + " -t vorbis '" + out + "' synth " + seconds + " sine 440";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Whether the sound still plays `millis` after it started, on the virtual clock.
  bool PlayingAfter(int sound, int startFrame, int millis) {
    platform.frame = startFrame + millis * 60 / 1000;
    return IsSoundPlaying(sound) == 1;
  }
};

TEST_F(OggSounds, PlayForTheirOwnLengthWholeOrStreamed) {
  if (!Have("sox") || !Have("opusenc")) GTEST_SKIP() << "sox or opusenc is not installed";
  const struct {
    const char* file;
    int millis, rate, channels;
  } cases[] = {
      {"resource/se/SEvorbis.ogg", 500, 22050, 1},     // decoded whole, resampled
      {"resource/vo/VOopus.opus", 700, 16000, 1},      // Opus decodes at 48 kHz, stereo
      {"resource/bgm/BGMvorbis.mp3", 9000, 44100, 2},  // longer than 8 s: streamed
      {"resource/bgm/BGMopus.ogg", 9000, 48000, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string file = c.file;
    // opusenc and sox are told the format by the name; the game sniffs the content.
    const bool opus = file.find("opus") != std::string::npos;
    const std::string made = file + (opus ? ".opus" : ".ogg");
    Make(made, c.millis, c.rate, c.channels);
    ASSERT_EQ(std::rename(Path(made).c_str(), Path(file).c_str()), 0);
    testing::internal::CaptureStderr();
    const int sound = LoadSound(Path(file).c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GT(sound, 0) << err;
    EXPECT_EQ(err.find("not loaded"), std::string::npos) << err;
    ASSERT_TRUE(platform.audioOpen);
    platform.frame = 600;
    ASSERT_EQ(PlaySound(sound, PlayOnce), 0);
    EXPECT_TRUE(PlayingAfter(sound, 600, c.millis - 60));
    EXPECT_FALSE(PlayingAfter(sound, 600, c.millis + 60));
    // A loop plays on; the device's thread decodes a streamed one meanwhile.
    platform.frame = 600;
    ASSERT_EQ(PlaySound(sound, PlayLoop), 0);
    SDL_Delay(150);
    EXPECT_TRUE(PlayingAfter(sound, 600, c.millis * 3));
    EXPECT_EQ(StopSound(sound), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
  }
}

TEST_F(OggSounds, ACutOrForeignOggIsRefused) {
  if (!Have("sox")) GTEST_SKIP() << "sox is not installed";
  Make("resource/se/SEwhole.ogg", 2000, 44100, 2);
  std::string whole;
  bool tooLong = false;
  ASSERT_TRUE(ReadRegularFile(Path("resource/se/SEwhole.ogg").c_str(), 1 << 20, &whole, &tooLong));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the headers only", whole.substr(0, 200)},
      {"a Vorbis header and noise", whole.substr(0, 58) + std::string(4000, '\x5a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.WriteFile("resource/se/SEcut.ogg", c.bytes);
    const unsigned char* head = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(SniffSound(head, c.bytes.size()), SoundFormatVorbis);
    testing::internal::CaptureStderr();
    const int sound = LoadSound(Path("resource/se/SEcut.ogg").c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound, -1);
    EXPECT_NE(err.find("not a whole Ogg Vorbis sound; not loaded"), std::string::npos) << err;
  }
}

}  // namespace

#endif
