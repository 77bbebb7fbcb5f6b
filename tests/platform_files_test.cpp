// Line reading: the rules the script loader relies on (CR LF ends a line, a
// lone LF does not, at most 99 bytes per read without splitting a two-byte
// character, the last line read even without CR LF).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/game_folder.h"

namespace {

std::vector<std::string> ReadAllLines(const std::string& path, int bufferSize = 100) {
  std::vector<std::string> lines;
  int f = FileOpen(path.c_str());
  if (f == -1) return {"<open failed>"};
  std::vector<char> buffer((size_t)bufferSize);
  for (int guard = 0; guard < 1000 && FileAtEnd(f) == 0; guard++) {
    if (FileReadLine(buffer.data(), bufferSize, f) != 0) {
      lines.push_back("<read failed>");
      break;
    }
    lines.push_back(buffer.data());
  }
  FileClose(f);
  return lines;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

struct LineCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
};

TEST(PlatformFiles, LineRules) {
  const std::string a = "\x82\xa0";  // あ
  const LineCase cases[] = {
      {"CR LF ends lines", "abc\r\ndef\r\n", {"abc", "def"}},
      {"last line without CR LF", "abc\r\ndef", {"abc", "def"}},
      {"lone LF stays in the line", "a\nb\r\nc", {"a\nb", "c"}},
      {"lone CR stays in the line", "a\rb\r\n", {"a\rb"}},
      {"empty lines are lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"empty file", "", {}},
      {"150-byte line is cut at 99",
       Repeat("A", 150) + "\r\nz",
       {Repeat("A", 99), Repeat("A", 51), "z"}},
      {"exactly 99 bytes gives no extra empty line",
       Repeat("A", 99) + "\r\nz",
       {Repeat("A", 99), "z"}},
      {"lead byte at byte 99 waits for the next read",
       Repeat("A", 98) + a + "BC\r\n",
       {Repeat("A", 98), a + "BC"}},
      {"two-byte text cut before a split", Repeat(a, 75) + "\r\n", {Repeat(a, 49), Repeat(a, 26)}},
      {"odd start keeps characters whole",
       "A" + Repeat(a, 60) + "\r\n",
       {"A" + Repeat(a, 49), Repeat(a, 11)}},
      {"broken lead byte before CR LF keeps the break", "A\x82\r\nB", {"A\x82", "B"}},
      {"0x5C trail byte is not a separator", "\x95\x5c\r\n", {"\x95\x5c"}},
  };
  GameFolder folder;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteFile("lines.txt", c.content);
    EXPECT_EQ(ReadAllLines(folder.path() + "/lines.txt"), c.lines);
  }
}

TEST(PlatformFiles, SmallBuffersNeverSplitOrStall) {
  GameFolder folder;
  folder.WriteFile("x.txt",
                   "AB\x82\xa0"
                   "C\r\n");
  EXPECT_EQ(ReadAllLines(folder.path() + "/x.txt", 4), (std::vector<std::string>{"AB",
                                                                                 "\x82\xa0"
                                                                                 "C"}));
  // A one-byte buffer holds nothing; the reader still reaches the end.
  std::vector<std::string> tiny = ReadAllLines(folder.path() + "/x.txt", 1);
  EXPECT_LT(tiny.size(), 10u);
}

TEST(PlatformFiles, BackslashSeparatesFolders) {
  GameFolder folder;
  folder.WriteFile("resource/text/t.txt", "hello\r\n");
  EXPECT_EQ(ReadAllLines(folder.path() + "/resource\\text\\t.txt"),
            std::vector<std::string>{"hello"});
}

TEST(PlatformFiles, BadHandlesAreHarmless) {
  char buffer[100] = "untouched";
  EXPECT_EQ(FileOpen("/no/such/file.txt"), -1);
  EXPECT_EQ(FileOpen(nullptr), -1);
  for (int handle : {-1, 0, 9999}) {
    SCOPED_TRACE(handle);
    EXPECT_NE(FileAtEnd(handle), 0);
    EXPECT_NE(FileReadLine(buffer, sizeof buffer, handle), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(FileClose(handle), -1);
  }
}

TEST(PlatformFiles, ClosedFilesFreeTheirSlots) {
  GameFolder folder;
  folder.WriteFile("x.txt", "x\r\n");
  const std::string path = folder.path() + "/x.txt";
  for (int i = 0; i < 200; i++) {
    int f = FileOpen(path.c_str());
    ASSERT_NE(f, -1) << "open number " << i;
    ASSERT_EQ(FileClose(f), 0);
  }
  // Opening without closing runs out of slots but never crashes.
  std::vector<int> open;
  for (int i = 0; i < 100; i++) open.push_back(FileOpen(path.c_str()));
  EXPECT_EQ(open.back(), -1);
  for (int f : open)
    if (f != -1) FileClose(f);
  int again = FileOpen(path.c_str());
  EXPECT_NE(again, -1);
  FileClose(again);
}

}  // namespace
