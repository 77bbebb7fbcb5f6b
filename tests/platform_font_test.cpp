// The game's own Japanese font: the game folder's resource/font/ipaexg.ttf is
// used first, a system font only when it is missing, and a run with neither
// says so on standard error. The system's fonts are hidden by pointing
// fontconfig at a configuration that names no font folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/game_folder.h"

namespace {

const char* const kNoFontMessage = "no Japanese font";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets an environment variable for the replay runs of one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// A story whose first page types a line of Japanese text.
void WriteStory(GameFolder* folder) {
  folder->WriteSystemResources();
  folder->WriteScript("text0", {"あいうえお", "#w"});
}

TEST(PlatformFont, TheBundledFontIsUsedWhenTheSystemHasNone) {
  const std::string font = ReadWhole(HOLLOWMERE_BINARY_DIR "/game/resource/font/ipaexg.ttf");
  ASSERT_GT(font.size(), 1000000u) << "the build bundles no font";
  const std::string licence =
      ReadWhole(HOLLOWMERE_BINARY_DIR "/game/resource/font/ipaexg-license.txt");
  EXPECT_NE(licence.find("IPA Font License Agreement"), std::string::npos);

  GameFolder noFonts;
  noFonts.WriteFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  ScopedEnv config("FONTCONFIG_FILE", noFonts.path() + "/fonts.conf");
  const std::string log = "10 click 500 300\n120 close\n";

  GameFolder bare;
  WriteStory(&bare);
  const ReplayResult without = bare.Replay(log);
  ASSERT_EQ(without.exitCode, 0) << without.stderrText;
  ASSERT_FALSE(without.grep("DrawText").empty()) << "the story drew no text";
  EXPECT_NE(without.stderrText.find(kNoFontMessage), std::string::npos) << without.stderrText;

  GameFolder bundled;
  WriteStory(&bundled);
  bundled.WriteFile("resource/font/ipaexg.ttf", font);
  const ReplayResult with = bundled.Replay(log);
  ASSERT_EQ(with.exitCode, 0) << with.stderrText;
  EXPECT_EQ(with.stderrText.find(kNoFontMessage), std::string::npos) << with.stderrText;
}

TEST(PlatformFont, ADamagedBundledFontFallsBackToTheSystemFont) {
  GameFolder folder;
  WriteStory(&folder);
  folder.WriteFile("resource/font/ipaexg.ttf", "not a font");
  const ReplayResult r = folder.Replay("10 click 500 300\n120 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("cannot open resource/font/ipaexg.ttf"), std::string::npos)
      << r.stderrText;
  EXPECT_EQ(r.stderrText.find(kNoFontMessage), std::string::npos) << r.stderrText;
}

}  // namespace
