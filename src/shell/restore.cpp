// Loading a saved game into the running one: the script and its place, the
// page rebuilt from its rows' source lines, the names, the stage, the music
// and volumes, the table's purses and the story gauges, the snow; then the
// screens the load was chosen from close, and the story waits for a click.
#include "shell/restore.h"

#include <cstdio>
#include <cstring>

#include "blackjack/table.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "save/save_files.h"
#include "scenario/backlog.h"
#include "scenario/choice.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/story_place.h"
#include "scenario/text_window.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "shell/title_screen.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/layers.h"

namespace {

constexpr int kNoticeFrames = 300;  // five seconds

}  // namespace

LoadOutcome LoadSlot(int slot) {
  if (slot < 0 || slot >= kIndexEntries) return SlotEmpty;
  if (!ReadSaveRecord(slot)) return SlotEmpty;
  return RestoreSaveRecord();
}

LoadOutcome LoadSaveFile(const char* recordPath) {
  FinishFileWork();  // an autosave still being written comes first
  unsigned char bytes[kSaveRecordBytes];
  const long n = ReadFileBounded(recordPath, bytes, sizeof bytes);
  if (n <= 0) return SlotEmpty;
  DecodeSaveRecord(bytes, static_cast<size_t>(n), saveData.record);
  ReadSavedVariables(recordPath, &saveData.variables);
  return RestoreSaveRecord();
}

LoadOutcome RestoreSaveRecord() {
  const SaveRecord& r = saveData.record;

  char scriptName[sizeof r.currentScriptName + 1] = {};
  std::memcpy(scriptName, r.currentScriptName, sizeof r.currentScriptName);
  // The story must be able to go on from the saved place: a record whose
  // script is gone is refused before the running game is touched.
  const int lines = CountScriptLines(scriptName);
  if (lines < 0) {
    std::fprintf(stderr, "hollowmere: script \"%s\" is missing; the save cannot be loaded\n",
                 scriptName);
    return SlotRefused;
  }
  LoadScript(scriptName);
  // A save made before the script changed still loads, at its line (clamped), with a note
  // that says why the text may not match. Saves without a fingerprint are checked only for
  // a script too short to hold the saved place. The place just past the last line is where
  // a save made at the script's final click wait stands: it loads as it is, and the story
  // then ends as it would have.
  const bool scriptChanged =
      (r.scriptFingerprint != 0 && r.scriptFingerprint != LoadedScriptFingerprint()) ||
      lines < r.scriptPosition;

  std::memcpy(names.slots, r.nameSlots, sizeof names.slots);
  std::memcpy(page.speakerName, r.speakerName, sizeof page.speakerName);
  page.nameBoxShown = r.nameBoxShown;
  ApplySavedNames(saveData.variables);  // before the rows are filled again with the names

  static_assert(sizeof r.rowSource / sizeof r.rowSource[0] == kPageRows, "a row per saved source");
  StoryPlace place;
  place.line = r.scriptPosition;
  place.withinScript = scriptChanged;
  place.page = PlacePage::FromSources;
  place.rowSources = r.rowSource;
  const int lastRestoredRow = PutStoryAt(place).lastRow;
  interp.labelRegister = r.labelRegister;
  ApplySavedVariables(saveData.variables);

  if (choice.open) CloseChoice();
  choice.open = 0;
  for (WindowRecord& w : page.windows) w.visible = 0;
  page.windows[0].visible = r.windowState < 0 ? 0 : 1;

  ClearBackgrounds();
  if (r.backgroundPath[0] != 0) ShowBackgroundPath(r.backgroundPath);

  ClearCharacters();
  for (int k = 0; k < 3; ++k) {
    if (r.characterPaths[k][0] == 0) continue;
    ShowCharacterPath(k, r.characterPaths[k]);
    if (r.characterOverlayPaths[k][0] != 0) ShowOverlayPath(k, r.characterOverlayPaths[k]);
  }

  sounds.bgmVolume = r.bgmVolume;
  ReleaseAllSounds();
  if (r.musicName[0] != 0) PlaySound(GetSound(r.musicName, SoundMusic), PlayLoop, 1);

  purses.playerChips = r.playerChips;
  purses.dealerChips = r.dealerChips;
  gauges.gaugesVisible = r.gaugesVisible;
  gauges.gauge2 = r.gauge2;
  gauges.gauge1 = r.gauge1;
  purses.blackjackRounds = r.blackjackRounds;
  effects.snowOn = r.snowOn;
  if (effects.snowOn == 1) {
    layers.effectLayerKind = EffectSnowOn;
    SetEffect("00", EffectSnowOn, 0);
  }

  // The screens the load was chosen from close: the menu over the story or
  // the table, or the title; a table left is closed without its outcome.
  const int from = shell.currentScene;
  if (from == SceneTitle) CloseTitle();
  CloseSystemMenu(from == SceneStory || from == SceneBlackjack, false);
  CloseSaveLoadScreen();
  if (from == SceneBlackjack) LeaveTable();

  // A save made at a choice points at its S line, which opens the choice
  // again at once; so does one with nothing on its page (the autosave at a
  // script's first line), which has nothing to wait on; any other place
  // waits for a click first. A save made at the table opens a table afresh
  // with the saved purses.
  const bool atChoice = interp.line >= 0 && interp.line < kScriptLines &&
                        script.lines[interp.line][0] == '#' && script.lines[interp.line][1] == 'S';
  const bool goesOnAtOnce = atChoice || lastRestoredRow < 0;
  interp.waitFlags[WaitFlagPage] = goesOnAtOnce ? 0 : 1;
  if (goesOnAtOnce) interp.tick = interp.framesPerChar;  // its line runs at the next frame
  if (r.scene == SceneBlackjack) {
    interp.waitFlags[WaitFlagPage] = 0;
    OpenTable();
  }
  SwitchScene(r.scene);
  shell.unsavedProgress = 0;
  ClearBacklog();  // the pages read belong to the game left
  if (scriptChanged) {
    ShowNotice(SystemText(TextScriptChanged), kNoticeFrames);
    fprintf(stderr, "hollowmere: %s has changed since this save was made; loaded at line %d\n",
            scriptName, interp.line + 1);
  }
  return SlotLoaded;
}
