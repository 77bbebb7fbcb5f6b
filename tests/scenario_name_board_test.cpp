// The name board's rules: the marks ゛ and ゜ on kana, the moves of the lit
// key over empty cells, wide keys and the edges, and what the keys do to a
// name within the name box's bytes, in Shift-JIS and in UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "scenario/name_board.h"
#include "support/game_folder.h"

namespace {

TEST(NameBoard, MarksVoiceAndUnvoiceKana) {
  struct Case {
    uint32_t from;
    bool semi;
    uint32_t to;  // 0: the mark does not apply
  } cases[] = {
      {0x304B, false, 0x304C},  // か → が
      {0x304C, false, 0x304B},  // が → か
      {0x3064, false, 0x3065},  // つ → づ (past the small っ)
      {0x3068, false, 0x3069},  // と → ど
      {0x306F, false, 0x3070},  // は → ば
      {0x306F, true, 0x3071},   // は → ぱ
      {0x3071, false, 0x3070},  // ぱ → ば
      {0x3070, true, 0x3071},   // ば → ぱ
      {0x3071, true, 0x306F},   // ぱ → は
      {0x30DB, true, 0x30DD},   // ホ → ポ
      {0x30AB, false, 0x30AC},  // カ → ガ
      {0x30A6, false, 0x30F4},  // ウ → ヴ
      {0x30F4, false, 0x30A6},  // ヴ → ウ
      {0x3046, false, 0},       // う: no ゔ in Shift-JIS
      {0x304B, true, 0},        // か takes no ゜
      {0x3042, false, 0},       // あ
      {0x3093, true, 0},        // ん
      {0x3063, false, 0},       // っ
      {'A', false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkedKana(c.from, c.semi), c.to) << std::hex << c.from;
}

TEST(NameBoard, TheLitKeyMovesOverEmptyCellsAndWideKeysAndWraps) {
  struct Case {
    const char* what;
    int layout, row, column, dx, dy;
    int toRow, toColumn;
  } cases[] = {
      {"right", NameBoardKana, 0, 0, 1, 0, 0, 1},
      {"left wraps", NameBoardKana, 0, 0, -1, 0, 0, 12},
      {"up wraps to the last row", NameBoardKana, 0, 3, 0, -1, 5, 3},
      {"down past や's empty cell", NameBoardKana, 0, 7, 0, 1, 2, 7},
      {"right past や's empty cell", NameBoardKana, 1, 6, 1, 0, 1, 8},
      {"down past わ's empty cells to delete", NameBoardKana, 2, 9, 0, 1, 5, 9},
      {"right across the switch key", NameBoardKana, 5, 1, 1, 0, 5, 4},
      {"left across delete", NameBoardKana, 5, 6, -1, 0, 5, 3},
      {"right from done wraps", NameBoardKana, 5, 10, 1, 0, 5, 0},
      {"latin: down from a digit to the space", NameBoardLatin, 1, 11, 0, 1, 2, 11},
      {"latin: right off the space wraps", NameBoardLatin, 2, 10, 1, 0, 2, 0},
      {"outside the grid starts at the first key", NameBoardKana, 9, 40, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    int row = c.row, column = c.column;
    MoveNameBoardFocus(c.layout, &row, &column, c.dx, c.dy);
    EXPECT_EQ(row, c.toRow) << c.what;
    EXPECT_EQ(column, c.toColumn) << c.what;
    EXPECT_NE(NameBoardKeyAt(c.layout, 0, row, column).kind, BoardKeyNone) << c.what;
  }
}

TEST(NameBoard, EveryCellUnderAKeysBoxIsThatKey) {
  for (int layout : {NameBoardKana, NameBoardLatin}) {
    for (int row = 0; row < NameBoardRows(layout); ++row) {
      for (int column = 0; column < kNameBoardColumns; ++column) {
        const NameBoardKey key = NameBoardKeyAt(layout, 0, row, column);
        int x1, y1, x2, y2, r = -1, c = -1;
        if (key.kind == BoardKeyNone) continue;
        NameBoardKeyBox(layout, row, key, &x1, &y1, &x2, &y2);
        ASSERT_TRUE(NameBoardCellAt(layout, x1 + 1, (y1 + y2) / 2, &r, &c));
        EXPECT_EQ(NameBoardKeyAt(layout, 0, r, c).firstColumn, key.firstColumn);
        EXPECT_FALSE(NameBoardCellAt(layout, x2 + 1, y2 + 1, &r, &c) && r == row && c == column);
        // Inside the screen and above the text window (which starts at 420).
        EXPECT_GE(x1, 0);
        EXPECT_LE(x2, 800);
        EXPECT_LT(y2, 420);
      }
    }
  }
}

class NameBoardKeys : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { SetTextEncoding(GetParam()); }
  void TearDown() override { SetTextEncoding(TextShiftJis); }
  std::string Enc(const std::string& utf8) { return GetParam() == TextUtf8 ? utf8 : ToSjis(utf8); }
  // Presses kana keys by (row, column) into name.
  void Press(std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& cell : cells)
      PressNameBoardKey(NameBoardKana, &shifted, cell.first, cell.second, name, 8);
  }
  int shifted = 0;
  char name[32] = {};
};

TEST_P(NameBoardKeys, KanaMarksSwitchAndDelete) {
  Press({{0, 5}, {0, 12}});  // は, ゛
  EXPECT_EQ(std::string(name), Enc("ば"));
  Press({{1, 12}});  // ゜
  EXPECT_EQ(std::string(name), Enc("ぱ"));
  Press({{5, 0}, {0, 1}});  // katakana, カ
  EXPECT_EQ(std::string(name), Enc("ぱカ"));
  Press({{5, 5}});  // 削除
  EXPECT_EQ(std::string(name), Enc("ぱ"));
  Press({{5, 5}, {5, 5}, {0, 12}});  // erasing an empty name, a mark on nothing
  EXPECT_EQ(std::string(name), "");
  EXPECT_EQ(PressNameBoardKey(NameBoardKana, &shifted, 5, 11, name, 8), BoardKeyDone);
}

TEST_P(NameBoardKeys, TheNameStaysWithinItsBytesInWholeCharacters) {
  Press({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  // Eight bytes: four kana in Shift-JIS, two in UTF-8 (three bytes each).
  EXPECT_EQ(std::string(name), Enc(GetParam() == TextUtf8 ? "ああ" : "ああああ"));
  EXPECT_LE(std::strlen(name), 8u);
}

INSTANTIATE_TEST_SUITE_P(Encodings, NameBoardKeys, ::testing::Values(TextShiftJis, TextUtf8));

TEST(NameBoard, LatinKeysTakeSingleSpacesBetweenWords) {
  SetTextEncoding(TextUtf8);
  int shifted = 0;
  char name[32] = {};
  const int space = 10, lastRow = NameBoardRows(NameBoardLatin) - 1;
  // A space first is refused, then A, l (small letters), two spaces, K, 7.
  for (const auto& cell : std::initializer_list<std::pair<int, int>>{{2, space},
                                                                     {0, 0},
                                                                     {lastRow, 0},
                                                                     {0, 11},
                                                                     {2, space},
                                                                     {2, space},
                                                                     {lastRow, 0},
                                                                     {0, 10},
                                                                     {2, 7}})
    PressNameBoardKey(NameBoardLatin, &shifted, cell.first, cell.second, name, 8);
  EXPECT_EQ(std::string(name), "Al K7");
  SetTextEncoding(TextShiftJis);
}

TEST(NameBoard, TheLayoutFollowsTheStorysEncodingAndLanguage) {
  EXPECT_EQ(NameBoardLayoutFor(TextShiftJis, "ja"), NameBoardKana);
  EXPECT_EQ(NameBoardLayoutFor(TextShiftJis, "en"), NameBoardKana);  // Shift-JIS is Japanese
  EXPECT_EQ(NameBoardLayoutFor(TextUtf8, "ja"), NameBoardKana);
  EXPECT_EQ(NameBoardLayoutFor(TextUtf8, "ja-JP"), NameBoardKana);
  EXPECT_EQ(NameBoardLayoutFor(TextUtf8, "en"), NameBoardLatin);
  EXPECT_EQ(NameBoardLayoutFor(TextUtf8, "fr"), NameBoardLatin);
  EXPECT_EQ(NameBoardLayoutFor(TextUtf8, "jam"), NameBoardLatin);  // Jamaican, not Japanese
}

}  // namespace
