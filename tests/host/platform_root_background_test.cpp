// The desktop picture that a background setter publishes on the root window,
// read back under a screen rectangle and followed when it changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/x11/root_background.h"
#include "support/test_app.h"
#include "support/x11_window.h"

namespace corvastel {
namespace {

std::vector<uint32_t> rgb_of(const platform::Image& image) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    EXPECT_EQ(image.rgba[i + 3], 255);
    out.push_back(uint32_t{image.rgba[i]} << 16 | uint32_t{image.rgba[i + 1]} << 8 |
                  image.rgba[i + 2]);
  }
  return out;
}

// One test: the root window's properties belong to the whole display, so
// its steps must not run beside each other.
TEST(RootBackground, ReadTiledAndFollowedAsPublished) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  int changes = 0;
  platform::RootBackgroundWatch watch([&] { ++changes; });

  testing::withdraw_root_background();
  EXPECT_FALSE(platform::root_background(0, 0, 4, 4)) << "nothing published";

  // A 3 x 2 pixmap: X draws it tiled from the screen's top-left corner.
  const std::vector<uint32_t> tile = {0xff0000, 0x00ff00, 0x0000ff,  //
                                      0x102030, 0x405060, 0x708090};
  testing::publish_root_background(tile, 3, 2);
  ASSERT_TRUE(testing::pump_until([&] { return changes > 0; })) << "the watch sees it";

  const auto inside = platform::root_background(1, 0, 2, 2);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->width, 2u);
  EXPECT_EQ(inside->height, 2u);
  EXPECT_EQ(rgb_of(*inside), (std::vector<uint32_t>{0x00ff00, 0x0000ff, 0x405060, 0x708090}));

  const auto tiled = platform::root_background(2, 1, 4, 2);
  ASSERT_TRUE(tiled);
  EXPECT_EQ(rgb_of(*tiled), (std::vector<uint32_t>{0x708090, 0x102030, 0x405060, 0x708090,  //
                                                   0x0000ff, 0xff0000, 0x00ff00, 0x0000ff}));

  const int before = changes;
  testing::withdraw_root_background();
  EXPECT_TRUE(testing::pump_until([&] { return changes > before; })) << "and its withdrawal";
  EXPECT_FALSE(platform::root_background(0, 0, 4, 4));
}

}  // namespace
}  // namespace corvastel
