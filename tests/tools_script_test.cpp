// hollowmere-script: compiling sources, checking scripts as the game reads them, and
// walking every path of a story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/check.h"
#include "script/compile.h"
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
       "third row"},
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
  game.WritePng("resource/img/bg/bg01.png", 4, 4);
  game.WriteFile("resource/se/SE_01.mp3", "x");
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
  };
  for (const auto& s : scripts) {
    const Diagnostics out = CheckBytes(Sjis(s));
    EXPECT_TRUE(out.empty()) << s[0] << "...\n" << All(out);
  }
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
  const WalkReport r = WalkStory(game.path());
  EXPECT_FALSE(HasErrors(r.diagnostics)) << All(r.diagnostics);
  ASSERT_EQ(r.paths.size(), 2u);
  // Clicks: the first wait, the answer, the branch's waits, the name, the last wait. The
  // second answer meets the first at the join, after the answer and its own waits.
  EXPECT_EQ(r.paths[0].clicks, 1 + 1 + 1 + 1 + 1);
  EXPECT_EQ(r.paths[0].end, "returns to the title");
  EXPECT_NE(r.paths[0].route.find("choice@text0:2=0"), std::string::npos);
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
  // randoms 4 and 5 join the first at the tutorial table.
  int endings = 0, joins = 0;
  for (const WalkPath& p : r.paths) {
    if (p.end == "staff roll") ++endings;
    if (p.end.rfind("joins", 0) == 0) ++joins;
  }
  EXPECT_EQ(endings, 4);
  EXPECT_EQ(joins, 2);
}

}  // namespace
