// Player comforts through the replay program: preferences (F2) change
// volumes and text speed and are kept in the player's folder for the next
// run; skipping read text stops at the first unread line; F5 and F9 save and
// restore a page; a controller plays exactly as the keys it stands for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "support/game_folder.h"

namespace {

// A click on the title's start button at frame 10: the story runs from frame 11.
const char* const kStartClick = "10 click 500 300\n";

// The trace without its frame numbers.
std::vector<std::string> Bodies(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(line.substr(line.find(' ') + 1));
  return out;
}

std::string Text(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

// The preferences screen's own pictures.
void WritePreferencePictures(GameFolder& folder) {
  for (const char* name : {"config_base", "config", "config_items", "slider", "slider_knob"})
    folder.WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
}

TEST(Preferences, ScreenChangesVolumesAndTextSpeedAndTheNextRunKeepsThem) {
  GameFolder folder;
  folder.WriteSystemResources();
  WritePreferencePictures(folder);
  folder.WriteSound("resource/bgm/BGM01.mp3", 60000);
  folder.WriteScript("text0", {"#W,0,0", "#M,01.mp3,1", "あいうえおかきくけこ", "#w"});
  const std::string config = folder.path() + "/config";
  // F2 at the click wait; Left twice on the music row (100 -> 80 %); Down
  // three times to the text speed; Right (fast); Escape closes.
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                     "80 press f2\n90 press left\n100 press left\n"
                                     "110 press down\n120 press down\n130 press down\n"
                                     "140 press right\n150 press esc\n200 close\n",
                                 {"--config", config});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(FirstFrameWith(r, "LoadImage resource/img/system/config.png"), 80);
  EXPECT_TRUE(FrameHas(r, 90, "SetSoundVolume resource/bgm/BGM01.mp3 229"));
  EXPECT_TRUE(FrameHas(r, 100, "SetSoundVolume resource/bgm/BGM01.mp3 204"));
  EXPECT_TRUE(FrameHas(r, 150, "DeleteHandle resource/img/system/config.png"));
  // Escape closed the screen and nothing else: no system menu at 151.
  EXPECT_EQ(FirstFrameWith(r, "PlaySound resource/se/alert.mp3 once"), -1);
  const std::string file = folder.ReadFile("config/preferences");
  EXPECT_NE(file.find("music-volume 80\n"), std::string::npos) << file;
  EXPECT_NE(file.find("text-speed fast\n"), std::string::npos) << file;

  // The next run starts with them: music at 80 %, two frames a character.
  ReplayResult again =
      folder.Replay(std::string(kStartClick) + "120 close\n", {"--config", config});
  ASSERT_EQ(again.exitCode, 0) << again.stderrText;
  EXPECT_FALSE(again.grep("SetSoundVolume resource/bgm/BGM01.mp3 204").empty());
  EXPECT_TRUE(again.grep("SetSoundVolume resource/bgm/BGM01.mp3 255").empty());
  const int a = FirstFrameWith(again, Text("あ"));
  const int c = FirstFrameWith(again, Text("あいう"));
  ASSERT_GT(a, 0);
  EXPECT_EQ(c - a, 4);  // was 6 at the standard speed
  // Without the folder the replay keeps to the defaults.
  ReplayResult plain = folder.Replay(std::string(kStartClick) + "120 close\n");
  EXPECT_EQ(FirstFrameWith(plain, Text("あいう")) - FirstFrameWith(plain, Text("あ")), 6);
}

TEST(Preferences, InstantTextAndQuietVoiceFromTheFile) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteSound("resource/vo/VO01.mp3", 500);
  folder.WriteFile("config/preferences", "text-speed instant\nvoice-volume 50\neffect-volume 0\n");
  folder.WriteScript("text0", {"#W,0,0", "#M,01.mp3,4", "あいうえお", "#w"});
  ReplayResult r = folder.Replay(std::string(kStartClick) + "100 close\n",
                                 {"--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(r.grep("SetSoundVolume resource/vo/VO01.mp3 127").empty());
  // The whole line at once: the row goes from empty to full in one step.
  EXPECT_EQ(FirstFrameWith(r, Text("あ")), -1);
  EXPECT_GT(FirstFrameWith(r, Text("あいうえお")), 0);
}

TEST(Preferences, DamagedFileMeansDefaultsAndTheScreenOpensOnTheTitle) {
  GameFolder folder;
  folder.WriteSystemResources();
  WritePreferencePictures(folder);
  folder.WriteFile("config/preferences", std::string("music-volume 5\n\xff\xfe\x01", 18));
  folder.WriteScript("text0", {"#w"});
  ReplayResult r = folder.Replay("5 press f2\n20 click 500 300\n30 press f2\n60 close\n",
                                 {"--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // Open on the title at 5 (the click at 20 does not start the story), closed by F2.
  EXPECT_EQ(FirstFrameWith(r, "LoadImage resource/img/system/config.png"), 5);
  EXPECT_TRUE(FrameHas(r, 30, "DeleteHandle resource/img/system/config.png"));
  EXPECT_TRUE(FrameHas(r, 40, "titlebg.png"));
  EXPECT_TRUE(FrameHas(r, 20, "DrawText 350 243 size=18 color=255,220,140 " + Text("普通")));
  // The title music plays at the default level: no volume set.
  EXPECT_TRUE(r.grep("SetSoundVolume resource/bgm/system.mp3").empty());
}

TEST(SkipRead, CtrlSkipsReadLinesAndStopsAtTheFirstUnreadOne) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0",
                     {"#W,0,0", "いち", "#w", "に", "#w", "さん", "#w", "し", "#w", "ご", "#w"});
  const std::string config = folder.path() + "/config";
  folder.WriteFile("config/preferences", "skip read\n");
  // First run: the first three pages are read (さん is shown when it ends).
  ReplayResult first =
      folder.Replay(std::string(kStartClick) + "60 click 400 300\n90 click 400 300\n120 close\n",
                    {"--config", config});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_TRUE(folder.Exists("config/read-lines"));
  // Second run: Ctrl held from frame 12 skips いち, に and さん, and stops at し.
  const std::string held = std::string(kStartClick) + "12 down lctrl\n300 close\n";
  ReplayResult second = folder.Replay(held, {"--config", config});
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  const int shi = FirstFrameWith(second, Text("し"));
  ASSERT_GT(shi, 0);
  EXPECT_LT(shi, 40);
  EXPECT_TRUE(FrameHas(second, 299, Text("し")));
  EXPECT_EQ(FirstFrameWith(second, Text("ご")), -1);
  // Skipping all text (the default) runs on to the end.
  folder.WriteFile("config/preferences", "skip all\n");
  ReplayResult all = folder.Replay(held, {"--config", config});
  EXPECT_GT(FirstFrameWith(all, Text("ご")), 0);
}

TEST(Preferences, EffectVolumeScalesTheStorysEffectsAndTheSystemSounds) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteSound("resource/se/SEa.mp3", 30000);
  folder.WriteFile("config/preferences", "effect-volume 50\n");
  folder.WriteScript("text0", {"#W,0,0", "#M,a.mp3,0", "あ", "#w"});
  // Escape opens the system menu at 60 (its alert sound, the frame after)
  // and closes it at 90, when every sound goes back to its level.
  ReplayResult r =
      folder.Replay(std::string(kStartClick) + "60 press esc\n90 press esc\n120 close\n",
                    {"--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string effect = "SetSoundVolume resource/se/SEa.mp3 ";
  const int loaded = FirstFrameWith(r, effect);
  EXPECT_TRUE(loaded > 10 && loaded < 60) << loaded;
  EXPECT_TRUE(FrameHas(r, loaded, effect + "127"));  // half of the full 255
  EXPECT_TRUE(FrameHas(r, 61, "PlaySound resource/se/alert.mp3 once"));
  EXPECT_TRUE(FrameHas(r, 61, "SetSoundVolume resource/se/alert.mp3 127"));
  EXPECT_TRUE(FrameHas(r, 91, effect + "127"));
  EXPECT_TRUE(r.grep(effect + "255").empty());
}

// Ctrl pressed on a line never shown before does not skip it, wherever in
// the line it is pressed: the line types at its speed and the click wait
// after it holds.
TEST(SkipRead, CtrlOnAnUnreadLineDoesNotSkipIt) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "あいうえおかきくけこ", "#w", "つぎ", "#w"});
  // The line starts typing at frame 12, a character every 3 frames. Each run
  // has a player's folder of its own, where nothing was read before.
  int run = 0;
  for (const char* press : {"11 down lctrl\n", "20 down lctrl\n"}) {
    SCOPED_TRACE(press);
    const std::string config = "config" + std::to_string(++run);
    folder.WriteFile(config + "/preferences", "skip read\n");
    ReplayResult r = folder.Replay(std::string(kStartClick) + press + "150 close\n",
                                   {"--config", folder.path() + "/" + config});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const int first = FirstFrameWith(r, Text("あ"));
    const int whole = FirstFrameWith(r, Text("あいうえおかきくけこ"));
    ASSERT_GT(first, 0);
    EXPECT_GE(whole - first, 9 * 3 - 1);
    EXPECT_EQ(FirstFrameWith(r, Text("つぎ")), -1);
  }
}

