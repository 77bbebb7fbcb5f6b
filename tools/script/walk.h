// Plays every path of a story headless with the game's own interpreter: each answer of
// every choice, each outcome of the random branches and of every blackjack table.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "script/diagnostics.h"

struct WalkPath {
  std::string route;  // the decisions taken, in order
  int clicks = 0;     // click waits passed, answers chosen and names entered
  std::string end;    // how the path ended
  bool deadEnd = false;
};

struct WalkLimits {
  int maxPaths = 4096;             // paths explored before the walk stops branching
  long maxStepsPerPath = 2000000;  // interpreter steps before a path counts as endless
};

struct WalkReport {
  std::vector<WalkPath> paths;
  Diagnostics diagnostics;  // dead ends (errors), unreached lines (warnings)
  bool truncated = false;
  int statesExplored = 0;  // distinct branch states (place, values, variables) met
};

// Walks the story in the game folder `dataDir` (which holds resource/text) from both of the
// title's starts: "text0", then "text1" as Enter on the start button begins it.
// Changes the working directory to dataDir while it runs and restores it afterwards.
WalkReport WalkStory(const std::string& dataDir, const WalkLimits& limits = WalkLimits{});
void PrintWalkReport(const WalkReport& report, FILE* out);
