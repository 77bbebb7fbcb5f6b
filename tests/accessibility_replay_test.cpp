// Self-voicing through the replay program: with the preference on, the trace
// says (as Speak lines) each line of the story as it starts, the speaker's
// name first, the choice under the cursor as it moves, and the table's
// round, bet, cards, totals and result; with it off it says nothing. V turns
// it on and off and the preferences keep it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

const char* const kStartClick = "10 click 500 300\n";

std::vector<std::string> Spoken(const ReplayResult& r) {
  std::vector<std::string> out;
  for (const std::string& line : r.grep(" Speak "))
    out.push_back(line.substr(line.find(" Speak ") + 7));
  return out;
}

// Whether the spoken texts hold each expected text, in this order.
bool SaysInOrder(const std::vector<std::string>& spoken, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    const std::string quoted = "\"" + text + "\"";
    while (at < spoken.size() && spoken[at] != quoted) ++at;
    if (at == spoken.size()) return false;
    ++at;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

void WriteStory(GameFolder& folder) {
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/card2.png", 130, 175);
  folder.WritePng("resource/img/system/card.png", 130 * 13, 175 * 4);
  folder.WriteScript(
      "text0", {"#W,0,0", "#N,0,ミオ", "おはよう。", "いい朝だね。#w", "#e", "#N,0", "どうする？",
                "#S,2", "@1はい", "@1いいえ", "#s,0", "はいだ#w", "#m,2"});
  folder.WriteScript("text1", {"おわり#w"});
}

TEST(SelfVoicing, SaysTheStoryTheChoiceAndTheTableAndNothingWhenOff) {
  GameFolder folder;
  WriteStory(folder);
  const std::string log = std::string(kStartClick) +
                          "100 press enter\n"                            // past the first page
                          "200 press down\n210 press up\n"               // the cursor moves
                          "220 press enter\n300 press enter\n"           // answer, then the table
                          "700 press w\n710 press w\n720 press enter\n"  // bet two, deal
                          "1100 press d\n"                               // stand
                          "1800 close\n";
  folder.WriteFile("config/preferences", "self-voicing on\n");
  ReplayResult on = folder.Replay(log, {"--config", folder.path() + "/config"});
  ASSERT_EQ(on.exitCode, 0) << on.stderrText;
  const std::vector<std::string> spoken = Spoken(on);
  EXPECT_TRUE(SaysInOrder(
      spoken, {"ミオ", "おはよう。", "いい朝だね。", "どうする？", "はい", "いいえ", "はい"}))
      << Joined(spoken);
  // The table: the practice round's purses, the bet as it changes, cards as
  // they turn up, the totals and a result.
  EXPECT_TRUE(SaysInOrder(spoken, {"賭け金1枚", "賭け金2枚"})) << Joined(spoken);
  EXPECT_NE(Joined(spoken).find("練習の一局。手持ち10枚、ディーラー10枚。"), std::string::npos)
      << Joined(spoken);
  EXPECT_NE(Joined(spoken).find("\"あなたのカード、"), std::string::npos) << Joined(spoken);
  EXPECT_NE(Joined(spoken).find("\"ディーラーのカード、"), std::string::npos) << Joined(spoken);
  EXPECT_NE(Joined(spoken).find("\"あなたの合計"), std::string::npos) << Joined(spoken);
  const std::string all = Joined(spoken);
  EXPECT_TRUE(all.find("\"あなたの勝ち\"") != std::string::npos ||
              all.find("\"ディーラーの勝ち\"") != std::string::npos ||
              all.find("\"引き分け\"") != std::string::npos ||
              all.find("\"バースト\"") != std::string::npos)
      << all;

  // Off (the default): the same run says nothing, and draws exactly the same
  // (from a title without the autosave the first run wrote at the table).
  folder.RemoveSaves();
  ReplayResult off = folder.Replay(log);
  ASSERT_EQ(off.exitCode, 0) << off.stderrText;
  EXPECT_TRUE(Spoken(off).empty()) << Joined(Spoken(off));
  std::string withoutSpeech;
  for (const std::string& line : on.lines())
    if (line.find(" Speak ") == std::string::npos) withoutSpeech += line + "\n";
  EXPECT_EQ(withoutSpeech, off.trace);
}

// Notes are said as they appear: the quick save's, over the page it was made on.
TEST(SelfVoicing, NotesAreSaidAsTheyAppear) {
  GameFolder folder;
  WriteStory(folder);
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult r = folder.Replay(std::string(kStartClick) + "60 press f5\n90 close\n",
                                       {"--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(SaysInOrder(Spoken(r), {"おはよう。", "クイックセーブしました"}))
      << Joined(Spoken(r));
}

// The save screen's typed messages are said whole as they start to type, and
// a question's answer under the cursor after it: slot 1 asked for from the
// menu while it is empty ("nothing to load"), then again once F5 and a save
// into it have been made ("overwrite?", yes).
TEST(SelfVoicing, TheSaveScreensMessagesAndQuestionsAreSaid) {
  GameFolder folder;
  WriteStory(folder);
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult r = folder.Replay(
      std::string(kStartClick) +
          "100 press esc\n110 press down\n120 press enter\n130 press enter\n250 press enter\n"
          "260 press esc\n270 press esc\n300 press f5\n340 press esc\n350 press enter\n"
          "360 press enter\n370 press enter\n420 press esc\n430 press esc\n440 press esc\n"
          "450 press enter\n460 press enter\n",
      {"--frames", "700", "--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(SaysInOrder(Spoken(r), {"No.01、（空き）", "読み込めるデータがありません。"}))
      << Joined(Spoken(r));
  EXPECT_TRUE(SaysInOrder(Spoken(r), {"既にデータがあります。上書きしますか？", "はい"}))
      << Joined(Spoken(r));
}

// Screens say what they are as they open (the help, the endings, the
// preferences), and the name board says the key that is lit as the arrows move across it.
TEST(SelfVoicing, ScreensSayTheirTitleAndTheNameBoardItsKeys) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "#I,0", "%0#w"});
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult r = folder.Replay(
      "1 entry open\n3 press f1\n10 press esc\n20 press e\n30 press esc\n35 press f2\n45 press "
      "esc\n"
      "60 click 500 300\n220 press right\n230 press right\n240 press down\n",
      {"--frames", "280", "--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(
      SaysInOrder(Spoken(r), {"操作の説明", "F1・Esc・クリック・B：閉じる", "見た結末", "設定"}))
      << Joined(Spoken(r));
  // The first move lights あ; right to か, down to き.
  EXPECT_TRUE(SaysInOrder(Spoken(r), {"あ", "か", "き"})) << Joined(Spoken(r));
}

TEST(SelfVoicing, TheVKeyTurnsItOnAndOffAndThePreferencesKeepIt) {
  GameFolder folder;
  WriteStory(folder);
  const std::string config = folder.path() + "/config";
  // V at the first page turns it on (said even so), the next line is said; V
  // again turns it off (the last word), and the line after is not said.
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                     "60 press v\n100 press enter\n"
                                     "150 press v\n220 close\n",
                                 {"--config", config});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(SaysInOrder(Spoken(r), {"読み上げ：オン", "どうする？", "はい", "読み上げ：オフ"}))
      << Joined(Spoken(r));
  EXPECT_EQ(Spoken(r).back(), "\"読み上げ：オフ\"");
  EXPECT_NE(folder.ReadFile("config/preferences").find("self-voicing off\n"), std::string::npos);
}

// The preferences' second page by each of the three ways to it: keys (Tab to
// the page, then the arrows), the mouse (the page's name, then the values)
// and a pad (the right shoulder, then the d-pad). Each change is written at
// once, and with self-voicing on each row is said with its value.
TEST(AccessibilityPreferences, TheSecondPageSetsEachRowByKeysMouseAndPad) {
  const struct {
    const char* name;
    std::string log;
  } cases[] = {
      {"keys",
       "5 press f2\n10 press tab\n15 press right\n20 press down\n25 press right\n"
       "30 press right\n35 press down\n40 press right\n45 press down\n50 press right\n"},
      {"mouse",
       "5 press f2\n10 click 600 50\n15 click 444 120\n25 click 528 164\n40 click 444 208\n"
       "50 click 444 252\n"},
      {"pad",
       "5 pad press start\n10 pad press rightshoulder\n15 pad press dpright\n"
       "20 pad press dpdown\n25 pad press dpright\n30 pad press dpright\n"
       "35 pad press dpdown\n40 pad press dpright\n45 pad press dpdown\n50 pad press dpright\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    WriteStory(folder);
    const std::string config = folder.path() + "/config";
    ReplayResult r =
        folder.Replay(c.log + "58 shot prefs.png\n60 press esc\n80 close\n", {"--config", config});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string file = folder.ReadFile("config/preferences");
    for (const char* line :
         {"self-voicing on\n", "text-size largest\n", "high-contrast on\n", "reduced-motion on\n"})
      EXPECT_NE(file.find(line), std::string::npos) << file;
    // Off before the first change, so the first thing said is the switch.
    EXPECT_TRUE(SaysInOrder(Spoken(r), {"読み上げ：オン", "読み上げ、オン", "文字の大きさ、特大",
                                        "ハイコントラスト、オン", "動きを減らす、オン"}))
        << Joined(Spoken(r));
    // The page's names are drawn; the first page's rows are not.
    EXPECT_GT(FirstFrameWith(r, "\"見やすさ・読み上げ\""), 0);
    EXPECT_FALSE(FrameHas(r, 50, "\"すべて\""));
  }
}

// The first page is said row by row as the cursor moves, a volume with its
// percentage, and again when its value changes; the second page is reached by
// moving down past the first page's last row, and Page Up turns back.
TEST(AccessibilityPreferences, RowsAreSaidAsTheCursorMovesAndTheCursorCrossesPages) {
  GameFolder folder;
  WriteStory(folder);
  folder.WriteFile("config/preferences", "self-voicing on\n");
  std::string log = "5 press f2\n10 press left\n";
  for (int i = 0; i < 7; ++i) log += std::to_string(20 + 5 * i) + " press down\n";
  log += "60 press pgup\n70 close\n";
  ReplayResult r = folder.Replay(log, {"--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(SaysInOrder(
      Spoken(r), {"音楽の音量、100%", "音楽の音量、90%", "効果音の音量、100%", "文字の速さ、普通",
                  "フルスクリーン、オフ", "読み上げ、オン", "音楽の音量、90%"}))
      << Joined(Spoken(r));
  EXPECT_TRUE(FrameHas(r, 55, "\"読み上げ\""));  // the second page's row names
  EXPECT_TRUE(FrameHas(r, 65, "\"すべて\""));    // back on the first
}

// The menus said as the cursor moves over them: the title's entries, the
// system menu's rows, the load screen's slots (number, then date or empty),
// the question before quitting with its note and the button under the
// cursor; a screen left says its entry again. Off, the same run says nothing.
TEST(SelfVoicing, TheMenusAreSaidAsTheCursorMoves) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "どうする？", "#S,2", "@1はい", "@1いいえ", "#s,0",
                               "はいだ#w", "おわり#w"});
  const std::string log =
      "3 press right\n6 press left\n10 click 500 300\n"              // the title
      "60 press enter\n"                                             // answered: progress to lose
      "100 press esc\n110 press down\n120 press enter\n"             // the menu, then load
      "130 press down\n140 press esc\n150 press up\n160 press up\n"  // back; up to quit
      "170 press enter\n180 press left\n190 press esc\n";            // the question; no
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult on =
      folder.Replay(log, {"--frames", "210", "--config", folder.path() + "/config"});
  ASSERT_EQ(on.exitCode, 0) << on.stderrText;
  EXPECT_TRUE(SaysInOrder(
      Spoken(on),
      {"はじめから", "つづきから", "はじめから", "はい", "セーブ", "ロード", "No.01、（空き）",
       "No.02、（空き）", "ロード", "セーブ", "ゲーム終了", "ゲームを終了しますか？",
       "セーブしていない進行は失われます。", "いいえ", "はい", "ゲーム終了"}))
      << Joined(Spoken(on));
  const ReplayResult off = folder.Replay(log, {"--frames", "210"});
  EXPECT_TRUE(Spoken(off).empty()) << Joined(Spoken(off));
}