TEST(QuickSave, F5ThenF9RestoresThePageAndF9WithoutASaveSaysSo) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "#P,0,ミナ", "いち%2", "#w", "に", "#w", "さん", "#w"});
  // On the title there is nothing to load yet.
  ReplayResult none = folder.Replay("5 press f9\n30 close\n");
  ASSERT_EQ(none.exitCode, 0) << none.stderrText;
  EXPECT_TRUE(FrameHas(none, 5, Text("クイックセーブがありません")));
  EXPECT_TRUE(FrameHas(none, 6, "titlebg.png"));
  EXPECT_FALSE(folder.Exists("savedata/quick.dat"));

  // Two pages passed since the save: F9 asks first; Left and Enter say yes.
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                 "50 press f5\n60 click 400 300\n90 click 400 300\n"
                                 "120 press f9\n122 press left\n124 press enter\n200 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(FrameHas(r, 50, Text("クイックセーブしました")));
  EXPECT_EQ(folder.ReadFile("savedata/quick.dat").size(), 1852u);
  EXPECT_FALSE(folder.Exists("savedata/indexdata.dat"));  // the sixteen slots are untouched
  EXPECT_TRUE(FrameHas(r, 119, Text("さん")));
  EXPECT_TRUE(FrameHas(r, 120, Text("クイックセーブをロードしますか？")));
  EXPECT_TRUE(FrameHas(r, 123, Text("さん")));  // still the game as it was
  EXPECT_TRUE(FrameHas(r, 125, Text("クイックロードしました")));
  // The frame after the load draws the page as it was when saved.
  std::vector<std::string> saved, loaded;
  for (const std::string& line : r.frame(55))
    if (line.find("DrawText 80 ") != std::string::npos) saved.push_back(line);
  for (const std::string& line : r.frame(125))
    if (line.find("DrawText 80 ") != std::string::npos) loaded.push_back(line);
  EXPECT_EQ(Bodies(loaded), Bodies(saved));
  EXPECT_TRUE(FrameHas(r, 125, Text("いちミナ")));
  // It waits there: a click goes on with に.
  EXPECT_FALSE(FrameHas(r, 150, Text("に")));
}

