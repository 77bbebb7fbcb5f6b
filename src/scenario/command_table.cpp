// Looking commands up in the command table, and reading a command's flow from
// its fields. The rows themselves sit beside the functions they name, in
// scenario/commands.cpp.
#include "scenario/command_table.h"

#include "scenario/interpreter.h"

const CommandRule* FindCommand(unsigned char character) {
  for (const CommandRule* c = CommandTableBegin(); c != CommandTableEnd(); ++c) {
    if (static_cast<unsigned char>(c->character) == character) return c;
  }
  return nullptr;
}

CommandFlow FlowOf(const CommandRule& rule, const char* const* fields, int count) {
  for (const FlowCase& when : rule.cases) {
    if (when.match == FlowMatch::None) break;
    const char* field = when.field < count && fields[when.field] ? fields[when.field] : "";
    const bool matches = when.match == FlowMatch::Number
                             ? FieldNumber(field) == when.value
                             : static_cast<unsigned char>(field[0]) == when.value;
    if (matches) return {when.flow, when.target};
  }
  return {rule.flow, rule.target};
}

bool LeavesLineOrder(Flow flow) {
  switch (flow) {
    case Flow::FallsThrough:
    case Flow::Waits:
    case Flow::LabelLine:
    case Flow::MayJump:
    case Flow::Calls:
      return false;
    case Flow::Jumps:
    case Flow::GoesBack:
    case Flow::JumpsBack:
    case Flow::Returns:
    case Flow::LoadsScript:
    case Flow::EndsStory:
      return true;
  }
  return true;
}
