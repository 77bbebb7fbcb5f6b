// Two copies of the game saving into one save folder at the same moment, as a
// player with two windows open does: every save that reports success is in the
// index afterwards, and a save that reports failure ("the previous data stays")
// has left its slot's record as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "save/save_files.h"
#include "save_test_folder.h"

namespace {

constexpr int kRounds = 120;          // saves each process makes
constexpr int kSlotsPerProcess = 24;  // process p saves slots p*24 .. p*24+23

std::string Comment(int process, int round) {
  char text[40];
  std::snprintf(text, sizeof text, "process %d round %d", process, round);
  return text;
}

// The saves of one process. Its exit code: 0 when every save was made, 1 when
// one reported failure though its record had changed, 2 when one reported
// failure with the old record intact.
int SaveRounds(int process, int startPipe) {
  char go = 0;
  if (read(startPipe, &go, 1) != 1) return 3;
  int code = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int slot = process * kSlotsPerProcess + round % kSlotsPerProcess;
    char path[100];
    RecordPath(slot, path);
    const std::string before = ReadBytes(path);
    SlotIndexEntry& e = saveData.index[slot];
    e.used = 1;
    std::memset(e.comment, 0, sizeof e.comment);
    const std::string comment = Comment(process, round);
    std::memcpy(e.comment, comment.data(), comment.size());
    saveData.record.scriptPosition = process * 500 + round;  // a line of the store
    if (!WriteSaveRecordAndIndex(slot)) {
      if (ReadBytes(path) != before) return 1;
      code = 2;
    }
  }
  return code;
}

class SaveTwoProcesses : public SaveFolderTest {};

TEST_F(SaveTwoProcesses, NoIndexEntryLostAndNoFalseFailure) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t children[2];
  std::fflush(nullptr);
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      close(pipeEnds[1]);
      _exit(SaveRounds(p, pipeEnds[0]));
    }
  }
  close(pipeEnds[0]);
  // Both start together.
  ASSERT_EQ(write(pipeEnds[1], "gg", 2), 2);
  close(pipeEnds[1]);
  const char* const outcomes[] = {"every save made", "a failure reported after the record changed",
                                  "a save refused", "no start"};
  for (int p = 0; p < 2; ++p) {
    int status = 0;
    ASSERT_EQ(waitpid(children[p], &status, 0), children[p]);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code, 0) << "process " << p << ": " << outcomes[code < 4 ? code : 3];
  }
  // Each slot's entry and record are its last save's.
  ResetToStory();
  ASSERT_TRUE(ReadSlotIndex());
  int lost = 0;
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < kSlotsPerProcess; ++k) {
      const int slot = p * kSlotsPerProcess + k;
      int last = k;
      while (last + kSlotsPerProcess < kRounds) last += kSlotsPerProcess;
      const SlotIndexEntry& e = saveData.index[slot];
      const std::string comment(e.comment, strnlen(e.comment, sizeof e.comment));
      if (e.used != 1 || comment != Comment(p, last)) {
        ++lost;
        ADD_FAILURE() << "slot " << slot << ": index holds \"" << comment << "\", expected \""
                      << Comment(p, last) << "\"";
      }
      ASSERT_TRUE(ReadSaveRecord(slot)) << slot;
      EXPECT_EQ(saveData.record.scriptPosition, p * 500 + last) << "slot " << slot;
    }
  }
  EXPECT_EQ(lost, 0);
}

}  // namespace
