// The stage's picture cache: reference counting by path, failed loads kept
// as taken rows, a full cache and over-long paths refused without touching
// any row.
#include <string>

#include "stage_fixture.h"

namespace stage_test {
namespace {

// Adds nothing to StageTest, so the cache tests get their own suite name while sharing its folder,
// its started kit and the cache emptied before each test.
class ImageCacheTest : public StageTest {};

// Both paths are among FixturePictures, so each loads as a 1x1 picture and its LoadImage line ends
// in ok.
const char kBg1[] = "resource/img/bg/bg01.png";
const char kBg2[] = "resource/img/bg/bg02.png";

// The second acquire finds the row and only raises refCount to 2; the first release drops it to 1,
// and the second deletes the handle and frees the row.
TEST_F(ImageCacheTest, SamePathSharesOneLoadUntilTheLastRelease) {
  int first = AcquireImage(kBg1);
  int second = AcquireImage(kBg1);
  ASSERT_GT(first, 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Count("LoadImage resource/img/bg/bg01.png ok"), 1);
  ASSERT_NE(Row(kBg1), nullptr);
  EXPECT_EQ(Row(kBg1)->refCount, 2);

  EXPECT_EQ(ReleaseImage(first), 0);
  EXPECT_EQ(Count("DeleteHandle"), 0) << "one holder is left";
  EXPECT_EQ(Row(kBg1)->refCount, 1);

  EXPECT_EQ(ReleaseImage(first), 0);
  EXPECT_EQ(Count("DeleteHandle resource/img/bg/bg01.png"), 1);
  EXPECT_EQ(Row(kBg1), nullptr);
  EXPECT_EQ(TakenRows(), 0);
  // A freed row keeps no handle, so a later lookup by handle cannot hit it.
  for (const ImageCacheEntry& row : imageCache.rows) EXPECT_EQ(row.handle, 0);

  // Freed: the next request loads the file again.
  int again = AcquireImage(kBg1);
  EXPECT_GT(again, 0);
  EXPECT_EQ(Count("LoadImage resource/img/bg/bg01.png ok"), 2);
}

// FindImagePath maps a handle back to its row's path; 0 and a handle larger than either loaded one
// give nullptr.
TEST_F(ImageCacheTest, DistinctPathsTakeDistinctRowsAndFindTheirPaths) {
  int a = AcquireImage(kBg1);
  int b = AcquireImage(kBg2);
  EXPECT_NE(a, b);
  EXPECT_STREQ(FindImagePath(a), kBg1);
  EXPECT_STREQ(FindImagePath(b), kBg2);
  EXPECT_EQ(FindImagePath(0), nullptr);
  EXPECT_EQ(FindImagePath(a + b + 100), nullptr);
  // Releasing one keeps the other.
  ReleaseImage(a);
  EXPECT_EQ(FindImagePath(a), nullptr);
  EXPECT_STREQ(FindImagePath(b), kBg2);
}

// Each case is a handle no row holds, including -1, which failed loads store; ReleaseImage answers
// -1 and no count moves.
TEST_F(ImageCacheTest, ReleasingWhatNoRowHoldsChangesNothing) {
  int a = AcquireImage(kBg1);
  const struct {
    const char* what;
    int handle;
  } cases[] = {{"none", 0}, {"unknown handle", a + 1000}, {"failure handle", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReleaseImage(c.handle), -1);
    EXPECT_EQ(Row(kBg1)->refCount, 1);
    EXPECT_EQ(TakenRows(), 1);
    for (const ImageCacheEntry& row : imageCache.rows) {
      if (row.path[0] == '\0') {
        EXPECT_EQ(row.refCount, 0) << "a free row was counted";
      }
    }
  }
  EXPECT_EQ(Count("DeleteHandle"), 0);
}

// A failed load still takes its row with handle -1, so the second acquire finds that row instead
// of trying the file again.
TEST_F(ImageCacheTest, MissingFileKeepsItsRowAndIsNotLoadedTwice) {
  const char missing[] = "resource/img/bg/bgnone.png";
  EXPECT_EQ(AcquireImage(missing), -1);
  EXPECT_EQ(AcquireImage(missing), -1);
  EXPECT_EQ(Count("LoadImage resource/img/bg/bgnone.png fail"), 1);
  ASSERT_NE(Row(missing), nullptr);
  EXPECT_EQ(Row(missing)->handle, -1);
  EXPECT_STREQ(FindImagePath(-1), missing);
}

// Every row is taken by a failed load, so bg01 finds no row: it gets 0, nothing loads and the
// cache bytes stay the same.
TEST_F(ImageCacheTest, FullCacheHandsBackNoneAndLeavesEveryRowAsItWas) {
  for (int i = 0; i < kImageCacheRows; i++) {
    char path[100];
    std::snprintf(path, sizeof path, "resource/img/bg/missing%02d.png", i);
    AcquireImage(path);
  }
  ASSERT_EQ(TakenRows(), kImageCacheRows);
  const ImageCache before = imageCache;
  trace.clear();

  EXPECT_EQ(AcquireImage(kBg1), 0);
  EXPECT_EQ(AcquireImage(kBg1), 0);
  EXPECT_EQ(Count("LoadImage"), 0);
  EXPECT_EQ(std::memcmp(&before, &imageCache, sizeof imageCache), 0);
  // A picture already cached is still shared while the cache is full.
  EXPECT_EQ(AcquireImage("resource/img/bg/missing07.png"), -1);
  EXPECT_EQ(Row("resource/img/bg/missing07.png")->refCount, 2);
}

// The boundary is 99 characters: 99 is accepted and loads, then fails because no such file exists;
// 100, 180 and the empty path get 0 and no row.
TEST_F(ImageCacheTest, PathsThatDoNotFitARowAreRefused) {
  const struct {
    size_t length;
    bool accepted;
  } cases[] = {{99, true}, {100, false}, {180, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // Each case starts from an empty cache and trace, so its counts cover that case alone.
    ForgetCache();
    trace.clear();
    // The folder prefix is padded with 'x' up to the exact length, e.g. 99 gives the 16-character
    // prefix plus 83 x's.
    std::string path = c.length ? "resource/img/bg/" : "";
    path.resize(c.length, 'x');
    int handle = AcquireImage(path.c_str());
    if (c.accepted) {
      EXPECT_EQ(handle, -1);
      EXPECT_EQ(TakenRows(), 1);
      EXPECT_EQ(Count("LoadImage"), 1);
    } else {
      EXPECT_EQ(handle, 0);
      EXPECT_EQ(TakenRows(), 0);
      EXPECT_EQ(Count("LoadImage"), 0);
    }
  }
}

}  // namespace
}  // namespace stage_test
