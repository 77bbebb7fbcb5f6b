/*
 * Maps each way a table can end to the story's next step by a fixed table of rows, each giving the
 * result code, the script to continue with and the stage the next table opens at. Every lookup
 * scans the rows in order and takes the first match, so row order decides ties. TableStageOf turns
 * the round count into a stage, which TableOutcomeFor then pairs with an ending.
 */
#include "blackjack/table_outcomes.h"

namespace {

constexpr TableOutcome kOutcomes[] = {
    {TablePractice, EndingPracticeOver, 0, "text1", TableSecond, "practice round"},
    {TableSecond, EndingRoundsPlayed, 10, "text2", TableLast, "seven rounds played"},
    {TableSecond, EndingPlayerBroke, 2, "end2", TableSecond, "player's purse empty"},
    {TableSecond, EndingDealerBroke, 3, "end3", TableSecond, "dealer's purse empty"},
    {TableLast, EndingDealerBroke, 4, "end4", TableLast, "dealer's purse empty"},
    {TableLast, EndingPlayerBroke, 2, "end2", TableLast, "player's purse empty"},
};

// The second table closes after its seventh round; later rounds belong to the last.
constexpr int kSecondTableLastRound = 7;

}  // namespace

// 0 rounds gives the practice table, 1 to 7 the second and 8 or more the last; a negative count
// also lands on the second.
TableStage TableStageOf(int blackjackRounds) {
  if (blackjackRounds == 0) return TablePractice;
  return blackjackRounds <= kSecondTableLastRound ? TableSecond : TableLast;
}

const char* TableStageName(TableStage stage) {
  switch (stage) {
    case TablePractice:
      return "practice table";
    case TableSecond:
      return "second table";
    case TableLast:
      return "last table";
  }
  return "table";
}

const TableOutcome* TableOutcomesBegin() {
  return kOutcomes;
}
const TableOutcome* TableOutcomesEnd() {
  return kOutcomes + sizeof kOutcomes / sizeof kOutcomes[0];
}

// A practice table that ends with the player broke has no row of its own, so it gets the second
// table's row (code 2, "end2"); with no match at all, the first row is returned.
const TableOutcome& TableOutcomeFor(TableStage stage, TableEnding ending) {
  for (const TableOutcome& o : kOutcomes) {
    if (o.stage == stage && o.ending == ending) return o;
  }
  for (const TableOutcome& o : kOutcomes) {
    if (o.stage == TableSecond && o.ending == ending) return o;
  }
  return kOutcomes[0];
}

// Code 2 sits in two rows, both with "end2", so the first match gives the same script for either.
const char* ResultScriptName(int resultCode) {
  for (const TableOutcome& o : kOutcomes) {
    if (o.resultCode == resultCode) return o.script;
  }
  return nullptr;
}
