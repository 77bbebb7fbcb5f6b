// Wrapping a line into rows: Latin text between words (a word wider than a
// row broken inside), Japanese between characters with the line-break rules.
// Widths here are 10 px a character, so a row of room 100 holds 10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/line_wrap.h"

namespace {

int TenEach(const std::string& text) {
  return 10 * static_cast<int>(SplitCharacters(text).size());
}

// The rows the text wraps into, for the room.
std::vector<std::string> Rows(const std::string& text, int room) {
  const std::vector<std::string> chars = SplitCharacters(text);
  const std::vector<int> breaks = WrapRows(chars, room, TenEach);
  std::vector<std::string> rows(1);
  size_t next = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (next < breaks.size() && static_cast<int>(i) == breaks[next]) {
      rows.emplace_back();
      ++next;
    }
    rows.back() += chars[i];
  }
  return rows;
}

struct WrapCase {
  const char* what;
  const char* text;
  int room;
  std::vector<std::string> rows;
};

TEST(LineWrap, RowsBreakWhereEachScriptAllows) {
  const WrapCase cases[] = {
      {"fits whole", "short line", 100, {"short line"}},
      {"between words, the space kept at the row's end",
       "the lantern sways",
       100,
       {"the ", "lantern ", "sways"}},
      {"a word exactly filling the row", "abcdefghij klm", 100, {"abcdefghij ", "klm"}},
      {"trailing spaces take no room", "abcdefghij   klm", 100, {"abcdefghij   ", "klm"}},
      {"a word longer than a row is broken",
       "abcdefghijklmnopqrstuvwxyz",
       100,
       {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      {"punctuation stays with its word",
       "aaaa bbbbbbbbb, cc",
       100,
       {"aaaa ", "bbbbbbbbb, ", "cc"}},
      {"after a dash", "well-known-thing", 100, {"well-", "known-", "thing"}},
      {"accented letters are letters",
       "caf\xC3\xA9 au lait s'il",
       100,
       {"caf\xC3\xA9 au ", "lait s'il"}},
      {"Hangul wraps between words",
       "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94 "
       "\xEB\xB0\x98\xEA\xB0\x91\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4",
       60,
       {"\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94 ",
        "\xEB\xB0\x98\xEA\xB0\x91\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4"}},
      // Japanese: ten characters a row, any two may be broken between...
      {"Japanese between characters",
       "あいうえおかきくけこさしす",
       100,
       {"あいうえおかきくけこ", "さしす"}},
      // ...but 。 may not begin a row: it takes the character before it along.
      {"no row starts with 。",
       "あいうえおかきくけこ。さし",
       100,
       {"あいうえおかきくけ", "こ。さし"}},
      {"no row starts with 」", "あいうえおかきくけ」こ", 90, {"あいうえおかきく", "け」こ"}},
      {"no row starts with 、 or a small kana",
       "あいうえおかきくけっ、た",
       100,
       {"あいうえおかきく", "けっ、た"}},
      {"no row ends with 「",
       "あいうえおかきくけ「こさ」",
       100,
       {"あいうえおかきくけ", "「こさ」"}},
      {"Latin inside Japanese breaks as a word",
       "あいうえおか Hollowmere",
       100,
       {"あいうえおか ", "Hollowmere"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(Rows(c.text, c.room), c.rows) << c.what;
}

TEST(LineWrap, EveryRowFitsAndNothingIsLost) {
  std::string paragraph;
  for (int i = 0; paragraph.size() < 300; ++i)
    paragraph += (i % 3 == 0 ? "lantern " : i % 3 == 1 ? "a " : "snowbound ");
  for (int room : {70, 100, 250, 640}) {
    const std::vector<std::string> rows = Rows(paragraph, room);
    std::string joined;
    for (const std::string& row : rows) {
      std::string shown = row;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      EXPECT_LE(TenEach(shown), room) << room << ": " << row;
      joined += row;
    }
    EXPECT_EQ(joined, paragraph) << room;
  }
}

TEST(LineWrap, ARowTooNarrowForOneCharacterStillMovesOn) {
  // Each character stands alone rather than the wrap stalling.
  EXPECT_EQ(Rows("abc", 5), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Rows("", 100), (std::vector<std::string>{""}));
}

}  // namespace
