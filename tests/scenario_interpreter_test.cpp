// The interpreter: the command-line parser, numbers, label jumps and the
// register, the pace of command lines, and the end of the script.
#include <limits.h>

#include "core/menu_state.h"
#include "scenario_story_fixture.h"

namespace {

using InterpreterTest = StoryTest;

TEST_F(InterpreterTest, ParserSplitsFieldsAtSingleCommas) {
  struct Case {
    const char* line;
    int column;
    std::vector<std::string> fields;
  };
  // '?' names no command, so only the parser acts.
  const Case cases[] = {
      {"#?,1,01,30", 0, {"?", "1", "01", "30", ""}},
      {"#?,_01.mp3,0/ a comment, with commas", 0, {"?", "_01.mp3", "0", "", ""}},
      {"#?,a,,x", 0, {"?", "a", ",x", "", ""}},
      {"#?,0,", 0, {"?", "0", "", "", ""}},
      {"#?word,2", 0, {"?word", "2", "", "", ""}},
      {"#?,ABCDEFGHIJKLMNOPQRSTUVWXYZ,9", 0, {"?", "ABCDEFGHIJKLMNOPQRS", "9", "", ""}},
      {"#?,1,2,3,4,5,6", 0, {"?", "1", "2", "3", "4"}},
      {"ab#?,7", 2, {"?", "7", "", "", ""}},
      {"#/only a comment", 0, {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    script = ScriptStore{};
    interp.fields[4][19] = 'x';  // the parser starts from clean fields
    snprintf(script.lines[3], kLineBytes, "%s", c.line);
    interp.column = c.column;
    RunCommand(3);
    for (int f = 0; f < kFieldCount; ++f) {
      EXPECT_EQ(std::string(interp.fields[f]), c.fields[f]) << "field " << f;
      EXPECT_EQ(interp.fields[f][kFieldBytes - 1], 0) << "field " << f;
    }
  }
}

TEST(FieldNumberTest, ReadsLeadingDecimalNumbers) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"30", 30}, {"  7", 7},   {"-3", -3},
                        {"+5", 5},  {"12ab", 12}, {"ab12", 0},
                        {"", 0},    {"-", 0},     {"99999999999", INT_MAX},
                        {"007", 7}};
  for (const Case& c : cases) {
    char field[kFieldBytes] = {};
    snprintf(field, sizeof field, "%s", c.text);
    EXPECT_EQ(FieldNumber(field), c.value) << c.text;
  }
}

TEST_F(InterpreterTest, CommandLinesRunOnePerFrame) {
  Lines({"#W,0,0", "#W,1,0", "#W,2,0", "あ"});
  Frames(2);
  EXPECT_EQ(page.windows[0].visible, 0);
  Frame();
  EXPECT_EQ(page.windows[0].visible, 1);
  EXPECT_EQ(page.windows[1].visible, 0);
  Frame();
  EXPECT_EQ(page.windows[1].visible, 1);
  Frame();
  EXPECT_EQ(page.windows[2].visible, 1);
  EXPECT_EQ(Row(0), "");
  Frame();
  EXPECT_EQ(Row(0), "あ");
}

