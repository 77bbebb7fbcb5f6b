// The texts self-voicing says of its own (the table's cards and results, the
// switch itself) and the words of the preferences screen, which it draws and
// says in the story's language; in UTF-8, Japanese and English. Other texts
// that the game draws are said as they are drawn.
#pragma once
#include <string>

enum SpeechTextId {
  SpeechVoicingOn,
  SpeechVoicingOff,
  SpeechTablePractice,  // {1} round, {2} player's chips, {3} dealer's chips
  SpeechTableRound,
  SpeechTableBet,  // {1} chips
  SpeechTableTrick,
  SpeechTablePlayerCard,  // {1} the card
  SpeechTableDealerCard,
  SpeechTablePlayerTotal,  // {1} points
  SpeechTableDealerTotal,
  SpeechTablePlayerWins,
  SpeechTableDealerWins,
  SpeechTablePush,
  SpeechTableBust,
  // The preferences screen: its rows' names in its rows' order, its pages,
  // and the values the rows choose from.
  SpeechPrefMusic,
  SpeechPrefEffects,
  SpeechPrefVoice,
  SpeechPrefTextSpeed,
  SpeechPrefAutoDelay,
  SpeechPrefSkip,
  SpeechPrefFullScreen,
  SpeechPrefSelfVoicing,
  SpeechPrefTextSize,
  SpeechPrefHighContrast,
  SpeechPrefReducedMotion,
  SpeechPrefWindowOpacity,
  SpeechPrefSkipSpeed,
  SpeechPrefWheelUp,
  SpeechPrefLanguage,
  SpeechPrefPageBasic,
  SpeechPrefPageAccess,
  SpeechPrefPageLanguage,
  SpeechSpeedNormal,
  SpeechSpeedFast,
  SpeechSpeedFastest,
  SpeechSpeedInstant,
  SpeechAutoStandard,
  SpeechSkipAll,
  SpeechSkipRead,
  SpeechOff,
  SpeechOn,
  SpeechSizeNormal,
  SpeechSizeLarge,
  SpeechSizeLargest,
  SpeechWheelBacklog,
  SpeechWheelRollback,
  SpeechRollbackRefused,  // nothing earlier to return to
  SpeechNameValue,        // {1} a row's or an entry's name, {2} its value
  SpeechTitleStart,       // the title's two picture buttons
  SpeechTitleLoad,
  SpeechTextCount
};

// The language of the spoken texts: Japanese for "ja", else English (as
// the system's texts).
void SetSpeechTextLanguage(const char* language);
// The text in the current language (UTF-8).
const char* SpeechString(SpeechTextId id);
// The text with {1}, {2}, {3} replaced by the arguments.
std::string SpeechFormat(SpeechTextId id, const char* a1, const char* a2 = "", const char* a3 = "");
// A card's name: suit 0 spades, 1 hearts, 2 diamonds, 3 clubs; rank 1 (ace) to 13.
std::string SpeechCardName(int suit, int rank);
// A UTF-8 text in the game's text encoding (Shift-JIS unless the story is UTF-8).
std::string GameText(const std::string& utf8);
// Says a UTF-8 text (converted to the game's text encoding) after what is
// being said, when self-voicing is on.
void SayAloudUtf8(const std::string& utf8);