// A controller plays through the keys it stands for: each button does what
// its key does, frame for frame as the keyboard log, and that is something
// the game shows (a button with no key does nothing at all).
TEST(GamePad, EachButtonDoesWhatItsKeyDoes) {
  GameFolder folder;
  folder.WriteSystemResources();
  WritePreferencePictures(folder);
  const std::vector<std::string> story = {"#W,0,0", "えらんで", "#S,2", "はい",   "いいえ",
                                          "#s,1",   "はいだ#w", "#e",   "つぎ#w", "#m,2"};
  folder.WriteScript("text0", story);
  folder.WriteScript("text1", story);
  // To the click wait after the choice (from about frame 100), by keys and by pad.
  const std::string toWaitKeys = "12 press enter\n60 press down\n70 press enter\n";
  const std::string toWaitPad = "12 pad press a\n60 pad press dpdown\n70 pad press a\n";
  // To the next click wait, the table, its betting from about frame 380, and
  // the player's turn after a stake of one from about 650.
  const std::string toNextKeys = toWaitKeys + "120 press enter\n";
  const std::string toNextPad = toWaitPad + "120 pad press a\n";
  const std::string toTableKeys = toNextKeys + "140 press enter\n";
  const std::string toTablePad = toNextPad + "140 pad press a\n";
  const std::string toTurnKeys = toTableKeys + "390 press w\n420 press enter\n";
  const std::string toTurnPad = toTablePad + "390 pad press dpup\n420 pad press a\n";
  const struct {
    const char* name;
    std::string before;  // by keys; the pad's way there is the same game
    std::string beforePad;
    std::string keys;
    std::string pad;
    bool acts;
    int end;  // the frame each run is closed at, once what the button does shows
  } cases[] = {
      {"title: d-pad down and up", "", "", "5 press down\n8 press up\n",
       "5 pad press dpdown\n8 pad press dpup\n", true, 60},
      {"title: A starts", "", "", "12 press enter\n", "12 pad press a\n", true, 60},
      {"title: Start opens the preferences, B closes them", "", "", "5 press f2\n30 press esc\n",
       "5 pad press start\n30 pad press b\n", true, 60},
      {"click wait: B opens the menu", toWaitKeys, toWaitPad, "120 press esc\n",
       "120 pad press b\n", true, 200},
      {"click wait: the right shoulder turns auto-advance on", toWaitKeys, toWaitPad,
       "120 press tab\n", "120 pad press rightshoulder\n", true, 200},
      {"click wait: X hides the text window", toWaitKeys, toWaitPad, "120 press space\n",
       "120 pad press x\n", true, 200},
      {"click wait: Back held skips", toWaitKeys, toWaitPad, "120 down lctrl\n",
       "120 pad down back\n", true, 200},
      {"the table: the d-pad's up and down stake, A confirms", toTableKeys, toTablePad,
       "390 press w\n400 press w\n410 press s\n420 press enter\n",
       "390 pad press dpup\n400 pad press dpup\n410 pad press dpdown\n420 pad press a\n", true,
       500},
      {"the table: the d-pad's left hits", toTurnKeys, toTurnPad, "680 press a\n",
       "680 pad press dpleft\n", true, 800},
      {"the table: the d-pad's right stands", toTurnKeys, toTurnPad, "680 press d\n",
       "680 pad press dpright\n", true, 800},
      {"pulled out while A is held lets go of it; plugged in again it plays on", "12 press enter\n",
       "12 pad press a\n", "60 down enter\n80 up enter\n100 press enter\n",
       "60 pad down a\n80 pad disconnect\n90 pad connect\n100 pad press a\n", true, 200},
      {"click wait: Y opens the help, B closes it", toWaitKeys, toWaitPad,
       "120 press f1\n140 press esc\n", "120 pad press y\n140 pad press b\n", true, 200},
      {"Guide and the sticks' presses do nothing", toWaitKeys, toWaitPad, "",
       "125 pad press guide\n130 pad press leftstick\n135 pad press rightstick\n", false, 200},
  };
  // The close is asked about once a choice is made: the second close is the
  // answer yes.
  // Runs without the button are shared by the cases that start alike.
  std::map<std::string, std::string> withoutTraces;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string end =
        std::to_string(c.end) + " close\n" + std::to_string(c.end + 2) + " close\n";
    // Each run starts without the autosave an earlier one wrote at the table.
    folder.RemoveSaves();
    ReplayResult keys = folder.Replay(c.before + c.keys + end);
    folder.RemoveSaves();
    ReplayResult pad = folder.Replay(c.beforePad + c.pad + end);
    auto without = withoutTraces.find(c.before + end);
    if (without == withoutTraces.end()) {
      folder.RemoveSaves();
      without = withoutTraces.emplace(c.before + end, folder.Replay(c.before + end).trace).first;
    }
    ASSERT_EQ(keys.exitCode, 0) << keys.stderrText;
    ASSERT_EQ(pad.exitCode, 0) << pad.stderrText;
    EXPECT_EQ(pad.trace, keys.trace);
    EXPECT_EQ(keys.trace != without->second, c.acts);
  }
}

