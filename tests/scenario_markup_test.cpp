// Inline markup read as the game and the tools read it: spans of ruby and
// colour, what the tools report of a malformed one, and how marked text is
// measured and wrapped (a ruby's word and its reading never part).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_markup.h"
#include "scenario/line_wrap.h"

namespace {

// One width unit per byte, times the size: a reading at the ruby's size
// measures less than its bytes at the text's.
int ByteWidth(const std::string& text, int size) {
  return static_cast<int>(text.size()) * size;
}

std::string Describe(const std::vector<MarkedRun>& runs) {
  std::string out;
  for (const MarkedRun& run : runs) {
    out += "[" + run.text;
    if (!run.ruby.empty()) out += "^" + run.ruby;
    if (run.coloured) {
      char hex[8];
      snprintf(hex, sizeof hex, "%06x", run.colour);
      out += std::string("#") + hex;
    }
    out += "]";
  }
  return out;
}

TEST(Markup, TextIsReadIntoRunsOfWordsRubyAndColour) {
  struct Case {
    const char* name;
    std::string text;
    bool shiftJis;
    const char* runs;
    bool wellFormed;  // the tools report nothing
  };
  const Case cases[] = {
      {"plain text is one run", "a plain line", false, "[a plain line]", true},
      {"ruby over a word", "Read {kanji|kan-ji} here", false, "[Read ][kanji^kan-ji][ here]", true},
      {"colour over words", "the {color=ff8800|warm light} fades", false,
       "[the ][warm light#ff8800][ fades]", true},
      {"upper-case hex digits", "{color=00AAff|x}", false, "[x#00aaff]", true},
      {"two spans side by side", "{a|b}{c|d}", false, "[a^b][c^d]", true},
      {"'{{' is a '{' shown", "x {{y} z", false, "[x {y} z]", true},
      {"an unclosed '{' is shown as written", "{abc|def", false, "[{abc|def]", false},
      {"a '{' with no '|' is shown as written", "{abc} d", false, "[{abc} d]", false},
      {"an empty base is shown as written", "{|abc}", false, "[{|abc}]", false},
      {"a nested span leaves the outer '{' as written", "{a{b|c}|d}", false, "[{a][b^c][|d}]",
       false},
      {"a bad colour is a ruby over its text", "{color=red|x}", false, "[color=red^x]", false},
      {"UTF-8 Japanese ruby", "{\xE6\xBC\xA2\xE5\xAD\x97|\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x98}",
       false, "[\xE6\xBC\xA2\xE5\xAD\x97^\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x98]", true},
      // "ボ" (83 7B), "ポ" (83 7C) and "マ" (83 7D) end in the bytes of '{',
      // '|' and '}': in Shift-JIS they are characters, never markup.
      {"Shift-JIS trail bytes are not markup", "\x83\x7B\x83\x7C\x83\x7D", true,
       "[\x83\x7B\x83\x7C\x83\x7D]", true},
      {"a Shift-JIS ruby whose words end in those bytes", "{\x83\x7B\x83\x7D|\x83\x7C}", true,
       "[\x83\x7B\x83\x7D^\x83\x7C]", true},
      {"the same bytes read as UTF-8 are markup", "{\x83\x7B", false, "[{\x83\x7B]", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(SplitMarkedText(c.text.c_str(), 1000, c.shiftJis)), c.runs) << c.name;
    EXPECT_EQ(FindMarkupProblem(c.text, c.shiftJis).message.empty(), c.wellFormed) << c.name;
  }
}

TEST(Markup, TheToolsSayWhatIsWrongAndWhere) {
  struct Case {
    std::string text;
    int offset;  // -1: nothing wrong
    const char* words;
  };
  const Case cases[] = {
      {"fine {a|b} and {color=123456|c} and {{", -1, ""},
      {"x {abc|def", 2, "not closed"},
      {"x {abc", 2, "not closed"},
      {"ab {|def}", 3, "no word before"},
      {"{abc|}", 0, "nothing after"},
      {"{color=ff0000|}", 0, "the words to colour"},
      {"ok {a|b} {a{b|c}|d}", 9, "do not nest"},
      {"{a|b|c}", 0, "one '|'"},
      {"{abc} d", 0, "needs a '|'"},
      {"{color=ff00|x}", 0, "six hex digits"},
      {"{color=gg0000|x}", 0, "six hex digits"},
      {"{color=ff00000|x}", 0, "six hex digits"},
  };
  for (const Case& c : cases) {
    const MarkupProblem p = FindMarkupProblem(c.text, false);
    EXPECT_EQ(p.offset, c.offset) << c.text;
    EXPECT_NE(p.message.find(c.words), std::string::npos) << c.text << ": " << p.message;
  }
}

TEST(Markup, SpokenTextIsTheWordsWithoutMarkupOrReadings) {
  EXPECT_EQ(ShownWords("Read {kanji|kan-ji} in {color=ff0000|red}.", 1000, false),
            "Read kanji in red.");
  EXPECT_EQ(ShownWords("{{braces}", 1000, false), "{braces}");
  EXPECT_EQ(ShownWords("no markup", 4, false), "no m");
}

TEST(Markup, ARubysWordTakesTheWiderOfItselfAndItsReading) {
  const int size = 18;
  const int ruby = RubyFontSize(size);
  ASSERT_LT(ruby, size);
  struct Case {
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"abc", 3 * size},
      {"x{ab|c}y", (1 + 2 + 1) * size},        // the word is wider
      {"x{a|bcdefgh}y", 2 * size + 7 * ruby},  // the reading is wider
      {"{color=ff0000|abc}d", 4 * size},       // colour takes no room
      {"{{", 1 * size},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MarkedWidth(c.text, 1000, false, size, ByteWidth), c.width) << c.text;
}

