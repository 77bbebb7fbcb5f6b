// Saving and loading through the replay program: the real frame loop, the
// menu, the typed dialogs and the restored game, read back from the trace
// and from the files written into the game folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "shell/main_loop.h"
#include "support/game_folder.h"

namespace {

// The text of the frame's draw at (300, 526), where dialog messages appear.
std::string DialogText(const ReplayResult& run, int frame) {
  for (const std::string& line : run.frame(frame)) {
    if (line.find(" DrawText 300 526 ") == std::string::npos) continue;
    const size_t open = line.find('"');
    if (open != std::string::npos) return line.substr(open + 1, line.size() - open - 2);
  }
  return "";
}

// Where a traced DrawText ends on the right: each wide character takes the
// font size, each byte-sized one half of it (the font's widest glyphs).
int TextRight(const std::string& line) {
  int x = 0, y = 0, size = 0;
  if (std::sscanf(line.c_str(), "%*d DrawText %d %d size=%d", &x, &y, &size) != 3) return 0;
  const size_t open = line.find('"');
  int right = x;
  for (size_t i = open + 1; i + 1 < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) right += size / 2;
    if (c >= 0xE0) right += size;  // the lead byte of a three-byte character
  }
  return right;
}

std::string Text(const char* utf8) {
  return ToSjis(utf8);
}

void SetField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

