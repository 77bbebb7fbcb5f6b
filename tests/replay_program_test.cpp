// hollowmere-replay as a program: how runs end, screenshots, refusals of a
// bad command line or log, and repeatability.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// The last frame number that appears in a trace.
int LastTracedFrame(const ReplayResult& r) {
  // Starting at -1 makes an empty trace report -1, which is below every real frame, so a run that
  // traced nothing can never match an expected last frame.
  int last = -1;
  // atoi reads the frame number at the start of each trace line and stops at the first space. A
  // line that does not begin with digits counts as frame 0.
  for (const std::string& line : r.lines()) last = std::max(last, atoi(line.c_str()));
  return last;
}

// A game folder whose title screen draws something: a solid background.
void WriteTitlePictures(GameFolder& folder, unsigned rgba) {
  // The background covers the whole 800x600 frame, so the pictures drawn from it are that colour
  // at every pixel.
  folder.WritePng("resource/img/system/titlebg.png", 800, 600, rgba);
  folder.WriteSound("resource/bgm/system.mp3", 300);
}

// One row of the end table: the log text, the extra command-line words, and the frame the trace
// must stop at.
struct EndCase {
  const char* name;
  std::string log;
  std::vector<std::string> args;
  int lastFrame;
};

TEST(ReplayProgram, RunsEndWhereTheyShould) {
  // In "90 close\n30 close" the close at frame 30 wins even though it is written second. With "100
  // move 5 5" the last event is at 100, so 100 + 600 ends at 700. A log of only a comment counts
  // from 0, so it ends at 600.
  const EndCase cases[] = {
      {"close ends the frame it is in", "40 close\n", {}, 40},
      {"the first close counts", "90 close\n30 close\n", {}, 30},
      {"--frames stops after that frame", "", {"--frames", "25"}, 25},
      {"--frames before a close", "40 close\n", {"--frames", "12"}, 12},
      {"an exhausted log runs 600 more frames", "100 move 5 5\n", {}, 700},
      {"an empty log runs 600 frames", "# nothing\n", {}, 600},
  };
  GameFolder folder;
  WriteTitlePictures(folder, 0x203040FF);
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayResult r = folder.Replay(c.log, c.args);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(LastTracedFrame(r), c.lastFrame);
    // The last frame must have trace lines of its own, so it was really run, not only reached by a
    // number on some other line.
    EXPECT_FALSE(r.frame(c.lastFrame).empty());
  }
}

TEST(ReplayProgram, StartUpIsFrameZeroAndTheLoopStartsAtOne) {
  GameFolder folder;
  WriteTitlePictures(folder, 0x203040FF);
  ReplayResult r = folder.Replay("3 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::vector<std::string> lines = r.lines();
  ASSERT_FALSE(lines.empty());
  // The first line begins with "0 ", so the loads done at start-up are traced as frame 0, before
  // the loop.
  EXPECT_EQ(lines.front().compare(0, 2, "0 "), 0) << lines.front();
  EXPECT_FALSE(r.grep("0 LoadImage resource/img/system/titlebg.png ok").empty());
  EXPECT_FALSE(r.grep("0 LoadSound resource/bgm/system.mp3 ok").empty());
  // Frames 1 to 3 each leave lines. The close at frame 3 still lets that frame run and be traced.
  for (int k = 1; k <= 3; k++) EXPECT_FALSE(r.frame(k).empty()) << "frame " << k;
}

TEST(ReplayProgram, ShotSavesTheFramesPicture) {
  GameFolder folder;
  WriteTitlePictures(folder, 0x336699FF);
  ReplayResult r = folder.Replay("5 shot shots/title.png\n6 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(folder.Exists("shots/title.png"));
  SDL_Surface* loaded = IMG_Load((folder.path() + "/shots/title.png").c_str());
  ASSERT_NE(loaded, nullptr);
  // Converting to ARGB8888 gives one Uint32 per pixel, whatever layout the PNG decoded to. Masking
  // with 0xFFFFFF then compares only the colour and ignores alpha.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 600);
  const Uint32* px = (const Uint32*)shot->pixels;
  // The three indices are the top-left pixel, row 300 column 100, and the last pixel (599 * 800 +
  // 799 = 479999).
  for (int at : {0, 300 * 800 + 100, 599 * 800 + 799}) EXPECT_EQ(px[at] & 0xFFFFFF, 0x336699u);
  SDL_FreeSurface(shot);
}

TEST(ReplayProgram, SameLogGivesTheSameTraceAndPictures) {
  GameFolder folder;
  WriteTitlePictures(folder, 0x808080FF);
  folder.WritePng("resource/img/system/test1.png", 130, 175, 0xC02020FF);
  folder.WritePng("resource/img/system/test2.png", 130, 175, 0x20C020FF);
  folder.WritePng("resource/img/system/graydown.png", 130, 175, 0x00000080);
  const std::string log =
      "seed 99\n10 move 500 300\n20 shot a.png\n30 down down\n32 up down\n"
      "40 wheel 2\n45 shot b.png\n60 close\n";
  ReplayResult first = folder.Replay(log);
  // The shots are read before the second run, because that run writes a.png and b.png again.
  // Comparing the bytes after it shows both runs drew the same pictures.
  const std::string shotA = folder.ReadFile("a.png"), shotB = folder.ReadFile("b.png");
  ReplayResult second = folder.Replay(log);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  // Without this check, two empty traces would pass as equal.
  EXPECT_FALSE(first.trace.empty());
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_FALSE(shotA.empty());
  EXPECT_EQ(shotA, folder.ReadFile("a.png"));
  EXPECT_EQ(shotB, folder.ReadFile("b.png"));
}

TEST(ReplayProgram, MalformedLogIsRefusedBeforeAnyFrame) {
  GameFolder folder;
  ReplayResult r = folder.Replay("# a comment\n5 press enter\n7 presss enter\n9 close\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.trace, "");
  // "LOG:LINE: what is wrong", LOG being the path the program was given.
  const std::string where = ".log:3: ";
  EXPECT_NE(r.stderrText.find(where), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("presss"), std::string::npos) << r.stderrText;
}

TEST(ReplayProgram, BadCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "many"}, {"--frames", "-3"}, {"--seed", "x"}, {"--bogus"}, {"second.log"},
  };
  GameFolder folder;
  for (const auto& args : cases) {
    // Only the first word is shown, so the two --frames cases share one label.
    SCOPED_TRACE(args[0]);
    ReplayResult r = folder.Replay("1 close\n", args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.stderrText.empty());
    EXPECT_EQ(r.trace, "");
  }
}

TEST(ReplayProgram, TimedemoReportsTheRun) {
  GameFolder folder;
  WriteTitlePictures(folder, 0x000000FF);
  ReplayResult r = folder.Replay("", {"--timedemo", "--frames", "120"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // "frames=120 " is 11 characters. The seconds and fps values vary from run to run, so only their
  // presence is checked.
  EXPECT_EQ(r.stdoutText.compare(0, 11, "frames=120 "), 0) << r.stdoutText;
  EXPECT_NE(r.stdoutText.find(" seconds="), std::string::npos);
  EXPECT_NE(r.stdoutText.find(" fps="), std::string::npos);
}

TEST(ReplayProgram, MissingDataIsNotAnError) {
  GameFolder folder;  // no resource folder at all
  ReplayResult r = folder.Replay("30 click 400 300\n50 close\n");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(r.grep("LoadImage resource/img/system/titlebg.png fail").empty());
}

}  // namespace
