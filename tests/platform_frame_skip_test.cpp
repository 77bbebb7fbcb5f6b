// Frames that repeat the picture on show are neither composed nor presented:
// which differences between two frames must still compose the second one, and
// that the picture read back is always the frame's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/frame_list.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"
#include "support/game_folder.h"
#include "support/headless_kit.h"

namespace {

class FrameSkip : public HeadlessKitTest {
 public:
  using HeadlessKitTest::Path;  // the cases below reach it through the fixture
  void SetUp() override {
    HeadlessKitTest::SetUp();
    if (HasFatalFailure()) return;
    folder.WritePng("red.png", 10, 10, 0xFF0000FF);
    folder.WritePng("green.png", 10, 10, 0x00FF00FF);
    folder.WritePng("halfblue.png", 10, 10, 0x0000FF80);
    red = LoadImage(Path("red.png").c_str());
    green = LoadImage(Path("green.png").c_str());
    halfBlue = LoadImage(Path("halfblue.png").c_str());
    ASSERT_GT(red, 0);
    ASSERT_GT(green, 0);
    ASSERT_GT(halfBlue, 0);
  }

  // Runs one frame as the frame loop does; true when it was composed.
  bool Frame(const std::function<void()>& draw) {
    const int before = ComposedFrameCount();
    ClearScreen();
    draw();
    FrameNeedsPresent();
    MarkWindowShown();
    return ComposedFrameCount() > before;
  }

  int red = 0, green = 0, halfBlue = 0;
};

TEST_F(FrameSkip, OnlyAFrameThatChangesThePictureIsComposed) {
  int capturedImage = 0;
  const struct Case {
    const char* what;
    std::function<void(FrameSkip*)> first, second;
    bool composed;
  } cases[] = {
      {"the same draws", [](FrameSkip* f) { DrawImage(5, 5, f->red, 0); },
       [](FrameSkip* f) { DrawImage(5, 5, f->red, 0); }, false},
      {"moved by a pixel", [](FrameSkip* f) { DrawImage(5, 5, f->red, 0); },
       [](FrameSkip* f) { DrawImage(6, 5, f->red, 0); }, true},
      {"another image", [](FrameSkip* f) { DrawImage(5, 5, f->red, 0); },
       [](FrameSkip* f) { DrawImage(5, 5, f->green, 0); }, true},
      {"one draw more", [](FrameSkip* f) { DrawImage(5, 5, f->red, 0); },
       [](FrameSkip* f) {
         DrawImage(5, 5, f->red, 0);
         DrawImage(5, 5, f->red, 0);
       },
       true},
      {"the same draws in another order",
       [](FrameSkip* f) {
         DrawImage(5, 5, f->red, 0);
         DrawImage(8, 8, f->green, 0);
       },
       [](FrameSkip* f) {
         DrawImage(8, 8, f->green, 0);
         DrawImage(5, 5, f->red, 0);
       },
       true},
      {"another opacity",
       [](FrameSkip* f) {
         SetBlend(1, 100);
         DrawImage(5, 5, f->red, 1);
         SetBlend(0, 0);
       },
       [](FrameSkip* f) {
         SetBlend(1, 101);
         DrawImage(5, 5, f->red, 1);
         SetBlend(0, 0);
       },
       true},
      {"transparency flag on a translucent image",
       [](FrameSkip* f) { DrawImage(5, 5, f->halfBlue, 1); },
       [](FrameSkip* f) { DrawImage(5, 5, f->halfBlue, 0); }, true},
      {"another filter on a stretched draw",
       [](FrameSkip* f) { DrawImageStretched(0, 0, 40, 40, f->halfBlue, 1); },
       [](FrameSkip* f) {
         SetDrawFilter(1);
         DrawImageStretched(0, 0, 40, 40, f->halfBlue, 1);
         SetDrawFilter(0);
       },
       true},
      {"the same text", [](FrameSkip*) { DrawText(0, 0, "abc", MakeColor(255, 255, 255)); },
       [](FrameSkip*) { DrawText(0, 0, "abc", MakeColor(255, 255, 255)); }, false},
      {"text in another colour",
       [](FrameSkip*) { DrawText(0, 0, "abc", MakeColor(255, 255, 255)); },
       [](FrameSkip*) { DrawText(0, 0, "abc", MakeColor(255, 0, 0)); }, true},
      {"an image captured anew between the frames",
       [&capturedImage](FrameSkip* f) {
         capturedImage = CreateImage(10, 10);
         DrawImage(0, 0, f->red, 0);
         CaptureScreen(0, 0, 10, 10, capturedImage);
         ClearScreen();
         DrawImage(20, 20, capturedImage, 0);
       },
       [&capturedImage](FrameSkip* f) {
         DrawImage(0, 0, f->green, 0);
         CaptureScreen(0, 0, 10, 10, capturedImage);
         ClearScreen();
         DrawImage(20, 20, capturedImage, 0);
       },
       true},
      {"an image deleted and another loaded in its place",
       [](FrameSkip* f) { DrawImage(5, 5, f->red, 0); },
       [](FrameSkip* f) {
         DeleteHandle(f->red);
         f->red = LoadImage(f->Path("green.png").c_str());
         DrawImage(5, 5, f->red, 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame([] { DrawText(0, 0, "between cases", MakeColor(1, 2, 3)); });
    EXPECT_TRUE(Frame([&] { c.first(this); }));
    EXPECT_EQ(Frame([&] { c.second(this); }), c.composed);
  }
}

TEST_F(FrameSkip, ThePictureReadBackIsTheFramesOwn) {
  Frame([&] { DrawImage(0, 0, red, 0); });
  EXPECT_FALSE(Frame([&] { DrawImage(0, 0, red, 0); }));
  EXPECT_EQ(DrawTargetPixel(1, 1), 0xFF0000u);
  EXPECT_TRUE(Frame([&] { DrawImage(0, 0, green, 0); }));
  EXPECT_EQ(DrawTargetPixel(1, 1), 0x00FF00u);
  // A frame that draws nothing is black, not the last picture.
  EXPECT_TRUE(Frame([] {}));
  EXPECT_EQ(DrawTargetPixel(1, 1), 0x000000u);
  // Read in the middle of a frame: what was drawn so far, and the rest after.
  ClearScreen();
  DrawImage(0, 0, red, 0);
  EXPECT_EQ(DrawTargetPixel(1, 1), 0xFF0000u);
  DrawImage(0, 0, green, 0);
  EXPECT_EQ(DrawTargetPixel(1, 1), 0x00FF00u);
}

TEST_F(FrameSkip, AStaleWindowIsPresentedAgainWithoutComposing) {
  Frame([&] { DrawImage(0, 0, red, 0); });
  ClearScreen();
  DrawImage(0, 0, red, 0);
  EXPECT_FALSE(FrameNeedsPresent());
  MarkWindowStale();  // exposed or resized
  ClearScreen();
  DrawImage(0, 0, red, 0);
  const int composed = ComposedFrameCount();
  EXPECT_TRUE(FrameNeedsPresent());
  EXPECT_EQ(ComposedFrameCount(), composed);
}

}  // namespace
