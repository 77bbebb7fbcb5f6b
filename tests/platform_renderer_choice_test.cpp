// Which renderer the game's window takes, from the environment and the machine.
#include <gtest/gtest.h>

#include "platform/renderer_choice.h"

namespace {

// One row of the table: a name printed when the row fails, the facts handed to the chooser, and
// the path it must pick.
struct Case {
  const char* name;
  RendererFacts facts;
  RendererPath expected;
};

// Builds facts from the five inputs the cases vary; every other field, browser among them, keeps
// its RendererFacts default.
RendererFacts Facts(bool replay, const char* forced, const char* sdlDriver, bool softwareGl,
                    bool noGpu) {
  RendererFacts f;
  f.replay = replay;
  f.forced = forced;
  f.sdlDriver = sdlDriver;
  f.softwareGlForced = softwareGl;
  f.gpuDeviceKnownAbsent = noGpu;
  return f;
}

// The rows pin an order of precedence: replay and a web page always give Software, even when a
// renderer is forced or SDL names one; a value the player forces beats SDL_RENDER_DRIVER and a
// missing GPU; "Accelerated" and "gpu" both mean Accelerated, so case does not matter; an unknown
// or empty value counts as unset, so "fastest" without a GPU gives Software, and empty strings on
// a GPU machine give Probe.
TEST(PlatformRendererChoice, FollowsTheMachineAndThePlayersChoice) {
  const Case cases[] = {
      {"GPU present", Facts(false, nullptr, nullptr, false, false), RendererPath::Probe},
      {"no GPU device", Facts(false, nullptr, nullptr, false, true), RendererPath::Software},
      {"Mesa told to rasterise", Facts(false, nullptr, nullptr, true, false),
       RendererPath::Software},
      {"replay is always software", Facts(true, "accelerated", "opengl", false, false),
       RendererPath::Software},
      {"forced software on a GPU", Facts(false, "software", nullptr, false, false),
       RendererPath::Software},
      {"forced accelerated without a GPU", Facts(false, "Accelerated", nullptr, false, true),
       RendererPath::Accelerated},
      {"forced gpu", Facts(false, "gpu", nullptr, false, true), RendererPath::Accelerated},
      {"a web page with a GPU",
       [] {
         // Facts has no browser parameter, so this row sets the flag on a copy.
         RendererFacts f = Facts(false, nullptr, nullptr, false, false);
         f.browser = true;
         return f;
       }(),
       RendererPath::Software},
      {"player's choice wins over SDL's", Facts(false, "software", "opengl", false, false),
       RendererPath::Software},
      {"SDL_RENDER_DRIVER obeyed", Facts(false, nullptr, "opengl", false, true),
       RendererPath::SdlDriver},
      {"unknown value chooses as if unset", Facts(false, "fastest", nullptr, false, true),
       RendererPath::Software},
      {"empty values are unset", Facts(false, "", "", false, false), RendererPath::Probe},
  };
  for (const Case& c : cases) {
    const RendererChoice choice = ChooseRendererPath(c.facts);
    EXPECT_EQ(choice.path, c.expected) << c.name;
    // Whatever path is chosen, the choice must carry a reason.
    EXPECT_NE(choice.reason, nullptr) << c.name;
  }
}

TEST(PlatformRendererChoice, TellsSoftwareRasterisersFromGpus) {
  const char* const software[] = {"llvmpipe (LLVM 15.0.6, 256 bits)",
                                  "softpipe",
                                  "Mesa X11 swrast",
                                  "Software Rasterizer",
                                  "GDI Generic",
                                  "Google SwiftShader"};
  const char* const gpus[] = {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                              "AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49)",
                              "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                              "virgl",
                              "",
                              nullptr};
  // The table expects "llvmpipe (LLVM ...)" to count as software while the AMD name, which also
  // mentions LLVM, does not.
  for (const char* name : software) EXPECT_TRUE(IsSoftwareRasteriser(name)) << name;
  // A null name cannot be streamed into the failure message, so it is printed as "null"; both null
  // and empty must count as not software.
  for (const char* name : gpus) EXPECT_FALSE(IsSoftwareRasteriser(name)) << (name ? name : "null");
}

}  // namespace
