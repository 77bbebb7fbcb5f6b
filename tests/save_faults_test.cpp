// Save files that cannot be trusted and disks that fail: truncated, oversized,
// random and hostile records and indexes load without a crash and without
// opening anything outside the game's resource folder; a save that cannot be
// written leaves the previous one whole and the index consistent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "blackjack/table.h"
#include "core/input.h"
#include "core/story_state.h"
#include "core/story_variables.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "save/save_files.h"
#include "save_test_folder.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"
#include "shell/main_loop.h"
#include "shell/restore.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "support/rename_hook.h"

namespace {

void PutLe32(std::string& bytes, size_t offset, int value) {
  const unsigned v = static_cast<unsigned>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& bytes, size_t offset, const std::string& text) {
  bytes.replace(offset, text.size(), text);
}

// A plain, valid record image: story scene, script "text1", rows empty.
std::string ValidRecord() {
  std::string r(1852, '\0');
  PutLe32(r, 0, SceneStory);
  PutLe32(r, 4, 1);
  for (int i = 0; i < 16; ++i) PutLe32(r, 1632 + 4 * i, -1);
  PutText(r, 1796, "text1");
  PutLe32(r, 1812, 255);
  return r;
}

// Every file the kit was asked to open, from the trace.
std::vector<std::string> OpenedPaths(const std::string& trace) {
  std::vector<std::string> paths;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string frame, op, path;
    fields >> frame >> op >> path;
    if (op == "LoadImage" || op == "LoadSound" || op == "LoadImageDivided") paths.push_back(path);
  }
  return paths;
}

constexpr int kForeign = 0x12345678;

bool InsideResources(const std::string& path) {
  return path.rfind("resource/", 0) == 0 && path.find("..") == std::string::npos;
}

// The invariants every loaded record keeps, whatever the file held.
void ExpectSafeRecord(const SaveRecord& r, const std::string& label) {
  auto terminatedInside = [](const char* f, size_t n) { return std::memchr(f, 0, n) != nullptr; };
  const char* paths[] = {r.backgroundPath,           r.characterPaths[0],
                         r.characterPaths[1],        r.characterPaths[2],
                         r.characterOverlayPaths[0], r.characterOverlayPaths[1],
                         r.characterOverlayPaths[2], r.musicName};
  for (const char* p : paths) {
    ASSERT_TRUE(terminatedInside(p, 100)) << label;
    EXPECT_TRUE(p[0] == 0 || InsideResources(p)) << label << ": " << p;
  }
  ASSERT_TRUE(terminatedInside(r.currentScriptName, 10)) << label;
  EXPECT_EQ(std::strpbrk(r.currentScriptName, "/\\"), nullptr) << label;
  EXPECT_EQ(std::strstr(r.currentScriptName, ".."), nullptr) << label;
  for (int i = 0; i < 16; ++i) {
    EXPECT_GE(r.rowSource[i], -1) << label;
    EXPECT_LT(r.rowSource[i], 1000) << label;
  }
  for (int s = 0; s < 10; ++s) EXPECT_TRUE(terminatedInside(r.nameSlots + 10 * s, 10)) << label;
  EXPECT_GE(r.gauge1, 0) << label;
  EXPECT_LE(r.gauge1, 4) << label;
  EXPECT_GE(r.gauge2, 0) << label;
  EXPECT_LE(r.gauge2, 3) << label;
  EXPECT_GE(r.playerChips, 0) << label;
  EXPECT_LE(r.playerChips, 20) << label;
  EXPECT_GE(r.dealerChips, 0) << label;
  EXPECT_LE(r.dealerChips, 20) << label;
  EXPECT_TRUE(r.scene == SceneStory || r.scene == SceneBlackjack) << label;
  EXPECT_GE(r.scriptPosition, 0) << label;
  EXPECT_LT(r.scriptPosition, 1000) << label;
}

// The script the valid record names, long enough for any place in the store.
void WriteRecordScript() {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "line\r\n";
  WriteBytes("resource/text/text1.txt", text);
}

