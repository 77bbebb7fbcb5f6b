// The replay program's cache reports: every return to the title, by the
// script or by the menu, leaves the image and sound caches and the live
// handles exactly as they were when the title first showed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

struct Report {
  int frame = 0;
  std::string at;
  std::map<std::string, int> counts;
};

std::vector<Report> Reports(const ReplayResult& run) {
  std::vector<Report> out;
  for (const std::string& line : run.grep(" CacheReport ")) {
    Report r;
    r.frame = std::stoi(line);
    size_t pos = line.find("CacheReport ") + 12;
    while (pos < line.size()) {
      size_t end = line.find(' ', pos);
      if (end == std::string::npos) end = line.size();
      const std::string field = line.substr(pos, end - pos);
      const size_t eq = field.find('=');
      if (eq != std::string::npos) {
        const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        if (key == "at")
          r.at = value;
        else
          r.counts[key] = std::stoi(value);
      }
      pos = end + 1;
    }
    out.push_back(r);
  }
  return out;
}

class RobustCacheReport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    folder.WritePng("resource/img/bg/bg01.png", 4, 4);
    folder.WritePng("resource/img/bg/bg02.png", 4, 4);
    folder.WritePng("resource/img/chara/ch01.png", 4, 4);
    folder.WritePng("resource/img/chara/ch02.png", 4, 4);
    folder.WritePng("resource/img/effect/snow.png", 4, 4);
    folder.WriteSound("resource/bgm/BGM01.mp3", 10000);
    folder.WriteSound("resource/se/SE_01.mp3", 10000);
    folder.WriteSound("resource/vo/VO01.mp3", 10000);
    // Two backgrounds, two characters (one shown twice), snow, music, a sound
    // effect and a voice playing, then back to the title (the script says so
    // while a second voice still speaks).
    folder.WriteScript("text0", {"#M,01.mp3,1", "#M,_01.mp3,0", "#b,0,01,0", "#b,1,02,10",
                                 "#c,01,0,0,1", "#c,02,1,0,1", "#c,01,2,0,1", "#E,7,1,00,1",
                                 "#M,01.mp3,4", "あいうえお", "#w", "#M,01.mp3,4", "#m,0"});
  }
  GameFolder folder;
};

TEST_F(RobustCacheReport, EveryReturnToTheTitleFindsTheCachesAsAtStart) {
  // Let the title show, start, read to the end of the script (back to the
  // title), start again, return to the title through the menu (nothing is lost,
  // so nothing is asked), start once more.
  const std::string log =
      "5 click 500 300\n"
      "60 click 400 300\n"
      "100 click 500 300\n"
      "160 press esc\n162 press up\n164 press up\n166 press enter\n"
      "200 click 500 300\n";
  const ReplayResult run = folder.Replay(log, {"--frames", "260", "--cache-report", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<Report> reports = Reports(run);

  std::vector<Report> titles, every;
  for (const Report& r : reports) (r.at == "title" ? titles : every).push_back(r);
  ASSERT_EQ(every.size(), 5u);
  for (size_t i = 0; i < every.size(); ++i) EXPECT_EQ(every[i].frame, 50 * (int)(i + 1));

  std::string all;
  for (const std::string& line : run.grep(" CacheReport ")) all += line + "\n";
  ASSERT_EQ(titles.size(), 3u) << "frame 1, the script's return and the menu's:\n" << all;
  EXPECT_EQ(titles[0].frame, 1);
  for (const Report& r : titles) EXPECT_EQ(r.counts.at("scene"), 0);
  // Mid-game the stage holds more than the title.
  EXPECT_GT(every[0].counts.at("imageRefs"), titles[0].counts.at("imageRefs"));
  EXPECT_GT(every[0].counts.at("soundSlots"), 0);
  for (const Report& r : titles) {
    SCOPED_TRACE("title entered at frame " + std::to_string(r.frame));
    for (const char* key : {"imageRows", "imageRefs", "soundSlots", "images", "sounds"})
      EXPECT_EQ(r.counts.at(key), titles[0].counts.at(key)) << key;
  }
}

TEST_F(RobustCacheReport, TheReportIsOnlyWrittenWhenAskedForAndNeedsACount) {
  const ReplayResult plain = folder.Replay("1 click 500 300\n", {"--frames", "60"});
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_TRUE(plain.grep("CacheReport").empty());
  for (const char* bad : {"0", "x", "-3"}) {
    const ReplayResult r = folder.Replay("", {"--cache-report", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
  }
}

}  // namespace