// A page of one short row (it fits at every size), then a page whose row
// is 34 full-width characters (612 pixels at 18: at 20 it would pass the
// window's 640), then a choice.
void WriteSizedStory(GameFolder& folder) {
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/textwindow0.png", 720, 170);
  folder.WriteScript(
      "text0",
      {"#W,0,0", "#N,0,ミオ", "おはよう。", "いい朝だね。#w", "#e", "#N,0",
       std::string("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめ"), "#w",
       "#e", "どうする？", "#S,2", "@1はい", "@1いいえ", "#s,0", "はいだ#w", "#m,2"});
  folder.WriteScript("text1", {"おわり#w"});
}

// Enter past the short page (100) and the long one (230, typed by 210);
// Page Up at the choice (320) shows the backlog, Escape (350) leaves it.
const char* const kSizedLog =
    "10 click 500 300\n100 press enter\n230 press enter\n320 press pgup\n350 press esc\n"
    "380 close\n";

// The row drawn at (80, y) in the frame, with its size and colour, or "".
std::string RowAt(const ReplayResult& r, int frame, int y) {
  const std::string at = "DrawText 80 " + std::to_string(y) + " ";
  for (const std::string& line : r.frame(frame))
    if (line.find(at) != std::string::npos) return line.substr(line.find(at) + at.size());
  return "";
}