class SaveCorrupt : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    if (HasFatalFailure()) return;
    WriteRecordScript();
  }

  // Loads slot 0 from the given bytes, collecting the kit calls.
  std::string LoadFromBytes(const std::string& bytes) {
    WriteBytes("savedata/data0.dat", bytes);
    std::string trace;
    SetTraceSink(&trace);
    interp.waitFlags[WaitFlagMenuPage] = 2;
    LoadSlot(0);
    SetTraceSink(nullptr);
    return trace;
  }
};

TEST_F(SaveCorrupt, HostileFieldsAreNeutralised) {
  const std::string escape100(100, 'A');
  const struct {
    const char* name;
    size_t offset;
    std::string text;  // written over the valid record
  } texts[] = {
      {"background above the folder", 8, "resource/../../etc/passwd"},
      {"background absolute", 8, "/etc/passwd"},
      {"background elsewhere", 8, "savedata/data1.dat"},
      {"background unterminated", 8, escape100},
      {"character up and out", 108, "../resource/img/chara/ch1.png"},
      {"overlay in a parent folder", 508, "resource/img/..\\..\\x.png"},
      {"music absolute", 732, "/dev/zero"},
      {"music unterminated", 732, escape100},
      {"script name with a slash", 1796, std::string("../x\0", 5)},
      {"script name with a backslash", 1796, std::string("a\\b\0", 4)},
      {"script name with dots", 1796, std::string("..\0", 3)},
      {"script name filling its field", 1796, "0123456789"},
      {"name slot filling its field", 1696, "0123456789012345"},
      {"speaker name filling its field", 832, "0123456789abcdefghij"},
  };
  for (const auto& c : texts) {
    ResetToStory();
    std::string bytes = ValidRecord();
    PutText(bytes, c.offset, c.text);
    const std::string trace = LoadFromBytes(bytes);
    ExpectSafeRecord(saveData.record, c.name);
    for (const auto& p : OpenedPaths(trace)) EXPECT_TRUE(InsideResources(p)) << c.name << ": " << p;
    EXPECT_EQ(std::strpbrk(script.currentScriptName, "/\\"), nullptr) << c.name;
    EXPECT_LT(strnlen(page.speakerName, sizeof page.speakerName), sizeof page.speakerName)
        << c.name;
  }

  const struct {
    const char* name;
    size_t offset;
    int value;
    int expect;  // the value the game goes on with
    const int* live;
  } numbers[] = {
      {"row source past the store", 1632, 1000, -1, &page.rowSource[0]},
      {"row source below -1", 1636, -2, -1, &page.rowSource[1]},
      {"row source most negative", 1640, INT_MIN, -1, &page.rowSource[2]},
      {"gauge 1 too high", 1840, 5, 4, &gauges.gauge1},
      {"gauge 1 negative", 1840, -1, 0, &gauges.gauge1},
      {"gauge 2 too high", 1836, 99, 3, &gauges.gauge2},
      {"player chips too many", 1824, 21, 20, &purses.playerChips},
      {"dealer chips negative", 1828, -7, 0, &purses.dealerChips},
      {"rounds negative", 1844, -3, 0, &purses.blackjackRounds},
      {"scene unknown", 0, 77, SceneStory, &shell.currentScene},
      {"scene staff roll", 0, SceneStaffRoll, SceneStory, &shell.currentScene},
      {"scene blackjack: a table saved between rounds", 0, SceneBlackjack, SceneBlackjack,
       &shell.currentScene},
      {"script position past the store", 1808, 5000, 999, &interp.line},
      {"script position negative", 1808, -5, 0, &interp.line},
      {"snow with an odd value", 1848, 9, 0, &effects.snowOn},
      {"name box with an odd value", 852, -4, 1, &page.nameBoxShown},
  };
  for (const auto& c : numbers) {
    ResetToStory();
    std::string bytes = ValidRecord();
    PutLe32(bytes, c.offset, c.value);
    LoadFromBytes(bytes);
    EXPECT_EQ(*c.live, c.expect) << c.name;
  }
}

