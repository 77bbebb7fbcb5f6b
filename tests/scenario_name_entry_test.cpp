// Name entry and name slots: the check of a typed name, the typed error messages and
// their dismissal, the input position, and names set by the script.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/input.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "scenario/name_board.h"
#include "scenario/name_entry.h"
#include "scenario/text_window.h"
#include "shell/system_menu.h"
#include "support/game_folder.h"
#include "support/game_test.h"

namespace {

constexpr int kAlert = 9001;

class NameEntryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    media.alertSound = kAlert;
    CollectTrace(1);
  }

  void PutName(int slot, const std::string& utf8) {
    std::string sjis = ToSjis(utf8);
    std::memset(names.slots[slot], 0, sizeof names.slots[slot]);
    std::memcpy(names.slots[slot], sjis.data(), sjis.size() < 10 ? sjis.size() : 10);
  }
};

TEST_F(NameEntryTest, ValidateName) {
  struct Case {
    const char* name;
    std::string sjis;
    int verdict;
  } cases[] = {
      {"empty", "", kNameEmpty},
      {"one full-width character", ToSjis("雪"), kNameAccepted},
      {"four full-width characters", ToSjis("ゆきのは"), kNameAccepted},
      {"half-width letter first", ToSjis("aゆき"), kNameHasBlankOrHalfWidth},
      {"half-width letter last", ToSjis("ゆきa"), kNameHasBlankOrHalfWidth},
      {"half-width katakana", ToSjis("ゆｷ"), kNameHasBlankOrHalfWidth},
      {"ASCII space", ToSjis("ゆ き"), kNameHasBlankOrHalfWidth},
      {"full-width space", ToSjis("ゆ　き"), kNameHasBlankOrHalfWidth},
      {"full-width space alone", ToSjis("　"), kNameHasBlankOrHalfWidth},
      {"digits", "12", kNameHasBlankOrHalfWidth},
  };
  for (const Case& c : cases) {
    char slot[10] = {};
    std::memcpy(slot, c.sjis.data(), c.sjis.size() < 9 ? c.sjis.size() : 9);
    EXPECT_EQ(ValidateName(slot), c.verdict) << c.name;
  }
  // Eight bytes of full-width text with no terminator among them is accepted.
  char full[10];
  std::memcpy(full, ToSjis("ゆきのはな").data(), 10);
  EXPECT_EQ(ValidateName(full), kNameAccepted);
}

// The two rules side by side: a kana story's (today's rule, Shift-JIS) and
// that of a story in Latin letters (UTF-8), on the same names.
TEST_F(NameEntryTest, ValidateNameByTheStorysLetters) {
  struct Case {
    const char* name;  // as the story's encoding writes it
    int kana;          // verdict in a kana story
    int latin;         // verdict in a story in Latin letters
  } cases[] = {
      {"", kNameEmpty, kNameEmpty},
      {"Alex Kim", kNameHasBlankOrHalfWidth, kNameAccepted},
      {"Alex", kNameHasBlankOrHalfWidth, kNameAccepted},
      {"R2D2", kNameHasBlankOrHalfWidth, kNameAccepted},
      {"a b c d", kNameHasBlankOrHalfWidth, kNameAccepted},
      {" Alex", kNameHasBlankOrHalfWidth, kNameNotLatin},
      {"Alex ", kNameHasBlankOrHalfWidth, kNameNotLatin},
      {"Al  ex", kNameHasBlankOrHalfWidth, kNameNotLatin},
      {" ", kNameHasBlankOrHalfWidth, kNameNotLatin},
      {"O'Neil", kNameHasBlankOrHalfWidth, kNameNotLatin},
      {"Zo\xC3\xAB", kNameHasBlankOrHalfWidth, kNameNotLatin},  // Zoë: letters are A-Z only
  };
  for (const Case& c : cases) {
    char slot[10] = {};
    std::memcpy(slot, c.name, std::strlen(c.name) < 9 ? std::strlen(c.name) : 9);
    EXPECT_EQ(ValidateNameAs(slot, NameBoardKana), c.kana) << c.name;
    EXPECT_EQ(ValidateNameAs(slot, NameBoardLatin), c.latin) << c.name;
  }
  // A Shift-JIS story keeps the kana rule whatever its settings say.
  char alex[10] = "Alex";
  EXPECT_EQ(ValidateName(alex), kNameHasBlankOrHalfWidth);
}

