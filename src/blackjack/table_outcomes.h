// Which script the story goes on with when a blackjack table closes: one row
// per table and way it can end. The game closes its tables by these rows, and
// hollowmere-script's walk and graph follow the same rows.
#pragma once

// Which table `#m,2` opens, by the rounds played before it: the practice
// table (a single round), the second table (up to seven rounds), and the
// last table (played until a purse is empty).
enum TableStage { TablePractice, TableSecond, TableLast };
constexpr int kTableStages = 3;
TableStage TableStageOf(int blackjackRounds);
// "practice table", "second table", "last table".
const char* TableStageName(TableStage stage);

// How a table ended.
enum TableEnding {
  EndingPracticeOver,  // the practice round was played
  EndingRoundsPlayed,  // the second table's seventh round is over, both purses hold money
  EndingPlayerBroke,   // the player's purse is empty
  EndingDealerBroke,   // the dealer's purse is empty
};

struct TableOutcome {
  TableStage stage;  // the table that closed
  TableEnding ending;
  int resultCode;        // kept in interp.resultCode for the story
  const char* script;    // the story goes on with this script's first line
  TableStage nextStage;  // the table the story's next `#m,2` opens
  const char* what;      // for maps: "dealer's purse empty"
};

// Every outcome, each table's in the order the tools list them.
const TableOutcome* TableOutcomesBegin();
const TableOutcome* TableOutcomesEnd();
// The outcome of a table that ended this way; the second table's row for an
// ending its table has no row for (a table ends only in the ways listed).
const TableOutcome& TableOutcomeFor(TableStage stage, TableEnding ending);
// The script a table's result code leads to, or nullptr for a code no table
// sets.
const char* ResultScriptName(int resultCode);
