// The script language's commands, one row each: the command character, its
// fields (what each holds and which values it takes), what it does to the
// flow of the script, and the function that runs it. The interpreter
// dispatches through this table; hollowmere-script's check, walk and graph
// read the same rows, and a test holds the language reference's command list
// to them.
//
// Adding a command:
//  1. Write its function in scenario/commands.cpp. It reads its fields with
//     Field(k) (text) and Number(k) (a decimal number), counted from 1.
//  2. Add its row to kCommandTable in the same file: the character, a short
//     heading, its fields in order ({NAME, role, kind, required, min, max}),
//     its flow (with the field that names its label or script, if any) and
//     the function.
//  3. Give it a section in docs/script-language.md (`### \`#X\` — heading`)
//     and its line in the command list there (`hollowmere-script commands`
//     prints the list as the table has it).
// That is all most commands need: check then reports a wrong field count,
// fields that are not numbers or lie outside their range, missing required
// fields, script names that are too long or name no script, and jumps to a
// label that no label line follows; walk and graph follow its flow. Only a
// flow whose targets are picked when it runs (as the choice's answers and the
// random jump pick theirs) or a check beyond fields and ranges needs code in
// tools/script/ as well.
#pragma once

// What a field holds.
enum class FieldKind : unsigned char {
  Number,    // a decimal number; one that does not parse reads as 0
  Text,      // any text
  Label,     // one character naming a label line
  Script,    // a script name (resource/text/NAME.txt)
  File,      // part of a file name under resource/
  Ignored,   // read by nothing
  Variable,  // a variable's name, or a lasting flag's ('$' and a name), that the command sets
  Value,     // a number, or the name of a variable, a lasting flag or the story's own value
  Compare,   // a comparison: = != < > <= >=
  Change,    // how a variable changes: = (set), + (add), - (subtract)
};

// What a command does to the order in which lines run.
enum class Flow : unsigned char {
  FallsThrough,  // the next line runs
  Waits,         // holds the script (a click, a timer, a motion), then the next line runs
  Jumps,         // goes on after a label line further down
  LabelLine,     // a label line: reached in order it goes on or jumps on to its label
  GoesBack,      // goes back up the script
  MayJump,       // goes on after a label line further down when a condition holds, else the
                 // next line runs
  JumpsBack,     // goes on after the nearest label line above
  Calls,         // runs the part after a label line anywhere in the script, then the next line
  Returns,       // goes back to the line after the call it returns from
  LoadsScript,   // goes on in another script
  EndsStory,     // the story ends here (the title, the staff roll, quitting)
};

constexpr int kMaxCommandFields = 4;  // fields after the command character
constexpr int kNoLimit = 2147483647;

struct CommandField {
  const char* name;  // as the reference writes it: "FRAMES"
  const char* role;  // as messages name it: "frame count"
  FieldKind kind;
  bool required;
  // Numbers: the values the command takes, and a second run of values it
  // takes as well (min2 > max2: none). min > max: any number.
  int min, max;
  int min2, max2;
};

// A value of one field that gives the command another flow.
enum class FlowMatch : unsigned char { None, Number, FirstCharacter };
struct FlowCase {
  FlowMatch match;
  int field;
  int value;  // the number, or the character
  Flow flow;
  int target;
};

struct CommandRule {
  char character;
  const char* heading;  // the reference's section heading: "wait for a click"
  int fieldCount;
  CommandField fields[kMaxCommandFields];
  Flow flow;
  // The field naming where the flow goes: the label of a jump or label line,
  // the script a load goes on with, the line count a step back takes. 0 when
  // the command picks it as it runs, or when the flow goes nowhere in
  // particular (a step back without a count goes back to the second line).
  int target;
  FlowCase cases[3];
  void (*run)();
};

// Every command, in the order of the language reference.
const CommandRule* CommandTableBegin();
const CommandRule* CommandTableEnd();

// The row for a command character, or nullptr.
const CommandRule* FindCommand(unsigned char character);

// The flow of a command with these fields (fields[k] is field k, fields[0]
// the command character's own; nullptr or missing fields read as empty), and
// the field its target is in.
struct CommandFlow {
  Flow flow;
  int target;
};
CommandFlow FlowOf(const CommandRule& rule, const char* const* fields, int count);

// True when the line after a command with this flow is not reached from it.
bool LeavesLineOrder(Flow flow);
