#include "scenario/state_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blackjack/table.h"
#include "core/story_variables.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"

namespace {

constexpr int kErrorNoticeFrames = 300;  // five seconds

const char* Field(int k) {
  return interp.fields[k];
}

// A script fault the game steps over: said on standard error and, for the
// player and the author, on a line at the top of the story.
void ReportScriptFault(const char* what, const char* detail) {
  char text[100];
  std::snprintf(text, sizeof text, "%s:%d: %s \"%s\"", script.currentScriptName, interp.line + 1,
                what, detail);
  std::fprintf(stderr, "hollowmere: %s\n", text);
  ShowNotice(text, kErrorNoticeFrames);
}

bool ReadBuiltin(const char* name, int32_t* value) {
  if (std::strcmp(name, "gauge1") == 0) {
    *value = gauges.gauge1;
  } else if (std::strcmp(name, "gauge2") == 0) {
    *value = gauges.gauge2;
  } else if (std::strcmp(name, "purse") == 0) {
    *value = purses.playerChips;
  } else if (std::strcmp(name, "dealer") == 0) {
    *value = purses.dealerChips;
  } else if (std::strcmp(name, "rounds") == 0) {
    *value = purses.blackjackRounds;
  } else if (std::strcmp(name, "result") == 0) {
    *value = interp.resultCode;
  } else if (IsBuiltinValueName(name)) {
    // name0 ... name9: how many bytes the name holds (0: no name yet).
    *value = static_cast<int32_t>(strnlen(NameOf(name[4] - '0'), kWholeNameBytes));
  } else {
    return false;
  }
  return true;
}

// Reads a comparison's two sides; a fault is reported and false returned.
bool ReadCondition(const char* a, const char* compare, const char* b, bool* holds) {
  const CompareOp op = ParseCompareOp(compare);
  int32_t left = 0, right = 0;
  if (op == CompareInvalid) {
    ReportScriptFault("not a comparison (= != < > <= >=):", compare);
    return false;
  }
  if (!ReadStoryValue(a, &left)) {
    ReportScriptFault("not a number or a variable:", a);
    return false;
  }
  if (!ReadStoryValue(b, &right)) {
    ReportScriptFault("not a number or a variable:", b);
    return false;
  }
  *holds = CompareHolds(op, left, right);
  return true;
}

// Jumps to the label line found by how, setting the register as #J does. A
// label the script lacks ends the story there, as a forward jump's does.
void JumpTo(unsigned char label, LabelSearch how) {
  interp.labelRegister = label;
  const int found = FindLabelLine(label, how);
  if (found < 0) {
    char text[2] = {static_cast<char>(label), 0};
    ReportScriptFault("no label line for", text);
    interp.line = kScriptLines;
    return;
  }
  interp.line = found;
}

}  // namespace

bool ReadStoryValue(const char* field, int32_t* value) {
  *value = 0;
  if (IsNumberText(field)) {
    *value = ClampToVariable(std::strtoll(field, nullptr, 10));
    return true;
  }
  if (ReadBuiltin(field, value)) return true;
  if (IsVariableName(field) || IsLastingFlagName(field)) {
    ReadVariable(field, value);  // a name not set yet reads 0
    return true;
  }
  return false;
}

void CommandSetVariable() {
  const char* name = Field(1);
  const ChangeOp change = ParseChangeOp(Field(2));
  if (IsBuiltinValueName(name)) {
    ReportScriptFault("the story's own value cannot be set:", name);
    return;
  }
  if (!IsVariableName(name) && !IsLastingFlagName(name)) {
    ReportScriptFault("not a variable name:", name);
    return;
  }
  if (change == ChangeInvalid) {
    ReportScriptFault("not a change (= + -):", Field(2));
    return;
  }
  int32_t operand = 0;
  if (!ReadStoryValue(Field(3), &operand)) {
    ReportScriptFault("not a number or a variable:", Field(3));
    return;
  }
  int32_t before = 0;
  ReadVariable(name, &before);
  long long after = operand;
  if (change == ChangeAdd) after = static_cast<long long>(before) + operand;
  if (change == ChangeSubtract) after = static_cast<long long>(before) - operand;
  if (SetVariable(name, after) == SetTableFull)
    ReportScriptFault(
        name[0] == '$' ? "too many lasting flags; not kept:" : "too many variables; not kept:",
        name);
}

void CommandIf() {
  bool holds = false;
  if (!ReadCondition(Field(1), Field(2), Field(3), &holds) || !holds) return;
  JumpToLabel(static_cast<unsigned char>(Field(4)[0]), JumpAlways);
}

void CommandOfferIf() {
  const char* answer = Field(1);
  if (!(answer[0] >= '0' && answer[0] <= '4' && answer[1] == 0)) {
    ReportScriptFault("not an answer (0 to 4):", answer);
    return;
  }
  bool holds = false;
  if (!ReadCondition(Field(2), Field(3), Field(4), &holds)) return;
  const unsigned bit = 1u << (answer[0] - '0');
  if (holds)
    interp.hiddenAnswers &= ~bit;
  else
    interp.hiddenAnswers |= bit;
}

void CommandCall() {
  if (interp.callDepth >= kCallDepth) {
    ReportScriptFault("calls nested too deep; not called:", Field(1));
    return;
  }
  const int from = interp.line;
  JumpTo(static_cast<unsigned char>(Field(1)[0]), SearchAround);
  if (interp.line < kScriptLines) interp.callLines[interp.callDepth++] = from;
}

void CommandReturn() {
  if (interp.callDepth <= 0) {
    ReportScriptFault("a return without a call;", "r");
    return;
  }
  // The interpreter's own step goes on with the line after the call.
  interp.line = interp.callLines[--interp.callDepth];
}

void CommandJumpBack() {
  JumpTo(static_cast<unsigned char>(Field(1)[0]), SearchBackward);
}
