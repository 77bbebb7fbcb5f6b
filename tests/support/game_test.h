// The fixture the unit tests start from: every game record at its start value
// (ResetGameState), and a trace that a test collects when it asks for it. A
// test's own fixture adds only what differs from the start of a game.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/trace.h"
#include "shell/game_state.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SetTraceFrame(0);
  }
  void TearDown() override { SetTraceSink(nullptr); }

  // Collects every kit call into `trace` from now on, numbered as frame `frame`.
  void CollectTrace(int frame = 0) {
    trace.clear();
    SetTraceFrame(frame);
    SetTraceSink(&trace);
  }
  bool TraceHas(const std::string& needle) const { return trace.find(needle) != std::string::npos; }

  std::string trace;
};
