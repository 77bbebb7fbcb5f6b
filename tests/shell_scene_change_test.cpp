// Scene changes asked for by the story and the table, carried out by the
// frame's scene step (RunCurrentScene) in the same frame: the title opens
// and fades in, or the table's outcome script loads and the story goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/scene.h"
#include "core/story_state.h"
#include "scenario/script_store.h"
#include "shell/main_loop.h"
#include "shell/title_screen.h"
#include "support/game_test.h"
#include "support/temporary_folder.h"

namespace {

class SceneChange : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    GameTest::SetUp();
    std::filesystem::create_directories("resource/text");
    for (const char* name : {"text1", "text2", "end2", "end3", "end4"}) {
      std::ofstream(std::string("resource/text/") + name + ".txt", std::ios::binary)
          << "#s,a\r\n"
          << name << "\r\n";
    }
  }
  void TearDown() override {
    CloseTitle();
    GameTest::TearDown();
  }

  ScopedWorkingFolder folder_;
};

TEST_F(SceneChange, TheStoryEndingForTheTitleOpensItInTheSameFrame) {
  struct Case {
    const char* name;
    const char* line0;  // the script: one line, or none
    int lineCount;
  };
  const Case cases[] = {
      {"the scene command m 0", "#m,0", 1},
      {"a script run out", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    CollectTrace(1);
    shell.currentScene = SceneStory;
    std::snprintf(script.lines[0], kLineBytes, "%s", c.line0);
    script.lineCount = c.lineCount;
    interp.tick = interp.framesPerChar - 1;
    testing::internal::CaptureStderr();
    RunCurrentScene();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shell.currentScene, SceneTitle);
    EXPECT_EQ(shell.sceneRequest, SceneRequestNone);
    EXPECT_EQ(shell.fadeState, FadeFromBlack);
    EXPECT_EQ(shell.fadeFrames, 10);
    EXPECT_TRUE(TraceHas("LoadImage resource/img/system/titlebg.png")) << trace;
    EXPECT_TRUE(TraceHas("LoadSound resource/bgm/system.mp3")) << trace;
    CloseTitle();
  }
}

TEST_F(SceneChange, ATableThatClosedGoesOnWithItsOutcomesScript) {
  struct Case {
    int resultCode;
    const char* script;  // "before": the code names no script and the loaded one stays
  };
  const Case cases[] = {{0, "text1"}, {10, "text2"}, {2, "end2"},
                        {3, "end3"},  {4, "end4"},   {77, "before"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resultCode);
    ResetGameState();
    std::snprintf(script.currentScriptName, sizeof script.currentScriptName, "before");
    interp.resultCode = c.resultCode;
    interp.line = 5;
    RequestScene(SceneRequestTableDone);
    shell.currentScene = -1;  // no scene runs: only the request is carried out
    RunCurrentScene();
    EXPECT_EQ(shell.currentScene, SceneStory);
    EXPECT_EQ(shell.sceneRequest, SceneRequestNone);
    EXPECT_STREQ(script.currentScriptName, c.script);
    EXPECT_EQ(interp.line, std::strcmp(c.script, "before") == 0 ? 5 : 0);
    EXPECT_EQ(shell.fadeState, FadeNone);
  }
}

}  // namespace
