// The texts self-voicing says of its own (the table's cards and results, the
// switch itself), in UTF-8, Japanese and English. Texts that the game also
// draws are said as they are drawn; only what has no drawn words is here.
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
  SpeechTextCount
};

// The language of the spoken texts: "en" for English, anything else Japanese.
void SetSpeechTextLanguage(const char* language);
// The text in the current language (UTF-8).
const char* SpeechString(SpeechTextId id);
// The text with {1}, {2}, {3} replaced by the arguments.
std::string SpeechFormat(SpeechTextId id, const char* a1, const char* a2 = "", const char* a3 = "");
// A card's name: suit 0 spades, 1 hearts, 2 diamonds, 3 clubs; rank 1 (ace) to 13.
std::string SpeechCardName(int suit, int rank);
// Says a UTF-8 text (converted to the game's text encoding) after what is
// being said, when self-voicing is on.
void SayAloudUtf8(const std::string& utf8);
