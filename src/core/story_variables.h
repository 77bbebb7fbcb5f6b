// The story's named variables and the lasting flags.
//
// Variables are numbers a script sets, adds to and compares: a bounded table
// of names and 32-bit values, all 0 for a new game, kept in saves and in the
// rollback points. A name the table does not hold reads as 0.
//
// Lasting flags are written in scripts with a leading '$' ($end2). They
// outlive a game: a new game, a load and a rollback leave them alone, and
// they are kept in the player's folder (lasting-flags.txt) so that they
// survive a restart too. Without a player's folder they last for the run.
#pragma once

#include <cstdint>
#include <string>

constexpr int kVariableNameBytes = 16;  // at most 15 letters, digits or '_'
constexpr int kMaxVariables = 256;
constexpr int kMaxLastingFlags = 64;

struct VariableTable {
  int count = 0;
  char names[kMaxVariables][kVariableNameBytes] = {};
  int32_t values[kMaxVariables] = {};
};

// Reset for each new game; a save or a rollback point keeps a copy.
extern VariableTable variables;
// Reset only at start-up, then read from the player's folder.
extern VariableTable lastingFlags;

// A variable's name: a letter, then letters, digits and '_', at most 15
// bytes. A lasting flag's name is '$' followed by such a name.
bool IsVariableName(const char* text);
bool IsLastingFlagName(const char* text);

// The story's own values that conditions read by name and scripts cannot
// set: gauge1, gauge2, purse, dealer, rounds, result, name0 ... name9.
bool IsBuiltinValueName(const char* text);
// A number as a script writes it: an optional sign and 1 to 10 digits.
bool IsNumberText(const char* text);

// The comparisons of a condition, as written: = != < > <= >=.
enum CompareOp {
  CompareInvalid,
  CompareEqual,
  CompareNotEqual,
  CompareLess,
  CompareGreater,
  CompareLessOrEqual,
  CompareGreaterOrEqual
};
CompareOp ParseCompareOp(const char* text);
bool CompareHolds(CompareOp op, long long a, long long b);
// The changes a set can make, as written: = (set), + (add), - (subtract).
enum ChangeOp { ChangeInvalid, ChangeSet, ChangeAdd, ChangeSubtract };
ChangeOp ParseChangeOp(const char* text);

// Clamps a wider result into the 32-bit range a variable holds.
int32_t ClampToVariable(long long value);

// The value of a variable or lasting flag (with its '$'); false when no such
// name is set (the value then reads 0).
bool ReadVariable(const char* name, int32_t* value);

enum SetResult { SetDone, SetBadName, SetTableFull };
// Sets a variable or a lasting flag (with its '$') and traces the change as
// "SetVariable NAME VALUE". A lasting flag is written to the player's folder
// at once.
SetResult SetVariable(const char* name, long long value);

// Every variable 0 (none set): a new game.
void ClearVariables();

// Lasting flags in the player's folder: one "name = value" line each.
constexpr const char* kLastingFlagsFile = "lasting-flags.txt";
void LoadLastingFlags();
bool SaveLastingFlags();
// The file's text, and reading it back (unknown or malformed lines are
// skipped; at most kMaxLastingFlags are kept).
std::string FormatLastingFlags(const VariableTable& table);
void ParseLastingFlags(const std::string& text, VariableTable* table);
