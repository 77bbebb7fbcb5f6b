// Pictures decoded ahead: the queue keeps the story's nearest pictures within
// its bounds (paths, bytes waiting, one decode at a time), and a picture
// loaded after the worker decoded it is the picture its file holds now,
// traced as any other load.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture_ahead.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"
#include "support/game_folder.h"
#include "support/headless_kit.h"

namespace {

// A decoded picture of side x side pixels (4 bytes each) for the path.
DecodedPicture Picture(const std::string& path, int side, const std::string& bytes = "png") {
  DecodedPicture p;
  p.path = path;
  p.fileBytes = bytes;
  p.surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  return p;
}

std::string Job(PictureAheadQueue& q) {
  std::string path;
  return q.NextJob(&path) ? path : "(none)";
}

TEST(PictureAheadQueue, WantsTheNearestDistinctPathsOneJobAtATime) {
  PictureAheadQueue q;
  q.Want({"a", "", "b", "a", "c", "d", "e", "f", "g", "h", "i", "j"});
  EXPECT_EQ(q.WantedCount(), PictureAheadQueue::kMaxWanted);  // "" and the second "a" dropped
  EXPECT_EQ(Job(q), "a");
  EXPECT_EQ(Job(q), "(none)");  // one decode at a time
  EXPECT_TRUE(q.Busy("a"));
  q.Finished(Picture("a", 4));
  EXPECT_EQ(Job(q), "b");
  q.Finished(Picture("b", 4));
  // A newer list: what is no longer wanted is freed, the rest kept.
  q.Want({"x", "b"});
  EXPECT_EQ(q.ReadyCount(), 1u);
  EXPECT_EQ(Job(q), "x");
  // The list moved on while "x" decoded: the result is not kept.
  q.Want({"b"});
  q.Finished(Picture("x", 4));
  EXPECT_EQ(q.ReadyCount(), 1u);
  EXPECT_EQ(Job(q), "(none)");
  EXPECT_FALSE(q.HasWork());
}

TEST(PictureAheadQueue, KeepsNoMoreThanItsBytesWaiting) {
  PictureAheadQueue q;
  q.Want({"a", "b", "c", "d"});
  // 1024 x 1024 x 4 bytes: three pictures fill the twelve MiB.
  for (const char* path : {"a", "b", "c"}) {
    ASSERT_EQ(Job(q), path);
    q.Finished(Picture(path, 1024));
  }
  EXPECT_LE(q.ReadyBytes(), PictureAheadQueue::kMaxReadyBytes);
  EXPECT_EQ(q.ReadyCount(), 2u);  // the third would pass the bound: freed, still wanted
  EXPECT_EQ(Job(q), "c");
  q.Finished(Picture("c", 16));  // a small one still fits
  EXPECT_EQ(Job(q), "d");
  q.Finished(Picture("d", 1024));  // would pass the bound as well
  EXPECT_EQ(q.ReadyCount(), 3u);
  EXPECT_LE(q.ReadyBytes(), PictureAheadQueue::kMaxReadyBytes);
  // Taking one makes room again.
  bool opaque = false;
  SDL_Surface* a = q.Take("a", "png", &opaque);
  ASSERT_NE(a, nullptr);
  SDL_FreeSurface(a);
  EXPECT_EQ(q.WantedCount(), 3u);  // taken: not decoded again
  EXPECT_EQ(Job(q), "d");
  q.Finished(Picture("d", 1024));
  EXPECT_EQ(q.ReadyCount(), 3u);
  q.Clear();
  EXPECT_EQ(q.ReadyBytes(), 0u);
}

TEST(PictureAheadQueue, HandsOverOnlyWhatTheFileStillHolds) {
  PictureAheadQueue q;
  q.Want({"a", "b"});
  ASSERT_EQ(Job(q), "a");
  q.Finished(Picture("a", 8, "old bytes"));
  ASSERT_EQ(Job(q), "b");
  q.Finished(Picture("b", 8, "bytes"));
  bool opaque = false;
  EXPECT_EQ(q.Take("a", "new bytes", &opaque), nullptr);  // the file changed
  EXPECT_EQ(q.Take("a", "old bytes", &opaque), nullptr);  // and the stale picture is gone
  EXPECT_EQ(q.Take("c", "bytes", &opaque), nullptr);
  SDL_Surface* b = q.Take("b", "bytes", &opaque);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->w, 8);
  SDL_FreeSurface(b);
  EXPECT_EQ(q.ReadyCount(), 0u);
  EXPECT_EQ(q.ReadyBytes(), 0u);
}

TEST(PictureAheadQueue, AFailedDecodeIsNotRetriedWhileWanted) {
  PictureAheadQueue q;
  q.Want({"bad", "good"});
  ASSERT_EQ(Job(q), "bad");
  DecodedPicture failed;
  failed.path = "bad";
  q.Finished(std::move(failed));
  EXPECT_EQ(Job(q), "good");
  q.Finished(Picture("good", 2));
  EXPECT_FALSE(q.HasWork());
  q.Want({"good"});
  q.Want({"bad", "good"});  // named anew after it left the list: tried again
  EXPECT_EQ(Job(q), "bad");
}

class PicturesAheadKit : public HeadlessKitTest {
 protected:
  void SetUp() override {
    HeadlessKitTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SetDrawTargetBack(-2), 0);
  }
  // The colour the picture draws at (5, 5), and its load's trace line.
  unsigned LoadAndDraw(const std::string& path, std::string* traced) {
    std::string trace;
    SetTraceSink(&trace);
    const int image = LoadImage(path.c_str());
    SetTraceSink(nullptr);
    *traced = trace.substr(trace.find("LoadImage"));
    if (image <= 0) return 0xDEAD;
    ClearScreen();
    DrawImage(0, 0, image, 0);
    const unsigned rgb = DrawTargetPixel(5, 5);
    DeleteHandle(image);
    return rgb;
  }
};

TEST_F(PicturesAheadKit, APictureDecodedAheadLoadsAsTheFileReadsNow) {
  folder.WritePng("a.png", 10, 10, 0xFF0000FF);
  folder.WritePng("b.png", 10, 10, 0x00FF00FF);
  folder.WriteFile("c.png", "not a picture");
  const std::string a = Path("a.png"), b = Path("b.png"), c = Path("c.png");
  std::string plain, ahead;
  const unsigned plainRgb = LoadAndDraw(a, &plain);
  EXPECT_EQ(plainRgb, 0xFF0000u);

  const char* list[] = {a.c_str(), b.c_str(), c.c_str()};
  PicturesAhead(list, 3);
  EXPECT_EQ(WaitForPicturesAhead(), 2u);  // c is refused, quietly, until its frame
  EXPECT_EQ(LoadAndDraw(a, &ahead), plainRgb);
  EXPECT_EQ(ahead, plain);
  // b changed after the worker decoded it: its frame decodes the new file.
  folder.WritePng("b.png", 10, 10, 0x0000FFFF);
  EXPECT_EQ(LoadAndDraw(b, &ahead), 0x0000FFu);
  EXPECT_EQ(LoadAndDraw(c, &ahead), 0xDEADu);
  EXPECT_NE(ahead.find("fail"), std::string::npos);
  // Nothing is left waiting once the story has taken or passed its pictures.
  PicturesAhead(list, 0);
  EXPECT_EQ(WaitForPicturesAhead(), 0u);
}

}  // namespace
