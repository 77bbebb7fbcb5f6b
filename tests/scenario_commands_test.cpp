// The command table: page, flow, sleep and fade, scene switches, the story
// gauges' draws and comparisons, and the hand-offs to choices and names.
#include "core/system_media.h"
#include "scenario_story_fixture.h"

namespace {

class CommandsTest : public StoryTest {
 protected:
  // Runs the command line at `line` as the interpreter does, including its
  // own step to the next line.
  void RunAt(int line, const std::string& command) {
    Lines({command}, line);
    interp.line = line;
    interp.column = 0;
    // The counter is put one tick before the pace, so the single Frame below is the one in which
    // the interpreter runs the line, then steps past it as usual.
    interp.tick = interp.framesPerChar - 1;
    Frame();
  }
};

// The first half types two rows and lets "#e" empty the page; the second half starts from a
// pending line break at row 2, column 5, to show that "#e" clears all three.
TEST_F(CommandsTest, NewPageEmptiesTheRowsAndThePendingRow) {
  Lines({"ab", "cd", "#e", "ef"});
  page.newlinePending = 0;
  Frames(16);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ab", "cd", ""}));
  Frames(5);  // the line break, then the e line
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(page.currentRow, 0);
  // A source of -1 marks a row that no script line has filled since the page was emptied.
  EXPECT_EQ(page.rowSource[0], -1);
  Frame();
  EXPECT_EQ(Row(0), "e");

  page.newlinePending = 1;
  page.currentRow = 2;
  page.rowColumn = 5;
  RunAt(10, "#e");
  EXPECT_EQ(page.newlinePending, 0);
  EXPECT_EQ(page.currentRow, 0);
  EXPECT_EQ(page.rowColumn, 0);
}

TEST_F(CommandsTest, BackUpResumesAboveTheLineOrStepsOn) {
  struct Case {
    const char* command;
    int line;
    int resumesAt;
  };
  const Case cases[] = {
      {"#R,3", 5, 3},  {"#R,2", 5, 4}, {"#R,1", 5, 6}, {"#R,0", 5, 6},
      {"#R,-4", 5, 6}, {"#R", 5, 6},   {"#R,6", 5, 0}, {"#R,900", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    snprintf(page.rows[1], 100, "text");
    page.currentRow = 1;
    RunAt(c.line, c.command);
    EXPECT_EQ(interp.line, c.resumesAt);
    // Every case also leaves no current row and empties row 1.
    EXPECT_EQ(page.currentRow, -1);
    EXPECT_EQ(Row(1), "");
  }
}

TEST_F(CommandsTest, LoadStartsTheNewScriptAtLineZeroInTheNextFrame) {
  ScopedGameFolder game;
  game.folder.WriteScript("text1", {"#W,0,0", "new"});
  Lines({"old", "#L,text1", "#W,1,0"});
  interp.labelRegister = 'r';
  page.newlinePending = 1;
  // "old" takes three characters at three frames each, and the line break takes two more frames,
  // so the Frame after these fourteen runs "#L".
  Frames(14);  // "old" typed, then the line break
  Frame();
  EXPECT_STREQ(script.currentScriptName, "text1");
  EXPECT_EQ(interp.line, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(page.currentRow, 0);
  EXPECT_EQ(page.newlinePending, 0);
  EXPECT_EQ(interp.waitFlags[WaitFlagHold], 0);
  // The label register survives the load, while the hold flag, the rows and a pending line break
  // do not.
  EXPECT_EQ(interp.labelRegister, 'r');
  Frame();
  EXPECT_EQ(page.windows[0].visible, 1);
  EXPECT_EQ(page.windows[1].visible, 0);
  Frame();
  EXPECT_EQ(Row(0), "n");
}

TEST_F(CommandsTest, SleepHoldsTheScriptAndSetsTheFade) {
  struct Case {
    const char* command;
    int wait, fadeFrames, fadeState;
  };
  // The fade lasts as many frames as the sleep, but at least 1 when the state fades to or from
  // black. "#t,0,1" and "#t,-5,2" both give one fade frame, while the timed wait keeps the raw
  // number, even -5.
  const Case cases[] = {
      {"#t,30,0", 30, 30, FadeNone},
      {"#t,20,1", 20, 20, FadeToBlack},
      {"#t,0,1", 0, 1, FadeToBlack},
      {"#t,0,2", 0, 1, FadeFromBlack},
      {"#t,-5,2", -5, 1, FadeFromBlack},
      {"#t,40,-1", 40, 40, FadeHeldBlack},
      {"#t,5,7", 5, 99, 99},  // a fade state that does not exist is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    shell.fadeFrames = 99;
    shell.fadeState = 99;
    RunAt(0, c.command);
    EXPECT_EQ(interp.timedWait, c.wait);
    EXPECT_EQ(shell.fadeFrames, c.fadeFrames);
    EXPECT_EQ(shell.fadeState, c.fadeState);
    interp.timedWait = 0;
  }
}

TEST_F(CommandsTest, SleepDelaysTheNextStepByItsFrames) {
  Lines({"#t,3,0", "ab"});
  Frames(6);
  // Six frames are too few: the command's own frame and its three frames of sleep come before "ab"
  // types its first character.
  EXPECT_EQ(Row(0), "");
  Frame();
  EXPECT_EQ(Row(0), "a");
}

TEST_F(CommandsTest, SceneSwitches) {
  struct Case {
    const char* command;
    int scene;
    bool released;  // the cached sounds are released
    bool pageCleared;
  };
  // An unknown scene number such as 7 leaves the scene at 55. Only the title releases the cached
  // sounds, and the title and the staff roll empty the page.
  const Case cases[] = {
      {"#m,0", SceneTitle, true, true},
      {"#m,1", SceneStory, false, false},
      {"#m,3", SceneStaffRoll, false, true},
      {"#m,7", 55, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    shell = ShellState{};
    media = SystemMedia{};
    shell.currentScene = 55;
    sounds = SoundCache{};
    snprintf(sounds.slots[0].path, 100, "resource/bgm/BGM01.mp3");
    sounds.slots[0].handle = 424242;
    sounds.musicList[0] = 424242;
    snprintf(page.rows[0], 100, "text");
    RunAt(4, c.command);
    EXPECT_EQ(shell.currentScene, c.scene);
    EXPECT_EQ(interp.line, 1);  // line 0, then the interpreter's step
    EXPECT_EQ(sounds.slots[0].handle == 0, c.released);
    EXPECT_EQ(Row(0).empty(), c.pageCleared);
  }
  // The title fades in from black over 10 frames.
  shell = ShellState{};
  media = SystemMedia{};
  RunAt(0, "#m,0");
  EXPECT_EQ(shell.fadeState, FadeFromBlack);
  EXPECT_EQ(shell.fadeFrames, 10);
}

TEST_F(CommandsTest, QuitAsksForTheEndOfTheLoop) {
  RunAt(0, "#;");
  EXPECT_EQ(shell.quitAsked, 1);
  EXPECT_EQ(shell.quitRequested, 0);  // the player answers first
}

TEST_F(CommandsTest, UnknownCommandsDoNothing) {
  for (const char* line : {"#x,1", "#~", "#!", "#A,1,2", "#", "#0"}) {
    SCOPED_TRACE(line);
    // The wait flags are compared byte for byte, so an unknown command may neither set nor clear
    // any of them.
    const std::string before(reinterpret_cast<const char*>(&interp.waitFlags),
                             sizeof interp.waitFlags);
    RunAt(3, line);
    EXPECT_EQ(interp.line, 4);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(&interp.waitFlags), sizeof interp.waitFlags),
        before);
  }
}

TEST_F(CommandsTest, CompareJumpsToLabelZeroOrOne) {
  struct Case {
    const char* command;
    int result;
    unsigned char label;  // 0: no jump
  };
  // Mode 1 jumps to label '1' when the first number is at least the second. Mode 2 jumps to '1'
  // when it is smaller. Mode 3 never jumps. Mode 0 ignores both numbers and follows the result
  // code: 0 gives '0' and 2 gives '1'.
  const Case cases[] = {
      {"#i,x,5,3,1", 0, '1'}, {"#i,x,3,5,1", 0, '0'}, {"#i,x,4,4,1", 0, '1'},
      {"#i,x,3,5,2", 0, '1'}, {"#i,x,5,3,2", 0, '0'}, {"#i,x,5,3,3", 0, 0},
      {"#i,x,0,0,0", 0, '0'}, {"#i,x,0,0,0", 2, '1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    script = ScriptStore{};
    Lines({c.command, "#s,0", "zero", "#s,1", "one"});
    interp.resultCode = c.result;
    interp.labelRegister = 'q';
    RunAt(0, c.command);
    EXPECT_EQ(interp.labelRegister, c.label == 0 ? 'q' : c.label);
    EXPECT_EQ(interp.line, c.label == 0 ? 1 : (c.label == '0' ? 2 : 4));
  }
}

TEST_F(CommandsTest, CompareOfTheTableResultMovesTheGauges) {
  struct Case {
    int result, gauge1, gauge2;
    int gauge1After, gauge2After, visibleAfter;
  };
  // With result 0, one point moves from gauge 1 to gauge 2 while gauge 1 has any, so (3,1) becomes
  // (2,2) and (0,3) stays as it is. Result 1 leaves both gauges as they were but hides them.
  const Case cases[] = {
      {0, 3, 1, 2, 2, 1},
      {0, 0, 3, 0, 3, 1},
      {1, 3, 1, 3, 1, 0},
  };
  for (const Case& c : cases) {
    Lines({"#i,x,0,0,0", "#s,0", "#s,1"});
    interp.resultCode = c.result;
    gauges = StoryGauges{c.gauge1, c.gauge2, 1};
    RunAt(0, "#i,x,0,0,0");
    EXPECT_EQ(gauges.gauge1, c.gauge1After);
    EXPECT_EQ(gauges.gauge2, c.gauge2After);
    EXPECT_EQ(gauges.gaugesVisible, c.visibleAfter);
  }
}

TEST_F(CommandsTest, RandomDrawsFollowGaugeOne) {
  SeedRandom(7);
  // p,0 hits one time in Gauge1.
  gauges.gauge1 = 4;
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    RunAt(0, "#p,0");
    hits += interp.resultCode;
  }
  // With gauge 1 at 4, the bounds allow 850 to 1150 hits of the expected 1000 in 4000 draws.
  EXPECT_GT(hits, 850);
  EXPECT_LT(hits, 1150);
  // A gauge 1 of 0 is raised to 1 before the draw, and one in one always hits.
  gauges.gauge1 = 0;
  RunAt(0, "#p,0");
  EXPECT_EQ(gauges.gauge1, 1);
  EXPECT_EQ(interp.resultCode, 1);

  // p,1 lands after label 3, 4 or 5, each about a third of the time.
  Lines({"#p,1", "#s,3", "#s,4", "#s,5"});
  int landed[3] = {};
  for (int i = 0; i < 3000; ++i) {
    RunAt(0, "#p,1");
    ASSERT_GE(interp.line, 2);
    ASSERT_LE(interp.line, 4);
    landed[interp.line - 2] += 1;
    EXPECT_EQ(interp.labelRegister, '3' + (interp.line - 2));
  }
  for (int n : landed) EXPECT_GT(n, 850);

  // p,2 raises Gauge1 up to 4.
  gauges.gauge1 = 3;
  RunAt(0, "#p,2");
  RunAt(0, "#p,2");
  // Two raises from 3 stop at 4.
  EXPECT_EQ(gauges.gauge1, 4);
}

TEST_F(CommandsTest, ChoiceCountIsKeptWithinOneToFive) {
  struct Case {
    const char* command;
    int count;
  };
  // The count is clamped to 1..5, so 9 gives 5 and 0 or -2 give 1.
  for (const Case c : {Case{"#S,9", 5}, Case{"#S,0", 1}, Case{"#S,-2", 1}, Case{"#S,3", 3}}) {
    SCOPED_TRACE(c.command);
    // The choice is closed before and after each case, so no case starts inside an earlier case's
    // choice.
    CloseChoice();
    script = ScriptStore{};
    Lines({c.command, "@1a", "@1b", "@1c", "@1d", "@1e", "@1f"});
    page.newlinePending = 0;
    RunAt(0, c.command);
    EXPECT_EQ(choice.count, c.count);
    EXPECT_EQ(page.newlinePending, 1);
    EXPECT_EQ(interp.waitFlags[WaitFlagChoice], 1);
    CloseChoice();
  }
}

TEST_F(CommandsTest, NameCommandsReachTheNameSlots) {
  RunAt(0, "#P,0,ABCDEFGHIJKLMN");
  // "#P,0" fills slot 2 with at most its first nine bytes; "#P,1" leaves slot 2 empty.
  EXPECT_EQ(std::string(names.slots[2], strnlen(names.slots[2], 10)).substr(0, 9), "ABCDEFGHI");
  names = NameSlots{};
  RunAt(0, "#P,1,XY");
  EXPECT_STREQ(names.slots[2], "");
  // A slot outside 0..9 opens no name entry.
  for (const char* line : {"#I,10", "#I,-1"}) {
    RunAt(0, line);
    EXPECT_EQ(interp.waitFlags[WaitFlagNameEntry], 0) << line;
    EXPECT_TRUE(TraceLines("ReadTextInput").empty()) << line;
    EXPECT_TRUE(TraceLines("PlaySound").empty()) << line;
  }
}

}  // namespace
