// The engine's drawing mode, chosen from what the machine offers.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/drawing_mode.h"

namespace corvastel::platform {
namespace {

// Matching has to cope with capitals and with a name in mid-string: "swrast" comes last in "Mesa
// X11 swrast", and "Software Rasterizer" is capitalised.
TEST(DrawingMode, SoftwareRenderersAreKnownByName) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                           "Software Rasterizer", "SWR (LLVM 12.0.0, 256 bits)"})
    EXPECT_TRUE(software_renderer(name)) << name;
  // "LLVM" alone proves nothing. The AMD string carries "LLVM 15.0.6" and is hardware, while
  // "llvmpipe (LLVM 15.0.6, 256 bits)" above is software.
  for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                           "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)",
                           "NVIDIA GeForce RTX 3060/PCIe/SSE2", "virgl (Intel(R) Iris(R) Xe)"})
    EXPECT_FALSE(software_renderer(name)) << name;
}

TEST(DrawingMode, ComposedOnlyWithAHardwareRendererOrWhenTheEngineIsForced) {
  struct Case {
    const char* name;
    // In order: engine told not to composite, engine told to composite, GPU device present, and
    // the renderer's name, nullopt where there is no GL.
    DrawingFacts facts;
    DrawingMode mode;
  };
  const std::string gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
  // Disabling is looked at first, then forcing, which wins even with no device and no renderer.
  // With neither set, composited needs both a device and a hardware renderer's name; a device with
  // llvmpipe still gives direct.
  const Case cases[] = {
      {"a GPU", {false, false, true, gpu}, DrawingMode::composited},
      {"no GPU device", {false, false, false, std::nullopt}, DrawingMode::direct},
      {"a GPU device but a software renderer",
       {false, false, true, std::string("llvmpipe (LLVM 15.0.6, 256 bits)")},
       DrawingMode::direct},
      {"a GPU device but no GL", {false, false, true, std::nullopt}, DrawingMode::direct},
      {"the engine told not to composite", {true, false, true, gpu}, DrawingMode::direct},
      {"the engine told to composite", {false, true, false, std::nullopt}, DrawingMode::composited},
      {"told both: the engine's own order, disabling first",
       {true, true, true, gpu},
       DrawingMode::direct},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_drawing_mode(c.facts), c.mode) << c.name;
}

TEST(DrawingMode, ATransparentPageIsDrawnDirectlyWhereNothingComposites) {
  struct Case {
    const char* name;
    DrawingMode mode;
    bool compositing_disabled;
    bool screen_composited;
    bool direct;
  };
  // In direct mode the page is drawn directly if compositing is disabled or the screen has no
  // manager, so false/true gives false, while false/false and true/true give true. In composited
  // mode the answer is false with or without a manager.
  const Case cases[] = {
      {"direct, a compositing manager: the page is composited while it is transparent",
       DrawingMode::direct, false, true, false},
      {"direct, no compositing manager", DrawingMode::direct, false, false, true},
      {"direct, the engine told never to composite", DrawingMode::direct, true, true, true},
      {"composited, a compositing manager", DrawingMode::composited, false, true, false},
      {"composited, no compositing manager", DrawingMode::composited, false, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(transparent_drawn_directly(c.mode, c.compositing_disabled, c.screen_composited),
              c.direct)
        << c.name;
}

TEST(DrawingMode, AWindowShowsThroughUnlessItsPageIsDrawnDirectlyForGood) {
  struct Case {
    const char* name;
    DrawingMode mode;
    bool compositing_disabled;
    bool possible;
  };
  // The screen is not asked about, as a compositing manager can come and go while the program
  // runs. Only direct mode with compositing disabled rules see-through out.
  const Case cases[] = {
      {"direct, the engine told never to composite", DrawingMode::direct, true, false},
      {"direct, the engine free to composite a see-through page", DrawingMode::direct, false, true},
      {"composited", DrawingMode::composited, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(see_through_possible(c.mode, c.compositing_disabled), c.possible) << c.name;
}

TEST(DrawingMode, ViewsMayCompositeOnlyWithAGpuAManagerOrWhenTheEngineIsForced) {
  struct Case {
    const char* name;
    DrawingFacts facts;
    bool compositing_manager;
    bool may_composite;
  };
  // The renderer is unknown in each row, so a GPU device is enough here: {false, false, true,
  // nullopt} gives true, though choose_drawing_mode answers direct for the same facts. Without a
  // device, a manager or the forcing setting is needed, and disabling beats them all.
  const Case cases[] = {
      {"a GPU device: its renderer is asked", {false, false, true, std::nullopt}, false, true},
      {"no GPU device, no compositing manager", {false, false, false, std::nullopt}, false, false},
      {"no GPU device, a compositing manager: see-through pages are composited in software",
       {false, false, false, std::nullopt},
       true,
       true},
      {"no GPU device, the engine told to composite",
       {false, true, false, std::nullopt},
       false,
       true},
      {"the engine told not to composite", {true, false, true, std::nullopt}, true, false},
      {"told both: disabling first", {true, true, true, std::nullopt}, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(views_may_composite(c.facts, c.compositing_manager), c.may_composite) << c.name;
}

}  // namespace
}  // namespace corvastel::platform
