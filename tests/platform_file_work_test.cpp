// File work off the frame: the caller goes on while the worker does the
// work, the work is done in the order it was handed over, FinishFileWork
// returns only once all of it is done, and the end of the platform finishes
// what is left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

struct Work {
  std::atomic<bool> released{false};
  std::atomic<bool> sawRelease{false};
  std::vector<int> order;  // written by the worker only, read after FinishFileWork
};

// Holds the worker until the caller releases it (at most five seconds): done
// at once, in the caller's place, it would never see the release.
void WaitForRelease(void* data) {
  Work* w = static_cast<Work*>(data);
  for (int i = 0; i < 500 && !w->released; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  w->sawRelease = w->released.load();
}

struct Step {
  Work* work;
  int number;
};

void NoteStep(void* data) {
  Step* s = static_cast<Step*>(data);
  s->work->order.push_back(s->number);
  delete s;
}

// Work that hands over more work does it at once, where it stands (waiting
// for a later turn of its own worker would never end), and does not wait for
// itself to finish.
void NoteAndHandOver(void* data) {
  Work* w = static_cast<Work*>(data);
  w->order.push_back(1);
  DoFileWorkOffFrame(NoteStep, new Step{w, 2});
  FinishFileWork();
  w->order.push_back(3);
}

TEST(FileWork, TheCallerGoesOnWhileTheWorkIsDoneInOrder) {
  Work w;
  DoFileWorkOffFrame(WaitForRelease, &w);
  for (int i = 0; i < 10; ++i) DoFileWorkOffFrame(NoteStep, new Step{&w, i});
  w.released = true;  // reached only while the first work still waits
  FinishFileWork();
  EXPECT_TRUE(w.sawRelease);
  EXPECT_EQ(w.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  w.order.clear();
  DoFileWorkOffFrame(NoteAndHandOver, &w);
  FinishFileWork();
  EXPECT_EQ(w.order, (std::vector<int>{1, 2, 3}));
  EndFileWork();
}

TEST(FileWork, MoreWorkThanTheListHoldsWaitsForRoomAndTheEndFinishesIt) {
  Work w;
  std::thread releaser([&w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    w.released = true;
  });
  DoFileWorkOffFrame(WaitForRelease, &w);
  for (int i = 0; i < 100; ++i) DoFileWorkOffFrame(NoteStep, new Step{&w, i});
  EndFileWork();  // without FinishFileWork: the end does what is left
  releaser.join();
  ASSERT_EQ(w.order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(w.order[i], i);
  FinishFileWork();  // nothing left, no worker: returns at once
}

}  // namespace