// Backspace in the backlog returns to the page shown at the bottom: the frame
// after the return draws exactly what the page drew when it first waited.
TEST(Rollback, BackspaceInTheBacklogRestoresAnEarlierPageExactly) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/end_cursor.png", 8, 8);
  folder.WritePng("resource/img/system/textwindow0.png", 8, 8);
  folder.WritePng("resource/img/bg/bg01.png", 8, 8, 0x336699FF);
  folder.WritePng("resource/img/bg/bg02.png", 8, 8, 0x993366FF);
  folder.WriteSound("resource/bgm/BGM01.mp3", 60000);
  folder.WriteSound("resource/bgm/BGM02.mp3", 60000);
  folder.WriteScript(
      "text0", {"#W,0,0", "#b,0,01,0", "#M,01.mp3,1", "#P,0,ミナ", "#N,0,%2", "いち", "#w", "#e",
                "#b,0,02,0", "#M,02.mp3,1", "#N,1", "#P,0,ユキ", "に", "#w", "#e", "さん%2", "#w"});
  // Pages wait from about frames 30, 90 and 150; the backlog opens at 200,
  // Up twice scrolls to page one, Backspace returns there.
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                 "80 click 400 300\n140 click 400 300\n200 wheel 1\n210 press up\n"
                                 "220 press up\n230 press backspace\n300 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string cursor = "DrawImage resource/img/system/end_cursor.png";
  const int firstWait = FirstFrameWith(r, cursor);
  ASSERT_GT(firstWait, 11);
  ASSERT_LT(firstWait, 80);
  EXPECT_TRUE(FrameHas(r, 220, "\"←\""));  // the mark on page one's entry
  // Page one's music plays on; page two's, started since, stops.
  EXPECT_TRUE(FrameHas(r, 230, "StopSound resource/bgm/BGM02.mp3"));
  EXPECT_FALSE(FrameHas(r, 230, "StopSound resource/bgm/BGM01.mp3"));
  // The frame after the return against the page's first frame with the cursor.
  EXPECT_EQ(Bodies(r.frame(231)), Bodies(r.frame(firstWait)));
  EXPECT_TRUE(FrameHas(r, 231, "resource/img/bg/bg01.png"));
  EXPECT_TRUE(FrameHas(r, 231, Text("ミナ")));
  // Playing on from there: a click goes on to page two again, name and all.
  ReplayResult on =
      folder.Replay(std::string(kStartClick) +
                    "80 click 400 300\n140 click 400 300\n200 wheel 1\n210 press up\n"
                    "220 press up\n230 press backspace\n260 click 400 300\n330 close\n");
  ASSERT_EQ(on.exitCode, 0) << on.stderrText;
  EXPECT_TRUE(FrameHas(on, 320, Text("に")));
  EXPECT_TRUE(FrameHas(on, 320, "resource/img/bg/bg02.png"));
}

