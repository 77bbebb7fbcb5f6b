// The player's interface through the replay program: what one press or click
// does (and does not do) at the backlog's marks, on a hidden text window, on
// the full-screen key, and how the notes and the slot list read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// A click on the title's start button at frame 10: the story runs from frame 11.
const char* const kStartClick = "10 click 500 300\n";

std::string Text(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

// The boxes FillBox drew in a frame, as x1 y1 x2 y2.
std::vector<std::vector<int>> Boxes(const ReplayResult& run, int frame) {
  std::vector<std::vector<int>> boxes;
  for (const std::string& line : run.frame(frame)) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line.c_str(), "%*d FillBox %d %d %d %d", &x1, &y1, &x2, &y2) == 4)
      boxes.push_back({x1, y1, x2, y2});
  }
  return boxes;
}

class InterfaceReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteSystemResources();
    folder.WritePng("resource/img/system/end_cursor.png", 8, 8);
    folder.WritePng("resource/img/system/textwindow0.png", 8, 8);
  }
  GameFolder folder;
};

// The "←" mark of an entry goes back to its page, and that page then waits
// for a click of its own: the click on the mark is not also the click that
// passes the page.
TEST_F(InterfaceReplay, AClickOnABacklogMarkReturnsToThePageAndStaysThere) {
  folder.WriteScript("text0", {"#W,0,0", "#P,0,ミナ", "#N,0,%2", "いち", "#w", "#e", "#N,1", "に",
                               "#w", "#e", "さん", "#w"});
  // Pages wait from about frames 30, 90 and 150; the backlog opens at 200;
  // Up twice puts page one's entry at the bottom, its mark at the left.
  const ReplayResult r = folder.Replay(std::string(kStartClick) +
                                       "80 click 400 300\n140 click 400 300\n200 wheel 1\n"
                                       "210 press up\n220 press up\n230 click 20 540\n300 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 225, "\"←\""));
  for (int frame : {232, 260, 290}) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(FrameHas(r, frame, Text("いち")));
    EXPECT_FALSE(FrameHas(r, frame, Text("に")));
  }
  // It waits for a click: its end cursor blinks.
  int blinks = 0;
  for (int frame = 232; frame < 290; ++frame)
    blinks += FrameHas(r, frame, "DrawImage resource/img/system/end_cursor.png") ? 1 : 0;
  EXPECT_GT(blinks, 0);
}