TEST_F(InterpreterTest, JumpsAndTheLabelRegister) {
  struct Case {
    const char* what;
    unsigned char registerBefore;
    std::vector<std::string> lines;
    std::string shown;  // the first text typed
    unsigned char registerAfter;
  };
  const Case cases[] = {
      {"J skips to after its label line, which is not run",
       0,
       {"#J,a", "skipped", "#s,a,1", "after"},
       "after",
       'a'},
      {"j falls through when the register holds its label",
       'a',
       {"#j,a", "through", "#s,a", "jumped"},
       "through",
       0},
      {"j jumps when the register holds another label",
       'b',
       {"#j,a", "through", "#j,a", "jumped"},
       "jumped",
       'b'},
      {"s,x,0 sets the register and skips a further s,x,0",
       0,
       {"#s,x,0", "one", "#s,x,0", "two"},
       "two",
       'x'},
      {"s reached line by line with the register set falls through and clears it",
       'x',
       {"#s,x,1", "here", "#s,x,1", "there"},
       "here",
       0},
      {"only byte 3 names the label", 0, {"#J,q", "no", "#s,qq", "yes"}, "yes", 'q'},
      {"a line beginning with another command is no label line",
       0,
       {"#J,k", "no", "#w,k", "no either", "#j,k", "yes"},
       "yes",
       'k'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = ScriptStore{};
    interp = Interpreter{};
    page = TextPage{};
    interp.labelRegister = c.registerBefore;
    Lines(c.lines);
    FrameWhen([] { return page.rows[0][0] != 0; }, 30);
    // The typed text is the first one-byte character of the expected line.
    EXPECT_EQ(Row(0), c.shown.substr(0, 1));
    EXPECT_EQ(interp.labelRegister, c.registerAfter);
  }
}

TEST_F(InterpreterTest, RegisterFallThroughSetsLineDirectly) {
  Lines({"x", "#j,a", "#s,a"});
  interp.line = 1;
  interp.labelRegister = 'a';
  EXPECT_FALSE(JumpToLabel('a', JumpConditional));
  EXPECT_EQ(interp.line, 1);
  EXPECT_EQ(interp.labelRegister, 0);
  EXPECT_TRUE(JumpToLabel('a', JumpConditional));
  EXPECT_EQ(interp.line, 2);
}

TEST_F(InterpreterTest, LabelSearchIgnoresBytesLeftAfterALineEnd) {
  memcpy(script.lines[1], "#s\0a", 4);
  Lines({"#j,a"}, 3);
  interp.line = 0;
  EXPECT_TRUE(JumpToLabel('a', JumpAlways));
  EXPECT_EQ(interp.line, 3);
}

TEST_F(InterpreterTest, RunningPastTheScriptLeavesForTheTitle) {
  // Wherever the story runs out (its script ends, a jump finds no label, the
  // store ends, no script could be loaded), the menu is out of reach: the
  // story leaves for the title and says why.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int first;      // where the lines go and the cursor starts
    int lineCount;  // the loaded script's lines
    int loadFailed;
    const char* message;
  };
  const Case cases[] = {
      {"a jump to a missing label",
       {"#J,z", "never"},
       0,
       kScriptLines,
       0,
       "ran past its last line"},
      {"the end of a short script", {"a", "b"}, 0, 2, 0, "ran past its last line (2)"},
      {"the end of the store", {"a", "b"}, 998, kScriptLines, 0, "ran past its last line (1000)"},
      {"a script that could not be loaded", {}, 0, 0, 1, "could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = ScriptStore{};
    interp = Interpreter{};
    page = TextPage{};
    shell = ShellState{};
    shell.currentScene = SceneStory;
    // Old text beyond the script's lines, as an earlier script may leave it,
    // is never reached.
    for (int i = 0; i < kScriptLines; ++i) snprintf(script.lines[i], kLineBytes, "stale %d", i);
    snprintf(script.lines[999], kLineBytes, "#s,y");
    for (int i = 0; i < c.first; ++i) script.lines[i][0] = 0;
    Lines(c.lines, c.first);
    script.lineCount = c.lineCount;
    script.loadFailed = c.loadFailed;
    interp.line = c.first;
    testing::internal::CaptureStderr();
    const int left = FrameWhen([] { return shell.currentScene == SceneTitle; }, 300);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GT(left, 0);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("back to the title"), std::string::npos) << err;
    EXPECT_EQ(interp.line, 0);  // the interpreter is fresh for the next game
  }
  // A command on the last line of the store runs once before the story ends.
  script = ScriptStore{};
  interp = Interpreter{};
  shell.currentScene = SceneStory;
  snprintf(script.lines[999], kLineBytes, "#p,2");
  gauges.gauge1 = 0;
  interp.line = 999;
  testing::internal::CaptureStderr();
  EXPECT_GT(FrameWhen([] { return shell.currentScene == SceneTitle; }, 60), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gauges.gauge1, 1);
}

TEST_F(InterpreterTest, NothingRunsWhileAWaitFlagIsSet) {
  for (int flag = 0; flag < WaitFlagCount; ++flag) {
    if (flag == WaitFlagHold) continue;  // cleared by the step that reads it
    SCOPED_TRACE(flag);
    script = ScriptStore{};
    interp = Interpreter{};
    page = TextPage{};
    Lines({"abc"});
    interp.waitFlags[flag] = 1;
    Frames(10);
    EXPECT_EQ(Row(0), "");
  }
}

// Under the system menu the text layer is not drawn; under a screen that
// holds the story without covering it (a prompt, the help) it is.
TEST_F(InterpreterTest, MenuFlagSkipsTheTextLayerDrawingUnderTheMenuOnly) {
  Lines({"abc"});
  interp.waitFlags[WaitFlagMenu] = 1;
  menu.menuShown = 1;
  Frame();
  EXPECT_TRUE(TraceLines("DrawText").empty());
  menu.menuShown = 0;
  Frame();
  EXPECT_EQ(TraceLines("DrawText", frame_).size(), 16u);
  EXPECT_EQ(Row(0), "") << "held: nothing typed";
  interp.waitFlags[WaitFlagMenu] = 0;
  Frame();
  EXPECT_EQ(TraceLines("DrawText", frame_).size(), 16u);
}

TEST_F(InterpreterTest, ResetInterpreterKeepsRegisterFlagsNamesAndWindows) {
  Lines({"abc"});
  Frames(6);
  interp.labelRegister = 'k';
  interp.waitFlags[WaitFlagEffect] = 1;
  interp.framesPerChar = 1;
  page.windows[0].visible = 1;
  snprintf(page.speakerName, sizeof page.speakerName, "Bob");
  page.newlinePending = 1;
  ResetInterpreter();
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(page.rowSource[0], -1);
  EXPECT_EQ(page.currentRow, 0);
  EXPECT_EQ(page.rowColumn, 0);
  EXPECT_EQ(interp.line, 0);
  EXPECT_EQ(interp.column, 0);
  EXPECT_EQ(interp.tick, 0);
  EXPECT_EQ(interp.framesPerChar, 3);
  EXPECT_EQ(page.newlinePending, 0);
  EXPECT_EQ(interp.labelRegister, 'k');
  EXPECT_EQ(interp.waitFlags[WaitFlagEffect], 1);
  EXPECT_EQ(page.windows[0].visible, 1);
  EXPECT_STREQ(page.speakerName, "Bob");
}

}  // namespace