// A Japanese story written in UTF-8 has the kana rule on its characters.
TEST_F(NameEntryTest, ValidateKanaNamesWrittenInUtf8) {
  struct Case {
    const char* name;
    int verdict;
  } cases[] = {
      {"みを", kNameAccepted},  // continuation bytes a Shift-JIS walk would refuse
      {"旅人", kNameAccepted},
      {"ゆ", kNameAccepted},
      {"ゆa", kNameHasBlankOrHalfWidth},
      {"ゆ き", kNameHasBlankOrHalfWidth},
      {"ゆ\xE3\x80\x80", kNameHasBlankOrHalfWidth},  // ideographic space
      {"\xEF\xBD\xB1", kNameHasBlankOrHalfWidth},    // half-width katakana ｱ
      {"\xE3\x81", kNameHasBlankOrHalfWidth},        // cut short
  };
  SetTextEncoding(TextUtf8);
  for (const Case& c : cases) {
    char slot[10] = {};
    std::memcpy(slot, c.name, std::strlen(c.name) < 9 ? std::strlen(c.name) : 9);
    EXPECT_EQ(ValidateNameAs(slot, NameBoardKana), c.verdict) << c.name;
  }
  SetTextEncoding(TextShiftJis);
}

// An empty name takes the default in the story's own letters.
TEST_F(NameEntryTest, TheDefaultNameIsInTheStorysLetters) {
  struct Case {
    int encoding;
    const char* language;
    std::string name;
  } cases[] = {
      {TextShiftJis, "ja", ToSjis("旅人")}, {TextUtf8, "ja", "旅人"}, {TextUtf8, "en", "Traveler"}};
  for (const Case& c : cases) {
    SetTextEncoding(c.encoding);
    SetSystemTextLanguage(c.language);
    nameEntry.slot = 2;
    PutName(2, "");
    CheckEnteredName();
    EXPECT_EQ(std::string(names.slots[2]), c.name) << c.language;
    EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 0);
  }
  SetTextEncoding(TextShiftJis);
  SetSystemTextLanguage("ja");
}

TEST_F(NameEntryTest, AcceptedNameContinuesOnANewRow) {
  nameEntry.slot = 3;
  PutName(3, "ゆきのは");
  CheckEnteredName();
  EXPECT_EQ(page.newlinePending, 1);
  EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 0);
  EXPECT_EQ(nameEntry.slot, 0);
  EXPECT_EQ(nameEntry.errorShown, 0);
  EXPECT_EQ(nameEntry.messageTyping, 0);
}

TEST_F(NameEntryTest, WrongNameStartsItsMessageAndKeepsTheText) {
  struct Case {
    const char* name;
    const char* typed;
    int message;
  } cases[] = {
      {"half-width", "ゆa", kNameHasBlankOrHalfWidth},
      {"full-width space", "　", kNameHasBlankOrHalfWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    nameEntry.slot = 1;
    PutName(1, c.typed);
    CheckEnteredName();
    EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 1);
    EXPECT_EQ(nameEntry.errorShown, 1);
    EXPECT_EQ(nameEntry.messageTyping, 1);
    EXPECT_EQ(nameEntry.messageIndex, c.message);
    EXPECT_EQ(page.newlinePending, 0);
    EXPECT_EQ(std::string(names.slots[1]), ToSjis(c.typed));
  }
}

// Nothing typed is no error: the slot takes the default name and the story
// goes on.
TEST_F(NameEntryTest, AnEmptyEntryTakesTheDefaultName) {
  nameEntry.slot = 3;
  PutName(3, "");
  CheckEnteredName();
  EXPECT_EQ(std::string(names.slots[3]), ToSjis("旅人"));
  EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 0);
  EXPECT_EQ(nameEntry.errorShown, 0);
  EXPECT_EQ(page.newlinePending, 1);
}

