// A rollback point keeps the story's records as they stood at its page: after
// anything changed them, returning to the point brings each one back. (The
// table's purses cannot change between two pages of one stretch in play, a
// table's end being a script load; the point keeps them all the same, so
// that no record is left out of a return.)
#include <cstring>
#include <functional>

#include "core/story_state.h"
#include "scenario/name_entry.h"
#include "scenario/rollback.h"
#include "scenario/text_window.h"
#include "support/game_test.h"

namespace {

using RollbackRecords = GameTest;

TEST_F(RollbackRecords, AReturnBringsBackEveryStoryValue) {
  const struct {
    const char* name;
    std::function<int&()> value;
  } cases[] = {
      {"gauge 1", []() -> int& { return gauges.gauge1; }},
      {"gauge 2", []() -> int& { return gauges.gauge2; }},
      {"gauges shown", []() -> int& { return gauges.gaugesVisible; }},
      {"player's purse", []() -> int& { return purses.playerChips; }},
      {"dealer's purse", []() -> int& { return purses.dealerChips; }},
      {"rounds played", []() -> int& { return purses.blackjackRounds; }},
      {"script line", []() -> int& { return interp.line; }},
      {"table result", []() -> int& { return interp.resultCode; }},
      {"current row", []() -> int& { return page.currentRow; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    c.value() = 2;
    TakeRollbackPoint(0);
    c.value() = 1;
    ASSERT_TRUE(RollbackAvailable(0));
    RestoreRollbackPoint(0);
    EXPECT_EQ(c.value(), 2);
  }
  // The names typed or set since come back as they were too.
  ResetGameState();
  std::strcpy(names.slots[3], "A");
  TakeRollbackPoint(0);
  std::strcpy(names.slots[3], "B");
  RestoreRollbackPoint(0);
  EXPECT_STREQ(names.slots[3], "A");
}

}  // namespace
