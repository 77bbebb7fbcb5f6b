// The click wait: the end cursor's blink, what ends the wait, skip mode,
// hiding the window with Space, the speaker name box and the gauges.
#include "scenario_story_fixture.h"

namespace {

class ClickWaitTest : public StoryTest {
 protected:
  // Runs until the w on line 0 has set the click wait (frame 3).
  void StartWait(const std::vector<std::string>& after = {"next"}) {
    std::vector<std::string> lines = {"#w"};
    lines.insert(lines.end(), after.begin(), after.end());
    Lines(lines);
    Frames(3);
    ASSERT_EQ(interp.waitFlags[WaitFlagPage], 1);
  }
};

TEST_F(ClickWaitTest, EndCursorShows49FramesAndHides41) {
  SetupTextWindow();
  StartWait();
  std::vector<std::pair<int, int>> runs;  // (visible, length)
  for (int i = 0; i < 49 + 41 + 49 + 41; ++i) {
    Frame();
    if (runs.empty() || runs.back().first != page.endCursorVisible)
      runs.push_back({page.endCursorVisible, 0});
    runs.back().second += 1;
  }
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{1, 49}, {0, 41}, {1, 49}, {0, 41}}));
  // Drawn at (695, 551) in the frames after it became visible.
  const auto drawn = TraceLines("695 551");
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front().substr(0, 2), "5 ");
  EXPECT_NE(drawn.front().find("t=1"), std::string::npos);
  EXPECT_EQ(drawn.size(), 98u);
}

TEST_F(ClickWaitTest, ClickEnterOrCtrlEndTheWaitAndSilenceTheVoice) {
  struct Case {
    const char* what;
    int key;  // 0: the left button
  };
  for (const Case c : {Case{"click", 0}, Case{"enter", KeyEnter}, Case{"ctrl", KeyLeftCtrl}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    StartWait();
    Frames(10);
    sounds.voiceHandle = -1;
    snprintf(sounds.voicePath, sizeof sounds.voicePath, "resource/vo/VO1.mp3");
    if (c.key == 0) {
      Click();
    } else {
      Press(c.key);
    }
    EXPECT_EQ(interp.waitFlags[WaitFlagPage], 0);
    EXPECT_EQ(page.endCursorVisible, 0);
    EXPECT_EQ(page.blinkCounter, 0);
    EXPECT_EQ(interp.finishPage, 0);
    EXPECT_EQ(sounds.voiceHandle, 0);
    EXPECT_STREQ(sounds.voicePath, "");
    EXPECT_EQ(TraceLines("StopSound -1", frame_).size(), 1u);
  }
}

TEST_F(ClickWaitTest, OtherKeysDoNotEndTheWait) {
  StartWait();
  for (int key : {KeyEscape, KeyUp, KeyDown, KeyW, KeySpace}) {
    Press(key);
    Frames(2);
  }
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 1);
}

TEST_F(ClickWaitTest, HeldCtrlPassesEveryWaitInTheFrameAfterIt) {
  Lines({"#w", "#w", "#w", "ab"});
  Down(KeyLeftCtrl);
  std::vector<int> waits;
  for (int i = 0; i < 5; ++i) {
    Frame();
    waits.push_back(interp.waitFlags[WaitFlagPage]);
  }
  EXPECT_EQ(waits, (std::vector<int>{1, 1, 1, 0, 0}));
  // One character a frame, on the new row that the waits asked for.
  EXPECT_EQ(Row(1), "ab");
  Up(KeyLeftCtrl);
  Frame();
  EXPECT_EQ(interp.skipMode, 0);
  EXPECT_EQ(interp.framesPerChar, 3);
}

TEST_F(ClickWaitTest, SpaceHidesAndShowsTheWindow) {
  page.windows[0].visible = 1;
  StartWait();
  Press(KeySpace);
  EXPECT_EQ(interp.waitFlags[WaitFlagHidden], 1);
  EXPECT_EQ(page.windows[0].visible, 0);
  Frames(60);
  // Hidden: no rows and no end cursor drawn, and the wait still holds.
  EXPECT_TRUE(TraceLines("DrawText", frame_).empty());
  EXPECT_TRUE(TraceLines("695 551").empty());
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 1);
  Press(KeySpace);
  EXPECT_EQ(interp.waitFlags[WaitFlagHidden], 0);
  EXPECT_EQ(page.windows[0].visible, 1);
  EXPECT_EQ(interp.waitFlags[WaitFlagPage], 1);
  Frame();
  EXPECT_EQ(TraceLines("DrawText", frame_).size(), 16u);
}

