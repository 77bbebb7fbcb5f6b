// The start-up window size on desktops of several sizes: a whole multiple of
// 800x600 that leaves room for a title bar, never below 1 nor oversized.
#include <gtest/gtest.h>

#include "platform/platform_internal.h"

namespace {

struct ScaleCase {
  int usableW, usableH;
  int scale;
};

TEST(PlatformWindowSize, StartScaleFitsTheDesktop) {
  const ScaleCase cases[] = {
      {1024, 768, 1},                      // small desktop
      {1920, 1040, 1},                     // full HD less a panel: 1600x1200 would not fit
      {1600, 1248, 2},                     // exactly twice with the title bar's room
      {1600, 1247, 1},                     // one pixel short of it
      {2560, 1400, 2},                     // QHD
      {3840, 2120, 3},                     // 4K: limited by the height, not the width (4)
      {7680, 4320, 7},                     // 8K
      {100000, 100000, 8}, {640, 480, 1},  // smaller than the picture: the window still opens
      {0, 0, 1},                           // no display information
      {-5, 900, 1},
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(StartWindowScale(c.usableW, c.usableH), c.scale)
        << "usable area " << c.usableW << "x" << c.usableH;
}

}  // namespace
