// The story scene's layer order: where the effect layer runs among the
// others, that a layer placed outside the run positions is frozen, and that
// switching the effect layer off hides its pictures and snow until a later
// effect brings them back unchanged.
#include <cstring>
#include <string>

#include "scenario/choice.h"
#include "scenario/script_store.h"
#include "scenario/story_scene.h"
#include "scenario/text_window.h"
#include "stage_fixture.h"

namespace stage_test {
namespace {

class LayerTest : public StageTest {
 protected:
  // The stage's layers, each known by one picture; the text layer by the
  // picture its background command loads.
  void SetUpScene(int effectPosition) {
    SetBackground("01", "0", 0);
    SetCharacter("A", 0, 0, 1);
    EffectCommand(5, effectPosition, "flash", 1);
    interp.waitFlags[WaitFlagEffect] = 0;
    std::snprintf(script.lines[0], sizeof script.lines[0], "#b,0,02,0");
    interp.tick = interp.framesPerChar - 1;
  }
  // The order the layers showed themselves in frame k: B background,
  // E effect, C characters, T text.
  std::string Order(int k) const {
    std::string order;
    for (const std::string& line : Lines(k)) {
      if (line.find("DrawImage resource/img/bg/bg01.png") == 0) order += 'B';
      if (line.find("DrawImage resource/img/bg/flash.png") == 0) order += 'E';
      if (line.find("DrawImage resource/img/chara/chA.png") == 0) order += 'C';
      if (line.find("LoadImage resource/img/bg/bg02.png") == 0) order += 'T';
    }
    return order;
  }
};

TEST_F(LayerTest, DefaultOrder) {
  ResetLayerOrder();
  EXPECT_EQ(layers.layerOrder[LayerBackground], 0);
  EXPECT_EQ(layers.layerOrder[LayerEffect], 1);
  EXPECT_EQ(layers.layerOrder[LayerCharacter], 2);
  EXPECT_EQ(layers.layerOrder[LayerChoice], 4);
  EXPECT_EQ(layers.layerOrder[LayerText], 5);
}

TEST_F(LayerTest, EffectPositionPlacesTheEffectLayer) {
  const struct {
    int position;
    const char* order;
  } cases[] = {{0, "BECT"}, {1, "BECT"}, {2, "BECT"}, {3, "BCET"}, {4, "BCET"},
               {5, "BCET"}, {6, "BCTE"}, {7, "BCT"},  {-1, "BCT"}, {100, "BCT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ResetLayerOrder();
    interp = Interpreter{};
    ForgetCache();
    trace.clear();
    SetTraceFrame(0);
    SetUpScene(c.position);
    SetTraceFrame(1);
    StoryFrame();
    EXPECT_EQ(Order(1), c.order);
    EXPECT_EQ(layers.layerOrder[LayerEffect], c.position);
  }
}

TEST_F(LayerTest, AnEffectLayerOutsideTheRunPositionsIsFrozenUntilMovedBack) {
  ResetLayerOrder();
  EffectCommand(5, 1, "flash", 1);
  interp.waitFlags[WaitFlagMenu] = 1;  // keeps the script still
  for (int k = 1; k <= 10; k++) StoryFrame();
  EXPECT_EQ(effects.screen.alpha, 42);
  layers.layerOrder[LayerEffect] = 7;
  for (int k = 11; k <= 40; k++) StoryFrame();
  EXPECT_EQ(effects.screen.alpha, 42);
  layers.layerOrder[LayerEffect] = 3;
  SetTraceFrame(41);
  StoryFrame();
  EXPECT_EQ(effects.screen.alpha, 46);
  EXPECT_EQ(
      Lines(41, "flash.png"),
      std::vector<std::string>{"DrawImage resource/img/bg/flash.png -10 -20 t=1 blend=alpha:46"});
}

TEST_F(LayerTest, KindZeroHidesEverythingAndALaterEffectBringsItBackAsItWas) {
  ResetLayerOrder();
  interp.waitFlags[WaitFlagMenu] = 1;
  EffectCommand(7, 1, "", 0);
  for (Snowflake& f : effects.flakes) f.delay = 0;
  EffectCommand(5, 1, "flash", 1);
  for (int k = 1; k <= 80; k++) StoryFrame();
  const Effects shown = effects;

  EffectCommand(0, 1, "", 0);
  trace.clear();
  for (int k = 81; k <= 120; k++) {
    SetTraceFrame(k);
    StoryFrame();
  }
  EXPECT_EQ(Count("flash.png -10"), 0);
  EXPECT_EQ(Count("DrawImageRotated"), 0);
  EXPECT_EQ(effects.snowOn, 1) << "snow is hidden, not stopped";
  EXPECT_EQ(std::memcmp(&shown, &effects, sizeof effects), 0) << "nothing moved meanwhile";

  EffectCommand(4, 1, "y", 1);
  SetTraceFrame(121);
  StoryFrame();
  EXPECT_EQ(
      Lines(121, "flash.png"),
      std::vector<std::string>{"DrawImage resource/img/bg/flash.png -10 -17 t=1 blend=alpha:255"});
  EXPECT_EQ(Lines(121, "DrawImageRotated").size(), 20u);
  for (int i = 0; i < 20; i++)
    EXPECT_EQ(effects.flakes[i].fallFrames, shown.flakes[i].fallFrames + 1);
}

}  // namespace
}  // namespace stage_test
