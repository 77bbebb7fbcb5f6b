// A game folder that lacks files: with no resources at all the game shows a
// black screen and closes cleanly; scripts that name missing pictures,
// sounds and scripts play on to the end of the log.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

int LastTracedFrame(const ReplayResult& r) {
  int last = -1;
  for (const std::string& line : r.lines()) last = std::max(last, atoi(line.c_str()));
  return last;
}

// Counts the pixels of a screenshot that are not black; -1 if it cannot be read.
long NonBlackPixels(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return -1;
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!shot) return -1;
  long count = 0;
  const Uint32* px = static_cast<const Uint32*>(shot->pixels);
  for (int i = 0; i < shot->w * shot->h; ++i) count += (px[i] & 0xFFFFFF) != 0;
  SDL_FreeSurface(shot);
  return count;
}

// Clicks and Enter every few frames from `from`, with the table's keys and
// the menu now and then, up to `to`.
std::string BusyInput(int from, int to) {
  std::string log;
  static const char* const kKeys[] = {"w", "s", "q", "a", "d", "space", "enter", "down"};
  for (int f = from, i = 0; f < to; f += 7, ++i) {
    log += std::to_string(f) + (i % 3 == 0 ? " press enter\n" : " click 400 300\n");
    if (i % 5 == 2) log += std::to_string(f + 3) + " press " + kKeys[i % 8] + "\n";
    if (i % 40 == 20) log += std::to_string(f + 4) + " type \xe3\x83\x9f\xe3\x82\xaa\n";
  }
  return log;
}

TEST(RobustEmptyFolder, NoResourcesShowsBlackAndClosesCleanly) {
  const struct {
    const char* name;
    std::string log;
  } cases[] = {
      {"title left alone",
       "10 move 300 200\n20 wheel 2\n30 shot shots/a.png\n"
       "200 shot shots/b.png\n240 close\n"},
      {"menu keys and Escape",
       "10 press esc\n20 press down\n30 press enter\n"
       "40 click 400 300 right\n60 shot shots/a.png\n"
       "200 shot shots/b.png\n240 close\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    ReplayResult r = folder.Replay(c.log);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(LastTracedFrame(r), 240);
    for (const char* shot : {"/shots/a.png", "/shots/b.png"}) {
      EXPECT_EQ(NonBlackPixels(folder.path() + shot), 0) << shot;
    }
  }
}

TEST(RobustEmptyFolder, StartingAGameWithNothingToPlayKeepsRunning) {
  GameFolder folder;
  // Start (the first title button's place), then a busy player.
  ReplayResult r = folder.Replay("5 click 500 300\n" + BusyInput(20, 1500) + "1600 close\n");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(LastTracedFrame(r), 1600);
}

TEST(RobustMissingFiles, ScriptsNamingMissingFilesPlayOn) {
  const struct {
    const char* name;
    std::vector<std::string> script;
    const char* missing;  // a load that must be tried and fail
  } cases[] = {
      {"stage pictures",
       {"#b,1,nobg,30", "#c,nochar,0,5", "#c,nochar2,2,102,0", "#f,noface,0,1", "#E,1,1,nofx,0",
        "#E,7,1,00,1", "#E,2,1,nofx2,0", "#W,1,0", "テキスト#w", "#E,0,1", "#b,0,nobg2",
        "#c,nochar,0,6", "おわり#w", "#m,3"},
       "LoadImage resource/img/bg/bgnobg.png fail"},
      {"sounds",
       {"#M,nobgm.mp3,1", "#M,nose.mp3,0", "#M,novoice.mp3,4", "#V,nobgm2.mp3,1,50",
        "#V,nose2.mp3,0,20", "こえ#w", "#M,nose.mp3,2", "#M,nobgm.mp3,3", "#M,x,30", "#w", "#m,0"},
       "LoadSound resource/bgm/BGMnobgm.mp3 fail"},
      {"choice and name entry",
       {"#N,0,%1", "#I,1", "%1さん#w", "#S,2", "@1はい", "@2いいえ", "#s,1", "#J,9", "#s,2", "#s,9",
        "#P,0,ミオ", "%2#w", "#L,nothere"},
       nullptr},
      {"blackjack table", {"#m,2"}, nullptr},
      {"staff roll", {"#m,3"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    folder.WriteScript("text0", c.script);
    // Esc opens the menu at a click wait; its save and load run with no
    // pictures, no save folder and no thumbnails.
    std::string log = "5 click 500 300\n" + BusyInput(20, 3000) +
                      "1000 press esc\n1010 press enter\n1020 press enter\n"
                      "1021 type x\n1030 press esc\n1040 press esc\n3100 close\n";
    ReplayResult r = folder.Replay(log);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(LastTracedFrame(r), 3100);
    if (c.missing) {
      EXPECT_FALSE(r.grep(c.missing).empty()) << c.missing;
    }
  }
}

}  // namespace
