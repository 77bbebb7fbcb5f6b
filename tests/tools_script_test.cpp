// hollowmere-script: compiling sources, checking scripts as the game reads them, and
// walking every path of a story.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/story_variables.h"
#include "platform/platform.h"
#include "platform/text_measure.h"
#include "script/check.h"
#include "script/compile.h"
#include "script/graph.h"
#include "script/script_file.h"
#include "script/walk.h"
#include "support/game_folder.h"

namespace {

std::string Sjis(const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& l : utf8Lines) bytes += Utf8TextToSjis(l) + "\r\n";
  return bytes;
}

Diagnostics CheckBytes(const std::string& bytes, const std::string& root = "") {
  Diagnostics out;
  ScriptFile file = ReadScriptBytes("s.txt", bytes, out);
  CheckOptions options;
  options.dataRoot = root;
  CheckScript(file, options, out);
  return out;
}

std::string All(const Diagnostics& ds) {
  std::string s;
  for (const Diagnostic& d : ds) s += FormatDiagnostic(d) + "\n";
  return s;
}

// True when some diagnostic sits at line:col (line 0: any line) with the severity and
// mentions `text`.
bool Has(const Diagnostics& ds, int line, int col, Severity severity, const std::string& text) {
  for (const Diagnostic& d : ds) {
    if ((line == 0 || d.line == line) && d.column == col && d.severity == severity &&
        d.message.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(ToolsScriptBuild, ConvertsToShiftJisWithCrLf) {
  Diagnostics out;
  const std::string sjis = CompileScriptText("\xEF\xBB\xBF#w\n雪〜\r\nlast", "a.txt", out);
  EXPECT_EQ(sjis, "#w\r\n\x90\xe1\x81\x60\r\nlast\r\n");
  EXPECT_TRUE(out.empty()) << All(out);
}

TEST(ToolsScriptBuild, ReportsWhatTheGameCannotRead) {
  struct Case {
    const char* name;
    std::string source;
    int line, col;
    std::string message;
  } cases[] = {
      {"character outside Shift-JIS", "ok\nab\xC2\xA6\n", 2, 3, "no Shift-JIS form"},
      {"emoji", "\xF0\x9F\x98\x80", 1, 1, "no Shift-JIS form"},
      {"malformed UTF-8", "a\xFF", 1, 2, "malformed"},
      {"line over 99 bytes, counted in characters",
       std::string(49 * 3, 'x').replace(0, 147, "") +
           [] {
             std::string s;
             for (int i = 0; i < 50; ++i) s += "あ";
             return s;
           }(),
       1, 50, "longer than 99"},
      {"99 single bytes then one more", std::string(99, 'a') + "b", 1, 100, "longer than 99"},
  };
  for (const Case& c : cases) {
    Diagnostics out;
    CompileScriptText(c.source, "a.txt", out);
    ASSERT_EQ(out.size(), 1u) << c.name << "\n" << All(out);
    EXPECT_EQ(out[0].line, c.line) << c.name;
    EXPECT_EQ(out[0].column, c.col) << c.name;
    EXPECT_NE(out[0].message.find(c.message), std::string::npos) << c.name;
  }
  Diagnostics none;
  CompileScriptText(std::string(99, 'a') + "\n" + std::string(33, 'x'), "a.txt", none);
  EXPECT_TRUE(none.empty());
}

TEST(ToolsScriptCheck, BrokenScriptsGiveTheirDiagnostic) {
  std::string longLine;
  for (int i = 0; i < 50; ++i) longLine += "あ";
  std::vector<std::string> thousandAndOne(1001, "#e");
  thousandAndOne.back() = "#m,0";
  struct Case {
    const char* name;
    std::string bytes;
    int line, col;
    Severity severity;
    std::string message;
  } cases[] = {
      {"unknown command", Sjis({"#Z"}), 1, 2, Severity::Error, "names no command"},
      {"unknown inline command after full-width text", Sjis({"あいう#Z"}), 1, 5, Severity::Error,
       "names no command"},
      {"field over 19 bytes", Sjis({"#b,1,abcdefghijklmnopqrstuvwxyz,0"}), 1, 25, Severity::Error,
       "longer than 19"},
      {"more than five fields", Sjis({"#W,0,0,1,2,3"}), 1, 12, Severity::Error, "five fields"},
      {"unused field", Sjis({"#w,1"}), 1, 4, Severity::Warning, "ignored"},
      {"number that does not parse", Sjis({"#t,abc"}), 1, 4, Severity::Error, "not a number"},
      {"number with trailing text", Sjis({"#t,12x"}), 1, 4, Severity::Error, "not a number"},
      {"jump without label", Sjis({"#J,x", "#s,y"}), 1, 4, Severity::Error, "no label line"},
      {"conditional jump without label", Sjis({"#j,x"}), 1, 4, Severity::Error, "no label line"},
      {"s with 0 without label", Sjis({"#s,x,0"}), 1, 4, Severity::Error, "no label line"},
      {"choice answer without label", Sjis({"#S,2", "@1a", "@1b", "#s,0"}), 1, 2, Severity::Error,
       "choice answer '1'"},
      {"random without label", Sjis({"#p,1", "#s,3", "#s,4"}), 1, 4, Severity::Error,
       "random outcome '5'"},
      {"compare without label", Sjis({"#i,0,1,2,0", "#s,0"}), 1, 10, Severity::Error,
       "compare outcome '1'"},
      {"S count above five", Sjis({"#S,6"}), 1, 4, Severity::Error, "1..5 options"},
      {"S count zero", Sjis({"#S,0"}), 1, 4, Severity::Error, "1..5 options"},
      {"option line without @", Sjis({"#S,1", "yes", "#s,0"}), 2, 1, Severity::Error,
       "must be an '@' line"},
      {"option row count 3", Sjis({"#S,1", "@3yes", "#s,0"}), 2, 2, Severity::Error,
       "'@1' or '@2'"},
      {"options run off the script", Sjis({"#S,2", "@1a"}), 1, 4, Severity::Error, "missing"},
      {"R below 2", Sjis({"#R,1"}), 1, 4, Severity::Error, "at least 2"},
      {"character slot 3", Sjis({"#c,a,3,0,1"}), 1, 6, Severity::Error, "slot 3"},
      {"character mode 8", Sjis({"#c,a,0,8,1"}), 1, 8, Severity::Error, "mode 8"},
      {"MoveRight off the right", Sjis({"#c,a,12,3,0"}), 1, 6, Severity::Error, "MoveRight"},
      {"MoveLeft off the left", Sjis({"#c,a,10,4,0"}), 1, 6, Severity::Error, "MoveLeft"},
      {"move by nothing", Sjis({"#c,a,1,3,0"}), 1, 6, Severity::Error, "leaves the three"},
      {"overlay slot 5", Sjis({"#f,a,5,0"}), 1, 6, Severity::Error, "character slot 5"},
      {"effect kind 2", Sjis({"#E,2,1,x,0"}), 1, 4, Severity::Error, "effect kind 2"},
      {"effect position 7", Sjis({"#E,4,7,y,0"}), 1, 6, Severity::Error, "layer position 7"},
      {"fade of length 0", Sjis({"#t,0,1"}), 1, 4, Severity::Error, "at least 1 frame"},
      {"scene 5", Sjis({"#m,5"}), 1, 4, Severity::Error, "scene 5"},
      {"name slot 10", Sjis({"#I,10"}), 1, 4, Severity::Error, "name slot 10"},
      {"sound kind 7", Sjis({"#M,a.mp3,7"}), 1, 10, Severity::Error, "sound kind 7"},
      {"reference without digit", Sjis({"あ%x"}), 1, 2, Severity::Error, "slot digit"},
      {"reference at line end", Sjis({"ab%"}), 1, 3, Severity::Error, "slot digit"},
      {"reference in speaker name", Sjis({"#N,0,%a"}), 1, 6, Severity::Error, "slot digit"},
      {"script name over 9 bytes", Sjis({"#L,abcdefghij"}), 1, 4, Severity::Error, "9 bytes"},
      {"line over 99 bytes", Sjis({longLine}), 1, 50, Severity::Error, "longer than 99"},
      {"line 1001 is dropped", Sjis(thousandAndOne), 1001, 1, Severity::Error, "1000 lines"},
      {"lone LF", "ab\ncd\r\n", 1, 3, Severity::Error, "without CR"},
      {"fourth row without a click wait", Sjis({"a", "b", "c", "d", "#w"}), 4, 1, Severity::Warning,
       "clears the page"},
      {"full-width number sign starts a line", Sjis({"＃w"}), 1, 1, Severity::Warning,
       "full-width"},
      {"command between two texts: the second overwrites the row",
       Sjis({"The bell rings.", "#M,bell.mp3,0", "You look up.#w"}), 3, 1, Severity::Warning,
       "overwrites the row that line 1 wrote"},
      {"text ending in an inline command, then text", Sjis({"#e", "a", "b#N,0,x", "c#w"}), 4, 1,
       Severity::Warning, "overwrites the row that line 3 wrote"},
      {"several command lines between the texts", Sjis({"a", "#b,0,x", "#c,y,1,1,0", "b#w"}), 4, 1,
       Severity::Warning, "put #w (wait for a click) or #e"},
      {"branch runs into a later label",
       Sjis({"#S,2", "@1a", "@1b", "#s,0", "x", "#w", "#s,1", "y", "#w", "#s,9"}), 7, 4,
       Severity::Warning, "runs into this label"},
  };
  for (const Case& c : cases) {
    const Diagnostics out = CheckBytes(c.bytes);
    EXPECT_TRUE(Has(out, c.line, c.col, c.severity, c.message)) << c.name << ": got\n" << All(out);
  }
}

TEST(ToolsScriptCheck, MissingDataFilesAndScripts) {
  GameFolder game;
  game.WriteScript("text0", {"#m,0"});
  game.WritePng("resource/img/bg/bg01.png", 820, 640);
  game.WriteSound("resource/se/SE_01.mp3");
  struct Case {
    const char* name;
    std::string line;
    int col;
    std::string message;
  } cases[] = {
      {"background", "#b,1,02,30", 6, "resource/img/bg/bg02.png"},
      {"body", "#c,aa,0,0,1", 4, "resource/img/chara/chaa.png"},
      {"overlay", "#f,aa,0,0", 4, "resource/img/chara2/chaa.png"},
      {"screen picture", "#E,3,1,flash,0", 8, "resource/img/bg/flash.png"},
      {"effect", "#M,_02.mp3,0", 4, "resource/se/SE_02.mp3"},
      {"music", "#V,03.mp3,1,50", 4, "resource/bgm/BGM03.mp3"},
      {"voice", "#M,_1.mp3,4", 4, "resource/vo/VO_1.mp3"},
      {"script", "#L,text9", 4, "script 'text9' does not exist"},
  };
  for (const Case& c : cases) {
    const Diagnostics out = CheckBytes(Sjis({c.line}), game.path());
    EXPECT_TRUE(Has(out, 1, c.col, Severity::Error, c.message)) << c.name << ": got\n" << All(out);
  }
  const Diagnostics present =
      CheckBytes(Sjis({"#b,1,01,30", "#M,_01.mp3,0", "#L,text0"}), game.path());
  EXPECT_TRUE(present.empty()) << All(present);
}

TEST(ToolsScriptCheck, PicturesTheGameRefusesOrShowsWithBars) {
  GameFolder game;
  game.WritePng("resource/img/bg/bgsmall.png", 800, 600);
  game.WritePng("resource/img/bg/bgwide.png", 820, 639);
  game.WritePng("resource/img/bg/bgfull.png", 820, 640);
  game.WritePng("resource/img/bg/bg_black.png", 800, 600);
  game.WritePng("resource/img/chara/chhuge.png", 4097, 8);
  game.WritePng("resource/img/chara/chok.png", 260, 560);
  game.WriteFile("resource/img/chara2/chjpeg.png", std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF");
  game.WritePng("resource/img/bg/tall.png", 16, 4100);
  struct Case {
    const char* name;
    std::string line;
    Severity severity;
    std::string message;  // empty: no diagnostic
  } cases[] = {
      {"background of the screen's size", "#b,0,small", Severity::Warning,
       "is 800x600; it is drawn from (-10, -20)"},
      {"background a row short", "#b,1,wide,30", Severity::Warning, "at least 820x640"},
      {"background that covers the screen", "#b,0,full", Severity::Warning, ""},
      {"the game's black picture", "#b,0,_black", Severity::Warning, ""},
      {"portrait wider than the game loads", "#c,huge,1,1,0", Severity::Error,
       "is 4097x8; the game loads none wider or taller than 4096"},
      {"portrait the game loads", "#c,ok,1,1,0", Severity::Error, ""},
      {"overlay that is no PNG", "#f,jpeg,0,0", Severity::Error, "is not a PNG"},
      {"screen picture taller than the game loads", "#E,3,1,tall,0", Severity::Error, "is 16x4100"},
  };
  for (const Case& c : cases) {
    const Diagnostics out = CheckBytes(Sjis({c.line}), game.path());
    if (c.message.empty()) {
      EXPECT_TRUE(out.empty()) << c.name << ": got\n" << All(out);
    } else {
      ASSERT_EQ(out.size(), 1u) << c.name << ": got\n" << All(out);
      EXPECT_EQ(out[0].severity, c.severity) << c.name;
      EXPECT_NE(out[0].message.find(c.message), std::string::npos) << c.name << ": " << All(out);
    }
  }
}

TEST(ToolsScriptCheck, SoundsTheGameDoesNotPlayAreErrors) {
  GameFolder game;
  // An Ogg page header (27 bytes and one lacing value), then the first packet.
  const std::string ogg = std::string("OggS") + std::string(24, '\0');
  game.WriteFile("resource/vo/VOogg.mp3", ogg + "\x01vorbis" + std::string(30, '\0'));
  game.WriteFile("resource/bgm/BGMopus.ogg", ogg + "OpusHead" + std::string(30, '\0'));
  game.WriteFile("resource/se/SEflac.wav", "fLaC" + std::string(40, '\0'));
  game.WriteFile("resource/se/SEtext.mp3", "not a sound at all, just words");
  game.WriteSound("resource/se/SEwave.mp3");
  game.WriteFile("resource/se/SEtagged.mp3", std::string("ID3\x04") + std::string(40, '\0'));
  struct Case {
    const char* name;
    std::string line;
    std::string message;  // empty: no diagnostic
  } cases[] = {
#ifdef HOLLOWMERE_OGG
      // A game built with the Ogg decoders plays both, whatever the file's name says.
      {"Ogg Vorbis voice named .mp3", "#M,ogg.mp3,4", ""},
      {"Opus music", "#V,opus.ogg,1,50", ""},
      {"FLAC named .wav", "#M,flac.wav,0",
       "is an FLAC file; the game plays MP3, WAV, Ogg Vorbis or Opus"},
#else
      {"Ogg Vorbis voice named .mp3", "#M,ogg.mp3,4",
       "is an Ogg Vorbis file; the game plays MP3 or WAV"},
      {"Opus music", "#V,opus.ogg,1,50", "is an Ogg Opus file"},
      {"FLAC named .wav", "#M,flac.wav,0", "is an FLAC file"},
#endif
      {"text named .mp3", "#M,text.mp3,0", "is no sound the game knows"},
      {"WAV named .mp3 plays", "#M,wave.mp3,0", ""},
      {"MP3 with a tag plays", "#M,tagged.mp3,2", ""},
  };
  for (const Case& c : cases) {
    const Diagnostics out = CheckBytes(Sjis({c.line}), game.path());
    if (c.message.empty()) {
      EXPECT_TRUE(out.empty()) << c.name << ": got\n" << All(out);
    } else {
      ASSERT_EQ(out.size(), 1u) << c.name << ": got\n" << All(out);
      EXPECT_EQ(out[0].severity, Severity::Error) << c.name;
      EXPECT_NE(out[0].message.find(c.message), std::string::npos) << c.name << ": " << All(out);
    }
  }
}

TEST(ToolsScriptCheck, CleanScriptsGiveNothing) {
  const std::vector<std::vector<std::string>> scripts = {
      {"#W,0,0", "#N,0,%0", "雪の町。/ not a comment in text", "#w", "#e", "#m,0"},
      {"#S,3", "@1行く", "@2やめる", "二行目", "@1%0と話す", "#s,0", "行く。", "#J,9", "#s,1",
       "やめた。", "#J,9", "#s,2", "話した。", "#J,9", "#s,9", "#w", "#m,3"},
      {"#p,1",       "#s,3", "#J,a", "#s,4", "#J,a", "#s,5", "#J,a", "#s,a",
       "#i,0,3,2,1", "#s,0", "#J,b", "#s,1", "#J,b", "#s,b", "#p,0", "#i,0,0,0,0",
       "#s,0",       "#J,c", "#s,1", "#J,c", "#s,c", "#;"},
      {"#c,a,0,2,0", "#c,a,10,3,0", "#c,a,11,4,1", "#c,b,2,2007,0", "#f,x,1,1", "#E,4,6,y,0",
       "#t,30,1", "#t,0,0", "#R,2", "#I,9", "#P,0,ユキ", "#M,x.mp3,30", "#V,x.mp3,0,50", "a", "b",
       "c", "#w", "d", "#;"},
      // The safe forms: a click wait or a new page between a text, a command and a text.
      {"The bell rings.#w", "#M,bell.mp3,0", "You look up.#w", "#e", "#M,bell.mp3,0", "Then.", "#w",
       "#M,bell.mp3,0", "Again.#w", "#;"},
  };
  for (const auto& s : scripts) {
    const Diagnostics out = CheckBytes(Sjis(s));
    EXPECT_TRUE(out.empty()) << s[0] << "...\n" << All(out);
  }
}

TEST(ToolsScriptCheck, UncompiledSourceGivesOneClearError) {
  // UTF-8 bytes as an author saves them, LF line ends and all.
  const Diagnostics out = CheckBytes("#W,0,0\n雪の町。\n#w\n#m,0\n");
  ASSERT_EQ(out.size(), 1u) << All(out);
  EXPECT_TRUE(Has(out, 1, 1, Severity::Error, "UTF-8 source")) << All(out);
  EXPECT_NE(out[0].message.find("hollowmere-script build"), std::string::npos);
  // Compiled Shift-JIS of the same text is not mistaken for a source.
  EXPECT_TRUE(CheckBytes(Sjis({"#W,0,0", "雪の町。", "#w", "#m,0"})).empty());
  // An English source is plain ASCII: its LF line ends give it away.
  const Diagnostics ascii =
      CheckBytes("#W,0,0\nThe snow falls.\n#w\n" + std::string(120, 'a') + "\n#m,0\n");
  ASSERT_EQ(ascii.size(), 1u) << All(ascii);
  EXPECT_TRUE(Has(ascii, 1, 1, Severity::Error, "UTF-8 source")) << All(ascii);
}

TEST(ToolsScriptCheck, EachMissingStartScriptIsAnError) {
  struct Case {
    std::vector<std::string> present;
    std::vector<std::string> missing;
  } cases[] = {
      {{"text0", "text1"}, {}},
      {{"text0"}, {"text1"}},
      {{"text1", "lake"}, {"text0"}},
      {{}, {"text0", "text1"}},
  };
  for (const Case& c : cases) {
    Diagnostics out;
    CheckStartScripts("g/resource/text", c.present, out);
    ASSERT_EQ(out.size(), c.missing.size()) << All(out);
    for (size_t k = 0; k < c.missing.size(); ++k) {
      EXPECT_EQ(out[k].file, "g/resource/text/" + c.missing[k] + ".txt");
      EXPECT_TRUE(Has(out, 1, 1, Severity::Error, "start script " + c.missing[k] + " is missing"))
          << All(out);
    }
  }
  // The walk reports the same, and still walks what there is.
  GameFolder game;
  game.WriteScript("text0", {"a", "#w", "#m,0"});
  const WalkReport r = WalkStory(game.path());
  EXPECT_TRUE(Has(r.diagnostics, 1, 1, Severity::Error, "start script text1 is missing"))
      << All(r.diagnostics);
  ASSERT_EQ(r.paths.size(), 1u);
  EXPECT_EQ(r.paths[0].end, "returns to the title");
}

TEST(ToolsScriptCheck, AGameFolderWithoutItsFontIsAnError) {
  GameFolder game;
  Diagnostics out;
  CheckStoryFont(game.path(), out);
  ASSERT_EQ(out.size(), 1u) << All(out);
  EXPECT_EQ(out[0].file, game.path() + "/resource/font/ipaexg.ttf");
  EXPECT_TRUE(Has(out, 1, 1, Severity::Error, "carries no font")) << All(out);
  game.WriteFile("resource/font/ipaexg.ttf", "font");
  Diagnostics none;
  CheckStoryFont(game.path(), none);
  EXPECT_TRUE(none.empty()) << All(none);
}

// Checks with the game's own font and text drawing, in a game folder when given.
Diagnostics CheckMeasured(const std::string& bytes, const std::string& root = "") {
  Diagnostics out;
  ScriptFile file = ReadScriptBytes("s.txt", bytes, out);
  CheckOptions options;
  options.dataRoot = root;
  UseGameText(options);
  CheckScript(file, options, out);
  return out;
}

// The diagnostic on `line` that mentions `text`, or null.
const Diagnostic* Find(const Diagnostics& ds, int line, const std::string& text) {
  for (const Diagnostic& d : ds) {
    if (d.line == line && d.message.find(text) != std::string::npos) return &d;
  }
  return nullptr;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ToolsScriptCheck, TextThatLeavesItsWindowIsCaughtWhereItLeaves) {
  int width = 0, height = 0;
  ASSERT_TRUE(MeasureText("a", 18, &width, &height)) << "no font to measure with";
  const std::string latin94 =
      "The lantern swayed at the end of the path while the snow kept falling over the quiet "
      "lake town";
  ASSERT_EQ(latin94.size(), 94u);
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int line;
    std::string message;
    int minCol, maxCol;  // where the text passes the edge depends on the font's widths
  } cases[] = {
      // 640 px of an 18 px font: about 35 full-width characters fit.
      {"49 full-width characters", {Repeat("あ", 49) + "#w"}, 1, "the row is", 33, 38},
      {"94 Latin characters", {"#W,0,0", latin94 + "#w"}, 2, "the row is", 55, 85},
      {"a name reference counts as a long name",
       {Repeat("あ", 33) + "%0#w"},
       1,
       "the row is",
       34,
       34},
      // Names are typed full-width: three of them fill more than the name plate.
      {"speaker name wider than its plate", {"#N,0,%0と%1と%2"}, 1, "speaker's name", 9, 12},
      // An option's box is as wide as its bytes; a name takes more room than its 2 bytes.
      {"option wider than its box",
       {"#S,1", "@1%0と%1の話", "#s,0", "#m,0"},
       2,
       "option row",
       3,
       6},
      {"second row of an option", {"#S,1", "@2a", "%0%1%2", "#s,0", "#m,0"}, 3, "option row", 1, 5},
  };
  for (const Case& c : cases) {
    const Diagnostics out = CheckMeasured(Sjis(c.lines));
    const Diagnostic* d = Find(out, c.line, c.message);
    ASSERT_NE(d, nullptr) << c.name << ": got\n" << All(out);
    EXPECT_EQ(d->severity, Severity::Error) << c.name;
    EXPECT_GE(d->column, c.minCol) << c.name << ": " << FormatDiagnostic(*d);
    EXPECT_LE(d->column, c.maxCol) << c.name << ": " << FormatDiagnostic(*d);
  }
  // A choice box wider than the screen, and text that fits.
  EXPECT_TRUE(Has(CheckMeasured(Sjis({"#S,1", "@1" + Repeat("あ", 40), "#s,0", "#m,0"})), 1, 4,
                  Severity::Error, "the choice box is 864 px wide"));
  // (Text that fits at the largest text size too: 24 characters are 624 px at 26 px.)
  const Diagnostics fits = CheckMeasured(
      Sjis({"#W,0,0", "#N,0,%0", Repeat("あ", 24) + "#w", "#S,2", "@1" + Repeat("あ", 20), "@1No.",
            "#s,0", "#J,9", "#s,1", "#J,9", "#s,9", "#m,0"}));
  EXPECT_TRUE(fits.empty()) << All(fits);
}

// Ruby and colour spans: a malformed one is warned of where it starts, by build (in the
// source's characters) and by check (in the compiled script's); a row is measured as drawn,
// a ruby's word as wide as the wider of itself and its reading.
TEST(ToolsScriptMarkup, MalformedSpansAreWarnedOfWhereTheyStart) {
  struct Case {
    const char* name;
    std::string line;
    int col;  // 0: nothing to say
    std::string message;
  } cases[] = {
      {"ruby and colour", "霧の{湖畔|こはん}に{color=ffd080|灯り}。#w", 0, ""},
      {"a brace shown as written", "{{ and } and |#w", 0, ""},
      {"a '{' in the inline command is the command's", "text#N,0,{x", 0, ""},
      {"unclosed", "あ{漢字|かんじ#w", 2, "not closed"},
      {"empty word", "あい{|かんじ}#w", 3, "no word before"},
      {"empty reading", "{漢字|}#w", 1, "nothing after"},
      {"nested", "ab{x{y|z}|w}#w", 3, "do not nest"},
      {"no bar", "{漢字}#w", 1, "needs a '|'"},
      {"a colour of five digits", "ok {color=ff800|words}#w", 4, "six hex digits"},
  };
  for (const Case& c : cases) {
    Diagnostics built;
    const std::string sjis = CompileScriptText(c.line + "\n", "a.txt", built);
    Diagnostics checked = CheckBytes(sjis);
    for (const Diagnostics* out : {&built, &checked}) {
      const char* tool = out == &built ? "build" : "check";
      if (c.col == 0) {
        for (const Diagnostic& d : *out)
          EXPECT_EQ(d.message.find("shown as written"), std::string::npos) << c.name << " " << tool;
        continue;
      }
      EXPECT_TRUE(Has(*out, 1, c.col, Severity::Warning, c.message))
          << c.name << " " << tool << ":\n"
          << All(*out);
    }
  }
  // An option draws no span: check says so where the span starts.
  const Diagnostics option =
      CheckBytes(Sjis({"#S,1", "@1Take the {lantern|LAN-tern}.", "#s,0", "#m,0"}));
  EXPECT_TRUE(Has(option, 2, 12, Severity::Warning, "ruby and colour are drawn in text lines only"))
      << All(option);
}

TEST(ToolsScriptMarkup, ARowIsMeasuredWithItsSpansAsDrawn) {
  int width = 0, height = 0;
  ASSERT_TRUE(MeasureText("a", 18, &width, &height)) << "no font to measure with";
  // 30 full-width characters (540 px) and a word of two with a reading of three at the
  // ruby's size fit in 640 px, though their bytes as text would not.
  const Diagnostics fits = CheckMeasured(Sjis({Repeat("あ", 30) + "{漢字|かんじ}#w"}));
  EXPECT_EQ(Find(fits, 1, "the row is"), nullptr) << All(fits);
  // The same characters without the span are a row too wide.
  EXPECT_NE(Find(CheckMeasured(Sjis({Repeat("あ", 30) + "漢字かんじあ#w"})), 1, "the row is"),
            nullptr);
  // A UTF-8 story's rows wrap, but a span is never broken: one wider than a row is said.
  SetScriptsUtf8(true);
  SetTextEncoding(TextUtf8);
  const Diagnostics utf8 =
      CheckMeasured("Short {color=ff0000|" + Repeat("very long words ", 8) + "} and {a|b}.#w\r\n");
  SetTextEncoding(TextShiftJis);
  SetScriptsUtf8(false);
  EXPECT_TRUE(Has(utf8, 1, 7, Severity::Warning, "never broken")) << All(utf8);
  EXPECT_EQ(std::count_if(utf8.begin(), utf8.end(),
                          [](const Diagnostic& d) {
                            return d.message.find("never broken") != std::string::npos;
                          }),
            1)
      << All(utf8);
  // A reading wider than its word takes the room it needs.
  const Diagnostics wide =
      CheckMeasured(Sjis({Repeat("あ", 30) + "{字|" + Repeat("か", 14) + "}#w"}));
  EXPECT_NE(Find(wide, 1, "the row is"), nullptr) << All(wide);
}

// Rows an author broke by hand and options that fit at the normal size but not at the
// largest one a player can pick are counted in one warning per script, at the first.
TEST(ToolsScriptCheck, TextWiderAtTheLargestSizeIsCountedOncePerScript) {
  int width = 0, height = 0;
  ASSERT_TRUE(MeasureText("a", 18, &width, &height)) << "no font to measure with";
  const Diagnostics out = CheckMeasured(Sjis({
      Repeat("あ", 24),                                 // 624 px at 26: fits
      Repeat("い", 30),                                 // 540 px at 18, 780 at 26
      Repeat("う", 30) + "#w",                          // so is this one
      "#S,1", "@1" + Repeat("え", 28), "#s,0", "#m,0",  // a box of 56 bytes: 872 px at 26
  }));
  const Diagnostic* d = Find(out, 2, "wider than the window at the largest text size");
  ASSERT_NE(d, nullptr) << All(out);
  EXPECT_EQ(d->severity, Severity::Warning);
  EXPECT_NE(d->message.find("3 rows or options"), std::string::npos) << d->message;
  EXPECT_FALSE(HasErrors(out)) << All(out);
  EXPECT_EQ(out.size(), 1u) << All(out);
}

TEST(ToolsScriptCheck, PageTallerThanTheWindowIsCaughtAtItsRow) {
  // The standard window shows three rows; a fourth clears the page unread.
  EXPECT_TRUE(Has(CheckMeasured(Sjis({"a", "b", "c", "d", "#w"})), 4, 1, Severity::Warning,
                  "taller than the text window (3 rows)"));
  // A story whose window picture is only 80 px tall shows one row of 18 px text.
  GameFolder game;
  game.WritePng("resource/img/system/textwindow0.png", 720, 80);
  const Diagnostics out = CheckMeasured(Sjis({"#W,0,0", "a", "b#w"}), game.path());
  EXPECT_TRUE(Has(out, 3, 1, Severity::Warning, "below the text window, which shows 1 row"))
      << All(out);
}

// --- graph --------------------------------------------------------------------------------

TEST(ToolsScriptGraph, MapShowsBranchesTablesEndingsAndProblems) {
  GameFolder game;
  game.WriteScript("text0", {"雪の町。#w", "#S,2", "@1宿へ行く", "@1湖へ行く", "#s,0", "宿。#w",
                             "#J,9", "#s,1", "湖。#w", "#J,9", "#s,9", "#m,2"});
  game.WriteScript("text1", {"翌朝。#w", "#m,2"});
  game.WriteScript("text2", {"最後の勝負。#w", "#m,2"});
  game.WriteScript("end2", {"負けた。#w", "#m,3"});
  game.WriteScript("end3", {"勝った。#w", "#m,3"});
  game.WriteScript("end4", {"春。#w", "#m,0", "迷子。#w", "#J,x"});
  game.WriteScript("lake", {"#L,nothere"});
  Diagnostics out;
  const std::string dot = StoryGraphDot(game.path(), out);
  EXPECT_TRUE(out.empty()) << All(out);
  for (const std::string& want :
       {std::string("label=\"宿へ行く\""), std::string("label=\"湖へ行く\""),
        std::string("Blackjack: practice table"), std::string("Blackjack: second table"),
        std::string("Blackjack: last table"), std::string("label=\"seven rounds played\""),
        std::string("Staff roll"), std::string("Title screen"),
        // end4's lines after its return to the title, and the script nothing loads
        std::string("end4:3-4\\n迷子。\\n(never reached)"), std::string("lake:1\\n(never reached)"),
        std::string("Dead end\\nno label line 'x' after end4:4"),
        std::string("Dead end\\nscript nothere does not exist")}) {
    EXPECT_NE(dot.find(want), std::string::npos) << want << "\nin\n" << dot;
  }
  // Scripts are clusters; the choice's block is one node with two answers out of it.
  EXPECT_NE(dot.find("subgraph \"cluster_text0\""), std::string::npos);
  EXPECT_EQ(dot.find("text0:1-4\\n雪の町。"), dot.find("text0:1-4"));
}

// The map's nodes (id -> label) and edges (from, to, label), read back from its DOT.
struct Map {
  std::map<std::string, std::string> nodes;
  std::vector<std::array<std::string, 3>> edges;
  // The script a node's block belongs to: its label up to the ':'.
  std::string ScriptOf(const std::string& id) const {
    auto it = nodes.find(id);
    return it == nodes.end() ? "?" + id : it->second.substr(0, it->second.find(':'));
  }
  // The node whose label starts with `label`.
  std::string NodeLabelled(const std::string& label) const {
    for (const auto& n : nodes) {
      if (n.second.compare(0, label.size(), label) == 0) return n.first;
    }
    return "";
  }
};

Map ReadMap(const std::string& dot) {
  Map map;
  const std::regex node(R"re(^\s*(\w+) \[label="((?:[^"\\]|\\.)*)")re");
  const std::regex edge(R"re(^\s*(\w+) -> (\w+)(?: \[label="([^"]*)")?)re");
  std::istringstream in(dot);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, edge)) {
      map.edges.push_back({m[1], m[2], m[3]});
    } else if (std::regex_search(line, m, node)) {
      map.nodes[m[1]] = m[2];
    }
  }
  return map;
}

TEST(ToolsScriptGraph, TablesLeadWhereTheGameGoesOnAfterThem) {
  GameFolder game;
  game.WriteScript("text0", {"序。#w", "#m,2"});
  game.WriteScript("text1", {"翌朝。#w", "#m,2"});
  game.WriteScript("text2", {"最後。#w", "#m,2"});
  for (const char* end : {"end2", "end3", "end4"}) game.WriteScript(end, {"終。#w", "#m,3"});
  Diagnostics out;
  const Map map = ReadMap(StoryGraphDot(game.path(), out));
  std::set<std::string> got;
  for (const auto& e : map.edges) {
    auto table = map.nodes.find(e[0]);
    if (table == map.nodes.end() || table->second.rfind("Blackjack: ", 0) != 0) continue;
    if (map.nodes.count(e[1]) == 0 || e[2].empty()) continue;
    got.insert(table->second.substr(11) + ", " + e[2] + " -> " + map.ScriptOf(e[1]));
  }
  const std::set<std::string> want = {
      "practice table, practice round -> text1",    "second table, seven rounds played -> text2",
      "second table, player's purse empty -> end2", "second table, dealer's purse empty -> end3",
      "last table, dealer's purse empty -> end4",   "last table, player's purse empty -> end2",
  };
  EXPECT_EQ(got, want);
}

TEST(ToolsScriptGraph, StepsBackLeadBackUpTheScript) {
  GameFolder game;
  game.WriteScript("text0", {"#L,lake"});
  game.WriteScript("text1", {"#m,0"});
  // Store lines: 0 text, 1-3 a label line, text and a step back of 2 (to line 2),
  // 4-5 a label line and the scene switch that goes on with line 1.
  game.WriteScript("lake", {"一。#w", "#s,1", "二。#w", "#R,2", "#s,2", "#m,1"});
  Diagnostics out;
  const Map map = ReadMap(StoryGraphDot(game.path(), out));
  const std::string second = map.NodeLabelled("lake:2-4");
  const std::string third = map.NodeLabelled("lake:5-6");
  ASSERT_FALSE(second.empty());
  ASSERT_FALSE(third.empty());
  std::set<std::pair<std::string, std::string>> from;
  for (const auto& e : map.edges) {
    if (e[0] == second || e[0] == third) from.insert({e[0], e[1]});
  }
  const std::set<std::pair<std::string, std::string>> want = {{second, second}, {third, second}};
  EXPECT_EQ(from, want);
}

// --- walk ---------------------------------------------------------------------------------

int DeadEnds(const WalkReport& r) {
  int n = 0;
  for (const WalkPath& p : r.paths) n += p.deadEnd ? 1 : 0;
  return n;
}

TEST(ToolsScriptWalk, EveryAnswerIsPlayedToItsEnd) {
  GameFolder game;
  game.WriteScript("text0",
                   {"雪。", "#w", "#S,2", "@1a", "@1b", "#s,0", "A。", "#w", "#J,9", "#s,1", "B。",
                    "#w", "#w", "#J,9", "#s,9", "#I,0", "%0。", "#w", "#m,0"});
  game.WriteScript("text1", {"#m,0"});
  const WalkReport r = WalkStory(game.path());
  EXPECT_FALSE(HasErrors(r.diagnostics)) << All(r.diagnostics);
  // The two answers from the start button, then the Enter start (text1).
  ASSERT_EQ(r.paths.size(), 3u);
  EXPECT_EQ(r.paths[2].route, "(Enter start)");
  // Clicks: the first wait, the answer, the branch's waits, the name, the last wait. The
  // second answer meets the first at the join, after the answer and its own waits.
  EXPECT_EQ(r.paths[0].clicks, 1 + 1 + 1 + 1 + 1);
  EXPECT_EQ(r.paths[0].end, "returns to the title");
  // Lines are numbered from 1, as the file and check number them: the S is on line 3.
  EXPECT_NE(r.paths[0].route.find("choice@text0:3=0"), std::string::npos) << r.paths[0].route;
  EXPECT_EQ(
      r.paths[1].end.rfind("returns to the title", 0) == 0 || r.paths[1].end.rfind("joins", 0) == 0,
      true)
      << r.paths[1].end;
}

TEST(ToolsScriptWalk, DeadEndsAndUnreachedLines) {
  struct Case {
    const char* name;
    std::vector<std::string> text0;
    int line;
    std::string message;
    Severity severity;
  } cases[] = {
      {"runs off the end", {"a", "#w", "b"}, 3, "runs off the end", Severity::Error},
      {"answer with a label line missing",
       {"#S,2", "@1a", "@1b", "#s,0", "#m,0"},
       1,
       "answer 1 finds no label",
       Severity::Error},
      {"branch falls into a later label",
       {"#S,2", "@1a", "@1b", "#s,0", "#J,9", "#s,1", "x", "#w", "#s,9", "#m,0"},
       9,
       "finds no label line",
       Severity::Error},
      {"random outcome without label",
       {"#p,1", "#s,3", "#m,0", "#s,4", "#m,0"},
       1,
       "random jump to label '5'",
       Severity::Error},
      {"loads a missing script", {"#L,nothere"}, 1, "nothere does not exist", Severity::Error},
      {"lines after the end are never reached",
       {"#m,0", "lost", "lost too"},
       2,
       "lines 2-3 are never reached",
       Severity::Warning},
      {"endless back-up", {"a", "#R,2"}, 0, "does not leave the script", Severity::Error},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript("text0", c.text0);
    WalkLimits limits;
    limits.maxStepsPerPath = 20000;
    const WalkReport r = WalkStory(game.path(), limits);
    EXPECT_TRUE(Has(r.diagnostics, c.line, 1, c.severity, c.message)) << c.name << ": got\n"
                                                                      << All(r.diagnostics);
  }
}

TEST(ToolsScriptWalk, RandomAndTableOutcomesEachMakeAPath) {
  GameFolder game;
  game.WriteScript("text0",
                   {"#p,1", "#s,3", "#J,a", "#s,4", "#J,a", "#s,5", "#J,a", "#s,a", "#m,2"});
  game.WriteScript("text1", {"#m,2"});
  game.WriteScript("text2", {"#m,2"});
  game.WriteScript("end2", {"#m,3"});
  game.WriteScript("end3", {"#m,3"});
  game.WriteScript("end4", {"#m,3"});
  const WalkReport r = WalkStory(game.path());
  EXPECT_FALSE(HasErrors(r.diagnostics)) << All(r.diagnostics);
  EXPECT_EQ(DeadEnds(r), 0);
  // Random 3 then the tables: tutorial -> text1 -> {text2 -> {end4, end2}, end2, end3};
  // randoms 4 and 5 join the first at the tutorial table. The Enter start plays text1's
  // tables again from a fresh label register: four more endings.
  int endings = 0, joins = 0;
  for (const WalkPath& p : r.paths) {
    if (p.end == "staff roll") ++endings;
    if (p.end.rfind("joins", 0) == 0) ++joins;
  }
  EXPECT_EQ(endings, 8);
  EXPECT_EQ(joins, 2);
}

}  // namespace

namespace {

// Checks scripts as `check` does for a whole story: the variables some script sets are
// known first.
Diagnostics CheckStory(const std::vector<std::vector<std::string>>& scripts) {
  Diagnostics out;
  std::vector<ScriptFile> files;
  for (size_t i = 0; i < scripts.size(); ++i)
    files.push_back(ReadScriptBytes("s" + std::to_string(i) + ".txt", Sjis(scripts[i]), out));
  CheckOptions options;
  CollectSetVariables(files, options);
  for (const ScriptFile& f : files) CheckScript(f, options, out);
  return out;
}

TEST(ToolsScriptCheck, VariablesConditionsAndCallsGiveTheirDiagnostic) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int line, col;
    std::string message;
  } cases[] = {
      {"not a variable name", {"#v,9lives,=,1"}, 1, 4, "not a variable name"},
      {"the story's own value", {"#v,purse,=,1"}, 1, 4, "cannot be set"},
      {"not a change", {"#v,a,*,2"}, 1, 6, "not a change"},
      {"a value that is neither", {"#v,a,=,1+1"}, 1, 8, "not a number or a variable name"},
      {"read but never set", {"#v,a,=,1", "#?,b,=,1,x", "#s,x"}, 2, 4, "never set"},
      {"not a comparison", {"#v,a,=,1", "#?,a,=>,1,x", "#s,x"}, 2, 6, "not a comparison"},
      {"condition without its label", {"#v,a,=,1", "#?,a,=,1,x"}, 2, 10, "no label line"},
      {"answer out of range", {"#v,a,=,1", "#o,7,a,=,1", "#S,1", "@1x", "#s,0"}, 2, 4, "answer"},
      {"offer without a choice", {"#v,a,=,1", "#o,0,a,=,1", "#e"}, 2, 1, "no choice"},
      {"jump back without its label", {"#s,b", "#B,a"}, 2, 4, "jump back to label 'a'"},
      {"call without its label", {"#C,k"}, 1, 4, "call to label 'k'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Diagnostics out = CheckStory({c.lines});
    EXPECT_TRUE(Has(out, c.line, c.col, Severity::Error, c.message)) << All(out);
  }
  // Set in one script, read in another; a lasting flag may come from an earlier game; the
  // label of a call may stand above it and a jump back's must.
  const Diagnostics clean = CheckStory({{"#v,lent,=,1", "#v,$seen,+,1", "#m,0"},
                                        {"#?,lent,=,1,x", "#?,$old,>=,gauge1,x", "#s,x", "#r",
                                         "#J,y", "#s,y", "#C,x", "#J,z", "#s,z", "#B,y"}});
  EXPECT_FALSE(HasErrors(clean)) << All(clean);
}

TEST(ToolsScriptCheck, MoreVariablesThanTheBoundIsAnError) {
  std::vector<std::string> lines;
  for (int i = 0; i <= kMaxVariables; ++i) lines.push_back("#v,v" + std::to_string(i) + ",=,1");
  const Diagnostics out = CheckStory({lines});
  EXPECT_TRUE(Has(out, kMaxVariables + 1, 4, Severity::Error, "one too many")) << All(out);
  EXPECT_FALSE(Has(out, kMaxVariables, 4, Severity::Error, "one too many"));
}

// The walk follows what a script set into the branch a condition takes, tries both values
// of a lasting flag no path set, and says what never holds and what no path set in time.
TEST(ToolsScriptWalk, ConditionsFollowTheVariablesTheirPathSet) {
  GameFolder game;
  game.WriteScript("text0", {"#S,2",           "@1a",           "@1b",  "#s,0", "#v,lent,=,1",
                             "#J,9",           "#s,1",          "#J,9", "#s,9", "#?,lent,=,1,5",
                             "#?,never,=,1,5", "#?,$old,=,1,5", "no#w", "#m,0", "#s,5",
                             "#?,lent,>,5,6",  "yes#w",         "#m,0", "#s,6", "#m,0"});
  game.WriteScript("text1", {"#m,0"});
  const WalkReport r = WalkStory(game.path());
  EXPECT_FALSE(HasErrors(r.diagnostics)) << All(r.diagnostics);
  // Answer 0 (lent), answer 1 with $old unset and set, and the Enter start.
  ASSERT_EQ(r.paths.size(), 4u);
  EXPECT_NE(r.paths[1].route.find("$old="), std::string::npos) << r.paths[1].route;
  EXPECT_GE(r.statesExplored, 2);
  EXPECT_TRUE(Has(r.diagnostics, 16, 1, Severity::Warning, "never holds")) << All(r.diagnostics);
  EXPECT_TRUE(Has(r.diagnostics, 11, 1, Severity::Warning, "'never' is read here before any path"));
  EXPECT_FALSE(Has(r.diagnostics, 10, 1, Severity::Warning, "before any path"));
  EXPECT_TRUE(Has(r.diagnostics, 19, 1, Severity::Warning, "never reached"));
}

}  // namespace
