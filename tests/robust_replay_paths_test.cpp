// Input logs come from players' bug reports, so every path in one is held to
// the game folder the run writes to: no absolute path, no "..", no link
// followed, and a screenshot never replaces a file the run did not make. The
// files the programs read never block on a pipe, and a log's bad word is not
// echoed without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/temporary_folder.h"

namespace {

// With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
std::string Base(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

TEST(ReplayPaths, ShotsAndCopiesStayInsideTheFolderTheRunWrites) {
  TemporaryFolder outside;
  ASSERT_TRUE(outside.ok());
  const std::string notes = outside.path() + "/notes.txt";
  // This is "../" followed by the outside folder's name. It reaches that folder only when it sits
  // beside the game folder.
  const std::string up = "../" + Base(outside.path());
  const struct {
    const char* name;
    std::string log;
    const char* madeInside;  // a file the run must make, or null
  } cases[] = {
      {"shot at an absolute path", "5 shot " + notes + "\n6 close\n", nullptr},
      {"shot through ..", "5 shot " + up + "/made/y.png\n6 close\n", nullptr},
      {"shot into a linked folder", "5 shot linked/made/y.png\n6 close\n", nullptr},
      {"shot over a linked file", "5 shot notes-link.png\n6 close\n", nullptr},
      {"shot over a file the run did not make", "5 shot kept.txt\n6 close\n", nullptr},
      {"copy from a linked file", "5 copy notes-link.png copied.txt\n6 close\n", nullptr},
      {"copy into a linked folder", "5 copy kept.txt linked/copied.txt\n6 close\n", nullptr},
      {"a shot the run made, taken again", "5 shot own.png\n6 shot own.png\n7 close\n", "own.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so a file made by an earlier case cannot hide a failure in a
    // later one.
    GameFolder folder;
    folder.WriteFile("kept.txt", "the player's own file\n");
    ASSERT_EQ(symlink(outside.path().c_str(), (folder.path() + "/linked").c_str()), 0);
    ASSERT_EQ(symlink(notes.c_str(), (folder.path() + "/notes-link.png").c_str()), 0);
    // The notes are rewritten for every case, so a change is caught in the case that made it.
    FILE* f = fopen(notes.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("notes\n", f);
    fclose(f);

    const ReplayResult r = folder.Replay(c.log);
    // Either exit code is accepted: the refusal may end the run or only be reported.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2) << r.exitCode << r.stderrText;
    FILE* in = fopen(notes.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char text[16] = {};
    // At most 15 bytes are read into the zeroed buffer, which is more than the 6 bytes of
    // "notes\n".
    const size_t n = fread(text, 1, sizeof text - 1, in);
    fclose(in);
    EXPECT_EQ(std::string(text, n), "notes\n");
    struct stat st;
    EXPECT_NE(stat((outside.path() + "/made").c_str(), &st), 0) << "a folder made outside";
    EXPECT_NE(stat((outside.path() + "/copied.txt").c_str(), &st), 0) << "a file made outside";
    EXPECT_EQ(folder.ReadFile("kept.txt"), "the player's own file\n");
    EXPECT_FALSE(folder.Exists("copied.txt"));
    if (c.madeInside) {
      EXPECT_EQ(r.exitCode, 0) << r.stderrText;
      // Bytes 1 to 3 of a PNG signature spell "PNG". A second shot over a file this run made
      // itself is allowed.
      EXPECT_EQ(folder.ReadFile(c.madeInside).compare(1, 3, "PNG"), 0);
    } else {
      // Every refused case must leave a message on standard error.
      EXPECT_FALSE(r.stderrText.empty()) << "the refusal is said";
    }
  }
}

TEST(ReplayPaths, FilesThatArePipesAreRefusedWithoutWaiting) {
  const struct {
    const char* name;
    const char* pipe;
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {"the font", "resource/font/ipaexg.ttf", {}, 0},
      {"the script --start begins in", "resource/text/text1.txt", {"--start", "text1:1"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    folder.WriteSystemResources();
    folder.WriteScript("text0", {"あいうえお", "#w"});
    // The file is written first, so its folder is in place, then replaced by a named pipe.
    folder.WriteFile(c.pipe, "");
    unlink((folder.path() + "/" + c.pipe).c_str());
    ASSERT_EQ(mkfifo((folder.path() + "/" + c.pipe).c_str(), 0644), 0);
    const ReplayResult r = folder.Replay("10 click 500 300\n60 close\n", c.args);
    // A pipe in place of the font lets the run go on. A pipe in place of the script named by
    // --start is refused with exit code 2.
    EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.pipe), std::string::npos) << r.stderrText;
  }
}

TEST(ReplayPaths, ABadWordOfALogIsQuotedShort) {
  // 10u << 20 is 10,485,760 bytes.
  const std::string huge(10u << 20, 'x');
  const struct {
    const char* name;
    std::string log;
  } cases[] = {
      {"frame number", huge + " press enter\n"},
      {"event", "1 " + huge + "\n"},
      {"key", "1 press " + huge + "\n"},
      {"path", "1 copy /" + huge + " b\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    const ReplayResult r = folder.Replay(c.log);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.stderrText.empty());
    // Under 1000 bytes of error text means the word is cut short when it is quoted back.
    EXPECT_LT(r.stderrText.size(), 1000u);
  }
}

}  // namespace
