// Drawing, text and sound with a real (headless, software) renderer: where
// pixels land for each draw form, transparency and blending, capture, the
// text cache, and sounds playing on the virtual clock.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"
#include "support/game_folder.h"
#include "support/headless_kit.h"

namespace {

// Colours are written 0xRRGGBB, the form in which DrawTargetPixel reports them.
constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0x000000;
constexpr double kPi = 3.14159265358979;

class PlatformDraw : public HeadlessKitTest {
 protected:
  void SetUp() override {
    HeadlessKitTest::SetUp();
    // Stops the set-up if the base fixture already failed, so nothing is drawn without a renderer.
    if (HasFatalFailure()) return;
    ASSERT_EQ(SetDrawTargetBack(-2), 0);
    // Picture colours are 0xRRGGBBAA, so halfblue has an alpha of 0x80. The 20-by-10 green sheet
    // serves as two 10-by-10 cells.
    folder.WritePng("red.png", 10, 10, 0xFF0000FF);
    folder.WritePng("halfblue.png", 10, 10, 0x0000FF80);
    folder.WritePng("sheet.png", 20, 10, 0x00FF00FF);
    red = LoadImage(Path("red.png").c_str());
    ASSERT_GT(red, 0);
    ClearScreen();
  }
  void TearDown() override {
    SetTraceSink(nullptr);
    HeadlessKitTest::TearDown();
    SetTraceFrame(0);
  }

  // An image whose left half is red and right half green, made by capture.
  int TwoColourImage() {
    // Draws the two halves with stretched draws, captures them into a new image, then clears the
    // screen. The green sheet is deleted before returning, so the captured image does not depend
    // on it.
    int green = LoadImage(Path("sheet.png").c_str());
    ClearScreen();
    DrawImageStretched(0, 0, 5, 10, red, 0);
    DrawImageStretched(5, 0, 10, 10, green, 0);
    int image = CreateImage(10, 10);
    EXPECT_EQ(CaptureScreen(0, 0, 10, 10, image), 0);
    DeleteHandle(green);
    ClearScreen();
    return image;
  }

