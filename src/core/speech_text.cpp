// The spoken texts' table and the conversion to the game's text encoding.
#include "core/speech_text.h"

#include "core/self_voicing.h"
#include "core/system_text.h"
#include "platform/cp932.h"
#include "platform/platform.h"

namespace {

struct SpeechEntry {
  const char* ja;
  const char* en;
};

// Indexed by SpeechTextId, so rows must follow the enum's order; sizing by SpeechTextCount makes
// an extra row a compile error.
const SpeechEntry kTexts[SpeechTextCount] = {
    {"読み上げ：オン", "Self-voicing on"},
    {"読み上げ：オフ", "Self-voicing off"},
    {"練習の一局。手持ち{2}枚、ディーラー{3}枚。W と S で賭け金、Enter で配ります。",
     "Practice round. You have {2} chips, the dealer {3}. W and S set the bet, Enter deals."},
    {"第{1}回戦。手持ち{2}枚、ディーラー{3}枚。", "Round {1}. You have {2} chips, the dealer {3}."},
    {"賭け金{1}枚", "Bet {1}"},
    {"イカサマを仕込みました", "Trick set"},
    {"あなたのカード、{1}", "Your card: {1}"},
    {"ディーラーのカード、{1}", "Dealer's card: {1}"},
    {"あなたの合計{1}", "Your total {1}"},
    {"ディーラーの合計{1}", "Dealer's total {1}"},
    {"あなたの勝ち", "You win"},
    {"ディーラーの勝ち", "The dealer wins"},
    {"引き分け", "Push"},
    {"バースト", "Bust"},
    {"音楽の音量", "Music volume"},
    {"効果音の音量", "Effects volume"},
    {"声の音量", "Voice volume"},
    {"文字の速さ", "Text speed"},
    {"オートの待ち時間", "Auto-read wait"},
    {"スキップ", "Skip"},
    {"フルスクリーン", "Full screen"},
    {"読み上げ", "Self-voicing"},
    {"文字の大きさ", "Text size"},
    {"ハイコントラスト", "High contrast"},
    {"動きを減らす", "Reduced motion"},
    {"ウィンドウの濃さ", "Window opacity"},
    {"スキップの速さ", "Skip speed"},
    {"ホイールを上に", "Wheel up"},
    {"言語", "Language"},
    {"基本", "General"},
    {"見やすさ・読み上げ", "Accessibility"},
    {"言語", "Language"},
    {"普通", "Normal"},
    {"速い", "Fast"},
    {"最速", "Fastest"},
    {"瞬間", "Instant"},
    {"標準", "Standard"},
    {"すべて", "All"},
    {"既読のみ", "Read only"},
    {"オフ", "Off"},
    {"オン", "On"},
    {"標準", "Normal"},
    {"大", "Large"},
    {"特大", "Largest"},
    {"バックログ", "Backlog"},
    {"前のページへ", "Previous page"},
    {"これより前のページには戻れません", "You cannot go back further"},
    {"{1}、{2}", "{1}, {2}"},
    {"はじめから", "New game"},
    {"つづきから", "Continue from a save"},
};

// Read at each call by SpeechString and SpeechCardName, so texts already built keep the language
// they were built in.
bool english = false;

}  // namespace

void SetSpeechTextLanguage(const char* language) {
  english = SystemLanguageFor(language) == SystemEnglish;
}

const char* SpeechString(SpeechTextId id) {
  // An id outside the table yields the empty text, which SpeechFormat then turns into an empty
  // string.
  if (id < 0 || id >= SpeechTextCount) return "";
  return english ? kTexts[id].en : kTexts[id].ja;
}

std::string SpeechFormat(SpeechTextId id, const char* a1, const char* a2, const char* a3) {
  const char* args[3] = {a1, a2, a3};
  const std::string pattern = SpeechString(id);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder is exactly '{', a digit 1 to 3 and '}'; {4} or a brace at the very end is
    // copied unchanged, and UTF-8 lead and trail bytes never equal these ASCII bytes.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '3') {
      // SpeechTableRound with "3", "50", "80" gives "Round 3. You have 50 chips, the dealer 80.";
      // a null argument adds nothing.
      const char* arg = args[pattern[i + 1] - '1'];
      out += arg != nullptr ? arg : "";
      // Together with the loop's ++i this steps past the digit and the closing brace.
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string SpeechCardName(int suit, int rank) {
  static const char* const kSuitsJa[4] = {"スペード", "ハート", "ダイヤ", "クラブ"};
  static const char* const kSuitsEn[4] = {"spades", "hearts", "diamonds", "clubs"};
  static const char* const kFacesJa[4] = {"エース", "ジャック", "クイーン", "キング"};
  static const char* const kFacesEn[4] = {"ace", "jack", "queen", "king"};
  if (suit < 0 || suit > 3 || rank < 1 || rank > 13) return "";
  std::string value;
  // Rank 1 maps to face 0 and ranks 11 to 13 to faces 1 to 3; suit 1 with rank 12 gives "queen of
  // hearts" in English, and the suit comes first in Japanese.
  if (rank == 1 || rank > 10) {
    const int face = rank == 1 ? 0 : rank - 10;
    value = english ? kFacesEn[face] : kFacesJa[face];
  } else {
    value = std::to_string(rank);
  }
  if (english) return value + " of " + kSuitsEn[suit];
  return std::string(kSuitsJa[suit]) + "の" + value;
}

std::string GameText(const std::string& utf8) {
  // A Shift-JIS story gets the text converted to CP932; a UTF-8 story gets it unchanged.
  if (GetTextEncoding() == TextUtf8) return utf8;
  return Utf8ToCp932(utf8.data(), utf8.size());
}

void SayAloudUtf8(const std::string& utf8) {
  SayAloud(GameText(utf8).c_str());
}