// The text window's rows, the speaker's name, the choice's options and the
// backlog at each text size: a row is drawn as large as the chosen size allows while it fits the
// window (a Shift-JIS story's rows are the author's and are not wrapped), and
// rows are set further apart. The normal size draws exactly as a run without
// preferences.
TEST(TextSize, RowsOptionsAndBacklogAreDrawnLargerWhereTheyFit) {
  const struct {
    const char* prefs;
    int size;       // the short page's and the choice's
    int rowHeight;  // from one row to the next
    int plate;      // the speaker's name on its plate
  } cases[] = {
      {"text-size normal\n", 18, 28, 16},
      {"text-size large\n", 22, 32, 20},
      {"text-size largest\n", 26, 36, 24},
  };
  GameFolder folder;
  WriteSizedStory(folder);
  const ReplayResult plain = folder.Replay(kSizedLog);
  ASSERT_EQ(plain.exitCode, 0) << plain.stderrText;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefs);
    folder.WriteFile("config/preferences", c.prefs);
    const ReplayResult r = folder.Replay(kSizedLog, {"--config", folder.path() + "/config"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string size = "size=" + std::to_string(c.size) + " ";
    EXPECT_EQ(RowAt(r, 90, 468), size + "color=255,255,255 \"おはよう。\"");
    EXPECT_EQ(RowAt(r, 90, 468 + c.rowHeight), size + "color=255,255,255 \"いい朝だね。\"");
    EXPECT_TRUE(FrameHas(
        r, 90, "DrawText 88 434 size=" + std::to_string(c.plate) + " color=255,255,255 \"ミオ\""))
        << Joined(r.frame(90));
    // The long row fits only the normal size.
    EXPECT_EQ(RowAt(r, 220, 468).substr(0, 8), "size=18 ");
    EXPECT_TRUE(FrameHas(r, 300, size + "color=255,255,255 \"いいえ\"")) << Joined(r.frame(300));
    EXPECT_TRUE(FrameHas(r, 340, size + "color=255,255,255 \"おはよう。\""))
        << Joined(r.frame(340));
    if (c.size == 18) {
      EXPECT_EQ(r.trace, plain.trace);
    }
  }
}

