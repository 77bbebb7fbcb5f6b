// A save remembers a fingerprint of its script: loading it after the script has changed
// still loads, at the saved line (clamped to the script), with a one-line note on screen
// and on standard error; an unchanged script and an old save without one load quietly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/game_folder.h"

namespace {

constexpr const char* kNote = "※セーブの後でシナリオが変わりました。文章が合わないことがあります。";

// Start by a click, open the menu at the click wait, save into slot 0 with a comment.
constexpr const char* kSave =
    "1 click 500 300\n60 press esc\n62 press enter\n64 type x\n64 press enter\n";
// The title's load button, Enter on slot 0, yes once the question is typed.
constexpr const char* kLoad = "1 click 700 400\n3 press enter\n60 press enter\n";

class SaveFingerprint : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    for (const char* name :
         {"end_cursor", "textwindow0", "gauge1_1", "gauge1_2", "gauge2_1", "gauge2_2"}) {
      folder.WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
    }
    folder.WriteScript("text0", {"#W,0,0", "あいうえお", "#w", "かきくけこ", "#w", "#m,0"});
  }
  GameFolder folder;
};

uint32_t SavedFingerprint(const std::string& record) {
  SaveRecord r;
  DecodeSaveRecord(reinterpret_cast<const unsigned char*>(record.data()), record.size(), r);
  return r.scriptFingerprint;
}

TEST_F(SaveFingerprint, AChangedScriptLoadsWithItsNote) {
  const ReplayResult save = folder.Replay(kSave, {"--frames", "70"});
  ASSERT_EQ(save.exitCode, 0) << save.stderrText;
  const std::string record = folder.ReadFile("savedata/data0.dat");
  ASSERT_EQ(record.size(), 1852u);
  ASSERT_NE(SavedFingerprint(record), 0u);

  struct Case {
    const char* name;
    std::vector<std::string> script;  // empty: unchanged
    bool note;
    std::string typedAfterClick;  // what the story types after the first click
  } cases[] = {
      {"unchanged", {}, false, "かきくけこ"},
      {"a word changed",
       {"#W,0,0", "あいうえお", "#w", "さしすせそ", "#w", "#m,0"},
       true,
       "さしすせそ"},
      // The saved line (3, after the first #w) no longer exists: the last line is used.
      {"cut short", {"#W,0,0", "たちつ#w"}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.script.empty()) folder.WriteScript("text0", c.script);
    const ReplayResult load =
        folder.Replay(std::string(kLoad) + "120 press enter\n", {"--frames", "200"});
    ASSERT_EQ(load.exitCode, 0) << load.stderrText;
    EXPECT_EQ(!load.grep(kNote).empty(), c.note) << load.trace.substr(0, 3000);
    EXPECT_EQ(load.stderrText.find("has changed since this save was made") != std::string::npos,
              c.note)
        << load.stderrText;
    if (c.note) {
      // One line, at the top, for five seconds from the load.
      const std::vector<std::string> shown = load.grep(kNote);
      EXPECT_GE(atoi(shown.front().c_str()), 60) << shown.front();
      EXPECT_LE(atoi(shown.front().c_str()), 62) << shown.front();
      EXPECT_NE(shown.front().find("DrawText 200 8 size=16"), std::string::npos) << shown.front();
      EXPECT_GE(shown.size(), 130u);  // every frame to the end of the run
      EXPECT_LE(shown.size(), 141u);
    }
    if (!c.typedAfterClick.empty()) {
      EXPECT_FALSE(load.grep("\"" + c.typedAfterClick + "\"").empty());
    }
  }
}

TEST_F(SaveFingerprint, AnOldSaveWithoutAFingerprintLoadsQuietly) {
  const ReplayResult save = folder.Replay(kSave, {"--frames", "70"});
  ASSERT_EQ(save.exitCode, 0) << save.stderrText;
  std::string record = folder.ReadFile("savedata/data0.dat");
  ASSERT_EQ(record.size(), 1852u);
  record.replace(1628, 4, std::string(4, '\0'));  // as saves made before fingerprints
  folder.WriteFile("savedata/data0.dat", record);
  folder.WriteScript("text0", {"#W,0,0", "あいうえお", "#w", "さしすせそ", "#w", "#m,0"});
  const ReplayResult load = folder.Replay(kLoad, {"--frames", "100"});
  ASSERT_EQ(load.exitCode, 0) << load.stderrText;
  EXPECT_TRUE(load.grep(kNote).empty());
}

}  // namespace
