// A save cut short: the process killed between writing a temporary file and
// renaming it over the old one, a disk that is full, a thumbnail folder that
// refuses writes, and temporary files left by an earlier crash. Each leaves
// the previous save readable and the index consistent, and the next save works.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/system_media.h"
#include "platform/trace.h"
#include "save/save_files.h"
#include "save_test_folder.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "shell/main_loop.h"
#include "shell/restore.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "support/rename_hook.h"

namespace {

constexpr int kSlot = 3;

// Saves slot 3 with the script cursor at `line`, in a child process that is
// killed at its `killAtRename`-th rename (0: never).
void SaveInChild(int line, int killAtRename) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    renamesBeforeKill = killAtRename;
    interp.line = line;
    SaveSlot(kSlot);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
}

// What a fresh start of the game finds on disk: the slot's line, or -1 when
// the index does not show the slot or the record cannot be read.
int SavedLine() {
  ResetToStory();
  if (!ReadSlotIndex() || saveData.index[kSlot].used != 1) return -1;
  if (ReadBytes("savedata/indexdata.dat").size() != kIndexBytes) return -1;
  if (ReadBytes("savedata/data3.dat").size() != kSaveRecordBytes) return -1;
  interp.waitFlags[WaitFlagMenuPage] = 2;
  LoadSlot(kSlot);
  return interp.line;
}

class RobustSaveInterrupt : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    if (HasFatalFailure()) return;
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "\r\n";
    WriteBytes("resource/text/text0.txt", lines);
    LoadScript("text0");
    std::strcpy(saveData.index[kSlot].comment, "first");
    SaveInChild(11, 0);
    ASSERT_EQ(SavedLine(), 11);
  }
};

TEST_F(RobustSaveInterrupt, AKilledSaveLeavesAReadableSlot) {
  const struct {
    const char* name;
    int killAtRename;
    int lineAfterKill;  // the record the slot loads afterwards
  } cases[] = {
      // The variables' side file goes first; the record's temporary file is
      // whole but not renamed: the old save.
      {"killed before the variables' rename", 1, 11},
      {"killed before the record's rename", 2, 11},
      // The new record is in place; the index, not renamed, still shows the
      // slot as used with the first save's comment and date.
      {"killed before the index's rename", 3, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string indexBefore = ReadBytes("savedata/indexdata.dat");
    SaveInChild(22, c.killAtRename);
    EXPECT_EQ(SavedLine(), c.lineAfterKill);
    EXPECT_EQ(ReadBytes("savedata/indexdata.dat"), indexBefore);
    // The game goes on and saves again over what the crash left behind.
    SaveInChild(33, 0);
    EXPECT_EQ(SavedLine(), 33);
    // And clears the temporary files the killed save left.
    for (const auto& entry : std::filesystem::directory_iterator("savedata"))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    SaveInChild(11, 0);  // back to the first save for the next case
  }
}

TEST_F(RobustSaveInterrupt, FullDiskStaleFilesAndRefusedThumbnails) {
  const struct {
    const char* name;
    const char* blockedPath;  // made before saving
    const char* blockedBy;    // "full": a link to /dev/full; else these bytes
    int lineAfter;            // the record the slot loads afterwards
    bool indexKept;           // the index file is the first save's, byte for byte
  } cases[] = {
      // A link at a temporary name is removed, never written through: the
      // save is made and the link's target (here an always-full device) is
      // never opened.
      {"link to a full disk at the record's temporary name", "savedata/data3.dat.tmp", "full", 22,
       false},
      {"link to a full disk at the index's temporary name", "savedata/indexdata.dat.tmp", "full",
       22, false},
      {"half-written temporary record of an earlier crash", "savedata/data3.dat.tmp", "\x01\x02",
       22, false},
      {"half-written temporary index of an earlier crash", "savedata/indexdata.dat.tmp", "xx", 22,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove(c.blockedPath, ec);
    if (std::strcmp(c.blockedBy, "full") == 0) {
      if (!std::filesystem::exists("/dev/full")) continue;
      std::filesystem::create_symlink("/dev/full", c.blockedPath, ec);
      ASSERT_FALSE(ec) << ec.message();
    } else {
      WriteBytes(c.blockedPath, c.blockedBy);
    }
    const std::string indexBefore = ReadBytes("savedata/indexdata.dat");
    SaveInChild(22, 0);
    EXPECT_EQ(SavedLine(), c.lineAfter);
    if (c.indexKept) {
      EXPECT_EQ(ReadBytes("savedata/indexdata.dat"), indexBefore);
    }
    std::filesystem::remove(c.blockedPath, ec);
    SaveInChild(11, 0);
    ASSERT_EQ(SavedLine(), 11);
  }
  // A save folder that refuses writes: both the record and the index keep
  // the previous save.
  if (geteuid() != 0) {
    const std::string indexBefore = ReadBytes("savedata/indexdata.dat");
    std::filesystem::permissions(
        "savedata", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    SaveInChild(22, 0);
    std::filesystem::permissions("savedata", std::filesystem::perms::owner_all);
    EXPECT_EQ(SavedLine(), 11);
    EXPECT_EQ(ReadBytes("savedata/indexdata.dat"), indexBefore);
  }
  // A thumbnail folder that refuses writes: the record and the index are saved.
  if (geteuid() != 0) {
    std::filesystem::create_directories("resource/img/save");
    std::filesystem::permissions("resource/img/save", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    SaveInChild(44, 0);
    EXPECT_EQ(SavedLine(), 44);
  }
}

}  // namespace
