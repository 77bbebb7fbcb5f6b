// The texts the game itself shows (the title's row, the menus, the save
// screen, prompts, notes, the help, the table's displays), one table per
// language written in UTF-8, looked up by name and handed out in the running
// story's text encoding: a Shift-JIS story gets the Japanese table converted to
// Shift-JIS, a UTF-8 story the table of its language as it is.
#pragma once
#include <string>

enum SystemTextId {
  // The title's row of entries.
  TextTitleMorning,
  TextTitleContinue,
  TextTitleEndings,
  TextTitleSettings,
  TextTitleQuit,
  // The system menu's rows.
  TextMenuSave,
  TextMenuLoad,
  TextMenuQuickSave,
  TextMenuQuickLoad,
  TextMenuBacklog,
  TextMenuSettings,
  TextMenuTitle,
  TextMenuQuit,
  // The messages typed by the name entry and the save screen, in the order
  // of their numbers there (SystemMessage).
  TextNameBlankOrHalfWidth,
  TextNameEmpty,
  TextSaveOverwrite,
  TextSaveLoadThis,
  TextSaveNothingToLoad,
  TextSaveFailed,
  TextSaveLoadRefused,
  TextSaveNoThumbnail,
  TextNameLatinOnly,
  TextMessageNone,
  // The save screen.
  TextSaveDateFormat,  // year, month, day, hour, minute (printf)
  TextSaveDateLead,    // what the date starts with, before the year
  TextSaveEmptySlot,
  TextSaveCommentPrompt,
  TextSaveCommentKeys,
  TextSaveYesNo,
  TextSaveQuickSave,
  TextSaveAutosave,
  TextSaveAutosaveWhen,
  TextSavePreviousPage,
  TextSaveNextPage,
  TextSaveSlotSaid,   // the slot's number, said before its date (printf)
  TextSaveSaidComma,  // between a spoken date and its comment
  // Quick save, quick load and screenshot notes.
  TextNoteQuickSaved,
  TextNoteQuickLoaded,
  TextNoteNoQuickSave,
  TextNoteShotSaved,
  TextNoteShotFailed,
  TextNoteQuickLoadFailed,
  TextNoteQuickSaveFailed,
  // The confirm prompt.
  TextConfirmQuit,
  TextConfirmTitle,
  TextConfirmQuickLoad,
  TextConfirmLoss,
  TextYes,
  TextNo,
  // The endings screen.
  TextEndingsHeading,
  TextEndingsEnding,  // before the ending's number
  TextEndingsNotSeen,
  TextEndingsBack,
  // Notes over the story.
  TextScriptChanged,
  TextSkipStopped,
  TextSkipMark,
  TextBacklogVoiceMark,
  TextBacklogRollbackMark,
  TextDefaultName,
  // The blackjack table.
  TextTableTotal,  // the hand's points (printf)
  TextTableMoney,  // the purse (printf)
  TextTablePractice,
  TextTableRound,  // the round (printf)
  TextTableBet,    // the stake (printf)
  TextTableLastMatch,
  TextTableStakeUp,
  TextTableStakeDown,
  TextTableDeal,
  TextTableTrick,
  TextTableHit,
  TextTableStand,
  // The help: its title, how it closes, then its rows, each the action, the
  // key, the mouse and the pad parted by tabs, the first row the heading.
  TextHelpTitle,
  TextHelpClose,
  TextHelpHeading,
  TextHelpAdvance,
  TextHelpMenu,
  TextHelpBacklog,
  TextHelpRollback,
  TextHelpAuto,
  TextHelpSkip,
  TextHelpHideWindow,
  TextHelpSettings,
  TextHelpQuickSave,
  TextHelpQuickLoad,
  TextHelpFullScreen,
  TextHelpScreenshot,
  TextHelpThisHelp,
  TextHelpTableBet,
  TextHelpTableHitStand,
  TextHelpTableTrick,
  TextHelpTablePlaceBet,
  // The preferences screen's key help and its note when they were not saved.
  TextPrefKeysHelp,
  TextPrefPadHelp,
  TextPrefNotSaved,
  SystemTextCount
};

enum SystemLanguage { SystemJapanese = 0, SystemEnglish = 1, SystemLanguageCount };

// The table a language tag reads from: Japanese for "ja" (or no tag),
// English for any other language.
SystemLanguage SystemLanguageFor(const char* tag);
// Chooses the table by the tag of the language the story is shown in.
void SetSystemTextLanguage(const char* tag);
// The tag given last: the language the story is shown in ("ja" at start),
// and its table.
const char* SystemTextTag();
SystemLanguage CurrentSystemLanguage();

// The text in the current language and text encoding. The pointer stays
// valid until the language or the encoding changes.
const char* SystemText(SystemTextId id);
// A table's text as written, in UTF-8; "" for an id out of range.
const char* SystemTextUtf8(SystemLanguage language, SystemTextId id);
// The key an id is known by in the table ("TitleMorning" for TextTitleMorning).
const char* SystemTextKey(SystemTextId id);
// Column `column` (from 0) of a text whose columns are parted by tabs, in
// the current language and encoding; "" past the last.
std::string SystemTextColumn(SystemTextId id, int column);