TEST(Markup, WrappingNeverPartsARubyFromItsWord) {
  // Ten-pixel characters in a 60-pixel row: "aa {bbbb|r} cc" as characters,
  // the span one of them.
  std::vector<std::string> chars = SplitCharacters("aa ");
  chars.push_back("{bbbb|r}");
  for (const std::string& c : SplitCharacters(" cc dd")) chars.push_back(c);
  const auto width = [](const std::string& t) {
    return MarkedWidth(t.c_str(), 1000, false, 10, ByteWidth);
  };
  const std::vector<int> breaks = WrapRows(chars, 60, width);
  // "aa " and the span (40) fit in 60 only after a break: the span starts
  // row 2 whole, with what follows it.
  ASSERT_FALSE(breaks.empty());
  EXPECT_EQ(breaks[0], 3);

  // A ruby wider than its word makes the unit as wide as the reading.
  std::vector<std::string> wide = SplitCharacters("ab ");
  wide.push_back("{c|" + std::string(20, 'r') + "}");
  const std::vector<int> wideBreaks = WrapRows(wide, 60, [](const std::string& t) {
    return MarkedWidth(t.c_str(), 1000, false, 10, ByteWidth);
  });
  // 20 readings at size 6 are 120 pixels: alone on its row, after "ab ".
  ASSERT_EQ(wideBreaks.size(), 1u);
  EXPECT_EQ(wideBreaks[0], 3);

  // Japanese breaks between any characters, but not before a closing mark
  // that follows a span: the span goes down with the "。".
  std::vector<std::string> ja = SplitCharacters("\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82");
  ja.push_back("{\xE6\xBC\xA2|\xE3\x81\x8B\xE3\x82\x93}");
  ja.push_back("\xE3\x80\x82");  // 。
  const std::vector<int> jaBreaks = WrapRows(ja, 130, [](const std::string& t) {
    return MarkedWidth(t.c_str(), 1000, false, 10, ByteWidth);
  });
  // あああ (90) and the span (its reading, 36) fit in 130, "。" (30) does
  // not: the break falls before the span, which goes down with the "。".
  ASSERT_EQ(jaBreaks.size(), 1u);
  EXPECT_EQ(jaBreaks[0], 3);
}

}  // namespace