  int red = 0;
};

struct Probe {
  int x, y;
  unsigned rgb;
};

// One draw form to run on a cleared screen, with pixels to check afterwards. The probes sit just
// inside and just outside the edges the form should produce.
struct DrawCase {
  const char* name;
  std::function<void(int red)> draw;
  std::vector<Probe> probes;
};

TEST_F(PlatformDraw, EachFormPutsPixelsWhereItShould) {
  const DrawCase cases[] = {
      {"plain",
       [](int img) { DrawImage(100, 100, img, 1); },
       {{100, 100, kRed}, {109, 109, kRed}, {110, 105, kBlack}, {99, 105, kBlack}}},
      {"stretched",
       [](int img) { DrawImageStretched(0, 0, 40, 20, img, 1); },
       {{39, 19, kRed}, {40, 10, kBlack}, {10, 20, kBlack}}},
      {"rotated by scale about its centre",
       [](int img) { DrawImageRotated(200, 200, 2.0, 0, img, 1, 0); },
       {{190, 190, kRed}, {209, 209, kRed}, {211, 200, kBlack}, {189, 200, kBlack}}},
      {"rotated by an angle in radians",
       [](int img) { DrawImageRotated(200, 200, 2.0, kPi / 4, img, 1, 0); },
       {{213, 200, kRed}, {200, 188, kRed}, {190, 190, kBlack}}},
      {"scaled per axis from the top-left pivot",
       [](int img) { DrawImageScaledXY(300, 300, 0, 0, 3.0, 1.0, 0, img, 1, 0); },
       {{300, 300, kRed}, {329, 309, kRed}, {331, 305, kBlack}, {305, 311, kBlack}}},
      {"the pivot lands on the point",
       [](int img) { DrawImageScaledXY(300, 300, 10, 10, 1.0, 1.0, 0, img, 1, 0); },
       {{290, 290, kRed}, {299, 299, kRed}, {301, 301, kBlack}}},
      {"quad",
       [](int img) { DrawImageQuad(400, 100, 440, 100, 440, 120, 400, 120, img, 1); },
       {{401, 101, kRed}, {438, 118, kRed}, {442, 110, kBlack}, {420, 122, kBlack}}},
      {"sub-rectangle",
       [](int img) { DrawImageRect(500, 100, 2, 2, 5, 5, img, 1, 0); },
       {{500, 100, kRed}, {504, 104, kRed}, {505, 104, kBlack}}},
      {"sub-rectangle clipped to the picture",
       [](int img) { DrawImageRect(500, 100, 8, 8, 5, 5, img, 1, 0); },
       {{501, 101, kRed}, {502, 101, kBlack}, {501, 102, kBlack}}},
  };
  // For reference: scale 2 about the centre (200,200) turns the 10-pixel picture into x 190..209.
  // At pi/4 the corners reach about 14 pixels out, so (213,200) is covered while (190,190) falls
  // outside. A 3-by-1 scale from pivot (0,0) at (300,300) covers x 300..329 and y 300..309. Pivot
  // (10,10) places the picture at 290..299. Source rectangle (8,8,5,5) is cut to the 2-by-2 part
  // that exists, so only x 500..501 is drawn.
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    c.draw(red);
    for (const Probe& p : c.probes)
      EXPECT_EQ(DrawTargetPixel(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
  }
}

// Each of the three colour channels may differ by up to the tolerance, which leaves room for the
// renderer's rounding when blending.
bool Near(unsigned got, unsigned want, int tolerance = 2) {
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = (got >> shift) & 255, b = (want >> shift) & 255;
    if (a - b > tolerance || b - a > tolerance) return false;
  }
  return true;
}

TEST_F(PlatformDraw, TransparencyFlagAndBlend) {
  const int halfBlue = LoadImage(Path("halfblue.png").c_str());
  const struct {
    const char* name;
    int image;  // 0: red, 1: half-transparent blue
    int t;
    int blend;  // -1: none
    // For example, half-alpha blue over black gives 0x000080. A blend alpha of 128 on top of the
    // picture's 0x80 alpha gives about 0x40.
    unsigned expect;
  } cases[] = {
      {"t=1 uses the picture's alpha", 1, 1, -1, 0x000080},
      {"t=0 draws the picture opaque", 1, 0, -1, 0x0000FF},
      {"blend alpha on an opaque picture", 0, 0, 128, 0x800000},
      {"blend alpha multiplies the picture's alpha", 1, 1, 128, 0x000040},
      {"blend alpha 0 draws nothing", 0, 1, 0, 0x000000},
      {"blend alpha 255 is opaque", 0, 1, 255, 0xFF0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    // Blending is switched on only for the cases that ask for it, and switched off again after
    // both draws, so the plain draw that follows is unaffected.
    if (c.blend >= 0) SetBlend(1, c.blend);
    DrawImage(50, 50, c.image ? halfBlue : red, c.t);
    // The quad path must give the same pixel as DrawImage for every flag and blend.
    DrawImageQuad(80, 50, 90, 50, 90, 60, 80, 60, c.image ? halfBlue : red, c.t);
    SetBlend(0, 0);
    EXPECT_TRUE(Near(DrawTargetPixel(55, 55), c.expect)) << std::hex << DrawTargetPixel(55, 55);
    EXPECT_TRUE(Near(DrawTargetPixel(85, 55), c.expect)) << std::hex << DrawTargetPixel(85, 55);
    // A plain draw after the quad is not affected by what the quad left behind.
    ClearScreen();
    DrawImage(50, 50, red, 0);
    EXPECT_EQ(DrawTargetPixel(55, 55), kRed);
  }
}

// The last argument of 1 mirrors the picture: the left edge shows the green half and the right
// edge the red half in all three forms.
TEST_F(PlatformDraw, FlipMirrorsAndCaptureCopiesTheScreen) {
  int image = TwoColourImage();
  ASSERT_GT(image, 0);
  DrawImage(0, 0, image, 0);
  EXPECT_EQ(DrawTargetPixel(1, 5), kRed);
  EXPECT_EQ(DrawTargetPixel(8, 5), kGreen);
  ClearScreen();
  // Drawn about its centre (105,105) at scale 1, the picture covers x 100..109, which matches the
  // rectangle and scaled forms placed at x 200 and 300.
  DrawImageRotated(105, 105, 1.0, 0, image, 0, 1);
  DrawImageRect(200, 100, 0, 0, 10, 10, image, 0, 1);
  DrawImageScaledXY(300, 100, 0, 0, 1.0, 1.0, 0, image, 0, 1);
  for (int x : {100, 200, 300}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(DrawTargetPixel(x + 1, 105), kGreen);
    EXPECT_EQ(DrawTargetPixel(x + 8, 105), kRed);
  }
}

TEST_F(PlatformDraw, DividedCellsShareOneSheet) {
  std::string trace;
  SetTraceSink(&trace);
  int cells[2] = {0, 0};
  // The cells are 10 by 10 from the 20-by-10 sheet, so cell 1 drawn at the origin covers x 0..9
  // and x 10 stays black.
  ASSERT_EQ(LoadImageDivided(Path("sheet.png").c_str(), 2, 2, 1, 10, 10, cells), 0);
  // The trace line of the load ends with the cell count and "ok".
  EXPECT_NE(trace.find(" 2 ok\n"), std::string::npos);
  trace.clear();
  DeleteHandle(cells[0]);
  DrawImage(0, 0, cells[1], 1);
  // The trace names a cell as the sheet's path followed by "#" and its index. Deleting cell 0
  // still leaves cell 1 drawable.
  EXPECT_EQ(trace, "0 DeleteHandle " + Path("sheet.png") + "#0\n0 DrawImage " + Path("sheet.png") +
                       "#1 0 0 t=1 blend=none\n");
  EXPECT_EQ(DrawTargetPixel(5, 5), kGreen);  // the sheet survives its first cell
  EXPECT_EQ(DrawTargetPixel(10, 5), kBlack);
}

TEST_F(PlatformDraw, SaveScreenPngWritesTheRegion) {
  DrawImageStretched(0, 0, 200, 150, red, 0);
  ASSERT_EQ(SaveScreenPng(0, 0, 200, 150, Path("ss.png").c_str()), 0);
  SDL_Surface* s = IMG_Load(Path("ss.png").c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 200);
  EXPECT_EQ(s->h, 150);
  SDL_FreeSurface(s);
  // A zero-sized region is refused with -1.
  EXPECT_EQ(SaveScreenPng(0, 0, 0, 0, Path("empty.png").c_str()), -1);
}

// RenderedTextCount counts text renderings. Drawing the same three rows 30 more times must add
// none, while each change of colour, size or text adds exactly one.
TEST_F(PlatformDraw, AnUnchangedPageRendersNoGlyphs) {
  SetFontSize(18);
  const char* rows[] = {"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd", "second row", "third"};
  auto drawPage = [&] {
    for (int r = 0; r < 3; r++) DrawText(80, 468 + 28 * r, rows[r], MakeColor(255, 255, 255));
  };
  drawPage();
  const int rendered = RenderedTextCount();
  bool anyInk = false;
  // Searches a 60-by-22 box at the first row for any pixel that is not black.
  for (int x = 80; x < 140 && !anyInk; x++)
    for (int y = 468; y < 490 && !anyInk; y++) anyInk = DrawTargetPixel(x, y) != kBlack;
  EXPECT_TRUE(anyInk) << "the first row drew no pixels";
  for (int frame = 0; frame < 30; frame++) {
    ClearScreen();
    drawPage();
  }
  EXPECT_EQ(RenderedTextCount(), rendered);
  // A change of colour, size or text is a new rendering.
  DrawText(80, 468, rows[0], MakeColor(255, 0, 0));
  SetFontSize(16);
  DrawText(80, 468, rows[0], MakeColor(255, 255, 255));
  DrawText(80, 468, "other", MakeColor(255, 255, 255));
  EXPECT_EQ(RenderedTextCount(), rendered + 3);
}

TEST_F(PlatformDraw, SoundsPlayOnTheVirtualClock) {
  folder.WriteSound("se.mp3", 500);
  int se = LoadSound(Path("se.mp3").c_str());
  ASSERT_GT(se, 0);
  EXPECT_EQ(IsSoundPlaying(se), 0);
  // Started at frame 100, the clock reads 1666 ms. Frame 129 is 484 ms later and the sound still
  // plays; frame 130 is 500 ms later and it has ended.
  SetTraceFrame(100);
  PlaySound(se, PlayOnce, 1);
  const struct {
    int frame;
    int playing;
  } once[] = {{100, 1}, {129, 1}, {130, 0}, {200, 0}};  // 500 ms = 30 frames
  for (const auto& c : once) {
    SetTraceFrame(c.frame);
    EXPECT_EQ(IsSoundPlaying(se), c.playing) << "frame " << c.frame;
  }
  // A looped sound keeps playing however far the clock moves, until StopSound ends it.
  PlaySound(se, PlayLoop, 1);
  SetTraceFrame(10000);
  EXPECT_EQ(IsSoundPlaying(se), 1);
  StopSound(se);
  EXPECT_EQ(IsSoundPlaying(se), 0);
  // Overlapping plays beyond three replace the oldest; none of this fails.
  for (int i = 0; i < 5; i++) EXPECT_EQ(PlaySound(se, PlayOnce, 1), 0);
  EXPECT_EQ(IsSoundPlaying(se), 1);
  EXPECT_EQ(SetSoundVolume(128, se), 0);
  EXPECT_EQ(DeleteHandle(se), 0);
  // After DeleteHandle the handle is no longer valid, so it answers -1, the same as -1 and 0.
  for (int bad : {se, -1, 0}) EXPECT_EQ(IsSoundPlaying(bad), -1);
  // Loading a file that does not exist gives -1.
  EXPECT_EQ(LoadSound(Path("missing.mp3").c_str()), -1);
}

}  // namespace
