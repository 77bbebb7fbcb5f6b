// Lines an earlier script leaves in the store: loading a script blanks the
// store only up to its first empty line, so a shorter script that follows a
// longer one with an empty line has the longer one's lines past its end. They
// are not the script's: what was read of it, and where a save in it stands,
// depend on its own lines only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "save_test_folder.h"
#include "scenario/read_lines.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/restore.h"

namespace {

void WriteScriptFile(const char* name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(std::string("resource/text/") + name + ".txt", text);
}

// "b" has an empty line and runs on past it; "c" is one line long.
const std::vector<std::string> kLongWithGap = {"b first", "", "b third", "b fourth", "b fifth"};

class StaleLines : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteScriptFile("b", kLongWithGap);
    WriteScriptFile("c", {"c only"});
  }
};

TEST_F(StaleLines, WhatWasReadSurvivesAnotherScriptWithAnEmptyLine) {
  readLines = ReadLineRecord{};
  LoadScript("c");
  MarkLineRead(0);
  const uint32_t first = ScriptFingerprint();
  // Loading "b" and then "c" again leaves "b third" .. "b fifth" after "c"'s
  // line; "c" is still the script it was.
  LoadScript("b");
  LoadScript("c");
  ASSERT_STREQ(script.lines[2], "b third");  // the stale lines this is about
  EXPECT_EQ(ScriptFingerprint(), first);
  EXPECT_TRUE(LineRead(0));
}

TEST_F(StaleLines, ARestoredSaveStaysInsideTheShortenedScript) {
  // A save in "b" at its last line, with the page showing lines 3 and 4.
  LoadScript("b");
  interp.line = 4;
  page.rowSource[0] = 3;
  page.rowSource[1] = 4;
  FillSaveRecord();
  // The script is cut down to two lines: "b" then reads "n first", "", and
  // the store still holds the old "b third" .. "b fifth" after them.
  WriteScriptFile("b", {"n first", ""});
  LoadScript("b");
  ASSERT_EQ(ScriptEnd(), 2);
  ASSERT_STREQ(script.lines[3], "b fourth");
  ASSERT_EQ(RestoreSaveRecord(), SlotLoaded);
  EXPECT_LT(interp.line, ScriptEnd());
  for (int row = 0; row < kPageRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_LT(page.rowSource[row], ScriptEnd());
    EXPECT_EQ(std::strstr(page.rows[row], "b f"), nullptr) << page.rows[row];
  }
}

}  // namespace