// A return through the backlog brings back the page's gauges and voice: a
// quick save made after the return is the quick save made on the page the
// first time, byte for byte, and the page's voice speaks again.
TEST(Rollback, ReturnBringsBackThePagesGaugesAndVoice) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteSound("resource/vo/VOv1.mp3", 30000);
  folder.WriteScript("text0", {"#W,0,0", "#M,v1.mp3,4", "いち", "#w", "#e", "#p,2", "#p,2", "に",
                               "#w", "#e", "さん", "#w"});
  // Page one waits from about frame 20: saved at 50 and the save put aside;
  // page two (the first gauge raised twice) waits from about 70; the backlog
  // opens at 120, Up scrolls to page one, Backspace at 140 returns there,
  // and F5 saves again at 160.
  ReplayResult r =
      folder.Replay(std::string(kStartClick) +
                    "50 press f5\n55 copy savedata/quick.dat savedata/first.dat\n"
                    "60 click 400 300\n120 wheel 1\n130 press up\n140 press backspace\n"
                    "160 press f5\n200 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(FrameHas(r, 119, Text("に")));
  EXPECT_TRUE(FrameHas(r, 160, Text("クイックセーブしました")));
  const std::string first = folder.ReadFile("savedata/first.dat");
  ASSERT_EQ(first.size(), 1852u);
  EXPECT_TRUE(folder.ReadFile("savedata/quick.dat") == first)
      << "the page after the return is not the page as it was saved";
  EXPECT_TRUE(FrameHas(r, 140, "PlaySound resource/vo/VOv1.mp3 once"));
}

