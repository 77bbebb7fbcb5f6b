// The programs' option parser: values, flags, operands and the mistakes it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_line.h"

namespace {

// Rule table shared by the parser and help tests: each entry gives an option's name, the
// placeholder for its value (nullptr marks a flag that takes none) and its help text.
const OptionRule kRules[] = {
    {"--source", "SRC_DIR", "sources"},
    {"-o", "DIR", "output"},
    {"--dev", nullptr, "dev mode"},
};
// Element count, passed next to the array because ParseCommandLine and OptionsHelp take a pointer
// and a length.
constexpr size_t kCount = sizeof kRules / sizeof kRules[0];

TEST(CoreCommandLine, ReadsValuesFlagsAndOperands) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string source, out;
    bool dev;
    std::vector<std::string> operands;
  } cases[] = {
      {"value as the next argument", {"--source", "s", "game"}, "s", "", false, {"game"}},
      {"value after =", {"--source=s d", "game"}, "s d", "", false, {"game"}},
      {"short option", {"a.txt", "-o", "out", "b.txt"}, "", "out", false, {"a.txt", "b.txt"}},
      {"flag", {"--dev"}, "", "", true, {}},
      {"the last of a repeated option wins",
       {"--source", "a", "--source", "b"},
       "b",
       "",
       false,
       {}},
      {"- is an operand (standard input)", {"-"}, "", "", false, {"-"}},
      {"-- ends the options", {"--", "--dev", "-o"}, "", "", false, {"--dev", "-o"}},
  };
  for (const Case& c : cases) {
    // A fresh result and error string for each case, so nothing carries over from the previous
    // one.
    ParsedCommandLine parsed;
    std::string error;
    // ASSERT stops the test at the first refused case and prints its name with the parser's
    // message.
    ASSERT_TRUE(ParseCommandLine(c.args, kRules, kCount, &parsed, &error))
        << c.name << ": " << error;
    // An option absent from the arguments is expected to read as an empty string, as "-o" does in
    // the first case.
    EXPECT_EQ(parsed.Value("--source"), c.source) << c.name;
    EXPECT_EQ(parsed.Value("-o"), c.out) << c.name;
    EXPECT_EQ(parsed.Has("--dev"), c.dev) << c.name;
    EXPECT_EQ(parsed.operands, c.operands) << c.name;
  }
}

TEST(CoreCommandLine, RefusesWhatDoesNotFit) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      // A missing value is an error, never the next option taken for a folder's name.
      {{"--source"}, "--source needs a value (SRC_DIR)"},
      {{"--source", "--dev"}, "--source needs a value (SRC_DIR)"},
      {{"--source="}, "--source needs a value (SRC_DIR)"},
      {{"game", "-o"}, "-o needs a value (DIR)"},
      {{"--dev=1"}, "--dev takes no value"},
      {{"--bogus", "x"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, kRules, kCount, &parsed, &error)) << c.error;
    // Each case must produce this exact message, not just a failure.
    EXPECT_EQ(error, c.error);
  }
}

TEST(CoreCommandLine, HelpListsEveryOptionWithItsValue) {
  // Descriptions start in one column: the longest entry, "--source SRC_DIR" at 16 characters, gets
  // two spaces, so "-o DIR" (6) gets 12 and "--dev" (5) gets 13.
  EXPECT_EQ(OptionsHelp(kRules, kCount),
            "  --source SRC_DIR  sources\n"
            "  -o DIR            output\n"
            "  --dev             dev mode\n");
}

TEST(CoreCommandLine, ScriptLineNamesAScriptAndALineFromOne) {
  struct Case {
    const char* text;
    bool ok;
    const char* script;
    int line;
  } cases[] = {
      {"text1:1", true, "text1", 0},
      {"lake:1000", true, "lake", 999},
      {"text1:0", false, "", 0},
      {"text1:1001", false, "", 0},
      {"text1:", false, "", 0},
      {":4", false, "", 0},
      {"text1:4x", false, "", 0},
      {"../x:4", false, "", 0},
      {"abcdefghij:4", false, "", 0},
      {"text1", false, "", 0},
      {"text1:99999999999999", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string script;
    // Starts at -1 and is compared only when the parse is expected to succeed.
    int line = -1;
    EXPECT_EQ(ParseScriptLine(c.text, &script, &line), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(script, c.script) << c.text;
      EXPECT_EQ(line, c.line) << c.text;
    }
  }
}

}  // namespace
