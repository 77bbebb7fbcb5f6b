// The script commands: one free function per command character, and the table
// (scenario/command_table.h) that names each one's fields and flow. Fields are
// numbered from 1 as in the script; Number(k) reads field k as a decimal
// number.
#include "scenario/commands.h"

#include "blackjack/table.h"
#include "core/scene.h"
#include "platform/platform.h"
#include "scenario/choice.h"
#include "scenario/command_table.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/rollback.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/state_commands.h"
#include "scenario/text_window.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"

namespace {

const char* Field(int k) {
  return interp.fields[k];
}
int Number(int k) {
  return FieldNumber(interp.fields[k]);
}
unsigned char FirstByte(int k) {
  return static_cast<unsigned char>(interp.fields[k][0]);
}

// w: wait for a click; the next text starts on a new row.
void CommandWait() {
  interp.waitFlags[WaitFlagPage] = 1;
  page.newlinePending = 1;
}

// e: new page.
void CommandNewPage() {
  EmptyPage();
}

// R: empties the page, leaves no current row, and backs up n lines (the
// interpreter's own step follows, so execution resumes n - 1 lines above).
// A count below 2 would rerun the R line itself, so it steps on instead; a
// count reaching above line 0 resumes at line 0.
void CommandBackUp() {
  EmptyPage();
  page.currentRow = -1;
  page.rowColumn = 0;
  interp.column = 0;
  const int count = Number(1);
  if (count < 2) return;
  interp.line = count > interp.line + 1 ? -1 : interp.line - count;
}

// N: the speaker name box.
void CommandSpeakerName() {
  if (Number(1) != 0) {
    page.nameBoxShown = 0;
    for (char& c : page.speakerName) c = 0;
    return;
  }
  SetSpeakerName(Field(2));
}

// W: shows (n2 = 0) or hides a window record.
void CommandWindowRecord() {
  const int record = Number(1);
  if (record < 0 || record >= 3) return;
  page.windows[record].visible = Number(2) == 0 ? 1 : 0;
}

// L: loads a script and starts it at line 0.
void CommandLoadScript() {
  interp.line = 0;
  ClearPage();
  LoadScript(Field(1));
  page.currentRow = 0;
  page.newlinePending = 0;
  interp.waitFlags[WaitFlagHold] = 1;
  interp.callDepth = 0;  // a call's return line belongs to the script left
  // A new scene of the story: saved at its first line.
  if (script.loadFailed == 0) RequestAutosave();
}

void CommandJump() {
  JumpToLabel(FirstByte(1), JumpAlways);
}
void CommandConditionalJump() {
  JumpToLabel(FirstByte(1), JumpConditional);
}
void CommandLabel() {
  JumpToLabel(FirstByte(1), FirstByte(2) == '0' ? JumpSetRegister : JumpConditional);
}

// i: compare two numbers (modes 1, 2) or read the table's result (mode 0)
// and jump to label '1' or '0', setting the register.
void CommandCompare() {
  const int a = Number(2);
  const int b = Number(3);
  switch (Number(4)) {
    case 1:
      JumpToLabel(a >= b ? '1' : '0', JumpSetRegister);
      break;
    case 2:
      JumpToLabel(a <= b ? '1' : '0', JumpSetRegister);
      break;
    case 0:
      if (interp.resultCode == 0) {
        if (gauges.gauge2 < 3) gauges.gauge2 += 1;
        if (gauges.gauge1 > 0) gauges.gauge1 -= 1;
        JumpToLabel('0', JumpSetRegister);
      } else {
        JumpToLabel('1', JumpSetRegister);
        gauges.gaugesVisible = 0;
      }
      break;
    default:
      break;
  }
}

// p: random draws against the gauges.
void CommandRandom() {
  switch (Number(1)) {
    case 0:
      if (gauges.gauge1 == 0) gauges.gauge1 = 1;
      interp.resultCode = RandomInt(gauges.gauge1 - 1) == 0 ? 1 : 0;
      break;
    case 1:
      JumpToLabel(static_cast<unsigned char>('3' + RandomInt(2)), JumpSetRegister);
      break;
    case 2:
      if (gauges.gauge1 < 4) gauges.gauge1 += 1;
      break;
    default:
      break;
  }
}

// t: sleep n1 frames, with the screen fade given by n2. A fade that changes
// opacity needs a length of at least 1; fade states outside -1..2 are ignored.
void CommandSleep() {
  const int frames = Number(1);
  const int fade = Number(2);
  interp.timedWait = frames;
  if (fade < FadeHeldBlack || fade > FadeFromBlack) return;
  StartFade(fade, (frames < 1 && (fade == FadeToBlack || fade == FadeFromBlack)) ? 1 : frames);
}

}  // namespace