// A script the story loads is no barrier: a page of the script before it is
// returned to (that script loaded again), as a page of the same script is.
// The table is one: a round played there is not rolled back into.
TEST(Rollback, PagesBeforeAScriptLoadAreReturnedToButNotPagesBeforeATable) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/card2.png", 130, 175);
  folder.WritePng("resource/img/system/card.png", 130 * 13, 175 * 4);
  folder.WriteScript("next", {"#W,0,0", "に", "#w", "#e", "さん", "#w"});
  folder.WriteScript("same", {"#W,0,0", "いち", "#w", "#e", "に", "#w", "#e", "さん", "#w"});
  // The practice table's outcome goes on with text1.
  folder.WriteScript("text1", {"#W,0,0", "に", "#w", "#e", "さん", "#w"});
  const struct {
    std::vector<std::string> text0;
    std::string afterFirst;  // the input that plays on from the first page
    int at;                  // a frame at which the page after the load is shown
    bool returnable;
  } cases[] = {
      {{"#W,0,0", "いち", "#w", "#L,next"}, "60 click 400 300\n", 119, true},
      {{"#L,same"}, "60 click 400 300\n", 119, true},
      // A practice round: two bet, dealt, stood; its outcome goes on with text1.
      {{"#W,0,0", "いち", "#w", "#m,2"},
       "60 click 400 300\n400 press w\n420 press enter\n800 press d\n",
       1300,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text0.back());
    folder.WriteScript("text0", c.text0);
    folder.RemoveSaves();
    const auto at = [&c](int later) { return std::to_string(c.at + later); };
    // After a return, a click plays on from the page returned to.
    const std::string playOn = c.returnable ? at(41) + " click 400 300\n" : "";
    ReplayResult r = folder.Replay(std::string(kStartClick) + c.afterFirst + at(1) + " wheel 1\n" +
                                   at(11) + " press up\n" + at(21) + " press backspace\n" + playOn +
                                   at(100) + " close\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_TRUE(FrameHas(r, c.at, Text("に")));
    // The mark on page one's entry, and what Backspace does: refused, the
    // backlog stays as it was drawn; taken, the story's page is drawn, the
    // first script's page (loaded again).
    EXPECT_EQ(FrameHas(r, c.at + 16, "\"←\""), c.returnable);
    EXPECT_EQ(Bodies(r.frame(c.at + 22)) != Bodies(r.frame(c.at + 20)), c.returnable);
    EXPECT_EQ(FrameHas(r, c.at + 31, "DrawText 80 468 size=18 color=255,255,255 \"いち\""),
              c.returnable);
    // Played on in the page's own script: its next page again.
    if (c.returnable) {
      EXPECT_TRUE(FrameHas(r, c.at + 90, "DrawText 80 468 size=18 color=255,255,255 \"に\""));
    }
  }
}

}  // namespace

namespace {

// Frames from the first typed character of a skipped line to its whole
// text, and whether the skip reached the last page, by the skip settings.
TEST(SkipSpeed, FastSkipShowsEachLineWholeAndReadOnlyStillStopsAtUnreadText) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteScript("text0", {"#W,0,0", "あいうえおかきくけこ", "#w", "#e", "さしすせそたちつてと",
                               "#w", "#e", "おわり", "#w"});
  const struct {
    const char* preferences;
    bool partShown;  // "あ" alone is ever drawn: the line types
    int endBy;       // おわり is shown by this frame (0: never within the run)
  } cases[] = {
      {"skip all\n", true, 60},                   // a character a frame
      {"skip-speed fast\n", false, 24},           // each line whole at once
      {"skip read\nskip-speed fast\n", true, 0},  // nothing read: no skipping
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preferences);
    const std::string config = "config" + std::to_string(++run);
    folder.WriteFile(config + "/preferences", c.preferences);
    ReplayResult r = folder.Replay(std::string(kStartClick) + "11 down lctrl\n100 close\n",
                                   {"--config", folder.path() + "/" + config});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(FirstFrameWith(r, Text("あ")) > 0, c.partShown);
    const int end = FirstFrameWith(r, Text("おわり"));
    if (c.endBy == 0) {
      EXPECT_EQ(end, -1);
    } else {
      EXPECT_GT(end, 0);
      EXPECT_LE(end, c.endBy);
    }
  }
}

