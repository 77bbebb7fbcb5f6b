// The title's two starts, played through the replay program on a small story
// of three tables' worth of scripts: the click plays the prologue ("text0")
// and its tutorial table, Enter skips both and begins at "text1" as the
// tutorial table would have left it. Either way each table is played once,
// in order, and the second table's outcome leads on to the next script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

const char* const kScripts[] = {"text0", "text1", "text2", "end2", "end3", "end4"};

// Each script shows its own background first, so the trace tells which
// script ran when; "#m,2" opens the table.
void WriteStory(GameFolder* folder) {
  folder->WriteSystemResources();
  for (const char* name : kScripts) {
    folder->WritePng(std::string("resource/img/bg/bg") + name + ".png", 4, 4);
    std::vector<std::string> lines = {std::string("#b,0,") + name + ",0"};
    if (std::string(name) == "text0" || std::string(name) == "text1") {
      lines.push_back("#m,2");
    } else {
      lines.push_back("#w");
    }
    folder->WriteScript(name, lines);
  }
}

// A player at the table who stakes everything and stands, over and over.
std::string TableKeys(int from, int to) {
  std::string log;
  const char* const cycle[] = {"w", "w", "w", "w",     "w", "w", "w",
                               "w", "w", "w", "enter", "d", "d", "d"};
  int i = 0;
  for (int frame = from; frame < to; frame += 4, i++)
    log += std::to_string(frame) + " press " + cycle[i % 14] + "\n";
  return log;
}

// What the trace shows of the story's course: the scripts' backgrounds and
// the table's openings, in order, each named once per time it happens.
std::vector<std::string> Course(const ReplayResult& r) {
  std::vector<std::string> course;
  for (const std::string& line : r.lines()) {
    if (line.find("LoadImage resource/img/bg/GameBG.png") != std::string::npos) {
      course.push_back("table");
      continue;
    }
    const std::string prefix = "LoadImage resource/img/bg/bg";
    const size_t at = line.find(prefix);
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + prefix.size());
    const std::string name = rest.substr(0, rest.find(".png"));
    for (const char* script : kScripts)
      if (name == script) course.push_back(name);
  }
  return course;
}

TEST(StartReplay, EachTableIsPlayedOnceAndInOrderFromEitherStart) {
  const struct {
    const char* name;
    const char* start;
    std::vector<std::string> course;  // up to the second table
  } cases[] = {
      {"click: the prologue and the tutorial table",
       "10 click 500 300\n",
       {"text0", "table", "text1", "table"}},
      {"the morning entry: the second table at once", "6 press down\n8 press down\n10 press enter\n",
       {"text1", "table"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    WriteStory(&folder);
    const ReplayResult r =
        folder.Replay(std::string(c.start) + TableKeys(20, 9000) + "9000 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::string> course = Course(r);
    std::string shown;
    for (const std::string& step : course) shown += step + " ";
    SCOPED_TRACE(shown);
    ASSERT_GT(course.size(), c.course.size()) << "the second table never handed back";
    const std::string after = course[c.course.size()];
    course.resize(c.course.size());
    EXPECT_EQ(course, c.course);
    // The second table ends by its seventh round or an empty purse.
    EXPECT_TRUE(after == "text2" || after == "end2" || after == "end3") << after;
    // The tutorial table's greeting sounds only when it is played (in this
    // game: the keys go on pressing after it, and Enter on the title of its
    // end starts the prologue anew).
    int back = -1;
    for (const std::string& line : r.grep("LoadImage resource/img/system/titlebg.png"))
      if (back < 0 && FrameOf(line) > 10) back = FrameOf(line);
    bool tutorial = false;
    for (const std::string& line : r.grep("LoadSound resource/se/SE_start.mp3"))
      tutorial = tutorial || back < 0 || FrameOf(line) < back;
    EXPECT_EQ(tutorial, c.course.size() == 4);
  }
}

}  // namespace