TEST_F(NameEntryTest, MessageIsTypedOneCharacterEveryThreeFramesBelowTheRow) {
  page.currentRow = 1;
  nameEntry.slot = 0;
  PutName(0, "a");
  CheckEnteredName();  // half-width: "空白か半角文字が入っています。"
  const std::string full = ToSjis("空白か半角文字が入っています。");
  for (int frame = 1; frame <= 3 * 15 + 3; ++frame) {
    input = InputState{};
    NameEntryStep();
    const size_t shown = static_cast<size_t>(frame / 3) * 2;
    EXPECT_EQ(std::string(systemMessage.messageBuffer), full.substr(0, shown)) << frame;
  }
  EXPECT_EQ(nameEntry.messageTyping, 0);
  EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 1);
  EXPECT_TRUE(TraceHas("DrawText 80 524 "));
  EXPECT_FALSE(TraceHas("ReadTextInput"));
}

TEST_F(NameEntryTest, ClickOrEnterDismissesTheMessageAndOpensTheEntryAgain) {
  struct Case {
    const char* name;
    bool enter;
  } cases[] = {{"click", false}, {"Enter", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    page.currentRow = 0;
    nameEntry.slot = 4;
    PutName(4, "ゆa");
    CheckEnteredName();
    for (int frame = 0; frame < 4; ++frame) NameEntryStep();
    ASSERT_NE(systemMessage.messageBuffer[0], 0);
    trace.clear();
    if (c.enter) {
      input.keyHold[KeyEnter] = 1;
    } else {
      input.mouseLeftHold = 1;
    }
    NameEntryStep();
    // The press is consumed and the entry opens in the same frame, one row below row 0.
    if (c.enter) {
      EXPECT_EQ(input.keyHold[KeyEnter], 2);
    } else {
      EXPECT_EQ(input.mouseLeftHold, 2);
    }
    EXPECT_TRUE(TraceHas("ReadTextInput 80 496 8 "));
    EXPECT_EQ(systemMessage.messageBuffer[0], 0);
    // The text still in the slot is checked again: the message shows once more.
    EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 1);
    EXPECT_EQ(nameEntry.messagePosition, 0);
  }
}

TEST_F(NameEntryTest, StartPlaysTheAlertThenOpensTheEntry) {
  page.currentRow = 2;
  StartNameEntry(5);
  EXPECT_TRUE(TraceHas("PlaySound unknown:9001 once"));
  EXPECT_TRUE(TraceHas("ReadTextInput 80 552 8 "));
  EXPECT_LT(trace.find("PlaySound"), trace.find("ReadTextInput"));
}

// The entry opens over a field (its box and prompt) drawn just before it, at
// the entry's place, on every row; an error message is shown without it.
TEST_F(NameEntryTest, TheEntryOpensOverItsField) {
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    SetUp();
    page.currentRow = row;
    page.nameFieldImage = 77;
    PutName(5, "a");  // what the abandoned entry leaves is refused
    StartNameEntry(5);
    const std::string field = " 72 " + std::to_string(463 + 28 * (row + 1)) + " t=1";
    ASSERT_TRUE(TraceHas(field)) << trace;
    EXPECT_LT(trace.find(field), trace.find("ReadTextInput"));
    // The refused name's message types itself where the entry was, alone.
    trace.clear();
    for (int frame = 0; frame < 6; ++frame) NameEntryStep();
    EXPECT_FALSE(TraceHas(field)) << trace;
  }
}

TEST_F(NameEntryTest, SlotOutsideTheTenDoesNothing) {
  for (int slot : {-1, 10, 99}) {
    StartNameEntry(slot);
    EXPECT_EQ(trace, "") << slot;
    EXPECT_EQ(WaitFlagRef(WaitFlagNameEntry), 0);
  }
}

