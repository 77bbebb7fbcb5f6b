// Backgrounds: at-once replacement, cross-fades frame by frame, finishing on a
// click or the skip key, the lengths that never finish by themselves, and the
// cache references the two records hold.
#include <string>

#include "stage_fixture.h"

namespace stage_test {
namespace {

// Fixture for the background layer; its helpers work on the shared backgrounds, interp and trace
// state, which the looped tests reset between cases.
class BackgroundTest : public StageTest {
 protected:
  // One frame of the background layer, traced as frame k.
  void Frame(int k) {
    // Tags the trace with k before updating and then drawing, so Lines(k, ...) holds exactly what
    // frame k drew after that frame's update.
    SetTraceFrame(k);
    UpdateBackgrounds();
    DrawBackgrounds();
  }
  // Runs frames until the cross-fade ends; the frame it ended in, or 0.
  int FramesUntilSwap(int limit) {
    for (int k = 1; k <= limit; k++) {
      Frame(k);
      // A zero fading flag marks the end of the cross-fade, so the result can be compared with a
      // frame count; 0 means the limit came first.
      if (backgrounds.fading == 0) return k;
    }
    return 0;
  }
  // Expected draw line for bg<name>.png; backgrounds are drawn at -10 -20 plus any shake offset,
  // so a shake of -7, 12 gives -17 -8.
  static std::string Draw(const char* name, int alpha) {
    return std::string("DrawImage resource/img/bg/bg") + name +
           ".png -10 -20 t=1 blend=alpha:" + std::to_string(alpha);
  }
  // The background wait flag as a reference, so tests can read or change it.
  int& Wait() { return interp.waitFlags[WaitFlagBackground]; }
};

// With length 30 the new picture gains 8 alpha per frame, reaching 248 in frame 31; in frame 32 it
// is swapped in at 255 instead, and the old picture is released.
TEST_F(BackgroundTest, ThirtyFrameCrossFadeRaisesTheNewPictureBy8AndSwapsIn32ndFrame) {
  SetBackground("01", "0", 0);
  SetBackground("02", "1", 30);
  EXPECT_EQ(Wait(), 1);
  for (int k = 1; k <= 31; k++) {
    Frame(k);
    ASSERT_EQ(Lines(k, "Draw"), (std::vector<std::string>{Draw("01", 255), Draw("02", 8 * k)}))
        << "frame " << k;
    ASSERT_EQ(Wait(), 1);
  }
  Frame(32);
  EXPECT_EQ(Lines(32, "Draw"), std::vector<std::string>{Draw("02", 255)});
  EXPECT_EQ(Lines(32, "DeleteHandle"),
            std::vector<std::string>{"DeleteHandle resource/img/bg/bg01.png"});
  EXPECT_EQ(Wait(), 0);
  EXPECT_EQ(backgrounds.incoming.image, 0) << "the reference moved to the current record";
  EXPECT_STREQ(FindImagePath(backgrounds.current.image), "resource/img/bg/bg02.png");
  EXPECT_EQ(Row("resource/img/bg/bg02.png")->refCount, 1);
  Frame(33);
  EXPECT_EQ(Lines(33, "Draw"), std::vector<std::string>{Draw("02", 255)});
}

// A set finishPage (click) or skipMode ends the cross-fade in the next frame; each case starts
// from fresh state so the two runs share no fade.
TEST_F(BackgroundTest, ClickOrSkipCompletesTheFadeInTheNextFrame) {
  const struct {
    const char* what;
    int finishPage, skipMode;
  } cases[] = {{"click", 1, 0}, {"skip", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetCache();
    interp = Interpreter{};
    backgrounds = Backgrounds{};
    trace.clear();
    SetBackground("01", "0", 0);
    SetBackground("02", "1", 30);
    for (int k = 1; k <= 10; k++) Frame(k);
    // After ten frames the incoming alpha is 10 × 8 = 80, so the fade is still mid-way when the
    // click or skip lands.
    EXPECT_EQ(Lines(10, "bg02")[0], Draw("02", 80));
    interp.finishPage = c.finishPage;
    interp.skipMode = c.skipMode;
    Frame(11);
    EXPECT_EQ(Lines(11, "Draw"), std::vector<std::string>{Draw("02", 255)});
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(backgrounds.fading, 0);
  }
}

// The counts fit a step of 255 / length in integer division and ceil(255 / step) frames: length 10
// steps by 25 and needs 11 frames, length 100 steps by 2 and needs 128, and every length from 128
// to 255 steps by 1 and needs 255.
TEST_F(BackgroundTest, FadeLengthsTakeTheirFrameCounts) {
  const struct {
    int length, frames;
  } cases[] = {{1, 1},     {10, 11},   {30, 32},   {60, 64},
               {100, 128}, {128, 255}, {200, 255}, {255, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    interp = Interpreter{};
    SetBackground("03", "1", c.length);
    // The limit of 400 is above the longest count of 255, so a 0 here means the fade never ended.
    EXPECT_EQ(FramesUntilSwap(400), c.frames);
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(backgrounds.current.alpha, 255);
  }
}

TEST_F(BackgroundTest, LengthZeroSwapsAtTheFirstUpdateWithoutHoldingTheScript) {
  SetBackground("01", "0", 0);
  SetBackground("02", "5", 0);
  EXPECT_EQ(Wait(), 0);
  Frame(1);
  EXPECT_EQ(Lines(1, "Draw"), std::vector<std::string>{Draw("02", 255)});
  EXPECT_EQ(backgrounds.fading, 0);
}

// Lengths above 255 give a step of 0, and negative lengths never finish by themselves either, so
// only a click ends them; the long positive lengths hold the script, the negative ones do not.
TEST_F(BackgroundTest, LengthsWithoutAStepWaitForAClick) {
  const struct {
    int length;
    int holds;  // the script is held meanwhile
  } cases[] = {{256, 1}, {1000, 1}, {-1, 0}, {-30, 0}, {-300, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    interp = Interpreter{};
    backgrounds = Backgrounds{};
    ForgetCache();
    trace.clear();
    SetBackground("02", "1", c.length);
    EXPECT_EQ(FramesUntilSwap(600), 0);
    EXPECT_EQ(Wait(), c.holds);
    EXPECT_EQ(backgrounds.incoming.alpha, 0);
    EXPECT_EQ(Lines(600, "bg02"), std::vector<std::string>{Draw("02", 0)});
    interp.finishPage = 1;
    Frame(601);
    EXPECT_EQ(Lines(601, "Draw"), std::vector<std::string>{Draw("02", 255)});
    EXPECT_EQ(Wait(), 0);
  }
}

// Every mode tried here other than "1" replaces the picture at once, even with a length of 30,
// without starting a fade or holding the script.
TEST_F(BackgroundTest, AtOnceReplacesInTheNextFrameWithoutAHold) {
  const char* modes[] = {"0", "", "abc", "00"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    backgrounds = Backgrounds{};
    SetBackground("01", "0", 0);
    SetBackground("02", mode, 30);
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(backgrounds.fading, 0);
    Frame(1);
    EXPECT_EQ(Lines(1, "Draw").back(), Draw("02", 255));
    // Clearing the trace keeps the next mode's frame 1 lines apart from this one's.
    trace.clear();
  }
}

// Setting the same picture again at once releases the old handle before loading it anew, and still
// ends with a single cache row holding one reference.
TEST_F(BackgroundTest, SameBackgroundAgainAtOnceReloadsIntoOneRow) {
  SetBackground("01", "0", 0);
  SetBackground("01", "0", 0);
  EXPECT_EQ(Count("LoadImage resource/img/bg/bg01.png ok"), 2);
  EXPECT_EQ(Count("DeleteHandle resource/img/bg/bg01.png"), 1);
  // find gives the first release and rfind the last load, so the release must come before the
  // reload.
  EXPECT_LT(trace.find("DeleteHandle"), trace.rfind("LoadImage")) << "released before reloading";
  EXPECT_EQ(TakenRows(), 1);
  EXPECT_EQ(Row("resource/img/bg/bg01.png")->refCount, 1);
}

TEST_F(BackgroundTest, ShakeOffsetsMoveBothPictures) {
  SetBackground("01", "0", 0);
  SetBackground("02", "1", 30);
  effects.shakeX = -7;
  effects.shakeY = 12;
  Frame(1);
  EXPECT_EQ(Lines(1, "Draw"), (std::vector<std::string>{
                                  "DrawImage resource/img/bg/bg01.png -17 -8 t=1 blend=alpha:255",
                                  "DrawImage resource/img/bg/bg02.png -17 -8 t=1 blend=alpha:8"}));
}

// Clearing gives back both pictures but leaves the wait flag and the fading flag as they were;
// with no pictures left, the next frame draws nothing.
TEST_F(BackgroundTest, ClearRemovesBothPicturesAndLeavesTheWaitAlone) {
  SetBackground("01", "0", 0);
  SetBackground("02", "1", 30);
  Frame(1);
  ClearBackgrounds();
  EXPECT_EQ(Count("DeleteHandle"), 2);
  EXPECT_EQ(TakenRows(), 0);
  EXPECT_EQ(Wait(), 1);
  EXPECT_EQ(backgrounds.fading, 1);
  EXPECT_EQ(backgrounds.current.image, 0);
  EXPECT_EQ(backgrounds.incoming.image, 0);
  Frame(2);
  EXPECT_TRUE(Lines(2, "Draw").empty());
}

// A path restored directly is shown at full opacity in the next frame, with no fade.
TEST_F(BackgroundTest, RestoredPathIsShownAtOnce) {
  ShowBackgroundPath("resource/img/bg/bg03.png");
  Frame(1);
  EXPECT_EQ(Lines(1, "Draw"), std::vector<std::string>{Draw("03", 255)});
}

}  // namespace
}  // namespace stage_test
