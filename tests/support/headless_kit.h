// The kit started for a test as the replay program starts it: software
// rendering, no devices, the virtual clock, no seed from the time of day, no
// blending or filter; with a throw-away folder for the files a test loads.
// The kit stops and the previous configuration comes back after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game_folder.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"

class HeadlessKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platformConfig;
    platformConfig = PlatformConfig{};
    platformConfig.replay = true;  // software rendering, no devices
    platformConfig.headless = true;
    platformConfig.virtualClock = true;
    platformConfig.liveSeed = false;
    SetTraceFrame(0);
    ASSERT_EQ(PlatformInit(), 0);
    SetBlend(0, 0);
    SetDrawFilter(0);
  }
  void TearDown() override {
    SetBlend(0, 0);
    SetDrawFilter(0);
    PlatformEnd();
    platformConfig = saved_;
  }
  std::string Path(const std::string& rel) const { return folder.path() + "/" + rel; }

  GameFolder folder;

 private:
  PlatformConfig saved_;
};
