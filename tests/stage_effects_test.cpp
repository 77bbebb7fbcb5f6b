// Screen pictures, the shake and the snow, frame by frame.
#include <cmath>
#include <string>

#include "core/preferences.h"
#include "stage_fixture.h"

namespace stage_test {
namespace {

// Fixture for the effect layer; the EffectCommand calls here pass a kind, a layer order recorded
// for the effect layer, a name and a no-wait flag.
class EffectTest : public StageTest {
 protected:
  void Frame(int k) {
    SetTraceFrame(k);
    UpdateEffects();
    DrawEffects();
  }
  // The whole stage below the choice window, in the default order.
  void StageBelowText(int k) {
    SetTraceFrame(k);
    UpdateBackgrounds();
    DrawBackgrounds();
    UpdateEffects();
    DrawEffects();
    UpdateCharacters();
    DrawCharacters();
  }
  int& Wait() { return interp.waitFlags[WaitFlagEffect]; }
  static std::string Screen(int x, int y, int alpha) {
    return "DrawImage resource/img/bg/flash.png " + std::to_string(x) + " " + std::to_string(y) +
           " t=1 blend=alpha:" + std::to_string(alpha);
  }
  // The draw line a flake should give.
  static std::string Flake(const Snowflake& f) {
    char line[200];
    std::snprintf(line, sizeof line, "DrawImageRotated resource/img/effect/snow.png %d %d %g %g",
                  (int)(f.x + f.sway), (int)f.y, f.scale, f.angle);
    return line;
  }
  // The twenty flakes as the trace draws them now, with their state.
  std::vector<std::string> ExpectedFlakes() const {
    std::vector<std::string> out;
    for (const Snowflake& f : effects.flakes)
      if (f.active) out.push_back(Flake(f) + " t=1 flip=0 blend=none");
    return out;
  }
  using Lines_ = std::vector<std::string>;
};

// A flash (kind 3) rises by 25.5 per frame, truncated, to 255 in frame 10. It falls back to 25 in
// frame 19 and is released in frame 20, and the hold ends in frame 10 whatever the no-wait flag.
TEST_F(EffectTest, FlashRisesAndFallsAndHoldsTheScriptUntilThePeak) {
  const int opacities[] = {25,  51,  76,  102, 127, 153, 178, 204, 229, 255,
                           229, 204, 178, 153, 127, 102, 76,  51,  25};
  const int noWaits[] = {0, 1};
  for (int noWait : noWaits) {
    SCOPED_TRACE(noWait);
    effects = Effects{};
    ForgetCache();
    trace.clear();
    EffectCommand(3, 1, "flash", noWait);
    EXPECT_EQ(Wait(), 1) << "a flash always holds the script";
    for (int k = 1; k <= 19; k++) {
      Frame(k);
      ASSERT_EQ(Lines(k, "Draw"), Lines_{Screen(-10, -20, opacities[k - 1])}) << k;
      ASSERT_EQ(Wait(), k < 10 ? 1 : 0) << k;
    }
    Frame(20);
    EXPECT_TRUE(Lines(20, "Draw").empty());
    EXPECT_EQ(Lines(20, "DeleteHandle"), Lines_{"DeleteHandle resource/img/bg/flash.png"});
    EXPECT_EQ(effects.screen.visible, 0);
    EXPECT_EQ(effects.screen.image, 0);
  }
}

// Kind 5 fades the screen picture in by 4.25 per frame, truncated, reaching 255 in frame 60 when
// the hold ends, and keeps it there. Kind 6 fades it out over 59 frames and clears it in frame 60;
// it holds the script only when no-wait is 0.
TEST_F(EffectTest, HoldFadesInOver60FramesAndReleaseFadesOutOver60) {
  EffectCommand(5, 1, "flash", 0);
  for (int k = 1; k <= 60; k++) {
    Frame(k);
    ASSERT_EQ(Lines(k, "Draw"), Lines_{Screen(-10, -20, (int)(4.25 * k))}) << k;
    ASSERT_EQ(Wait(), k < 60 ? 1 : 0) << k;
  }
  for (int k = 61; k <= 200; k++) Frame(k);
  EXPECT_EQ(Lines(200, "Draw"), Lines_{Screen(-10, -20, 255)}) << "held at full opacity";

  const struct { int noWait, holds; } cases[] = {{0, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.noWait);
    // The first case's release left the screen empty, so the second case holds it again and lets
    // its fade-in finish in frames 301 to 360.
    if (effects.screen.visible == 0) {
      EffectCommand(5, 1, "flash", 1);
      for (int k = 1; k <= 60; k++) Frame(300 + k);
    }
    trace.clear();
    EffectCommand(6, 1, "", c.noWait);
    EXPECT_EQ(Wait(), c.holds);
    for (int k = 1; k <= 59; k++) {
      Frame(400 + k);
      ASSERT_EQ(Lines(400 + k, "Draw"), Lines_{Screen(-10, -20, (int)(255 - 4.25 * k))}) << k;
      ASSERT_EQ(Wait(), c.holds);
    }
    Frame(460);
    EXPECT_TRUE(Lines(460, "Draw").empty());
    EXPECT_EQ(Wait(), 0);
    // The trace was cleared before the release, so the count covers only this case's one release.
    EXPECT_EQ(Count("DeleteHandle resource/img/bg/flash.png"), 1);
  }
}

// Kind 6 with nothing held still runs its 60-frame fade and holds the script throughout, drawing
// nothing.
TEST_F(EffectTest, ReleaseWithNothingHeldRunsItsFadeUnseen) {
  EffectCommand(6, 1, "", 0);
  for (int k = 1; k <= 59; k++) {
    Frame(k);
    ASSERT_EQ(Wait(), 1);
  }
  Frame(60);
  EXPECT_EQ(Wait(), 0);
  EXPECT_EQ(Count("Draw"), 0);
}

// Kind 4 shakes vertically for "y" and horizontally otherwise. The y shake climbs by 3 to 18,
// peaks at 20 and returns in 14 frames; the x shake swings to 10 and -10 over 15 frames. Snow is
// drawn from its own state and is never shifted.
TEST_F(EffectTest, ShakeMovesBackgroundsAndCharactersButNotSnow) {
  const struct {
    const char* name;
    std::vector<int> offsets;
    bool vertical;
  } cases[] = {
      {"y", {3, 6, 9, 12, 15, 18, 20, 17, 14, 11, 8, 5, 2, 0}, true},
      {"x", {3, 6, 9, 10, 7, 4, 1, -2, -5, -8, -10, -7, -4, -1, 0}, false},
      {"", {3, 6, 9, 10, 7, 4, 1, -2, -5, -8, -10, -7, -4, -1, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    effects = Effects{};
    backgrounds = Backgrounds{};
    characters = Characters{};
    ForgetCache();
    trace.clear();
    SetTraceFrame(0);
    SetBackground("01", "0", 0);
    SetCharacter("A", 1, 0, 0);
    EffectCommand(7, 1, "", 0);
    // Zero delays make every flake active in the first frame, so the snow check covers all twenty.
    for (Snowflake& f : effects.flakes) f.delay = 0;
    EffectCommand(4, 1, c.name, 0);
    EXPECT_EQ(Wait(), 1);
    // The background layer runs before the effect layer, so it shows each
    // offset one frame after the characters do.
    const int frames = (int)c.offsets.size();
    // Outside frames 1 to frames the offset is 0, so the background in frame 1 and both layers in
    // the frame after the shake sit unshifted.
    auto offset = [&](int k) { return k >= 1 && k <= frames ? c.offsets[k - 1] : 0; };
    for (int k = 1; k <= frames + 1; k++) {
      StageBelowText(k);
      const int bx = c.vertical ? 0 : offset(k - 1), by = c.vertical ? offset(k - 1) : 0;
      const int cx = c.vertical ? 0 : offset(k), cy = c.vertical ? offset(k) : 0;
      ASSERT_EQ(Lines(k, "bg01.png"),
                Lines_{"DrawImage resource/img/bg/bg01.png " + std::to_string(-10 + bx) + " " +
                       std::to_string(-20 + by) + " t=1 blend=alpha:255"})
          << k;
      ASSERT_EQ(Lines(k, "chA.png"),
                Lines_{"DrawImage resource/img/chara/chA.png " + std::to_string(270 + cx) + " " +
                       std::to_string(40 + cy) + " t=1 blend=alpha:255"})
          << k;
      ASSERT_EQ(Lines(k, "snow.png"), ExpectedFlakes()) << k;
      ASSERT_EQ(Lines(k, "snow.png").size(), 20u);
      // The hold ends in the shake's last frame.
      ASSERT_EQ(Wait(), k < frames ? 1 : 0) << k;
    }
    EXPECT_EQ(effects.shakePhase, 0);
  }
}

// Reduced motion: the shake takes its frames (the script waits as long) but
// nothing moves, a flash only tints the scene, and snow is light and straight.
TEST_F(EffectTest, ReducedMotionStillsTheShakeSoftensFlashesAndThinsTheSnow) {
  // The preference is global, so it is turned off again at the end.
  prefs.reducedMotion = 1;
  SetTraceFrame(0);
  SetBackground("01", "0", 0);
  SetCharacter("A", 1, 0, 0);
  EffectCommand(7, 1, "", 0);
  for (Snowflake& f : effects.flakes) f.delay = 0;
  EffectCommand(4, 1, "x", 0);
  int waited = 0;
  for (int k = 1; k <= 20; k++) {
    StageBelowText(k);
    if (Wait() == 1) ++waited;
    ASSERT_EQ(Lines(k, "bg01.png"),
              Lines_{"DrawImage resource/img/bg/bg01.png -10 -20 t=1 blend=alpha:255"})
        << k;
    ASSERT_EQ(Lines(k, "chA.png"),
              Lines_{"DrawImage resource/img/chara/chA.png 270 40 t=1 blend=alpha:255"})
        << k;
    ASSERT_EQ(Lines(k, "snow.png").size(), 7u) << k;  // one flake in three
    for (const std::string& line : Lines(k, "snow.png")) {
      bool straight = false;
      // Indices 0, 3, ..., 18 are the seven flakes still drawn; a line counts as straight when it
      // begins with one of them redrawn with sway 0.
      for (int i = 0; i < 20; i += 3) {
        Snowflake still = effects.flakes[i];
        still.sway = 0.0;
        straight = straight || line.rfind(Flake(still), 0) == 0;
      }
      EXPECT_TRUE(straight) << line;
    }
  }
  EXPECT_EQ(waited, 14);  // as long as the shake that moves
  trace.clear();
  EffectCommand(3, 1, "flash", 0);
  for (int k = 21; k <= 40; k++) Frame(k);
  int brightest = 0;
  for (int k = 21; k <= 40; k++) {
    for (const std::string& line : Lines(k, "flash.png")) {
      const int alpha = std::atoi(line.substr(line.rfind(':') + 1).c_str());
      if (alpha > brightest) brightest = alpha;
    }
  }
  // Under reduced motion a flash peaks at 64 instead of 255.
  EXPECT_EQ(brightest, 64);
  prefs.reducedMotion = 0;
}

// Kind 7 fills all twenty flakes without a hold. Each belongs to one of three classes pairing
// amplitude, scale and speed, is angled at 0 or 90 degrees, sits on a 16 px grid from 0 to 800,
// has a delay in steps of 6 up to 360, and starts inactive at y 0.
TEST_F(EffectTest, SnowStartsTwentyFlakesOfTheThreeClassesWithoutHoldingTheScript) {
  EffectCommand(7, 1, "", 0);
  EXPECT_EQ(Wait(), 0);
  EXPECT_EQ(effects.snowOn, 1);
  ASSERT_NE(Row("resource/img/effect/snow.png"), nullptr);
  for (const Snowflake& f : effects.flakes) {
    const bool knownClass = (f.amplitude == 20 && f.scale == 0.9 && f.speed == 2.0) ||
                            (f.amplitude == 18 && f.scale == 0.7 && f.speed == 1.5) ||
                            (f.amplitude == 12 && f.scale == 0.4 && f.speed == 1.0);
    EXPECT_TRUE(knownClass) << f.amplitude << " " << f.scale << " " << f.speed;
    EXPECT_TRUE(f.angle == 0.0 || f.angle == 90.0);
    EXPECT_EQ(std::fmod(f.x, 16.0), 0.0);
    EXPECT_GE(f.x, 0.0);
    EXPECT_LE(f.x, 800.0);
    EXPECT_EQ(f.delay % 6, 0);
    EXPECT_LE(f.delay, 360);
    EXPECT_EQ(f.active, 0);
    EXPECT_EQ(f.y, 0.0);
  }
}

// Flake 4 with delay 2 waits through frames 1 and 2, is shown in frame 3 without moving, then
// falls speed px per frame. Its sway is +amplitude after 30 falling frames and -amplitude after
// 90, which fits a sine with a 120-frame period; x itself never changes.
TEST_F(EffectTest, FlakesWaitShowThenFallWithASway) {
  EffectCommand(7, 1, "", 0);
  Snowflake& f = effects.flakes[4];
  f.delay = 2;
  const double startX = f.x;
  Frame(1);
  Frame(2);
  EXPECT_EQ(f.active, 0);
  Frame(3);  // the delay has run out: shown, not moved
  EXPECT_EQ(f.active, 1);
  EXPECT_EQ(f.y, 0.0);
  for (int k = 4; k <= 33; k++) Frame(k);  // 30 frames of falling
  EXPECT_EQ(f.fallFrames, 30);
  EXPECT_DOUBLE_EQ(f.y, 30 * f.speed);
  EXPECT_NEAR(f.sway, f.amplitude, 1e-4) << "the widest point of the sway";
  EXPECT_EQ(f.x, startX);
  for (int k = 34; k <= 93; k++) Frame(k);  // 90 frames in: back through the middle
  EXPECT_NEAR(f.sway, -f.amplitude, 1e-4);
  const Lines_ drawn = Lines(93, "snow.png");
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), Flake(f) + " t=1 flip=0 blend=none"),
            drawn.end());
}

// The longest start delay is 360, so by frame 370 every flake is falling.
TEST_F(EffectTest, AllTwentyFlakesFallOnceTheirDelaysHaveRunOut) {
  EffectCommand(7, 1, "", 0);
  for (int k = 1; k <= 370; k++) Frame(k);
  EXPECT_EQ(Lines(370, "DrawImageRotated").size(), 20u);
  EXPECT_EQ(Lines(370, "snow.png"), ExpectedFlakes());
}

// Each frame the flakes are checked against a copy taken before it. None goes below 800 + speed,
// and one that was falling past 800 is reset to the top: inactive, unrotated, with a fresh delay
// in steps of 5 up to 300, a grid x and its class kept.
TEST_F(EffectTest, AFlakeAtTheBottomRespawnsOnTheGridAfterADelay) {
  EffectCommand(7, 1, "", 0);
  for (int k = 1; k <= 2000; k++) {
    Snowflake before[20];
    for (int i = 0; i < 20; i++) before[i] = effects.flakes[i];
    Frame(k);
    for (int i = 0; i < 20; i++) {
      const Snowflake& was = before[i];
      const Snowflake& now = effects.flakes[i];
      ASSERT_LE(now.y, 800.0 + now.speed);
      if (was.delay < 0 && was.y >= 800.0) {
        // Taken out and started again.
        ASSERT_EQ(now.y, 0.0);
        ASSERT_EQ(now.active, 0);
        ASSERT_EQ(now.angle, 0.0);
        ASSERT_EQ(now.fallFrames, 0);
        ASSERT_EQ(now.delay % 5, 0);
        ASSERT_LE(now.delay, 300);
        ASSERT_EQ(std::fmod(now.x, 16.0), 0.0);
        ASSERT_EQ(now.speed, was.speed) << "the class stays";
        ASSERT_EQ(now.amplitude, was.amplitude);
      }
    }
  }
  // Speed-1 flakes need 800 frames; after 2000 every flake has come round.
  for (const Snowflake& f : effects.flakes) EXPECT_LT(f.y, 800.0 + f.speed);
}

// Kind 8 turns snow off at once: the picture is released, the effect layer kind is 0, every flake
// is reset, and the script is not held.
TEST_F(EffectTest, SnowOffStopsEverythingAndGivesThePictureBack) {
  EffectCommand(7, 1, "", 0);
  for (int k = 1; k <= 50; k++) Frame(k);
  EffectCommand(8, 1, "", 0);
  EXPECT_EQ(Wait(), 0);
  EXPECT_EQ(effects.snowOn, 0);
  EXPECT_EQ(effects.snowImage, 0);
  EXPECT_EQ(layers.effectLayerKind, 0);
  EXPECT_EQ(Row("resource/img/effect/snow.png"), nullptr);
  for (const Snowflake& f : effects.flakes) {
    EXPECT_EQ(f.active, 0);
    EXPECT_EQ(f.delay, 0);
    EXPECT_EQ(f.y, 0.0);
  }
}

// Starting snow twice loads the picture once and keeps one reference, so a single StopSnow frees
// it.
TEST_F(EffectTest, SnowStartedAgainKeepsOneReferenceToItsPicture) {
  EffectCommand(7, 1, "", 0);
  EffectCommand(7, 1, "", 0);
  EXPECT_EQ(Count("LoadImage resource/img/effect/snow.png"), 1);
  EXPECT_EQ(Count("DeleteHandle"), 0);
  EXPECT_EQ(Row("resource/img/effect/snow.png")->refCount, 1);
  StopSnow();
  EXPECT_EQ(TakenRows(), 0);
}

// Kinds with no effect still record the layer order and the kind, but start nothing and take no
// picture.
TEST_F(EffectTest, KindsWithoutAnEffectStartNothing) {
  const int kinds[] = {1, 2, 9, -3, 100};
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    effects = Effects{};
    interp = Interpreter{};
    EffectCommand(kind, 3, "y", 0);
    EXPECT_EQ(layers.layerOrder[LayerEffect], 3);
    EXPECT_EQ(layers.effectLayerKind, kind);
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(effects.shakePhase, 0);
    EXPECT_EQ(effects.screen.visible, 0);
    EXPECT_EQ(effects.snowOn, 0);
  }
  EXPECT_EQ(TakenRows(), 0);
}

}  // namespace
}  // namespace stage_test