TEST_F(SaveCorrupt, TruncatedOversizedAndMissingRecords) {
  const struct {
    const char* name;
    long size;  // -1: no file at all
    bool loads;
  } cases[] = {
      {"missing", -1, false},
      {"empty", 0, false},
      // Too short to name a script: nothing to go on from.
      {"three bytes", 3, false},
      {"half", 900, false},
      {"one short", 1851, true},
      {"oversized", 5000, true},
  };
  for (const auto& c : cases) {
    ResetToStory();
    std::remove("savedata/data0.dat");
    interp.line = 123;
    interp.waitFlags[WaitFlagMenuPage] = 2;
    menu.menuShown = 1;
    if (c.size >= 0) {
      std::string bytes = ValidRecord();
      PutLe32(bytes, 1808, 7);
      bytes.resize(static_cast<size_t>(c.size), '\x7F');
      WriteBytes("savedata/data0.dat", bytes);
    }
    LoadSlot(0);
    // The record's page is empty: a load that takes place goes on at once,
    // with nothing to wait on.
    EXPECT_EQ(interp.waitFlags[WaitFlagPage], 0) << c.name;
    EXPECT_EQ(interp.waitFlags[WaitFlagMenuPage], c.loads ? 0 : 2) << c.name;
    EXPECT_EQ(menu.menuShown, c.loads ? 0 : 1) << c.name;
    const int line = !c.loads ? 123 : (c.size >= 1812 ? 7 : interp.line);
    EXPECT_EQ(interp.line, line) << c.name;
    if (c.loads) ExpectSafeRecord(saveData.record, c.name);
  }
}

TEST_F(SaveCorrupt, RandomRecordsLoadSafely) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 200; ++round) {
    ResetToStory();
    std::string bytes;
    const size_t size = random() % 2500;
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
    // Half the rounds keep plausible paths with hostile tails.
    if (round % 2 == 0 && bytes.size() >= 832) PutText(bytes, 8, "resource/../../../../tmp/x");
    const std::string label = "round " + std::to_string(round);
    const std::string trace = LoadFromBytes(bytes);
    ExpectSafeRecord(saveData.record, label);
    for (const auto& p : OpenedPaths(trace)) EXPECT_TRUE(InsideResources(p)) << label << ": " << p;
    for (int row = 0; row < 16; ++row) {
      EXPECT_NE(std::memchr(page.rows[row], 0, sizeof page.rows[row]), nullptr) << label;
    }
  }
}

TEST_F(SaveCorrupt, RandomAndShortIndexesOpenTheScreenSafely) {
  std::mt19937 random(77);
  for (int round = 0; round < 100; ++round) {
    ResetToStory();
    std::string bytes;
    const size_t size = round == 0 ? 0 : random() % 4000;
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
    // Every tenth index marks every slot used, with a handle that is not ours
    // and comments and dates of nothing but 0xFF.
    if (round % 10 == 1) {
      bytes.assign(3264, '\xFF');
      for (int e = 0; e < 48; ++e) PutLe32(bytes, 68 * e, 1), PutLe32(bytes, 68 * e + 44, kForeign);
    }
    WriteBytes("savedata/indexdata.dat", bytes);
    const std::string label = "round " + std::to_string(round);

    std::string trace;
    SetTraceSink(&trace);
    OpenSaveLoadScreen();
    for (int e = 0; e < kIndexEntries; ++e) {
      EXPECT_NE(saveData.index[e].thumbnail, kForeign) << label << ": handle taken from the file";
    }
    // The cursor starts on slot 0 whether or not the index could be read.
    EXPECT_EQ(menu.layout[4][0], 73) << label;
    EXPECT_EQ(menu.layout[4][1], 92) << label;
    interp.waitFlags[WaitFlagMenuPage] = 2;
    const int keys[] = {KeyEnter, KeyDown, KeyRight, KeyEnter, KeyUp};
    for (int key : keys) {
      input = InputState{};
      input.keyHold[key] = 1;
      RunSaveLoadScreen();
    }
    CloseSaveLoadScreen();
    SetTraceSink(nullptr);

    for (const auto& p : OpenedPaths(trace)) {
      EXPECT_TRUE(p.rfind("resource/img/save/SS", 0) == 0 ||
                  p.rfind("resource/img/system/", 0) == 0)
          << label << ": " << p;
    }
    for (int e = 0; e < kIndexEntries; ++e) EXPECT_EQ(saveData.index[e].thumbnail, 0) << label;
  }
}