// A click or Enter on a hidden text window brings it back and nothing more;
// the next one passes the page.
TEST_F(InterfaceReplay, AClickOnAHiddenWindowOnlyShowsIt) {
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#e", "に", "#w"});
  for (const char* show : {"70 click 400 300\n", "70 press enter\n"}) {
    SCOPED_TRACE(show);
    const ReplayResult r = folder.Replay(std::string(kStartClick) + "60 press space\n" + show +
                                         "130 click 400 300\n200 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(FrameHas(r, 65, Text("いち")));  // hidden
    EXPECT_TRUE(FrameHas(r, 120, Text("いち")));
    EXPECT_FALSE(FrameHas(r, 120, Text("に")));
    EXPECT_TRUE(FrameHas(r, 190, Text("に")));
  }
}

// Full screen by its own keys is kept in the preferences like the screen's row.
TEST_F(InterfaceReplay, FullScreenByItsKeysIsRememberedForTheNextRun) {
  const std::string config = folder.path() + "/config";
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w"});
  const struct {
    const char* keys;
    const char* expected;
  } cases[] = {
      {"5 press f11\n", "full-screen on\n"},
      {"5 down lalt\n6 press enter\n8 up lalt\n", "full-screen on\n"},
      {"5 press f11\n9 press f11\n", "full-screen off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    folder.WriteFile("config/preferences", "full-screen off\n");
    const ReplayResult r = folder.Replay(std::string(c.keys) + "30 close\n", {"--config", config});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string file = folder.ReadFile("config/preferences");
    EXPECT_NE(file.find(c.expected), std::string::npos) << file;
  }
  // The next run opens in full screen.
  folder.WriteFile("config/preferences", "full-screen off\n");
  folder.Replay("5 press f11\n30 close\n", {"--config", config});
  const ReplayResult next = folder.Replay("30 close\n", {"--config", config});
  EXPECT_TRUE(Has(next.lines(), "FullScreen on")) << next.trace;
}

// The quick save's note lies on a dark band that holds its whole text.
TEST_F(InterfaceReplay, TheQuickSaveNoteHasABandUnderIt) {
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w"});
  const ReplayResult r = folder.Replay(std::string(kStartClick) + "60 press f5\n100 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string note = Text("クイックセーブしました");
  ASSERT_TRUE(FrameHas(r, 70, note));
  int x = 0, y = 0, size = 0;
  for (const std::string& line : r.frame(70))
    if (line.find(note) != std::string::npos)
      std::sscanf(line.c_str(), "%*d DrawText %d %d size=%d", &x, &y, &size);
  const int right = x + 11 * size;  // eleven wide characters
  bool under = false;
  for (const auto& b : Boxes(r, 70))
    under = under || (b[0] < x && b[1] < y && b[2] > right && b[3] > y + size);
  EXPECT_TRUE(under) << r.trace;
}

// A slot's time reads with two-digit minutes.
TEST_F(InterfaceReplay, SlotTimesShowTwoDigitMinutes) {
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w"});
  const ReplayResult r = folder.Replay(std::string(kStartClick) +
                                       "60 press esc\n62 press enter\n64 type x\n64 press enter\n"
                                       "70 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The replay's clock reads 12:00 on 1 January 2025 at its start.
  EXPECT_TRUE(FrameHas(r, 66, "\"・  2025 / 1 / 1  12 : 00\"")) << r.trace;
}

// The system requests while a line types: the menu opens at once and holds
// the typewriter until it closes; the preferences, a quick save and the
// backlog open there too.
TEST_F(InterfaceReplay, SystemKeysActWhileALineTypes) {
  for (const char* name : {"config_base", "config", "config_items", "slider", "slider_knob"})
    folder.WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
  folder.WriteScript("text0",
                     {"#W,0,0", "いち", "#w", "#e", "あいうえおかきくけこさしすせそ", "#w"});
  const std::string line = Text("あいうえおかきくけこさしすせそ");
  // いち waits from about frame 20; the click at 40 starts the long line.
  const std::string start = std::string(kStartClick) + "40 click 400 300\n";
  const ReplayResult plain = folder.Replay(start + "200 close\n");
  const int typed = FirstFrameWith(plain, line);
  ASSERT_GT(typed, 60);
  const struct {
    const char* keys;  // pressed at 50, while the line types
    const char* opened;
  } cases[] = {
      {"50 press esc\n90 press esc\n", "PlaySound resource/se/alert.mp3 once"},
      {"50 mousedown right\n51 mouseup right\n90 press esc\n",
       "PlaySound resource/se/alert.mp3 once"},
      {"50 press f2\n90 press esc\n", "LoadImage resource/img/system/config.png"},
      {"50 wheel 1\n90 press esc\n", "DrawImage resource/img/bg/bg_black.png 0 0 t=0"},
      {"50 press pgup\n90 press esc\n", "DrawImage resource/img/bg/bg_black.png 0 0 t=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const ReplayResult r = folder.Replay(start + c.keys + "300 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const int opened = FirstFrameWith(r, c.opened);
    EXPECT_GE(opened, 50);
    EXPECT_LE(opened, 51);
    // The typewriter stood still while the screen was open (about 40 frames).
    const int done = FirstFrameWith(r, line);
    EXPECT_GE(done - typed, 35);
    EXPECT_LE(done - typed, 45);
  }
  // F5 while the line types saves a game that loads with the line whole and
  // goes on after it.
  const ReplayResult saved = folder.Replay(start + "50 press f5\n100 close\n");
  EXPECT_TRUE(FrameHas(saved, 50, Text("クイックセーブしました")));
  const ReplayResult loaded = folder.Replay("5 press f9\n60 close\n");
  EXPECT_TRUE(FrameHas(loaded, 10, line)) << loaded.trace;
  EXPECT_TRUE(FrameHas(loaded, 10, "DrawImage resource/img/system/end_cursor.png"));
}

// A save made at a choice loads at that choice, which then answers as before.
TEST_F(InterfaceReplay, ASaveAtAChoiceLoadsAtTheChoice) {
  folder.WriteScript("text0", {"#W,0,0", "えらんで", "#S,2", "@1はい", "@1いいえ", "#s,0",
                               "はいだ#w", "#s,1", "いいえだ#w"});
  // The choice is open from about frame 25: F5 there, then Enter picks はい.
  const ReplayResult r = folder.Replay(std::string(kStartClick) +
                                       "60 press f5\n70 press enter\n100 press f9\n"
                                       "102 press left\n104 press enter\n130 press down\n"
                                       "132 press enter\n200 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 60, Text("クイックセーブしました")));
  EXPECT_TRUE(FrameHas(r, 95, Text("はいだ")));
  // The load: the choice again, at once, over the page it was asked on.
  EXPECT_TRUE(FrameHas(r, 100, Text("クイックセーブをロードしますか？")));
  for (int frame : {106, 125}) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(FrameHas(r, frame, Text("いいえ")));
    EXPECT_TRUE(FrameHas(r, frame, Text("えらんで")));
    EXPECT_FALSE(FrameHas(r, frame, Text("はいだ")));
  }
  EXPECT_TRUE(FrameHas(r, 190, Text("いいえだ")));
}

// The window's close button: on the title it quits at once; in a game with
// unsaved progress it asks; "no" plays on, and a second close (or yes by
// key or click) quits.
TEST_F(InterfaceReplay, ACloseRequestAsksOverUnsavedProgressAndASecondOneQuits) {
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#e", "に", "#w", "#e", "さん", "#w"});
  const std::string question = Text("ゲームを終了しますか？");
  auto lastFrame = [](const ReplayResult& r) {
    int last = -1;
    for (const std::string& line : r.lines()) last = std::max(last, std::atoi(line.c_str()));
    return last;
  };
  const ReplayResult title = folder.Replay("5 close\n");
  ASSERT_EQ(title.exitCode, 0) << title.stderrText;
  EXPECT_EQ(lastFrame(title), 5);
  // Nothing passed yet: no question either.
  const ReplayResult fresh = folder.Replay(std::string(kStartClick) + "20 close\n");
  EXPECT_EQ(lastFrame(fresh), 20);

  const std::string played = std::string(kStartClick) + "40 click 400 300\n";
  const struct {
    const char* answer;  // after the close at 60
    int quitFrame;       // -1: plays on
  } cases[] = {
      {"70 close\n", 70},
      {"70 press left\n72 press enter\n", 72},
      {"70 click 300 360\n", 70},                     // はい
      {"70 click 480 360\n100 click 400 300\n", -1},  // いいえ
      {"70 press esc\n100 click 400 300\n", -1},
      {"70 press enter\n100 click 400 300\n", -1},  // the prompt opens on いいえ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const ReplayResult r = folder.Replay(played + "60 close\n" + c.answer + "200 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(FrameHas(r, 60, question));
    EXPECT_TRUE(FrameHas(r, 60, Text("に")));  // the game under it, held
    if (c.quitFrame > 0) {
      EXPECT_EQ(lastFrame(r), c.quitFrame);
    } else {
      EXPECT_FALSE(FrameHas(r, 90, question));
      EXPECT_TRUE(FrameHas(r, 190, Text("さん")));  // played on
    }
  }
}

// The story's own quit answer asks too; "no" returns to the page it was
// chosen from, and the story can be played on from there.
TEST_F(InterfaceReplay, NoToTheStorysQuitGoesBackToThePageBefore) {
  folder.WriteScript("text0",
                     {"#W,0,0", "いち", "#w", "#e", "#M,99,30", "#t,60,1", "#;", "さん", "#w"});
  const ReplayResult r =
      folder.Replay(std::string(kStartClick) + "40 click 400 300\n160 press esc\n200 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const int asked = FirstFrameWith(r, Text("ゲームを終了しますか？"));
  ASSERT_GT(asked, 40);
  ASSERT_LT(asked, 160);
  EXPECT_TRUE(FrameHas(r, 190, Text("いち")));
  EXPECT_TRUE(FrameHas(r, 190, "DrawImage resource/img/system/end_cursor.png"));
  EXPECT_EQ(FirstFrameWith(r, Text("さん")), -1);
}

// The table between rounds takes the menu and a quick save, which keeps the
// table: loading it opens the table again.
TEST_F(InterfaceReplay, TheTableBetweenRoundsOpensTheMenuAndSavesTheTable) {
  folder.WriteScript("text0", {"#W,0,0", "いち#w", "#m,2"});
  // The table deals its shoe from about frame 45 and takes stakes by 300.
  const ReplayResult r = folder.Replay(std::string(kStartClick) +
                                       "30 click 400 300\n300 press esc\n320 press esc\n"
                                       "330 press f5\n400 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(FrameHas(r, 290, "\"Bet: 0\""));
  EXPECT_TRUE(FrameHas(r, 301, "PlaySound resource/se/alert.mp3 once"));
  EXPECT_TRUE(FrameHas(r, 330, Text("クイックセーブしました")));
  const std::string record = folder.ReadFile("savedata/quick.dat");
  ASSERT_EQ(record.size(), 1852u);
  EXPECT_EQ(record[0], 2);  // the table's scene
  const ReplayResult loaded = folder.Replay("5 press f9\n60 close\n");
  EXPECT_TRUE(FrameHas(loaded, 5, "LoadImage resource/img/bg/GameBG.png"));
  EXPECT_TRUE(FrameHas(loaded, 5, "LoadSound resource/bgm/BGM03.mp3"));
}

// The mouse alone: the menu by the right button, its rows, a slot of the
// save screen, the comment entry ended (a click, written as the log's
// empty `type`), then the load screen's slot and its question's はい.
TEST_F(InterfaceReplay, TheMouseAloneSavesToSlotThreeAndLoadsItBack) {
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#e", "に", "#w", "#e", "さん", "#w"});
  const std::string save = std::string(kStartClick) +
                           "60 mousedown right\n61 mouseup right\n"
                           "70 click 200 112\n"                        // セーブ
                           "80 click 200 185\n80 type\n"               // slot 3, its comment entry
                           "90 mousedown right\n91 mouseup right\n"    // back to the menu
                           "100 mousedown right\n101 mouseup right\n"  // and back to the story
                           "120 click 400 300\n";                      // on to に
  const ReplayResult saved = folder.Replay(save + "200 close\n210 close\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.stderrText;
  EXPECT_TRUE(FrameHas(saved, 75, "DrawImage resource/img/system/save.png 40 20"));
  EXPECT_EQ(folder.ReadFile("savedata/data2.dat").size(), 1852u);
  EXPECT_TRUE(FrameHas(saved, 190, Text("に")));
  EXPECT_EQ(folder.ReadFile("savedata/latest"), "slot 3\n");

  // A new run at に: load slot 3 by the mouse alone.
  const ReplayResult loaded = folder.Replay(std::string(kStartClick) +
                                            "60 click 400 300\n"
                                            "150 mousedown right\n151 mouseup right\n"
                                            "160 click 200 150\n"  // ロード
                                            "170 click 200 185\n"  // slot 3
                                            "240 click 630 570\n"  // はい
                                            "300 close\n310 close\n");
  ASSERT_EQ(loaded.exitCode, 0) << loaded.stderrText;
  EXPECT_TRUE(FrameHas(loaded, 140, Text("に")));
  EXPECT_TRUE(FrameHas(loaded, 165, "DrawImage resource/img/system/load.png 40 20"));
  EXPECT_TRUE(FrameHas(loaded, 235, Text("このデータを読み込みますか？")));
  EXPECT_TRUE(FrameHas(loaded, 260, Text("いち")));
  EXPECT_FALSE(FrameHas(loaded, 260, Text("に")));
}

// The title's row: Continue loads the save written last; 設定 opens the
// preferences; 終了 quits; "?" and F1 show the help, which a click closes.
TEST_F(InterfaceReplay, TheTitlesEntriesAnswerKeysAndMouse) {
  for (const char* name : {"config_base", "config", "config_items", "slider", "slider_knob"})
    folder.WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#e", "に", "#w"});
  // Nothing saved yet: Continue does nothing.
  const ReplayResult none =
      folder.Replay("5 press down\n7 press down\n9 press down\n11 press enter\n40 close\n");
  EXPECT_TRUE(FrameHas(none, 30, "titlebg.png"));
  // A quick save at に, then Continue (Down three times and Enter) loads it.
  folder.Replay(std::string(kStartClick) +
                "60 click 400 300\n100 press f5\n120 close\n130 close\n");
  ASSERT_EQ(folder.ReadFile("savedata/latest"), "quick\n");
  const ReplayResult next =
      folder.Replay("5 press down\n7 press down\n9 press down\n11 press enter\n60 close\n");
  EXPECT_TRUE(FrameHas(next, 11, Text("クイックロードしました")));
  EXPECT_TRUE(FrameHas(next, 20, Text("に")));
  const struct {
    const char* keys;
    const char* seen;  // in frame 21
    bool quits;
  } cases[] = {
      {"5 press down\n7 press down\n9 press down\n11 press down\n20 press enter\n",
       "LoadImage resource/img/system/config.png", false},
      {"5 press up\n20 press enter\n", "", true},
      {"20 press f1\n", "\"操作の説明\"", false},
      {"15 move 768 566\n20 click 768 566\n", "\"操作の説明\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const ReplayResult r = folder.Replay(std::string(c.keys) + "40 click 100 100\n60 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    int last = -1;
    for (const std::string& line : r.lines()) last = std::max(last, std::atoi(line.c_str()));
    EXPECT_EQ(last == 20, c.quits);
    if (!c.quits) {
      EXPECT_TRUE(FrameHas(r, 20, c.seen) || FrameHas(r, 21, c.seen)) << r.trace;
    }
  }
  // The help closes on a click and holds nothing else.
  const ReplayResult helped = folder.Replay("20 press f1\n40 click 100 100\n60 close\n");
  EXPECT_TRUE(FrameHas(helped, 39, "\"操作の説明\""));
  EXPECT_FALSE(FrameHas(helped, 41, "\"操作の説明\""));
  EXPECT_TRUE(FrameHas(helped, 41, "titlebg.png")) << "the click only closed the help";
}

// The system menu's rows by the mouse: quick save, the backlog, the
// preferences, and quitting, which asks over unsaved progress.
TEST_F(InterfaceReplay, TheMenusRowsActByAClick) {
  for (const char* name : {"config_base", "config", "config_items", "slider", "slider_knob"})
    folder.WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#e", "に", "#w"});
  const std::string played = std::string(kStartClick) + "40 click 400 300\n80 press esc\n";
  const struct {
    int row;
    const char* seen;  // in the frames after the click at 90
  } cases[] = {
      {2, "\"クイックセーブしました\""},
      {4, "DrawImage resource/img/bg/bg_black.png 0 0 t=0"},
      {5, "LoadImage resource/img/system/config.png"},
      {6, "\"タイトルに戻りますか？\""},
      {7, "\"ゲームを終了しますか？\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const int y = 96 + 38 * c.row + 19;
    const ReplayResult r =
        folder.Replay(played + "90 click 200 " + std::to_string(y) + "\n150 close\n160 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(FrameHas(r, 90, c.seen) || FrameHas(r, 91, c.seen)) << r.trace;
  }
}

// While skipping a mark shows; skipping read text only stops at the first
// unread line with a note that says why.
TEST_F(InterfaceReplay, SkippingShowsItsMarkAndStopsAtUnreadTextWithANote) {
  folder.WriteScript("text0",
                     {"#W,0,0", "いち", "#w", "に", "#w", "さん", "#w", "し", "#w", "ご", "#w"});
  const std::string config = folder.path() + "/config";
  folder.WriteFile("config/preferences", "skip read\n");
  folder.Replay(std::string(kStartClick) + "60 click 400 300\n90 click 400 300\n120 close\n",
                {"--config", config});
  const std::string held = std::string(kStartClick) + "12 down lctrl\n300 close\n";
  const ReplayResult r = folder.Replay(held, {"--config", config});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string note = Text("未読の文章でスキップを止めました");
  const int mark = FirstFrameWith(r, Text("SKIP ≫"));
  const int stop = FirstFrameWith(r, note);
  ASSERT_GT(mark, 11);
  ASSERT_GT(stop, mark);
  EXPECT_TRUE(FrameHas(r, stop, Text("し")) || FrameHas(r, stop + 3, Text("し")));
  EXPECT_FALSE(FrameHas(r, stop + 1, Text("SKIP ≫"))) << "the mark goes with the skip";
  EXPECT_FALSE(FrameHas(r, stop + 130, note)) << "the note goes after two seconds";
  // Skipping all text never stops, so never says so.
  folder.WriteFile("config/preferences", "skip all\n");
  const ReplayResult all = folder.Replay(held, {"--config", config});
  EXPECT_GT(FirstFrameWith(all, Text("SKIP ≫")), 0);
  EXPECT_EQ(FirstFrameWith(all, note), -1);
}

// F12, and a pad's Back and Start together, write the picture into the
// player's pictures folder (the replay's --config DIR/pictures), each under
// a name of its own, with a note; without a folder the note says it failed.
TEST_F(InterfaceReplay, TheScreenshotKeyWritesThePictureWithANote) {
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w"});
  const std::string config = folder.path() + "/config";
  const ReplayResult r = folder.Replay(std::string(kStartClick) +
                                           "60 press f12\n70 pad down back\n70 pad down start\n"
                                           "72 pad up back\n72 pad up start\n100 close\n",
                                       {"--config", config});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 60, Text("スクリーンショットを保存しました")));
  const std::string first = "config/pictures/hollowmere-2025-01-01-120001.png";
  EXPECT_TRUE(FrameHas(r, 60, "SaveScreenPng 0 0 800 600 " + folder.path() + "/" + first));
  EXPECT_TRUE(folder.Exists(first));
  EXPECT_TRUE(folder.Exists("config/pictures/hollowmere-2025-01-01-120001-2.png"));
  // Neither the skip nor the preferences took the pad's two buttons.
  EXPECT_EQ(FirstFrameWith(r, "config.png"), -1);
  EXPECT_EQ(FirstFrameWith(r, Text("SKIP ≫")), -1);
  const ReplayResult none = folder.Replay(std::string(kStartClick) + "60 press f12\n100 close\n");
  EXPECT_TRUE(FrameHas(none, 60, Text("スクリーンショットを保存できませんでした")));
}

// The table by the mouse: the buttons light when they may act and turn gold
// under the pointer; a click on one is its key.
TEST_F(InterfaceReplay, TheTablesButtonsPlayARoundByTheMouse) {
  folder.WriteScript("text0", {"#W,0,0", "いち#w", "#m,2"});
  // Betting from about frame 250: the stake up twice, the deal, then stand.
  const ReplayResult r = folder.Replay(std::string(kStartClick) +
                                       "30 click 400 300\n300 move 676 438\n"
                                       "305 click 676 438\n310 click 676 438\n"
                                       "315 click 711 466\n600 click 711 550\n800 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 299, "\"Bet: 0\""));
  // Under the pointer the stake-up button is outlined in gold.
  EXPECT_TRUE(FrameHas(r, 302, "FillBox 642 426 710 450 color=255,220,140"));
  EXPECT_TRUE(FrameHas(r, 305, "\"Bet: 500\""));
  EXPECT_TRUE(FrameHas(r, 312, "\"Bet: 1000\""));
  // The deal: the stake is taken and the cards go out; hit and stand light up.
  const int turn = FirstFrameWith(r, "FillBox 642 538 780 562 color=150,190,170");
  ASSERT_GT(turn, 315);
  ASSERT_LT(turn, 600);
  // Stand by a click: the player's turn ends, the buttons go dark again.
  EXPECT_FALSE(FrameHas(r, 610, "FillBox 642 538 780 562 color=150,190,170"));
}

}  // namespace
