/*
 * Writes the command list as a Markdown table by walking every rule from CommandTableBegin to
 * CommandTableEnd. For each rule, FieldText describes each field and FlowText describes the
 * default flow. Each flow case of the rule then adds a conditional flow after it. Code wraps names
 * in backticks, and Values words the number ranges. No state is shared between calls.
 */
#include "script/command_list.h"

#include "scenario/command_table.h"

namespace {

std::string Code(const std::string& text) {
  return "`" + text + "`";
}

// kNoLimit as max means no upper bound, so (2, kNoLimit) gives "2 or more", (3, 3) gives "3" and
// (1, 4) gives "1 to 4".
std::string Values(int min, int max) {
  if (max == kNoLimit) return std::to_string(min) + " or more";
  if (min == max) return std::to_string(min);
  return std::to_string(min) + " to " + std::to_string(max);
}

std::string FieldText(const CommandField& f) {
  std::string text = Code(f.name) + " ";
  switch (f.kind) {
    case FieldKind::Number:
      text += "number";
      // A range is printed only when min <= max, so a field with min > max shows just "number".
      // The second range is added as an alternative, e.g. 0..5 and 9..9 give "number 0 to 5, or
      // 9".
      if (f.min <= f.max) text += " " + Values(f.min, f.max);
      if (f.min2 <= f.max2) text += ", or " + Values(f.min2, f.max2);
      // Number fields, like Ignored ones, return before the "(optional)" mark is added.
      return text;
    case FieldKind::Text:
      text += "text";
      break;
    case FieldKind::Label:
      text += "label";
      break;
    case FieldKind::Script:
      text += "script name";
      break;
    case FieldKind::File:
      text += "file name";
      break;
    case FieldKind::Ignored:
      return text + "ignored";
    case FieldKind::Variable:
      text += "variable name";
      break;
    case FieldKind::Value:
      text += "number or name";
      break;
    case FieldKind::Compare:
      text += "`=` `!=` `<` `>` `<=` `>=`";
      break;
    case FieldKind::Change:
      text += "`=` `+` `-`";
      break;
  }
  return text + (f.required ? "" : " (optional)");
}

// target is a 1-based field index. Zero or an index past fieldCount yields an empty string, and
// FlowText then picks its wording without a field.
std::string TargetName(const CommandRule& c, int target) {
  return target >= 1 && target <= c.fieldCount ? Code(c.fields[target - 1].name) : "";
}

std::string FlowText(const CommandRule& c, Flow flow, int target) {
  const std::string field = TargetName(c, target);
  switch (flow) {
    case Flow::FallsThrough:
      return "goes on";
    case Flow::Waits:
      return "waits, then goes on";
    case Flow::Jumps:
      return field.empty() ? "jumps to a label it picks" : "jumps to " + field;
    case Flow::LabelLine:
      return "label line for " + field;
    case Flow::GoesBack:
      return field.empty() ? "goes back to the second line" : "goes back " + field + " − 1 lines";
    case Flow::LoadsScript:
      return field.empty() ? "goes on in another script" : "goes on in script " + field;
    case Flow::EndsStory:
      return "ends the story";
    case Flow::MayJump:
      return "jumps to " + field + " when it holds, else goes on";
    case Flow::JumpsBack:
      return "jumps back to " + field;
    case Flow::Calls:
      return "runs the part after " + field + ", then goes on";
    case Flow::Returns:
      return "goes back to the line after its call";
  }
  // Reached only for a flow value outside the listed enumerators.
  return "";
}

}  // namespace

std::string CommandListMarkdown() {
  std::string out = "| Command | Fields | Flow |\n|---|---|---|\n";
  for (const CommandRule* c = CommandTableBegin(); c != CommandTableEnd(); ++c) {
    std::string fields;
    for (int k = 0; k < c->fieldCount; ++k) {
      fields += (k == 0 ? "" : "; ") + FieldText(c->fields[k]);
    }
    std::string flow = FlowText(*c, c->flow, c->target);
    // The cases end at the first entry whose match is None. A Number match prints its value as a
    // number, while other matches print it as one character, e.g. 'y' gives "starting with y".
    for (const FlowCase& when : c->cases) {
      if (when.match == FlowMatch::None) break;
      const std::string field = TargetName(*c, when.field);
      flow += "; " + field +
              (when.match == FlowMatch::Number
                   ? " " + std::to_string(when.value)
                   : " starting with " + std::string(1, static_cast<char>(when.value))) +
              ": " + FlowText(*c, when.flow, when.target);
    }
    const std::string name(1, c->character);
    // An empty field list is shown as an en dash so the table cell is never blank.
    out += "| " + Code("#" + name) + " " + c->heading + " | " + (fields.empty() ? "–" : fields) +
           " | " + flow + " |\n";
  }
  return out;
}