// Saving into a folder that refuses the write.
class SaveFault : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    if (HasFatalFailure()) return;
    // A first, good save of slot 3 with its own comment.
    std::strcpy(saveData.index[3].comment, "first");
    interp.line = 11;
    SetVariable("coins", 11);
    SaveSlot(3);
    firstRecord_ = ReadBytes("savedata/data3.dat");
    firstIndex_ = ReadBytes("savedata/indexdata.dat");
    firstVariables_ = ReadBytes("savedata/data3.var");
    ASSERT_EQ(firstRecord_.size(), 1852u);
    ASSERT_EQ(firstIndex_.size(), 3264u);
    ASSERT_FALSE(firstVariables_.empty());
    interp.line = 22;
    SetVariable("coins", 22);
  }
  void TearDown() override {
    SaveFolderTest::TearDown();
    std::filesystem::permissions("savedata", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec_);
  }

  std::string firstRecord_, firstIndex_, firstVariables_;
  std::error_code ec_;
};

TEST_F(SaveFault, AFailedSaveKeepsThePreviousSaveAndAConsistentIndex) {
  enum Block { ReadOnlyFolder, VariablesNotRenamed, RecordNotRenamed, IndexNotRenamed };
  const struct {
    const char* name;
    Block block;
  } cases[] = {
      {"read-only save folder", ReadOnlyFolder},
      // The variables' side file goes first: when it cannot take its name,
      // nothing is replaced.
      {"variables cannot be renamed", VariablesNotRenamed},
      // The side file has been replaced when the record's rename fails: the
      // old side file is put back.
      {"record cannot be renamed", RecordNotRenamed},
      // The record has been replaced when the index's rename fails: the old
      // record is put back, so "the previous data stays" is true.
      {"index cannot be renamed", IndexNotRenamed},
  };
  for (const auto& c : cases) {
    if (c.block == ReadOnlyFolder && geteuid() == 0) continue;  // root writes anyway
    // Back to the first save's state on disk and in memory.
    std::filesystem::permissions("savedata", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec_);
    WriteBytes("savedata/data3.dat", firstRecord_);
    WriteBytes("savedata/indexdata.dat", firstIndex_);
    WriteBytes("savedata/data3.var", firstVariables_);
    ASSERT_TRUE(ReadSlotIndex());

    switch (c.block) {
      case ReadOnlyFolder:
        std::filesystem::permissions(
            "savedata", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        break;
      case VariablesNotRenamed:
        renamesBeforeFailure = 1;
        break;
      case RecordNotRenamed:
        renamesBeforeFailure = 2;
        break;
      case IndexNotRenamed:
        renamesBeforeFailure = 3;
        break;
    }
    std::string trace;
    SetTraceSink(&trace);
    EXPECT_EQ(SaveSlot(3), SaveFailed) << c.name;
    SetTraceSink(nullptr);
    renamesBeforeFailure = 0;

    EXPECT_EQ(ReadBytes("savedata/indexdata.dat"), firstIndex_) << c.name;
    const std::string record = ReadBytes("savedata/data3.dat");
    ASSERT_EQ(record.size(), 1852u) << c.name;
    EXPECT_EQ(Le32(record, 1808), 11) << c.name << ": the previous record stays";
    EXPECT_EQ(ReadBytes("savedata/data3.var"), firstVariables_)
        << c.name << ": the previous variables stay";
    EXPECT_EQ(trace.find("SaveScreenPng"), std::string::npos) << c.name << ": no thumbnail";
    // The index in memory is still the one on disk.
    static unsigned char inMemory[kIndexBytes];
    EncodeSlotIndex(saveData.index, inMemory);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inMemory), kIndexBytes), firstIndex_)
        << c.name;
    for (const auto& entry : std::filesystem::directory_iterator("savedata"))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
          << c.name << ": " << entry.path();
  }
}

TEST_F(SaveFault, AnEmptySlotThatCannotBeSavedStaysEmpty) {
  std::filesystem::remove_all("savedata", ec_);
  WriteBytes("savedata", "not a folder");
  saveData.index[7] = SlotIndexEntry{};
  SaveSlot(7);
  EXPECT_EQ(saveData.index[7].used, 0);
  EXPECT_EQ(saveData.index[7].year, 0);
  EXPECT_EQ(saveData.shown[7], 0);
  EXPECT_EQ(ReadBytes("savedata"), "not a folder");
}

}  // namespace
