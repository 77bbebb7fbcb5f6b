// A blackjack table driven frame by frame: fresh records, a fixed seed, keys
// pressed for exactly one frame, the kit-call trace collected per frame, and
// helpers that stack the deck and play a round up to a chosen point.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "blackjack/card_motion.h"
#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "blackjack/table_displays.h"
#include "blackjack/table_draw.h"
#include "blackjack/table_results.h"
#include "core/input.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/main_loop.h"
#include "shell/scene_change.h"
#include "support/game_test.h"

namespace bjtest {

// A card of the given rank (1 ace .. 13 king) in a sheet row (0..3).
constexpr int Card(int rank, int row = 0) {
  return row * 13 + rank;
}
constexpr int A = 1, J = 11, Q = 12, K = 13;

class TableTest : public GameTest {
 protected:
  // trace: everything since the fixture began
  std::vector<std::string> frameTrace;  // trace of the last frame run
  int frame = 0;

  void SetUp() override {
    GameTest::SetUp();
    shell.currentScene = SceneBlackjack;
    SeedRandom(7);
    frameTrace.clear();
    frame = 0;
    CollectTrace();
  }

  // Opens a table for the given round counter with the purses set (the
  // opening itself resets them to 10 on the first two tables).
  void Open(int rounds, int player = 10, int dealer = 10) {
    purses.blackjackRounds = rounds;
    purses.playerChips = player;
    purses.dealerChips = dealer;
    OpenTable();
    UseFakePictures();
  }

  // Without a window every picture fails to load; distinct stand-in handles
  // let the tests tell the card back, the faces and the letters apart (the
  // trace names them "unknown:N").
  static void UseFakePictures() {
    tableDraw.background = 8000;
    tableDraw.cardBack = 8001;
    for (int k = 0; k < 52; ++k) tableDraw.cardFaces[k] = 8100 + k;
    for (int k = 0; k < 11; ++k) tableDraw.letters[k] = 8200 + k;
  }

  // Runs one frame with exactly these keys freshly pressed.
  void Frame(std::initializer_list<int> keys = {}) {
    for (int& hold : input.keyHold) hold = 0;
    for (int key : keys) input.keyHold[key] = 1;
    ++frame;
    SetTraceFrame(frame);
    const size_t before = trace.size();
    TableFrame();
    CarryOutSceneRequest();  // as the frame loop does after the scene's step
    frameTrace = Lines(trace.substr(before));
  }

  // Runs frames until done() holds; returns the frames run.
  int RunUntil(const std::function<bool()>& done, int limit = 3000) {
    int n = 0;
    while (!done() && n < limit) {
      Frame();
      ++n;
    }
    EXPECT_TRUE(done()) << "gave up after " << limit << " frames";
    return n;
  }

  bool At(int phase, int substate) const {
    return table.tablePhase == phase && table.tableSubstate == substate;
  }

  void RunToBetting() {
    RunUntil([this] { return At(2, 0); });
  }

  // Puts t1, t2, ... on top of the deck: t1 the hole card, t2 the dealer's
  // up card, t3 and t4 the player's, then hits and dealer draws in order.
  void SetTopCards(const std::vector<int>& tops) {
    for (size_t k = 0; k < tops.size(); ++k) cards.deck[cards.deckTop - 1 - k] = tops[k];
  }

  // From betting: stakes `units`, confirms, and runs the deal and turn-up.
  void BetAndDeal(int units) {
    for (int n = 0; n < units; ++n) Frame({KeyW});
    Frame({KeyEnter});
    RunUntil([] { return table.tablePhase >= 5; });
  }

  // Runs until the round's result display has ended (substate 20).
  void RunToRoundEnd() {
    RunUntil([] { return table.tableSubstate == 20; });
  }

  // Plays a whole round from betting: stack, stake, stand, to the round end.
  void PlayStandingRound(const std::vector<int>& tops, int units) {
    SetTopCards(tops);
    BetAndDeal(units);
    if (table.tablePhase == 5) Frame({KeyD});
    RunToRoundEnd();
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }

  // Lines of the whole trace containing needle.
  std::vector<std::string> GrepAll(const std::string& needle) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines(trace)) {
      if (line.find(needle) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  // Lines of the last frame's trace containing needle.
  std::vector<std::string> Grep(const std::string& needle) const {
    std::vector<std::string> found;
    for (const std::string& line : frameTrace) {
      if (line.find(needle) != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

}  // namespace bjtest
