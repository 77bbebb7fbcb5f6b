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

}  // namespace
