// Loading a saved game into the running one: the script and its place, the
// page rebuilt from its rows' source lines, the names, the stage, the music
// and volumes, the table's purses and the story gauges, the snow; then the
// screens the load was chosen from close, and the story waits for a click.
#include "shell/restore.h"

#include <cstring>

#include "blackjack/table.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "platform/platform.h"
#include "save/save_files.h"
#include "scenario/backlog.h"
#include "scenario/choice.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "shell/title_screen.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/layers.h"

namespace {

// Copies at most n bytes of text up to its terminator into row at *col,
// keeping the row's last byte for the terminator.
void AppendBytes(char* row, int& col, const char* text, int n) {
  for (int i = 0; i < n && text[i] != 0 && col < kLineBytes - 1; ++i) row[col++] = text[i];
}

}  // namespace

void RebuildSavedRow(int row, int sourceLine) {
  if (row < 0 || row >= kPageRows) return;
  char* out = page.rows[row];
  std::memset(out, 0, sizeof page.rows[row]);
  if (sourceLine < 0 || sourceLine >= kScriptLines) return;
  const char* in = script.lines[sourceLine];
  int col = 0;
  for (int i = 0; i < kLineBytes && in[i] != 0 && col < kLineBytes - 1; ++i) {
    const char c = in[i];
    if (c == '%' && i + 1 < kLineBytes && in[i + 1] >= '0' && in[i + 1] <= '9') {
      AppendBytes(out, col, names.slots[in[i + 1] - '0'], sizeof names.slots[0]);
      ++i;  // the digit
    } else {
      out[col++] = c;
    }
  }
}

void LoadSlot(int slot) {
  if (slot < 0 || slot >= kIndexEntries) return;
  if (!ReadSaveRecord(slot)) return;
  const SaveRecord& r = saveData.record;

  char scriptName[sizeof r.currentScriptName + 1] = {};
  std::memcpy(scriptName, r.currentScriptName, sizeof r.currentScriptName);
  LoadScript(scriptName);

  for (int row = 0; row < kPageRows; ++row) std::memset(page.rows[row], 0, sizeof page.rows[row]);
  page.currentRow = 0;
  page.rowColumn = 0;
  interp.column = 0;

  std::memcpy(names.slots, r.nameSlots, sizeof names.slots);

  int lastRestoredRow = -1;
  for (int row = 0; row < kPageRows; ++row) {
    page.rowSource[row] = r.rowSource[row];
    if (r.rowSource[row] != -1) {
      RebuildSavedRow(row, r.rowSource[row]);
      lastRestoredRow = row;
    }
  }
  // The menu opens only at a click wait, after which text goes on in a new
  // row: continue below the restored rows rather than over them.
  if (lastRestoredRow >= 0 && lastRestoredRow < page.pageSize) {
    page.currentRow = lastRestoredRow;
    page.newlinePending = 1;
  }

  interp.line = r.scriptPosition;
  interp.labelRegister = r.labelRegister;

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

  // The screens the load was chosen from close: the menu over the story, or
  // the title.
  if (shell.currentScene == SceneTitle) CloseTitle();
  CloseSystemMenu(shell.currentScene == SceneStory, false);
  CloseSaveLoadScreen();

  interp.waitFlags[WaitFlagPage] = 1;
  SwitchScene(r.scene);
  ClearBacklog();  // the pages read belong to the game left
}