void LeaveStoryForTitle() {
  ClearCharacters();
  ClearBackgrounds();
  ClearEffects();
  ReleaseAllSounds();
  StopVoice();
  ResetInterpreter();
  RequestScene(SceneRequestTitle);
}

namespace {

// m: scene switch.
void CommandScene() {
  const int here = interp.line;
  interp.line = 0;
  switch (Number(1)) {
    case 0:
      LeaveStoryForTitle();
      break;
    case 1:
      SwitchScene(SceneStory);
      break;
    case 2:
      // Saved on this line, which opens the table again when loaded.
      interp.line = here;
      RequestAutosave();
      interp.line = 0;
      ClearCharacters();
      ClearBackgrounds();
      ReleaseAllSounds();
      ResetInterpreter();
      NoteRollbackBarrier();  // a round played at the table is not rolled back into
      OpenTable();
      SwitchScene(SceneBlackjack);
      break;
    case 3:
      ClearCharacters();
      ClearBackgrounds();
      ClearEffects();
      ResetInterpreter();
      SwitchScene(SceneStaffRoll);
      break;
    default:
      break;
  }
}

// ;: the game ends once the player confirms it.
void CommandQuit() {
  shell.quitAsked = 1;
}

// S: a choice of 1 to 5 options read from the lines that follow.
void CommandChoice() {
  int count = Number(1);
  if (count < 1) count = 1;
  if (count > 5) count = 5;
  OpenChoice(count);
  page.newlinePending = 1;
}

// I: name entry into slot n1.
void CommandNameEntry() {
  const int slot = Number(1);
  if (slot < 0 || slot > 9) return;
  StartNameEntry(slot);
}

void CommandSetName() {
  SetNameFromScript(Number(1), Field(2));
}
void CommandSound() {
  SoundCommand(Field(1), Number(2));
}
void CommandVolume() {
  VolumeCommand(Field(1), Number(2), Number(3));
}
void CommandBackground() {
  SetBackground(Field(2), Field(1), Number(3));
}
void CommandCharacter() {
  SetCharacter(Field(1), Number(2), Number(3), Number(4));
}
void CommandOverlay() {
  SetOverlay(Field(1), Number(2), Number(3));
}
void CommandEffect() {
  EffectCommand(Number(1), Number(2), Field(3), Number(4));
}

// Field constructors for the rows below.
constexpr CommandField AnyNumber(const char* name, const char* role) {
  return {name, role, FieldKind::Number, false, 1, 0, 1, 0};
}
constexpr CommandField NumberIn(const char* name, const char* role, int min, int max, int min2 = 1,
                                int max2 = 0) {
  return {name, role, FieldKind::Number, false, min, max, min2, max2};
}
constexpr CommandField Needed(const char* name, const char* role, FieldKind kind) {
  return {name, role, kind, true, 1, 0, 1, 0};
}
constexpr CommandField Optional(const char* name, const char* role, FieldKind kind) {
  return {name, role, kind, false, 1, 0, 1, 0};
}
constexpr FlowCase WhenNumber(int field, int value, Flow flow, int target = 0) {
  return {FlowMatch::Number, field, value, flow, target};
}
constexpr FlowCase WhenFirst(int field, char value, Flow flow, int target = 0) {
  return {FlowMatch::FirstCharacter, field, value, flow, target};
}

// The command table. How to add a command: scenario/command_table.h.
constexpr CommandRule kCommandTable[] = {
    {'w', "wait for a click", 0, {}, Flow::Waits, 0, {}, CommandWait},
    {'e', "new page", 0, {}, Flow::FallsThrough, 0, {}, CommandNewPage},
    {'R',
     "empty the page and go back",
     1,
     {NumberIn("N", "line count", 2, kNoLimit)},
     Flow::GoesBack,
     1,
     {},
     CommandBackUp},
    {'N',
     "speaker name",
     2,
     {AnyNumber("HIDE", "name box flag"), Optional("NAME", "speaker's name", FieldKind::Text)},
     Flow::FallsThrough,
     0,
     {},
     CommandSpeakerName},
    {'W',
     "show or hide a window",
     2,
     {NumberIn("RECORD", "window record", 0, 2), AnyNumber("HIDE", "hide flag")},
     Flow::FallsThrough,
     0,
     {},
     CommandWindowRecord},
    {'L',
     "load a script",
     1,
     {Needed("NAME", "a script name", FieldKind::Script)},
     Flow::LoadsScript,
     1,
     {},
     CommandLoadScript},
    {'J', "jump", 1, {Needed("X", "a label", FieldKind::Label)}, Flow::Jumps, 1, {}, CommandJump},
    {'j',
     "label line, or jump unless the register holds the label",
     1,
     {Needed("X", "a label", FieldKind::Label)},
     Flow::LabelLine,
     1,
     {},
     CommandConditionalJump},
    {'s',
     "label line, or set the register and jump",
     2,
     {Needed("X", "a label", FieldKind::Label), Optional("SET", "set flag", FieldKind::Text)},
     Flow::LabelLine,
     1,
     {WhenFirst(2, '0', Flow::Jumps, 1)},
     CommandLabel},
    {'i',
     "compare, or read the table's result",
     4,
     {Optional("-", "ignored field", FieldKind::Ignored), AnyNumber("A", "first value"),
      AnyNumber("B", "second value"), NumberIn("MODE", "compare mode", 0, 2)},
     Flow::Jumps,
     0,
     {},
     CommandCompare},
    {'v',
     "set a variable",
     3,
     {Needed("NAME", "a variable name", FieldKind::Variable),
      Needed("CHANGE", "a change (= + -)", FieldKind::Change),
      Needed("VALUE", "a number or a variable", FieldKind::Value)},
     Flow::FallsThrough,
     0,
     {},
     CommandSetVariable},
    {'?',
     "jump when a condition holds",
     4,
     {Needed("A", "a number or a variable", FieldKind::Value),
      Needed("COMPARE", "a comparison (= != < > <= >=)", FieldKind::Compare),
      Needed("B", "a number or a variable", FieldKind::Value),
      Needed("X", "a label", FieldKind::Label)},
     Flow::MayJump,
     4,
     {},
     CommandIf},
    {'o',
     "offer an answer only when a condition holds",
     4,
     {NumberIn("ANSWER", "answer", 0, 4), Needed("A", "a number or a variable", FieldKind::Value),
      Needed("COMPARE", "a comparison (= != < > <= >=)", FieldKind::Compare),
      Needed("B", "a number or a variable", FieldKind::Value)},
     Flow::FallsThrough,
     0,
     {},
     CommandOfferIf},
    {'B',
     "jump back",
     1,
     {Needed("X", "a label", FieldKind::Label)},
     Flow::JumpsBack,
     1,
     {},
     CommandJumpBack},
    {'C',
     "call a labelled part",
     1,
     {Needed("X", "a label", FieldKind::Label)},
     Flow::Calls,
     1,
     {},
     CommandCall},
    {'r', "return from a call", 0, {}, Flow::Returns, 0, {}, CommandReturn},
    {'p',
     "random",
     1,
     {NumberIn("MODE", "random mode", 0, 2)},
     Flow::FallsThrough,
     0,
     {WhenNumber(1, 1, Flow::Jumps)},
     CommandRandom},
    {'t',
     "wait, with a fade",
     2,
     {NumberIn("FRAMES", "frame count", 0, 1000000), NumberIn("FADE", "fade", 0, 2)},
     Flow::Waits,
     0,
     {},
     CommandSleep},
    {'m',
     "change scene",
     1,
     {NumberIn("SCENE", "scene", 0, 3)},
     Flow::EndsStory,
     0,
     {WhenNumber(1, 1, Flow::GoesBack), WhenNumber(1, 2, Flow::LoadsScript)},
     CommandScene},
    {';', "quit", 0, {}, Flow::EndsStory, 0, {}, CommandQuit},
    {'S',
     "a choice",
     1,
     {NumberIn("COUNT", "option count", 1, 5)},
     Flow::Jumps,
     0,
     {},
     CommandChoice},
    {'I',
     "the player types a name",
     1,
     {NumberIn("SLOT", "name slot", 0, 9)},
     Flow::Waits,
     0,
     {},
     CommandNameEntry},
    {'P',
     "set a name",
     2,
     {AnyNumber("FLAG", "flag"), Optional("NAME", "name", FieldKind::Text)},
     Flow::FallsThrough,
     0,
     {},
     CommandSetName},
    {'M',
     "sound",
     2,
     {Needed("NAME", "a sound name", FieldKind::File),
      NumberIn("KIND", "sound kind", 0, 4, 30, kNoLimit)},
     Flow::FallsThrough,
     0,
     {},
     CommandSound},
    {'V',
     "sound at a volume",
     3,
     {Needed("NAME", "a sound name", FieldKind::File), NumberIn("KIND", "sound kind", 0, 1),
      NumberIn("PERCENT", "percent", 0, 100)},
     Flow::FallsThrough,
     0,
     {},
     CommandVolume},
    {'b',
     "background",
     3,
     {AnyNumber("MODE", "background mode"), Needed("NAME", "a picture name", FieldKind::File),
      NumberIn("FRAMES", "fade length", 0, 255)},
     Flow::Waits,
     0,
     {},
     CommandBackground},
    {'c',
     "character",
     4,
     {Needed("NAME", "a picture name", FieldKind::File), AnyNumber("POSITION", "position code"),
      AnyNumber("MODE", "mode number"), AnyNumber("NOWAIT", "no-wait flag")},
     Flow::Waits,
     0,
     {},
     CommandCharacter},
    {'f',
     "expression overlay",
     3,
     {Needed("NAME", "a picture name", FieldKind::File), NumberIn("SLOT", "character slot", 0, 2),
      NumberIn("MODE", "overlay mode", 0, 2)},
     Flow::FallsThrough,
     0,
     {},
     CommandOverlay},
    {'E',
     "screen effect",
     4,
     {NumberIn("KIND", "effect kind", 3, 8, 0, 0), NumberIn("POSITION", "layer position", 0, 6),
      Optional("NAME", "a picture name", FieldKind::File), AnyNumber("NOWAIT", "no-wait flag")},
     Flow::Waits,
     0,
     {},
     CommandEffect},
};

}  // namespace

const CommandRule* CommandTableBegin() {
  return kCommandTable;
}
const CommandRule* CommandTableEnd() {
  return kCommandTable + sizeof kCommandTable / sizeof kCommandTable[0];
}

void ExecuteCommand(unsigned char commandChar) {
  // Characters that name no command do nothing.
  if (const CommandRule* rule = FindCommand(commandChar)) rule->run();
}

bool IsScriptCommand(unsigned char commandChar) {
  return FindCommand(commandChar) != nullptr;
}
