// A loaded game shows its page as it was shown when the save was made: the
// page is typed by the typewriter, saved to slot 0, the running page is
// thrown away, and the slot is loaded back.
#include <string>
#include <vector>

#include "save/save_files.h"
#include "scenario_story_fixture.h"
#include "shell/restore.h"

namespace {

class RestoreTest : public StoryTest {
 protected:
  // Types the script "t" from its first line until the story waits for a
  // click, and returns the page as shown.
  std::vector<std::string> TypeUntilClickWait(const std::vector<std::string>& lines) {
    game_.folder.WriteScript("t", lines);
    LoadScript("t");
    EXPECT_GT(FrameWhen([] { return interp.waitFlags[WaitFlagPage] != 0; }, 5000), 0);
    return Rows();
  }
  // Saves the running game to slot 0, empties the page, and loads slot 0.
  void SaveAndLoad() {
    FillSaveRecord();
    ASSERT_TRUE(WriteSaveRecord(0));
    page = TextPage{};
    LoadSlot(0);
  }

  ScopedGameFolder game_;
};

TEST_F(RestoreTest, LoadedRowsReadAsTheTypewriterShowedThem) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"inline commands end the text", {"消えていった。#w", "x"}},
      {"a row ends at a command whatever follows it",
       {"一行目", "二行目#t,2,0/あとの文字", "#w", "x"}},
      {"names in any mix: long ones cut as typed, empty ones and non-digits show nothing",
       {"%0と%1と%9。", "%zq%", "ゆき%0%1#w", "x"}},
      {"a line longer than the row keeps what fitted",
       {std::string(60, 'a') + "あいうえおかきくけこさしすせそたちつてと" + "#w", "x"}},
  };
  for (const Case& c : cases) {
    SetUp();
    SetName(0, "ゆき");
    SetName(1, "アイウエオ");  // ten bytes: the typewriter shows eight of them
    const std::vector<std::string> shown = TypeUntilClickWait(c.lines);
    SaveAndLoad();
    EXPECT_EQ(Rows(), shown) << c.name;
  }
}

TEST_F(RestoreTest, LoadedPageShowsItsSpeaker) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string speaker;
    int boxShown;
  };
  const Case cases[] = {
      {"a speaker", {"#N,0,源じい", "おはよう。#w", "x"}, "源じい", 1},
      {"a speaker with a name in it", {"#N,0,%0の声", "おはよう。#w", "x"}, "ゆきの声", 1},
      {"no speaker: the box is hidden", {"#N,0,源じい", "#N,1", "静かだ。#w", "x"}, "", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    SetName(0, "ゆき");
    TypeUntilClickWait(c.lines);
    ASSERT_EQ(ToUtf8(page.speakerName), c.speaker) << c.name;
    // Loaded over a page whose box shows another speaker, and as the first
    // page of a fresh run.
    for (const bool fresh : {false, true}) {
      FillSaveRecord();
      ASSERT_TRUE(WriteSaveRecord(0));
      page = TextPage{};
      if (!fresh) SetSpeakerName(Sjis("他の人").c_str());
      LoadSlot(0);
      EXPECT_EQ(ToUtf8(page.speakerName), c.speaker) << c.name << (fresh ? " (fresh)" : "");
      EXPECT_EQ(page.nameBoxShown, c.boxShown) << c.name << (fresh ? " (fresh)" : "");
    }
  }
}

}  // namespace

namespace {

// A save can now be loaded while a page types or during a timed wait (F9):
// what the interpreter was doing then must not carry over into the loaded
// page, which waits for its click and then goes on at once.
TEST_F(RestoreTest, ALoadInTheMiddleOfAnythingStartsTheSavedPlaceAfresh) {
  const std::vector<std::string> shown = TypeUntilClickWait({"一行目#w", "二行目#w", "x"});
  FillSaveRecord();
  ASSERT_TRUE(WriteSaveRecord(0));
  // The running game is somewhere else, in the middle of a timed wait with
  // the rest of its page asked to finish and a choice's answers hidden.
  interp.timedWait = 400;
  interp.finishPage = 1;
  interp.tick = 2;
  interp.hiddenAnswers = 1u;
  interp.waitFlags[WaitFlagPage] = 0;
  interp.waitFlags[WaitFlagHold] = 1;
  page.newlinePending = 0;
  LoadSlot(0);
  EXPECT_EQ(Rows(), shown);
  EXPECT_EQ(interp.timedWait, 0);
  EXPECT_EQ(interp.finishPage, 0);
  EXPECT_EQ(interp.tick, 0);
  EXPECT_EQ(interp.hiddenAnswers, 0u);
  EXPECT_EQ(interp.waitFlags[WaitFlagHold], 0);
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 1);
  // One click, and the next line is typed within a few frames.
  Click();
  const std::string next = Sjis("二行目");
  EXPECT_GT(FrameWhen(
                [&] {
                  for (const auto& row : page.rows)
                    if (next == row) return true;
                  return false;
                },
                60),
            0);
}

}  // namespace
