// The script command table: one free function per command character, looked
// up by the character the parser left in field 0. Fields are numbered from 1
// as in the script; Number(k) reads field k as a decimal number.
#include "scenario/commands.h"

#include "blackjack/table.h"
#include "core/scene.h"
#include "platform/platform.h"
#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"
#include "shell/title_screen.h"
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
  OpenTitle();
  SwitchScene(SceneTitle);
  StartFade(FadeFromBlack, 10);
}

namespace {

// m: scene switch.
void CommandScene() {
  interp.line = 0;
  switch (Number(1)) {
    case 0:
      LeaveStoryForTitle();
      break;
    case 1:
      SwitchScene(SceneStory);
      break;
    case 2:
      ClearCharacters();
      ClearBackgrounds();
      ReleaseAllSounds();
      ResetInterpreter();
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

void CommandQuit() {
  shell.quitRequested = 1;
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

struct CommandEntry {
  char character;
  void (*run)();
};

constexpr CommandEntry kCommands[] = {
    {'w', CommandWait},         {'e', CommandNewPage},
    {'R', CommandBackUp},       {'N', CommandSpeakerName},
    {'W', CommandWindowRecord}, {'L', CommandLoadScript},
    {'J', CommandJump},         {'j', CommandConditionalJump},
    {'s', CommandLabel},        {'i', CommandCompare},
    {'p', CommandRandom},       {'t', CommandSleep},
    {'m', CommandScene},        {';', CommandQuit},
    {'S', CommandChoice},       {'I', CommandNameEntry},
    {'P', CommandSetName},      {'M', CommandSound},
    {'V', CommandVolume},       {'b', CommandBackground},
    {'c', CommandCharacter},    {'f', CommandOverlay},
    {'E', CommandEffect},
};

}  // namespace

void ExecuteCommand(unsigned char commandChar) {
  // Command characters lie between '!' and 'w'; anything else does nothing.
  if (commandChar < '!' || commandChar > 'w') return;
  for (const CommandEntry& entry : kCommands) {
    if (static_cast<unsigned char>(entry.character) == commandChar) {
      entry.run();
      return;
    }
  }
}

bool IsScriptCommand(unsigned char commandChar) {
  for (const CommandEntry& entry : kCommands) {
    if (static_cast<unsigned char>(entry.character) == commandChar) return true;
  }
  return false;
}
