// Stories written in UTF-8, played through the replay program with the fonts
// the game ships: the text is drawn exactly as written (accents, a dash,
// Hangul), typed a whole character at a time, and a paragraph written on one
// line is wrapped into rows that end between words (Latin) or obey the
// line-break rules (Japanese), each fitting the window, going on to a new
// page after a click when the page is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system_text.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/text_measure.h"
#include "scenario/line_wrap.h"
#include "support/game_folder.h"

namespace {

const std::string kFontDir = std::string(HOLLOWMERE_BINARY_DIR) + "/game/resource/font/";
const char* const kFonts[] = {"GenBkBasR.ttf", "ipaexg.ttf", "NanumSquareR.ttf"};
constexpr int kRoom = 640;  // the standard text window less its margins
const char* const kRowPrefix[3] = {"DrawText 80 468 size=18 color=255,255,255 ",
                                   "DrawText 80 496 size=18 color=255,255,255 ",
                                   "DrawText 80 524 size=18 color=255,255,255 "};

std::string ReadWhole(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return std::string();
  std::string out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  fclose(f);
  return out;
}

// A UTF-8 story: its settings, the game's fonts and text0 written as UTF-8.
void WriteUtf8Story(GameFolder& folder, const std::string& language,
                    const std::vector<std::string>& lines) {
  folder.WriteFile("story.ini", "encoding = utf-8\nlanguage = " + language + "\n");
  for (const char* font : kFonts)
    folder.WriteFile(std::string("resource/font/") + font, ReadWhole(kFontDir + font));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  folder.WriteFile("resource/text/text0.txt", text);
  folder.WriteFile("resource/text/text1.txt", "#W,0,0\r\n");
}

// The text of row r drawn in the frame at a font size (the rows are size + 10
// pixels apart), unquoted ("<none>" when not drawn).
std::string Row(const ReplayResult& run, int frame, int r, int size = 18) {
  const std::string prefix = "DrawText 80 " + std::to_string(468 + (size + 10) * r) +
                             " size=" + std::to_string(size) + " color=255,255,255 ";
  for (const std::string& line : run.frame(frame)) {
    const size_t at = line.find(prefix);
    if (at == std::string::npos) continue;
    std::string quoted = line.substr(at + prefix.size());
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
      if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
      out += quoted[i];
    }
    return out;
  }
  return "<none>";
}

// Every page the run showed, in order, as its rows (a page is listed when
// the frame before a click ended its wait shows it).
std::vector<std::string> PageRows(const ReplayResult& run, const std::vector<int>& frames,
                                  int size = 18) {
  std::vector<std::string> rows;
  for (int f : frames)
    for (int r = 0; r < 3; ++r) {
      const std::string row = Row(run, f, r, size);
      if (row != "<none>" && !row.empty()) rows.push_back(row);
    }
  return rows;
}

// Width in pixels as the game draws a row, with the fonts of a story in `language`.
class RowMeasure {
 public:
  RowMeasure() : scope_(std::string(HOLLOWMERE_BINARY_DIR) + "/game") {
    SetTextEncoding(TextUtf8);
    const char* paths[3];
    for (int i = 0; i < 3; ++i) paths[i] = fonts_[i].c_str();
    SetTextFonts(paths, 3);
  }
  ~RowMeasure() {
    SetTextFonts(nullptr, 0);
    SetTextEncoding(TextShiftJis);
  }
  int Width(std::string row, int size = 18) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    int w = 0, h = 0;
    EXPECT_TRUE(MeasureText(row.c_str(), size, &w, &h));
    return w;
  }

 private:
  WorkingFolderScope scope_;
  std::string fonts_[3] = {"resource/font/GenBkBasR.ttf", "resource/font/ipaexg.ttf",
                           "resource/font/NanumSquareR.ttf"};
};

const std::string kCafe =
    "Caf\xC3\xA9 au lait, s'il vous pla\xC3\xAEt \xE2\x80\x94 \xC2\xBFqu\xC3\xA9 tal?";
const std::string kKorean =
    "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\xAC\xB8\xEC\x9E\xA5\xEB\x8F\x84 "
    "\xEA\xB7\xB8\xEB\x8C\x80\xEB\xA1\x9C \xEB\xB3\xB4\xEC\x9E\x85\xEB\x8B\x88\xEB\x8B\xA4.";

