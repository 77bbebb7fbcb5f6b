#include "shell/game_state.h"

#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "blackjack/table_draw.h"
#include "blackjack/table_voice.h"
#include "core/input.h"
#include "core/menu_state.h"
#include "core/preferences.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/story_settings.h"
#include "core/story_state.h"
#include "core/story_variables.h"
#include "core/system_media.h"
#include "save/save_files.h"
#include "scenario/backlog.h"
#include "scenario/choice.h"
#include "scenario/dev_reload.h"
#include "scenario/name_entry.h"
#include "scenario/play_records.h"
#include "scenario/read_lines.h"
#include "scenario/rollback.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/story_voice.h"
#include "scenario/text_window.h"
#include "shell/confirm_prompt.h"
#include "shell/endings_screen.h"
#include "shell/help_screen.h"
#include "shell/preferences_screen.h"
#include "shell/quick_save.h"
#include "shell/save_screen.h"
#include "shell/staff_roll.h"
#include "shell/title_screen.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/image_cache.h"
#include "stage/layers.h"

void ResetGameState() {
  // The records of a play: the story's place and page, its names, gauges,
  // variables and purses, and the stage.
  ResetPlayRecords();
  // The records kept for the whole run. Shared by every layer:
  input = InputState{};
  shell = ShellState{};
  lastingFlags = VariableTable{};  // then read from the player's folder at start-up
  menu = MenuState{};
  media = SystemMedia{};
  storySettings = StorySettings{};  // then read from the game folder at start-up
  selfVoicing = SelfVoicing{};
  // The stage.
  imageCache = ImageCache{};
  // The table.
  cards = CardTable{};
  table = TableState{};
  tableDraw = TableDrawState{};
  tableVoice = TableVoice{};
  // The story.
  script = ScriptStore{};
  systemMessage = SystemMessageState{};
  nameEntry = NameEntryState{};
  choice = ChoiceWindow{};
  backlog = Backlog{};
  sounds = SoundCache{};
  storyVoice = StoryVoice{};
  // Saves and the screens.
  saveData = SaveData{};
  saveScreen = SaveScreenState{};
  title = TitleScreen{};
  staffRoll = StaffRollState{};
  endingsScreen = EndingsScreen{};
  // The player's comforts; preferences and lines read are then read from
  // the player's folder at start-up.
  prefs = Preferences{};
  prefsScreen = PreferencesScreen{};
  quickSave = QuickSave{};
  confirm = ConfirmPrompt{};
  help = HelpScreen{};
  readLines = ReadLineRecord{};
  ResetRollback();
  devReload = DevReload{};  // then set from the environment at start-up (SetupDevReload)
}
