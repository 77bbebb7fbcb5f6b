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

  // Off (the default): the same run says nothing, and draws exactly the same.
  ReplayResult off = folder.Replay(log);
  ASSERT_EQ(off.exitCode, 0) << off.stderrText;
  EXPECT_TRUE(Spoken(off).empty()) << Joined(Spoken(off));
  std::string withoutSpeech;
  for (const std::string& line : on.lines())
    if (line.find(" Speak ") == std::string::npos) withoutSpeech += line + "\n";
  EXPECT_EQ(withoutSpeech, off.trace);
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

}  // namespace