TEST(Utf8Story, TextIsTypedAWholeCharacterAtATimeAndDrawnExactly) {
  GameFolder folder;
  WriteUtf8Story(folder, "fr", {"#W,0,0", kCafe + "#w", "#e", kKorean + "#w"});
  const ReplayResult run =
      folder.Replay("10 click 500 300\n200 click 400 300\n320 click 400 300\n330 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(FrameHas(run, 199, std::string(kRowPrefix[0]) + "\"" + kCafe + "\""));
  EXPECT_TRUE(FrameHas(run, 319, std::string(kRowPrefix[0]) + "\"" + kKorean + "\""));
  // Row 0 grows one whole character a step: every text it shows is the one
  // before it and one more character of the line.
  for (const std::string& line : {kCafe, kKorean}) {
    const std::vector<std::string> chars = SplitCharacters(line);
    std::string expected;
    size_t next = 0;
    for (int f = 11; f < 320 && next < chars.size(); ++f) {
      const std::string row = Row(run, f, 0);
      if (row == expected || row.empty() || row == "<none>" ||
          (expected.empty() && row != chars[0]))
        continue;
      ASSERT_EQ(row, expected + chars[next]) << "frame " << f;
      expected = row;
      ++next;
    }
    EXPECT_EQ(expected, line);
  }
  EXPECT_EQ(run.stderrText.find("story.ini"), std::string::npos) << run.stderrText;
}

TEST(Utf8Story, TheShippedFontsDrawAccentsAndHangulAndNothingIsMissing) {
  RowMeasure measure;  // the game's fonts, in the order a Latin story uses them
  EXPECT_TRUE(TextFontsCover(kCafe));
  EXPECT_TRUE(TextFontsCover(kKorean));
  EXPECT_TRUE(TextFontsCover("\xE9\x9B\xAA\xE3\x81\xAE\xE5\xA4\x9C"));  // 雪の夜
  // Without the Hangul font the same line would not be covered.
  const char* latinOnly[] = {"resource/font/GenBkBasR.ttf"};
  SetTextFonts(latinOnly, 1);
  EXPECT_FALSE(TextFontsCover(kKorean));
  EXPECT_TRUE(TextFontsCover(kCafe));
}

std::string EnglishParagraph() {
  const char* const words[] = {"The",    "lantern", "swayed",  "at",      "the", "end",
                               "of",     "the",     "snowy",   "path,",   "and", "someone",
                               "waited", "under",   "it",      "without", "a",   "word;",
                               "the",    "wind",    "carried", "nothing", "but", "snow."};
  std::string out;
  for (int i = 0; out.size() < 300; ++i) {
    if (!out.empty()) out += ' ';
    out += words[i % 24];
  }
  return out;
}

