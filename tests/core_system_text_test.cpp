// The system's texts: the Japanese table in Shift-JIS gives the bytes the
// game has always drawn, each language's table is complete and consistent
// with the other (the same printf conversions, the same columns), and the
// running story's language and encoding choose what is handed out.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/system_text.h"
#include "platform/cp932.h"
#include "platform/platform.h"

namespace {

class SystemTextTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetSystemTextLanguage("ja");
    SetTextEncoding(TextShiftJis);
  }
};

// The printf conversions of a text, in order ("%d%02d").
std::string Conversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t end = i + 1;
    while (end < text.size() && !std::isalpha(static_cast<unsigned char>(text[end])) &&
           text[end] != '%')
      ++end;
    if (end < text.size()) out += text.substr(i, end - i + 1);
    i = end;
  }
  return out;
}

int Columns(const std::string& text) {
  int n = 1;
  for (char c : text) n += c == '\t' ? 1 : 0;
  return n;
}

// Texts no committed replay draws, with the Shift-JIS bytes the game drew
// before they were kept in the table: the full-width signs (－ ￥ ― ？) and
// the ideographic space are where a conversion table could differ.
TEST_F(SystemTextTest, JapaneseInShiftJisGivesTheBytesDrawnBefore) {
  const struct {
    SystemTextId id;
    const char* bytes;
  } cases[] = {
      {TextHelpTitle, "\x91\x80\x8d\xec\x82\xcc\x90\xe0\x96\xbe"},
      {TextHelpClose,
       "F1\x81\x45"
       "Esc\x81\x45\x83\x4e\x83\x8a\x83\x62\x83\x4e\x81\x45"
       "B\x81\x46\x95\xc2\x82\xb6\x82\xe9"},
      {TextHelpAuto, "\x83\x49\x81\x5b\x83\x67\tTab\t\x81\x5c\tRB"},
      {TextHelpThisHelp, "\x82\xb1\x82\xcc\x90\xe0\x96\xbe\tF1\t\x81\x48\tY"},
      {TextTableStakeDown, "\x93\x71\x82\xaf\x8b\xe0\x81\x7c"},
      {TextTableMoney, "\x81\x8f %d"},
      {TextSaveCommentKeys,
       "Enter\x81\x46\x8c\x88\x92\xe8\x81\x40"
       "Esc\x81\x46\x95\xdb\x91\xb6\x82\xf0\x82\xe2\x82\xdf\x82\xe9"},
      {TextNoteQuickSaved,
       "\x83N\x83"
       "C\x83"
       "b\x83N\x83Z\x81[\x83u\x82\xb5\x82\xdc\x82\xb5\x82\xbd"},
      {TextEndingsHeading, "\x8c\xa9\x82\xbd\x8c\x8b\x96\x96"},
  };
  SetSystemTextLanguage("ja");
  SetTextEncoding(TextShiftJis);
  for (const auto& c : cases) EXPECT_STREQ(SystemText(c.id), c.bytes) << SystemTextKey(c.id);
}

// Every table is whole and agrees with the Japanese one on what the code
// fills in and splits: a translation that drops a %d or a column would
// misdraw or read past its arguments.
TEST_F(SystemTextTest, EveryLanguageHasEveryTextWithTheSameConversionsAndColumns) {
  for (int language = 0; language < SystemLanguageCount; ++language) {
    for (int i = 0; i < SystemTextCount; ++i) {
      const SystemTextId id = static_cast<SystemTextId>(i);
      const std::string text = SystemTextUtf8(static_cast<SystemLanguage>(language), id);
      const std::string japanese = SystemTextUtf8(SystemJapanese, id);
      SCOPED_TRACE(std::string(SystemTextKey(id)) + " in table " + std::to_string(language));
      EXPECT_TRUE(!text.empty() || id == TextMessageNone);
      EXPECT_EQ(Conversions(text), Conversions(japanese));
      EXPECT_EQ(Columns(text), Columns(japanese));
      // Valid UTF-8 throughout.
      for (size_t at = 0; at < text.size();) {
        uint32_t cp = 0;
        const int n = DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at,
                                 text.size() - at, &cp);
        ASSERT_GT(n, 0) << "byte " << at;
        at += static_cast<size_t>(n);
      }
    }
  }
}

// A Shift-JIS story shows the Japanese table: each of its characters must
// have a Shift-JIS form, or it would be drawn as '?'.
TEST_F(SystemTextTest, TheJapaneseTableHasAShiftJisFormForEveryCharacter) {
  for (int i = 0; i < SystemTextCount; ++i) {
    const std::string utf8 = SystemTextUtf8(SystemJapanese, static_cast<SystemTextId>(i));
    const std::string sjis = Utf8ToCp932(utf8.data(), utf8.size());
    EXPECT_EQ(Cp932ToUtf8(sjis.data(), sjis.size()), utf8)
        << SystemTextKey(static_cast<SystemTextId>(i));
  }
}

// The typed messages fill a 100-byte buffer and the notes a 160-byte one;
// each text fits whole in either encoding.
TEST_F(SystemTextTest, MessagesAndNotesFitTheirBuffers) {
  const struct {
    SystemTextId first, last;
    size_t room;
  } ranges[] = {{TextNameBlankOrHalfWidth, TextMessageNone, 99},
                {TextScriptChanged, TextScriptChanged, 159}};
  for (const auto& r : ranges)
    for (int i = r.first; i <= r.last; ++i)
      for (int language = 0; language < SystemLanguageCount; ++language) {
        const std::string utf8 =
            SystemTextUtf8(static_cast<SystemLanguage>(language), static_cast<SystemTextId>(i));
        EXPECT_LE(utf8.size(), r.room) << SystemTextKey(static_cast<SystemTextId>(i));
      }
}

TEST_F(SystemTextTest, TheLanguageAndTheEncodingChooseTheText) {
  const struct {
    const char* tag;
    int encoding;
    std::string save;
  } cases[] = {
      {"ja", TextShiftJis, "\x83\x5a\x81\x5b\x83\x75"},
      {"ja-JP", TextUtf8, "セーブ"},
      {"", TextUtf8, "セーブ"},
      {"en", TextUtf8, "Save"},
      {"en-GB", TextUtf8, "Save"},
      {"fr", TextUtf8, "Save"},  // a language without a table of its own reads English
      {"ko", TextUtf8, "Save"},
  };
  for (const auto& c : cases) {
    SetSystemTextLanguage(c.tag);
    SetTextEncoding(c.encoding);
    EXPECT_EQ(SystemText(TextMenuSave), c.save) << c.tag;
  }
  // A text handed out stays the same until the language or encoding changes,
  // and then follows at once.
  SetSystemTextLanguage("en");
  SetTextEncoding(TextUtf8);
  EXPECT_STREQ(SystemText(TextConfirmQuit), "Quit the game?");
  SetSystemTextLanguage("ja");
  EXPECT_STREQ(SystemText(TextConfirmQuit), "ゲームを終了しますか？");
  EXPECT_EQ(SystemTextColumn(TextHelpMenu, 0), "メニュー");
  EXPECT_EQ(SystemTextColumn(TextHelpMenu, 3), "B");
  EXPECT_EQ(SystemTextColumn(TextHelpMenu, 4), "");
  EXPECT_STREQ(SystemText(static_cast<SystemTextId>(SystemTextCount)), "");
  EXPECT_STREQ(SystemText(static_cast<SystemTextId>(-1)), "");
}

}  // namespace