// The index file with the given slots used, each with a comment.
std::string IndexWithUsed(std::initializer_list<int> used) {
  static SlotIndexEntry entries[kIndexEntries];
  for (auto& e : entries) e = SlotIndexEntry{};
  for (int slot : used) {
    entries[slot].used = 1;
    SetField(entries[slot].comment, 40, "old");
    entries[slot].year = 2020;
  }
  static unsigned char bytes[kIndexBytes];
  EncodeSlotIndex(entries, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string RecordBytes(const SaveRecord& r) {
  unsigned char bytes[kSaveRecordBytes];
  EncodeSaveRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A game folder with the title, menu and save pictures, and a first script
// whose page waits for a click well before frame 60 (after a start click at
// frame 1).
class SaveReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    for (const char* name :
         {"end_cursor", "textwindow0", "gauge1_1", "gauge1_2", "gauge2_1", "gauge2_2"}) {
      folder.WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
    }
    folder.WritePng("resource/img/bg/bg01.png", 4, 4);
    folder.WritePng("resource/img/chara/ch01.png", 4, 4);
    folder.WritePng("resource/img/chara/ch01_1.png", 4, 4);
    folder.WritePng("resource/img/effect/snow.png", 4, 4);
    folder.WriteSound("resource/bgm/BGM01.mp3", 10000);
    folder.WriteSound("resource/se/SE_01.mp3", 10000);
    folder.WriteScript("text0", {"#b,0,01,0", "あいうえお", "#w", "かきくけこ", "#w"});
  }
  GameFolder folder;
};

// Start by a click, open the menu at the click wait, choose save with Enter.
constexpr const char* kToSaveScreen = "1 click 500 300\n60 press esc\n62 press enter\n";

TEST_F(SaveReplay, SavingToAnEmptySlotAsksOnlyForTheComment) {
  const ReplayResult run = folder.Replay(
      std::string(kToSaveScreen) + "64 type メモ\n64 press enter\n", {"--frames", "70"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto saving = run.frame(64);
  EXPECT_TRUE(Has(saving, "ReadTextInput 300 526 40 1 \"メモ\"")) << run.trace;
  EXPECT_FALSE(Has(saving, "DrawText 300 526")) << "no message before an empty slot";
  EXPECT_TRUE(Has(saving, "SaveScreenPng 0 0 200 150"));
  EXPECT_TRUE(Has(saving, "LoadImage resource/img/save/SS0.png ok"));

  const std::string index = folder.ReadFile("savedata/indexdata.dat");
  ASSERT_EQ(index.size(), 3264u);
  EXPECT_EQ(index[0], 1);
  EXPECT_EQ(index.substr(4, 7), ToSjis("メモ") + std::string(3, '\0'));
  EXPECT_EQ(folder.ReadFile("savedata/data0.dat").size(), 1852u);
  EXPECT_TRUE(folder.Exists("resource/img/save/SS0.png"));
  // The screen stays open with the slot's date and preview.
  EXPECT_TRUE(Has(run.frame(65), "DrawImage resource/img/save/SS0.png 60 436 t=1"));
  EXPECT_TRUE(Has(run.frame(65), "DrawText 80 100"));
}

// The comment entry says what it asks for; Escape in it (the log's cancel)
// leaves the save: nothing is written, the screen stays as it was, and the
// Escape does not close the screen too.
TEST_F(SaveReplay, TheCommentEntryAsksForACommentAndEscapeCancelsTheSave) {
  const ReplayResult run =
      folder.Replay(std::string(kToSaveScreen) + "64 cancel\n64 press enter\n", {"--frames", "70"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto saving = run.frame(64);
  EXPECT_TRUE(Has(saving, "\"コメントを入力してください\"")) << run.trace;
  EXPECT_TRUE(Has(saving, "\"Enter：決定　Esc：保存をやめる\""));
  // Every line of the prompt fits in the picture, and the field has a box
  // round the place the entry types at.
  for (const std::string& line : saving) {
    if (line.find(" DrawText ") == std::string::npos) continue;
    EXPECT_LE(TextRight(line), 800) << line;
  }
  bool boxed = false;
  for (const std::string& line : saving) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line.c_str(), "%*d FillBox %d %d %d %d", &x1, &y1, &x2, &y2) == 4)
      boxed = boxed || (x1 < 300 && y1 < 526 && x2 > 300 + 20 * 18 && y2 > 526 + 18);
  }
  EXPECT_TRUE(boxed) << run.trace;
  EXPECT_TRUE(Has(saving, "ReadTextInput 300 526 40 2 \"\"")) << run.trace;
  EXPECT_FALSE(Has(saving, "SaveScreenPng"));
  EXPECT_FALSE(folder.Exists("savedata/indexdata.dat"));
  EXPECT_FALSE(folder.Exists("savedata/data0.dat"));
  EXPECT_FALSE(folder.Exists("resource/img/save/SS0.png"));
  // The save screen is still open, its empty slot still empty.
  EXPECT_TRUE(Has(run.frame(66), "DrawImage resource/img/system/save.png 40 20"));
  EXPECT_FALSE(Has(run.frame(66), "DrawText 80 100"));
}

TEST_F(SaveReplay, SavingOverAUsedSlotTypesTheQuestionAndNoSavesNothing) {
  folder.WriteFile("savedata/indexdata.dat", IndexWithUsed({0}));
  folder.WriteFile("savedata/data0.dat", std::string(1852, '\x01'));
  const ReplayResult run = folder.Replay(
      std::string(kToSaveScreen) + "64 press enter\n150 press right\n152 press enter\n",
      {"--frames", "160"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  // One more character every three frames until the whole question shows.
  const std::string question = "既にデータがあります。上書きしますか？";
  std::vector<int> changes;
  std::string shown;
  for (int k = 64; k < 150; ++k) {
    const std::string now = DialogText(run, k);
    if (now != shown) changes.push_back(k), shown = now;
  }
  EXPECT_EQ(shown, question);
  ASSERT_EQ(changes.size(), 19u) << "one change per character";
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 3) << i;
  const int prompt = FirstFrameWith(run, "\"はい   いいえ\"");
  EXPECT_EQ(prompt, changes.back() + 1);
  EXPECT_TRUE(Has(run.frame(prompt), "DrawText 612 560"));
  EXPECT_TRUE(Has(run.frame(prompt), "DrawImage resource/img/system/type_cursor.png 612 550"));
  EXPECT_TRUE(Has(run.frame(150), "DrawImage resource/img/system/type_cursor.png 686 550"));

  EXPECT_TRUE(run.grep("ReadTextInput").empty()) << "no answers no";
  EXPECT_EQ(folder.ReadFile("savedata/data0.dat"), std::string(1852, '\x01'));
  EXPECT_FALSE(Has(run.frame(153), "DrawText 300 526")) << "the dialog has closed";
  EXPECT_TRUE(Has(run.frame(153), "DrawImage resource/img/system/save.png 40 20"));
}

TEST_F(SaveReplay, DownFromSlotFifteenWrapsToSlotZero) {
  const ReplayResult run =
      folder.Replay(std::string(kToSaveScreen) + "64 press up\n66 press down\n68 press left\n",
                    {"--frames", "70"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string cursor = "DrawImage resource/img/system/cursor.png ";
  EXPECT_TRUE(Has(run.frame(64), cursor + "73 92 ")) << "the screen opens on slot 0";
  EXPECT_TRUE(Has(run.frame(65), cursor + "433 372 ")) << "Up from 0: slot 15";
  EXPECT_TRUE(Has(run.frame(67), cursor + "73 92 ")) << "Down from 15: slot 0";
  EXPECT_TRUE(Has(run.frame(69), cursor + "433 92 ")) << "Left from 0: slot 8";
}

TEST_F(SaveReplay, AnEffectStillPlayingBeforeTheMusicIsSavedAndLoadedAsTheMusic) {
  folder.WriteScript("text0", {"#M,_01.mp3,0", "#M,01.mp3,1", "あいうえお", "#w"});
  const ReplayResult run =
      folder.Replay(std::string(kToSaveScreen) + "64 type x\n64 press enter\n", {"--frames", "66"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string record = folder.ReadFile("savedata/data0.dat");
  ASSERT_EQ(record.size(), 1852u);
  EXPECT_EQ(record.substr(732, 22), "resource/se/SE_01.mp3" + std::string(1, '\0'));

  // Loaded from the title, it plays looped as the music.
  const ReplayResult load =
      folder.Replay("1 click 700 400\n3 press enter\n60 press enter\n", {"--frames", "62"});
  ASSERT_EQ(load.exitCode, 0) << load.stderrText;
  EXPECT_TRUE(Has(load.frame(60), "PlaySound resource/se/SE_01.mp3 loop")) << load.trace;
}

TEST_F(SaveReplay, LoadingFromTheTitleRestoresThePageStageMusicAndWaitsForAClick) {
  folder.WriteScript("text0", {"#b,0,01,0", "一行目", "%0さん、こんにちは", "#w", "次の行", "#w"});
  SaveRecord r;
  r.scene = SceneStory;
  r.marker = 1;
  SetField(r.backgroundPath, 100, "resource/img/bg/bg01.png");
  SetField(r.characterPaths[1], 100, "resource/img/chara/ch01.png");
  SetField(r.characterOverlayPaths[1], 100, "resource/img/chara/ch01_1.png");
  SetField(r.musicName, 100, "resource/bgm/BGM01.mp3");
  for (int& source : r.rowSource) source = -1;
  r.rowSource[0] = 1;
  r.rowSource[1] = 2;
  SetField(r.nameSlots, 10, Text("ひかり"));
  SetField(r.currentScriptName, 10, "text0");
  r.scriptPosition = 4;  // past the #w of the second row, as a wait leaves it
  r.bgmVolume = 255;
  r.gaugesVisible = 1;
  r.gauge1 = 3;
  r.gauge2 = 2;
  r.snowOn = 1;
  folder.WriteFile("savedata/data0.dat", RecordBytes(r));
  folder.WriteFile("savedata/indexdata.dat", IndexWithUsed({0}));

  // The title's load button, Enter on slot 0, yes once the question is typed,
  // then a click much later.
  const ReplayResult run = folder.Replay(
      "1 click 700 400\n3 press enter\n60 press enter\n120 click 400 300\n", {"--frames", "130"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto loading = run.frame(60);
  const char* expected[] = {
      "DeleteHandle resource/img/system/titlebg.png",  // the title closes
      "LoadImage resource/img/bg/bg01.png ok",        "LoadImage resource/img/chara/ch01.png ok",
      "LoadImage resource/img/chara/ch01_1.png ok",   "LoadSound resource/bgm/BGM01.mp3 ok",
      "PlaySound resource/bgm/BGM01.mp3 loop",        "LoadImage resource/img/effect/snow.png ok",
  };
  for (const char* line : expected) EXPECT_TRUE(Has(loading, line)) << line << "\n" << run.trace;

  const auto story = run.frame(61);
  EXPECT_TRUE(Has(story, "DrawText 80 468 size=18 color=255,255,255 \"一行目\"")) << run.trace;
  EXPECT_TRUE(Has(story, "DrawText 80 496 size=18 color=255,255,255 \"ひかりさん、こんにちは\""));
  EXPECT_TRUE(Has(story, "DrawImage resource/img/bg/bg01.png -10 -20"));
  EXPECT_TRUE(Has(story, "DrawImage resource/img/chara/ch01.png 270 40")) << "at its home";
  EXPECT_TRUE(Has(story, "DrawImage resource/img/chara/ch01_1.png 270 40"));
  EXPECT_TRUE(Has(story, "DrawImageRect resource/img/system/gauge1_2.png 50 81"));
  EXPECT_TRUE(Has(story, "DrawImage resource/img/system/textwindow0.png 40 420"));
  EXPECT_FALSE(Has(story, "titlebg.png"));
  // The page waits: the end cursor blinks and nothing new is typed.
  EXPECT_TRUE(Has(run.frame(62), "DrawImage resource/img/system/end_cursor.png 695 551"));
  for (int k = 61; k < 120; ++k) EXPECT_FALSE(Has(run.frame(k), "\"次")) << k;
  // After the click the text goes on in the row below the restored ones.
  const int next = FirstFrameWith(run, "DrawText 80 524 size=18 color=255,255,255 \"次\"");
  ASSERT_GT(next, 120);
  EXPECT_TRUE(Has(run.frame(next), "DrawText 80 468 size=18 color=255,255,255 \"一行目\""));
}

TEST_F(SaveReplay, LoadingInTheStoryClosesTheMenuAndRestoresItsSounds) {
  folder.WriteScript("text0", {"#M,01.mp3,1", "あいうえお", "#w", "かきくけこ", "#w"});
  // Save to slot 0, back to the menu, switch to load, load slot 0.
  const ReplayResult run = folder.Replay(std::string(kToSaveScreen) +
                                             "64 type x\n64 press enter\n66 press esc\n"
                                             "68 press right\n70 press enter\n72 press enter\n"
                                             "130 press enter\n",
                                         {"--frames", "140"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  int loaded = -1;  // the menu music stops at the load (the title's stopped at frame 1)
  for (const std::string& line : run.grep("StopSound resource/bgm/system.mp3")) {
    if (std::stoi(line) > 72 && loaded < 0) loaded = std::stoi(line);
  }
  ASSERT_GT(loaded, 72) << run.trace;
  const auto frame = run.frame(loaded);
  EXPECT_TRUE(Has(frame, "PlaySound resource/bgm/BGM01.mp3 loop"));
  EXPECT_TRUE(Has(frame, "SetSoundVolume resource/bgm/BGM01.mp3 200"));
  EXPECT_TRUE(Has(frame, "DeleteHandle created:800x600"));
  EXPECT_FALSE(Has(run.frame(loaded + 1), "system_base.png")) << "the menu is closed";
  EXPECT_TRUE(
      Has(run.frame(loaded + 1), "DrawText 80 468 size=18 color=255,255,255 \"あいうえお\""));
}

}  // namespace
