// The language chosen on the preferences screen's third page: a Shift-JIS
// story with an English translation, switched while a page is on screen,
// shows that page again in the other language when the screen closes (its
// rows and its speaker's name, filled at once up to the click wait it stood
// at), with the background's English drawing, and the system's texts follow
// at once; switched back, the page is Japanese again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

const char* const kRow0 = "DrawText 80 468 size=18 color=255,255,255 ";
const char* const kRow1 = "DrawText 80 496 size=18 color=255,255,255 ";

void WriteStoryWithTranslation(GameFolder& folder) {
  folder.WriteSystemResources();
  // A background with words drawn in, and its English drawing.
  folder.WritePng("resource/img/bg/bgsign.png", 8, 8, 0x336699FF);
  folder.WritePng("resource/lang/en/img/bg/bgsign.png", 8, 8, 0x993366FF);
  folder.WriteScript("text0", {"#W,0,0", "#b,0,sign,0", "#N,0,ミオ", "「こんばんは」#w",
                               "「雪だね」#w", "#e", "おわり#w"});
  folder.WriteScript("text1", {"#W,0,0"});
  folder.WriteFile("resource/lang/en/text/text0.txt",
                   "#W,0,0\r\n#b,0,sign,0\r\n#N,0,Mio\r\n\"Good evening.\"#w\r\n"
                   "\"It's snowing.\"#w\r\n#e\r\nThe end.#w\r\n");
  folder.WriteFile("resource/lang/en/text/text1.txt", "#W,0,0\r\n");
}

std::vector<std::string> Spoken(const ReplayResult& r) {
  std::vector<std::string> out;
  for (const std::string& line : r.grep(" Speak "))
    out.push_back(line.substr(line.find(" Speak ") + 7));
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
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

// The third page reached as the second is, by keys (Tab twice), the mouse
// (its name at the top right) and a pad (the right shoulder twice), English
// chosen there at frame 150 and Japanese again at frame 210; the screen
// closes at 160 and 215. The story's second line waits from frame 80 on.
TEST(LanguageSwitch, ThePageOnScreenIsShownAgainInTheLanguageChosen) {
  const struct {
    const char* name;
    std::string log;
  } cases[] = {
      {"keys",
       "140 press f2\n142 press tab\n145 press tab\n150 press right\n160 press esc\n"
       "200 press f2\n202 press tab\n205 press tab\n210 press left\n215 press esc\n"},
      {"mouse",
       "140 press f2\n145 click 750 50\n150 click 450 120\n160 click 10 10 right\n"
       "200 press f2\n205 click 750 50\n210 click 360 120\n215 click 10 10 right\n"},
      {"pad",
       "140 pad press start\n142 pad press rightshoulder\n145 pad press rightshoulder\n"
       "150 pad press dpright\n160 pad press b\n"
       "200 pad press start\n202 pad press rightshoulder\n205 pad press rightshoulder\n"
       "210 pad press dpleft\n215 pad press b\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    WriteStoryWithTranslation(folder);
    const ReplayResult run =
        folder.Replay("language ja\n10 click 500 300\n80 press enter\n" + c.log + "260 close\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // Japanese before; the third page shows the language row alone.
    EXPECT_TRUE(FrameHas(run, 130, std::string(kRow1) + "\"「雪だね」\""));
    EXPECT_TRUE(FrameHas(run, 147, "color=255,220,140 \"日本語\""));
    EXPECT_TRUE(FrameHas(run, 147, "\"言語\""));
    EXPECT_FALSE(FrameHas(run, 147, "\"読み上げ\""));  // the second page's first row
    // English chosen: the screen's own words follow at once.
    EXPECT_TRUE(FrameHas(run, 155, "color=255,220,140 \"English\""));
    EXPECT_TRUE(FrameHas(run, 155, "\"Language\""));
    EXPECT_TRUE(FrameHas(run, 155, "\"Accessibility\""));
    // English after, both rows at once, the speaker's name too, waiting,
    // on the English drawing of the background.
    const int shown = FirstFrameWith(run, std::string(kRow1) + "\"\\\"It's snowing.\\\"\"");
    ASSERT_GT(shown, 160);
    EXPECT_LT(shown, 170);
    EXPECT_TRUE(FrameHas(run, 190, std::string(kRow0) + "\"\\\"Good evening.\\\"\""));
    EXPECT_TRUE(FrameHas(run, 190, "\"Mio\""));
    EXPECT_TRUE(FrameHas(run, 150, "LoadImage resource/lang/en/img/bg/bgsign.png ok"));
    // And back.
    EXPECT_TRUE(FrameHas(run, 250, std::string(kRow1) + "\"「雪だね」\""));
    EXPECT_TRUE(FrameHas(run, 250, "\"ミオ\""));
    EXPECT_TRUE(FrameHas(run, 210, "LoadImage resource/img/bg/bgsign.png ok"));
  }
}

// With self-voicing on, a page turned to is named before its row; the row
// is said again in the language chosen.
TEST(LanguageSwitch, ThePagesNameIsSaidAsItIsTurnedToAndTheRowInTheNewLanguage) {
  GameFolder folder;
  WriteStoryWithTranslation(folder);
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult run = folder.Replay(
      "language ja\n10 click 500 300\n80 press enter\n140 press f2\n"
      "142 press tab\n145 press tab\n150 press right\n160 press esc\n200 close\n",
      {"--config", folder.path() + "/config"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(
      SaysInOrder(Spoken(run), {"設定", "音楽の音量、100%", "見やすさ・読み上げ", "読み上げ、オン",
                                "言語", "言語、日本語", "Language, English"}))
      << Joined(Spoken(run));
}

}  // namespace