// The text window's picture is drawn at the chosen opacity; the screen's
// row changes it and the file keeps it.
TEST(Preferences, WindowOpacityFadesTheTextWindowAndIsKept) {
  GameFolder folder;
  folder.WriteSystemResources();
  WritePreferencePictures(folder);
  folder.WritePng("resource/img/system/textwindow0.png", 8, 8);
  folder.WriteScript("text0", {"#W,0,0", "あ", "#w"});
  const std::string window = "DrawImage resource/img/system/textwindow0.png ";
  ReplayResult plain = folder.Replay(std::string(kStartClick) + "40 close\n");
  const std::vector<std::string> drawn = plain.grep(window);
  ASSERT_FALSE(drawn.empty());
  EXPECT_NE(drawn.back().find("blend=none"), std::string::npos) << drawn.back();
  // F2, Tab to the second page, Down four times to the window's row, Left
  // twice: 50 %.
  const std::string config = folder.path() + "/config";
  std::string keys = std::string(kStartClick) + "40 press f2\n42 press tab\n";
  for (int i = 0; i < 4; ++i) keys += std::to_string(44 + 2 * i) + " press down\n";
  keys += "60 press left\n62 press left\n70 press esc\n90 close\n";
  ReplayResult r = folder.Replay(keys, {"--config", config});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(folder.ReadFile("config/preferences").find("window-opacity 50\n"), std::string::npos);
  EXPECT_TRUE(FrameHas(r, 80, window)) << "drawn over the story again";
  for (const std::string& line : r.frame(80)) {
    if (line.find(window) != std::string::npos) {
      EXPECT_NE(line.find("blend=alpha:127"), std::string::npos) << line;
    }
  }
}

}  // namespace