TEST(Utf8Story, AnEnglishParagraphWrapsBetweenWordsFitsAndGoesOnToANewPage) {
  const std::string paragraph = EnglishParagraph();
  ASSERT_GE(paragraph.size(), 300u);
  GameFolder folder;
  WriteUtf8Story(folder, "en", {"#W,0,0", paragraph + "#w", "#e", "Done.#w"});
  // A click fills the page at once; the next ends the full page's wait and the
  // one after fills the rest.
  const ReplayResult run = folder.Replay(
      "10 click 500 300\n30 click 400 300\n60 click 400 300\n90 click 400 300\n"
      "120 click 400 300\n150 close\n59 shot en-wrap-page1.png\n119 shot en-wrap-page2.png\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The first page holds three rows and waits; the rest is on the next page.
  const std::vector<std::string> first = PageRows(run, {59});
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(Row(run, 65, 0), first[0]);
  const std::vector<std::string> rows = PageRows(run, {59, 119});
  std::string joined;
  RowMeasure measure;
  for (size_t i = 0; i < rows.size(); ++i) {
    joined += rows[i];
    if (i + 1 < rows.size()) {
      EXPECT_EQ(rows[i].back(), ' ') << "row " << i << " ends inside a word: " << rows[i];
    }
    EXPECT_LE(measure.Width(rows[i]), kRoom) << rows[i];
    EXPECT_GT(measure.Width(rows[i] + rows[(i + 1) % rows.size()].substr(0, 3)), 0);
  }
  EXPECT_EQ(joined, paragraph);
  EXPECT_GE(rows.size(), 4u);
}

// At the largest text size the same paragraph is wrapped for 26-pixel text:
// rows still end between words and fit the window, there are more of them,
// and they are 36 pixels apart.
TEST(Utf8Story, AtTheLargestTextSizeRowsAreWrappedForTheLargerText) {
  const std::string paragraph = EnglishParagraph();
  GameFolder folder;
  WriteUtf8Story(folder, "en", {"#W,0,0", paragraph + "#w", "#e", "Done.#w"});
  folder.WriteFile("config/preferences", "text-size largest\n");
  std::string log = "10 click 500 300\n270 close\n";
  for (int f = 30; f <= 240; f += 30) log += std::to_string(f) + " click 400 300\n";
  const ReplayResult run = folder.Replay(log, {"--config", folder.path() + "/config"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> rows = PageRows(run, {59, 119, 179, 239}, 26);
  std::string joined;
  RowMeasure measure;
  for (size_t i = 0; i < rows.size(); ++i) {
    joined += rows[i];
    if (i + 1 < rows.size()) {
      EXPECT_EQ(rows[i].back(), ' ') << "row " << i << ": " << rows[i];
    }
    EXPECT_LE(measure.Width(rows[i], 26), kRoom) << rows[i];
  }
  EXPECT_EQ(joined, paragraph);
  EXPECT_GE(rows.size(), 6u);  // about 50 characters a row
}

TEST(Utf8Story, AJapaneseParagraphWrapsWithoutARowStartingWithClosingPunctuation) {
  // Sentences of varied length, so that rows end at many different places.
  const char* const sentences[] = {"「雪の夜だ」と男は言った。", "灯りが揺れている。",
                                   "誰かが、その下で待っていた。", "「寒いですね」",
                                   "風は何も運ばなかった、雪のほかには。"};
  std::string paragraph;
  for (int i = 0; SplitCharacters(paragraph).size() < 150; ++i) paragraph += sentences[i % 5];
  GameFolder folder;
  WriteUtf8Story(folder, "ja", {"#W,0,0", paragraph + "#w", "#e", "終わり。#w"});
  const ReplayResult run = folder.Replay(
      "10 click 500 300\n30 click 400 300\n60 click 400 300\n90 click 400 300\n"
      "120 click 400 300\n150 close\n59 shot ja-wrap-page1.png\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> rows = PageRows(run, {59, 119});
  ASSERT_GE(rows.size(), 4u);
  std::string joined;
  RowMeasure measure;
  for (size_t i = 0; i < rows.size(); ++i) {
    joined += rows[i];
    const std::vector<std::string> chars = SplitCharacters(rows[i]);
    for (const char* bad : {"。", "」", "、"})
      EXPECT_NE(chars.front(), bad) << "row " << i << ": " << rows[i];
    EXPECT_NE(chars.back(), "「") << "row " << i << ": " << rows[i];
    EXPECT_LE(measure.Width(rows[i]), kRoom) << rows[i];
  }
  EXPECT_EQ(joined, paragraph);
}

}  // namespace

// The system's texts drawn in a story's language: a story in English (or in a
// language with no table of its own) draws the menu and the save screen from
// the English table, a Japanese story in UTF-8 from the Japanese one.
TEST(Utf8Story, TheSystemsTextsAreDrawnInTheStorysLanguage) {
  const struct {
    const char* language;
    const char* menuRow;
    const char* emptySlot;
  } cases[] = {
      {"en", "\"Quick save\"", "\"(empty)\""},
      {"fr", "\"Quick save\"", "\"(empty)\""},
      {"ja", "\"クイックセーブ\"", "\"（空き）\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    GameFolder folder;
    WriteUtf8Story(folder, c.language, {"#W,0,0", "Hello.#w", "#e"});
    // The story's first page, its menu, then the save screen from the menu.
    const ReplayResult run =
        folder.Replay("10 click 500 300\n60 press esc\n80 press enter\n120 close\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(FrameHas(run, 70, c.menuRow));
    EXPECT_TRUE(FrameHas(run, 110, c.emptySlot));
  }
}

TEST(Utf8Story, TheShippedFontsDrawEverySystemText) {
  RowMeasure measure;
  for (int language = 0; language < SystemLanguageCount; ++language)
    for (int i = 0; i < SystemTextCount; ++i)
      EXPECT_TRUE(TextFontsCover(
          SystemTextUtf8(static_cast<SystemLanguage>(language), static_cast<SystemTextId>(i))))
          << SystemTextKey(static_cast<SystemTextId>(i)) << " in table " << language;
}

// A name set by the script that is too long for its slot in the save record
// (9 bytes): in a UTF-8 story it is shown whole, in the text and on the name
// plate; a quick save keeps it whole beside the record, whose slot holds it
// cut between characters; loaded from the title it is whole again, and
// without the side file (as a program that does not know it reads the save)
// the record's cut form is shown.
TEST(LongNames, AUtf8NameTooLongForItsSlotIsShownWholeAndSavedWhole) {
  const struct {
    const char* language;
    std::string name;
    std::string cut;  // the record's form
  } cases[] = {
      {"ja", "みなみこ", "みなみ"},       // 12 bytes: three kana of three
      {"en", "Alexandria", "Alexandri"},  // 10 bytes
      {"fr", "Ana Clé", "Ana Clé"},       // 8 bytes: fits, nothing beside
      {"ko", "김민준이", "김민준"},       // 12 bytes
      {"en", "Zoë Ström", "Zoë Str"},     // an accent at the ninth byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    WriteUtf8Story(folder, c.language,
                   {"#W,0,0", "#P,0," + c.name, "#N,0,%2", "[%2]#w", "#e", "The end.#w"});
    const ReplayResult played = folder.Replay("10 click 500 300\n100 press f5\n140 close\n");
    ASSERT_EQ(played.exitCode, 0) << played.stderrText;
    const std::string row = std::string(kRowPrefix[0]) + "\"[" + c.name + "]\"";
    EXPECT_TRUE(FrameHas(played, 90, row)) << played.trace;
    EXPECT_TRUE(FrameHas(played, 90, "\"" + c.name + "\""));  // the name plate
    const std::string record = folder.ReadFile("savedata/quick.dat");
    ASSERT_EQ(record.size(), 1852u);
    EXPECT_NE(record.find(c.cut + std::string(1, '\0')), std::string::npos);
    EXPECT_EQ(folder.ReadFile("savedata/quick.var").find(c.name) != std::string::npos,
              c.cut != c.name);

    for (const bool sideFile : {true, false}) {
      SCOPED_TRACE(sideFile ? "with the side file" : "without it");
      if (!sideFile) folder.WriteFile("savedata/quick.var", "");
      const ReplayResult loaded = folder.Replay("20 press f9\n80 close\n");
      ASSERT_EQ(loaded.exitCode, 0) << loaded.stderrText;
      const std::string shown = sideFile ? c.name : c.cut;
      EXPECT_TRUE(FrameHas(loaded, 70, std::string(kRowPrefix[0]) + "\"[" + shown + "]\""))
          << loaded.trace;
    }
  }
}

// A save written while the story was shown in Japanese (Shift-JIS) and
// loaded while it is shown in English (UTF-8), and the other way: the name
// and the speaker's name are shown in the encoding of the language loaded in.
TEST(LongNames, ASaveLoadedInTheOtherLanguageShowsItsNamesRight) {
  GameFolder folder;
  folder.WriteSystemResources();
  for (const char* font : kFonts)
    folder.WriteFile(std::string("resource/font/") + font, ReadWhole(kFontDir + font));
  folder.WriteScript("text0", {"#W,0,0", "#P,0,ヨソモノ", "#N,0,%2", "「%2」#w", "おわり#w"});
  folder.WriteScript("text1", {"#W,0,0"});
  folder.WriteFile("resource/lang/en/text/text0.txt",
                   "#W,0,0\r\n#P,0,Outsider\r\n#N,0,%2\r\n\"%2\"#w\r\nThe end.#w\r\n");
  folder.WriteFile("resource/lang/en/text/text1.txt", "#W,0,0\r\n");
  const struct {
    const char* savedIn;
    const char* loadedIn;
    std::string row;
  } cases[] = {
      {"ja", "en", "\"\\\"ヨソモノ\\\"\""},
      {"en", "ja", "\"「Outsider」\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedIn);
    folder.RemoveSaves();
    const ReplayResult saved = folder.Replay(std::string("language ") + c.savedIn +
                                             "\n10 click 500 300\n100 press f5\n140 close\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.stderrText;
    const ReplayResult loaded =
        folder.Replay(std::string("language ") + c.loadedIn + "\n20 press f9\n80 close\n");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.stderrText;
    EXPECT_TRUE(FrameHas(loaded, 70, std::string(kRowPrefix[0]) + c.row)) << loaded.trace;
  }
}
