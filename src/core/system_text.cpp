// The system's texts, one table per language, and their conversion to the
// game's text encoding.
#include "core/system_text.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/platform.h"

namespace {

// One row of a language table; key is the id's name without its "Text" prefix.
struct SystemTextEntry {
  SystemTextId id;
  const char* key;
  const char* text;  // UTF-8
};

// Pastes the name into both the enum value (Text##name) and its key string (#name), so in every
// table an entry's key always matches its id.
#define T(name, text) \
  { Text##name, #name, text }

// Indexed directly by SystemTextId: the static_asserts below hold the rows to id order, so
// kJapanese[id] is the entry for id.
constexpr SystemTextEntry kJapanese[] = {
    T(TitleMorning, "翌朝から"),
    T(TitleContinue, "コンティニュー"),
    T(TitleEndings, "結末一覧"),
    T(TitleSettings, "設定"),
    T(TitleQuit, "終了"),
    T(MenuSave, "セーブ"),
    T(MenuLoad, "ロード"),
    T(MenuQuickSave, "クイックセーブ"),
    T(MenuQuickLoad, "クイックロード"),
    T(MenuBacklog, "バックログ"),
    T(MenuSettings, "設定"),
    T(MenuTitle, "タイトルへ"),
    T(MenuQuit, "ゲーム終了"),
    T(NameBlankOrHalfWidth, "空白か半角文字が入っています。"),
    T(NameEmpty, "未入力です。"),
    T(SaveOverwrite, "既にデータがあります。上書きしますか？"),
    T(SaveLoadThis, "このデータを読み込みますか？"),
    T(SaveNothingToLoad, "読み込めるデータがありません。"),
    T(SaveFailed, "セーブできませんでした。前のデータはそのままです。"),
    T(SaveLoadRefused, "このデータは読み込めません。"),
    T(SaveNoThumbnail, "セーブしました。サムネイルは保存できませんでした。"),
    T(NameLatinOnly, "英字と数字、語の間に空白ひとつだけが使えます。"),
    T(MessageNone, ""),
    T(SaveDateFormat, "・  %d / %d / %d  %d : %02d"),
    T(SaveDateLead, "・  "),
    T(SaveEmptySlot, "（空き）"),
    T(SaveCommentPrompt, "コメントを入力してください"),
    T(SaveCommentKeys, "Enter：決定　Esc：保存をやめる"),
    T(SaveYesNo, "はい   いいえ"),
    T(SaveQuickSave, "クイックセーブ"),
    T(SaveAutosave, "オートセーブ"),
    T(SaveAutosaveWhen, "オートセーブは場面が変わるときと卓の前に作られます"),
    T(SavePreviousPage, "＜"),
    T(SaveNextPage, "＞"),
    T(SaveSlotSaid, "No.%02d、"),
    T(SaveSaidComma, "、"),
    T(NoteQuickSaved, "クイックセーブしました"),
    T(NoteQuickLoaded, "クイックロードしました"),
    T(NoteNoQuickSave, "クイックセーブがありません"),
    T(NoteShotSaved, "スクリーンショットを保存しました"),
    T(NoteShotFailed, "スクリーンショットを保存できませんでした"),
    T(NoteQuickLoadFailed, "クイックロードできませんでした"),
    T(NoteQuickSaveFailed, "クイックセーブできませんでした"),
    T(ConfirmQuit, "ゲームを終了しますか？"),
    T(ConfirmTitle, "タイトルに戻りますか？"),
    T(ConfirmQuickLoad, "クイックセーブをロードしますか？"),
    T(ConfirmLoss, "セーブしていない進行は失われます。"),
    T(Yes, "はい"),
    T(No, "いいえ"),
    T(EndingsHeading, "見た結末"),
    T(EndingsEnding, "結末"),
    T(EndingsNotSeen, "まだ見ていません"),
    T(EndingsBack, "クリックでタイトルへ"),
    T(ScriptChanged, "※セーブの後でシナリオが変わりました。文章が合わないことがあります。"),
    T(SkipStopped, "未読の文章でスキップを止めました"),
    T(SkipMark, "SKIP ≫"),
    T(BacklogVoiceMark, "♪"),
    T(BacklogRollbackMark, "←"),
    T(DefaultName, "旅人"),
    T(TableTotal, "カード合計：%d"),
    T(TableMoney, "￥ %d"),
    T(TablePractice, "練習の一局"),
    T(TableRound, "第%d回戦／全7回"),
    T(TableBet, "Bet: %d"),
    T(TableLastMatch, "最後の勝負"),
    T(TableStakeUp, "賭け金＋"),
    T(TableStakeDown, "賭け金－"),
    T(TableDeal, "勝負  Enter"),
    T(TableTrick, "すり替え  Q"),
    T(TableHit, "ヒット  A"),
    T(TableStand, "スタンド  D"),
    T(HelpTitle, "操作の説明"),
    T(HelpClose, "F1・Esc・クリック・B：閉じる"),
    T(HelpHeading, "操作\tキー\tマウス\tパッド"),
    T(HelpAdvance, "すすめる・選ぶ\tEnter\t左クリック\tA"),
    T(HelpMenu, "メニュー\tEsc\t右クリック\tB"),
    T(HelpBacklog, "バックログ\tPgUp\tホイール↑\tLB"),
    T(HelpRollback, "ロールバック\tバックログでBS\t←・ホイール\t―"),
    T(HelpAuto, "オート\tTab\t―\tRB"),
    T(HelpSkip, "スキップ（押す間）\t左Ctrl\t―\tBack"),
    T(HelpHideWindow, "ウィンドウを隠す\tSpace\t―\tX"),
    T(HelpSettings, "設定\tF2\tメニューから\tStart"),
    T(HelpQuickSave, "クイックセーブ\tF5\tメニューから\tメニューから"),
    T(HelpQuickLoad, "クイックロード\tF9\tメニューから\tメニューから"),
    T(HelpFullScreen, "全画面\tF11・Alt+Enter\t設定から\t設定から"),
    T(HelpScreenshot, "スクリーンショット\tF12\t―\tBack+Start"),
    T(HelpThisHelp, "この説明\tF1\t？\tY"),
    T(HelpTableBet, "テーブル：賭け金\tW・S\t―\t十字↑↓"),
    T(HelpTableHitStand, "テーブル：ヒット・スタンド\tA・D\t―\t十字←→"),
    T(HelpTableTrick, "テーブル：トリック\tQ\t―\tX"),
    T(HelpTablePlaceBet, "テーブル：賭けを決める\tSpace・Enter\t―\tA"),
    T(PrefKeysHelp, "↑↓：項目　←→：変更　Tab・PgUp：ページ　Esc・右クリック：閉じる"),
    T(PrefPadHelp, "十字キー：項目と変更　LB・RB：ページ　B：閉じる"),
    T(PrefNotSaved, "設定を保存できませんでした。次に起動すると前の設定に戻ります。"),
};

// Built with the same macro and held to the same id order as kJapanese, so both tables have
// SystemTextCount rows.
constexpr SystemTextEntry kEnglish[] = {
    T(TitleMorning, "Next morning"),
    T(TitleContinue, "Continue"),
    T(TitleEndings, "Endings"),
    T(TitleSettings, "Settings"),
    T(TitleQuit, "Quit"),
    T(MenuSave, "Save"),
    T(MenuLoad, "Load"),
    T(MenuQuickSave, "Quick save"),
    T(MenuQuickLoad, "Quick load"),
    T(MenuBacklog, "Backlog"),
    T(MenuSettings, "Settings"),
    T(MenuTitle, "Back to the title"),
    T(MenuQuit, "Quit the game"),
    T(NameBlankOrHalfWidth, "The name holds a space or a half-width character."),
    T(NameEmpty, "Nothing has been entered."),
    T(SaveOverwrite, "This slot holds a save. Overwrite it?"),
    T(SaveLoadThis, "Load this save?"),
    T(SaveNothingToLoad, "There is no save to load here."),
    T(SaveFailed, "Could not save. The earlier save is kept."),
    T(SaveLoadRefused, "This save cannot be loaded."),
    T(SaveNoThumbnail, "Saved, but its picture could not be kept."),
    T(NameLatinOnly, "Letters, digits and single spaces only."),
    T(MessageNone, ""),
    T(SaveDateFormat, "・  %d / %d / %d  %d : %02d"),
    T(SaveDateLead, "・  "),
    T(SaveEmptySlot, "(empty)"),
    T(SaveCommentPrompt, "Type a comment for this save"),
    T(SaveCommentKeys, "Enter: save    Esc: do not save"),
    T(SaveYesNo, "Yes        No"),
    T(SaveQuickSave, "Quick save"),
    T(SaveAutosave, "Autosave"),
    T(SaveAutosaveWhen, "The autosave is made as the scene changes and before the table"),
    T(SavePreviousPage, "＜"),
    T(SaveNextPage, "＞"),
    T(SaveSlotSaid, "No. %02d, "),
    T(SaveSaidComma, ", "),
    T(NoteQuickSaved, "Quick saved"),
    T(NoteQuickLoaded, "Quick loaded"),
    T(NoteNoQuickSave, "There is no quick save"),
    T(NoteShotSaved, "Screenshot saved"),
    T(NoteShotFailed, "Could not save the screenshot"),
    T(NoteQuickLoadFailed, "Could not quick load"),
    T(NoteQuickSaveFailed, "Could not quick save"),
    T(ConfirmQuit, "Quit the game?"),
    T(ConfirmTitle, "Return to the title?"),
    T(ConfirmQuickLoad, "Load the quick save?"),
    T(ConfirmLoss, "Progress that has not been saved will be lost."),
    T(Yes, "Yes"),
    T(No, "No"),
    T(EndingsHeading, "Endings seen"),
    T(EndingsEnding, "Ending"),
    T(EndingsNotSeen, "Not seen yet"),
    T(EndingsBack, "Click to return to the title"),
    T(ScriptChanged, "The story has changed since this save; some text may not match."),
    T(SkipStopped, "Skipping stopped at unread text"),
    T(SkipMark, "SKIP »"),
    T(BacklogVoiceMark, "♪"),
    T(BacklogRollbackMark, "←"),
    T(DefaultName, "Traveler"),
    T(TableTotal, "Total: %d"),
    T(TableMoney, "¥ %d"),
    T(TablePractice, "Practice hand"),
    T(TableRound, "Round %d of 7"),
    T(TableBet, "Bet: %d"),
    T(TableLastMatch, "The last match"),
    T(TableStakeUp, "Bet +"),
    T(TableStakeDown, "Bet −"),
    T(TableDeal, "Deal  Enter"),
    T(TableTrick, "Switch  Q"),
    T(TableHit, "Hit  A"),
    T(TableStand, "Stand  D"),
    T(HelpTitle, "Controls"),
    T(HelpClose, "F1, Esc, click, B: close"),
    T(HelpHeading, "Action\tKey\tMouse\tPad"),
    T(HelpAdvance, "Go on, choose\tEnter\tLeft click\tA"),
    T(HelpMenu, "Menu\tEsc\tRight click\tB"),
    T(HelpBacklog, "Backlog\tPgUp\tWheel ↑\tLB"),
    T(HelpRollback, "Roll back\tBS in the backlog\t← or wheel\t—"),
    T(HelpAuto, "Auto\tTab\t—\tRB"),
    T(HelpSkip, "Skip (while held)\tLeft Ctrl\t—\tBack"),
    T(HelpHideWindow, "Hide the window\tSpace\t—\tX"),
    T(HelpSettings, "Settings\tF2\tFrom the menu\tStart"),
    T(HelpQuickSave, "Quick save\tF5\tFrom the menu\tFrom the menu"),
    T(HelpQuickLoad, "Quick load\tF9\tFrom the menu\tFrom the menu"),
    T(HelpFullScreen, "Full screen\tF11, Alt+Enter\tIn settings\tIn settings"),
    T(HelpScreenshot, "Screenshot\tF12\t—\tBack+Start"),
    T(HelpThisHelp, "This help\tF1\t?\tY"),
    T(HelpTableBet, "Table: bet\tW, S\t—\tD-pad ↑↓"),
    T(HelpTableHitStand, "Table: hit, stand\tA, D\t—\tD-pad ←→"),
    T(HelpTableTrick, "Table: switch a card\tQ\t—\tX"),
    T(HelpTablePlaceBet, "Table: place the bet\tSpace, Enter\t—\tA"),
    T(PrefKeysHelp, "↑↓: row   ←→: change   Tab, PgUp: page   Esc, right click: close"),
    T(PrefPadHelp, "D-pad: row and change   LB, RB: page   B: close"),
    T(PrefNotSaved, "The settings could not be saved; the next start goes back to the old ones."),
};

#undef T

// Each table lists every id once, in the order of the ids.
template <size_t N>
constexpr bool InIdOrder(const SystemTextEntry (&table)[N]) {
  // A table with a row missing or extra fails here at compile time, before any lookup could run
  // past its end.
  if (N != SystemTextCount) return false;
  for (size_t i = 0; i < N; ++i)
    if (table[i].id != static_cast<SystemTextId>(i)) return false;
  return true;
}
// Adding an id to SystemTextId without a row in both tables, or in a different place, stops the
// build here.
static_assert(InIdOrder(kJapanese), "the Japanese table lists every text once, in id order");
static_assert(InIdOrder(kEnglish), "the English table lists every text once, in id order");

// Indexed by SystemLanguage, so the order must follow the enum: SystemJapanese 0, SystemEnglish 1.
const SystemTextEntry* const kTables[SystemLanguageCount] = {kJapanese, kEnglish};

// Cache of one whole table converted to one encoding; language and encoding start at -1 so the
// first lookup always builds it.
struct Converted {
  int language = -1;
  int encoding = -1;
  std::string text[SystemTextCount];
};

// The tag as last given; kept as a std::string so SystemTextTag can hand out its c_str.
std::string tag = "ja";
SystemLanguage language = SystemJapanese;
// Shared by every SystemText call; its strings are replaced in place whenever Current rebuilds.
Converted converted;

// Rejects ids below 0 and SystemTextCount itself, which is a count and has no row.
bool ValidId(SystemTextId id) {
  return id >= 0 && id < SystemTextCount;
}

// The current table in the current encoding, made again when either changed.
const Converted& Current() {
  // Asked on each lookup, so a change of the platform's text encoding is seen on the next
  // SystemText call.
  const int encoding = GetTextEncoding();
  // Rebuilds all SystemTextCount strings at once; reassigning them is what ends the life of
  // pointers handed out earlier.
  if (converted.language != language || converted.encoding != encoding) {
    for (int i = 0; i < SystemTextCount; ++i) {
      const char* utf8 = kTables[language][i].text;
      // Any encoding other than TextUtf8 gets the UTF-8 text run through Utf8ToCp932, whichever
      // language table is chosen.
      converted.text[i] =
          encoding == TextUtf8 ? std::string(utf8) : Utf8ToCp932(utf8, std::strlen(utf8));
    }
    // Recorded only after every row is converted, so the next call with the same pair returns the
    // cache as it is.
    converted.language = language;
    converted.encoding = encoding;
  }
  return converted;
}

}  // namespace

SystemLanguage SystemLanguageFor(const char* languageTag) {
  // A null or empty tag reads the Japanese table, matching the "ja" default of
  // SetSystemTextLanguage.
  if (languageTag == nullptr || languageTag[0] == 0) return SystemJapanese;
  // Case-sensitive and matched on the primary subtag: "ja" and "ja-JP" give Japanese, while "JA",
  // "jav" or "en" give English. The && order stops before reading byte 2 of a one-byte tag.
  const bool japanese = languageTag[0] == 'j' && languageTag[1] == 'a' &&
                        (languageTag[2] == 0 || languageTag[2] == '-');
  return japanese ? SystemJapanese : SystemEnglish;
}

void SetSystemTextLanguage(const char* languageTag) {
  // Null or empty falls back to "ja", so SystemTextTag never returns an empty tag; the language
  // then follows from the stored copy.
  tag = languageTag != nullptr && languageTag[0] != 0 ? languageTag : "ja";
  language = SystemLanguageFor(tag.c_str());
}

// The pointer stays good until the next SetSystemTextLanguage replaces the stored string.
const char* SystemTextTag() {
  return tag.c_str();
}

SystemLanguage CurrentSystemLanguage() {
  return language;
}

// An invalid id gives "" without touching the cache; a valid one may first rebuild the whole
// cache.
const char* SystemText(SystemTextId id) {
  if (!ValidId(id)) return "";
  return Current().text[id].c_str();
}

// Reads the raw table with no conversion and no cache, so it can serve a language other than the
// current one, and its pointers never go stale.
const char* SystemTextUtf8(SystemLanguage which, SystemTextId id) {
  if (!ValidId(id) || which < 0 || which >= SystemLanguageCount) return "";
  return kTables[which][id].text;
}

const char* SystemTextKey(SystemTextId id) {
  if (!ValidId(id)) return "";
  // Keys are the same in both tables, so reading them from kJapanese serves either language.
  return kJapanese[id].key;
}

// The result is a copy, so unlike SystemText it survives a later change of language or encoding.
std::string SystemTextColumn(SystemTextId id, int column) {
  const char* text = SystemText(id);
  // Steps past one tab per column; for the English HelpMenu row "Menu\tEsc\tRight click\tB",
  // column 2 skips two tabs and gives "Right click", while column 4 runs out of tabs and gives "".
  // A negative column behaves as column 0.
  for (int c = 0; c < column; ++c) {
    text = std::strchr(text, '\t');
    if (text == nullptr) return std::string();
    ++text;
  }
  // The last column has no closing tab and runs to the end of the text.
  const char* end = std::strchr(text, '\t');
  return end == nullptr ? std::string(text) : std::string(text, end);
}