namespace {

// Three pages, each with its own background; page one's speaker and music.
void WriteThreePages(GameFolder& folder) {
  folder.WriteSystemResources();
  folder.WritePng("resource/img/system/end_cursor.png", 8, 8);
  folder.WritePng("resource/img/system/textwindow0.png", 8, 8);
  folder.WritePng("resource/img/bg/bg01.png", 8, 8, 0x336699FF);
  folder.WritePng("resource/img/bg/bg02.png", 8, 8, 0x993366FF);
  folder.WritePng("resource/img/bg/bg03.png", 8, 8, 0x669933FF);
  folder.WriteSound("resource/bgm/BGM01.mp3", 60000);
  folder.WriteScript(
      "text0", {"#W,0,0", "#b,0,01,0", "#M,01.mp3,1", "#P,0,ミナ", "いち", "#w", "#e", "#b,0,02,0",
                "#P,0,ユキ", "に", "#w", "#e", "#b,0,03,0", "さん", "#w"});
}

// The first frame from `from` on whose trace has the end cursor and `text`:
// the page's first frame at its click wait.
int FirstWaitFrame(const ReplayResult& r, int from, const std::string& text) {
  for (int f = from; f < from + 200; ++f)
    if (FrameHas(r, f, "DrawImage resource/img/system/end_cursor.png") && FrameHas(r, f, text))
      return f;
  return -1;
}

// With the wheel set to return pages: up goes back a page at a time, down
// forward again, each page exactly as it stood at its click wait; down at
// the newest page does nothing.
TEST(WheelRollback, UpReturnsAPageAndDownGoesForwardAgainExactly) {
  GameFolder folder;
  WriteThreePages(folder);
  folder.WriteFile("config/preferences", "wheel-up rollback\n");
  const std::vector<std::string> config = {"--config", folder.path() + "/config"};
  // Pages wait from about frames 30, 90 and 150.
  const std::string log = std::string(kStartClick) +
                          "80 click 400 300\n140 click 400 300\n200 wheel 1\n220 wheel 1\n"
                          "240 wheel -1\n260 wheel -1\n";
  ReplayResult r = folder.Replay(log + "280 wheel -1\n300 close\n", config);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const int one = FirstWaitFrame(r, 11, Text("いち"));
  const int two = FirstWaitFrame(r, 80, Text("に"));
  const int three = FirstWaitFrame(r, 140, Text("さん"));
  ASSERT_GT(one, 0);
  ASSERT_GT(two, 80);
  ASSERT_GT(three, 140);
  ASSERT_LT(three, 200);
  EXPECT_EQ(Bodies(r.frame(201)), Bodies(r.frame(two)));
  EXPECT_EQ(Bodies(r.frame(221)), Bodies(r.frame(one)));
  EXPECT_EQ(Bodies(r.frame(241)), Bodies(r.frame(two)));
  EXPECT_EQ(Bodies(r.frame(261)), Bodies(r.frame(three)));
  EXPECT_TRUE(r.grep("\"←\"").empty()) << "the backlog opened";
  // Down at the newest page: the same run as without it.
  ReplayResult without = folder.Replay(log + "300 close\n", config);
  EXPECT_EQ(Bodies(r.frame(290)), Bodies(without.frame(290)));
  EXPECT_EQ(r.trace, without.trace);
}

// A click at a returned page plays on from it: the pages that were ahead
// are forgotten, and the wheel turned down no longer brings them back.
TEST(WheelRollback, PlayingOnForgetsThePagesAhead) {
  GameFolder folder;
  WriteThreePages(folder);
  folder.WriteFile("config/preferences", "wheel-up rollback\n");
  const std::vector<std::string> config = {"--config", folder.path() + "/config"};
  const std::string log = std::string(kStartClick) +
                          "80 click 400 300\n140 click 400 300\n200 wheel 1\n220 wheel 1\n"
                          "240 click 400 300\n";
  ReplayResult r = folder.Replay(log + "320 wheel -1\n340 wheel -1\n380 close\n", config);
  ReplayResult without = folder.Replay(log + "380 close\n", config);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(FrameHas(r, 319, Text("に")));
  EXPECT_EQ(r.trace, without.trace);
}

// By default the wheel turned up opens the backlog, as it always has; a page
// returned to from there is left again by the wheel turned down.
TEST(WheelRollback, ByDefaultUpOpensTheBacklogAndDownLeavesAReturnedPage) {
  GameFolder folder;
  WriteThreePages(folder);
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                 "80 click 400 300\n140 click 400 300\n200 wheel 1\n"
                                 "220 press backspace\n240 wheel -1\n300 close\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const int two = FirstWaitFrame(r, 80, Text("に"));
  const int three = FirstWaitFrame(r, 140, Text("さん"));
  ASSERT_GT(two, 0);
  ASSERT_GT(three, 0);
  EXPECT_TRUE(FrameHas(r, 201, "\"←\""));  // the backlog, with its marks
  EXPECT_EQ(Bodies(r.frame(221)), Bodies(r.frame(two)));
  EXPECT_EQ(Bodies(r.frame(241)), Bodies(r.frame(three)));
}

// Pages before a barrier (a load, like the way back from the table) cannot be
// returned to: the wheel says so and the page stays.
TEST(WheelRollback, PagesBeforeALoadAreRefusedWithANote) {
  GameFolder folder;
  folder.WriteSystemResources();
  folder.WriteFile("config/preferences", "wheel-up rollback\n");
  folder.WriteScript("text0", {"#W,0,0", "いち", "#w", "#e", "に", "#w", "#e", "さん", "#w"});
  // At に: F5, then F9 loads it back (a barrier).
  ReplayResult r = folder.Replay(std::string(kStartClick) +
                                     "60 click 400 300\n100 press f5\n106 press f9\n"
                                     "120 wheel 1\n180 click 400 300\n260 wheel 1\n300 close\n",
                                 {"--config", folder.path() + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string note = Text("これより前のページには戻れません");
  ASSERT_TRUE(FrameHas(r, 119, Text("に")));
  EXPECT_FALSE(FrameHas(r, 119, note));
  EXPECT_TRUE(FrameHas(r, 121, note));
  EXPECT_TRUE(FrameHas(r, 121, Text("に")));
  EXPECT_FALSE(FrameHas(r, 250, note));  // gone after two seconds
  // A page of the same script is returned to.
  ASSERT_TRUE(FrameHas(r, 259, Text("さん")));
  EXPECT_FALSE(FrameHas(r, 261, note));
  EXPECT_TRUE(FrameHas(r, 261, Text("に")));
  EXPECT_FALSE(FrameHas(r, 261, Text("さん")));
}

}  // namespace
