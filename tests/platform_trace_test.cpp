// Kit calls before the window exists: nothing crashes, loads fail with -1,
// and every traced call is written in the trace's exact form.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/trace.h"

namespace {

// One traced call and the exact line it must write, without the trailing newline.
struct TraceCase {
  std::function<void()> call;
  const char* line;
};

// Blend, font size, trace frame and sink are state shared by every call, so each test starts from
// known values and puts them back afterwards.
class PlatformTrace : public ::testing::Test {
 protected:
  // Frame 7 is why every expected line in the table begins with "7".
  void SetUp() override {
    SetBlend(0, 0);
    SetFontSize(16);
    SetTraceFrame(7);
    // The sink is this fixture's string, so TearDown must clear it before the string goes away.
    SetTraceSink(&trace);
  }
  void TearDown() override {
    SetTraceSink(nullptr);
    SetBlend(0, 0);
    SetTraceFrame(0);
  }
  std::string trace;
};

TEST_F(PlatformTrace, EachOperationWritesItsLine) {
  // The blend rows show the alpha amount clamped to 0..255 (300 prints 255, -4 prints 0) and mode
  // 0 printing "none" whatever amount is given.
  const TraceCase cases[] = {
      {[] { EXPECT_EQ(LoadImage("resource\\img\\bg\\bg01.png"), -1); },
       "7 LoadImage resource\\img\\bg\\bg01.png fail"},
      {[] { EXPECT_EQ(LoadSound("resource/se/SE01.mp3"), -1); },
       "7 LoadSound resource/se/SE01.mp3 fail"},
      {[] { DrawImage(10, 20, -1, 1); }, "7 DrawImage -1 10 20 t=1 blend=none"},
      {[] { DrawImage(0, 0, 0, 0); }, "7 DrawImage 0 0 0 t=0 blend=none"},
      {[] { DrawImageStretched(1, 2, 3, 4, -1, 5); },
       "7 DrawImageStretched -1 1 2 3 4 t=1 blend=none"},
      {[] { DrawImageRotated(400, 300, 1.5, 0.25, -1, 1, 1); },
       "7 DrawImageRotated -1 400 300 1.5 0.25 t=1 flip=1 blend=none"},
      {[] { DrawImageScaledXY(5, 6, 7, 8, 0.5, 2, -1.25, -1, 0, 0); },
       "7 DrawImageScaledXY -1 5 6 7 8 0.5 2 -1.25 t=0 flip=0 blend=none"},
      {[] { DrawImageQuad(1, 2, 3, 4, 5, 6, 7, 8, -1, 1); },
       "7 DrawImageQuad -1 1 2 3 4 5 6 7 8 t=1 blend=none"},
      {[] { DrawImageRect(1, 2, 3, 4, 5, 6, -1, 1, 0); },
       "7 DrawImageRect -1 1 2 3 4 5 6 t=1 flip=0 blend=none"},
      {[] {
         // The blend set here stays in force for the rows after it until another row sets it
         // again.
         SetBlend(1, 128);
         DrawImage(0, 0, -1, 1);
       },
       "7 DrawImage -1 0 0 t=1 blend=alpha:128"},
      {[] {
         SetBlend(1, 300);
         DrawImage(0, 0, -1, 1);
       },
       "7 DrawImage -1 0 0 t=1 blend=alpha:255"},
      {[] {
         SetBlend(1, -4);
         DrawImage(0, 0, -1, 1);
       },
       "7 DrawImage -1 0 0 t=1 blend=alpha:0"},
      {[] {
         SetBlend(0, 90);
         DrawImage(0, 0, -1, 1);
       },
       "7 DrawImage -1 0 0 t=1 blend=none"},
      {[] {
         // The font size also carries over to later rows, which is why the next row sets 16 again.
         SetFontSize(18);
         // The Shift-JIS text is written as UTF-8, and its quotes and backslash are escaped inside
         // the quotes.
         DrawText(80, 468, "\x82\xa0\"q\"\\", MakeColor(255, 180, 180), 0);
       },
       "7 DrawText 80 468 size=18 color=255,180,180 \"あ\\\"q\\\"\\\\\""},
      {[] {
         SetFontSize(16);
         DrawTextFormat(612, 560, MakeColor(1, 2, 3), "%d / %02d", 2025, 7);
       },
       "7 DrawText 612 560 size=16 color=1,2,3 \"2025 / 07\""},
      {[] { PlaySound(-1, PlayLoop, 1); }, "7 PlaySound -1 loop"},
      {[] { PlaySound(0, PlayOnce, 1); }, "7 PlaySound 0 once"},
      {[] { StopSound(-1); }, "7 StopSound -1"},
      {[] { SetSoundVolume(200, -1); }, "7 SetSoundVolume -1 200"},
      {[] { DeleteHandle(-1); }, "7 DeleteHandle -1"},
      {[] { CaptureScreen(0, 0, 800, 600, 0); }, "7 CaptureScreen 0"},
      {[] { SaveScreenPng(0, 0, 200, 150, "resource/img/save/SS1.png"); },
       "7 SaveScreenPng 0 0 200 150 resource/img/save/SS1.png"},
      {[] {
         char buffer[10] = "keep";
         // Text input before the window exists returns -1 and leaves the caller's buffer as it
         // was.
         EXPECT_EQ(ReadTextInput(100, 200, 8, buffer, 1), -1);
         EXPECT_STREQ(buffer, "keep");
       },
       "7 ReadTextInput 100 200 8 -1 \"\""},
  };
  for (const TraceCase& c : cases) {
    // Cleared before each row, so each row is compared only with its own output.
    trace.clear();
    c.call();
    // Each call must add exactly one line, ending in a newline.
    EXPECT_EQ(trace, std::string(c.line) + "\n");
  }
}

TEST_F(PlatformTrace, DividedLoadFailureFillsEveryCell) {
  int cells[6] = {1, 2, 3, 4, 5, 6};
  // A failed divided load must write -1 into all six cells, overwriting the 1..6 placed there, and
  // trace a single line giving the cell count.
  EXPECT_EQ(LoadImageDivided("resource/img/card.png", 6, 3, 2, 10, 10, cells), -1);
  for (int c : cells) EXPECT_EQ(c, -1);
  EXPECT_EQ(trace, "7 LoadImageDivided resource/img/card.png 6 fail\n");
}

TEST_F(PlatformTrace, PumpMessagesAdvancesTheFrame) {
  // Frame 3 becomes 4 after one PumpMessages, and the next traced line carries the new number.
  SetTraceFrame(3);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(TraceFrame(), 4);
  DrawImage(0, 0, -1, 1);
  EXPECT_EQ(trace, "4 DrawImage -1 0 0 t=1 blend=none\n");
}

TEST_F(PlatformTrace, NothingIsWrittenWithoutASink) {
  // With no sink, the string the fixture once registered must stay empty.
  SetTraceSink(nullptr);
  DrawImage(0, 0, -1, 1);
  EXPECT_EQ(trace, "");
}

}  // namespace