TEST_F(NameEntryTest, ScriptSetsSlotTwoAlwaysTerminated) {
  struct Case {
    const char* name;
    int flag;
    std::string field;
    std::string expected;
  } cases[] = {
      {"four full-width characters", 0, ToSjis("ゆきのは"), ToSjis("ゆきのは")},
      {"flag 1 changes nothing", 1, ToSjis("ゆきのは"), ToSjis("まえ")},
      {"five full-width characters keep four", 0, ToSjis("ゆきのはな"), ToSjis("ゆきのは")},
      {"long half-width text keeps nine bytes", 0, "abcdefghijklmnopqrs", "abcdefghi"},
      {"a character is never split", 0, "abcdefgh" + ToSjis("ゆ"), "abcdefgh"},
      {"empty field empties the slot", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutName(2, "まえ");
    std::memset(names.slots[2] + 4, 'z', 6);  // stale bytes after the old name
    names.slots[2][4] = 0;
    SetNameFromScript(c.flag, c.field.c_str());
    EXPECT_EQ(std::string(names.slots[2]), c.expected);
    EXPECT_NE(std::memchr(names.slots[2], 0, 10), nullptr);
    EXPECT_EQ(names.slots[1][0], 0);
    EXPECT_EQ(names.slots[3][0], 0);
  }
}

// A name the script sets, by the story's encoding: the slot keeps whole
// characters up to 9 bytes; in UTF-8 a longer name is also kept whole (up to
// 63 bytes of whole characters) and is the name shown; in Shift-JIS the cut
// name is the name, as it always was.
TEST_F(NameEntryTest, ScriptNamesAreCutBetweenCharactersByTheStorysEncoding) {
  std::string e31;
  for (int i = 0; i < 31; ++i) e31 += "é";  // 62 bytes
  struct Case {
    const char* name;
    int encoding;
    std::string field;
    std::string slot;   // the record's form
    std::string whole;  // kept beside it ("" when the slot holds it)
  } cases[] = {
      {"short Latin", TextUtf8, "Alex", "Alex", ""},
      {"three kana fill nine bytes", TextUtf8, "みなみ", "みなみ", ""},
      {"four kana keep three", TextUtf8, "みなみこ", "みなみ", "みなみこ"},
      {"an accent at the ninth byte is not split", TextUtf8, "abcdefghé", "abcdefgh", "abcdefghé"},
      {"accents inside", TextUtf8, "Café au lait", "Café au ", "Café au lait"},
      {"Hangul", TextUtf8, "김민준이", "김민준", "김민준이"},
      {"four-byte characters", TextUtf8, "ab😀😀", "ab😀", "ab😀😀"},
      {"a whole name stops at 63 bytes between characters", TextUtf8, e31 + "éé", "éééé", e31},
      {"empty", TextUtf8, "", "", ""},
      {"Shift-JIS keeps only the cut name", TextShiftJis, ToSjis("アレクサンドラ"),
       ToSjis("アレクサ"), ""},
      {"Shift-JIS lead byte at the end is left out", TextShiftJis, "abc\x82", "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTextEncoding(c.encoding);
    std::memset(names.whole[2], 'z', sizeof names.whole[2] - 1);  // a stale whole name
    SetNameFromScript(0, c.field.c_str());
    EXPECT_EQ(std::string(names.slots[2]), c.slot);
    EXPECT_EQ(std::string(names.whole[2]), c.whole);
    EXPECT_EQ(std::string(NameOf(2)), c.whole.empty() ? c.slot : c.whole);
  }
  SetTextEncoding(TextShiftJis);
}

// Names converted with the language shown: a four-kana name of 8 Shift-JIS
// bytes is 12 in UTF-8, kept whole beside its cut slot, and whole again (in
// its slot) back in Shift-JIS.
TEST_F(NameEntryTest, NamesConvertedToTheOtherEncodingStayWhole) {
  PutName(2, "みなみこ");
  PutName(4, "ミナ");
  ConvertNames(TextShiftJis, TextUtf8);
  EXPECT_EQ(std::string(names.slots[2]), "みなみ");
  EXPECT_EQ(std::string(NameOf(2)), "みなみこ");
  EXPECT_EQ(std::string(NameOf(4)), "ミナ");
  EXPECT_EQ(names.whole[4][0], 0);
  ConvertNames(TextUtf8, TextShiftJis);
  EXPECT_EQ(std::string(names.slots[2]), ToSjis("みなみこ"));
  EXPECT_EQ(names.whole[2][0], 0);
  EXPECT_EQ(std::string(NameOf(4)), ToSjis("ミナ"));
}

}  // namespace