// A click on a hidden window only brings it back; one with the Space that
// hides it was made on a shown window and ends the wait.
TEST_F(ClickWaitTest, AClickShowsAHiddenWindowAndOnlyAShownOneEndsTheWait) {
  struct Case {
    const char* what;
    bool spaceWithClick;
    int waitAfter;
  };
  for (const Case c :
       {Case{"click while hidden", false, 1}, Case{"space and click together", true, 0}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    page.windows[0].visible = 1;
    StartWait();
    if (!c.spaceWithClick) Press(KeySpace);
    if (c.spaceWithClick) Down(KeySpace);
    Click();
    Up(KeySpace);
    EXPECT_EQ(interp.waitFlags[WaitFlagHidden], 0);
    EXPECT_EQ(page.windows[0].visible, 1);
    EXPECT_EQ(interp.waitFlags[WaitFlagPage], c.waitAfter);
  }
}

TEST_F(ClickWaitTest, SpaceDoesNothingWhileTyping) {
  Lines({"abcdef"});
  Frames(3);
  Press(KeySpace);
  EXPECT_EQ(interp.waitFlags[WaitFlagHidden], 0);
}

TEST_F(ClickWaitTest, SpeakerNameBoxWithNameReferences) {
  SetName(0, "ゆき");
  memcpy(names.slots[1], "ABCDEFGHIJ", 10);  // no terminator
  snprintf(names.slots[2], 10, "ABCDEFGHI");
  struct Case {
    const char* line;
    int shown;
    std::string name;
  };
  const Case cases[] = {
      {"#N,0,%0さん", 1, "ゆきさん"},
      {"#N,0,%5", 1, ""},
      {"#N,0,%5after", 1, ""},
      {"#N,0,%1", 1, "ABCDEFGHIJ"},
      {"#N,0,%2%2X", 1, "ABCDEFGHIABCDEFGHIX"},
      {"#N,0,%2%2あ", 1, "ABCDEFGHIABCDEFGHI"},  // a character is never cut in half
      {"#N,0,100%", 1, "100%"},
      {"#N,1,ゆき", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    page.nameBoxShown = 1 - c.shown;
    snprintf(page.speakerName, sizeof page.speakerName, "old");
    Lines({c.line});
    interp.column = 0;
    RunCommand(0);
    EXPECT_EQ(page.nameBoxShown, c.shown);
    EXPECT_EQ(Utf8(page.speakerName), c.name);
    EXPECT_EQ(page.speakerName[19], 0);
  }
}

TEST_F(ClickWaitTest, SpeakerNameIsDrawnInSize16AboveTheRows) {
  Lines({"#N,0,Mia", "hello"});
  Frames(4);
  const auto lines = TraceLines("DrawText", frame_);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_NE(lines[0].find("DrawText 88 434 size=16 color=255,255,255 \"Mia\""), std::string::npos)
      << lines[0];
}

// The plate is the text window's picture for a named speaker: drawn with the
// window (so under the choice window) and only while a name is shown;
// narration, an empty name and a hidden window show the window alone.
TEST_F(ClickWaitTest, NamePlateIsDrawnOnlyWhileASpeakerIsNamed) {
  struct Case {
    const char* line;
    int windowShown;
    bool plate;
  };
  const Case cases[] = {
      {"#N,0,Mia", 1, true},
      {"#N,1", 1, false},
      {"#N,0,%5", 1, false},  // an empty name slot names nobody
      {"#N,0,Mia", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.windowShown ? " shown" : " hidden"));
    SetUp();
    page.windows[0] = WindowRecord{0, 40, 420, 7};
    page.namePlateImage = 9;
    Lines({"#N,0,Old", c.line, "hello"});
    Frames(5);
    page.windows[0].visible = c.windowShown;
    trace.clear();
    DrawWindowRecords();
    DrawTextLayer();
    EXPECT_EQ(TraceLines(" 68 421 t=1").size(), c.plate ? 1u : 0u) << trace;
    EXPECT_EQ(TraceLines("DrawText 88 434").size(), c.plate || !c.windowShown ? 1u : 0u) << trace;
    if (c.plate) {
      // The plate lies under the name, after the window itself.
      EXPECT_LT(trace.find(" 40 420 t=1"), trace.find(" 68 421 t=1"));
      EXPECT_LT(trace.find(" 68 421 t=1"), trace.find("DrawText 88 434"));
    }
  }
}

TEST_F(ClickWaitTest, GaugesShowTheirRemainingParts) {
  struct Case {
    int gauge1, gauge2;
    std::vector<std::string> rects;  // the DrawImageRect fields: image x y sx sy w h
  };
  const Case cases[] = {
      {4, 0, {}},
      {0, 3, {"0 50 45 0 0 28 48 t=1", "0 136 32 0 0 16 72 t=1"}},
      {1, 1, {"0 50 57 0 12 28 36 t=1", "0 136 80 0 48 16 24 t=1"}},
      {9, -2, {}},  // values out of range are drawn as their nearest end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge1);
    trace.clear();
    gauges = StoryGauges{c.gauge1, c.gauge2, 1};
    DrawTextLayer();
    std::vector<std::string> rects;
    for (const std::string& line : TraceLines("DrawImageRect ")) {
      const size_t from = line.find("DrawImageRect ") + 14;
      rects.push_back(line.substr(from, line.find(" flip") - from));
    }
    EXPECT_EQ(rects, c.rects);
    const auto images = TraceLines("DrawImage 0");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NE(images[0].find("DrawImage 0 32 16 t=1"), std::string::npos);
    EXPECT_NE(images[1].find("DrawImage 0 112 16 t=1"), std::string::npos);
  }
  trace.clear();
  gauges.gaugesVisible = 0;
  DrawTextLayer();
  EXPECT_TRUE(TraceLines("DrawImage").empty());
}

TEST_F(ClickWaitTest, WindowRecordsDrawOnlyWhenVisible) {
  SetupTextWindow();
  EXPECT_EQ(page.windows[0].x, 40);
  EXPECT_EQ(page.windows[0].y, 420);
  EXPECT_EQ(page.windows[0].visible, 0);
  DrawWindowRecords();
  EXPECT_TRUE(TraceLines("DrawImage").empty());
  struct Case {
    const char* line;
    int record, visible;
  };
  const Case cases[] = {{"#W,0,0", 0, 1}, {"#W,0,1", 0, 0}, {"#W,0,7", 0, 0}, {"#W,2,0", 2, 1}};
  for (const Case& c : cases) {
    Lines({c.line});
    RunCommand(0);
    EXPECT_EQ(page.windows[c.record].visible, c.visible) << c.line;
  }
  for (const char* outside : {"#W,3,0", "#W,-1,0"}) {
    Lines({outside});
    RunCommand(0);
  }
  page.windows[0].visible = 1;
  trace.clear();
  DrawWindowRecords();
  const auto draws = TraceLines("DrawImage");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(draws[0].find("DrawImage -1 40 420 t=1"), std::string::npos) << draws[0];
  EXPECT_NE(draws[1].find("DrawImage 0 0 0 t=1"), std::string::npos) << draws[1];
}

TEST_F(ClickWaitTest, SystemMessagesAreTypedOneCharacterEveryThreeFrames) {
  EXPECT_EQ(Utf8(SystemMessage(0)), "空白か半角文字が入っています。");
  EXPECT_EQ(Utf8(SystemMessage(1)), "未入力です。");
  EXPECT_EQ(Utf8(SystemMessage(2)), "既にデータがあります。上書きしますか？");
  EXPECT_EQ(Utf8(SystemMessage(3)), "このデータを読み込みますか？");
  EXPECT_EQ(Utf8(SystemMessage(4)), "読み込めるデータがありません。");
  EXPECT_EQ(Utf8(SystemMessage(5)), "セーブできませんでした。前のデータはそのままです。");
  EXPECT_EQ(Utf8(SystemMessage(6)), "このデータは読み込めません。");
  EXPECT_EQ(Utf8(SystemMessage(7)), "セーブしました。サムネイルは保存できませんでした。");
  EXPECT_EQ(Utf8(SystemMessage(8)), "英字と数字、語の間に空白ひとつだけが使えます。");
  EXPECT_STREQ(SystemMessage(9), "");

  systemMessage = SystemMessageState{};
  int position = 0, index = 1, active = 1;
  std::vector<std::string> shown;
  for (int frame = 1; frame <= 21 && active; ++frame) {
    TypeSystemMessage(position, index, active);
    if (frame % 3 == 0) shown.push_back(Utf8(systemMessage.messageBuffer));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"未", "未入", "未入力", "未入力で", "未入力です",
                                             "未入力です。"}));
  EXPECT_EQ(active, 0);
  ClearMessageBuffer();
  EXPECT_STREQ(systemMessage.messageBuffer, "");

  // An index outside the table or a position past the buffer stops at once.
  for (auto bad : {std::pair<int, int>{0, 10}, {0, -1}, {100, 0}, {-5, 0}}) {
    systemMessage = SystemMessageState{};
    position = bad.first;
    index = bad.second;
    active = 1;
    for (int k = 0; k < 3; ++k) TypeSystemMessage(position, index, active);
    EXPECT_EQ(active, 0);
  }
}

}  // namespace