// High contrast: the text window and the name plate become opaque dark boxes
// with a white outline, the choice's frame too, the option under the cursor
// turns yellow, and the title's entries stand on an opaque band; off, none of
// it is drawn.
TEST(HighContrast, TheWindowThePlateAndTheChoiceAreOpaqueBoxes) {
  GameFolder folder;
  WriteSizedStory(folder);
  folder.WriteFile("config/preferences", "high-contrast on\n");
  const std::string log =
      "10 click 500 300\n100 press enter\n230 press enter\n300 press down\n"
      "340 close\n";
  const ReplayResult on = folder.Replay(log, {"--config", folder.path() + "/config"});
  ASSERT_EQ(on.exitCode, 0) << on.stderrText;
  const std::string outline = " color=255,255,255 blend=none";
  EXPECT_TRUE(FrameHas(on, 90, "FillBox 42 432 758 588" + outline)) << Joined(on.frame(90));
  EXPECT_TRUE(FrameHas(on, 90, "FillBox 45 435 755 585 color=10,10,16"));
  EXPECT_TRUE(FrameHas(on, 90, "FillBox 68 421 272 461" + outline));  // the name plate
  EXPECT_TRUE(FrameHas(on, 90, "color=255,230,80 \"ミオ\""));
  EXPECT_TRUE(on.grep("DrawImage resource/img/system/textwindow0.png").empty());
  EXPECT_TRUE(on.grep("DrawImageQuad resource/img/system/selectwindow").empty());
  EXPECT_TRUE(FrameHas(on, 290, "color=255,230,80 \"はい\""));
  EXPECT_TRUE(FrameHas(on, 290, "color=255,255,255 \"いいえ\""));
  EXPECT_TRUE(FrameHas(on, 310, "color=255,230,80 \"いいえ\""));
  EXPECT_TRUE(FrameHas(on, 310, "color=255,255,255 \"はい\""));

  const ReplayResult off = folder.Replay(log);
  EXPECT_TRUE(off.grep("color=10,10,16").empty());
  // The title's row of entries stands on an opaque band, a translucent one off.
  EXPECT_TRUE(FrameHas(on, 5, "color=10,14,32 blend=none")) << Joined(on.frame(5));
  EXPECT_TRUE(FrameHas(off, 5, "color=10,14,32 blend=alpha:170")) << Joined(off.frame(5));
  EXPECT_FALSE(off.grep("DrawImage resource/img/system/textwindow0.png").empty());
  EXPECT_TRUE(off.grep("color=255,230,80").empty());
}

}  // namespace
