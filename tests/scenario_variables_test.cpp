// The state commands (set, condition, answers offered on a condition, call,
// return, jump back) run by the interpreter, their bounds, and the save side
// file that keeps the variables beside the 1852-byte record.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/story_variables.h"
#include "platform/platform.h"
#include "save/variable_file.h"
#include "scenario/state_commands.h"
#include "scenario_story_fixture.h"

namespace {

class VariablesTest : public StoryTest {
 protected:
  // Runs the command line at `line` as the interpreter does, including its
  // own step to the next line.
  void RunAt(int line, const std::string& command) {
    Lines({command}, line);
    interp.line = line;
    interp.column = 0;
    interp.tick = interp.framesPerChar - 1;
    Frame();
  }
  int32_t Value(const char* name) {
    int32_t v = 0;
    ReadVariable(name, &v);
    return v;
  }
};

TEST_F(VariablesTest, SetAddSubtractAndCopyClampTo32Bits) {
  const struct {
    const char* command;
    const char* name;
    int32_t expected;
  } cases[] = {
      {"#v,a,=,5", "a", 5},
      {"#v,a,+,3", "a", 8},
      {"#v,a,-,10", "a", -2},
      {"#v,b,=,a", "b", -2},  // a copy
      {"#v,b,+,b", "b", -4},
      {"#v,big,=,2147483647", "big", INT32_MAX},
      {"#v,big,+,1", "big", INT32_MAX},  // stops at the bound
      {"#v,low,=,-2147483648", "low", INT32_MIN},
      {"#v,low,-,big", "low", INT32_MIN},
      {"#v,c,=,9999999999", "c", INT32_MAX},
      {"#v,g,=,gauge1", "g", 3},  // the story's own values read by name
      {"#v,$flag,=,4", "$flag", 4},
  };
  gauges.gauge1 = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    RunAt(10, c.command);
    EXPECT_EQ(Value(c.name), c.expected);
    EXPECT_EQ(interp.line, 11);
  }
  EXPECT_TRUE(TraceHas("SetVariable a 8"));
  EXPECT_TRUE(TraceHas("SetVariable $flag 4"));
}

TEST_F(VariablesTest, ALineTheGameCannotFollowDoesNothingAndSaysWhy) {
  const char* const faults[] = {
      "#v,1x,=,1",      // not a name
      "#v,gauge1,=,1",  // the story's own value
      "#v,a,*,2",       // not a change
      "#v,a,=,b-c",     // not a value
      "#?,a,=>,1,5",    // not a comparison
      "#o,7,a,=,1",     // not an answer
      "#r",             // no call
  };
  for (const char* line : faults) {
    SCOPED_TRACE(line);
    page.noticeFrames = 0;
    RunAt(10, line);
    EXPECT_EQ(interp.line, 11);
    EXPECT_GT(page.noticeFrames, 0);
    EXPECT_EQ(variables.count, 0);
    EXPECT_EQ(interp.hiddenAnswers, 0u);
  }
}

TEST_F(VariablesTest, TheTableOfVariablesIsBounded) {
  char command[40];
  for (int i = 0; i < kMaxVariables + 5; ++i) {
    snprintf(command, sizeof command, "#v,v%d,=,%d", i, i);
    RunAt(10, command);
  }
  EXPECT_EQ(variables.count, kMaxVariables);
  EXPECT_EQ(Value("v0"), 0);
  EXPECT_EQ(Value("v255"), 255);
  EXPECT_EQ(Value("v256"), 0);
  EXPECT_GT(page.noticeFrames, 0);
}

