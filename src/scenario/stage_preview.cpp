/*
 * Rebuilds the stage as the script would leave it just before a given line, without playing the
 * lines in between. RebuildStageBefore scans every earlier line through ReadLine, which keeps only
 * the latest background, character, overlay and snow paths, and the last lines that started music,
 * showed or hid a window, or set the speaker. It then clears the stage, shows the kept pictures,
 * and runs the kept command lines again through RunCommand. Those replays reuse interp's fields
 * and column, so the scan must finish before any of them runs.
 */
#include "scenario/stage_preview.h"

#include <stdio.h>
#include <string.h>

#include "core/story_state.h"
#include "scenario/command_table.h"
#include "scenario/interpreter.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/layers.h"

namespace {

constexpr int kSlots = 3;
constexpr int kPathBytes = 256;
constexpr int kWindowRecords = 3;

// What the lines read so far leave on the stage.
struct StageAtLine {
  char background[kPathBytes] = {};
  char bodies[kSlots][kPathBytes] = {};
  char overlays[kSlots][kPathBytes] = {};
  int musicLine = -1;  // the line that started the music playing, -1 for none
  bool snow = false;
  int windowLines[kWindowRecords] = {-1, -1, -1};  // the last line that showed or hid each
  int speakerLine = -1;                            // the last line that set the speaker
};

int FieldAsNumber(int k) {
  return FieldNumber(interp.fields[k]);
}

void PathOf(char (&out)[kPathBytes], const char* format, const char* name) {
  snprintf(out, sizeof out, format, name);
}

void ReadCharacter(StageAtLine& stage) {
  const int position = FieldAsNumber(2);
  // The ones digit is the slot and the tens digit is the move distance: position 12 gives slot 2,
  // and a left move of 1 lands in slot 1. A negative position gives a negative slot and is
  // ignored.
  const int slot = position % 10;
  if (slot < 0 || slot >= kSlots) return;
  // Only the last two digits select the mode, so 1203 reads as mode 3.
  const int mode = FieldAsNumber(3) % 1000 % 100;
  switch (mode) {
    case ModeShow:
    case ModeFadeIn:
    case ModeSlideIn:
      PathOf(stage.bodies[slot], "resource/img/chara/ch%s.png", interp.fields[1]);
      break;
    case ModeRemove:
    case ModeFadeOut:
    case ModeSlideOut:
      stage.bodies[slot][0] = 0;
      stage.overlays[slot][0] = 0;
      break;
    case ModeMoveRight:
    case ModeMoveLeft: {
      // The character lands in the slot it moves to, with its overlay.
      const int distance = position / 10;
      const int target = mode == ModeMoveRight ? slot + distance : slot - distance;
      // A move past either end, or of distance 0, leaves both slots as they were.
      if (target < 0 || target >= kSlots || target == slot) break;
      memcpy(stage.bodies[target], stage.bodies[slot], kPathBytes);
      memcpy(stage.overlays[target], stage.overlays[slot], kPathBytes);
      stage.bodies[slot][0] = 0;
      stage.overlays[slot][0] = 0;
      break;
    }
    default:
      break;
  }
}

void ReadLine(StageAtLine& stage, int line) {
  // Text lines are skipped; only lines starting with '#' change the stage.
  if (script.lines[line][0] != '#') return;
  interp.column = 0;
  if (!ReadCommandFields(line)) return;
  switch (interp.fields[0][0]) {
    case 'b':
      PathOf(stage.background, "resource/img/bg/bg%s.png", interp.fields[2]);
      break;
    case 'c':
      ReadCharacter(stage);
      break;
    case 'f': {
      const int slot = FieldAsNumber(2);
      const int mode = FieldAsNumber(3);
      // The overlay is recorded even for an empty body slot, but it is shown only when that slot
      // has a body.
      if (slot >= 0 && slot < kSlots && mode >= 0 && mode <= 2)
        PathOf(stage.overlays[slot], "resource/img/chara2/ch%s.png", interp.fields[1]);
      break;
    }
    case 'M': {
      const int kind = FieldAsNumber(2);
      // Only the latest music line is kept, so one track is restored, and a stop after it leaves
      // silence.
      if (kind == SoundMusic) stage.musicLine = line;
      if (kind == SoundMusicStop) stage.musicLine = -1;
      break;
    }
    case 'V':
      // The volume command also plays the track, so it counts as the line that started the music.
      if (FieldAsNumber(2) == SoundMusic) stage.musicLine = line;
      break;
    case 'E': {
      const int kind = FieldAsNumber(1);
      if (kind == EffectSnowOn) stage.snow = true;
      if (kind == EffectSnowOff) stage.snow = false;
      break;
    }
    case 'W': {
      const int record = FieldAsNumber(1);
      if (record >= 0 && record < kWindowRecords) stage.windowLines[record] = line;
      break;
    }
    case 'N':
      stage.speakerLine = line;
      break;
    default:
      break;
  }
}

// Carries out the command of the line again, at once.
void RunAgain(int line) {
  if (line < 0) return;
  interp.column = 0;
  RunCommand(line);
}

}  // namespace

void RebuildStageBefore(int line) {
  if (line > ScriptEnd()) line = ScriptEnd();
  StageAtLine stage;
  for (int i = 0; i < line; ++i) ReadLine(stage, i);

  ClearBackgrounds();
  if (stage.background[0] != 0) ShowBackgroundPath(stage.background);
  ClearCharacters();
  for (int slot = 0; slot < kSlots; ++slot) {
    if (stage.bodies[slot][0] == 0) continue;
    ShowCharacterPath(slot, stage.bodies[slot]);
    if (stage.overlays[slot][0] != 0) ShowOverlayPath(slot, stage.overlays[slot]);
  }
  if (stage.snow) {
    layers.effectLayerKind = EffectSnowOn;
    SetEffect("00", EffectSnowOn, 1);
  }
  for (int record = 0; record < kWindowRecords; ++record) RunAgain(stage.windowLines[record]);
  RunAgain(stage.speakerLine);
  RunAgain(stage.musicLine);

  // Nothing of it is waited on.
  interp.column = 0;
  // The replayed commands may set these waits; they are cleared so the story does not hold on a
  // stage that is already complete.
  interp.waitFlags[WaitFlagEffect] = 0;
  interp.waitFlags[WaitFlagBackground] = 0;
  interp.waitFlags[WaitFlagMotion] = 0;
}

bool IsLabelLine(int line) {
  // The command is looked up by the byte after '#', and its rule decides whether the line is a
  // label.
  if (line < 0 || line >= ScriptEnd() || script.lines[line][0] != '#') return false;
  const CommandRule* rule = FindCommand(static_cast<unsigned char>(script.lines[line][1]));
  return rule != nullptr && rule->flow == Flow::LabelLine;
}