TEST_F(VariablesTest, AConditionJumpsForwardOnlyWhenItHolds) {
  const struct {
    const char* condition;
    bool holds;
  } cases[] = {
      {"#?,n,=,4,x", true},  {"#?,n,!=,4,x", false}, {"#?,n,<,5,x", true}, {"#?,n,>,4,x", false},
      {"#?,n,<=,4,x", true}, {"#?,n,>=,5,x", false}, {"#?,5,>,n,x", true}, {"#?,unset,=,0,x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    SetVariable("n", 4);
    Lines({"#s,x"}, 20);
    RunAt(10, c.condition);
    EXPECT_EQ(interp.line, c.holds ? 21 : 11);
  }
}

TEST_F(VariablesTest, CallReturnAndJumpBack) {
  Lines({"#C,k", "あ", "#m,9", "#s,b", "#s,k", "#r"}, 0);
  // The call finds its label below; the return comes back to the line after it.
  RunAt(0, "#C,k");
  EXPECT_EQ(interp.line, 5);
  EXPECT_EQ(interp.callDepth, 1);
  RunAt(5, "#r");
  EXPECT_EQ(interp.line, 1);
  EXPECT_EQ(interp.callDepth, 0);
  // A call from below its label finds it from the top.
  RunAt(30, "#C,b");
  EXPECT_EQ(interp.line, 4);
  RunAt(31, "#r");
  EXPECT_EQ(interp.line, 31);
  // The jump back goes to the nearest label line above.
  Lines({"#s,b"}, 20);
  RunAt(25, "#B,b");
  EXPECT_EQ(interp.line, 21);
  EXPECT_EQ(interp.labelRegister, 'b');
  // Calls nest at most kCallDepth deep.
  for (int i = 0; i < kCallDepth + 3; ++i) RunAt(40, "#C,k");
  EXPECT_EQ(interp.callDepth, kCallDepth);
}

TEST_F(VariablesTest, AChoiceLeavesOutTheAnswersWhoseConditionFails) {
  SetVariable("lent", 1);
  Lines({"#o,0,lent,=,0", "#o,2,lent,=,1", "#S,3", "@1いち", "@2に", "にのつづき", "@1さん", "#s,0",
         "#s,1", "#s,2"});
  interp.line = 0;
  Frames(10);
  ASSERT_EQ(choice.open, 1);
  EXPECT_EQ(choice.count, 2);
  EXPECT_EQ(Utf8(choice.texts[0]), "に");
  EXPECT_EQ(Utf8(choice.texts[1]), "にのつづき");
  EXPECT_EQ(Utf8(choice.texts[2]), "さん");
  EXPECT_EQ(choice.answers[0], 1);
  EXPECT_EQ(choice.answers[1], 2);
  EXPECT_EQ(interp.hiddenAnswers, 0u);  // used up by this choice
  // The second option shown is answer 2: its label line.
  choice.selection = 1;
  input.keyHold[KeyEnter] = 1;
  ChoiceInputAt(-1000, -1000);
  EXPECT_EQ(interp.labelRegister, '2');
  EXPECT_EQ(interp.line, 10);
}

TEST_F(VariablesTest, AChoiceThatWouldShowNothingShowsEveryAnswer) {
  Lines({"#o,0,1,=,0", "#o,1,1,=,0", "#S,2", "@1いち", "@1に", "#s,0", "#s,1"});
  interp.line = 0;
  Frames(10);
  ASSERT_EQ(choice.open, 1);
  EXPECT_EQ(choice.count, 2);
}

unsigned char* earlierBytes() {
  static unsigned char bytes[kVariableFileMaxBytes];
  return bytes;
}

TEST(VariableFile, KeepsEveryVariableAndTheCallsAndReadsHostileBytesSafely) {
  SavedVariables saved;
  saved.table.count = 3;
  std::strcpy(saved.table.names[0], "scarf");
  saved.table.values[0] = 1;
  std::strcpy(saved.table.names[1], "n_2");
  saved.table.values[1] = INT32_MIN;
  std::strcpy(saved.table.names[2], "abcdefghijklmno");
  saved.table.values[2] = INT32_MAX;
  saved.callDepth = 2;
  saved.callLines[0] = 7;
  saved.callLines[1] = 999;
  static unsigned char bytes[kVariableFileMaxBytes];
  const size_t size = EncodeSavedVariables(saved, bytes);
  EXPECT_EQ(size, 16u + 3 * 20 + 8);
  SavedVariables back;
  DecodeSavedVariables(bytes, size, &back);
  ASSERT_EQ(back.table.count, 3);
  EXPECT_STREQ(back.table.names[1], "n_2");
  EXPECT_EQ(back.table.values[1], INT32_MIN);
  EXPECT_EQ(back.table.values[2], INT32_MAX);
  EXPECT_EQ(back.callDepth, 2);
  EXPECT_EQ(back.callLines[1], 999);

  // What a damaged or forged file reads as.
  const struct {
    const char* what;
    size_t at;  // byte changed
    unsigned char to;
    size_t length;  // bytes given
    int count;      // variables read
    int depth;      // calls read
  } cases[] = {
      {"whole", 0, 'H', size, 3, 2},
      {"no file", 0, 'H', 0, 0, 0},
      {"another magic", 0, 'X', size, 0, 0},
      {"another version", 4, 9, size, 0, 0},
      {"cut in the second name", 0, 'H', 12 + 20 + 5, 1, 0},
      {"a name that is not one", 12 + 20, '9', size, 2, 2},
      {"a call past the script", size - 1, 0x7F, size, 3, 1},
      {"a huge count", 8 + 3, 0x7F, size, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    static unsigned char copy[kVariableFileMaxBytes];
    std::memcpy(copy, bytes, size);
    copy[c.at] = c.to;
    SavedVariables read;
    DecodeSavedVariables(copy, c.length, &read);
    EXPECT_EQ(read.table.count, c.count);
    EXPECT_EQ(read.callDepth, c.depth);
  }
}

// The names part after the calls: whole names with the encoding, read back;
// the bytes before it are those an earlier version writes and reads, and a
// damaged part keeps the names read before the damage.
TEST(VariableFile, KeepsWholeNamesAfterWhatEarlierVersionsRead) {
  SavedVariables saved;
  saved.table.count = 1;
  std::snprintf(saved.table.names[0], kVariableNameBytes, "%s", "lent");
  saved.table.values[0] = 1;
  const size_t earlierSize = EncodeSavedVariables(saved, earlierBytes());
  saved.namesEncoding = TextUtf8;
  std::snprintf(saved.wholeNames[2], kWholeNameBytes, "%s", "みなみこ");
  std::snprintf(saved.wholeNames[7], kWholeNameBytes, "%s", "Alexandria");
  static unsigned char bytes[kVariableFileMaxBytes];
  const size_t size = EncodeSavedVariables(saved, bytes);
  ASSERT_EQ(size, earlierSize + 12 + (8 + 12) + (8 + 10));
  EXPECT_EQ(std::memcmp(bytes, earlierBytes(), earlierSize), 0);
  SavedVariables back;
  DecodeSavedVariables(bytes, size, &back);
  EXPECT_EQ(back.table.count, 1);
  EXPECT_EQ(back.namesEncoding, TextUtf8);
  EXPECT_STREQ(back.wholeNames[2], "みなみこ");
  EXPECT_STREQ(back.wholeNames[7], "Alexandria");

  const size_t names = earlierSize;  // where the part starts
  const size_t second = names + 12 + 8 + 12;
  const struct {
    const char* what;
    size_t at;  // byte changed
    unsigned char to;
    size_t length;  // bytes given
    int encoding;   // read
    bool first;     // the name of slot 2 read
    bool secondRead;
  } cases[] = {
      {"whole", 0, 'H', size, TextUtf8, true, true},
      {"no part (an earlier version's file)", 0, 'H', earlierSize, -1, false, false},
      {"another mark", names + 3, 'X', size, -1, false, false},
      {"an unknown encoding", names + 4, 7, size, -1, false, false},
      {"cut in the second name", 0, 'H', size - 3, TextUtf8, true, false},
      {"a slot past the ten", second, 10, size, TextUtf8, true, false},
      {"an empty name", second + 4, 0, size, TextUtf8, true, false},
      {"a name longer than 63 bytes", second + 4, 64, size, TextUtf8, true, false},
      {"a zero inside a name", second + 8 + 2, 0, size, TextUtf8, true, false},
      {"a huge count", names + 8 + 3, 0x7F, size, TextUtf8, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    static unsigned char copy[kVariableFileMaxBytes];
    std::memcpy(copy, bytes, size);
    copy[c.at] = c.to;
    SavedVariables read;
    DecodeSavedVariables(copy, c.length, &read);
    EXPECT_EQ(read.table.count, 1);  // the variables are never lost to the names
    EXPECT_EQ(read.namesEncoding, c.encoding);
    EXPECT_EQ(std::string(read.wholeNames[2]), c.first ? "みなみこ" : "");
    EXPECT_EQ(std::string(read.wholeNames[7]), c.secondRead ? "Alexandria" : "");
  }
}

TEST(VariableFile, SitsBesideItsRecord) {
  char path[100];
  VariablePathFor("savedata/data3.dat", path);
  EXPECT_STREQ(path, "savedata/data3.var");
  VariablePathFor("savedata/quick.dat", path);
  EXPECT_STREQ(path, "savedata/quick.var");
  VariablePathFor("savedata/data3.png", path);
  EXPECT_STREQ(path, "");
}

TEST(LastingFlagsFile, ReadsWhatItWritesAndSkipsWhatIsNotAFlag) {
  VariableTable table;
  ParseLastingFlags(
      "# a comment\nend2 = 1\nend3=0\r\n9x = 4\nname = many\n$x = 2\nbig = 99999999999\n", &table);
  ASSERT_EQ(table.count, 3);
  EXPECT_STREQ(table.names[0], "end2");
  EXPECT_EQ(table.values[1], 0);
  EXPECT_EQ(table.values[2], INT32_MAX);
  VariableTable again;
  ParseLastingFlags(FormatLastingFlags(table), &again);
  ASSERT_EQ(again.count, 3);
  EXPECT_STREQ(again.names[2], "big");
  EXPECT_EQ(again.values[0], 1);
}

}  // namespace
